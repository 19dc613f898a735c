#include "skin/controls/SkinProgress.h"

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

constexpr int kProgressElement = 12;  // the probe skin's rows of progress.bmp and progresschunk.bmp
constexpr int kChunkElement = 13;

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
            message.Result = message.WParam != 0 ? 0 : Maximum;
            return;
        }
        TWinControl::WndProc(message);
    }

protected:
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
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        host_ = std::make_unique<TestHost>();
    }
    ~SkinProgressScreen() override { host_.reset(); }

    TReportingProgressBar* Bar(TSkinData& skinData, bool vertical, int position, int maximum) {
        // The style is read when the window is made, which joining the parent does.
        auto* bar = new TReportingProgressBar(&host_->Root());
        bar->Vertical = vertical;
        bar->SetBounds(20, 20, vertical ? 20 : 200, vertical ? 200 : 20);
        bar->SetParent(&host_->Root());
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
        for (int i = 0; i < 200; ++i) {
            const auto p = c.Vertical ? ProbeAt(*image, 10, 199 - i) : ProbeAt(*image, i, 10);
            ASSERT_TRUE(p.has_value() && p->Element == kProgressElement) << "pixel " << i << " shows no progress frame";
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
        if (c.Position == 101) SaveScreenshot(*WindowImage(host_->Window()));
        delete bar;
    }
    EXPECT_TRUE(exceptions_.Messages.empty());
}

TEST_F(SkinProgressScreen, OurSkinsChunksFillTheBarInsideTheBackgroundsEdge) {
    const auto skinData = LoadProbeSkinData();  // Style 1: chunks, not tiled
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
                EXPECT_EQ(p->Element, kProgressElement) << x;
            }
        }
        EXPECT_EQ(chunk, extent);
        if (position == 50) SaveScreenshot(*WindowImage(host_->Window()));
        delete bar;
    }
}

}  // namespace
