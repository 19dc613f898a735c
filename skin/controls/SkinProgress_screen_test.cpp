/*
 * Screen tests of TSkinProgress drawn with a probe skin, whose pixels ProbeAt decodes back into an
 * element and a frame. A TReportingProgressBar answers the position and range messages with
 * whatever values are set on it, so the skin's clamping can be checked with values a system bar
 * would refuse. Each case puts a bar in the fixture's host, attaches a skin, repaints it and
 * counts probe pixels along the bar's middle line. The last test compares a skin reused across
 * many paints with a new skin's first paint, byte for byte.
 */
#include "skin/controls/SkinProgress.h"

#include <gtest/gtest.h>

#include <cstring>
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

constexpr int kProgressElement = 12;  // the probe skin's rows of progress.bmp and progresschunk.bmp
constexpr int kChunkElement = 13;

// The pixel goes through ColorToRGB before it is decoded; the result is empty when the colour is
// no probe colour, which the tests assert against.
std::optional<TProbePixel> ProbeAt(TBitmap& image, int x, int y) {
    return DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y))));
}

// A progress bar that reports the position and maximum it is given, whatever its range: the
// values another library's bar or a careless caller may leave it with.
class TReportingProgressBar : public TWinControl {
    FV_CLASS(TReportingProgressBar, TWinControl)
public:
    explicit TReportingProgressBar(TComponent* owner) : TWinControl(owner) {}
    bool Vertical = false;
    int Position = 0;
    int Maximum = 100;

    void WndProc(TMessage& message) override {
        if (message.Msg == PBM_GETPOS) {
            message.Result = Position;
            return;
        }
        if (message.Msg == PBM_GETRANGE) {
            // A nonzero WParam asks for the low limit of the range, which is always 0 here; a zero
            // WParam asks for the high limit, which is Maximum.
            message.Result = message.WParam != 0 ? 0 : Maximum;
            return;
        }
        TWinControl::WndProc(message);
    }

protected:
    // The window is a subclassed system progress bar, and PBS_VERTICAL is added only here, so
    // Vertical has to be set before the handle is made.
    void CreateParams(TCreateParams& params) override {
        InitCommonControlClasses(ICC_PROGRESS_CLASS);
        TWinControl::CreateParams(params);
        CreateSubClass(params, PROGRESS_CLASSW);
        if (Vertical) params.Style |= PBS_VERTICAL;
    }
};

class SkinProgressScreen : public ::testing::Test {
protected:
    SkinProgressScreen() {
        // A scope is made only when none is current, so a test that already runs inside one shares
        // it.
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        host_ = std::make_unique<TestHost>();
    }
    // The host and its controls go first, before the skin list and the exception recorder they may
    // still use.
    ~SkinProgressScreen() override { host_.reset(); }

    TReportingProgressBar* Bar(TSkinData& skinData, bool vertical, int position, int maximum) {
        // The style is read when the window is made, which joining the parent does.
        auto* bar = new TReportingProgressBar(&host_->Root());
        bar->Vertical = vertical;
        // Whichever way the bar lies, it is 200 pixels along its axis, so each case's Extent is
        // counted out of 200 pixels.
        bar->SetBounds(20, 20, vertical ? 20 : 200, vertical ? 200 : 20);
        bar->SetParent(&host_->Root());
        // The skin reads these values through PBM_GETPOS and PBM_GETRANGE when it paints, so they
        // reach it without any message being sent to the bar.
        bar->Position = position;
        bar->Maximum = maximum;
        bar->HandleNeeded();
        auto* skin = new TSkinProgress(bar);
        skin->InitControl(&list_, &skinData, false, nullptr);
        bar->Repaint();
        return bar;
    }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    TTestSkinList list_;
    ExceptionRecorder exceptions_;
};

TEST_F(SkinProgressScreen, TheBarReachesAsFarAsThePositionGoesAndNeverBeyondTheControl) {
    // Background and bar as frames 1 and 2 of one strip.
    TProbeSkinOptions options;
    options.Frames["progress"] = 2;
    options.Settings = {{"Progress", "Style", "0"}};
    const auto skinData = LoadProbeSkinData(options);
    struct TCase {
        const char* Name;
        bool Vertical;
        int Position, Maximum, Extent;
    };
    // Expected extents, traced: 50 of 100 gives MulDiv(200, 50, 100) = 100; 250 of 100 gives 500,
    // kept to 200; -30 gives -60, kept to 0; maximum 0 makes MulDiv return -1, kept to 0; the
    // vertical 25 of 100 gives 50.
    const TCase cases[] = {
        {"empty", false, 0, 100, 0},
        {"half", false, 50, 100, 100},
        {"full", false, 100, 100, 200},
        {"beyond the maximum", false, 250, 100, 200},
        {"below 0", false, -30, 100, 0},
        {"maximum 0", false, 50, 0, 0},
        {"vertical, a quarter", true, 25, 100, 50},
        {"vertical, beyond the maximum", true, 101, 100, 200},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TReportingProgressBar* bar = Bar(*skinData, c.Vertical, c.Position, c.Maximum);
        auto image = ScreenImage(bar->Handle());
        // Along the middle line, from where the bar starts: the left end, or the bottom of a
        // vertical bar.
        int barPixels = 0, background = 0, firstBackground = -1;
        // For a vertical bar, y = 199 - i, so the walk goes from the bottom upwards, the same way
        // the bar grows.
        for (int i = 0; i < 200; ++i) {
            const auto p = c.Vertical ? ProbeAt(*image, 10, 199 - i) : ProbeAt(*image, i, 10);
            ASSERT_TRUE(p.has_value() && p->Element == kProgressElement) << "pixel " << i << " shows no progress frame";
            // Every bar pixel has to come before the first background pixel, so the bar is one
            // unbroken run from its start.
            if (p->Frame == 2) {
                EXPECT_EQ(firstBackground, -1) << "bar pixel " << i << " after the background began";
                ++barPixels;
            } else {
                if (firstBackground == -1) firstBackground = i;
                ++background;
            }
        }
        EXPECT_EQ(barPixels, c.Extent);
        EXPECT_EQ(background, 200 - c.Extent);
        // Only the vertical case at 101 is saved as a screenshot.
        if (c.Position == 101) SaveScreenshot(*WindowImage(host_->Window()));
        // Each case deletes its bar, so the next case's bar lies alone at the same place.
        delete bar;
    }
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinProgressScreen, OurSkinsChunksFillTheBarInsideTheBackgroundsEdge) {
    const auto skinData = LoadProbeSkinData();  // Style 1: chunks, not tiled
    // With our skin the chunks stay 2 pixels inside each end of the 200-pixel background: 50 of
    // 100 gives 100 chunk pixels, and a full bar gives 196 = 200 - 4, not 200.
    for (const auto& [position, extent] : {std::pair{0, 0}, {50, 100}, {100, 196}}) {
        SCOPED_TRACE(position);
        TReportingProgressBar* bar = Bar(*skinData, false, position, 100);
        auto image = ScreenImage(bar->Handle());
        int chunk = 0;
        for (int x = 0; x < 200; ++x) {
            const auto p = ProbeAt(*image, x, 10);
            ASSERT_TRUE(p.has_value()) << x;
            if (p->Element == kChunkElement) {
                EXPECT_GE(x, 2);
                EXPECT_LT(x, 198) << "the chunks stay off the background's right edge";
                ++chunk;
            } else {
                // Every pixel that is not a chunk has to be the background frame.
                EXPECT_EQ(p->Element, kProgressElement) << x;
            }
        }
        EXPECT_EQ(chunk, extent);
        if (position == 50) SaveScreenshot(*WindowImage(host_->Window()));
        delete bar;
    }
}

// The skin keeps its bitmaps from paint to paint: a paint after others, of other positions and
// sizes, leaves the image a new skin's first paint leaves, byte for byte: our skin's chunks,
// tiled chunks, and tiled frames with magenta corners.
TEST_F(SkinProgressScreen, APaintAfterOthersLeavesWhatAFirstPaintLeaves) {
    // The three skins cover our skin's chunks, tiled chunks, and tiled frames whose rounded
    // entries leave magenta corners to be keyed out.
    TProbeSkinOptions tiledChunks;
    tiledChunks.Settings = {{"Progress.Chunk", "Tile", "1"}};
    TProbeSkinOptions tiledFrames;
    tiledFrames.Frames["progress"] = 2;
    tiledFrames.RoundedEntries = {"progress"};
    tiledFrames.Settings = {{"Progress", "Style", "0"}, {"Progress", "Tile", "1"}};
    const std::pair<const char*, std::unique_ptr<TSkinData>> skins[] = {
        {"our skin", LoadOurSkinData()},
        {"tiled chunks", LoadProbeSkinData(tiledChunks)},
        {"tiled frames", LoadProbeSkinData(tiledFrames)},
    };
    // make attaches a skin but does not repaint; image paints straight into a 24-bit bitmap and
    // flushes GDI so the bits are complete before they are compared.
    const auto make = [&](TSkinData& skinData, int width, int height, int position) {
        auto* bar = new TReportingProgressBar(&host_->Root());
        bar->SetBounds(20, 20, width, height);
        bar->SetParent(&host_->Root());
        bar->Position = position;
        bar->HandleNeeded();
        auto* skin = new TSkinProgress(bar);
        skin->InitControl(&list_, &skinData, false, nullptr);
        return std::pair{bar, skin};
    };
    const auto image = [](TSkinProgress& skin, int width, int height) {
        auto painted = std::make_unique<TBitmap>(width, height, pf24bit);
        skin.PaintControl(painted->Canvas().Handle(), Rect(0, 0, width, height));
        GdiFlush();
        return painted;
    };
    struct TState {
        int Width, Height, Position;
    };
    for (const auto& [name, skinData] : skins) {
        ASSERT_TRUE(skinData) << name;
        auto [kept, keptSkin] = make(*skinData, 200, 20, 0);
        // The sizes shrink as far as 60 wide and grow again, so anything the skin keeps in image_
        // or part_ from a larger or differently sized paint would show up here.
        for (const TState& s : {TState{200, 20, 80}, {200, 20, 30}, {120, 16, 100}, {200, 21, 55}, {60, 24, 0},
                                {200, 20, 100}}) {
            SCOPED_TRACE(testing::Message() << name << ", " << s.Width << " x " << s.Height << " at " << s.Position);
            kept->SetBounds(20, 20, s.Width, s.Height);
            kept->Position = s.Position;
            const auto after = image(*keptSkin, s.Width, s.Height);
            auto [fresh, freshSkin] = make(*skinData, s.Width, s.Height, s.Position);
            const auto first = image(*freshSkin, s.Width, s.Height);
            int different = 0;
            // Only 3 * width bytes of each row are compared: the 24-bit pixels without the row's
            // padding.
            for (int y = 0; y < s.Height; ++y)
                if (std::memcmp(after->ScanLine(y), first->ScanLine(y), static_cast<std::size_t>(3 * s.Width)) != 0)
                    ++different;
            EXPECT_EQ(different, 0) << "rows that differ";
            // A fresh bar is made and deleted for each state, while kept lives through all the
            // states of one skin.
            delete fresh;
        }
        delete kept;
    }
    EXPECT_TRUE(exceptions_.Messages.empty());
}

}  // namespace
