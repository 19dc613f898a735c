/*
 * Paints a group box's etched frame and caption itself and keeps child controls inside that frame.
 * The constructor sets the control styles, a default size and the parent's color, and SetText
 * repaints after the base class stores the text. AlignControls shrinks the rectangle by one text
 * line plus a margin before the base class places aligned children. Paint fills the background,
 * draws the frame starting half a text line down, then blanks a strip behind the caption so the
 * frame line does not cross it.
 */
#include "framework/controls/GroupBox.h"

#include "framework/controls/ControlDrawing.h"

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 185, 105);
    SetParentColor(true);
}

void TGroupBox::Publish(TPublisher<TGroupBox>& p) {
    p.Property(L"Caption", &TGroupBox::Caption, &TGroupBox::SetCaption);
}

void TGroupBox::SetText(const String& text) {
    TCustomControl::SetText(text);
    Invalidate();
}

void TGroupBox::AlignControls(TRect& rect) {
    // The caption line comes off the top and 2 pixels off each side, so aligned children never
    // overlap the caption or the frame.
    rect.Top += TextHeightOf(*Font(), L"0");
    rect.Left += 2;
    rect.Top += 2;
    rect.Right -= 2;
    rect.Bottom -= 2;
    TCustomControl::AlignControls(rect);
}

void TGroupBox::Paint() {
    TCanvas& canvas = Canvas();
    const TRect client = ClientRect();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(client);
    canvas.SetFont(*Font());
    const int textHeight = canvas.TextHeight(L"0");
    RECT frame{client.Left, client.Top + textHeight / 2, client.Right, client.Bottom};
    DrawEdge(canvas.Handle(), &frame, EDGE_ETCHED, BF_RECT);
    const String caption = Caption();
    if (caption.empty()) return;
    const HDC dc = canvas.Handle();
    // DT_CALCRECT only measures: r keeps left 8 and gets its right and bottom set to the caption's
    // extent; widening by one pixel on each side leaves a small gap where the frame is blanked.
    RECT r{8, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    r.left -= 1;
    r.right += 1;
    canvas.Brush().SetColor(Color());
    canvas.FillRect(TRect{r.left, r.top, r.right, r.bottom});
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(Enabled() ? Font()->Color() : clGrayText));
    r.left += 1;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &r, DT_SINGLELINE);
}
