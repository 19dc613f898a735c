/*
 * Draws through a device context and selects its font, pen and brush only when a call needs them.
 * state_ holds bits for which of handle, font, pen and brush are currently valid in the DC.
 * RequireState creates the handle and selects whatever is missing, while the font, pen and brush
 * OnChange handlers clear their bit so the next call reselects. Each drawing call is bracketed by
 * Changing and Changed through ChangeScope. Stock objects are put back whenever the DC is swapped
 * or the canvas is destroyed.
 */
#include "framework/graphics/Canvas.h"

#include "framework/graphics/Graphic.h"

namespace {
// Hands the vector's storage straight to GDI without copying, and the static_assert checks that
// the two point types have the same size.
const POINT* AsPoints(const std::vector<TPoint>& points) {
    static_assert(sizeof(TPoint) == sizeof(POINT));
    return reinterpret_cast<const POINT*>(points.data());
}

// Runs Changing before and Changed after a drawing operation.
class ChangeScope {
public:
    // Changed runs in the destructor, so it still runs when RequireState throws partway through a
    // drawing call.
    explicit ChangeScope(TCanvas& canvas) : canvas_(canvas) { canvas_.Changing(); }
    ~ChangeScope() { canvas_.Changed(); }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;

private:
    TCanvas& canvas_;
};
}  // namespace

// The handlers only clear a valid bit, so a change made between drawing calls costs nothing until
// the next draw.
TCanvas::TCanvas() {
    font_.OnChange = TNotifyEvent(this, &TCanvas::FontChanged);
    pen_.OnChange = TNotifyEvent(this, &TCanvas::PenChanged);
    brush_.OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
}

TCanvas::~TCanvas() {
    // The DC belongs to whoever bound it; give it back clean.
    DeselectHandles();
}

// Makes sure a DC exists, throwing if none can be made, but selects no font, pen or brush.
HDC TCanvas::Handle() {
    RequireState(HandleValid);
    return handle_;
}

// Rebinding to the same DC does nothing. A new DC starts with only HandleValid, so the objects get
// selected into it afresh. The cached pen position and a non-zero stretch mode are carried over to
// it.
void TCanvas::SetHandle(HDC dc) {
    if (dc == handle_) return;
    if (handle_) DeselectHandles();
    handle_ = dc;
    state_ = dc ? unsigned{HandleValid} : 0u;
    if (dc) MoveToEx(dc, penPos_.X, penPos_.Y, nullptr);
    if (dc && stretchMode_ != 0) SetStretchBltMode(dc, stretchMode_);
}

void TCanvas::SetStretchMode(int mode) {
    stretchMode_ = mode;
    if (handle_ && mode != 0) SetStretchBltMode(handle_, mode);
}

// needed holds the bits asked for but not held. For example, with state_ = HandleValid|PenValid
// and a request for HandleValid|PenValid|BrushValid, only the brush is selected. The handle comes
// first because every selection needs the DC.
void TCanvas::RequireState(unsigned state) {
    unsigned needed = state & ~state_;
    if (!needed) return;
    if (needed & HandleValid) {
        CreateHandle();
        if (!handle_) throw EInvalidOperation(L"Canvas does not allow drawing");
    }
    if (needed & FontValid) SelectFont();
    if (needed & PenValid) SelectPen();
    if (needed & BrushValid) SelectBrush();
}

// The DC is touched only if something was selected, and all three stock objects go back together.
void TCanvas::DeselectHandles() {
    if (handle_ && (state_ & (PenValid | BrushValid | FontValid))) {
        SelectObject(handle_, GetStockObject(BLACK_PEN));
        SelectObject(handle_, GetStockObject(HOLLOW_BRUSH));
        SelectObject(handle_, GetStockObject(SYSTEM_FONT));
    }
    state_ &= ~(PenValid | BrushValid | FontValid);
}

void TCanvas::SelectFont() {
    SelectObject(handle_, font_.Handle());
    SetTextColor(handle_, ColorToRGB(font_.Color()));
    state_ |= FontValid;
}

void TCanvas::SelectPen() {
    SelectObject(handle_, pen_.Handle());
    SetROP2(handle_, pen_.Rop2());
    state_ |= PenValid;
}

// UnrealizeObject before SelectObject makes GDI realign the brush origin when the brush is
// selected.
void TCanvas::SelectBrush() {
    HBRUSH brush = brush_.Handle();
    UnrealizeObject(brush);
    SelectObject(handle_, brush);
    // With a solid brush, the background takes the brush's colour and mode becomes opaque, so text
    // and pen gaps are filled with it.
    if (brush_.Style() == bsSolid) {
        SetBkColor(handle_, ColorToRGB(brush_.Color()));
        SetBkMode(handle_, OPAQUE);
    } else {
        // Hatch gaps and text backgrounds stay see-through.
        SetBkColor(handle_, ~ColorToRGB(brush_.Color()) & 0xFFFFFF);
        SetBkMode(handle_, TRANSPARENT);
    }
    state_ |= BrushValid;
}

// The object is deselected before its old handle is freed (TGraphicsObject::Changed order).
void TCanvas::FontChanged(TObject*) {
    // Clearing the bit makes the next text call select the new font.
    if (handle_ && (state_ & FontValid)) SelectObject(handle_, GetStockObject(SYSTEM_FONT));
    state_ &= ~FontValid;
}

void TCanvas::PenChanged(TObject*) {
    if (handle_ && (state_ & PenValid)) SelectObject(handle_, GetStockObject(BLACK_PEN));
    state_ &= ~PenValid;
}

void TCanvas::BrushChanged(TObject*) {
    if (handle_ && (state_ & BrushValid)) SelectObject(handle_, GetStockObject(HOLLOW_BRUSH));
    state_ &= ~BrushValid;
}

// With a DC, the GDI current position is read back, since LineTo and text output move it. The
// cached value is used only when no DC is bound.
TPoint TCanvas::PenPos() {
    if (handle_) {
        POINT p{};
        GetCurrentPositionEx(handle_, &p);
        penPos_ = {p.x, p.y};
    }
    return penPos_;
}

// Needs only the handle, so moving the pen raises no Changing or Changed.
void TCanvas::MoveTo(int x, int y) {
    RequireState(HandleValid);
    MoveToEx(handle_, x, y, nullptr);
    penPos_ = {x, y};
}

void TCanvas::LineTo(int x, int y) {
    ChangeScope scope(*this);
    // The brush is selected too because its background mode and colour fill the gaps of styled pen
    // lines.
    RequireState(HandleValid | PenValid | BrushValid);
    ::LineTo(handle_, x, y);
    penPos_ = {x, y};
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    // An empty list returns before ChangeScope, so no change notifications fire.
    if (points.empty()) return;
    ChangeScope scope(*this);
    RequireState(HandleValid | PenValid | BrushValid);
    ::Polyline(handle_, AsPoints(points), static_cast<int>(points.size()));
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    ChangeScope scope(*this);
    RequireState(HandleValid | PenValid | BrushValid);
    ::Polygon(handle_, AsPoints(points), static_cast<int>(points.size()));
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    ChangeScope scope(*this);
    RequireState(HandleValid | PenValid | BrushValid);
    ::Rectangle(handle_, x1, y1, x2, y2);
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    ChangeScope scope(*this);
    RequireState(HandleValid | PenValid | BrushValid);
    ::RoundRect(handle_, x1, y1, x2, y2, cornerWidth, cornerHeight);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    ChangeScope scope(*this);
    RequireState(HandleValid | PenValid | BrushValid);
    ::Ellipse(handle_, x1, y1, x2, y2);
}

// No pen is needed here, and the brush handle is also passed to FillRect directly.
void TCanvas::FillRect(const TRect& r) {
    ChangeScope scope(*this);
    RequireState(HandleValid | BrushValid);
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    ::FillRect(handle_, &rc, brush_.Handle());
}

void TCanvas::FrameRect(const TRect& r) {
    ChangeScope scope(*this);
    RequireState(HandleValid | BrushValid);
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    ::FrameRect(handle_, &rc, brush_.Handle());
}

// Afterwards the current position sits at the text's right end, so text 50 pixels wide drawn at
// (10, 20) leaves the pen at (60, 20).
void TCanvas::TextOut(int x, int y, const String& text) {
    ChangeScope scope(*this);
    RequireState(HandleValid | FontValid | BrushValid);
    ExtTextOutW(handle_, x, y, textFlags_, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SIZE size{};
    GetTextExtentPoint32W(handle_, text.c_str(), static_cast<int>(text.size()), &size);
    MoveTo(x + size.cx, y);
}

void TCanvas::TextRect(const TRect& clip, int x, int y, const String& text) {
    ChangeScope scope(*this);
    RequireState(HandleValid | FontValid | BrushValid);
    RECT rc{clip.Left, clip.Top, clip.Right, clip.Bottom};
    // A solid brush fills the clip rectangle with the background colour before the glyphs are
    // drawn; any other style draws the glyphs alone.
    UINT options = textFlags_ | ETO_CLIPPED | (brush_.Style() == bsSolid ? ETO_OPAQUE : 0);
    ExtTextOutW(handle_, x, y, options, &rc, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

TPoint TCanvas::TextExtent(const String& text) {
    RequireState(HandleValid | FontValid);
    SIZE size{};
    GetTextExtentPoint32W(handle_, text.c_str(), static_cast<int>(text.size()), &size);
    return {size.cx, size.cy};
}

// Draws at the graphic's own size through StretchDraw, and an empty graphic returns before any
// change notification.
void TCanvas::Draw(int x, int y, TGraphic& graphic) {
    if (graphic.Empty()) return;
    StretchDraw(Bounds(x, y, graphic.Width(), graphic.Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& r, TGraphic& graphic) {
    if (graphic.Empty()) return;
    ChangeScope scope(*this);
    RequireState(HandleValid);
    graphic.Draw(*this, r);
}

// The source DC comes from source.Handle(), so the source creates its DC if it has none.
// COLORONCOLOR is set on this DC for every copy and replaces stretchMode_ until SetStretchMode or
// SetHandle sets it again.
void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
    ChangeScope scope(*this);
    RequireState(HandleValid | BrushValid);
    HDC src = source.Handle();
    SetStretchBltMode(handle_, COLORONCOLOR);
    StretchBlt(handle_, dest.Left, dest.Top, dest.Width(), dest.Height(), src, sourceRect.Left, sourceRect.Top,
               sourceRect.Width(), sourceRect.Height(), copyMode_);
}

// Only reads the pixel, so it raises no Changing or Changed.
TColor TCanvas::Pixels(int x, int y) {
    RequireState(HandleValid);
    return static_cast<TColor>(GetPixel(handle_, x, y));
}

// Unlike Pixels, this counts as a drawing change and is bracketed by Changing and Changed.
void TCanvas::SetPixels(int x, int y, TColor color) {
    ChangeScope scope(*this);
    RequireState(HandleValid | PenValid);
    ::SetPixel(handle_, x, y, ColorToRGB(color));
}
