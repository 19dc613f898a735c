// TSkinSpeedButton paints a windowless speed button in its WM_PAINT: the skin keeps the button as
// its Overlay (Control stays null); a flat one shows a face only while hot or pressed, and its
// Down property holds it pressed.
#pragma once

#include "skin/controls/SkinBitButton.h"

class TSkinSpeedButton : public TSkinBitButton {
    FV_CLASS(TSkinSpeedButton, TSkinBitButton)
public:
    explicit TSkinSpeedButton(TComponent* owner);
    ~TSkinSpeedButton() override;

    // Attaches to the speed button that owns the skin (instead of InitControl).
    void InitSpeedButton(TSkinControlList* form, TSkinData* skinData, TCanvas* canvas);
    bool BeforeProc(TChainedMessage& message) override;
    void AfterProc(TChainedMessage& message) override;
    // Draws straight onto the speed button's place in its parent's window.
    void PaintWindow(HDC dc) override;

    bool Painting = false;  // a drawing is under way (painting the parent behind comes back here)

private:
    void Draw(TCanvas& canvas, const TRect& rect);
    void DrawOnDC(HDC dc);
};
