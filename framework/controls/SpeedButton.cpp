/*
 * Paints a windowless button and repaints it whenever its press state changes. Mouse events and
 * window messages go to the press tracker first, and any change it reports invalidates the button.
 * Paint then reads Sunken and Hot from that same tracker to choose the bevel colours and to shift
 * the caption. Flat only decides whether a raised edge shows while the mouse is not over the
 * button.
 */
#include "framework/controls/SpeedButton.h"

namespace {

// Draws a one-pixel bevel, with the top-left colour on the left and top sides and the bottom-right
// colour on the right and bottom sides. GDI polylines leave out their last point, so the second
// line ends at r.Left - 1 to fill the bottom-left corner pixel.
void Edge(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight) {
    canvas.Pen().SetColor(topLeft);
    canvas.Polyline({Point(r.Left, r.Bottom - 1), Point(r.Left, r.Top), Point(r.Right - 1, r.Top)});
    canvas.Pen().SetColor(bottomRight);
    canvas.Polyline({Point(r.Right - 1, r.Top), Point(r.Right - 1, r.Bottom - 1), Point(r.Left - 1, r.Bottom - 1)});
}

}  // namespace

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 23, 22);
}

void TSpeedButton::Publish(TPublisher<TSpeedButton>& p) {
    p.Property(L"Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption);
    p.Property(L"Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
}

void TSpeedButton::SetFlat(bool value) {
    flat_ = value;
    Invalidate();
}

void TSpeedButton::SetText(const String& text) {
    TGraphicControl::SetText(text);
    Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (press_.MouseDown(button, Enabled())) Invalidate();
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (press_.MouseUp()) Invalidate();
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::WndProc(TMessage& message) {
    // The tracker sees every message before the base class does. A reported change or a font
    // change repaints, since Paint draws the caption with Font().
    if (press_.Follow(message.Msg, Enabled(), Enabled()) || message.Msg == CM_FONTCHANGED) Invalidate();
    TGraphicControl::WndProc(message);
}

void TSpeedButton::Paint() {
    TCanvas& canvas = Canvas();
    const TRect r = ClientRect();
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(r);
    const bool sunken = press_.Sunken();
    if (sunken)
        Edge(canvas, r, clBtnShadow, clBtnHighlight);
    else if (!flat_ || press_.Hot())
        Edge(canvas, r, clBtnHighlight, clBtnShadow);
    // This outer bevel is shifted one pixel up and left, so its top and left lines fall outside
    // the client area. Only the black right and bottom lines land, on the outermost pixels.
    if (!flat_ && !sunken) Edge(canvas, Rect(r.Left - 1, r.Top - 1, r.Right, r.Bottom), clBtnFace, clBlack);

    // The caption, centred; "&" marks the accelerator as in every button caption.
    canvas.SetFont(*Font());
    const String text = Caption();
    RECT box{r.Left, r.Top, r.Right, r.Bottom};
    // A sunken button moves its caption one pixel down and right so the text follows the pressed
    // face.
    if (sunken) OffsetRect(&box, 1, 1);
    const HDC dc = canvas.Handle();
    SetBkMode(dc, TRANSPARENT);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (Enabled()) {
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    } else {
        // A disabled caption is drawn twice, first in highlight one pixel down and right, then in
        // shadow at its normal place, which gives an embossed look.
        OffsetRect(&box, 1, 1);
        SetTextColor(dc, ColorToRGB(clBtnHighlight));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
        OffsetRect(&box, -1, -1);
        SetTextColor(dc, ColorToRGB(clBtnShadow));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    }
}
