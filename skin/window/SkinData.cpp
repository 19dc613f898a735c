/*
 * Holds the component that carries one packed skin, from its stored property or from a file,
 * through unpacking and parsing to the process-wide skin manager. Streaming calls ReadSkinStream
 * while the form is read and then Loaded; Loaded registers the component with the manager and, for
 * the main form, installs its hook and queues a deferred skinning. ChangeActive, ChangeSkinFile
 * and ApplySkin queue later manager actions (skin all, unskin all, refresh) rather than skinning
 * at once. skinNotLoaded_ is shared state: every load sets it, only a fully parsed description
 * clears it, and activation waits for it to be clear.
 */
#include "skin/window/SkinData.h"

#include <cstdint>
#include <exception>
#include <iterator>
#include <utility>

#include "framework/classes/ComponentScope.h"
#include "framework/classes/Filer.h"
#include "framework/forms/Dialogs.h"
#include "framework/forms/Forms.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/FileUtils.h"
#include "skin/archive/SkinIni.h"
#include "skin/window/SkinManagerLink.h"

namespace {

constexpr TColor kMagenta = 0xFF00FF;
constexpr TColor kWhite = 0xFFFFFF;
constexpr int kGlyphSize = 16;

struct TNotifierSlot {
    TSkinNotifier Notifier;
};

// Each scope gets its own slot, so a notifier a test installs lasts only as long as that scope.
TSkinNotifier& NotifierSlot() { return ScopeObject<TNotifierSlot>().Notifier; }

// A skin the reader refuses is reported through the installed notifier if there is one; otherwise
// the user gets a message box.
void NotifyUser(const String& message) {
    if (NotifierSlot()) NotifierSlot()(message);
    else ShowMessage(message);
}

// The component classes of other libraries that are skinned as one of ours, "class=kind", the kind
// as it was always written (the dispatch compares it without regard to case). Three lines stand
// twice, as they always have.
constexpr const wchar_t* kDefaultSkin3rd[] = {
    L"TCategoryButtons=scrollbar", L"TPngBitBtn=pngbitbtn", L"TVirtualStringTree=scrollbar",
    L"TVirtualDrawTree=scrollbar", L"TTBXDockablePanel=Panel", L"TAdvPanelGroup=scrollbar",
    L"TComboboxex=combobox", L"TRxSpeedButton=speedbutton", L"THTMLViewer=scrollbar", L"TDBCtrlGrid=scrollbar",
    L"TfrSpeedButton=speedbutton", L"TfrTBButton=speedbutton", L"TControlBar=Panel", L"TTBDock=Panel",
    L"TTBToolbar=Panel", L"TImageEnMView=scrollbar", L"TImageEnView=scrollbar", L"TAdvMemo=scrollbar",
    L"TDBAdvMemo=scrollbar",

    L"TcxDBLookupComboBox=combobox", L"TcxDBComboBox=combobox", L"TcxDBDateEdit=combobox",
    L"TcxDBImageComboBox=combobox", L"TcxDBCalcEdit=combobox", L"TcxDBBlobEdit=combobox",
    L"TcxDBPopupEdit=combobox", L"TcxDBFontNameComboBox=combobox", L"TcxDBShellComboBox=combobox",
    L"TRxLookupEdit=combobox", L"TRxDBLookupCombo=combobox",

    L"TRzGroup=panel", L"TRzButton=button", L"TRzBitbtn=bitbtn", L"TRzMenuButton=menubtn",
    L"TRzCheckGroup=CheckGroup", L"TRzRadioGroup=Radiogroup", L"TRzButtonEdit=Edit",
    L"TRzDBRadioGroup=Radiogroup", L"TRzDBRadioButton=Radiobutton", L"TRzDateTimeEdit=combobox",
    L"TRzColorEdit=combobox", L"TRzDateTimePicker=combobox", L"TRzDBDateTimeEdit=combobox",
    L"TRzDbColorEdit=combobox", L"TRzDBDateTimePicker=combobox",

    L"TLMDButton=bitbtn", L"TLMDGroupBox=Groupbox", L"TDBCheckboxEh=Checkbox", L"TDBCheckboxEh=Checkbox",
    L"TLMDCHECKBOX=Checkbox", L"TLMDDBCHECKBOX=Checkbox", L"TLMDRadiobutton=Radiobutton", L"TLMDCalculator=panel",
    L"TLMDGROUPBOX=Panel", L"TLMDSIMPLEPANEL=Panel", L"TLMDDBCalendar=Panel", L"TLMDButtonPanel=Panel",
    L"TLMDLMDCalculator=Panel", L"TLMDHeaderPanel=Panel", L"TLMDTechnicalLine=Panel", L"TLMDLMDClock=Panel",
    L"TLMDTrackbar=panel",

    L"TLMDListCombobox=combobox", L"TLMDCheckListCombobox=combobox", L"TLMDHeaderListCombobox=combobox",
    L"TLMDImageCombobox=combobox", L"TLMDColorCombobox=combobox", L"TLMDFontCombobox=combobox",
    L"TLMDFontSizeCombobox=combobox", L"TLMDFontSizeCombobox=combobox", L"TLMDPrinterCombobox=combobox",
    L"TLMDDriveCombobox=combobox", L"TLMDCalculatorComboBox=combobox", L"TLMDTrackBarComboBox=combobox",
    L"TLMDCalendarComboBox=combobox", L"TLMDTreeComboBox=combobox",

    L"TLMDRADIOGROUP=radiogroup", L"TLMDCheckGroup=CheckGroup", L"TLMDDBRADIOGROUP=radiogroup",
    L"TLMDDBCheckGroup=CheckGroup", L"TLMDCalculatorEdit=edit", L"TLMDEDIT=Edit", L"TLMDMASKEDIT=Edit",
    L"TLMDBROWSEEDIT=Edit", L"TLMDEXTSPINEDIT=Edit", L"TLMDCALENDAREDIT=Edit", L"TLMDFILEOPENEDIT=Edit",
    L"TLMDFILESAVEEDIT=Edit", L"TLMDCOLOREDIT=Edit", L"TLMDDBEDIT=Edit", L"TLMDDBMASKEDIT=Edit",
    L"TLMDDBEXTSPINEDIT=Edit", L"TLMDDBSPINEDIT=Edit", L"TLMDDBEDITDBLookup=Edit", L"TLMDEDITDBLookup=Edit",

    L"TDBLookupCombobox=Combobox", L"TWWDBCombobox=Combobox", L"TWWDBLookupCombo=Combobox",
    L"TWWDBCombobox=Combobox", L"TWWKeyCombo=Combobox", L"TWWTempKeyCombo=combobox",
    L"TWWDBDateTimePicker=Combobox", L"TWWRADIOGROUP=radiogroup", L"TWWDBEDIT=Edit",

    L"TcxButton=bitbtn", L"TcxDBRadioGroup=radiogroup", L"TcxRadioGroup=radiogroup", L"TcxGroupbox=groupbox",
    L"TOVCPICTUREFIELD=Edit", L"TOVCDBPICTUREFIELD=Edit", L"TOVCSLIDEREDIT=Edit", L"TOVCDBSLIDEREDIT=Edit",
    L"TOVCSIMPLEFIELD=Edit", L"TOVCDBSIMPLEFIELD=Edit", L"TO32DBFLEXEDIT=Edit", L"TOVCNUMERICFIELD=Edit",
    L"TOVCDBNUMERICFIELD=Edit",
};
// Pins the table length to the count of 117 the header gives for FillDefaultSkin3rd; adding or
// removing a line means updating both.
static_assert(std::size(kDefaultSkin3rd) == 117);

}  // namespace

// Returns the previous notifier so the caller can put it back when it is done.
TSkinNotifier SetSkinDataNotifier(TSkinNotifier notifier) {
    return std::exchange(NotifierSlot(), std::move(notifier));
}

TSkinData::TSkinData(TComponent* owner)
    : TComponent(owner),
      skin3rd_(std::make_unique<TStringList>()),
      skinImage_(std::make_unique<TMemoryStream>()),
      elements_(std::make_unique<TSkinElements>()),
      sysMenuGlyphs_(std::make_unique<TImageList>(nullptr)),
      appIcon_(std::make_unique<TBitmap>()) {
    // Every new component starts with the default class-to-kind lines; a stored Skin3rd value then
    // replaces them through Assign.
    FillDefaultSkin3rd(*skin3rd_);
    LoadSysMenuGlyphs();
}

TSkinData::~TSkinData() = default;

void TSkinData::Publish(TPublisher<TSkinData>& p) {
    // Each Default gives the value the constructor and member initialisers also set; the two must
    // be kept in step.
    p.Property(L"Active", &TSkinData::Active, &TSkinData::SetActive).Default(false);
    p.Property(L"DisableTag", &TSkinData::DisableTag, &TSkinData::SetDisableTag).Default(99);
    p.Property(L"SkinControls", &TSkinData::SkinControls, &TSkinData::SetSkinControls).Default(kDefaultSkinControls);
    p.Property(L"Options", &TSkinData::Options, &TSkinData::SetOptions).Default(kDefaultSkinOptions);
    p.Property(L"Skin3rd", &TSkinData::Skin3rd);
    p.Property(L"SkinFile", &TSkinData::SkinFile, &TSkinData::SetSkinFile).Default(String());
    p.Property(L"SkinStore", &TSkinData::SkinStore, &TSkinData::SetSkinStore);
    p.Property(L"SkinFormtype", &TSkinData::SkinFormtype, &TSkinData::SetSkinFormtype).Default(sfMainform);
    p.Property(L"Version", &TSkinData::Version, &TSkinData::SetVersion);
    p.Property(L"MenuUpdate", &TSkinData::MenuUpdate, &TSkinData::SetMenuUpdate).Default(true);
    p.Property(L"MenuMerge", &TSkinData::MenuMerge, &TSkinData::SetMenuMerge).Default(false);
    p.Event(L"OnFormSkin", &TSkinData::OnFormSkin);
    p.Event(L"OnSkinChanged", &TSkinData::OnSkinChanged);
    p.Event(L"OnSkinControl", &TSkinData::OnSkinControl);
    p.Event(L"OnBeforeSkinForm", &TSkinData::OnBeforeSkinForm);
    p.Event(L"OnAfterSkinForm", &TSkinData::OnAfterSkinForm);
}

void TSkinData::BeforeDestruction() {
    TSkinManagerLink& manager = SkinManagerLink();
    // The manager drops this component while it is still whole, before the base class starts
    // tearing it down.
    if (manager.Exists()) manager.RemoveSkinData(this);
    TComponent::BeforeDestruction();
}

bool TSkinData::Reading() const {
    // Both states count, so changes made while a form is being streamed are only recorded and are
    // acted on later in Loaded.
    return ComponentState().Contains(csReading) || ComponentState().Contains(csLoading);
}

void TSkinData::FillDefaultSkin3rd(TStrings& lines) {
    for (const wchar_t* line : kDefaultSkin3rd) lines.Add(line);
}

void TSkinData::ChangeSkin3rd(TStrings* value) {
    // A null value leaves the current lines as they are rather than clearing them.
    if (value != nullptr) skin3rd_->Assign(*value);
}

void TSkinData::LoadSysMenuGlyphs() {
    // The size has to be set before AddMasked, which cuts the bitmap into 16-pixel-wide glyphs, so
    // a 64-pixel strip gives the four glyphs.
    sysMenuGlyphs_->SetWidth(kGlyphSize);
    sysMenuGlyphs_->SetHeight(kGlyphSize);
    TBitmap glyphs;
    glyphs.SetHandle(UniqueBitmap(static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), L"SKINMENUGLYPHS", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))));
    // If the executable has no such bitmap resource, the list stays empty and no glyphs are drawn.
    if (!glyphs.Empty()) sysMenuGlyphs_->AddMasked(glyphs, kWhite);
}

// ---- the stored skin ----

void TSkinData::DefineProperties(TFiler& filer) {
    TComponent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        L"SkinStream", [this](TStream& stream) { ReadSkinStream(stream); },
        [this](TStream& stream) { WriteSkinStream(stream); }, true);
}

void TSkinData::ReadSkinStream(TStream& stream) {
    std::int32_t length = 0;
    // A short read, or a length of zero or below, leaves the current image alone; a zero length is
    // what WriteSkinStream writes for an empty image.
    if (stream.Read(&length, sizeof(length)) != sizeof(length) || length <= 0) return;
    // A length past the value's bytes is no skin; the rest of the description still counts.
    if (length > stream.Size() - stream.Position()) return;
    // The image is replaced only once the length fits. For example, with 10 bytes left and a
    // length of 20, the old image stays.
    skinImage_->Clear();
    skinImage_->CopyFrom(stream, length);
    // At design time the bytes are kept without being parsed, so that they can be written out
    // again.
    if (!Designing()) LoadSkin();
}

void TSkinData::WriteSkinStream(TStream& stream) {
    // The 4-byte length always comes first; an empty image writes only that prefix.
    const std::int32_t length = static_cast<std::int32_t>(skinImage_->Size());
    stream.WriteBuffer(&length, sizeof(length));
    if (length > 0) {
        skinImage_->SetPosition(0);
        stream.CopyFrom(*skinImage_, length);
    }
}

bool TSkinData::LoadSkin() {
    // The flag is set before anything else, so every early return and every exception leaves the
    // skin marked as not loaded.
    skinNotLoaded_ = true;
    if (Designing()) return false;
    try {
        TSkinReader archive(NotifyUser);
        skinImage_->SetPosition(0);
        if (!archive.LoadFromStream(*skinImage_)) return false;
        TMemoryStream description;
        std::string entry;
        // The archive's ".ini" part is the description; the entry name it reports is not used
        // here.
        archive.ExtractByPart(".ini", description, entry);
        description.SetPosition(0);
        TQuickIni ini;
        ini.LoadFromStream(&description);
        ParseSkinIni(ini, archive);
        return true;
    } catch (const std::exception&) {
        // A skin is outside input: whatever it does to the readers, skinning stays off.
        skinNotLoaded_ = true;
        return false;
    }
}

void TSkinData::ParseSkinIni(const TQuickIni& ini, const TSkinReader& archive) {
    elements_->Load(ReadSkinDescription(ini, ArchiveImageProbe(archive)), archive);
    // The flag is cleared only after Load returns; if Load throws, LoadSkin's handler leaves it
    // set.
    skinNotLoaded_ = false;
}

TSkinColour TSkinData::ColourOrDefault(const std::string& text, TSkinColour fallback) {
    // An empty text never reaches the parser: for example, "" with fallback F gives F.
    return text.empty() ? fallback : ParseSkinColourText(text);
}

// ---- display-only properties ----

String TSkinData::ReadSkinStore() const {
    // At run time this always reads "(none)", even with a skin stored.
    return Designing() && skinImage_->Size() > 0 ? L"(Good)" : L"(none)";
}

void TSkinData::ChangeSkinStore(const String&) {}

void TSkinData::ChangeVersion(const String&) {}

// ---- switching ----

void TSkinData::ChangeSkinFile(const String& value) {
    // A new file name marks the skin as not loaded, even when the file turns out to be missing.
    skinNotLoaded_ = true;
    skinFile_ = value;
    if (Designing()) {
        // At design time a named file replaces the stored image, so the stored bytes are dropped
        // and nothing is read.
        if (!value.empty() && skinImage_->Size() > 0) skinImage_->Clear();
        return;
    }
    // A missing file keeps the old image, but the flag set above stays on until a later load
    // succeeds.
    if (value.empty() || !FileExists(value)) return;
    try {
        skinImage_->LoadFromFile(value);
    } catch (const std::exception&) {
        return;  // unreadable: as if it were not there
    }
    // LoadSkin's result is not checked here, so ApplySkin still asks for a refresh after a failed
    // parse.
    LoadSkin();
    ApplySkin();
}

void TSkinData::Loaded() {
    TComponent::Loaded();
    if (Designing()) return;
    // GetScrollBarInfo is called directly (every system this runs on has it), so xcScrollbar stays.
    TSkinManagerLink& manager = SkinManagerLink();
    manager.Create();
    manager.AddSkinData(this);
    // Forms other than the main form skip the hook: they switch the manager on, raise its state by
    // one and skin only the owning form's window.
    if (skinFormtype_ != sfMainform) {
        manager.SetActive(true);
        manager.SetState(manager.State() + 1);
        if (auto* form = dynamic_cast<TCustomForm*>(Owner()); form != nullptr && active_)
            manager.SkinWindow(form->Handle());
        return;
    }
    manager.InstallHook();
    if (active_) {
        // A flag stored as true with no parsed skin is turned off, so nothing is queued.
        if (skinNotLoaded_) active_ = false;
        else manager.SetAction(saSkinAll, kSkinActionDelay);
    }
    // The skin-drawn frame brings its own system menu; without it the forms' menus are drawn.
    if (skinControls_.Contains(xcMainMenu)) skinControls_.Exclude(xcMenuItem);
    else skinControls_.Exclude(xcSystemMenu);
    // The icon is read after the application window exists, because a form loaded at run time
    // comes after it.
    LoadAppIcon();
}

void TSkinData::ChangeActive(bool value) {
    if (value == active_) return;
    active_ = value;
    // While streaming, only the flag changes; Loaded later acts on it.
    if (Designing() || Reading()) return;
    TSkinManagerLink& manager = SkinManagerLink();
    switch (skinFormtype_) {
        case sfMainform:
            if (value) {
                // Switching on with no parsed skin leaves active_ true but queues nothing.
                if (skinNotLoaded_) return;
                manager.SetRequestingSkinData(this);
                manager.SetAction(saSkinAll, kSkinActionDelay);
                manager.SetState(msRunning);
            } else {
                manager.SetRequestingSkinData(this);
                manager.SetAction(saUnskinAll, kSkinActionDelay);
            }
            break;
        case sfOnlyThisForm:
            manager.SetRequestingSkinData(this);
            // Unlike the main form case, the requester is recorded before the loaded check.
            if (value && skinNotLoaded_) return;
            manager.SetAction(value ? saSkinAll : saUnskinAll, kSkinActionDelay);
            break;
        // For dialogs and DLLs the flag changes but no action is queued.
        case sfDialog:
        case sfDLL:
            break;
    }
}

void TSkinData::ApplySkin() {
    if (Designing() || Reading()) return;
    TSkinManagerLink& manager = SkinManagerLink();
    // Calling Loaded creates the manager when ApplySkin runs before any Loaded did, for example
    // after a SkinFile change made in code.
    if (!manager.Exists()) Loaded();
    manager.SetRequestingSkinData(this);
    manager.ResetTitleButtons(this);
    // A refresh is queued only while the manager is running; otherwise the new skin takes effect
    // at the next skinning.
    if (manager.State() == msRunning) manager.SetAction(saRefresh, kSkinActionDelay);
}

void TSkinData::DoFormSkin(HWND, const String& className, bool& doSkin) {
    // An assigned handler replaces both built-in exclusions, so it has to exclude those classes
    // itself if it wants to.
    if (OnFormSkin) {
        OnFormSkin(this, className, doSkin);
        return;
    }
    if (className == L"SysMonthCal32") doSkin = false;
    else if (skinControls_.Contains(xcFastReport) && className.starts_with(L"Tfr")) doSkin = false;
}

void TSkinData::DoSkinChanged() {
    OnSkinChanged(this);
}

void TSkinData::LoadAppIcon() {
    const int width = GetSystemMetrics(SM_CXSMICON);
    const int height = GetSystemMetrics(SM_CYSMICON);
    const HWND application = Application().Handle();
    // The small icon is preferred; the big one is used only when the application window gives no
    // small icon.
    auto icon = reinterpret_cast<HICON>(SendMessageW(application, WM_GETICON, ICON_SMALL, 0));
    if (icon == nullptr) icon = reinterpret_cast<HICON>(SendMessageW(application, WM_GETICON, ICON_BIG, 0));
    if (icon == nullptr) return;

    auto bitmap = std::make_unique<TBitmap>(width, height, pf24bit);
    const UniqueBrush magenta(CreateSolidBrush(kMagenta));
    const RECT all{0, 0, width, height};
    HDC dc = bitmap->Canvas().Handle();
    // Magenta fills the pixels the icon leaves uncovered, and the bitmap later treats that colour
    // as transparent.
    FillRect(dc, &all, magenta.get());
    // A copy made at small-icon size is drawn when CopyImage succeeds; otherwise the original icon
    // is scaled by DrawIconEx.
    const UniqueIcon copy(static_cast<HICON>(CopyImage(icon, IMAGE_ICON, width, height, LR_COPYFROMRESOURCE)));
    DrawIconEx(dc, 0, 0, copy ? copy.get() : icon, width, height, 0, nullptr, DI_NORMAL);
    bitmap->SetTransparentColor(kMagenta);
    bitmap->SetTransparentMode(tmFixed);
    bitmap->SetTransparent(true);
    // The icon is swapped in only once it has been drawn completely; with no icon found, the
    // earlier bitmap is kept.
    appIcon_ = std::move(bitmap);
}
