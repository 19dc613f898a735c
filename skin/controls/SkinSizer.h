// TSkinSizer: a size grip (a scroll-bar window without a tab stop) painted in the skin's face
// colour after it has painted itself.
#pragma once

#include "skin/controls/SkinControl.h"

class TSkinSizer : public TSkinControl {
    FV_CLASS(TSkinSizer, TSkinControl)
public:
    explicit TSkinSizer(TComponent* owner) : TSkinControl(owner) {}
    void PaintControl(HDC dc, const TRect& rect) override;
};
