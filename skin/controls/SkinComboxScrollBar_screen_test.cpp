/*
 * Screen tests for TComboxScrollBar. The first drops a real combo box's list and reads the bar's
 * pixels back through the probe skin's colours, before and after a scroll and a second drop. The
 * others attach the skin to a plain window whose procedure records every WM_VSCROLL. They queue a
 * move and then a release or a cancel before sending a press on the thumb, and count the requests
 * the drag loop sends. The fixture creates a controls scope only when none exists, loads the probe
 * skin and clears the record.
 */
#include "skin/controls/SkinComboxScrollBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/controls/ControlsScope.h"
#include "framework/rtl/Format.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinSupport.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"

namespace {

constexpr int kStrip = 20;  // the probe skin's rows
constexpr int kVertTrack = 22;
constexpr int kVertThumb = 24;
constexpr UINT kCancelFromInside = WM_APP + 7;  // the target sends itself WM_CANCELMODE

// A window with a vertical scroll bar that records the scroll requests it gets.
struct TScrollRecord {
    int Code;
    int Pos;
};
// Shared by RecordingProc and the tests; the fixture clears it, and so does each drag case.
std::vector<TScrollRecord> gScrolls;

LRESULT CALLBACK RecordingProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_VSCROLL) {
        // The position is read back as a signed short, matching how the loop packs it.
        gScrolls.push_back({LOWORD(wParam), static_cast<short>(HIWORD(wParam))});
        return 0;
    }
    // Lets a posted message raise WM_CANCELMODE as a sent message while the drag loop dispatches
    // it.
    if (msg == kCancelFromInside) {
        SendMessageW(window, WM_CANCELMODE, 0, 0);
        return 0;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

HWND MakeScrollingWindow(HWND parent) {
    // The class is registered only on the first call; later windows reuse it.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ScrollDragTarget";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        return RegisterClassW(&wc);
    }();
    (void)atom;
    // WS_VSCROLL gives the non-client vertical bar that GetScrollBarInfo and DragThumb work on.
    return CreateWindowExW(0, L"ScrollDragTarget", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 20, 20, 160, 200,
                           parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Counts the recorded requests with one scroll code.
int Count(int code) {
    int n = 0;
    for (const TScrollRecord& r : gScrolls) n += r.Code == code ? 1 : 0;
    return n;
}

// Empty when the pixel's colour decodes to no probe element.
std::optional<TProbePixel> ProbeAt(TBitmap& image, int x, int y) {
    return DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y))));
}

class ComboxScrollBarScreen : public ::testing::Test {
protected:
    ComboxScrollBarScreen() {
        // A scope is created only when none is active, so one created outside the test is reused.
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        host_ = std::make_unique<TestHost>();
        skinData_ = LoadProbeSkinData();
        gScrolls.clear();
    }
    // The skin goes first, while the windows and skin data it refers to still exist.
    ~ComboxScrollBarScreen() override {
        skin_.reset();
        host_.reset();
        skinData_.reset();
    }
    // Replaces any earlier skin and hooks the window by handle, with list_ receiving the skin.
    void Attach(HWND window) {
        skin_ = std::make_unique<TComboxScrollBar>(nullptr);
        skin_->InitHandle(window, skinData_.get(), &list_, nullptr);
    }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<TSkinData> skinData_;
    TTestSkinList list_;
    std::unique_ptr<TComboxScrollBar> skin_;
    ExceptionRecorder exceptions_;
};

TEST_F(ComboxScrollBarScreen, ADropListsBarIsPaintedFromTheSkin) {
    UniqueWindow combo(CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 20,
                                       20, 200, 300, host_->Root().Handle(), nullptr, GetModuleHandleW(nullptr),
                                       nullptr));
    ASSERT_NE(combo.get(), nullptr);
    // Twenty-six items overflow the dropped list, so it gets a visible vertical bar.
    for (int i = 0; i < 26; ++i) {
        const String item = L"Idioma " + IntToStr(i + 1);
        SendMessageW(combo.get(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    COMBOBOXINFO info{};
    ASSERT_TRUE(GetComboBoxInfoSafe(combo.get(), info));
    ASSERT_NE(info.hwndList, nullptr);
    Attach(info.hwndList);
    SendMessageW(combo.get(), CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(info.hwndList) != FALSE; })) << "the list never dropped";
    PumpMessages();
    SCROLLBARINFO bar{};
    ASSERT_TRUE(GetScrollBarInfoSafe(info.hwndList, OBJID_VSCROLL, bar));
    ASSERT_EQ(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u) << "26 items overflow the list";
    RECT window{};
    GetWindowRect(info.hwndList, &window);
    auto image = WindowImage(info.hwndList);
    // The sampling column is the bar's middle in window coordinates, the same translation
    // PaintControl uses.
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2 - window.left;
    const int top = bar.rcScrollBar.top - window.top;
    const int bottom = bar.rcScrollBar.bottom - window.top;
    const auto at = [&](int y) {
        const auto pixel = ProbeAt(*image, x, y);
        // Only element and frame are compared; the third field is set to 0 on both sides.
        return pixel ? TProbePixel{pixel->Element, pixel->Frame, 0} : TProbePixel{0, 0, 0};
    };
    EXPECT_EQ(at(top + 4), (TProbePixel{kStrip, 9, 0})) << "the up arrow";
    EXPECT_EQ(at(bottom - 4), (TProbePixel{kStrip, 13, 0})) << "the down arrow";
    EXPECT_EQ(at(top + bar.xyThumbTop + 1).Element, kVertThumb) << "the thumb, in its normal frame";
    EXPECT_EQ(at(top + bar.xyThumbTop + 1).Frame, 1);
    // The track is sampled halfway between the thumb's bottom and the start of the down arrow.
    EXPECT_EQ(at((top + bar.xyThumbBottom + bottom - skin_->ArrowSize) / 2).Element, kVertTrack);
    SaveScreenshot(*image);

    // A scroll repaints the bar at once (the system may never send the list message for it), with
    // its thumb where it now stands, not as it was last painted.
    SendMessageW(info.hwndList, WM_VSCROLL, SB_BOTTOM, 0);
    // After SB_BOTTOM the bar is read again to find where the thumb now stands.
    SCROLLBARINFO scrolled{};
    ASSERT_TRUE(GetScrollBarInfoSafe(info.hwndList, OBJID_VSCROLL, scrolled));
    ASSERT_GT(scrolled.xyThumbTop, bar.xyThumbTop + 1) << "the thumb moves down to the end";
    image = WindowImage(info.hwndList);
    EXPECT_EQ(at(top + scrolled.xyThumbTop + 1).Element, kVertThumb) << "the thumb after the scroll";
    // Showing the track at the old thumb spot proves the cached image was rebuilt, not reused.
    EXPECT_EQ(at(top + bar.xyThumbTop + 1).Element, kVertTrack) << "the track where the thumb stood";
    // Dropped again, the list shows the bar as it stands.
    SendMessageW(combo.get(), CB_SHOWDROPDOWN, FALSE, 0);
    // Selecting the first item scrolls the list back to the top before the next drop.
    SendMessageW(combo.get(), CB_SETCURSEL, 0, 0);
    SendMessageW(combo.get(), CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(info.hwndList) != FALSE; })) << "the list never dropped again";
    PumpMessages();
    SCROLLBARINFO again{};
    ASSERT_TRUE(GetScrollBarInfoSafe(info.hwndList, OBJID_VSCROLL, again));
    image = WindowImage(info.hwndList);
    EXPECT_EQ(at(top + again.xyThumbTop + 1).Element, kVertThumb) << "the thumb of the list dropped again";
    // The 2-pixel margin makes sure the two thumb positions don't overlap, so the midpoint falls
    // on the track.
    ASSERT_LT(again.xyThumbBottom + 2, scrolled.xyThumbBottom) << "at the first item, the thumb is back at the top";
    EXPECT_EQ(at(top + (again.xyThumbBottom + scrolled.xyThumbBottom) / 2).Element, kVertTrack)
        << "the track where the thumb stood before";
    SendMessageW(combo.get(), CB_SHOWDROPDOWN, FALSE, 0);
    // The skin is released before the combo box window is destroyed.
    skin_.reset();
    EXPECT_TRUE(exceptions_.Messages.empty());
}

struct TDragCase {
    const char* Name;
    int Page;
    int Dy;
};

TEST_F(ComboxScrollBarScreen, DraggingTheThumbScrollsToThePositionTheThumbStandsForAndEndsOnce) {
    // A page of 10 and a page of 0 cover both thumb sizes; 1000 drags past the end, and -50 drags
    // above the start, where the position stays 0.
    const TDragCase cases[] = {{"with a page", 10, 30}, {"without a page", 0, 30}, {"past the end", 10, 1000},
                               {"back above the start", 10, -50}};
    for (const TDragCase& c : cases) {
        SCOPED_TRACE(c.Name);
        gScrolls.clear();
        UniqueWindow target(MakeScrollingWindow(host_->Root().Handle()));
        // Range 0 to 99; SIF_DISABLENOSCROLL keeps the bar shown even when it can't scroll.
        SCROLLINFO scroll{static_cast<UINT>(sizeof(scroll)), SIF_ALL | SIF_DISABLENOSCROLL, 0, 99, static_cast<UINT>(c.Page), 0, 0};
        SetScrollInfo(target.get(), SB_VERT, &scroll, TRUE);
        Attach(target.get());
        SCROLLBARINFO bar{};
        ASSERT_TRUE(GetScrollBarInfoSafe(target.get(), OBJID_VSCROLL, bar));
        const int thumbLength = bar.xyThumbBottom - bar.xyThumbTop;
        ASSERT_GT(thumbLength, 0);
        // The press lands in the thumb's middle, in screen coordinates.
        POINT press{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                    bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
        // The real pointer stays where the press was: a move the system makes up has no effect.
        SetCursorPos(press.x, press.y);
        POINT moved{press.x, press.y + c.Dy};
        ScreenToClient(target.get(), &moved);
        // The move and the release are posted before the press is sent, so they wait in the queue
        // when DragThumb's loop starts peeking.
        PostMessageW(target.get(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(moved.x, moved.y));
        PostMessageW(target.get(), WM_LBUTTONUP, 0, MAKELPARAM(moved.x, moved.y));
        SendMessageW(target.get(), WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(press.x, press.y));
        // Delivers the SB_ENDSCROLL the loop posted on its way out.
        PumpMessages();

        const int track = bar.rcScrollBar.bottom - bar.rcScrollBar.top - 2 * skin_->ArrowSize;
        // The expected position comes from the same geometry DragThumb uses: thumb start minus the
        // arrow, plus the drag.
        const int expected = DraggedListPosition(bar.xyThumbTop - skin_->ArrowSize + c.Dy, track, thumbLength,
                                                 {0, 99, c.Page, 0});
        // When the target position is 0 the loop never moves off its starting position, so no
        // SB_THUMBTRACK goes out.
        if (expected != 0) {
            ASSERT_EQ(Count(SB_THUMBTRACK), 1);
            EXPECT_EQ(gScrolls.front().Pos, expected);
        } else {
            EXPECT_EQ(Count(SB_THUMBTRACK), 0) << "the position never changed";
        }
        // The release sends exactly one final position, equal to the last tracked one.
        ASSERT_EQ(Count(SB_THUMBPOSITION), 1);
        EXPECT_EQ(Count(SB_ENDSCROLL), 1);
        // SB_ENDSCROLL is posted while the others are sent, so it is recorded last.
        EXPECT_EQ(gScrolls.back().Code, SB_ENDSCROLL);
        for (const TScrollRecord& r : gScrolls) {
            if (r.Code == SB_THUMBPOSITION) {
                EXPECT_EQ(r.Pos, expected);
            }
        }
        EXPECT_NE(GetCapture(), target.get()) << "the capture is given back";
        // Each case frees its skin before its target window is destroyed at the end of the
        // iteration.
        skin_.reset();
    }
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(ComboxScrollBarScreen, ACancelledDragEndsTheLoopWithOneEndScrollAndNoFinalPosition) {
    UniqueWindow target(MakeScrollingWindow(host_->Root().Handle()));
    SCROLLINFO scroll{static_cast<UINT>(sizeof(scroll)), SIF_ALL, 0, 99, 10, 0, 0};
    SetScrollInfo(target.get(), SB_VERT, &scroll, TRUE);
    Attach(target.get());
    SCROLLBARINFO bar{};
    ASSERT_TRUE(GetScrollBarInfoSafe(target.get(), OBJID_VSCROLL, bar));
    POINT press{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2};
    SetCursorPos(press.x, press.y);
    POINT moved{press.x, press.y + 30};
    ScreenToClient(target.get(), &moved);
    PostMessageW(target.get(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(moved.x, moved.y));
    // The loop's generic branch dispatches this message; RecordingProc then sends WM_CANCELMODE,
    // which BeforeProc turns into dragEnded_.
    PostMessageW(target.get(), kCancelFromInside, 0, 0);
    SendMessageW(target.get(), WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(press.x, press.y));
    // Back here: the loop has ended without a release.
    PumpMessages();
    // The queued move still produces its one track request before the cancel arrives.
    EXPECT_EQ(Count(SB_THUMBTRACK), 1);
    // No release was seen, so no final position is sent.
    EXPECT_EQ(Count(SB_THUMBPOSITION), 0);
    EXPECT_EQ(Count(SB_ENDSCROLL), 1);
    EXPECT_NE(GetCapture(), target.get());
    skin_.reset();
    EXPECT_TRUE(exceptions_.Messages.empty());
}

}  // namespace
