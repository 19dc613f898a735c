// The skinned system menu on a skinned window, with the probe skin: its items read from the
// window's system menu, and the popup the caption's right button and Alt+Space open, whose
// commands reach the window.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/controls/Menus.h"
#include "framework/controls/WindowSubclass.h"
#include "framework/forms/Form.h"
#include "framework/rtl/StringUtils.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinSupport.h"
#include "skin/testing/StartSkinForm.h"
#include "skin/testing/ProbeSkin.h"
#include "testing/ControlTestSupport.h"
#include "testing/Foreground.h"

namespace {

// The screen test counts pixels of this colour in the popup's image to tell whether the glyphs
// were drawn.
constexpr TColor kGlyphColour = 0xFF0000;  // pure blue: no other pixel of the probe skin's menus

// Each test starts from the probe skin, whose system-menu glyphs are replaced by four 16-pixel
// cells, each holding a 10×10 blue square.
class SkinSystemMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<Byte> bytes = MakeProbeSkin();
        skin_ = std::make_unique<TSkinData>(nullptr);
        skin_->SkinImage().WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
        // The stream is rewound after writing so LoadSkin reads the skin from its start.
        skin_->SkinImage().SetPosition(0);
        ASSERT_TRUE(skin_->LoadSkin());
        // This program has no glyph resource: four blue squares stand in for the glyphs.
        TBitmap glyphs(64, 16, pf24bit);
        glyphs.Canvas().Brush().SetColor(clWhite);
        glyphs.Canvas().FillRect(Rect(0, 0, 64, 16));
        glyphs.Canvas().Brush().SetColor(kGlyphColour);
        // Each square spans 10 pixels both ways, 100 pixels in all, which sets the threshold of
        // the glyph check in the screen test.
        for (int i = 0; i < 4; ++i) glyphs.Canvas().FillRect(Rect(i * 16 + 3, 3, i * 16 + 13, 13));
        skin_->SysMenuGlyphs().Clear();
        // White is given as the mask colour, so only the blue squares are drawn.
        skin_->SysMenuGlyphs().AddMasked(glyphs, clWhite);
    }
    void TearDown() override { skin_.reset(); }

    // The border icons and window state are set before Show. The wait for the foreground matters
    // because the keyboard-driven tests post keys to a menu of this window.
    static void Prepare(TForm& form, TBorderIcons icons, TWindowState state) {
        form.SetBorderStyle(bsSizeable);
        form.SetBorderIcons(icons);
        form.SetBounds(80, 80, 360, 240);
        form.SetWindowState(state);
        form.Show();
        testing_support::BringToFront(form.Handle());
        EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form.Handle(); })) << "the window did not come to the front";
    }

    TSkinForm* SkinForm(TCustomForm& form) { return StartSkinForm(form, skin_.get()); }

    std::unique_ptr<TSkinData> skin_;
};

TEST_F(SkinSystemMenuTest, ItsItemsAreTheWindowsSystemMenuWithEnabledStateAndGlyphByStateAndBoxes) {
    struct TCase {
        const char* Name;
        TBorderIcons Icons;
        TWindowState State;
        // Enabled: restore, move, size, minimize, maximize, close.
        bool Enabled[6];
    };
    // The enabled flags follow the order of commands below. For example, a maximized window
    // enables only restore, minimize and close.
    const TCase cases[] = {
        {"normal, both boxes", {biSystemMenu, biMinimize, biMaximize}, wsNormal, {false, true, true, true, true, true}},
        {"maximized, both boxes", {biSystemMenu, biMinimize, biMaximize}, wsMaximized,
         {true, false, false, true, false, true}},
        {"normal, minimize box only", {biSystemMenu, biMinimize}, wsNormal, {false, true, true, true, false, true}},
        {"normal, no boxes", {biSystemMenu}, wsNormal, {false, true, true, false, false, true}},
    };
    const UINT commands[6] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
    // These glyph indices match the simple menu's tags. Commands not listed here, such as move and
    // size, expect no glyph (-1).
    const std::map<UINT, int> glyphs = {{SC_RESTORE, 0}, {SC_MINIMIZE, 2}, {SC_MAXIMIZE, 1}, {SC_CLOSE, 3}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLocal<TForm> form(nullptr);
        Prepare(form, c.Icons, c.State);
        TSkinForm* skinned = SkinForm(form);
        skinned->SystemMenu().Build();
        TPopupMenu* popup = skinned->SystemMenu().Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Tag(), 33333);
        EXPECT_TRUE(popup->OwnerDraw());
        EXPECT_EQ(popup->Images(), &skin_->SysMenuGlyphs());

        HMENU native = GetSystemMenu(form.Handle(), FALSE);
        const int count = GetMenuItemCount(native);
        // Build keeps one item per readable native item, so the counts match.
        ASSERT_EQ(popup->Items()->Count(), count);
        int windowCommands = 0;
        for (int i = 0; i < count; ++i) {
            TMenuItem* item = popup->Items()->Items(i);
            const UINT id = GetMenuItemID(native, i);
            wchar_t text[81] = {};
            GetMenuStringW(native, static_cast<UINT>(i), text, 80, MF_BYPOSITION);
            SCOPED_TRACE(testing::Message() << "item " << i << " \"" << StringToUtf8(text) << "\"");
            // The expected caption follows NativeItemText's rule: an item with no text is shown as
            // "-".
            EXPECT_EQ(item->Caption(), text[0] != 0 ? String(text) : String(L"-"));
            EXPECT_EQ(static_cast<UINT>(item->Tag()), id);
            EXPECT_EQ(item->OnDrawItem, TMenuDrawItemEvent(skinned, &TSkinForm::DrawMenuItem));
            EXPECT_EQ(item->OnMeasureItem, TMenuMeasureItemEvent(skinned, &TSkinForm::MeasureMenuItem));
            EXPECT_EQ(item->OnClick, TNotifyEvent(&skinned->SystemMenu(), &TSkinSystemMenu::ItemClick));
            const auto glyph = glyphs.find(id);
            EXPECT_EQ(item->ImageIndex(), glyph != glyphs.end() ? glyph->second : -1);
            // Each of the six window commands has to match exactly once, which gives the expected
            // count of 6.
            for (int k = 0; k < 6; ++k) {
                if (commands[k] != id) continue;
                ++windowCommands;
                EXPECT_EQ(item->Enabled(), c.Enabled[k]);
            }
        }
        EXPECT_EQ(windowCommands, 6) << "the window's system menu lacks a window command";
    }
}

TEST_F(SkinSystemMenuTest, ASystemWithoutAFullSystemMenuGetsTheSimpleOne) {
    TLocal<TForm> form(nullptr);
    Prepare(form, {biSystemMenu, biMinimize}, wsNormal);
    TSkinForm* skinned = SkinForm(form);
    // Pretending to be NT 4.0 sends Build down the simple path. The real platform is restored at
    // once so that later tests see it again.
    const TSkinPlatform saved = SetSkinPlatform(TSkinPlatform{true, 4, 0});
    skinned->SystemMenu().Build();
    SetSkinPlatform(saved);
    TPopupMenu* popup = skinned->SystemMenu().Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Tag(), 33333);
    struct TItem {
        const wchar_t* Caption;
        int Tag;
        int Glyph;
    };
    // No maximize box: no Maximize item.
    const TItem expected[] = {{L" Restore ", 0, 0}, {L" Minimize ", 2, 2}, {L"-", 100, -1}, {L" Close \tALT+F4", 3, 3}};
    ASSERT_EQ(popup->Items()->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        TMenuItem* item = popup->Items()->Items(i);
        EXPECT_EQ(item->Caption(), String(expected[i].Caption)) << i;
        EXPECT_EQ(item->Tag(), expected[i].Tag) << i;
        EXPECT_EQ(item->ImageIndex(), expected[i].Glyph) << i;
        EXPECT_EQ(item->OnClick, TNotifyEvent(&skinned->SystemMenu(), &TSkinSystemMenu::SimpleItemClick)) << i;
    }
}

// Records the system commands that reach the window, and keeps them from acting (a close from
// closing it, any other from opening a window of its own).
class TSysCommandRecorder {
public:
    explicit TSysCommandRecorder(HWND window)
        : subclass_(window, nullptr, [this](TChainedMessage& m) {
              // The low four bits of a system command are masked off before it is compared.
              // SC_KEYMENU is passed on so Alt+Space still opens the menu.
              if (m.Msg == WM_SYSCOMMAND && (m.WParam & 0xFFF0) != SC_KEYMENU) {
                  Commands.push_back(static_cast<UINT>(m.WParam & 0xFFF0));
                  // Setting a result without calling PassOn keeps the command from acting, so a
                  // close does not close the window.
                  m.Result = 0;
                  return;
              }
              m.PassOn();
          }) {}
    std::vector<UINT> Commands;

private:
    TWindowSubclass subclass_;
};

// What the popup window shows, copied from the watcher's thread.
struct TPopupShot {
    UniqueBitmap Bitmap;
    int Width = 0, Height = 0;
};
// Runs on the watcher's thread while the popup is visible, copying the window's own DC into a
// bitmap of the same size.
void CopyWindow(HWND window, TPopupShot& shot) {
    RECT r;
    GetWindowRect(window, &r);
    shot.Width = r.right - r.left;
    shot.Height = r.bottom - r.top;
    const UniqueWindowDC dc = WindowDC(window);
    const UniqueDC memory(CreateCompatibleDC(dc.get()));
    shot.Bitmap.reset(CreateCompatibleBitmap(dc.get(), shot.Width, shot.Height));
    const SelectionGuard selected(memory.get(), shot.Bitmap.get());
    BitBlt(memory.get(), 0, 0, shot.Width, shot.Height, dc.get(), 0, 0, SRCCOPY);
}

TEST_F(SkinSystemMenuTest, TheCaptionsRightButtonAndAltSpaceOpenTheSkinnedMenuAndCloseReachesTheWindow) {
    struct TCase {
        const char* Name;
        bool AltSpace;  // else the caption's right button
    };
    for (const TCase c : {TCase{"the caption's right button", false}, TCase{"Alt+Space", true}}) {
        SCOPED_TRACE(c.Name);
        TLocal<TForm> form(nullptr);
        Prepare(form, {biSystemMenu, biMinimize, biMaximize}, wsNormal);
        TSkinForm* skinned = SkinForm(form);
        const HWND window = form.Handle();
        TSysCommandRecorder recorder(window);
        // The cursor is parked away from the popup so that hovering cannot move the highlight that
        // the posted arrow keys rely on.
        SetCursorPos(0, 0);  // away from the popup
        RECT outer;
        GetWindowRect(window, &outer);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        // Alt+Space expects the menu at the client area's origin; the right button expects it at
        // the click point, 120 and 10 pixels into the outer rectangle.
        const POINT expected = c.AltSpace ? origin : POINT{outer.left + 120, outer.top + 10};
        // Down from no highlight goes to the first item that is no line, then on from item to
        // item: as many presses as Close is far in the window's system menu, whose items the
        // skinned one has in the same order.
        const HMENU native = GetSystemMenu(window, FALSE);
        // With the usual order Restore, Move, Size, Minimize, Maximize, separator, Close, the
        // separator is skipped and Close is reached on the sixth press.
        int presses = 0;
        for (int i = 0, n = GetMenuItemCount(native); i < n; ++i) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_ID;
            if (!GetMenuItemInfoW(native, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR) != 0)
                continue;
            ++presses;
            if (info.wID == SC_CLOSE) break;
        }
        std::atomic<HMENU> shown{nullptr};
        std::atomic<LONG> left{-1}, top{-1};
        TPopupShot shot;
        bool found = false;
        {
            // "#32768" is the system's menu window class. The callback records which menu the
            // popup shows and where, copies its image, then posts the keys that choose Close.
            const TWindowWatcher person(L"#32768", [&](HWND popup) {
                // MN_GETHMENU gives the menu behind the popup window, so the test can check that
                // the skinned menu opened rather than the native one.
                shown = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
                RECT r;
                GetWindowRect(popup, &r);
                left = r.left;
                top = r.top;
                CopyWindow(popup, shot);
                for (int i = 0; i < presses; ++i) PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 1);
                PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 1);
            });
            if (c.AltSpace)
                SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, L' ');  // returns once the menu is closed
            else
                SendMessageW(window, WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(expected.x, expected.y));
            // Both sends return only after the menu has closed, so Found is read once the watcher
            // has already seen the popup.
            found = person.Found();
        }
        ASSERT_TRUE(found) << "no menu opened";
        ASSERT_NE(skinned->SystemMenu().Popup(), nullptr);
        EXPECT_EQ(shown.load(), skinned->SystemMenu().Popup()->Handle()) << "another menu than the skinned one opened";
        EXPECT_EQ(left.load(), expected.x);
        EXPECT_EQ(top.load(), expected.y);
        // ItemClick posts the command, so it arrives only after the menu loop, and messages have
        // to be pumped until it comes.
        EXPECT_TRUE(PumpUntil([&] { return !recorder.Commands.empty(); })) << "no system command came";
        EXPECT_EQ(recorder.Commands, std::vector<UINT>{SC_CLOSE});
        // The recorder swallowed SC_CLOSE, so the window must still be visible.
        EXPECT_TRUE(IsWindowVisible(window));

        ASSERT_TRUE(shot.Bitmap);
        TBitmap image(shot.Width, shot.Height, pf24bit);
        {
            const UniqueDC memory(CreateCompatibleDC(image.Canvas().Handle()));
            const SelectionGuard selected(memory.get(), shot.Bitmap.get());
            BitBlt(image.Canvas().Handle(), 0, 0, shot.Width, shot.Height, memory.get(), 0, 0, SRCCOPY);
        }
        SaveScreenshot(image, c.AltSpace ? L"altspace" : L"caption");
        // Close, Minimize and Maximize show their glyphs in full; Restore greyed.
        EXPECT_GE(CountPixels(image, Rect(0, 0, image.Width(), image.Height()), kGlyphColour, 8), 3 * 100)
            << "the glyphs are missing";
    }
}

// A person at the keyboard with the skinned system menu of a minimized or maximized window open:
// the underlined letter of the restore item, or the arrow keys down to it and Enter, restore the
// window. The menu's items are drawn by the skin, so the system knows no letter of theirs.
TEST_F(SkinSystemMenuTest, RestoreIsChosenByItsLetterOrByTheArrowsAndEnter) {
    struct TCase {
        const char* Name;
        TWindowState State;
        bool Letter;  // else Down to the item, then Enter
    };
    const TCase cases[] = {{"minimized, the letter", wsMinimized, true},
                           {"maximized, the letter", wsMaximized, true},
                           {"minimized, the arrows and Enter", wsMinimized, false},
                           {"maximized, the arrows and Enter", wsMaximized, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLocal<TForm> form(nullptr);
        form.SetBorderStyle(bsSizeable);
        form.SetBounds(80, 80, 360, 240);
        form.Show();
        // Here the state is set after Show, and checked before skinning starts.
        form.SetWindowState(c.State);
        testing_support::BringToFront(form.Handle());
        PumpMessages();
        const HWND window = form.Handle();
        ASSERT_TRUE(c.State == wsMinimized ? IsIconic(window) : IsZoomed(window));
        TSkinForm* skinned = SkinForm(form);
        SetCursorPos(0, 0);  // away from the popup

        // The restore item's letter and its place among the items the arrows stop at.
        skinned->SystemMenu().Build();
        ASSERT_NE(skinned->SystemMenu().Popup(), nullptr);
        wchar_t letter = 0;
        int presses = 0;
        TMenuItem* items = skinned->SystemMenu().Popup()->Items();
        for (int i = 0; i < items->Count(); ++i) {
            if (items->Items(i)->IsLine()) continue;
            ++presses;
            if (static_cast<UINT>(items->Items(i)->Tag()) != SC_RESTORE) continue;
            letter = GetHotkey(items->Items(i)->Caption());
            break;
        }
        ASSERT_NE(letter, 0) << "the restore item has no letter";
        // The virtual-key codes of A to Z equal the uppercase letters, so the letter can be posted
        // as WM_KEYDOWN's key as it stands.
        ASSERT_TRUE(letter >= L'A' && letter <= L'Z') << "a letter typed on its own key";

        bool found = false;
        std::atomic<bool> stayedOpen{false};
        {
            const TWindowWatcher person(L"#32768", [&](HWND popup) {
                if (c.Letter) {
                    PostMessageW(popup, WM_KEYDOWN, letter, 1);
                    // The key-up lParam has a repeat count of 1, with the previous-state and
                    // transition bits set.
                    PostMessageW(popup, WM_KEYUP, letter, 0xC0000001);
                } else {
                    for (int i = 0; i < presses; ++i) PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 1);
                    PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 1);
                }
                // A menu the keys left open is reported and closed, so that a failure never hangs
                // the test.
                const ULONGLONG end = GetTickCount64() + 10000;
                while (IsWindowVisible(popup) && GetTickCount64() < end) Sleep(10);
                if (!IsWindowVisible(popup)) return;
                stayedOpen = true;
                // Escape is posted again and again until the popup closes, so the blocking send
                // below always returns.
                while (IsWindowVisible(popup)) {
                    PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 1);
                    Sleep(200);
                }
            });
            SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, L' ');  // returns once the menu is closed
            found = person.Found();
        }
        ASSERT_TRUE(found) << "no menu opened";
        EXPECT_FALSE(stayedOpen) << "the keys left the menu open";
        // Choosing restore posts SC_RESTORE, so the window changes state only once messages are
        // pumped.
        EXPECT_TRUE(PumpUntil([&] { return !IsIconic(window) && !IsZoomed(window); })) << "the window was not restored";
        EXPECT_EQ(skinned->WindowState(), swNormal);
    }
}

// The window's closes, kept from closing it.
class TCloseRecorder {
public:
    explicit TCloseRecorder(HWND window)
        : subclass_(window, nullptr, [this](TChainedMessage& m) {
              if (m.Msg == WM_CLOSE) {
                  ++Closes;
                  m.Result = 0;
                  return;
              }
              m.PassOn();
          }) {}
    int Closes = 0;

private:
    TWindowSubclass subclass_;
};

TEST_F(SkinSystemMenuTest, ASecondClickOnTheIconWithinTheDoubleClickTimeClosesTheWindowOtherRequestsOpenTheMenu) {
    TLocal<TForm> form(nullptr);
    Prepare(form, {biSystemMenu, biMinimize, biMaximize}, wsNormal);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    // A minute covers every step below, so whether a request counts as a double click depends only
    // on where it is made.
    skinned->SystemMenu().SetDoubleClickTime(60000);  // every request below comes within it
    TCloseRecorder closes(window);
    RECT outer;
    GetWindowRect(window, &outer);
    // Sets the cursor first, because IsOnHotIconButton goes by the frame's hot object. Then sends
    // the message with screen coordinates taken from the outer rectangle.
    const auto frameMouse = [&](UINT message, int x, int y) {
        SetCursorPos(outer.left + x, outer.top + y);
        SendMessageW(window, message, HTCAPTION, MAKELPARAM(outer.left + x, outer.top + y));
    };
    const auto iconClick = [&] {
        frameMouse(WM_NCLBUTTONDOWN, 12, 12);
        frameMouse(WM_NCLBUTTONUP, 12, 12);
    };
    ASSERT_NE(skinned->Frame().SysButtonAt(Point(12, 12)), nullptr);
    ASSERT_EQ(skinned->Frame().SysButtonAt(Point(12, 12))->Definition()->Action, 3) << "the probe skin's icon button";
    struct TStep {
        const char* Name;
        std::function<void()> Do;
        bool Opens;
        int Closes;  // the window's closes after the step
    };
    // The first icon click opens the menu because nothing was shown before. The right button and
    // Alt+Space fall within the time but are not on the icon, so they open it too. Only the last
    // icon click closes the window, and no menu opens.
    const TStep steps[] = {
        {"a click on the icon", iconClick, true, 0},
        {"the caption's right button", [&] { frameMouse(WM_NCRBUTTONDOWN, 200, 15); }, true, 0},
        {"Alt+Space", [&] { SendMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, L' '); }, true, 0},
        {"a click on the icon again", iconClick, false, 1},
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        bool found = false;
        {
            // Escape is posted as soon as a menu appears, so each blocking step returns.
            const TWindowWatcher closer(L"#32768", [](HWND popup) {
                PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
                PostMessageW(popup, WM_KEYUP, VK_ESCAPE, 0xC0000001);
            });
            step.Do();  // returns once a menu is closed
            PumpMessages();
            found = closer.Found();
        }
        EXPECT_EQ(found, step.Opens);
        // The close count adds up over the steps, so it reaches 1 only at the last one.
        EXPECT_EQ(closes.Closes, step.Closes);
    }
}

}  // namespace
