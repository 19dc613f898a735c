// TSkinGroupBox draws a group box as a rounded outline in the skin's shadow colour, its caption
// cutting the line; a framework group box is painted whole (with its windowless controls), a
// system one only gets its etched frame hidden and the outline drawn over it.
#pragma once

#include "skin/controls/SkinControl.h"

class TSkinGroupBox : public TSkinControl {
    FV_CLASS(TSkinGroupBox, TSkinControl)
public:
    explicit TSkinGroupBox(TComponent* owner) : TSkinControl(owner) {}

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    bool BeforeProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
};
