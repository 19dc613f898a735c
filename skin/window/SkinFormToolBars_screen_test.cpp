// Tool bars on a skinned form, with the probe skin: the skin's button faces under the buttons by
// their state, and its gradient behind the bar unless the skin keeps tool bars' own background.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "framework/controls/ToolBar.h"
#include "framework/forms/Form.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/testing/StartSkinForm.h"
#include "skin/testing/ProbeSkin.h"
#include "testing/ControlTestSupport.h"
#include "testing/Foreground.h"

namespace {

constexpr int kButtonsElement = 9;  // the probe skin's row of buttons.bmp

class SkinToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<Byte> bytes = MakeProbeSkin();
        skin_ = std::make_unique<TSkinData>(nullptr);
        skin_->SkinImage().WriteBuffer(bytes.data(), static_cast<Int64>(bytes.size()));
        skin_->SkinImage().SetPosition(0);
        ASSERT_TRUE(skin_->LoadSkin());
    }
    void TearDown() override { skin_.reset(); }

    TSkinForm* SkinForm(TCustomForm& form) { return StartSkinForm(form, skin_.get()); }

    std::unique_ptr<TSkinData> skin_;
};

// The probe frame of the button strip at the button's centre, 0 when none shows there.
int FaceFrameAt(TBitmap& image, const TControl& button) {
    const auto pixel = DecodeProbeColour(static_cast<std::uint32_t>(
        ColorToRGB(DibPixel(image, button.Left() + button.Width() / 2, button.Top() + button.Height() / 2))));
    return pixel && pixel->Element == kButtonsElement && pixel->Zone == 0 ? pixel->Frame : 0;
}

TEST_F(SkinToolBarTest, ButtonsShowTheSkinsFaceByStateAndTheBarItsGradientOnlyWhenAskedUntilUnskin) {
    SetCursorPos(0, 0);  // away from the buttons, whose hot state the test sets
    TLocal<TForm> form(nullptr);
    form.SetBounds(60, 60, 400, 200);
    auto* bar = new TToolBar(&form);
    bar->SetParent(&form);
    bar->SetFlat(false);
    const auto add = [&](TToolButtonStyle style) {
        auto* b = new TToolButton(&form);
        b->SetParent(bar);
        b->SetStyle(style);
        return b;
    };
    TToolButton* resting = add(tbsButton);
    TToolButton* hot = add(tbsButton);
    TToolButton* pressed = add(tbsButton);
    TToolButton* disabled = add(tbsButton);
    TToolButton* down = add(tbsCheck);
    form.Show();
    testing_support::BringToFront(form.Handle());
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == form.Handle(); })) << "the window did not come to the front";
    TSkinForm* skinned = SkinForm(form);
    EXPECT_TRUE(bar->Flat());
    TSkinToolBars* bars = &skinned->ToolBars();
    EXPECT_EQ(bar->OnCustomDraw, TTBCustomDrawEvent(bars, &TSkinToolBars::BarCustomDraw));
    EXPECT_EQ(bar->OnCustomDrawButton, TTBCustomDrawBtnEvent(bars, &TSkinToolBars::ButtonCustomDraw));

    disabled->SetEnabled(false);
    down->SetDown(true);
    for (TToolButton* b : {hot, pressed}) b->Perform(CM_MOUSEENTER, 0, 0);
    pressed->MouseDown(mbLeft, {}, 2, 2);
    auto image = PaintedImage(*bar);
    SaveScreenshot(*image, L"bar");
    struct TCase {
        const char* Name;
        TToolButton* Button;
        int Frame;
    };
    for (const TCase& c : {TCase{"resting", resting, 1}, TCase{"hot", hot, 4}, TCase{"pressed", pressed, 2},
                           TCase{"disabled", disabled, 0}, TCase{"down", down, 0}})
        EXPECT_EQ(FaceFrameAt(*image, *c.Button), c.Frame) << c.Name;
    // Inside the button by one pixel: its edge row is the bar's, the face starts below it.
    EXPECT_FALSE(DecodeProbeColour(static_cast<std::uint32_t>(
        ColorToRGB(DibPixel(*image, resting->Left() + resting->Width() / 2, resting->Top())))));

    // The skin keeps tool bars' own background (the stored settings' xoToolbarBK) ...
    const int x = bar->ClientWidth() - 3;
    const TColor face = static_cast<TColor>(ColorToRGB(bar->Color()));
    EXPECT_TRUE(ColorsNear(DibPixel(*image, x, 0), face, 2));
    EXPECT_TRUE(ColorsNear(DibPixel(*image, x, bar->ClientHeight() / 2), face, 2));
    // ... and without it draws its gradient there, top row to bottom row.
    skin_->SetOptions(skin_->Options().Exclude(xoToolbarBK));
    image = PaintedImage(*bar);
    SaveScreenshot(*image, L"gradient");
    // (The bar's own etched line stays at its bottom: the last rows with the gradient are above it.)
    TBitmap& gradient = skin_->Elements().Images(skin_->Elements().ToolbarGradient).Bitmap;
    ASSERT_FALSE(gradient.Empty());
    const int height = bar->ClientHeight(), low = height - 3;
    EXPECT_TRUE(ColorsNear(DibPixel(*image, x, 0), DibPixel(gradient, 0, 0), 6));
    EXPECT_TRUE(ColorsNear(DibPixel(*image, x, low), DibPixel(gradient, 0, low * gradient.Height() / height), 6))
        << std::hex << DibPixel(*image, x, low) << " at row " << std::dec << low;
    EXPECT_FALSE(ColorsNear(DibPixel(gradient, 0, 0), DibPixel(gradient, 0, gradient.Height() - 1), 6))
        << "the gradient shows no change from top to bottom";
    EXPECT_EQ(FaceFrameAt(*image, *hot), 4) << "the buttons are drawn over the gradient";

    pressed->MouseUp(mbLeft, {}, 2, 2);
    skinned->Unskin();
    EXPECT_FALSE(bar->OnCustomDraw.Assigned());
    EXPECT_FALSE(bar->OnCustomDrawButton.Assigned());
    image = PaintedImage(*bar);
    EXPECT_EQ(FaceFrameAt(*image, *resting), 0);
    delete skinned;
}

TEST_F(SkinToolBarTest, AToolBarsOwnHandlersStayAndAFreedBarIsForgotten) {
    TLocal<TForm> form(nullptr);
    form.SetBounds(60, 60, 400, 200);
    struct TOwnDrawing : TObject {
        void Bar(TToolBar*, const TRect&, bool&) {}
    } own;
    auto* kept = new TToolBar(&form);
    kept->SetParent(&form);
    kept->OnCustomDraw = TTBCustomDrawEvent(&own, &TOwnDrawing::Bar);
    auto* freed = new TToolBar(&form);
    freed->SetParent(&form);
    form.Show();
    PumpMessages();
    TSkinForm* skinned = SkinForm(form);
    EXPECT_EQ(kept->OnCustomDraw, TTBCustomDrawEvent(&own, &TOwnDrawing::Bar));
    TSkinToolBars* bars = &skinned->ToolBars();
    EXPECT_EQ(kept->OnCustomDrawButton, TTBCustomDrawBtnEvent(bars, &TSkinToolBars::ButtonCustomDraw));
    EXPECT_EQ(freed->OnCustomDraw, TTBCustomDrawEvent(bars, &TSkinToolBars::BarCustomDraw));
    delete freed;
    skinned->Unskin();  // would reach the freed bar if it had not been forgotten
    EXPECT_EQ(kept->OnCustomDraw, TTBCustomDrawEvent(&own, &TOwnDrawing::Bar));
    EXPECT_FALSE(kept->OnCustomDrawButton.Assigned());
    delete skinned;
}

}  // namespace
