// The skin component: its stored skin, its loading, its published switches, and what it asks of
// the skin manager (through a link that records the requests).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/classes/ComponentScope.h"
#include "framework/classes/PropertyAccess.h"
#include "framework/classes/Reader.h"
#include "framework/classes/Writer.h"
#include "framework/forms/Forms.h"
#include "framework/rtl/FileUtils.h"
#include "framework/rtl/Streams.h"
#include "skin/window/SkinData.h"
#include "skin/archive/LzhEncode.h"
#include "skin/drawing/SkinBitmapUtils.h"
#include "skin/window/SkinManagerLink.h"
#include "skin/window/SkinSupport.h"
#include "skin/archive/SkinWrite.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinFixtures.h"

namespace {

// The manager as the component sees it: every request, in order.
class TRecordingManager final : public TSkinManagerLink {
public:
    // Every request the component makes, in call order; the tests compare this whole list, so any
    // extra or reordered request makes them fail.
    std::vector<std::string> Calls;
    // What Exists reports. Tests set it to true to stand for a manager that is already running,
    // and Create sets it.
    bool exists = false;
    int state = 0;
    bool active = false;

    bool Exists() const override { return exists; }
    // Only the first Create is recorded. A Create on a manager that already exists adds nothing,
    // so the lists show at most one "Create".
    void Create() override {
        if (!exists) Calls.push_back("Create");
        exists = true;
    }
    void AddSkinData(TSkinData*) override { Calls.push_back("AddSkinData"); }
    void RemoveSkinData(TSkinData*) override { Calls.push_back("RemoveSkinData"); }
    void InstallHook() override { Calls.push_back("InstallHook"); }
    bool Active() const override { return active; }
    // Each call is recorded, even one that does not change the value. That lets the tests see
    // whether the component itself skips unchanged switches.
    void SetActive(bool value) override {
        active = value;
        Calls.push_back(value ? "Active:=True" : "Active:=False");
    }
    int State() const override { return state; }
    void SetState(int value) override {
        state = value;
        Calls.push_back("State:=" + std::to_string(value));
    }
    void SkinWindow(HWND) override { Calls.push_back("SkinWindow"); }
    void SetRequestingSkinData(TSkinData*) override { Calls.push_back("Requesting"); }
    // The action and delay go into the text as numbers, so the tests compare strings such as
    // "SetAction(1,250)".
    void SetAction(TSkinAction action, int delay) override {
        Calls.push_back("SetAction(" + std::to_string(action) + "," + std::to_string(delay) + ")");
    }
    void ResetTitleButtons(TSkinData*) override { Calls.push_back("ResetTitleButtons"); }
};

// Little-endian, low byte first: 100 gives 64 00 00 00 and 0x7FFFFFFF gives FF FF FF 7F.
std::vector<Byte> Int32Bytes(std::int32_t value) {
    std::vector<Byte> bytes(4);
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<Byte>(value >> (8 * i));
    return bytes;
}

// Two uppercase hex digits per byte, high nibble first, as in the text form of a binary property:
// {0x10, 0x00} gives "1000", and no bytes give an empty string.
String Hex(const std::vector<Byte>& bytes) {
    static const wchar_t digits[] = L"0123456789ABCDEF";
    String text;
    for (Byte b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// A description of the component alone with a "SkinStream" value of these bytes, and a property
// after it that shows whether reading went on.
String DescriptionWithSkinStream(const std::vector<Byte>& value, const String& more = L"") {
    // The extra properties go before SkinStream, so they are read before it. DisableTag = 7 comes
    // after it and differs from the default 99, so reading 7 back shows that reading went past
    // SkinStream.
    return L"object SkinData1: TSkinData\r\n" + more + L"  SkinStream = {" + Hex(value) +
           L"}\r\n  DisableTag = 7\r\nend\r\n";
}

// The stored form is a 4-byte little-endian length N followed by the image. A 10-byte image
// becomes 0A 00 00 00 and then its 10 bytes, 14 in all.
std::vector<Byte> StoredValue(const std::vector<Byte>& image) {
    std::vector<Byte> value(4 + image.size());
    const std::vector<Byte> length = Int32Bytes(static_cast<std::int32_t>(image.size()));
    std::copy(length.begin(), length.end(), value.begin());
    std::copy(image.begin(), image.end(), value.begin() + 4);
    return value;
}

// Rewinds to 0 before reading, and leaves the position at the end. An empty stream gives an empty
// vector without calling ReadBuffer.
std::vector<Byte> Bytes(TMemoryStream& stream) {
    std::vector<Byte> bytes(static_cast<std::size_t>(stream.Size()));
    stream.SetPosition(0);
    if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
    return bytes;
}

// Clears first, so no bytes of an earlier image are left behind. An empty image leaves the size at
// 0.
void SetImage(TSkinData& data, const std::vector<Byte>& image) {
    data.SkinImage().Clear();
    if (!image.empty()) data.SkinImage().WriteBuffer(image.data(), static_cast<Int64>(image.size()));
}

// Our skin's archive with another version number, packed.
std::vector<Byte> OlderSkin() {
    // Built from the probe entries. Only the first four bytes of the unpacked archive are
    // overwritten with 19000, then the archive is packed.
    std::vector<Byte> archive = WriteSkinArchive(ProbeSkinEntries());
    const std::vector<Byte> older = Int32Bytes(19000);
    std::copy(older.begin(), older.end(), archive.begin());
    return PackSkin(archive);
}

// The recording manager stands in through the link for the whole test. Messages meant for the user
// land in told, and the destructor puts back the notifier that was there before.
struct SkinData : testing::Test {
    TRecordingManager manager;
    TSkinManagerLinkOverride link{&manager};
    std::vector<String> told;
    // Initialising this member installs the collecting notifier, and its return value keeps the
    // previous one for the destructor. The notifier is therefore in place before any test body
    // runs.
    TSkinNotifier previousNotifier = SetSkinDataNotifier([this](const String& message) { told.push_back(message); });
    ~SkinData() override { SetSkinDataNotifier(previousNotifier); }

    // The component is built from its text description. Ownership passes from the root to the
    // result, and the cast takes the root to be the TSkinData named in the text.
    std::unique_ptr<TSkinData> Read(const String& description) {
        std::unique_ptr<TComponent> root = CreateComponentFromText(description, L"TSkinData");
        return std::unique_ptr<TSkinData>(static_cast<TSkinData*>(root.release()));
    }
};

TEST_F(SkinData, StartsWithItsDefaults) {
    TLocal<TSkinData> data(nullptr);
    EXPECT_FALSE(data.Active());
    EXPECT_EQ(data.DisableTag(), 99);
    EXPECT_EQ(data.SkinControls(), kDefaultSkinControls);
    EXPECT_FALSE(data.SkinControls().Contains(xcMenuItem));
    EXPECT_FALSE(data.SkinControls().Contains(xcFastReport));
    EXPECT_TRUE(data.SkinControls().Contains(xcSystemMenu));
    EXPECT_EQ(data.Options(), (TSkinOptions{xoPreview, xoToolbarBK}));
    EXPECT_EQ(data.SkinFormtype(), sfMainform);
    EXPECT_EQ(data.Version(), L"4.12.07.30");
    EXPECT_TRUE(data.MenuUpdate());
    EXPECT_FALSE(data.MenuMerge());
    EXPECT_TRUE(data.SkinNotLoaded());
    EXPECT_TRUE(data.NCPaintEnabled());
    EXPECT_EQ(data.SkinImage().Size(), 0);
    EXPECT_TRUE(data.AppIcon().Empty());
    // The glyphs come from the program's resources (the tests carry SkinResources.rc).
    EXPECT_EQ(data.SysMenuGlyphs().Count(), 4);
    EXPECT_EQ(data.SysMenuGlyphs().Width(), 16);
}

// Every line is checked for an '='. Counting lines in a std::map sorts them, so the lines that
// stand twice come out in alphabetical order, which is the order the expected list uses.
TEST_F(SkinData, DefaultSkin3rdHas117LinesWithThreeStandingTwice) {
    TLocal<TSkinData> data(nullptr);
    const TStringList& lines = *data.Skin3rd();
    ASSERT_EQ(lines.Count(), 117);
    EXPECT_EQ(lines.Get(0), L"TCategoryButtons=scrollbar");
    EXPECT_EQ(lines.Get(18), L"TDBAdvMemo=scrollbar");
    EXPECT_EQ(lines.Get(116), L"TOVCDBNUMERICFIELD=Edit");
    std::map<String, int> seen;
    for (int i = 0; i < lines.Count(); ++i) {
        const String line = lines.Get(i);
        ASSERT_NE(line.find(L'='), String::npos) << "line " << i;
        ++seen[line];
    }
    std::vector<String> twice;
    for (const auto& [line, count] : seen)
        if (count > 1) twice.push_back(line + L" x" + std::to_wstring(count));
    EXPECT_EQ(twice, (std::vector<String>{L"TDBCheckboxEh=Checkbox x2", L"TLMDFontSizeCombobox=combobox x2",
                                          L"TWWDBCombobox=Combobox x2"}));
}

// None of the malformed values loads or leaves an image, and none stops reading of the later
// properties or tells the user anything. Only a correct length in front of our skin loads it.
TEST_F(SkinData, SkinStreamValues) {
    const std::vector<Byte> ours = OurPackedSkin();
    struct Case {
        const char* what;
        std::vector<Byte> value;
        bool loaded;
        std::size_t imageSize;
    };
    // 14 bytes whose first four say N = 100, although only 10 bytes follow.
    std::vector<Byte> beyond(14, Byte{1});
    std::copy_n(Int32Bytes(100).begin(), 4, beyond.begin());
    const Case cases[] = {
        {"N = 0", Int32Bytes(0), false, 0},
        {"N < 0", Int32Bytes(-5), false, 0},
        {"N past the value's bytes", beyond, false, 0},
        {"shorter than N itself", {0x10, 0x00}, false, 0},
        {"our skin", StoredValue(ours), true, ours.size()},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TSkinData> data = Read(DescriptionWithSkinStream(c.value));
        EXPECT_EQ(!data->SkinNotLoaded(), c.loaded) << c.what;
        EXPECT_EQ(static_cast<std::size_t>(data->SkinImage().Size()), c.imageSize) << c.what;
        EXPECT_EQ(data->DisableTag(), 7) << c.what << ": reading stopped at SkinStream";
        EXPECT_TRUE(told.empty()) << c.what;
    }
}

TEST_F(SkinData, SkinStreamRoundTrips) {
    struct Case {
        const char* what;
        std::vector<Byte> image;
    };
    const Case cases[] = {{"nothing stored", {}}, {"our skin", OurPackedSkin()}};
    for (const Case& c : cases) {
        TLocal<TSkinData> data(nullptr);
        data.SetName(L"SkinData1");
        SetImage(data, c.image);
        const String text = WriteComponentToText(&data);
        // Always written, N first.
        EXPECT_NE(text.find(L"SkinStream = {"), String::npos) << c.what;
        std::unique_ptr<TSkinData> again = Read(text);
        EXPECT_EQ(Bytes(again->SkinImage()), c.image) << c.what;
        EXPECT_EQ(again->SkinNotLoaded(), c.image.empty()) << c.what;
        // Writing the reread component gives the same text again, so one round trip changes
        // nothing.
        EXPECT_EQ(WriteComponentToText(again.get()), text) << c.what;
    }
}

// After a successful load, the described elements have bitmaps and the face brush exists.
TEST_F(SkinData, OurSkinGivesItsElements) {
    TLocal<TSkinData> data(nullptr);
    SetImage(data, OurPackedSkin());
    ASSERT_TRUE(data.LoadSkin());
    EXPECT_FALSE(data.SkinNotLoaded());
    EXPECT_FALSE(data.Elements().Images(data.Description().BorderTop).Bitmap.Empty());
    EXPECT_FALSE(data.Elements().Images(data.Description().Buttons).Bitmap.Empty());
    EXPECT_NE(data.FaceBrush(), nullptr);
}

// Each bad image makes LoadSkin return false without throwing, and the skin stays unloaded. Only
// the version mismatch sends the user a message, and exactly one.
TEST_F(SkinData, LoadSkinTurnsEveryReaderFailureIntoFalse) {
    // Eight zero bytes, packed, behind a 4-byte little-endian 8.
    std::vector<Byte> headerless = LzhPack(std::vector<Byte>(8, Byte{0}));
    headerless.insert(headerless.begin(), {8, 0, 0, 0});
    // 68 bytes of 0xAB whose first four are replaced by 0x7FFFFFFF.
    std::vector<Byte> hugeSize(68, Byte{0xAB});
    std::copy_n(Int32Bytes(0x7FFFFFFF).begin(), 4, hugeSize.begin());
    struct Case {
        const char* what;
        std::vector<Byte> image;
        bool tellsUser;
    };
    const Case cases[] = {
        {"an archive of another version", OlderSkin(), true},
        {"an archive shorter than its header", headerless, false},
        {"a length without the bytes it needs", {0x20, 0x00, 0x00}, false},
        {"an unpacked size past any skin", hugeSize, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        told.clear();
        TLocal<TSkinData> data(nullptr);
        SetImage(data, c.image);
        bool result = true;
        EXPECT_NO_THROW(result = data.LoadSkin()) << c.what;
        EXPECT_FALSE(result) << c.what;
        EXPECT_TRUE(data.SkinNotLoaded()) << c.what;
        EXPECT_EQ(told.size(), c.tellsUser ? 1u : 0u) << c.what;
        if (c.tellsUser && !told.empty()) {
            EXPECT_EQ(told[0], kOlderSkinMessage);
        }
    }
}

// Active = True is read before the older skin, yet no load succeeds. So Active reads false, the
// user is told once, and the manager is never asked for action 1.
TEST_F(SkinData, StoredOlderSkinLeavesTheProgramUnskinned) {
    std::unique_ptr<TSkinData> data = Read(DescriptionWithSkinStream(StoredValue(OlderSkin()), L"  Active = True\r\n"));
    EXPECT_TRUE(data->SkinNotLoaded());
    EXPECT_FALSE(data->Active());
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(std::count(manager.Calls.begin(), manager.Calls.end(), "SetAction(1,250)"), 0);
}

// Writes to Version and SkinStore are ignored. SkinStore reads "(Good)" only while designing with
// an image stored, and "(none)" once the image is cleared.
TEST_F(SkinData, DisplayOnlyProperties) {
    TLocal<TSkinData> data(nullptr);
    SetImage(data, OurPackedSkin());
    SetPropValue(&data, L"Version", L"'9.9'");
    SetPropValue(&data, L"SkinStore", L"'(Good)'");
    EXPECT_EQ(GetPropValue(&data, L"Version"), L"'4.12.07.30'");
    // At run time even with a skin stored.
    EXPECT_EQ(GetPropValue(&data, L"SkinStore"), L"'(none)'");
    data.SetDesigning(true);
    EXPECT_EQ(data.SkinStore(), L"(Good)");
    data.SkinImage().Clear();
    EXPECT_EQ(data.SkinStore(), L"(none)");
}

TEST_F(SkinData, FormValuesReadBack) {
    const String description =
        L"object SkinData1: TSkinData\r\n"
        L"  Active = False\r\n"
        L"  DisableTag = 99\r\n"
        L"  SkinControls = [xcMainMenu, xcPopupMenu, xcToolbar, xcCheckBox, xcSystemMenu]\r\n"
        L"  Options = [xoPreview, xoToolbarBK, xoMenuBG]\r\n"
        L"  SkinFormtype = sfOnlyThisForm\r\n"
        L"  Version = '4.12.07.30'\r\n"
        L"  SkinStore = '(Good)'\r\n"
        L"  MenuUpdate = False\r\n"
        L"  MenuMerge = True\r\n"
        L"  Skin3rd.Strings = (\r\n    'TMine=button')\r\n"
        L"end\r\n";
    std::unique_ptr<TSkinData> data = Read(description);
    EXPECT_EQ(data->SkinControls(), (TSkinControlTypes{xcMainMenu, xcPopupMenu, xcToolbar, xcCheckBox, xcSystemMenu}));
    EXPECT_EQ(data->Options(), (TSkinOptions{xoPreview, xoToolbarBK, xoMenuBG}));
    EXPECT_EQ(data->SkinFormtype(), sfOnlyThisForm);
    EXPECT_FALSE(data->MenuUpdate());
    EXPECT_TRUE(data->MenuMerge());
    ASSERT_EQ(data->Skin3rd()->Count(), 1);
    EXPECT_EQ(data->Skin3rd()->Get(0), L"TMine=button");
}

// In these cases, when both xcMenuItem and xcSystemMenu are asked for, one is dropped: with
// xcMainMenu present xcMenuItem goes, and without it xcSystemMenu goes.
TEST_F(SkinData, MenuItemAndSystemMenuAreExclusiveAfterLoaded) {
    struct Case {
        const char* what;
        const wchar_t* controls;
        TSkinControlTypes expected;
    };
    const Case cases[] = {
        {"frame skinned: no owner-drawn menus", L"[xcMainMenu, xcMenuItem, xcSystemMenu]", {xcMainMenu, xcSystemMenu}},
        {"own frame: no skinned system menu", L"[xcMenuItem, xcSystemMenu, xcEdit]", {xcMenuItem, xcEdit}},
        {"neither asked", L"[xcMainMenu]", {xcMainMenu}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TSkinData> data =
            Read(String(L"object SkinData1: TSkinData\r\n  SkinControls = ") + c.controls + L"\r\nend\r\n");
        EXPECT_EQ(data->SkinControls(), c.expected) << c.what;
    }
}

// Reading any of these descriptions creates and registers the manager. A main form also installs
// the hook, and only with a loaded skin and Active does it ask for action 1 with delay 250.
// Only-this-form sets the manager's Active and State instead of hooking, and Active stays false
// when no skin is stored.
TEST_F(SkinData, LoadedStartsTheManagerByScope) {
    const std::vector<Byte> skin = StoredValue(OurPackedSkin());
    struct Case {
        const char* what;
        String description;
        bool active;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"main form without a stored skin",
         L"object SkinData1: TSkinData\r\n  Active = True\r\nend\r\n",
         false,
         {"Create", "AddSkinData", "InstallHook"}},
        {"main form with our skin", DescriptionWithSkinStream(skin, L"  Active = True\r\n"), true,
         {"Create", "AddSkinData", "InstallHook", "SetAction(1,250)"}},
        {"main form, inactive", DescriptionWithSkinStream(skin), false, {"Create", "AddSkinData", "InstallHook"}},
        // The component is no form's: no window to skin at once.
        {"only this form", DescriptionWithSkinStream(skin, L"  Active = True\r\n  SkinFormtype = sfOnlyThisForm\r\n"),
         true,
         {"Create", "AddSkinData", "Active:=True", "State:=1"}},
    };
    for (const Case& c : cases) {
        // Assigns in place, so the link from the fixture still points at this same object with its
        // record emptied.
        manager = TRecordingManager();
        std::unique_ptr<TSkinData> data = Read(c.description);
        EXPECT_EQ(data->Active(), c.active) << c.what;
        EXPECT_EQ(manager.Calls, c.calls) << c.what;
    }
}

// Main form and only-this-form ask the manager, while dialog and library scopes ask nothing. A
// main form with nothing loaded asks nothing at all. Only-this-form still sends Requesting then,
// though without the action.
TEST_F(SkinData, ActiveAsksTheManagerForDeferredActions) {
    struct Case {
        const char* what;
        TSkinFormType scope;
        bool loaded;
        bool value;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"main form on", sfMainform, true, true, {"Requesting", "SetAction(1,250)", "State:=1"}},
        {"main form on, nothing loaded", sfMainform, false, true, {}},
        {"main form off", sfMainform, true, false, {"Requesting", "SetAction(2,250)"}},
        {"this form on", sfOnlyThisForm, true, true, {"Requesting", "SetAction(1,250)"}},
        {"this form on, nothing loaded", sfOnlyThisForm, false, true, {"Requesting"}},
        {"this form off", sfOnlyThisForm, false, false, {"Requesting", "SetAction(2,250)"}},
        {"dialog", sfDialog, true, true, {}},
        {"library", sfDLL, true, false, {}},
    };
    for (const Case& c : cases) {
        TLocal<TSkinData> data(nullptr);
        data.SetSkinFormtype(c.scope);
        if (c.loaded) {
            SetImage(data, OurPackedSkin());
            ASSERT_TRUE(data.LoadSkin());
        }
        // Off is tested as a change from on, and the calls made while switching on are cleared
        // below.
        if (!c.value) {  // switch it on first, unrecorded
            data.SetActive(true);
        }
        manager.Calls.clear();
        data.SetActive(c.value);
        EXPECT_EQ(data.Active(), c.value) << c.what;
        EXPECT_EQ(manager.Calls, c.calls) << c.what;
        manager.Calls.clear();
        // A second identical SetActive must make no request, so the component itself skips
        // unchanged values.
        data.SetActive(c.value);  // unchanged: nothing
        EXPECT_TRUE(manager.Calls.empty()) << c.what;
    }
}

TEST_F(SkinData, SkinFileLoadsOnlyAFileThatExists) {
    TLocal<TSkinData> data(nullptr);
    SetImage(data, OurPackedSkin());
    ASSERT_TRUE(data.LoadSkin());
    // The manager counts as running with state 1 while the skin file is set.
    manager.exists = true;
    manager.state = 1;

    // A missing file marks the skin as not loaded and sends no requests. The elements already
    // derived stay in place, as the next check shows.
    data.SetSkinFile(L"Z:\\no\\such\\folder\\missing.skn");
    EXPECT_TRUE(data.SkinNotLoaded());
    EXPECT_FALSE(data.Elements().Images(data.Description().BorderTop).Bitmap.Empty()) << "the old elements stay";
    EXPECT_TRUE(manager.Calls.empty());
    // Not loaded: switching on does nothing until a load succeeds.
    data.SetActive(true);
    EXPECT_TRUE(manager.Calls.empty());

    const String file = GetTempDirectory() + L"SkinData_test.skn";
    const std::vector<Byte> probe = MakeProbeSkin();
    {
        TFileStream out(file, fmCreate);
        out.WriteBuffer(probe.data(), static_cast<Int64>(probe.size()));
    }
    data.SetSkinFile(file);
    // Deleted at once: the image already holds the file's bytes, as the next checks show.
    DeleteFile(file);
    EXPECT_FALSE(data.SkinNotLoaded());
    EXPECT_EQ(Bytes(data.SkinImage()), probe);
    // A successful file load asks the manager to reset the title buttons and then for action 3
    // with delay 250.
    EXPECT_EQ(manager.Calls, (std::vector<std::string>{"Requesting", "ResetTitleButtons", "SetAction(3,250)"}));
}

// With no manager yet, ApplySkin first creates, registers and hooks it, then makes its requests.
TEST_F(SkinData, ApplySkinStartsAManagerThatIsNotThereYet) {
    TLocal<TSkinData> data(nullptr);
    data.ApplySkin();
    EXPECT_EQ(manager.Calls,
              (std::vector<std::string>{"Create", "AddSkinData", "InstallHook", "Requesting", "ResetTitleButtons"}));
}

// Creating and freeing with no manager records nothing. With a manager already there, only the
// unregistering is recorded and construction adds no request.
TEST_F(SkinData, FreeingUnregistersFromAnExistingManager) {
    {
        TLocal<TSkinData> data(nullptr);
    }
    EXPECT_TRUE(manager.Calls.empty());
    manager.exists = true;
    {
        TLocal<TSkinData> data(nullptr);
    }
    EXPECT_EQ(manager.Calls, (std::vector<std::string>{"RemoveSkinData"}));
}

// Records every name it is asked about and skins only "SysMonthCal32".
struct TSkinDecider {
    std::vector<String> asked;
    void Decide(TObject*, const String& name, bool& doSkin) {
        asked.push_back(name);
        doSkin = name == L"SysMonthCal32";
    }
};

TEST_F(SkinData, DoFormSkinDecidesByClassName) {
    struct Case {
        const wchar_t* className;
        bool fastReport;
        bool handler;
        bool before;
        bool after;
    };
    // Without a handler, SysMonthCal32 is turned off, and TfrDesignerForm is turned off only when
    // xcFastReport is set. Other names keep the value the caller passed. With a handler, its
    // answer wins and it is asked exactly once.
    const Case cases[] = {
        {L"SysMonthCal32", false, false, true, false},
        {L"TfrDesignerForm", true, false, true, false},
        {L"TfrDesignerForm", false, false, true, true},
        {L"TFRDesignerForm", true, false, true, true},  // the prefix is compared as written
        {L"TForm1", true, false, true, true},
        {L"TForm1", false, false, false, false},  // left as the caller set it
        {L"SysMonthCal32", false, true, false, true},
        {L"TForm1", false, true, true, false},
    };
    for (const Case& c : cases) {
        TLocal<TSkinData> data(nullptr);
        TSkinDecider decider;
        if (c.fastReport) data.SetSkinControls(data.SkinControls() + TSkinControlTypes{xcFastReport});
        if (c.handler) data.OnFormSkin = TOnFormSkin(&decider, &TSkinDecider::Decide);
        bool doSkin = c.before;
        data.DoFormSkin(nullptr, c.className, doSkin);
        EXPECT_EQ(doSkin, c.after) << c.className << " fastReport " << c.fastReport << " handler " << c.handler;
        if (c.handler) {
            EXPECT_EQ(decider.asked, std::vector<String>{c.className});
        }
    }
}

TEST_F(SkinData, AppIconIsMagentaWhereTheIconIsTransparent) {
    // The system's small-icon size, so the icon needs no scaling when it is loaded.
    const int width = GetSystemMetrics(SM_CXSMICON);
    const int height = GetSystemMetrics(SM_CYSMICON);
    // Left half transparent, right half red.
    TBitmap colour(width, height, pf24bit);
    TBitmap mask(width, height, pf1bit);
    const RECT all{0, 0, width, height};
    const RECT left{0, 0, width / 2, height};
    FillRect(colour.Canvas().Handle(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const UniqueBrush red(CreateSolidBrush(RGB(255, 0, 0)));
    const RECT right{width / 2, 0, width, height};
    FillRect(colour.Canvas().Handle(), &right, red.get());
    // In an icon mask, white marks transparent pixels, so the left half is transparent over its
    // black colour pixels.
    FillRect(mask.Canvas().Handle(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(mask.Canvas().Handle(), &left, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour.Handle();
    info.hbmMask = mask.Handle();
    const UniqueIcon icon(CreateIconIndirect(&info));
    ASSERT_TRUE(icon);

    TLocal<TSkinData> data(nullptr);
    data.LoadAppIcon();
    EXPECT_TRUE(data.AppIcon().Empty()) << "no icon yet: stays as it was";

    const HWND application = Application().Handle();
    SendMessageW(application, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get()));
    data.LoadAppIcon();
    // The small icon is cleared again so the application does not keep a handle to an icon that is
    // destroyed at the end of the test.
    SendMessageW(application, WM_SETICON, ICON_SMALL, 0);
    TBitmap& appIcon = data.AppIcon();
    ASSERT_EQ(appIcon.Width(), width);
    ASSERT_EQ(appIcon.Height(), height);
    EXPECT_EQ(appIcon.PixelFormat(), pf24bit);
    EXPECT_TRUE(appIcon.Transparent());
    EXPECT_EQ(appIcon.TransparentColor(), TColor(0xFF00FF));
    HDC dc = appIcon.Canvas().Handle();
    // Pixel 1 lies in the transparent left half and must read magenta. Pixel width - 2 lies in the
    // red half.
    EXPECT_EQ(GetPixel(dc, 1, height / 2), RGB(255, 0, 255));
    EXPECT_EQ(GetPixel(dc, width - 2, height / 2), RGB(255, 0, 0));
}

// An empty text gives the default, and three space-separated numbers give that RGB. "none" gives
// black here.
TEST_F(SkinData, ColourOrDefault) {
    EXPECT_EQ(TSkinData::ColourOrDefault("", SkinSystemColour(15)), SkinSystemColour(15));
    EXPECT_EQ(TSkinData::ColourOrDefault("236 233 216", SkinSystemColour(15)), SkinRgb(236, 233, 216));
    EXPECT_EQ(TSkinData::ColourOrDefault("none", SkinSystemColour(15)), SkinRgb(0, 0, 0));
}

// The state the skin's components share (the platform record, the notifier, the manager link,
// the gradient runs) belongs to the scope: what one scope (one test) puts in, the next never sees.
TEST(SkinStateScope, EachScopeStartsWithTheSkinsOwnStateAndDropsWhatWasPutIn) {
    // Runs twice; the second run proves that everything the first put in was dropped when its
    // scope ended. This test has no fixture, so no link override or notifier of its own is
    // installed.
    TRecordingManager recording;
    TSkinManagerLink* const registered = &SkinManagerLink();
    const TSkinPlatform system = SystemSkinPlatform();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        TComponentScope scope;
        EXPECT_EQ(SkinPlatform().Major, system.Major);
        EXPECT_EQ(SkinPlatform().NT, system.NT);
        EXPECT_EQ(&SkinManagerLink(), registered);
        EXPECT_EQ(SharedGradientCache().NextSlot(), 0);

        SetSkinPlatform(TSkinPlatform{false, 4, 0});
        // The returned previous notifier is empty when no notifier was installed in this scope.
        EXPECT_FALSE(SetSkinDataNotifier([](const String&) {})) << "a notifier stayed from the last scope";
        // The returned previous link is null even though SkinManagerLink() still gives the
        // registered one, so nothing is set in this scope.
        EXPECT_EQ(SetSkinManagerLink(&recording), nullptr);
        EXPECT_EQ(&SkinManagerLink(), &recording);
        // Puts a gradient run into the shared cache; the next run still expects NextSlot 0.
        SharedGradientCache().GetGradientColors(8, 0, 0xFFFFFF);
        EXPECT_EQ(SkinPlatform().Major, 4);
    }
    // Once the last scope has ended, the registered link is back.
    EXPECT_EQ(&SkinManagerLink(), registered);
}

}  // namespace
