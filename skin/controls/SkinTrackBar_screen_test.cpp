/*
 * Screen tests for TSkinTrackBar that paint a real track bar with a probe skin and decode the
 * screen pixels back into element, zone and frame. Each test hosts a TTestTrackBar, a track bar
 * made as a framework control so that its parent hands notifications back to it. The first two
 * tests set the range to 0..10 and the position to 8, attach the skin, repaint, and read the
 * screen image. They check that the channel's caps and middle come from the Track image and the
 * thumb from its element's frame 2, for a lying bar and then a standing one. The third sends
 * custom-draw notifications by hand.
 */
#include "skin/controls/SkinTrackBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/ControlsScope.h"
#include "skin/window/SkinData.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"

#include <commctrl.h>  // after the Windows headers

namespace {

constexpr int kProgressElement = 12;  // the probe skin's row of progress.bmp, given to [Track] here
constexpr int kThumbElement = 31;     // trackthumbh.bmp

// Decodes the screen pixel at x, y. ColorToRGB first turns the TColor into a plain RGB value, and
// the result is empty when the colour decodes to no probe pixel.
std::optional<TProbePixel> ProbeAt(TBitmap& image, int x, int y) {
    return DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y))));
}

// A track bar as a framework control: its parent hands its notifications back to it.
class TTestTrackBar : public TWinControl {
    FV_CLASS(TTestTrackBar, TWinControl)
public:
    explicit TTestTrackBar(TComponent* owner) : TWinControl(owner) {}
    bool Vertical = false;

protected:
    // The common-control bar classes are registered before the window is subclassed to
    // TRACKBAR_CLASSW. TBS_AUTOTICKS gives the control ticks of its own to draw. Vertical is read
    // only here, so it must be set before the handle is made.
    void CreateParams(TCreateParams& params) override {
        InitCommonControlClasses(ICC_BAR_CLASSES);
        TWinControl::CreateParams(params);
        CreateSubClass(params, TRACKBAR_CLASSW);
        params.Style |= TBS_AUTOTICKS | (Vertical ? TBS_VERT : 0);
    }
};

class SkinTrackBarScreen : public ::testing::Test {
protected:
    SkinTrackBarScreen() {
        // A controls scope is created only when none is active, so a test run inside an outer
        // scope shares that one.
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        host_ = std::make_unique<TestHost>();
    }
    // The host, with its controls and their skins, is released in the destructor body. This
    // happens before list_ and exceptions_, which are declared later and so would otherwise be
    // destroyed first.
    ~SkinTrackBarScreen() override { host_.reset(); }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    TTestSkinList list_;
    ExceptionRecorder exceptions_;
};

TEST_F(SkinTrackBarScreen, ChannelAndThumbComeFromTheSkinTheTicksFromTheControl) {
    TProbeSkinOptions options;
    // Track uses progress.bmp with 3-pixel caps at each end. Along the channel, zones 1, 2 and 3
    // then mark the left cap, the middle and the right cap.
    options.Settings = {{"Track", "Image", "progress.bmp"}, {"Track", "LeftWidth", "3"}, {"Track", "RightWidth", "3"}};
    const auto skinData = LoadProbeSkinData(options);
    auto* bar = host_->Add<TTestTrackBar>(20, 20, 240, 40);
    bar->HandleNeeded();
    const HWND window = bar->Handle();
    // With a range of 0..10 and position 8, the thumb sits towards the far end, clear of the left
    // cap and middle that are sampled below. The assert after the rectangles guards this.
    SendMessageW(window, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessageW(window, TBM_SETPOS, TRUE, 8);
    // The skin is created with the bar as its owner.
    auto* skin = new TSkinTrackBar(bar);
    skin->InitControl(&list_, skinData.get(), false, nullptr);
    bar->Repaint();
    auto image = ScreenImage(window);

    RECT channel{}, thumb{};
    SendMessageW(window, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(window, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    ASSERT_LT(channel.left + 20, thumb.left) << "the thumb is off the channel's start";
    // One row inside the channel's top edge, where all three slices show.
    const int y = channel.top + 1;
    const auto at = [&](int x) {
        const auto p = ProbeAt(*image, x, y);
        EXPECT_TRUE(p.has_value() && p->Element == kProgressElement) << "channel at " << x << "," << y;
        return p ? p->Zone : -1;
    };
    // channel.left + 1 lies in the 3-pixel left cap and + 10 lies past it. Because right is
    // exclusive, right - 2 is the second-to-last column and falls in the right cap.
    EXPECT_EQ(at(channel.left + 1), 1) << "the left cap, unstretched";
    EXPECT_EQ(at(channel.left + 10), 2) << "the middle";
    EXPECT_EQ(at(channel.right - 2), 3) << "the right cap";

    // The centre of the thumb rectangle must show the thumb element's frame 2.
    const auto middle = ProbeAt(*image, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    ASSERT_TRUE(middle.has_value()) << "the thumb";
    EXPECT_EQ(middle->Element, kThumbElement);
    EXPECT_EQ(middle->Frame, 2);
    SaveScreenshot(*WindowImage(host_->Window()));
    // No exception may have been recorded while the skin painted.
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinTrackBarScreen, AVerticalBarsChannelAndThumbComeFromTheStandingImages) {
    TProbeSkinOptions options;
    // The vertical thumb uses trackthumbh.bmp too, so kThumbElement still identifies it on screen.
    options.Settings = {{"TRACKVERT", "Image", "progress.bmp"},
                        {"TRACKVERT", "TopHeight", "3"},
                        {"TRACKVERT", "BottomHeight", "3"},
                        {"Trackbar.ThumbVert", "Image", "trackthumbh.bmp"}};
    const auto skinData = LoadProbeSkinData(options);
    // The style is read when the window is made, which joining the parent does.
    auto* bar = new TTestTrackBar(&host_->Root());
    // Set before SetParent makes the window, because CreateParams reads it then.
    bar->Vertical = true;
    bar->SetBounds(20, 20, 40, 240);
    bar->SetParent(&host_->Root());
    const HWND window = bar->Handle();
    SendMessageW(window, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendMessageW(window, TBM_SETPOS, TRUE, 8);
    auto* skin = new TSkinTrackBar(bar);
    skin->InitControl(&list_, skinData.get(), false, nullptr);
    bar->Repaint();
    auto image = ScreenImage(window);

    RECT thumb{};
    SendMessageW(window, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The channel stands in the column of the thumb, from near the top to near the bottom.
    const int x = (thumb.left + thumb.right) / 2;
    int top = -1, bottom = -1;
    // Scans the thumb's column from top to bottom and keeps the first and last rows showing the
    // channel element. Rows covered by the thumb or anything else are skipped.
    for (int y = 0; y < bar->Height(); ++y) {
        const auto p = ProbeAt(*image, x, y);
        if (!p || p->Element != kProgressElement) continue;
        if (top == -1) top = y;
        bottom = y;
    }
    ASSERT_NE(top, -1) << "no channel in the thumb's column";
    EXPECT_LT(top, thumb.top);
    EXPECT_GT(bottom, bar->Height() / 2) << "the channel reaches down the bar";
    // The ends of the run must fall in the cap zones: 1 to 3 at the top and 5 to 7 at the bottom.
    const int topZone = ProbeAt(*image, x, top)->Zone, bottomZone = ProbeAt(*image, x, bottom)->Zone;
    EXPECT_TRUE(topZone >= 1 && topZone <= 3) << "the top cap, zone " << topZone;
    EXPECT_TRUE(bottomZone >= 5 && bottomZone <= 7) << "the bottom cap, zone " << bottomZone;
    const auto middle = ProbeAt(*image, x, (thumb.top + thumb.bottom) / 2);
    ASSERT_TRUE(middle.has_value()) << "the thumb";
    EXPECT_EQ(middle->Element, kThumbElement);
    EXPECT_EQ(middle->Frame, 2);
    SaveScreenshot(*WindowImage(host_->Window()));
}

// Sends NM_CUSTOMDRAW straight to the bar as WM_NOTIFY. With the bar as sender, prepaint gets
// CDRF_NOTIFYITEMDRAW and the tick item gets CDRF_DODEFAULT. With the host window as sender, the
// message goes on down the chain, and whatever answer comes back must not be CDRF_NOTIFYITEMDRAW.
TEST_F(SkinTrackBarScreen, OnlyTheBarsOwnCustomDrawIsAnswered) {
    const auto skinData = LoadProbeSkinData();
    auto* bar = host_->Add<TTestTrackBar>(20, 20, 240, 40);
    bar->HandleNeeded();
    auto* skin = new TSkinTrackBar(bar);
    skin->InitControl(&list_, skinData.get(), false, nullptr);
    NMCUSTOMDRAW draw{};
    // hdr is filled as hwndFrom, idFrom, code.
    draw.hdr = {bar->Handle(), 0, static_cast<UINT>(NM_CUSTOMDRAW)};
    draw.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(SendMessageW(bar->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), CDRF_NOTIFYITEMDRAW);
    draw.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.dwItemSpec = TBCD_TICS;
    EXPECT_EQ(SendMessageW(bar->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), CDRF_DODEFAULT);
    draw.hdr.hwndFrom = host_->Window();  // someone else's drawing (a tool tip's, say)
    draw.dwDrawStage = CDDS_PREPAINT;
    EXPECT_NE(SendMessageW(bar->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw)), CDRF_NOTIFYITEMDRAW);
}

}  // namespace
