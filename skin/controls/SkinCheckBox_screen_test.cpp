/*
 * Screen tests for TSkinCheckBox and TSkinRadioButton. Each test puts real check boxes or radio
 * buttons on a test host, attaches a skin built from the probe skin, pumps messages and reads back
 * the window's pixels. Each probe pixel decodes to an element and a frame of that element's strip,
 * so a test can tell which frame of the check or radio strip was drawn. The tests cover each
 * state, a click, left-aligned text, a skin with no check strip and the parent-background tag. The
 * fixture builds a controls scope only when none is current, and moves the cursor to the screen's
 * bottom-right corner before the host exists.
 */
#include "skin/controls/SkinCheckBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "framework/controls/ControlsScope.h"
#include "skin/window/SkinData.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"

namespace {

constexpr int kCheckElement = 10;  // the probe skin's rows of checkbox.bmp and radiobutton.bmp
constexpr int kRadioElement = 11;

// Reads one DIB pixel, converts it to RGB and decodes it as a probe colour. The result is empty
// for a pixel that does not decode, such as one the system drew itself.
std::optional<TProbePixel> ProbeAt(TBitmap& image, int x, int y) {
    return DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y))));
}

// The frame of the element's strip the control's window shows at (x, y); 0 for any other pixel.
int MarkFrameAt(HWND window, int element, int x, int y) {
    // Each call takes a fresh capture of the window as it is on screen, so a call made after a
    // repaint sees the new frame.
    auto image = ScreenImage(window);
    const auto pixel = ProbeAt(*image, x, y);
    // The frame counts only when the element matches, so a pixel from another strip (the radio
    // strip where a check mark is expected) also reads 0.
    return pixel && pixel->Element == element ? pixel->Frame : 0;
}

class SkinCheckBoxScreen : public ::testing::Test {
protected:
    SkinCheckBoxScreen() {
        // An outer scope, when one exists, is reused rather than nested.
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2);
        host_ = std::make_unique<TestHost>();
        skinData_ = LoadProbeSkinData();
    }
    ~SkinCheckBoxScreen() override {
        // The host goes first: its controls own their skins, and those skins were given skinData_,
        // which still exists while they are freed.
        host_.reset();
        skinData_.reset();
    }

    template <class TSkin>
    TSkin* SkinOf(TControl* control, TSkinData* skinData = nullptr) {
        auto* skin = new TSkin(control);
        skin->InitControl(&list_, skinData != nullptr ? skinData : skinData_.get(), false, nullptr);
        return skin;
    }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<TSkinData> skinData_;
    TTestSkinList list_;
    ExceptionRecorder exceptions_;
};

TEST_F(SkinCheckBoxScreen, EachCheckBoxStateShowsItsFrameOfTheStrip) {
    // The probe skin's strip of 12, and one of 4 frames.
    TProbeSkinOptions four;
    // A second skin whose checkbox strip has 4 frames instead of 12, and whose CheckButtonFrame
    // setting agrees with that count.
    four.Frames["checkbox"] = 4;
    four.Settings = {{"Buttons", "CheckButtonFrame", "4"}};
    const std::unique_ptr<TSkinData> fourFrames = LoadProbeSkinData(four);
    struct TCase {
        TCheckBoxState State;
        bool Enabled;
        // The frame each skin is expected to show: Twelve for the usual strip, Four for the
        // 4-frame one.
        int Twelve, Four;
    };
    // On the 12-frame strip the enabled states show frames 1, 5 and 9, and each disabled state
    // shows the frame three further on (4, 8, 12). On the 4-frame strip, unchecked shows 1 when
    // enabled and 3 when disabled, checked-enabled shows 2, and every other case shows 4.
    const TCase cases[] = {{cbUnchecked, true, 1, 1},  {cbChecked, true, 5, 2},  {cbGrayed, true, 9, 4},
                           {cbUnchecked, false, 4, 3}, {cbChecked, false, 8, 4}, {cbGrayed, false, 12, 4}};
    // Each case gets its own 24-pixel row. The boxes are never freed, so all of them stay on the
    // host for the screenshot at the end.
    int top = 8;
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << static_cast<int>(c.State) << ", enabled " << c.Enabled);
        TCheckBox* boxes[2];
        for (int i = 0; i < 2; ++i) {
            // The two boxes sit side by side, at x 10 and x 210, one for each skin.
            boxes[i] = host_->Add<TCheckBox>(10 + 200 * i, top, 140, 17);
            boxes[i]->SetCaption(L"Opção");
            boxes[i]->SetAllowGrayed(true);
            boxes[i]->SetState(c.State);
            boxes[i]->SetEnabled(c.Enabled);
            // The window exists before the skin is attached to it.
            boxes[i]->HandleNeeded();
            SkinOf<TSkinCheckBox>(boxes[i], i == 0 ? skinData_.get() : fourFrames.get());
        }
        top += 24;
        // Lets the pending paints run before the screen is read.
        PumpMessages();
        // (6, 8) lies inside the mark at the left of the 17-pixel-high box, on its middle row.
        EXPECT_EQ(MarkFrameAt(boxes[0]->Handle(), kCheckElement, 6, 8), c.Twelve);
        EXPECT_EQ(MarkFrameAt(boxes[1]->Handle(), kCheckElement, 6, 8), c.Four);
    }
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinCheckBoxScreen, AClickOnASkinnedBoxChecksItAndShowsTheCheckedFrame) {
    auto* box = host_->Add<TCheckBox>(10, 10, 140, 17);
    box->SetCaption(L"Marcar");
    SkinOf<TSkinCheckBox>(box);
    const HWND window = box->Handle();
    PumpMessages();
    EXPECT_EQ(MarkFrameAt(window, kCheckElement, 6, 8), 1);
    // The press and the release are sent straight to the window, at the mark's own point.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(6, 8));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(6, 8));
    // The check state has already changed by the time SendMessageW returns. The repaint may come
    // later, hence the PumpUntil below, which streams the frame actually seen if it times out.
    EXPECT_TRUE(box->Checked());
    EXPECT_TRUE(PumpUntil([&] { return MarkFrameAt(window, kCheckElement, 6, 8) == 5; }))
        << MarkFrameAt(window, kCheckElement, 6, 8);
}

TEST_F(SkinCheckBoxScreen, EachRadioButtonStateShowsItsFrameAndLeftTextPutsTheMarkRight) {
    struct TCase {
        bool Checked, Enabled;
        int Frame;
    };
    // The radio strip follows the same layout as the first eight check frames: 1 and 5 when
    // enabled, 4 and 8 when disabled.
    const TCase cases[] = {{false, true, 1}, {true, true, 5}, {false, false, 4}, {true, false, 8}};
    int top = 8;
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "checked " << c.Checked << ", enabled " << c.Enabled);
        auto* panel = host_->Add<TPanel>(10, top, 300, 20);  // each radio button in a group of its own
        panel->SetBevelOuter(bvNone);
        top += 24;
        // The button is placed inside the panel, so its coordinates are relative to the panel.
        auto* radio = host_->Add<TRadioButton>(0, 2, 140, 17, panel);
        radio->SetCaption(L"Escolha");
        radio->SetChecked(c.Checked);
        radio->SetEnabled(c.Enabled);
        auto* left = host_->Add<TRadioButton>(150, 2, 140, 17, panel);
        left->SetCaption(L"À esquerda");
        // Puts the caption on the left and the mark at the right end of the control.
        left->SetAlignment(taLeftJustify);
        for (TRadioButton* r : {radio, left}) {
            r->HandleNeeded();
            SkinOf<TSkinRadioButton>(r);
        }
        PumpMessages();
        EXPECT_EQ(MarkFrameAt(radio->Handle(), kRadioElement, 6, 8), c.Frame);
        // x = 140 - 1 - 7 = 132, near the right end of the 140-wide button. This button is never
        // checked and never disabled, so it always expects frame 1.
        EXPECT_EQ(MarkFrameAt(left->Handle(), kRadioElement, 140 - 1 - 7, 8), 1) << "the mark at the right";
        // Where an ordinary button would show its mark, this one shows nothing from the radio
        // strip.
        EXPECT_EQ(MarkFrameAt(left->Handle(), kRadioElement, 6, 8), 0);
    }
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinCheckBoxScreen, ASkinWithoutACheckStripLeavesTheBoxToPaintItself) {
    TProbeSkinOptions options;
    // Emptying the CheckButton setting leaves the skin without a check strip.
    options.Settings = {{"Buttons", "CheckButton", ""}};
    const std::unique_ptr<TSkinData> noStrip = LoadProbeSkinData(options);
    auto* box = host_->Add<TCheckBox>(10, 10, 140, 17);
    box->SetCaption(L"Sistema");
    box->SetChecked(true);
    box->HandleNeeded();
    auto* skin = SkinOf<TSkinCheckBox>(box, noStrip.get());
    // With no strip, the skin falls back to plain mode.
    EXPECT_EQ(skin->Mode(), smPlain);
    box->Repaint();
    auto image = ScreenImage(box->Handle());
    int probes = 0;
    // Counts probe pixels over the whole 140 by 17 client area; none may come from the skin.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 140; ++x) probes += ProbeAt(*image, x, y) ? 1 : 0;
    EXPECT_EQ(probes, 0);
    // Looks for white pixels within a tolerance of 8 in the leftmost 20 columns, where the system
    // draws its own box.
    EXPECT_GT(CountPixels(*image, Rect(0, 0, 20, 17), clWhite, 8), 20) << "the system's own white box";
}

TEST_F(SkinCheckBoxScreen, Tag5555PutsTheParentBehindMarkAndCaption) {
    host_->Root().SetColor(clYellow);
    auto* through = host_->Add<TCheckBox>(10, 10, 140, 17);
    auto* plain = host_->Add<TCheckBox>(10, 40, 140, 17);
    // Only the first box carries the tag; the second, untagged box is the comparison case.
    through->SetTag(kSkinTagParentBackground);
    for (TCheckBox* box : {through, plain}) {
        box->SetCaption(L"Fundo");
        box->HandleNeeded();
        SkinOf<TSkinCheckBox>(box);
    }
    PumpMessages();
    // The colour the untagged box is expected to fill its background with: the skin's button face,
    // converted to RGB.
    const TColor face = static_cast<TColor>(ColorToRGB(skinData_->Description().Colours.ButtonFace));
    auto throughImage = ScreenImage(through->Handle());
    auto plainImage = ScreenImage(plain->Handle());
    // (130, 8) lies near the right end, past the short caption. The tagged box must show the
    // yellow parent there, and the plain one the button face, each within a tolerance of 4.
    EXPECT_TRUE(ColorsNear(DibPixel(*throughImage, 130, 8), clYellow, 4)) << std::hex << DibPixel(*throughImage, 130, 8);
    EXPECT_TRUE(ColorsNear(DibPixel(*plainImage, 130, 8), face, 4)) << std::hex << DibPixel(*plainImage, 130, 8);
    // The mark itself is still drawn from the check strip, frame 1, over the parent's colour.
    EXPECT_EQ(ProbeAt(*throughImage, 6, 8), (TProbePixel{kCheckElement, 1, 0}));
}

}  // namespace
