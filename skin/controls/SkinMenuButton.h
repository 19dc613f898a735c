// TSkinMenuButton draws a button's face with a drop-down triangle in a 17-pixel part on the right.
#pragma once

#include "skin/controls/SkinButton.h"

class TSkinMenuButton : public TSkinButton {
    FV_CLASS(TSkinMenuButton, TSkinButton)
public:
    explicit TSkinMenuButton(TComponent* owner) : TSkinButton(owner) {}
    void PaintControl(HDC dc, const TRect& rect) override;
};
