/*
 * Screen tests for container skins: a status bar, a group box, a panel box and a dialog attached
 * by handle. Each test adds controls to a TestHost, attaches a skin, repaints and captures the
 * window. Pixels are then checked against probe colours, whose decoding names the skin element and
 * frame drawn, or against the skin's face and shadow colours. The box tests also check colour
 * saving and restoring, and the dialog test checks erase and static-colour replies.
 */
#include "skin/controls/SkinBox.h"
#include "skin/controls/SkinDialogBox.h"
#include "skin/controls/SkinGroupBox.h"
#include "skin/controls/SkinStatusBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/ControlsScope.h"
#include "skin/window/SkinData.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/ControlTestSupport.h"

namespace {

constexpr int kExtraImagesElement = 17;  // the probe skin's rows of extraimages.bmp and statusbar.bmp
constexpr int kStatusBarElement = 18;

// Empty when the pixel's colour is not a probe colour, for example text or a handler's own
// drawing.
std::optional<TProbePixel> ProbeAt(TBitmap& image, int x, int y) {
    return DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(image, x, y))));
}

// Records the panels a status bar's OnDrawPanel is called for, and marks each one's top-left
// with a red 3 x 3 square.
struct TPanelRecorder : TObject {
    // Each call's panel and rectangle, in the order the bar draws them.
    std::vector<std::pair<TStatusPanel*, TRect>> Calls;
    void DrawPanel(TStatusBar* bar, TStatusPanel* panel, const TRect& rect) {
        Calls.emplace_back(panel, rect);
        bar->Canvas().Brush().SetColor(clRed);
        bar->Canvas().FillRect(Bounds(rect.Left, rect.Top, 3, 3));
    }
};

// Asks the native status bar for a panel's rectangle in client coordinates.
TRect PanelRect(TStatusBar& bar, int index) {
    RECT r{};
    SendMessageW(bar.Handle(), SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return Rect(r.left, r.top, r.right, r.bottom);
}

class SkinContainersScreen : public ::testing::Test {
protected:
    SkinContainersScreen() {
        if (TControlsScope::Current() == nullptr) scope_.emplace();
        host_ = std::make_unique<TestHost>();
        skinData_ = LoadProbeSkinData();
    }
    // The host goes first, while the skin data its skinned controls may use still exists.
    ~SkinContainersScreen() override {
        host_.reset();
        skinData_.reset();
    }

    // The skin is created with the control as its owner and returned as a raw pointer;
    // useSkinColor is passed on to InitControl.
    template <class TSkin>
    TSkin* SkinOf(TControl* control, bool useSkinColor = false) {
        auto* skin = new TSkin(control);
        skin->InitControl(&list_, skinData_.get(), useSkinColor, nullptr);
        return skin;
    }
    // Converted through ColorToRGB so they compare directly with captured pixels.
    TColor Face() const { return static_cast<TColor>(ColorToRGB(skinData_->Description().Colours.ButtonFace)); }
    TColor Shadow() const { return static_cast<TColor>(ColorToRGB(skinData_->Description().Colours.ButtonShadow)); }

    std::optional<TControlsScope> scope_;
    std::unique_ptr<TestHost> host_;
    std::unique_ptr<TSkinData> skinData_;
    TTestSkinList list_;
    ExceptionRecorder exceptions_;
};

TEST_F(SkinContainersScreen, AStatusBarsPanelsAreFramedToTheRightEdgeWithTheGripAndOwnerDrawingAfter) {
    auto* bar = host_->Add<TStatusBar>(0, 0, 480, 19);
    TStatusPanel* text = bar->Panels()->Add();
    text->SetWidth(150);
    text->SetText(L"Pronto");
    TStatusPanel* empty = bar->Panels()->Add();
    empty->SetWidth(100);
    empty->SetBevel(pbRaised);
    TStatusPanel* owner = bar->Panels()->Add();
    owner->SetWidth(50);
    owner->SetStyle(psOwnerDraw);
    TPanelRecorder recorder;
    bar->OnDrawPanel = TDrawPanelEvent(&recorder, &TPanelRecorder::DrawPanel);
    bar->HandleNeeded();
    const HWND window = bar->Handle();
    // The grip style is added after the handle exists, so the skin has to draw a grip it was not
    // told about at creation.
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | SBARS_SIZEGRIP);
    SkinOf<TSkinStatusBar>(bar);
    // Calls from paints before the skin was attached are discarded.
    recorder.Calls.clear();
    bar->Repaint();
    auto image = ScreenImage(window);
    const int width = bar->Width(), height = bar->Height();
    const TRect emptyRect = PanelRect(*bar, 1), ownerRect = PanelRect(*bar, 2);

    const auto frameAt = [&](int x, int y) {
        const auto pixel = ProbeAt(*image, x, y);
        return pixel && pixel->Element == kStatusBarElement ? pixel->Frame : 0;
    };
    EXPECT_EQ(frameAt(emptyRect.Left + 60, height / 2), 2) << "the empty raised panel still has its frame";
    EXPECT_EQ(frameAt(120, 2), 1) << "the text panel, lowered";
    EXPECT_EQ(frameAt(width - 20, height / 2), 1) << "the last panel reaches the right edge";
    // The grip is sampled 8 pixels in from the bottom-right corner.
    const auto grip = ProbeAt(*image, width - 1 - 8, height - 1 - 8);
    ASSERT_TRUE(grip.has_value());
    EXPECT_EQ(grip->Element, kExtraImagesElement);
    EXPECT_EQ(grip->Frame, 5);
    // Pixels in the text panel that decode to no probe colour count as the caption's ink.
    int ink = 0;
    for (int y = 3; y < height - 3; ++y)
        for (int x = 2; x < 60; ++x) ink += ProbeAt(*image, x, y) ? 0 : 1;
    EXPECT_GT(ink, 5) << "the panel's text";

    ASSERT_GE(recorder.Calls.size(), 3u);
    // A multiple of 3 means every paint called OnDrawPanel for all three panels, not only the
    // owner-drawn one.
    ASSERT_EQ(recorder.Calls.size() % 3, 0u) << "OnDrawPanel for every panel at every paint";
    EXPECT_EQ(recorder.Calls[0].first, text);
    EXPECT_EQ(recorder.Calls[2].first, owner);
    // The handler gets the panel rectangle inset by 2 on every side.
    EXPECT_EQ(recorder.Calls[2].second,
              Rect(ownerRect.Left + 2, ownerRect.Top + 2, ownerRect.Right - 2, ownerRect.Bottom - 2));
    // The red square covers Left + 2 to Left + 4, so the pixel at Left + 3 lies inside it and
    // shows the handler drew after the skin.
    EXPECT_TRUE(ColorsNear(DibPixel(*image, ownerRect.Left + 3, ownerRect.Top + 3), clRed, 0))
        << "the handler draws over the skin";
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinContainersScreen, ASimpleStatusBarIsOneLoweredPanel) {
    auto* bar = host_->Add<TStatusBar>(0, 0, 480, 19);
    bar->SetSimplePanel(true);
    bar->SetSimpleText(L"Procurando atualizações");
    bar->HandleNeeded();
    SkinOf<TSkinStatusBar>(bar);
    bar->Repaint();
    auto image = ScreenImage(bar->Handle());
    // x 470 lies near the right end of the 480-wide bar and y 9 about halfway down it.
    const auto right = ProbeAt(*image, 470, 9);
    ASSERT_TRUE(right.has_value());
    EXPECT_EQ(right->Element, kStatusBarElement);
    EXPECT_EQ(right->Frame, 1);
}

TEST_F(SkinContainersScreen, AGroupBoxIsARoundedShadowOutlineCutByItsCaptionWithItsLabelsInside) {
    auto* box = host_->Add<TGroupBox>(20, 20, 240, 120);
    box->SetCaption(L"Atualização");
    auto* label = host_->Add<TLabel>(12, 40, 120, 16, box);
    label->SetCaption(L"Versão instalada");
    label->Font()->SetColor(clRed);
    box->HandleNeeded();
    auto* skin = SkinOf<TSkinGroupBox>(box);
    EXPECT_EQ(skin->Mode(), smWholePaint);
    box->Repaint();
    auto image = ScreenImage(box->Handle());

    TBitmap measure(1, 1);
    measure.Canvas().SetFont(*box->Font());
    // The top line runs one pixel above the caption's half height.
    const int line = measure.Canvas().TextHeight(L"0") / 2 - 1;
    EXPECT_TRUE(ColorsNear(DibPixel(*image, 1, 60), Shadow(), 0)) << std::hex << DibPixel(*image, 1, 60);
    EXPECT_TRUE(ColorsNear(DibPixel(*image, 238, 60), Shadow(), 0));
    EXPECT_TRUE(ColorsNear(DibPixel(*image, 120, 118), Shadow(), 0));
    EXPECT_TRUE(ColorsNear(DibPixel(*image, 200, line), Shadow(), 0)) << "the top line, past the caption";
    int cut = 0;
    // Columns 9 to 39 are 31 pixels, and none of them may show the line's shadow colour under the
    // caption.
    for (int x = 9; x < 40; ++x) cut += ColorsNear(DibPixel(*image, x, line), Shadow(), 0) ? 0 : 1;
    EXPECT_EQ(cut, 31) << "the caption cuts the line";
    EXPECT_TRUE(ColorsNear(DibPixel(*image, 200, 80), Face(), 0)) << "the inside in the skin's face";
    EXPECT_GT(CountPixels(*image, Bounds(12, 40, 120, 16), clRed, 60), 10) << "the label shows";
    auto shot = WindowImage(host_->Window());
    SaveScreenshot(*shot);
}

TEST_F(SkinContainersScreen, ABoxTakesTheSkinsFaceAndGivesItsColourBack) {
    auto* panel = host_->Add<TPanel>(20, 20, 100, 50);
    panel->SetColor(clLime);
    panel->HandleNeeded();
    // The window procedure is saved so the test can show the box skin leaves it alone.
    const TWndMethod own = panel->WindowProc;
    auto* skin = SkinOf<TSkinBox>(panel, true);
    EXPECT_EQ(panel->Color(), skinData_->Description().Colours.ButtonFace);
    EXPECT_EQ(panel->WindowProc, own) << "a box joins none of the control's messages";
    EXPECT_EQ(list_.Skins, std::vector<TSkinControl*>{skin});
    // Re-initialising recolours the panel again but keeps one entry in the list.
    skin->InitControl(&list_, skinData_.get(), true, nullptr);  // a new skin: recoloured again, saved once
    EXPECT_EQ(list_.Skins.size(), 1u);
    // Restoring gives the panel back the lime colour saved before skinning.
    skin->RestoreControl();
    EXPECT_EQ(panel->Color(), clLime);
    EXPECT_EQ(skin->State(), TSkinControlState::Restored);
}

TEST_F(SkinContainersScreen, ADialogHandledByHandleGetsTheFaceBehindItsChildrenAndStaticTexts) {
    // A plain STATIC window stands as the dialog so the skin attaches by handle alone.
    UniqueWindow dialog(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, host_->Window(),
                                        nullptr, GetModuleHandleW(nullptr), nullptr));
    UniqueWindow text(CreateWindowExW(0, L"STATIC", L"Texto", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, dialog.get(),
                                      nullptr, GetModuleHandleW(nullptr), nullptr));
    auto skin = std::make_unique<TSkinBoxH>(nullptr);
    skin->InitHandle(dialog.get(), skinData_.get(), &list_, nullptr);
    auto target = WhiteBitmap(200, 100);
    // The erase goes into an offscreen bitmap; GdiFlush finishes the drawing before its pixels are
    // counted.
    EXPECT_EQ(SendMessageW(dialog.get(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(target->Canvas().Handle()), 0), 0);
    GdiFlush();
    EXPECT_EQ(CountPixels(*target, Rect(0, 0, 200, 100), Face(), 0), 200 * 100);
    // A static child asking for its colours gets the skin's face brush.
    EXPECT_EQ(SendMessageW(dialog.get(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(target->Canvas().Handle()),
                           reinterpret_cast<LPARAM>(text.get())),
              reinterpret_cast<LRESULT>(skinData_->FaceBrush()));
    skin.reset();
}

}  // namespace
