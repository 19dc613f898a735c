/*
 * Draws a text label on the parent's window and, with AutoSize on, resizes the label to its
 * caption. Every setter returns early on an unchanged value; setters that change the text's extent
 * call AdjustBounds, and those that change only its look invalidate. DrawFlags turns the wrap,
 * accelerator and alignment settings into DrawText flags that measuring and painting share, so
 * both lay the text out the same way.
 */
#include "framework/controls/Label.h"

#include <algorithm>

#include "framework/graphics/GdiHandles.h"

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    // Opaque by default; SetTransparent takes csOpaque away again, keeping the style equal to
    // !transparent_.
    SetControlStyle(ControlStyle() + csOpaque);
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
}

void TLabel::Publish(TPublisher<TLabel>& p) {
    p.Property(L"Caption", &TLabel::Caption, &TLabel::SetCaption);
    p.Property(L"Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
    p.Property(L"Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
    p.Property(L"AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
    p.Property(L"WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
    p.Property(L"Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
    p.Property(L"ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
}

void TLabel::SetAlignment(TAlignment value) {
    if (alignment_ == value) return;
    alignment_ = value;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
    if (layout_ == value) return;
    layout_ = value;
    Invalidate();
}

void TLabel::SetAutoSize(bool value) {
    if (autoSize_ == value) return;
    autoSize_ = value;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool value) {
    if (wordWrap_ == value) return;
    wordWrap_ = value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool value) {
    if (transparent_ == value) return;
    transparent_ = value;
    SetControlStyle(value ? ControlStyle() - csOpaque : ControlStyle() + csOpaque);
    Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
    if (showAccelChar_ == value) return;
    showAccelChar_ = value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetText(const String& text) {
    // Assigning the same caption again skips both the base setter and the measuring and repaint.
    if (text == GetText()) return;
    TGraphicControl::SetText(text);
    AdjustBounds();
    Invalidate();
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustBounds();
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    // AdjustBounds returns while csLoading is set, so sizing is done here, once all loaded
    // properties are in place.
    AdjustBounds();
}

unsigned TLabel::DrawFlags() const {
    unsigned flags = DT_EXPANDTABS;
    if (wordWrap_) flags |= DT_WORDBREAK;
    if (!showAccelChar_) flags |= DT_NOPREFIX;
    switch (alignment_) {
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
    default: flags |= DT_LEFT; break;
    }
    return flags;
}

namespace {

// An empty caption still measures one line, so the label keeps a height.
String MeasuredText(const String& text, bool showAccelChar) {
    // A lone '&' with ShowAccelChar on is only a prefix and draws nothing, so like an empty
    // caption it gets a space and measures one line.
    if (text.empty() || (showAccelChar && text == L"&")) return text + L" ";
    return text;
}

}  // namespace

void TLabel::AdjustBounds() {
    if (!autoSize_ || ComponentState().Contains(csLoading)) return;
    const String text = MeasuredText(Caption(), showAccelChar_);
    // With WordWrap the current width (at least 1) is the limit DrawText breaks lines at and only
    // the height is measured; without it right starts at 0 and DrawText sets it to the widest
    // line.
    RECT r{0, 0, wordWrap_ ? std::max(Width(), 1) : 0, 0};
    {
        const auto dc = ScreenDC();
        SelectionGuard font(dc.get(), Font()->Handle());
        DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r,
                  DrawFlags() | DT_CALCRECT);
    }
    int left = Left();
    const int width = wordWrap_ ? Width() : r.right;
    // The aligned edge stays put: with Width 100 and text 60 wide, right-justified moves left by
    // 40, centered by 20.
    if (!wordWrap_ && alignment_ == taRightJustify) left += Width() - width;
    else if (!wordWrap_ && alignment_ == taCenter) left += (Width() - width) / 2;
    // The measured bottom becomes the height, so AutoSize also sets the height in every mode.
    SetBounds(left, Top(), width, r.bottom);
}

void TLabel::Paint() {
    TCanvas& canvas = Canvas();
    const TRect client = ClientRect();
    if (!transparent_) {
        canvas.Brush().SetColor(Color());
        canvas.FillRect(client);
    }
    canvas.Brush().SetStyle(bsClear);
    canvas.SetFont(*Font());
    if (!Enabled()) canvas.Font().SetColor(clGrayText);
    const String text = Caption();
    const HDC dc = canvas.Handle();
    canvas.TextWidth(L"");  // selects the font
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorToRGB(canvas.Font().Color()));
    RECT r{client.Left, client.Top, client.Right, client.Bottom};
    // For center or bottom layout the text height is measured first: client 40 high and text 16
    // gives free 24, so centered text starts 12 down and bottom text 24 down.
    if (layout_ != tlTop) {
        RECT calc = r;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &calc, DrawFlags() | DT_CALCRECT);
        const int free = (r.bottom - r.top) - (calc.bottom - calc.top);
        r.top += layout_ == tlCenter ? free / 2 : free;
    }
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DrawFlags());
}
