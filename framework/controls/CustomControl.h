// TCustomControl: a windowed control that paints itself.
#pragma once

#include <memory>

#include "framework/controls/WinControl.h"

// A windowed control that paints itself on a Canvas.
class TCustomControl : public TWinControl {
    FV_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    TCanvas& Canvas();

protected:
    void PaintWindow(HDC dc) override;
    virtual void Paint() {}

private:
    std::unique_ptr<TCanvas> canvas_;
};
