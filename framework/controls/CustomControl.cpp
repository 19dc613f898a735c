/*
 * Gives a windowed control a canvas of its own and routes window painting to its Paint.
 */
#include "framework/controls/CustomControl.h"

#include "framework/controls/ControlInternals.h"

using namespace fv_controls;

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {
    controlStyle_.Include(csAcceptsControls);
}
TCustomControl::~TCustomControl() = default;

// The canvas is made on first use and kept until the control is destroyed.
TCanvas& TCustomControl::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TCanvas>();
    return *canvas_;
}

void TCustomControl::PaintWindow(HDC dc) {
    PaintOnDC(Canvas(), dc, *this, [this] { Paint(); });
}
