// The skin-drawn menu bar with the probe skin, whose menu colours are set apart from everything
// else the frame shows: the bar's background, its captions, a disabled caption and a hot item's
// frame each have their own colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <ostream>
#include <string>
#include <vector>

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Hooks.h"
#include "framework/controls/Menus.h"
#include "framework/controls/ToolBar.h"
#include "framework/controls/WindowSubclass.h"
#include "framework/forms/Application.h"
#include "framework/forms/Form.h"
#include "framework/rtl/StringUtils.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinManage.h"
#include "skin/window/SkinMenuBar.h"
#include "skin/window/SkinSupport.h"
#include "skin/testing/StartSkinForm.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinFixtures.h"
#include "testing/ControlTestSupport.h"
#include "testing/Foreground.h"

static void PrintTo(const TRect& r, std::ostream* out) {
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

constexpr int kLeft = 4, kRight = 4, kCaption = 31;
constexpr TColor kMenubar = 0x1E8C0A;      // RGB(10, 140, 30)
constexpr TColor kBarText = 0x8C0A1E;      // RGB(30, 10, 140)
constexpr TColor kDisabledText = 0x0A5A5A; // RGB(90, 90, 10)
constexpr TColor kHilight = 0x0AC8C8;      // RGB(200, 200, 10)

TRect OuterRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

// The width a caption takes in the menu font, '&' marks left out.
int MenuTextWidth(const String& caption) {
    TBitmap scratch(1, 1);
    TCanvas& canvas = scratch.Canvas();
    canvas.Font().Assign(*Screen().MenuFont());
    HDC dc = canvas.Handle();
    const SelectionGuard font(dc, canvas.Font().Handle());
    RECT r{0, 0, 0, 0};
    DrawTextWide(dc, caption, r, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP);
    return r.right - r.left;
}

class SkinMenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        TProbeSkinOptions options;
        options.Settings = {{"Colours", "Menubar", "10 140 30"},
                            {"Colours", "MenuBarText", "30 10 140"},
                            {"Colours", "ButtonShadow", "90 90 10"},
                            {"Colours", "ButtonHilight", "200 200 10"}};
        const std::vector<Byte> bytes = MakeProbeSkin(options);
        skin_ = std::make_unique<TSkinData>(nullptr);
        skin_->SkinImage().WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
        skin_->SkinImage().SetPosition(0);
        ASSERT_TRUE(skin_->LoadSkin());
    }
    void TearDown() override { skin_.reset(); }

    // The test menu: "&Arquivo" with "&Abrir" below, "&Editar" disabled, an item without caption
    // and "A&juda" with "&Sobre" below.
    static void Prepare(TForm& form) {
        form.SetBorderStyle(bsSizeable);
        form.SetBounds(60, 60, 420, 260);
        form.SetClientWidth(400);
        form.SetClientHeight(200);
        auto* menu = new TMainMenu(&form);
        const auto add = [menu](const wchar_t* caption) {
            auto* item = new TMenuItem(menu);
            item->SetCaption(caption);
            menu->Items()->Add(item);
            return item;
        };
        TMenuItem* file = add(L"&Arquivo");
        auto* open = new TMenuItem(menu);
        open->SetCaption(L"&Abrir");
        file->Add(open);
        add(L"&Editar")->SetEnabled(false);
        add(L"");
        auto* about = new TMenuItem(menu);
        about->SetCaption(L"&Sobre");
        add(L"A&juda")->Add(about);
        form.SetMenu(menu);
        // The mouse goes out of the way before the form shows: were the form shown under the
        // pointer (a test before left it on the bar), the system would learn of the pointer there
        // only later, and a popup then open would follow it to the item below it.
        SetCursorPos(0, 0);
        form.Show();
        testing_support::BringToFront(form.Handle());
        EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form.Handle(); })) << "the window did not come to the front";
    }

    TSkinForm* SkinForm(TCustomForm& form) { return StartSkinForm(form, skin_.get()); }

    std::unique_ptr<TSkinData> skin_;
};

TEST_F(SkinMenuBarTest, TakesTheNativeBarAndGivesItBack) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    const HWND window = form.Handle();
    const HMENU native = GetMenu(window);
    ASSERT_NE(native, nullptr);
    TSkinForm* skinned = SkinForm(form);
    EXPECT_EQ(GetMenu(window), nullptr);
    ASSERT_NE(skinned->MenuBar(), nullptr);
    EXPECT_EQ(skinned->MenuBar()->NativeMenuHandle(), native);
    EXPECT_EQ(skinned->MenuBar()->ItemCount(), 4);
    skinned->Unskin();
    EXPECT_EQ(skinned->MenuBar(), nullptr);
    EXPECT_EQ(GetMenu(window), form.Menu()->Handle());
    delete skinned;
}

TEST_F(SkinMenuBarTest, ItemsFollowTheMenusTopLevel) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinMenuBar& bar = *SkinForm(form)->MenuBar();
    TMenuItem* root = form.Menu()->Items();
    struct TCase {
        const wchar_t* Caption;
        bool Enabled;
        bool SubMenu;
    };
    const TCase cases[] = {{L"&Arquivo", true, true}, {L"&Editar", false, false}, {L"", true, false},
                           {L"A&juda", true, true}};
    ASSERT_EQ(bar.ItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TMenuBtn& item = bar.Items(i);
        EXPECT_EQ(item.Caption, String(cases[i].Caption));
        EXPECT_EQ(item.ItemEnabled, cases[i].Enabled);
        EXPECT_EQ(item.MenuItem, root->Items(i));
        EXPECT_EQ(item.Command, root->Items(i)->Command());
        EXPECT_EQ(item.SubMenu, cases[i].SubMenu ? root->Items(i)->Handle() : nullptr);
        EXPECT_EQ(item.Index, i);
    }
}

TEST_F(SkinMenuBarTest, LaysItemsOutFrom6AtTheirTextPlus10) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    TSkinMenuBar& bar = *skinned->MenuBar();
    const int menuBar = GetSystemMetrics(SM_CYMENU);
    const int bottom = kCaption + menuBar - 1;
    const int file = MenuTextWidth(L"&Arquivo") + 10, edit = MenuTextWidth(L"&Editar") + 10,
              help = MenuTextWidth(L"A&juda") + 10;
    const int x0 = kLeft + 6;
    const TRect expected[] = {Rect(x0, kCaption, x0 + file, bottom), Rect(x0 + file, kCaption, x0 + file + edit, bottom),
                              Rect(x0 + file + edit, kCaption, x0 + file + edit, bottom),
                              Rect(x0 + file + edit, kCaption, x0 + file + edit + help, bottom)};
    for (const bool painted : {true, false}) {
        SCOPED_TRACE(painted ? "as painted" : "as laid out");
        if (!painted) {
            for (int i = 0; i < bar.ItemCount(); ++i) bar.Items(i).Bounds = TRect{};
            bar.LayoutBar();
        }
        for (int i = 0; i < 4; ++i) EXPECT_EQ(bar.Items(i).Bounds, expected[i]) << "item " << i;
    }
    struct THit {
        const char* Name;
        TPoint Point;
        int Expected;  // item index, -1 none
    };
    const THit hits[] = {{"first item", Point(x0 + 1, kCaption + 2), 0},
                         {"second item's last column", Point(x0 + file + edit - 1, kCaption + 2), 1},
                         {"last item", Point(x0 + file + edit + 1, kCaption + 2), 3},
                         {"before the first", Point(x0 - 1, kCaption + 2), -1},
                         {"past the last", Point(x0 + file + edit + help, kCaption + 2), -1},
                         {"the bar's last row", Point(x0 + 1, bottom), -1}};
    for (const THit& h : hits) {
        SCOPED_TRACE(h.Name);
        TMenuBtn* item = bar.ItemAt(h.Point);
        EXPECT_EQ(item == nullptr ? -1 : item->Index, h.Expected);
    }
}

TEST_F(SkinMenuBarTest, PaintsTheBarInTheSkinsMenuColours) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    TSkinMenuBar& bar = *skinned->MenuBar();
    auto image = WindowImage(window);
    SaveScreenshot(*image);
    const int width = image->Width();
    const int menuBar = GetSystemMetrics(SM_CYMENU);
    const TRect last = bar.Items(3).Bounds;
    const TRect free = Rect(last.Right, kCaption, width - kRight, kCaption + menuBar);
    EXPECT_EQ(CountPixels(*image, free, kMenubar, 2), free.Width() * free.Height()) << "the bar past its items";
    EXPECT_EQ(CountPixels(*image, Rect(kLeft, kCaption, kLeft + 6, kCaption + menuBar), kMenubar, 2), 6 * menuBar)
        << "the bar before its first item";
    EXPECT_GT(CountPixels(*image, bar.Items(0).Bounds, kBarText, 2), 10) << "an enabled caption";
    EXPECT_EQ(CountPixels(*image, bar.Items(0).Bounds, kDisabledText, 2), 0);
    EXPECT_GT(CountPixels(*image, bar.Items(1).Bounds, kDisabledText, 2), 10) << "a disabled caption";
    EXPECT_EQ(CountPixels(*image, bar.Items(1).Bounds, kBarText, 2), 0);
}

// The bar is composed in the manager's scratch bitmap, which keeps its stretch mode through the
// resize to the bar; without a manager (the program's end) the frame is left as it is.
TEST_F(SkinMenuBarTest, TheFrameIsComposedInTheManagersScratchBitmapAndLeftAsItIsWithoutOne) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    ASSERT_EQ(SkinManager(), nullptr);
    const HWND window = form.Handle();
    auto* skinned = new TSkinForm(&form);
    skinned->SetWindowHandle(window);
    skinned->AttachForm(skin_.get(), &form);
    PostMessageW(window, CM_SKINSTART, 0, 1000);
    ASSERT_TRUE(PumpUntil([&] { return skinned->SkinState() == ssRunning; })) << "the start never ran";
    const int width = OuterRect(window).Width();
    const TRect strip = Rect(kLeft, kCaption, width - kRight, kCaption + GetSystemMetrics(SM_CYMENU));
    // The title bar below its corners (the probe skin's cut them out of the window) and the bar.
    const TRect top = Rect(0, 4, width, strip.Bottom);
    const auto paintFrame = [window] {
        RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpMessages();
    };
    {
        const UniqueWindowDC dc = WindowDC(window);
        const RECT r{top.Left, top.Top, top.Right, top.Bottom};
        FillRect(dc.get(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    paintFrame();
    EXPECT_EQ(CountPixels(*WindowImage(window), top, clBlack, 2), top.Width() * top.Height())
        << "the frame was painted without a manager";

    TBitmap& scratch = CreateSkinManager().ScratchBitmap();
    paintFrame();
    EXPECT_EQ(CountPixels(*WindowImage(window), Rect(kLeft, kCaption, kLeft + 6, strip.Bottom), kMenubar, 2),
              6 * strip.Height())
        << "the bar before its first item";
    EXPECT_EQ(scratch.Width(), strip.Width());
    EXPECT_EQ(scratch.Height(), strip.Height());
    EXPECT_EQ(GetStretchBltMode(scratch.Canvas().Handle()), COLORONCOLOR);
}

TEST_F(SkinMenuBarTest, AHotItemIsFramedAndLeavesNoFrameBehind) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    TMenuBtn& help = skinned->MenuBar()->Items(3);
    const TRect b = help.Bounds;
    const TRect outer = OuterRect(window);
    SetCursorPos(outer.Left + b.Left + 3, outer.Top + b.Top + 3);
    SendMessageW(window, WM_NCMOUSEMOVE, HTMENU, MAKELPARAM(outer.Left + b.Left + 3, outer.Top + b.Top + 3));
    EXPECT_EQ(skinned->Frame().HotObject(), &help);
    auto image = WindowImage(window);
    SaveScreenshot(*image, L"hot");
    const int frame = 2 * (b.Width() + b.Height()) - 4;
    EXPECT_EQ(CountPixels(*image, Rect(b.Left, b.Top, b.Right, b.Top + 1), kHilight, 2), b.Width());
    EXPECT_EQ(CountPixels(*image, b, kHilight, 2), frame);
    EXPECT_GT(CountPixels(*image, b, kBarText, 2), 10) << "the caption is drawn again";

    help.MouseLeave();
    image = WindowImage(window);
    EXPECT_EQ(CountPixels(*image, b, kHilight, 2), 0);
    EXPECT_EQ(skinned->Frame().HotObject(), nullptr);
}

TEST_F(SkinMenuBarTest, FreeingTheBarForgetsTheHotItem) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    skinned->MenuBar()->Items(0).MouseEnter();
    ASSERT_EQ(skinned->Frame().HotObject(), &skinned->MenuBar()->Items(0));
    skinned->MenuBar()->BuildFromMenuItems();
    EXPECT_EQ(skinned->Frame().HotObject(), nullptr);
}

// ---- owner-drawn menus ----

TEST_F(SkinMenuBarTest, WithMenuItemsSkinnedTheItemsBelowTheBarAreDrawnByTheSkinUntilUnskin) {
    skin_->SetSkinControls(skin_->SkinControls().Include(xcMenuItem));
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TMenuItem* file = form.Menu()->Items()->Items(0);
    TMenuItem* open = file->Items(0);
    TSkinForm* skinned = SkinForm(form);
    const TMenuDrawItemEvent draw(skinned, &TSkinForm::DrawMenuItem);
    const TMenuMeasureItemEvent measure(skinned, &TSkinForm::MeasureMainMenuItem);
    EXPECT_TRUE(form.Menu()->OwnerDraw());
    EXPECT_EQ(open->OnDrawItem, draw);
    EXPECT_EQ(open->OnMeasureItem, measure);
    EXPECT_FALSE(file->OnDrawItem.Assigned()) << "the bar's own items are the skin's already";
    EXPECT_EQ(GetMenu(form.Handle()), nullptr) << "the rebuilt menu came back on the window";
    EXPECT_EQ(skinned->MenuBar()->ItemCount(), 4);

    skinned->Unskin();
    EXPECT_FALSE(form.Menu()->OwnerDraw());
    EXPECT_FALSE(open->OnDrawItem.Assigned());
    EXPECT_FALSE(open->OnMeasureItem.Assigned());
    EXPECT_EQ(GetMenu(form.Handle()), form.Menu()->Handle());
    delete skinned;
}

TEST_F(SkinMenuBarTest, APopupMenuTaggedDisableTagKeepsItsOwnDrawing) {
    skin_->SetSkinControls(skin_->SkinControls().Include(xcPopupMenu));
    TLocal<TForm> form(nullptr);
    Prepare(form);
    struct TOwnDrawing {
        void Draw(TObject*, TCanvas*, TRect, bool) {}
    } own;
    const TMenuDrawItemEvent ownDraw(&own, &TOwnDrawing::Draw);
    const auto popup = [&form](int tag) {
        auto* menu = new TPopupMenu(&form);
        menu->SetTag(tag);
        auto* item = new TMenuItem(menu);
        item->SetCaption(L"Copiar");
        menu->Items()->Add(item);
        auto* sub = new TMenuItem(menu);
        sub->SetCaption(L"Como texto");
        item->Add(sub);
        return menu;
    };
    TPopupMenu* skinnedMenu = popup(0);
    TPopupMenu* kept = popup(skin_->DisableTag());
    kept->Items()->Items(0)->OnDrawItem = ownDraw;
    TSkinForm* skinned = SkinForm(form);
    const TMenuDrawItemEvent draw(skinned, &TSkinForm::DrawMenuItem);
    const TMenuMeasureItemEvent measure(skinned, &TSkinForm::MeasureMenuItem);

    skinned->SetPopupMenusOwnerDraw(&form, true);
    EXPECT_TRUE(skinnedMenu->OwnerDraw());
    for (TMenuItem* item : {skinnedMenu->Items()->Items(0), skinnedMenu->Items()->Items(0)->Items(0)}) {
        EXPECT_EQ(item->OnDrawItem, draw) << StringToUtf8(item->Caption());
        EXPECT_EQ(item->OnMeasureItem, measure);
    }
    EXPECT_FALSE(kept->OwnerDraw());
    EXPECT_EQ(kept->Items()->Items(0)->OnDrawItem, ownDraw);
    EXPECT_FALSE(kept->Items()->Items(0)->Items(0)->OnDrawItem.Assigned());

    skinned->SetPopupMenusOwnerDraw(&form, false);
    EXPECT_FALSE(skinnedMenu->OwnerDraw());
    EXPECT_FALSE(skinnedMenu->Items()->Items(0)->OnDrawItem.Assigned());
    EXPECT_FALSE(skinnedMenu->Items()->Items(0)->OnMeasureItem.Assigned());
    EXPECT_EQ(kept->Items()->Items(0)->OnDrawItem, ownDraw);
}

TEST_F(SkinMenuBarTest, AnItemTreeTakesTheSkinsHandlersAndOffTakesOnlyTheDrawingAway) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    TMenuItem* file = form.Menu()->Items()->Items(0);
    skinned->SetItemTreeHandlers(file, true);
    for (TMenuItem* item : {file, file->Items(0)}) {
        EXPECT_EQ(item->OnDrawItem, TMenuDrawItemEvent(skinned, &TSkinForm::DrawMenuItem));
        EXPECT_EQ(item->OnMeasureItem, TMenuMeasureItemEvent(skinned, &TSkinForm::MeasureMainMenuItem));
    }
    skinned->SetItemTreeHandlers(file, false);
    for (TMenuItem* item : {file, file->Items(0)}) {
        EXPECT_FALSE(item->OnDrawItem.Assigned());
        EXPECT_TRUE(item->OnMeasureItem.Assigned());
    }
}

// ---- the bar at work ----

// Records the items the open popup highlights and the commands that reach the window.
class TMenuRecorder {
public:
    TMenuRecorder(HWND window, std::function<void()> onFirstHighlight)
        : onFirstHighlight_(std::move(onFirstHighlight)), subclass_(window, nullptr, [this](TChainedMessage& m) {
              if (m.Msg == WM_MENUSELECT && HIWORD(m.WParam) != 0xFFFF && (HIWORD(m.WParam) & MF_POPUP) == 0) {
                  Highlights.push_back(LOWORD(m.WParam));
                  if (Highlights.size() == 1 && onFirstHighlight_) onFirstHighlight_();
                  HighlightCount = static_cast<int>(Highlights.size());
              }
              if (m.Msg == WM_COMMAND) Commands.push_back(LOWORD(m.WParam));
              m.PassOn();
          }) {}
    bool Commanded(UINT command) const { return std::find(Commands.begin(), Commands.end(), command) != Commands.end(); }

    std::vector<UINT> Highlights, Commands;
    std::atomic<int> HighlightCount{0};

private:
    std::function<void()> onFirstHighlight_;
    TWindowSubclass subclass_;
};

// A person at the keyboard: after each number of highlights, one key to the popup on the screen
// (a new "#32768" of this process for each popup, found again each time). A popup that does not
// come, or a menu still open once the keys went, is reported, and the menu is ended through the
// window instead: its loop ends on WM_CANCELMODE whichever popup is open, so a failure never
// hangs the test.
struct TKeyStep {
    int AfterHighlights;
    WPARAM Key;
};
class TPerson {
public:
    TPerson(const TMenuRecorder& recorder, HWND window, std::vector<TKeyStep> steps)
        : thread_([this, &recorder, window, steps] { Press(recorder, window, steps); }) {}
    ~TPerson() { Join(); }
    TPerson(const TPerson&) = delete;
    TPerson& operator=(const TPerson&) = delete;

    // The test's thread saw the menu ended.
    void MenuGone() { menuGone_ = true; }
    bool Done() const { return done_; }
    // What the person saw when the menu did not go as the keys said; empty when it did.
    const std::string& Failure() {
        Join();
        return failure_;
    }

private:
    static constexpr int kBoundMs = 20000;

    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    // The topmost visible popup menu of this process.
    static HWND OpenPopup() {
        for (HWND w = FindWindowW(L"#32768", nullptr); w != nullptr; w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(w)) return w;
        }
        return nullptr;
    }
    void Press(const TMenuRecorder& recorder, HWND window, const std::vector<TKeyStep>& steps) {
        const auto end = GetTickCount64() + kBoundMs;
        for (const TKeyStep& step : steps) {
            HWND popup = nullptr;
            while (popup == nullptr && GetTickCount64() < end) {
                if (recorder.HighlightCount >= step.AfterHighlights) popup = OpenPopup();
                if (popup == nullptr) Sleep(10);
            }
            if (popup == nullptr) {
                failure_ = std::to_string(recorder.HighlightCount.load()) + " highlight(s) of the " +
                           std::to_string(step.AfterHighlights) + " awaited, " +
                           (OpenPopup() != nullptr ? "a popup open" : "no popup open");
                break;
            }
            PostMessageW(popup, WM_KEYDOWN, step.Key, 1);
        }
        while (!menuGone_ && GetTickCount64() < end) Sleep(10);
        if (!menuGone_) {
            if (failure_.empty())
                failure_ = "the menu was still open after the last key (" +
                           std::to_string(recorder.HighlightCount.load()) + " highlight(s))";
            // Until the test's thread is back: a switch may open one more popup meanwhile.
            const auto last = GetTickCount64() + kBoundMs;
            while (!menuGone_ && GetTickCount64() < last) {
                PostMessageW(window, WM_CANCELMODE, 0, 0);
                Sleep(200);
            }
        }
        done_ = true;
    }

    std::string failure_;
    std::atomic<bool> menuGone_{false}, done_{false};
    std::thread thread_;
};

// Pumps until the popup and its filter have ended and the person is through; the bound exceeds
// the person's own.
bool MenuEnded(TPerson& person, TSkinForm& skinned) {
    return PumpUntil(
        [&] {
            if (skinned.MenuTracking() || THookSubscription::HookInstalled(hkMsgFilter)) return false;
            person.MenuGone();
            return person.Done();
        },
        60000);
}

TEST_F(SkinMenuBarTest, AnItemOpensItsPopupWithTheFirstItemHighlightedAndEscapeEndsIt) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    TSkinMenuBar& bar = *skinned->MenuBar();
    TMenuItem* file = form.Menu()->Items()->Items(0);
    int reentry = -1;
    bool trackingWhileOpen = false;
    TMenuRecorder recorder(window, [&] {
        trackingWhileOpen = skinned->MenuTracking() && THookSubscription::HookInstalled(hkMsgFilter);
        reentry = bar.Tracking().Track(bar.Items(3)) ? 1 : 0;
    });
    const TRect outer = OuterRect(window);
    const TRect b = bar.Items(0).Bounds;
    TPerson person(recorder, window, {{1, VK_ESCAPE}});
    PostMessageW(window, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(outer.Left + b.Left + 3, outer.Top + b.Top + 3));
    const bool ended = MenuEnded(person, *skinned);
    EXPECT_EQ(person.Failure(), "");
    EXPECT_TRUE(ended) << "the popup or its filter stayed";
    EXPECT_EQ(recorder.Highlights, std::vector<UINT>{file->Items(0)->Command()});
    EXPECT_TRUE(trackingWhileOpen);
    EXPECT_EQ(reentry, 0) << "a second popup was let open";
    PumpMessages();
    EXPECT_TRUE(recorder.Commanded(file->Command())) << "the item's command was not posted";
    EXPECT_FALSE(recorder.Commanded(form.Menu()->Items()->Items(3)->Command()));
    EXPECT_EQ(skinned->Frame().HotObject(), nullptr);
}

TEST_F(SkinMenuBarTest, LeftInTheFirstPopupOpensTheLastItemAndRightInTheLastTheFirst) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    TSkinMenuBar& bar = *skinned->MenuBar();
    TMenuItem* root = form.Menu()->Items();
    TMenuRecorder recorder(window, nullptr);
    const TRect outer = OuterRect(window);
    const TRect b = bar.Items(0).Bounds;
    TPerson person(recorder, window, {{1, VK_LEFT}, {2, VK_RIGHT}, {3, VK_ESCAPE}});
    PostMessageW(window, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(outer.Left + b.Left + 3, outer.Top + b.Top + 3));
    const bool ended = MenuEnded(person, *skinned);
    EXPECT_EQ(person.Failure(), "");
    EXPECT_TRUE(ended) << "the popup or its filter stayed";
    const UINT open = root->Items(0)->Items(0)->Command(), about = root->Items(3)->Items(0)->Command();
    EXPECT_EQ(recorder.Highlights, (std::vector<UINT>{open, about, open}));
}

// The test menu read from right to left: the items run from the bar's right edge, a popup opens
// leftwards from its item's bottom-right corner, and Left and Right swap (Right in the first
// popup opens the last item, Left there the first again).
TEST_F(SkinMenuBarTest, ARightToLeftMenuRunsFromTheRightAndItsArrowKeysSwap) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    form.Menu()->SetRightToLeft(true);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(form.Menu()->Items()->Items(0)->Handle(), 0, TRUE, &info));
    EXPECT_NE(info.fType & MFT_RIGHTORDER, 0u) << "the native items read from right to left";
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    TSkinMenuBar& bar = *skinned->MenuBar();
    ASSERT_TRUE(bar.RightToLeft());
    const TRect outer = OuterRect(window);
    const int bottom = kCaption + GetSystemMetrics(SM_CYMENU) - 1;
    const int file = MenuTextWidth(L"&Arquivo") + 10, edit = MenuTextWidth(L"&Editar") + 10,
              help = MenuTextWidth(L"A&juda") + 10;
    const int x0 = outer.Width() - kRight - 6;
    const TRect expected[] = {Rect(x0 - file, kCaption, x0, bottom), Rect(x0 - file - edit, kCaption, x0 - file, bottom),
                              Rect(x0 - file - edit, kCaption, x0 - file - edit, bottom),
                              Rect(x0 - file - edit - help, kCaption, x0 - file - edit, bottom)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bar.Items(i).Bounds, expected[i]) << "item " << i;
    auto image = WindowImage(window);
    SaveScreenshot(*image);
    EXPECT_GT(CountPixels(*image, bar.Items(0).Bounds, kBarText, 2), 10) << "the first caption at the right";

    TMenuItem* root = form.Menu()->Items();
    // The first popup's place, read once it highlights its first item.
    LONG popupRight = -1;
    TMenuRecorder recorder(window, [&] {
        for (HWND w = FindWindowW(L"#32768", nullptr); w != nullptr; w = FindWindowExW(nullptr, w, L"#32768", nullptr)) {
            RECT r;
            if (IsWindowVisible(w) && GetWindowRect(w, &r)) popupRight = r.right;
        }
    });
    TPerson person(recorder, window, {{1, VK_RIGHT}, {2, VK_LEFT}, {3, VK_ESCAPE}});
    const TRect b = bar.Items(0).Bounds;
    PostMessageW(window, WM_NCLBUTTONDOWN, HTMENU, MAKELPARAM(outer.Left + b.Left + 3, outer.Top + b.Top + 3));
    const bool ended = MenuEnded(person, *skinned);
    EXPECT_EQ(person.Failure(), "");
    EXPECT_TRUE(ended) << "the popup or its filter stayed";
    EXPECT_EQ(popupRight, outer.Left + b.Right);
    const UINT open = root->Items(0)->Items(0)->Command(), about = root->Items(3)->Items(0)->Command();
    EXPECT_EQ(recorder.Highlights, (std::vector<UINT>{open, about, open}));
}

TEST_F(SkinMenuBarTest, TheKeyboardAndTheOpenRequestOpenTheirItem) {
    struct TCase {
        const char* Name;
        UINT Message;
        int Key;        // SC_KEYMENU's key; -1: CM_SKINOPENMENUITEM at the item
        int Item;       // the bar item whose popup opens
    };
    const TCase cases[] = {
        {"F10 or Alt alone: the first item", WM_SYSCOMMAND, 0, 0},
        {"Alt+J: its accelerator's item", WM_SYSCOMMAND, 'j', 3},
        {"the open request at an item", CM_SKINOPENMENUITEM, -1, 3},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLocal<TForm> form(nullptr);
        Prepare(form);
        TSkinForm* skinned = SkinForm(form);
        const HWND window = form.Handle();
        TMenuRecorder recorder(window, nullptr);
        TPerson person(recorder, window, {{1, VK_ESCAPE}});
        if (c.Key >= 0) {
            PostMessageW(window, c.Message, SC_KEYMENU, c.Key);
        } else {
            const TRect outer = OuterRect(window);
            const TRect b = skinned->MenuBar()->Items(c.Item).Bounds;
            PostMessageW(window, c.Message, 0, MAKELPARAM(outer.Left + b.Left + 3, outer.Top + b.Top + 3));
        }
        const bool ended = MenuEnded(person, *skinned);
        EXPECT_EQ(person.Failure(), "");
        EXPECT_TRUE(ended) << "the popup or its filter stayed";
        EXPECT_EQ(recorder.Highlights, std::vector<UINT>{form.Menu()->Items()->Items(c.Item)->Items(0)->Command()});
    }
}

TEST_F(SkinMenuBarTest, AltOrF10WithoutABarIsSwallowedAndAcceleratorsFindOnlyEnabledItems) {
    TLocal<TForm> bare(nullptr);
    bare.SetBounds(60, 60, 300, 200);
    bare.Show();
    SkinForm(bare);
    EXPECT_EQ(SendMessageW(bare.Handle(), WM_SYSCOMMAND, SC_KEYMENU, 0), 1);

    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    // "&Editar" is disabled: Alt+E finds no item.
    EXPECT_EQ(skinned->MenuBar()->ItemByAccel(L'e'), nullptr);
    EXPECT_EQ(skinned->MenuBar()->ItemByAccel(L'A'), &skinned->MenuBar()->Items(0));
    EXPECT_EQ(skinned->MenuBar()->ItemByAccel(L'x'), nullptr);
}

// A control with an accelerator of its own: it takes its letter when typed with Alt.
class TLetterPanel : public TPanel {
public:
    using TPanel::TPanel;
    wchar_t Letter = 0;
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_DIALOGCHAR && Letter != 0 && std::towlower(static_cast<wint_t>(m.WParam)) == Letter) {
            m.Result = 1;
            return;
        }
        TPanel::WndProc(m);
    }
};

TEST_F(SkinMenuBarTest, ALetterTypedWithAltOpensItsItemAfterTheFormsControls) {
    constexpr LPARAM kAltHeld = 0x20000000;  // the key data's context bit
    struct TCase {
        const char* Name;
        bool OnDialog;        // typed in another skinned form, not the application's main form
        wchar_t ControlLetter;  // the letter a control of the form takes itself, or 0
        wchar_t Char;
        LPARAM KeyData;
        int Opens;            // the bar item whose popup opens, -1: none
        LRESULT Answer;
    };
    const TCase cases[] = {
        {"Alt+J: its item", false, 0, L'j', kAltHeld, 3, 1},
        {"Alt+A with Caps Lock: its item", false, 0, L'A', kAltHeld, 0, 1},
        {"J without Alt: nothing", false, 0, L'j', 0, -1, 0},
        {"Alt+E: a disabled item, nothing", false, 0, L'e', kAltHeld, -1, 0},
        {"Alt+X: no item has it", false, 0, L'x', kAltHeld, -1, 0},
        {"Alt+J taken by a control first", false, L'j', L'j', kAltHeld, -1, 1},
        {"Alt+J in a dialog: the main form's item", true, 0, L'j', kAltHeld, 3, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm* created = nullptr;
        Application().CreateForm(created);
        const std::unique_ptr<TForm> mainForm(created);
        ASSERT_EQ(Application().MainForm(), mainForm.get()) << "another main form is left over";
        auto* control = new TLetterPanel(mainForm.get());
        control->SetParent(mainForm.get());
        control->SetBounds(10, 10, 100, 40);
        control->Letter = c.ControlLetter;
        Prepare(*mainForm);
        TSkinForm* skinned = SkinForm(*mainForm);
        TLocal<TForm> dialog(nullptr);
        if (c.OnDialog) {
            dialog.SetBounds(120, 120, 300, 200);
            dialog.Show();
            SkinForm(dialog);
        }
        TForm& target = c.OnDialog ? static_cast<TForm&>(dialog) : *mainForm;
        TMenuRecorder recorder(mainForm->Handle(), nullptr);
        LRESULT answer = -1;
        bool popupOpened = false;
        {
            const TWindowWatcher closer(L"#32768", [](HWND popup) {
                PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
                PostMessageW(popup, WM_KEYUP, VK_ESCAPE, 0xC0000001);
            });
            answer = target.Perform(CM_DIALOGCHAR, c.Char, c.KeyData);
            PumpMessages();  // an item that opens holds its popup's loop in here until the closer ends it
            if (c.Opens >= 0) PumpUntil([&] { return !recorder.Commands.empty() && !skinned->MenuTracking(); });
            popupOpened = closer.Found();
        }
        int opened = -1;
        TMenuItem* root = mainForm->Menu()->Items();
        for (int i = 0; i < root->Count() && opened < 0; ++i)
            if (recorder.Commanded(root->Items(i)->Command())) opened = i;
        EXPECT_EQ(answer, c.Answer);
        EXPECT_EQ(opened, c.Opens);
        EXPECT_EQ(popupOpened, c.Opens >= 0);
    }
    EXPECT_EQ(Application().MainForm(), nullptr);
}

// Alt+Space opens the skinned system menu, not the menu bar, at the client area's top-left.
TEST_F(SkinMenuBarTest, AltSpaceOpensTheSystemMenuAtTheClientOrigin) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    std::atomic<LONG> left{-1}, top{-1};
    std::atomic<HMENU> shown{nullptr};
    LRESULT answer = -1;
    bool found = false;
    {
        const TWindowWatcher closer(L"#32768", [&](HWND popup) {
            shown = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
            RECT r;
            GetWindowRect(popup, &r);
            left = r.left;
            top = r.top;
            PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(popup, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        });
        answer = SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, L' ');  // returns once the menu is closed
        found = closer.Found();
    }
    EXPECT_TRUE(found) << "no menu opened";
    ASSERT_NE(skinned->SystemMenu().Popup(), nullptr);
    EXPECT_EQ(shown.load(), skinned->SystemMenu().Popup()->Handle());
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(left.load(), origin.x);
    EXPECT_EQ(top.load(), origin.y);
    EXPECT_FALSE(skinned->MenuTracking());
}

// ---- menus drawn by the skin ----

// The probe skin's [MenuItem] strip: row 25 of the skin's layout.
constexpr int kMenuItemElement = 25;

// How many pixels of rect show the probe skin's [MenuItem] in frame (0: any frame).
int MenuItemPixels(TBitmap& image, const TRect& rect, int frame = 0) {
    int count = 0;
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x) {
            const std::optional<TProbePixel> pixel = DecodeProbeColour(static_cast<std::uint32_t>(DibPixel(image, x, y)));
            if (pixel && pixel->Element == kMenuItemElement && (frame == 0 || pixel->Frame == frame)) ++count;
        }
    return count;
}

// What the window's procedure draws for item (WM_DRAWITEM, as the system sends it while the item's
// popup is open), selected, on a bitmap of 120 x 20.
std::unique_ptr<TBitmap> DrawnItem(HWND window, TMenuItem& item) {
    auto image = std::make_unique<TBitmap>(120, 20, pf24bit);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = item.Command();
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_SELECTED;
    dis.hwndItem = reinterpret_cast<HWND>(item.Parent()->Handle());
    dis.hDC = image->Canvas().Handle();
    dis.rcItem = RECT{0, 0, 120, 20};
    SendMessageW(window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    return image;
}

// A window's pixels copied on any thread, made a bitmap on the test's.
struct TWindowShot {
    UniqueBitmap Bitmap;
    int Width = 0, Height = 0;

    void Copy(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        Width = r.right - r.left;
        Height = r.bottom - r.top;
        const UniqueWindowDC dc = WindowDC(window);
        const UniqueDC memory(CreateCompatibleDC(dc.get()));
        Bitmap.reset(CreateCompatibleBitmap(dc.get(), Width, Height));
        const SelectionGuard selected(memory.get(), Bitmap.get());
        BitBlt(memory.get(), 0, 0, Width, Height, dc.get(), 0, 0, SRCCOPY);
    }
    // What the screen shows where the window is: the window's own DC reads what was drawn into
    // it, which a person sees only once it reaches the display.
    void CopyScreen(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        Width = r.right - r.left;
        Height = r.bottom - r.top;
        const UniqueWindowDC dc = ScreenDC();
        const UniqueDC memory(CreateCompatibleDC(dc.get()));
        Bitmap.reset(CreateCompatibleBitmap(dc.get(), Width, Height));
        const SelectionGuard selected(memory.get(), Bitmap.get());
        BitBlt(memory.get(), 0, 0, Width, Height, dc.get(), r.left, r.top, SRCCOPY);
    }
    std::vector<DWORD> Pixels() const {
        std::vector<DWORD> pixels(static_cast<std::size_t>(Width) * static_cast<std::size_t>(std::max(Height, 0)));
        if (!Bitmap || pixels.empty()) return pixels;
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), Width, -Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        const UniqueDC dc(CreateCompatibleDC(nullptr));
        GetDIBits(dc.get(), Bitmap.get(), 0, static_cast<UINT>(Height), pixels.data(), &info, DIB_RGB_COLORS);
        return pixels;
    }
    std::unique_ptr<TBitmap> Image() const {
        auto image = std::make_unique<TBitmap>(std::max(Width, 1), std::max(Height, 1), pf24bit);
        if (!Bitmap) return image;
        const UniqueDC memory(CreateCompatibleDC(image->Canvas().Handle()));
        const SelectionGuard selected(memory.get(), Bitmap.get());
        BitBlt(image->Canvas().Handle(), 0, 0, Width, Height, memory.get(), 0, 0, SRCCOPY);
        return image;
    }
};

// Waits until the popup's thread has painted it. Wine may show another thread a popup before the
// popup is invalidated, unpainted with nothing to paint: a message sent to it returns only once its
// thread is in the menu's loop, past the showing, and the update region then says what is to come.
void WaitUntilPainted(HWND popup) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        SendMessageW(popup, WM_NULL, 0, 0);
        if (!IsWindow(popup) || !GetUpdateRect(popup, nullptr, FALSE)) return;
        Sleep(10);  // polling another thread's window: nothing to wait on
    }
}

// Copies what the screen shows where the popup is once it shows what was painted into the popup
// (Wine takes a window's pixels to the display when its thread next waits), or as it is when it
// never does.
void CopyOnceOnScreen(HWND popup, const TWindowShot& painted, TWindowShot& screen) {
    const std::vector<DWORD> expected = painted.Pixels();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        screen.CopyScreen(popup);
        if (screen.Pixels() == expected || std::chrono::steady_clock::now() >= end) return;
        Sleep(10);  // polling another thread's window: nothing to wait on
    }
}

// What a person sees while item's popup is open: the popup and the skinned window, copied once
// the popup is painted; Escape then closes it.
struct TOpenShots {
    std::unique_ptr<TBitmap> Popup, Window, PopupOnScreen;
};
TOpenShots ShootWhileOpen(TSkinForm& skinned, TMenuBtn& item) {
    TWindowShot popupShot, windowShot, screenShot;
    bool found = false;
    {
        const TWindowWatcher person(L"#32768", [&](HWND popup) {
            WaitUntilPainted(popup);
            popupShot.Copy(popup);
            windowShot.Copy(skinned.WindowHandle());
            CopyOnceOnScreen(popup, popupShot, screenShot);
            PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(popup, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        });
        item.Bar.Tracking().Track(item);  // returns once the popup is closed
        found = person.Found();
    }
    EXPECT_TRUE(found) << "no popup opened";
    PumpMessages();
    return {popupShot.Image(), windowShot.Image(), screenShot.Image()};
}

// The bar's popups are made owner-drawn when they open (the stored settings leave the form's menus
// to the bar); their items are measured and drawn by the skin: the [MenuItem] frames, not the
// system's highlight on white.
TEST_F(SkinMenuBarTest, TheBarsPopupItemsAreMeasuredAndDrawnByTheSkin) {
    ASSERT_FALSE(skin_->SkinControls().Contains(xcMenuItem));
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    TMenuItem* open = form.Menu()->Items()->Items(0)->Items(0);
    ASSERT_FALSE(open->OnDrawItem.Assigned()) << "the item has the skin's handler of its own";

    MEASUREITEMSTRUCT mis{ODT_MENU, 0, open->Command(), 0, 0, 0};
    SendMessageW(form.Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    TBitmap scratch(1, 1);
    scratch.Canvas().Font().Assign(*Screen().MenuFont());
    int width = 0, height = 0;
    skinned->MeasureMainMenuItem(open, &scratch.Canvas(), width, height);
    EXPECT_EQ(static_cast<int>(mis.itemWidth), width);
    EXPECT_EQ(static_cast<int>(mis.itemHeight), height);

    const std::unique_ptr<TBitmap> drawn = DrawnItem(form.Handle(), *open);
    EXPECT_GT(MenuItemPixels(*drawn, Rect(0, 0, 120, 20), 4), 120 * 20 / 2) << "a selected item's frame";

    const TOpenShots shots = ShootWhileOpen(*skinned, skinned->MenuBar()->Items(0));
    SaveScreenshot(*shots.Popup, L"popup");
    TBitmap& popup = *shots.Popup;
    EXPECT_GT(MenuItemPixels(popup, Rect(0, 0, popup.Width(), popup.Height())), width * height / 2)
        << "the open popup's item";
    EXPECT_EQ(CountPixels(popup, Rect(0, 0, popup.Width(), popup.Height()), ColorToRGB(clHighlight), 0), 0)
        << "the system's highlight";
    SaveScreenshot(*shots.PopupOnScreen, L"popup-on-screen");
    TBitmap& seen = *shots.PopupOnScreen;
    EXPECT_GT(MenuItemPixels(seen, Rect(0, 0, seen.Width(), seen.Height())), width * height / 2)
        << "the popup's item on the screen, the mouse not moved";
}

// While its popup is open, a bar item looks pressed (sunken: the shadow along its top and left,
// the light along its bottom and right), and normal again once the popup is closed.
TEST_F(SkinMenuBarTest, AnItemLooksPressedWhileItsPopupIsOpen) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    TMenuBtn& item = skinned->MenuBar()->Items(0);
    const TRect b = item.Bounds;
    const TRect top = Rect(b.Left, b.Top, b.Right - 1, b.Top + 1), left = Rect(b.Left, b.Top, b.Left + 1, b.Bottom - 1);
    const TRect bottom = Rect(b.Left, b.Bottom - 1, b.Right, b.Bottom), right = Rect(b.Right - 1, b.Top, b.Right, b.Bottom);
    const TOpenShots shots = ShootWhileOpen(*skinned, item);
    SaveScreenshot(*shots.Window, L"open");
    TBitmap& open = *shots.Window;
    EXPECT_EQ(CountPixels(open, top, kDisabledText, 2), top.Width()) << "the top edge in the shadow colour";
    EXPECT_EQ(CountPixels(open, left, kDisabledText, 2), left.Height()) << "the left edge in the shadow colour";
    EXPECT_EQ(CountPixels(open, bottom, kHilight, 2), bottom.Width()) << "the bottom edge in the light colour";
    EXPECT_EQ(CountPixels(open, right, kHilight, 2), right.Height()) << "the right edge in the light colour";
    EXPECT_GT(CountPixels(open, b, kBarText, 2), 10) << "the caption";

    EXPECT_EQ(item.State, nsNormal);
    const std::unique_ptr<TBitmap> closed = WindowImage(form.Handle());
    EXPECT_EQ(CountPixels(*closed, b, kHilight, 2), 0) << "an edge stayed";
    EXPECT_EQ(CountPixels(*closed, top, kMenubar, 2), top.Width()) << "the top edge stayed";
}

// A form's popup menu, the items of a tool bar's menu and a tool button's item take the skin's
// handlers when the form is skinned, and the window draws each of them, and the bar's popup
// items, as the skin does.
TEST_F(SkinMenuBarTest, EveryKindOfAFormsMenuIsDrawnByTheSkin) {
    TLocal<TForm> form(nullptr);
    const auto item = [](TComponent* owner, TMenuItem* parent, const wchar_t* caption) {
        auto* made = new TMenuItem(owner);
        made->SetCaption(caption);
        parent->Add(made);
        return made;
    };
    auto* popupMenu = new TPopupMenu(&form);
    TMenuItem* copy = item(popupMenu, popupMenu->Items(), L"&Copiar");
    auto* toolsMenu = new TMainMenu(&form);
    TMenuItem* options = item(toolsMenu, item(toolsMenu, toolsMenu->Items(), L"&Ferramentas"), L"&Opções");
    auto* buttonMenu = new TMainMenu(&form);
    TMenuItem* extra = item(buttonMenu, buttonMenu->Items(), L"&Extra");
    TMenuItem* settings = item(buttonMenu, extra, L"&Ajustes");
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    bar->SetMenu(toolsMenu);
    auto* button = new TToolButton(&form);
    button->SetParent(bar);
    button->SetMenuItem(extra);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    TMenuItem* open = form.Menu()->Items()->Items(0)->Items(0);

    const TMenuDrawItemEvent draw(skinned, &TSkinForm::DrawMenuItem);
    EXPECT_TRUE(popupMenu->OwnerDraw());
    EXPECT_EQ(copy->OnMeasureItem, TMenuMeasureItemEvent(skinned, &TSkinForm::MeasureMenuItem));
    const TMenuMeasureItemEvent measureMain(skinned, &TSkinForm::MeasureMainMenuItem);
    for (TMenuItem* tool : {options, extra, settings}) EXPECT_EQ(tool->OnMeasureItem, measureMain);
    struct TCase {
        const char* Name;
        TMenuItem* Item;
    };
    const TCase cases[] = {{"the bar's popup item", open},
                           {"a popup menu's item", copy},
                           {"an item of the tool bar's menu", options},
                           {"the tool button's item", settings}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Item != open) {
            EXPECT_EQ(c.Item->OnDrawItem, draw);
        }
        const std::unique_ptr<TBitmap> drawn = DrawnItem(form.Handle(), *c.Item);
        EXPECT_GT(MenuItemPixels(*drawn, Rect(0, 0, 120, 20), 4), 120 * 20 / 2);
    }
    skinned->Unskin();
    EXPECT_FALSE(popupMenu->OwnerDraw());
    EXPECT_FALSE(copy->OnDrawItem.Assigned());
    delete skinned;
}

// Skinned with its own frame and the menus skin-drawn (the stored switches without xcMainMenu and
// with xcMenuItem), a window keeps its native bar and its menus' items are drawn by the skin until
// the unskin.
TEST_F(SkinMenuBarTest, AWindowKeepingItsFrameHasItsMenusDrawnByTheSkinUntilUnskin) {
    skin_->SetSkinControls((skin_->SkinControls() - TSkinControlTypes{xcMainMenu}).Include(xcMenuItem));
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    TMenuItem* open = form.Menu()->Items()->Items(0)->Items(0);
    EXPECT_FALSE(skinned->FrameSkinned());
    EXPECT_EQ(GetMenu(form.Handle()), form.Menu()->Handle()) << "the native bar went";
    EXPECT_TRUE(form.Menu()->OwnerDraw());
    EXPECT_EQ(open->OnDrawItem, TMenuDrawItemEvent(skinned, &TSkinForm::DrawMenuItem));
    const std::unique_ptr<TBitmap> drawn = DrawnItem(form.Handle(), *open);
    EXPECT_GT(MenuItemPixels(*drawn, Rect(0, 0, 120, 20), 4), 120 * 20 / 2);

    skinned->Unskin();
    EXPECT_FALSE(form.Menu()->OwnerDraw());
    EXPECT_FALSE(open->OnDrawItem.Assigned());
    EXPECT_FALSE(open->OnMeasureItem.Assigned());
    delete skinned;
}

// A change of the form's menu reaches the skin-drawn bar only with MenuUpdate; the native bar the
// framework puts back on the window goes either way.
TEST_F(SkinMenuBarTest, AChangedMenuReachesTheBarOnlyWithMenuUpdate) {
    for (const bool update : {true, false}) {
        SCOPED_TRACE(update ? "MenuUpdate" : "no MenuUpdate");
        skin_->SetMenuUpdate(update);
        TLocal<TForm> form(nullptr);
        Prepare(form);
        TSkinForm* skinned = SkinForm(form);
        auto* added = new TMenuItem(form.Menu());
        added->SetCaption(L"&Novo");
        form.Menu()->Items()->Add(added);
        PumpMessages();
        EXPECT_EQ(GetMenu(form.Handle()), nullptr);
        ASSERT_NE(skinned->MenuBar(), nullptr);
        EXPECT_EQ(skinned->MenuBar()->ItemCount(), update ? 5 : 4);
    }
}

}  // namespace
