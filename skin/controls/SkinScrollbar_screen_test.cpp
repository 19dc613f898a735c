/*
 * Screen tests that put skins on real windows and check what would show on screen, using window
 * geometry and the probe skin's pixel colours. Each test builds controls in a TestHost and
 * attaches a skin (TSkinScrollbar, TSkinHeader, TSkinListView, TSkinScrollbarH or TSkinScControl)
 * with InitControl or InitHandle. It then compares the panel windows with the rectangles
 * GetScrollBarInfo reports and reads single pixels through ProbeAt. Presses, pointer moves and
 * leaves are sent straight to the windows, so results do not hang on real input. Every test frees
 * its skin and ends by checking that the exception recorder stayed empty.
 */
#include "skin/controls/SkinHandleScrollbars.h"
#include "skin/controls/SkinScrollBarControl.h"
#include "skin/controls/SkinScrollbar.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/controls/ControlsScope.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/Format.h"
#include "framework/controls/RichEdit.h"
#include "skin/window/SkinData.h"
#include "skin/controls/SkinListView.h"
#include "skin/window/SkinSupport.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"

namespace {

// The rows of the probe skin that the pixel checks expect: the header's row, the arrow strip and
// the vertical track.
constexpr int kHeaderElement = 19;  // the probe skin's rows
constexpr int kStrip = 20;
constexpr int kVertTrack = 22;

// Converts one pixel of the image to RGB and decodes it as a probe colour. The result is empty
// when the pixel carries no probe code, so callers test it before they read Element or Frame.
std::optional<TProbePixel> ProbeAt(TBitmap& image, int x, int y) {
    return DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y))));
}

// Formats a rectangle as (left,top)-(right,bottom) for failure messages. Four longs and their
// separators stay well under the 64 characters of the buffer.
std::string Describe(const RECT& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    return text;
}

// Screen coordinates, the same space as SCROLLBARINFO::rcScrollBar, so a panel can be compared
// directly with the bar it covers. The rectangle stays empty if GetWindowRect fails.
RECT WindowRectOf(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// EqualRect returns a BOOL, and this turns it into a bool for the EXPECT macros.
bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// A system list view in report mode: the framework has no list-view class of its own.
class TTestListView : public TWinControl {
    FV_CLASS(TTestListView, TWinControl)
public:
    explicit TTestListView(TComponent* owner) : TWinControl(owner) {}

protected:
    // The list-view class must be registered before the window is made. The subclass then makes
    // this framework window a system list view in report mode with a border.
    void CreateParams(TCreateParams& params) override {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        TWinControl::CreateParams(params);
        CreateSubClass(params, WC_LISTVIEWW);
        params.Style |= LVS_REPORT | WS_BORDER;
    }
};

// A window with a vertical bar that records the presses on its bar and may free a skin then, as
// a control does whose own tracking ends with the control gone.
struct TPressRecord {
    WPARAM HitTest;
    POINT Point;
};
// Every WM_NCLBUTTONDOWN the press target receives, in order, with its hit-test code and screen
// point. Tests clear it before use.
std::vector<TPressRecord> gPresses;
// A skin that the press target deletes on its next press and then resets to null. This lets a test
// free a skin from inside the window's own handling of a forwarded press.
TSkinControl* gFreeOnPress = nullptr;

// Records non-client left presses and returns without DefWindowProcW, so no system tracking loop
// starts. All other messages get the default handling.
LRESULT CALLBACK PressTargetProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCLBUTTONDOWN) {
        // The point is in signed 16-bit screen coordinates. The casts through short keep positions
        // left of or above the primary monitor negative.
        gPresses.push_back({wParam, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}});
        delete gFreeOnPress;
        gFreeOnPress = nullptr;
        return 0;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

HWND MakePressTarget(HWND parent) {
    // The static's initialiser registers the class once, on the first call, and later calls reuse
    // it.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PressTargetProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PanelPressTarget";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        return RegisterClassW(&wc);
    }();
    (void)atom;
    HWND window = CreateWindowExW(0, L"PanelPressTarget", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 300, 20,
                                  120, 160, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // A range of 0..99 with a page of 10 overflows the window, so the system shows the vertical
    // bar at once and a panel has a bar to cover.
    SCROLLINFO scroll{static_cast<UINT>(sizeof(scroll)), SIF_ALL, 0, 99, 10, 0, 0};
    SetScrollInfo(window, SB_VERT, &scroll, TRUE);
    return window;
}

class SkinScrollbarScreen : public ::testing::Test {
protected:
    SkinScrollbarScreen() {
        // Opens a controls scope only when none is current, so a scope that already exists is
        // reused.
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        host_ = std::make_unique<TestHost>();
        skinData_ = LoadProbeSkinData();
    }
    // The host goes first, so the controls and the skins they own are freed while the skin data
    // they were drawn from still exists.
    ~SkinScrollbarScreen() override {
        host_.reset();
        skinData_.reset();
    }

    // A 220-wide rich edit at 20,20 with only a vertical bar. HandleNeeded creates its window now,
    // so the skin attaches to a live window.
    TRichEdit* AddEdit(int height) {
        auto* edit = host_->Add<TRichEdit>(20, 20, 220, height);
        edit->SetScrollBars(ssVertical);
        edit->HandleNeeded();
        return edit;
    }
    // Forty lines are far more than a 120-high edit shows, so the system shows its vertical bar.
    static void Overflow(TRichEdit& edit) {
        String text;
        for (int i = 0; i < 40; ++i) text += L"Experiência profissional " + IntToStr(i) + L"\r\n";
        edit.SetText(text);
    }
    // The edit owns the skin as its component owner. It is initialised without skin colours or a
    // canvas, and the caller deletes it after RestoreControl.
    TSkinScrollbar* Skin(TRichEdit& edit) {
        auto* skin = new TSkinScrollbar(&edit);
        skin->InitControl(&list_, skinData_.get(), false, nullptr);
        return skin;
    }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<TSkinData> skinData_;
    TTestSkinList list_;
    // Collects the messages of exceptions raised while a test runs. Every test expects it to stay
    // empty.
    ExceptionRecorder exceptions_;
};

TEST_F(SkinScrollbarScreen, AnOverflowingRichEditGetsAPanelOverItsBarRightAboveItGoneWithoutOverflowAndAfterUnskin) {
    TRichEdit* edit = AddEdit(120);
    const HWND window = edit->Handle();
    TSkinScrollbar* skin = Skin(*edit);
    ASSERT_NE(skin->VertBar, nullptr);
    TWScrollbar& panel = *skin->VertBar;
    SCROLLBARINFO info{};
    // The bar counts as shown only when the info can be read and its first state lacks
    // STATE_SYSTEM_INVISIBLE.
    const bool barShown = GetScrollBarInfoSafe(window, OBJID_VSCROLL, info) &&
                          (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
    EXPECT_EQ(panel.Shown, barShown) << "the panel follows the system's bar";
    EXPECT_FALSE(barShown) << "without overflow the rich edit shows no vertical bar";
    EXPECT_FALSE(panel.HandleAllocated() && IsWindowVisible(panel.HandleIfAllocated())) << "no panel without a bar";

    Overflow(*edit);
    // The panel follows the bar only once messages are pumped, so the test waits for it instead of
    // checking right after SetText.
    ASSERT_TRUE(PumpUntil([&] { return panel.Shown && panel.HandleAllocated(); }))
        << "the panel appears once the text overflows";
    ASSERT_TRUE(GetScrollBarInfoSafe(window, OBJID_VSCROLL, info));
    const HWND panelWindow = panel.HandleIfAllocated();
    EXPECT_TRUE(IsWindowVisible(panelWindow));
    EXPECT_TRUE(SameRect(WindowRectOf(panelWindow), info.rcScrollBar))
        << "panel " << Describe(WindowRectOf(panelWindow)) << ", bar " << Describe(info.rcScrollBar);
    // GW_HWNDPREV gives the sibling just above in z-order, so the panel must sit directly over the
    // edit and not further up.
    EXPECT_EQ(GetWindow(window, GW_HWNDPREV), panelWindow) << "the window above the edit is "
                                                           << DescribeWindow(GetWindow(window, GW_HWNDPREV));
    // The panel's extended style must be exactly WS_EX_TOOLWINDOW, with no other extended bits.
    EXPECT_EQ(GetWindowLongPtrW(panelWindow, GWL_EXSTYLE), WS_EX_TOOLWINDOW);

    // What the panel shows: the skin's arrows at both ends, its track below the thumb.
    UpdateWindow(panelWindow);
    auto image = ScreenImage(panelWindow);
    const int length = info.rcScrollBar.bottom - info.rcScrollBar.top;
    // At column 8, five pixels in from each end fall inside the two arrows.
    const auto first = ProbeAt(*image, 8, 5);
    const auto second = ProbeAt(*image, 8, length - 5);
    // xyThumbBottom is measured within the bar. Halfway between it and the lower arrow's top lies
    // on the track: for a length of 120, an ArrowSize of 17 and a thumb bottom of 40, (40 + 120 -
    // 17) / 2 = 71.
    const auto track = ProbeAt(*image, 8, (info.xyThumbBottom + length - panel.ArrowSize) / 2);
    ASSERT_TRUE(first && second && track);
    // Only Element and Frame are compared. The third field is set to zero on both sides.
    EXPECT_EQ((TProbePixel{first->Element, first->Frame, 0}), (TProbePixel{kStrip, 9, 0}));
    EXPECT_EQ((TProbePixel{second->Element, second->Frame, 0}), (TProbePixel{kStrip, 13, 0}));
    EXPECT_EQ(track->Element, kVertTrack);
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);

    // RestoreControl hides the panel at once. Its window is destroyed only after messages are
    // pumped, so the lookup below waits.
    skin->RestoreControl();
    delete skin;
    EXPECT_FALSE(IsWindowVisible(panelWindow));
    EXPECT_TRUE(PumpUntil([&] { return FindWindowExW(GetParent(window), nullptr, L"TWScrollbar", nullptr) == nullptr; }))
        << "a panel is left";
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinScrollbarScreen, AHeaderSectionUnderThePointerShowsTheHotFrameUntilThePointerLeaves) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    const HWND parent = host_->Root().Handle();
    // A plain system header, 360 wide, with three 100-wide sections. Columns 300 to 360 lie past
    // the last section.
    UniqueWindow header(CreateWindowExW(0, WC_HEADERW, L"", WS_CHILD | WS_VISIBLE | HDS_HORZ, 20, 20, 360, 22, parent,
                                        nullptr, GetModuleHandleW(nullptr), nullptr));
    ASSERT_NE(header.get(), nullptr);
    const wchar_t* titles[] = {L"Empresa", L"Cargo", L"Período"};
    for (int i = 0; i < 3; ++i) {
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.cxy = 100;
        item.fmt = HDF_LEFT | HDF_STRING;
        item.pszText = const_cast<wchar_t*>(titles[i]);
        SendMessageW(header.get(), HDM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    auto skin = std::make_unique<TSkinHeader>(nullptr);
    skin->InitHandle(header.get(), skinData_.get(), &list_, nullptr);
    UpdateWindow(header.get());

    // The frame at column x on row 1, or 0 when that pixel is not the header element.
    const auto frameAt = [&](TBitmap& image, int x) {
        const auto pixel = ProbeAt(image, x, 1);
        return pixel && pixel->Element == kHeaderElement ? pixel->Frame : 0;
    };
    // The pointer over the second section.
    POINT over{150, 11};
    ClientToScreen(header.get(), &over);
    SetCursorPos(over.x, over.y);
    // Client x 150 falls in the second section (100..200), so the hot index becomes 1.
    SendMessageW(header.get(), WM_MOUSEMOVE, 0, MAKELPARAM(150, 11));
    EXPECT_EQ(skin->HotIndex, 1);
    auto hot = ScreenImage(header.get());
    EXPECT_EQ(frameAt(*hot, 50), 1);
    EXPECT_EQ(frameAt(*hot, 150), 2);
    EXPECT_EQ(frameAt(*hot, 250), 1);
    EXPECT_EQ(frameAt(*hot, 340), 1) << "the area right of the last section";
    SaveScreenshot(*hot, L"hot");

    // The leave the system reports: Wine reports it for a pointer moved by SetCursorPos only now
    // and then (about one run in three), so the test hands it over itself.
    SetCursorPos(over.x, over.y + 200);
    SendMessageW(header.get(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(skin->HotIndex, -1);
    auto left = ScreenImage(header.get());
    EXPECT_EQ(frameAt(*left, 50), 1);
    EXPECT_EQ(frameAt(*left, 150), 1);
    // The skin is freed before the header window, which UniqueWindow destroys at the end of the
    // scope.
    skin.reset();
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinScrollbarScreen, AListViewsSkinAlsoSkinsItsHeader) {
    auto* view = host_->Add<TTestListView>(20, 20, 260, 150);
    const HWND window = view->Handle();
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 200;
    column.pszText = const_cast<wchar_t*>(L"Curso");
    SendMessageW(window, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    // Forty rows are more than a 150-high view shows, so the vertical bar appears.
    for (int i = 0; i < 40; ++i) {
        String text = L"Curso " + IntToStr(i);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        // The list view copies the item text during the send, so the String can go at the end of
        // the iteration.
        item.pszText = text.data();
        SendMessageW(window, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    auto* skin = new TSkinListView(view);
    skin->InitControl(&list_, skinData_.get(), false, nullptr);
    ASSERT_NE(skin->Header, nullptr);
    // The header skin wraps the list view's own header child and not a new window.
    EXPECT_EQ(skin->Header->Handle(), reinterpret_cast<HWND>(SendMessageW(window, LVM_GETHEADER, 0, 0)));
    ASSERT_NE(skin->VertBar, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return skin->VertBar->Shown; })) << "40 rows overflow the view";
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinScrollbarScreen, APressOnAPanelReachesTheWindowAsAPressOnItsBarEvenWhenItEndsTheSkin) {
    gPresses.clear();
    UniqueWindow target(MakePressTarget(host_->Root().Handle()));
    // Attached by handle with no owner, so this test deletes the skin itself or through the press
    // target.
    auto* skin = new TSkinScrollbarH(nullptr);
    skin->InitHandle(target.get(), skinData_.get(), &list_, nullptr);
    ASSERT_NE(skin->VertBar, nullptr);
    ASSERT_TRUE(skin->VertBar->Shown);
    const HWND panel = skin->VertBar->Handle();
    SCROLLBARINFO info{};
    ASSERT_TRUE(GetScrollBarInfoSafe(target.get(), OBJID_VSCROLL, info));
    EXPECT_TRUE(SameRect(WindowRectOf(panel), info.rcScrollBar))
        << "panel " << Describe(WindowRectOf(panel)) << ", bar " << Describe(info.rcScrollBar);

    // The down arrow: the window gets the press on its bar, in screen coordinates.
    const int length = info.rcScrollBar.bottom - info.rcScrollBar.top;
    // Client point (8, length - 4) on the panel lies in the down arrow. The panel covers the bar
    // exactly, so the forwarded press lands at the same screen point: bar left + 8, bar bottom -
    // 4.
    SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, length - 4));
    ASSERT_EQ(gPresses.size(), 1u);
    EXPECT_EQ(gPresses[0].HitTest, static_cast<WPARAM>(HTVSCROLL));
    EXPECT_EQ(gPresses[0].Point.x, info.rcScrollBar.left + 8);
    EXPECT_EQ(gPresses[0].Point.y, info.rcScrollBar.bottom - 4);
    EXPECT_FALSE(skin->VertBar->Pressed) << "the press is over once the window has handled it";
    // The hot part stays on the second arrow because no move or leave has been reported since the
    // press.
    EXPECT_EQ(skin->VertBar->HotPart, kScrollPartSecondArrow);

    // The window's handling frees the skin and its panels: the panel touches neither afterwards.
    gFreeOnPress = skin;
    // The target deletes the skin while it handles this press. The panel's code after the forward
    // must not reach the freed skin, and its window goes once messages are pumped.
    SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 4));
    EXPECT_EQ(gPresses.size(), 2u);
    EXPECT_EQ(gFreeOnPress, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return IsWindow(panel) == FALSE; })) << "the panel outlived its skin";
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinScrollbarScreen, TheArrowUnderThePointerShowsItsHotFrameUntilThePointerLeaves) {
    UniqueWindow target(MakePressTarget(host_->Root().Handle()));
    auto skin = std::make_unique<TSkinScrollbarH>(nullptr);
    skin->InitHandle(target.get(), skinData_.get(), &list_, nullptr);
    ASSERT_NE(skin->VertBar, nullptr);
    TWScrollbar& panel = *skin->VertBar;
    const HWND window = panel.Handle();
    // Takes a fresh screen image on each call, so every check sees the latest paint.
    const auto frameAt = [&](int x, int y) {
        auto image = ScreenImage(window);
        const auto pixel = ProbeAt(*image, x, y);
        return pixel && pixel->Element == kStrip ? pixel->Frame : 0;
    };
    EXPECT_EQ(frameAt(8, 4), 9);

    POINT over{8, 4};
    ClientToScreen(window, &over);
    SetCursorPos(over.x, over.y);
    // The move message makes the panel work out its hot part from client point 8,4, which is the
    // up arrow. The cursor is moved there too, so the real position agrees.
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(8, 4));
    EXPECT_EQ(panel.HotPart, kScrollPartFirstArrow);
    // Paints the arrow that was invalidated before the capture.
    UpdateWindow(window);
    EXPECT_EQ(frameAt(8, 4), 12) << "the up arrow's hot frame";

    SetCursorPos(over.x - 200, over.y + 200);
    SendMessageW(window, WM_MOUSELEAVE, 0, 0);  // as for the header above
    EXPECT_EQ(panel.HotPart, kScrollPartNone);
    UpdateWindow(window);
    EXPECT_EQ(frameAt(8, 4), 9);
    skin.reset();
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// A stand-alone scroll-bar control: one panel exactly over it and directly above it, drawn
// from the skin, that follows the control when it moves, hides and shows with it, passes a press
// on its arrow to the control and is gone after unskin.
TEST_F(SkinScrollbarScreen, AScrollBarControlIsCoveredByAPanelThatFollowsItAndPassesItsPressesOn) {
    // The control is as wide as the system's vertical bar, so it looks like a plain vertical bar.
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    auto* bar = host_->Add<TTestScrollBar>(20, 20, width, 160);
    bar->SetKind(sbVertical);
    const HWND window = bar->Handle();
    // The range is 0..99 with a page of 10 and the position at 0, so a line step down moves the
    // position to 1.
    SCROLLINFO scroll{static_cast<UINT>(sizeof(scroll)), SIF_ALL, 0, 99, 10, 0, 0};
    SetScrollInfo(window, SB_CTL, &scroll, TRUE);
    auto* skin = new TSkinScControl(bar);
    skin->InitControl(&list_, skinData_.get(), false, nullptr);
    ASSERT_NE(skin->Bar, nullptr);
    TWScrollbar& panel = *skin->Bar;
    ASSERT_TRUE(panel.Shown && panel.HandleAllocated());
    EXPECT_TRUE(panel.Vertical) << "the control's Kind";
    const HWND panelWindow = panel.HandleIfAllocated();
    EXPECT_TRUE(SameRect(WindowRectOf(panelWindow), WindowRectOf(window)))
        << "panel " << Describe(WindowRectOf(panelWindow)) << ", control " << Describe(WindowRectOf(window));
    EXPECT_EQ(GetWindow(window, GW_HWNDPREV), panelWindow);

    UpdateWindow(panelWindow);
    auto image = ScreenImage(panelWindow);
    const auto first = ProbeAt(*image, width / 2, 5);
    const auto second = ProbeAt(*image, width / 2, 160 - 5);
    ASSERT_TRUE(first && second) << "the panel is not drawn from the skin";
    EXPECT_EQ((TProbePixel{first->Element, first->Frame, 0}), (TProbePixel{kStrip, 9, 0}));
    EXPECT_EQ((TProbePixel{second->Element, second->Frame, 0}), (TProbePixel{kStrip, 13, 0}));

    // Moves the control to 80,30 and makes it 120 high. The panel must follow at once, without any
    // pumping.
    bar->SetBounds(80, 30, width, 120);
    EXPECT_TRUE(SameRect(WindowRectOf(panelWindow), WindowRectOf(window)))
        << "moved: panel " << Describe(WindowRectOf(panelWindow)) << ", control " << Describe(WindowRectOf(window));
    bar->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(panelWindow)) << "the panel hides with the control";
    bar->SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(panelWindow)) << "and shows with it";

    // The system's tracking runs inside the press; the release queued before ends it.
    PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(width / 2, 120 - 4));
    // Point y = 116 lies in the down arrow of the now 120-high control. The forwarded press makes
    // one line step, from 0 to 1, before the queued release ends the tracking.
    SendMessageW(panelWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(width / 2, 120 - 4));
    PumpMessages();
    EXPECT_EQ(GetScrollPos(window, SB_CTL), 1);
    EXPECT_EQ(bar->ScrollCodes, (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_FALSE(panel.Pressed);
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);

    skin->RestoreControl();
    delete skin;
    EXPECT_TRUE(PumpUntil([&] { return FindWindowExW(GetParent(window), nullptr, L"TWScrollbar", nullptr) == nullptr; }))
        << "a panel is left";
    EXPECT_TRUE(exceptions_.Messages.empty());
}

// The frame of a scrolling control with both bars is painted whole: the skin's border, the panels
// over the bars, and the corner between them in the skin's face colour, wherever it was stale.
TEST_F(SkinScrollbarScreen, AScrollingControlsFrameIsPaintedWholeAroundThePanelsOverItsBars) {
    TRichEdit* edit = AddEdit(120);
    // Both bars, and no word wrap, so long lines overflow sideways as well as down.
    edit->SetScrollBars(ssBoth);
    edit->SetWordWrap(false);
    const HWND window = edit->Handle();
    TSkinScrollbar* skin = Skin(*edit);
    String text;
    for (int i = 0; i < 40; ++i) text += L"Experiência profissional " + IntToStr(i) + L", de longa data e bem descrita\r\n";
    edit->SetText(text);
    ASSERT_TRUE(skin->DrawBorder);
    ASSERT_TRUE(skin->HorzBar != nullptr && skin->VertBar != nullptr);
    ASSERT_TRUE(PumpUntil([&] { return skin->HorzBar->Shown && skin->VertBar->Shown; })) << "the edit shows both bars";

    const RECT outer = WindowRectOf(window);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    SCROLLBARINFO horizontal{}, vertical{};
    ASSERT_TRUE(GetScrollBarInfoSafe(window, OBJID_HSCROLL, horizontal));
    ASSERT_TRUE(GetScrollBarInfoSafe(window, OBJID_VSCROLL, vertical));
    // Moves a screen rectangle into window-relative coordinates, the space of the pixels in
    // WindowImage.
    auto local = [&](RECT r) {
        OffsetRect(&r, -outer.left, -outer.top);
        return r;
    };
    const RECT hbar = local(horizontal.rcScrollBar), vbar = local(vertical.rcScrollBar);
    // The corner takes the vertical bar's columns and the horizontal bar's rows.
    const RECT corner{vbar.left, hbar.top, vbar.right, hbar.bottom};
    RECT client{};
    GetClientRect(window, &client);
    // The client area is mapped to screen and then to window-relative coordinates. Its pixels are
    // skipped, because only the frame is checked.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    client = local(client);

    // Marks the pixels the frame paint did not reach.
    constexpr COLORREF stale = RGB(255, 0, 255);
    // Fills the whole window, frame included, through a window DC. RDW_FRAME with RDW_UPDATENOW
    // then repaints the frame before the capture. The inner block releases the DC and the brush
    // before the redraw.
    auto repaintFrame = [&] {
        {
            const UniqueWindowDC dc = WindowDC(window);
            const UniqueBrush brush(CreateSolidBrush(stale));
            const RECT all{0, 0, width, height};
            FillRect(dc.get(), &all, brush.get());
        }
        RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return WindowImage(window);
    };
    auto inside = [](const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
    // Counts stale pixels outside the client area and outside every skipped rectangle.
    auto stalePixels = [&](TBitmap& image, const std::vector<RECT>& skipped) {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool skip = inside(client, x, y);
                for (const RECT& r : skipped) skip = skip || inside(r, x, y);
                if (!skip && ColorToRGB(DibPixel(image, x, y)) == stale) ++count;
            }
        return count;
    };

    auto image = repaintFrame();
    // The bar areas are skipped here because the panels are separate windows over them, so the
    // edit's own image need not show them painted.
    EXPECT_EQ(stalePixels(*image, {hbar, vbar}), 0) << "frame pixels left unpainted";
    // The left edge at mid-height is part of the border, drawn in the skin's shadow colour.
    EXPECT_EQ(ColorToRGB(DibPixel(*image, 0, height / 2)), ColorToRGB(skinData_->Description().Colours.ButtonShadow));
    EXPECT_EQ(ColorToRGB(DibPixel(*image, (corner.left + corner.right) / 2, (corner.top + corner.bottom) / 2)),
              ColorToRGB(skinData_->Description().Colours.ButtonFace))
        << "the corner between the bars";

    // A bar no panel covers is the system's to paint.
    skin->VertBar->HidePanel();
    image = repaintFrame();
    EXPECT_EQ(stalePixels(*image, {}), 0) << "the uncovered bar was left unpainted";
    EXPECT_TRUE(exceptions_.Messages.empty());
}

}  // namespace
