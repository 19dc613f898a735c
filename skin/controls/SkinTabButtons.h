// TSkinTabBtn paints a page control drawn as buttons from the skin's button strip.
#pragma once

#include "skin/controls/SkinTabControl.h"

class TSkinTabBtn : public TSkinTab {
    FV_CLASS(TSkinTabBtn, TSkinTab)
public:
    explicit TSkinTabBtn(TComponent* owner) : TSkinTab(owner) {}

    bool BeforeProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
};
