// TSkinTabSheet gives the pages of a page control the skin's face behind their labels.
#pragma once

#include "skin/controls/SkinControl.h"

class TSkinTabSheet : public TSkinControl {
    FV_CLASS(TSkinTabSheet, TSkinControl)
public:
    explicit TSkinTabSheet(TComponent* owner) : TSkinControl(owner) {}

    bool BeforeProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
};
