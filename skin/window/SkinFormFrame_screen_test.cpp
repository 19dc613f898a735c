// The skinned frame with the probe skin, read back pixel by pixel: each probe colour names its
// element (1 left, 2 right, 3 top, 4 bottom, 5 close, 6 maximize, 7 minimize, 8 restore) and
// frame. The side pieces are 4 wide, the title bar 31 high, the bottom 5; the probe's top piece is
// magenta (cut out of the region) where its outer corners are rounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/controls/Menus.h"
#include "framework/controls/WindowSubclass.h"
#include "framework/forms/Form.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/model/SkinGeometry.h"
#include "skin/testing/StartSkinForm.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinFixtures.h"
#include "testing/ControlTestSupport.h"
#include "testing/Foreground.h"

static void PrintTo(const TRect& r, std::ostream* out) {
    *out << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

constexpr int kLeft = 4, kRight = 4, kCaption = 31, kBottom = 5;
enum TProbeElement { peLeft = 1, peRight = 2, peTop = 3, peBottom = 4, peClose = 5, peMaximize = 6, peMinimize = 7,
                     peRestore = 8 };
constexpr UINT kSentinel = WM_APP + 38;

std::string Describe(const std::optional<TProbePixel>& p) {
    if (!p) return "no probe colour";
    return "element " + std::to_string(p->Element) + " frame " + std::to_string(p->Frame);
}

int Element(TBitmap& image, int x, int y) {
    const std::optional<TProbePixel> p = DecodeProbeColour(static_cast<std::uint32_t>(DibPixel(image, x, y)));
    return p ? p->Element : 0;
}

TRect OuterRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return Rect(r.left, r.top, r.right, r.bottom);
}

String Wide(const char* text) { return String(text, text + std::char_traits<char>::length(text)); }

// A 16 x 16 icon in one flat colour that no probe colour has.
UniqueIcon FlatIcon(COLORREF colour) {
    TBitmap pixels(16, 16, pf24bit);
    const UniqueBrush brush(CreateSolidBrush(colour));
    const RECT all{0, 0, 16, 16};
    FillRect(pixels.Canvas().Handle(), &all, brush.get());
    const UniqueBitmap mask(CreateBitmap(16, 16, 1, 1, nullptr));
    {
        const UniqueDC dc(CreateCompatibleDC(nullptr));
        SelectionGuard selected(dc.get(), mask.get());
        PatBlt(dc.get(), 0, 0, 16, 16, BLACKNESS);  // every pixel opaque
    }
    ICONINFO info{TRUE, 0, 0, mask.get(), pixels.Handle()};
    return UniqueIcon(CreateIconIndirect(&info));
}

class SkinFrame : public ::testing::Test {
protected:
    void SetUp() override { UseSkin(MakeProbeSkin()); }
    void TearDown() override { skin_.reset(); }

    void UseSkin(const std::vector<Byte>& bytes) {
        skin_ = std::make_unique<TSkinData>(nullptr);
        skin_->SkinImage().WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
        skin_->SkinImage().SetPosition(0);
        ASSERT_TRUE(skin_->LoadSkin());
    }

    // A shown, active form of client size 300 x 200.
    static void Prepare(TForm& form, TFormBorderStyle style = bsSizeable,
                        TBorderIcons icons = TBorderIcons{biSystemMenu, biMinimize, biMaximize}) {
        form.SetBorderStyle(style);
        form.SetBorderIcons(icons);
        form.SetBounds(60, 60, 320, 260);
        form.SetClientWidth(300);
        form.SetClientHeight(200);
        form.Show();
        testing_support::BringToFront(form.Handle());
        EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form.Handle(); })) << "the window did not come to the front";
    }

    TSkinForm* SkinForm(TCustomForm& form) { return StartSkinForm(form, skin_.get()); }

    // A window elsewhere on the screen that takes the activation.
    static UniqueWindow OtherWindow() {
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"SkinFrameOtherWindow";
            return RegisterClassW(&wc);
        }();
        (void)atom;
        UniqueWindow window(CreateWindowExW(0, L"SkinFrameOtherWindow", L"outra", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                            800, 600, 200, 120, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
        testing_support::BringToFront(window.get());
        return window;
    }

    // Whether the window's pixel at (x, y) (window coordinates) shows element in frame now.
    static bool Shows(HWND window, int x, int y, int element, int frame) {
        auto image = WindowImage(window);
        const auto p = DecodeProbeColour(static_cast<std::uint32_t>(DibPixel(*image, x, y)));
        return p && p->Element == element && p->Frame == frame;
    }
    // Waits until it does.
    static bool WaitForPixel(HWND window, int x, int y, int element, int frame) {
        return PumpUntil([&] { return Shows(window, x, y, element, frame); });
    }

    std::unique_ptr<TSkinData> skin_;
};

// A frame mouse message at (x, y) in window coordinates, as the system sends it (screen point).
// The cursor goes there too, so that the hover timer finds it where the message says.
LRESULT SendFrameMouse(HWND window, UINT message, WPARAM hit, int x, int y, bool moveCursor = true) {
    const TRect outer = OuterRect(window);
    if (moveCursor) SetCursorPos(outer.Left + x, outer.Top + y);
    return SendMessageW(window, message, hit, MAKELPARAM(outer.Left + x, outer.Top + y));
}

// Records what reaches the window's own procedure below the skin.
class TBelow {
public:
    explicit TBelow(HWND window)
        : subclass_(window, nullptr, [this](TChainedMessage& m) {
              if (m.Msg == CM_SKINBUTTONACTION || m.Msg == WM_SYSCOMMAND || m.Msg == kSentinel)
                  Seen.push_back({m.Msg, m.WParam});
              m.PassOn();
          }),
          window_(window) {}
    // Everything posted before now has been handled.
    void Drain() {
        Seen.clear();
        PostMessageW(window_, kSentinel, 0, 0);
        EXPECT_TRUE(PumpUntil([&] { return std::any_of(Seen.begin(), Seen.end(), [](auto& s) { return s.first == kSentinel; }); }));
    }
    int Count(UINT message, WPARAM wParam) const {
        return static_cast<int>(std::count(Seen.begin(), Seen.end(), std::pair<UINT, WPARAM>{message, wParam}));
    }
    std::vector<std::pair<UINT, WPARAM>> Seen;

private:
    TWindowSubclass subclass_;
    HWND window_;
};

// ---- painting ----

TEST_F(SkinFrame, BordersShowFrameOneWhileActiveAndTwoAfterwards) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    const TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    const int width = OuterRect(window).Width(), height = OuterRect(window).Height();
    struct TSpot {
        const char* Name;
        int X, Y, Element;
    };
    const TSpot spots[] = {
        {"left", 1, height / 2, peLeft},      {"right", width - 2, height / 2, peRight},
        {"bottom", width / 2, height - 2, peBottom}, {"top", width / 2 - 20, 2, peTop},
        {"left beside the title", 1, 10, peLeft},
    };
    for (const int frame : {1, 2}) {
        SCOPED_TRACE(frame == 1 ? "active" : "inactive");
        UniqueWindow other;
        if (frame == 2) {
            other = OtherWindow();
            ASSERT_TRUE(PumpUntil([&] { return !skinned->IsActive(); }));
            ASSERT_TRUE(WaitForPixel(window, width / 2, height - 2, peBottom, 2));
        }
        auto image = WindowImage(window);
        SaveScreenshot(*image, frame == 1 ? L"active" : L"inactive");
        for (const TSpot& s : spots) {
            const auto p = DecodeProbeColour(static_cast<std::uint32_t>(DibPixel(*image, s.X, s.Y)));
            EXPECT_TRUE(p && p->Element == s.Element && p->Frame == frame) << s.Name << ": " << Describe(p);
        }
    }
}

// Wine's default procedure paints a caption of its own for a new title, a new icon and a change
// of activation; none of it may show: every frame pixel outside the caption text and the icon
// is the probe skin's.
TEST_F(SkinFrame, NothingOfTheSystemsCaptionShowsAfterTextIconAndActivation) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    const UniqueIcon icon = FlatIcon(RGB(0, 160, 0));
    struct TStep {
        const char* Name;
        std::function<void()> Do;
    };
    const TStep steps[] = {
        {"WM_SETTEXT", [&] { SetWindowTextW(window, L"Informação do currículo"); }},
        {"WM_SETICON", [&] { SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get())); }},
        {"WM_NCACTIVATE off", [&] { SendMessageW(window, WM_NCACTIVATE, FALSE, 0); }},
        {"WM_NCACTIVATE on", [&] { SendMessageW(window, WM_NCACTIVATE, TRUE, 0); }},
    };
    for (const TStep& step : steps) {
        step.Do();
        PumpMessages();
        auto image = WindowImage(window);
        SaveScreenshot(*image, Wide(step.Name));
        const TRect text = skinned->Frame().CaptionTextRect();
        ASSERT_EQ(skinned->Frame().SysButton(4).Definition()->Action, 3);
        const TRect iconBounds = skinned->Frame().SysButton(4).Bounds;
        const TRect client = Rect(kLeft, kCaption, image->Width() - kRight, image->Height() - kBottom);
        const UniqueRegion region = WindowRegion(window);
        ASSERT_TRUE(region);
        int foreign = 0;
        TPoint first;
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x) {
                const TPoint at = Point(x, y);
                if (RectContains(client, at) || RectContains(text, at) || RectContains(iconBounds, at) ||
                    !PtInRegion(region.get(), x, y))
                    continue;
                if (DecodeProbeColour(static_cast<std::uint32_t>(DibPixel(*image, x, y)))) continue;
                if (foreign++ == 0) first = at;
            }
        EXPECT_EQ(foreign, 0) << step.Name << ": pixels of no probe element, the first at (" << first.X << ", "
                              << first.Y << ")";
    }
}

// Our skin's buttons from the right: close at w - 35, maximize at w - 59, minimize at w - 83, each
// at y 5 and 24 x 21, side by side; right of the close button the title bar shows. The window's
// icon at (8, 7).
TEST_F(SkinFrame, ButtonsSitAtTheirPlacesInFrameOneActiveAndFourInactive) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    // Before it is given an icon, the window shows its class's.
    int probe = 0;
    auto before = WindowImage(window);
    for (int y = 7; y < 23; ++y)
        for (int x = 8; x < 24; ++x) probe += Element(*before, x, y) != 0;
    EXPECT_LT(probe, 16 * 16) << "no icon drawn";
    const UniqueIcon icon = FlatIcon(RGB(0, 160, 0));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get()));
    PumpMessages();
    const int w = OuterRect(window).Width();
    EXPECT_EQ(skinned->Frame().SysButton(0).Bounds, Rect(w - 35, 5, w - 11, 26));
    EXPECT_EQ(skinned->Frame().SysButton(1).Bounds, Rect(w - 59, 5, w - 35, 26));
    EXPECT_EQ(skinned->Frame().SysButton(2).Bounds, Rect(w - 83, 5, w - 59, 26));
    EXPECT_EQ(skinned->Frame().SysButton(4).Bounds, Rect(8, 7, 24, 23));

    for (const int frame : {1, 4}) {
        SCOPED_TRACE(frame == 1 ? "active" : "inactive");
        UniqueWindow other;
        if (frame == 4) {
            other = OtherWindow();
            ASSERT_TRUE(WaitForPixel(window, w - 20, 10, peClose, 4));
        }
        auto image = WindowImage(window);
        // Along the row y 5, and the rows above and below the buttons.
        for (int x = w - 90; x < w; ++x) {
            const int expected = x < w - 83   ? peTop
                                 : x < w - 59 ? peMinimize
                                 : x < w - 35 ? peMaximize
                                 : x < w - 11 ? peClose
                                 : x < w - 4  ? peTop
                                              : peRight;
            const auto p = DecodeProbeColour(static_cast<std::uint32_t>(DibPixel(*image, x, 5)));
            const bool border = expected == peTop || expected == peRight;
            const int wantedFrame = border ? (frame == 1 ? 1 : 2) : frame;
            ASSERT_TRUE(p && p->Element == expected && p->Frame == wantedFrame) << "x = w - " << w - x << ": " << Describe(p);
            EXPECT_NE(Element(*image, x, 4), border ? 0 : expected) << "x = w - " << w - x;
            EXPECT_EQ(Element(*image, x, 25), expected) << "x = w - " << w - x;
            EXPECT_NE(Element(*image, x, 26), border ? 0 : expected) << "x = w - " << w - x;
        }
        const TColor green = RGB(0, 160, 0);
        EXPECT_EQ(CountPixels(*image, Rect(8, 7, 24, 23), green, 2), 16 * 16) << "the icon";
        EXPECT_EQ(CountPixels(*image, Rect(7, 7, 8, 23), green, 2), 0);
        EXPECT_EQ(CountPixels(*image, Rect(8, 6, 24, 7), green, 2), 0);
        EXPECT_EQ(CountPixels(*image, Rect(8, 23, 24, 24), green, 2), 0);
        EXPECT_EQ(CountPixels(*image, Rect(24, 7, 25, 23), green, 2), 0);
    }
}

// Which of our skin's buttons (close, maximize, minimize, restore, icon) a window shows, by its
// border style and icons; a maximize button without its box is drawn normal and does nothing.
TEST_F(SkinFrame, ButtonsShowByBorderStyleAndIcons) {
    struct TCase {
        const char* Name;
        TFormBorderStyle Style;
        TBorderIcons Icons;
        bool Visible[5];
        bool MaximizeEnabled;
    };
    const TCase cases[] = {
        {"bsSizeable", bsSizeable, {biSystemMenu, biMinimize, biMaximize}, {true, true, true, false, true}, true},
        {"bsSingle, minimize only", bsSingle, {biSystemMenu, biMinimize}, {true, true, true, false, true}, false},
        {"BorderIcons []", bsSingle, {}, {false, false, false, false, true}, false},
        {"bsDialog", bsDialog, {biSystemMenu, biMinimize, biMaximize}, {true, false, false, false, false}, false},
    };
    const int elementAt[] = {peClose, peMaximize, peMinimize};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLocal<TForm> form(nullptr);
        Prepare(form, c.Style, c.Icons);
        TSkinForm* skinned = SkinForm(form);
        const HWND window = form.Handle();
        const int w = OuterRect(window).Width();
        auto image = WindowImage(window);
        SaveScreenshot(*image, Wide(c.Name));
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(skinned->Frame().SysButton(i).Visible, c.Visible[i]) << "button " << i;
        EXPECT_EQ(skinned->Frame().SysButton(1).Enabled, c.MaximizeEnabled);
        // Where the three show when all do: close, maximize, minimize.
        const int xs[] = {w - 20, w - 40, w - 70};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto p = DecodeProbeColour(static_cast<std::uint32_t>(DibPixel(*image, xs[i], 15)));
            EXPECT_TRUE(p && p->Element == (c.Visible[i] ? elementAt[i] : peTop) && p->Frame == 1)
                << "button " << i << ": " << Describe(p);
        }
        if (c.Visible[1] && !c.MaximizeEnabled) {
            TBelow below(window);
            SendFrameMouse(window, WM_NCLBUTTONDOWN, HTCAPTION, w - 40, 15);
            EXPECT_TRUE(Shows(window, w - 40, 15, peMaximize, 1)) << "a disabled button is drawn normal";
            SendFrameMouse(window, WM_NCLBUTTONUP, HTCAPTION, w - 40, 15);
            below.Drain();
            EXPECT_EQ(below.Count(WM_SYSCOMMAND, SC_MAXIMIZE), 0);
            EXPECT_FALSE(IsZoomed(window));
        }
    }
}

// A button of Visibility 1000 asks the window (CM_SKINBUTTONVISIBLE, wParam the value, lParam the
// Action) each time the title bar is laid out.
TEST_F(SkinFrame, AButtonOfVisibility1000ShowsWhenTheWindowSaysSo) {
    UseSkin(MakeProbeSkin(ProbeWithVisibility1000()));
    TLocal<TForm> form(nullptr);
    Prepare(form);
    LRESULT answer = 0;
    std::vector<std::pair<WPARAM, LPARAM>> asked;
    TWindowSubclass below(form.Handle(), nullptr, [&](TChainedMessage& m) {
        if (m.Msg != CM_SKINBUTTONVISIBLE) {
            m.PassOn();
            return;
        }
        asked.emplace_back(m.WParam, m.LParam);
        m.Result = answer;
    });
    TSkinForm* skinned = SkinForm(form);
    ASSERT_EQ(skinned->Frame().SysButton(5).Definition()->Visibility, 1000);
    EXPECT_FALSE(skinned->Frame().SysButton(5).Visible);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), (std::pair<WPARAM, LPARAM>{1000, 0}));
    answer = 1;
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(skinned->Frame().SysButton(5).Visible);
    const int w = OuterRect(form.Handle()).Width();
    EXPECT_EQ(skinned->Frame().SysButtonAt(Point(w - 100, 15)), &skinned->Frame().SysButton(5));
}

// ---- the buttons and the mouse ----

TEST_F(SkinFrame, ACustomActionIsPostedOnlyWhenReleasedOverItsButton) {
    UseSkin(MakeProbeSkin(ProbeWithUnknownAction()));
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TBelow below(form.Handle());
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    const int w = OuterRect(window).Width();
    ASSERT_EQ(skinned->Frame().SysButton(5).Definition()->Action, 40);
    ASSERT_EQ(skinned->Frame().SysButton(5).Bounds, Rect(w - 107, 5, w - 83, 26));
    const int buttonX = w - 100, captionX = w - 150, y = 15;
    ASSERT_EQ(skinned->Frame().SysButtonAt(Point(buttonX, y)), &skinned->Frame().SysButton(5));
    ASSERT_EQ(skinned->Frame().SysButtonAt(Point(captionX, y)), nullptr);

    struct TCase {
        const char* Name;
        bool MoveAway;
        int ReleaseX;
        int Posted;
    };
    for (const TCase& c : {TCase{"released over it", false, buttonX, 1}, TCase{"released on the caption", false, captionX, 0},
                           TCase{"moved away, released on the caption", true, captionX, 0}}) {
        below.Drain();
        EXPECT_EQ(SendFrameMouse(window, WM_NCLBUTTONDOWN, HTCAPTION, buttonX, y), 0) << c.Name;
        EXPECT_EQ(skinned->Frame().HotObject(), &skinned->Frame().SysButton(5)) << c.Name;
        EXPECT_EQ(skinned->Frame().SysButton(5).State, nsPressed) << c.Name;
        if (c.MoveAway) {
            SendFrameMouse(window, WM_NCMOUSEMOVE, HTCAPTION, captionX, y);
            EXPECT_EQ(skinned->Frame().HotObject(), nullptr) << c.Name;
        }
        SendFrameMouse(window, WM_NCLBUTTONUP, HTCAPTION, c.ReleaseX, y);
        below.Drain();
        EXPECT_EQ(below.Count(CM_SKINBUTTONACTION, 40), c.Posted) << c.Name;
        // The hot button goes back to normal for the next case.
        SendFrameMouse(window, WM_NCMOUSEMOVE, HTCAPTION, captionX, y);
    }
}

TEST_F(SkinFrame, TheCloseButtonPostsSCClose) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TBelow below(form.Handle());
    SkinForm(form);
    const HWND window = form.Handle();
    const int w = OuterRect(window).Width();
    below.Drain();
    SendFrameMouse(window, WM_NCLBUTTONDOWN, HTCAPTION, w - 20, 15);
    EXPECT_TRUE(Shows(window, w - 20, 15, peClose, 2)) << "the pressed button shows frame 2";
    SendFrameMouse(window, WM_NCLBUTTONUP, HTCAPTION, w - 20, 15);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(window); })) << "the form did not close";
    EXPECT_EQ(below.Count(WM_SYSCOMMAND, SC_CLOSE), 1);
}

TEST_F(SkinFrame, ACaptionDoubleClickMaximizesAndTheNextRestores) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    const TRect normal = OuterRect(window);
    const int x = normal.Width() / 2 + 40, y = 15;  // on the caption, right of its text
    ASSERT_EQ(skinned->Frame().SysButtonAt(Point(x, y)), nullptr);

    EXPECT_EQ(SendFrameMouse(window, WM_NCLBUTTONDBLCLK, HTCAPTION, x, y), 0);
    ASSERT_TRUE(PumpUntil([&] { return IsZoomed(window) != FALSE; })) << "not maximized";
    EXPECT_EQ(skinned->WindowState(), swMaximized);
    const int w = OuterRect(window).Width();
    EXPECT_GT(w, normal.Width());
    EXPECT_TRUE(WaitForPixel(window, w - 40, 15, peRestore, 1)) << "no restore button on the maximized window";
    SaveScreenshot(*WindowImage(window), L"maximized");

    EXPECT_EQ(SendFrameMouse(window, WM_NCLBUTTONDBLCLK, HTCAPTION, x, y), 0);
    ASSERT_TRUE(PumpUntil([&] { return IsZoomed(window) == FALSE; })) << "not restored";
    EXPECT_EQ(skinned->WindowState(), swNormal);
    EXPECT_EQ(OuterRect(window), normal);
    EXPECT_TRUE(WaitForPixel(window, normal.Width() - 40, 15, peMaximize, 1));
}

TEST_F(SkinFrame, TheMinimizeButtonMinimizes) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    const int w = OuterRect(window).Width();
    SendFrameMouse(window, WM_NCLBUTTONDOWN, HTCAPTION, w - 70, 15);
    SendFrameMouse(window, WM_NCLBUTTONUP, HTCAPTION, w - 70, 15);
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(window) != FALSE; })) << "not minimized";
    EXPECT_EQ(skinned->WindowState(), swMinimized);
    SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(window) == FALSE; }));
    EXPECT_EQ(skinned->WindowState(), swNormal);
}

// ---- the minimized window ----

// What reaches the window's own procedure below the skin: system commands, menu commands, and
// presses on the frame. A press is kept from the default procedure, whose move or size loop would
// wait for a button that no person holds.
class TBelowMinimized {
public:
    explicit TBelowMinimized(HWND window)
        : subclass_(window, nullptr, [this](TChainedMessage& m) {
              switch (m.Msg) {
              case WM_SYSCOMMAND: SysCommands.push_back(m.WParam & 0xFFF0); break;
              case WM_COMMAND: ++Commands; break;
              case WM_NCLBUTTONDOWN: Presses.push_back(m.WParam); return;
              case kSentinel: SentinelSeen = true; return;
              default: break;
              }
              m.PassOn();
          }),
          window_(window) {}
    // Everything posted before now has been handled.
    void Drain() {
        SentinelSeen = false;
        PostMessageW(window_, kSentinel, 0, 0);
        EXPECT_TRUE(PumpUntil([&] { return SentinelSeen; }));
    }
    void Clear() {
        SysCommands.clear();
        Presses.clear();
        Commands = 0;
    }
    std::vector<WPARAM> SysCommands, Presses;
    int Commands = 0;
    bool SentinelSeen = false;

private:
    TWindowSubclass subclass_;
    HWND window_;
};

// A menu as the program's: a popup item with a command below it, another, and a command item.
void AddMenu(TForm& form) {
    auto* menu = new TMainMenu(&form);
    const auto add = [menu](TMenuItem* parent, const wchar_t* caption) {
        auto* item = new TMenuItem(menu);
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    };
    add(add(menu->Items(), L"&Curriculo"), L"&Novo");
    add(add(menu->Items(), L"&Atualizar"), L"&Procurar Atualizações");
    add(menu->Items(), L"&Sobre");
    form.SetMenu(menu);
}

// A minimized window is its title bar alone (160 x 24 at the bottom left without a window
// manager), and each point of it is the bar's own: its buttons act as on a normal frame (the
// minimize button restores, a maximize button without its box does nothing), a press off them is
// a press on the caption (the default procedure moves the window), a double click off them
// restores, and none reaches the menu bar that the window shows when not minimized: no popup
// opens and no command runs.
TEST_F(SkinFrame, EachPointOfTheMinimizedBarIsTheBarsOwnAndNoneReachesTheMenu) {
    enum TEffect { Restore, Maximize, Close, CaptionPress, Nothing };
    struct TCase {
        const char* Name;
        int X, Y;  // negative: from the right or bottom edge (-1 the last column or row)
        bool Double;
        TEffect Effect;
        bool MaximizeBox = true;
    };
    const TCase cases[] = {
        {"minimize button", -75, 15, false, Restore},
        {"maximize button", -50, 15, false, Maximize},
        {"maximize button without its box", -50, 15, false, Nothing, false},
        {"close button", -15, 15, false, Close},
        {"close button, bottom row", -15, -1, false, Close},
        {"title text", 30, 12, false, CaptionPress},
        {"title, right of its text", -90, 20, false, CaptionPress},
        {"title, bottom row", 60, -1, false, CaptionPress},
        {"top row", 60, 1, false, CaptionPress},
        {"left end", 2, 20, false, CaptionPress},
        {"double click on the title", 40, 15, true, Restore},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLocal<TForm> form(nullptr);
        AddMenu(form);
        const TBorderIcons icons = c.MaximizeBox ? TBorderIcons{biSystemMenu, biMinimize, biMaximize}
                                                 : TBorderIcons{biSystemMenu, biMinimize};
        Prepare(form, bsSizeable, icons);
        const HWND window = form.Handle();
        TBelowMinimized below(window);
        TSkinForm* skinned = SkinForm(form);
        ASSERT_NE(skinned->MenuBar(), nullptr);
        const int w = OuterRect(window).Width();
        SendFrameMouse(window, WM_NCLBUTTONDOWN, HTCAPTION, w - 70, 15);
        SendFrameMouse(window, WM_NCLBUTTONUP, HTCAPTION, w - 70, 15);
        ASSERT_TRUE(PumpUntil([&] { return IsIconic(window) != FALSE; })) << "not minimized";
        below.Drain();
        below.Clear();

        const TRect bar = OuterRect(window);
        const int x = c.X < 0 ? bar.Width() + c.X : c.X, y = c.Y < 0 ? bar.Height() + c.Y : c.Y;
        const TWindowWatcher closer(L"#32768", [](HWND popup) {
            PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(popup, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        });
        const auto hit = static_cast<WPARAM>(SendFrameMouse(window, WM_NCHITTEST, 0, x, y));
        EXPECT_EQ(hit, static_cast<WPARAM>(HTCAPTION));
        SendFrameMouse(window, WM_NCLBUTTONDOWN, hit, x, y);
        SendFrameMouse(window, WM_NCLBUTTONUP, hit, x, y);
        if (c.Double) {
            SendFrameMouse(window, WM_NCLBUTTONDBLCLK, hit, x, y);
            SendFrameMouse(window, WM_NCLBUTTONUP, hit, x, y);
        }
        below.Drain();
        EXPECT_FALSE(closer.Found()) << "a menu opened";
        EXPECT_EQ(below.Commands, 0) << "a menu command ran";
        switch (c.Effect) {
        case Restore:
            EXPECT_EQ(below.SysCommands, std::vector<WPARAM>{SC_RESTORE});
            EXPECT_TRUE(PumpUntil([&] { return IsIconic(window) == FALSE; })) << "not restored";
            break;
        case Maximize:
            EXPECT_EQ(below.SysCommands, std::vector<WPARAM>{SC_MAXIMIZE});
            EXPECT_TRUE(PumpUntil([&] { return IsZoomed(window) != FALSE; })) << "not maximized";
            break;
        case Close:
            EXPECT_EQ(below.SysCommands, std::vector<WPARAM>{SC_CLOSE});
            EXPECT_TRUE(PumpUntil([&] { return !IsWindowVisible(window); })) << "not closed";
            break;
        case CaptionPress:
            EXPECT_EQ(below.SysCommands, std::vector<WPARAM>{});
            EXPECT_EQ(below.Presses, std::vector<WPARAM>{HTCAPTION});
            EXPECT_TRUE(IsIconic(window));
            break;
        case Nothing:
            EXPECT_EQ(below.SysCommands, std::vector<WPARAM>{});
            EXPECT_EQ(below.Presses, std::vector<WPARAM>{});
            EXPECT_TRUE(IsIconic(window));
            break;
        }
    }
}

TEST_F(SkinFrame, TheHoverTimerTakesTheHotButtonBackWhenTheMouseIsElsewhere) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    const int w = OuterRect(window).Width();
    SetCursorPos(1200, 1000);  // far from the window
    SendFrameMouse(window, WM_NCMOUSEMOVE, HTCAPTION, w - 20, 15, false);
    EXPECT_EQ(skinned->Frame().HotObject(), &skinned->Frame().SysButton(0));
    EXPECT_TRUE(Shows(window, w - 20, 15, peClose, 3)) << "the hot button shows frame 3";
    EXPECT_TRUE(PumpUntil([&] { return skinned->Frame().HotObject() == nullptr; })) << "the hover timer left it hot";
    EXPECT_EQ(skinned->Frame().SysButton(0).State, nsNormal);
    EXPECT_TRUE(WaitForPixel(window, w - 20, 15, peClose, 1));
}

// The buttons are freed before a skin changes; the hover timer must not meet a freed one.
TEST_F(SkinFrame, FreeingTheButtonsForgetsTheHotOne) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    const int w = OuterRect(window).Width();
    SetCursorPos(1200, 1000);  // far from the window: the buttons come back normal
    SendFrameMouse(window, WM_NCMOUSEMOVE, HTCAPTION, w - 20, 15, false);
    ASSERT_NE(skinned->Frame().HotObject(), nullptr);
    skinned->Frame().ClearSysButtons();
    EXPECT_EQ(skinned->Frame().HotObject(), nullptr);
    EXPECT_EQ(skinned->Frame().SysButtonCount(), 0u);
    skinned->Frame().UpdateMetrics();
    EXPECT_EQ(skinned->Frame().SysButtonCount(), skin_->Description().SysButtons.size());
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(WaitForPixel(window, w - 20, 15, peClose, 1));
}

// Until the skin draws a system menu of its own, the window's system menu opens as the system
// draws it: on the icon's button and on a right click on the caption.
TEST_F(SkinFrame, TheIconAndARightClickOnTheCaptionOpenTheSystemMenu) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    struct TGesture {
        const char* Name;
        std::function<void()> Do;
    };
    const TGesture gestures[] = {
        {"icon", [&] {
             SendFrameMouse(window, WM_NCLBUTTONDOWN, HTCAPTION, 12, 12);
             SendFrameMouse(window, WM_NCLBUTTONUP, HTCAPTION, 12, 12);
         }},
        {"right click", [&] { SendFrameMouse(window, WM_NCRBUTTONDOWN, HTCAPTION, 200, 15); }},
    };
    ASSERT_TRUE(skinned->Frame().SysButtonAt(Point(12, 12)) == &skinned->Frame().SysButton(4));
    for (const TGesture& g : gestures) {
        const TWindowWatcher closer(L"#32768", [](HWND popup) {
            PostMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(popup, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        });
        g.Do();  // returns once the menu is closed
        EXPECT_TRUE(closer.Found()) << g.Name << ": no menu opened";
    }
}

// ---- caption ----

// A button aligned to the caption sits beside the caption's text, wherever that is.
TEST_F(SkinFrame, ButtonsBesideTheCaptionFollowItsText) {
    TProbeSkinOptions options;
    options.Settings = {{"Button5", "ButtonImage", "closebutton.bmp"}, {"Button5", "Action", "40"},
                        {"Button5", "Align", "3"}, {"Button5", "XCoord", "2"}, {"Button5", "YCoord", "5"}};
    UseSkin(MakeProbeSkin(options));
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    for (const wchar_t* title : {L"Folhavida", L"Folhavida - currículo de Maria"}) {
        SetWindowTextW(window, title);
        PumpMessages();
        const TRect text = skinned->Frame().CaptionTextRect();
        EXPECT_EQ(text.Left, kLeft + skin_->Description().Title.LeftWidth);
        EXPECT_EQ(skinned->Frame().SysButton(5).Bounds, Rect(text.Right + 2, 5, text.Right + 26, 26));
        auto image = WindowImage(window);
        EXPECT_EQ(Element(*image, text.Right + 3, 15), peClose);
        EXPECT_EQ(Element(*image, text.Right + 1, 15), peTop);
        // The text itself, in the active caption colour, lies inside the rectangle.
        const TColor textColour = ColorToRGB(skin_->Description().Colours.TitleTextActive);
        EXPECT_GT(CountPixels(*image, text, textColour, 40), 0) << "no caption text";
        EXPECT_EQ(CountPixels(*image, Rect(text.Right, 0, text.Right + 2, kCaption), textColour, 40), 0);
    }
}

// ---- region ----

struct TRegionPoint {
    int X, Y;  // negative: from the right or bottom edge (-1 the last column or row)
    bool Inside;
};

void ExpectRegion(HWND window, const std::vector<TRegionPoint>& points) {
    ASSERT_TRUE(WindowRegion(window)) << "the window has no region";
    const TRect outer = OuterRect(window);
    for (const TRegionPoint& p : points) {
        const int x = p.X < 0 ? outer.Width() + p.X : p.X, y = p.Y < 0 ? outer.Height() + p.Y : p.Y;
        EXPECT_EQ(WindowRegionContains(window, Point(x, y)), p.Inside) << "(" << p.X << ", " << p.Y << ")";
    }
}

TEST_F(SkinFrame, TheRegionLeavesTheMagentaCornersOut) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    SkinForm(form);
    // The probe's top piece: magenta where dx + y < 4 from its outer corners; the sides are whole.
    ExpectRegion(form.Handle(), {{kLeft, 0, false}, {kLeft + 3, 0, false}, {kLeft + 1, 2, false}, {kLeft, 3, false},
                                 {kLeft + 4, 0, true}, {kLeft + 2, 2, true}, {kLeft, 4, true}, {0, 0, true},
                                 {-kRight - 1, 0, false}, {-kRight - 4, 0, false}, {-kRight - 5, 0, true},
                                 {-1, 0, true}, {150, 100, true}, {0, -1, true}, {-1, -1, true}});
}

// Our skin rounds the window's top corners with magenta in its pieces' corners (kept at their own
// size): each such pixel is outside the region, every other one inside.
TEST_F(SkinFrame, OurSkinRoundsTheTopCorners) {
    UseSkin(OurPackedSkin());
    TLocal<TForm> form(nullptr);
    Prepare(form);
    form.SetCaption(L"Folhavida - Currículo");
    SendMessageW(form.Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadIconW(nullptr, IDI_APPLICATION)));
    const TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    SaveScreenshot(*WindowImage(window), L"active");
    {
        const UniqueWindow other = OtherWindow();
        ASSERT_TRUE(PumpUntil([&] { return !skinned->IsActive(); }));
        PumpMessages();
        SaveScreenshot(*WindowImage(window), L"inactive");
    }

    const TSkinDescription& d = skin_->Description();
    TBitmap& left = skin_->Elements().Images(d.BorderLeft).Bitmap;
    TBitmap& right = skin_->Elements().Images(d.BorderRight).Bitmap;
    TBitmap& top = skin_->Elements().Images(d.BorderTop).Bitmap;
    const int w = OuterRect(window).Width(), sideWidth = left.Width() / d.BorderLeft.Frame;
    ASSERT_EQ(sideWidth, kLeft);
    ASSERT_GE(d.BorderTop.LeftWidth, 8);
    ASSERT_GE(d.BorderTop.RightWidth, 8);
    // Window pixel -> the strip pixel (frame 1) that paints it, near both top corners.
    struct TSource {
        int X;
        TBitmap* Strip;
        int StripX;
    };
    std::vector<TSource> columns;
    for (int x = 0; x < kLeft; ++x) columns.push_back({x, &left, x});
    for (int x = 0; x < 8; ++x) columns.push_back({kLeft + x, &top, x});
    for (int x = 0; x < 8; ++x) columns.push_back({w - kRight - 8 + x, &top, top.Width() - 8 + x});
    for (int x = 0; x < kRight; ++x) columns.push_back({w - kRight + x, &right, x});
    const UniqueRegion region = WindowRegion(window);
    ASSERT_TRUE(region);
    int outside = 0;
    for (const TSource& c : columns)
        for (int y = 0; y < 8; ++y) {
            const bool magenta = DibPixel(*c.Strip, c.StripX, y) == static_cast<TColor>(kSkinKeyColor);
            outside += magenta;
            EXPECT_EQ(PtInRegion(region.get(), c.X, y) != FALSE, !magenta) << "(" << c.X << ", " << y << ")";
        }
    EXPECT_GT(outside, 0) << "no rounded corner";
    EXPECT_FALSE(PtInRegion(region.get(), 0, 0));
    EXPECT_FALSE(PtInRegion(region.get(), w - 1, 0));
}

TEST_F(SkinFrame, ASkinWithOnlyTheBottomPieceTransparentIsStillShaped) {
    TProbeSkinOptions options;
    options.OnlyBottomTransparent = true;
    UseSkin(MakeProbeSkin(options));
    TLocal<TForm> form(nullptr);
    Prepare(form);
    SkinForm(form);
    ExpectRegion(form.Handle(), {{kLeft, -1, false}, {kLeft + 3, -1, false}, {kLeft + 4, -1, true},
                                 {kLeft, -2, false}, {kLeft + 3, -2, true}, {kLeft, -5, true},
                                 {-kRight - 1, -1, false}, {-kRight - 5, -1, true}, {kLeft, 0, true}, {0, -1, true}});
}

TEST_F(SkinFrame, AResizeRebuildsTheRegion) {
    TLocal<TForm> form(nullptr);
    Prepare(form);
    TSkinForm* skinned = SkinForm(form);
    const HWND window = form.Handle();
    const int before = OuterRect(window).Width();
    form.SetWidth(form.Width() + 50);
    PumpMessages();
    const TRect outer = OuterRect(window);
    ASSERT_EQ(outer.Width(), before + 50);
    EXPECT_TRUE(skinned->Frame().OwnsRegion());
    RECT box{};
    const UniqueRegion region = WindowRegion(window);
    ASSERT_TRUE(region);
    GetRgnBox(region.get(), &box);
    EXPECT_EQ(Rect(box.left, box.top, box.right, box.bottom), Rect(0, 0, outer.Width(), outer.Height()));
    ExpectRegion(window, {{-kRight - 1, 0, false}, {before - kRight - 1, 0, true}, {-kRight - 5, 0, true}});

    skinned->Frame().ClearRegion();
    EXPECT_FALSE(skinned->Frame().OwnsRegion());
    EXPECT_FALSE(WindowRegion(window)) << "the region stayed";
    skinned->Frame().UpdateRegion();
    ExpectRegion(window, {{-kRight - 1, 0, false}, {-kRight - 5, 0, true}});
}

}  // namespace
