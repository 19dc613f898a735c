/*
 * Gives windowless controls a canvas created on first use, and paints them when a WM_PAINT
 * carrying a device context in WParam arrives.
 */
#include "framework/controls/GraphicControl.h"

#include "framework/controls/ControlInternals.h"

using namespace fv_controls;

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}
TGraphicControl::~TGraphicControl() = default;

TCanvas& TGraphicControl::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<TCanvas>();
    return *canvas_;
}

void TGraphicControl::WndProc(TMessage& message) {
    // A WM_PAINT without a DC goes to TControl.
    if (message.Msg == WM_PAINT && message.WParam != 0) {
        PaintOnDC(Canvas(), reinterpret_cast<HDC>(message.WParam), *this, [this] { Paint(); });
        return;
    }
    TControl::WndProc(message);
}
