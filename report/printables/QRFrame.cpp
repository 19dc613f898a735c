/*
 * Holds a report frame's colour, pen style, width in points and four side switches, and paints the
 * sides that are on as filled bars. While the owning report exports, it also hands the same lines
 * to the report's export filter. Every setter and Assign end in Changed, which invalidates the
 * parent when there is one. PaintFrame turns the width into device thickness, fills the bars, then
 * always calls ExportFrame.
 */
#include "report/printables/QRFrame.h"

#include <memory>

#include "framework/rtl/Numeric.h"
#include "report/filters/QRExportFilter.h"
#include "report/printables/QRPrintable.h"
#include "report/printables/QRShape.h"

void TQRFrame::Publish(TPublisher<TQRFrame>& p) {
    p.ColorProperty(L"Color", &TQRFrame::Color, &TQRFrame::SetColor).Default(clBlack);
    p.Property(L"DrawTop", &TQRFrame::DrawTop, &TQRFrame::SetDrawTop).Default(false);
    p.Property(L"DrawBottom", &TQRFrame::DrawBottom, &TQRFrame::SetDrawBottom).Default(false);
    p.Property(L"DrawLeft", &TQRFrame::DrawLeft, &TQRFrame::SetDrawLeft).Default(false);
    p.Property(L"DrawRight", &TQRFrame::DrawRight, &TQRFrame::SetDrawRight).Default(false);
    p.Property(L"Style", &TQRFrame::Style, &TQRFrame::SetStyle).Default(psSolid);
    p.Property(L"Width", &TQRFrame::Width, &TQRFrame::SetWidth).Default(1);
}

// Copies every field from another frame and notifies the parent once; any other source goes to
// TPersistent::Assign.
void TQRFrame::Assign(const TPersistent* source) {
    auto* frame = dynamic_cast<const TQRFrame*>(source);
    if (frame == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    color_ = frame->color_;
    std::copy(std::begin(frame->sides_), std::end(frame->sides_), sides_);
    style_ = frame->style_;
    width_ = frame->width_;
    Changed();
}

void TQRFrame::AssignColor(TColor color) {
    color_ = color;
    Changed();
}

void TQRFrame::SetDrawSide(Side side, bool on) {
    sides_[side] = on;
    Changed();
}

void TQRFrame::SetStyle(TPenStyle style) {
    style_ = style;
    Changed();
}

void TQRFrame::SetWidth(int width) {
    width_ = width;
    Changed();
}

void TQRFrame::Changed() {
    if (parent_ != nullptr) parent_->Invalidate();
}

// Factor is device units per tenth of a millimetre, and a point is 254/72 tenths. At 96 per inch,
// width 2 gives 96/72*2 = 2.667, rounded to 3. Width -1 always gives 1, a positive width that
// rounds to 0 is raised to 1, and width 0 gives 0, so no side is drawn.
int TQRFrame::Thickness(Extended factor) const {
    if (width_ == -1) return 1;
    int thickness = static_cast<int>(Round(factor / 72 * 254 * width_));
    return thickness < 1 && width_ > 0 ? 1 : thickness;
}

void TQRFrame::PaintFrame(TCanvas& canvas, const TRect& r, Extended xFactor, Extended yFactor) {
    // Left and right sides take their thickness from the x factor, top and bottom from the y
    // factor.
    int v = Thickness(xFactor);
    int h = Thickness(yFactor);
    // A frame without lines leaves the canvas as it is: every band and label asks to paint one.
    if (HasAnyLine()) {
        canvas.Brush().SetColor(color_);
        canvas.Brush().SetStyle(bsSolid);
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetStyle(style_);
        canvas.Pen().SetColor(color_);
        // Each bar lies inside r, top and bottom h tall, left and right v wide, so bars overlap at
        // the corners.
        if (h > 0 && sides_[sTop]) canvas.FillRect(Rect(r.Left, r.Top, r.Right, r.Top + h));
        if (h > 0 && sides_[sBottom]) canvas.FillRect(Rect(r.Left, r.Bottom - h, r.Right, r.Bottom));
        if (v > 0 && sides_[sLeft]) canvas.FillRect(Rect(r.Left, r.Top, r.Left + v, r.Bottom));
        if (v > 0 && sides_[sRight]) canvas.FillRect(Rect(r.Right - v, r.Top, r.Right, r.Bottom));
        canvas.Brush().SetStyle(bsClear);
    }
    // Export runs even when no side is on, so an opaque printable's background still reaches the
    // filter.
    ExportFrame(r, v, h);
}

namespace {

// Builds an ownerless shape from the given type, bounds and pen, and places it at (x, y); the
// shape lives only for the PlaceGraphic call.
void PlaceLine(TQRExportFilter& filter, TQRShapeType type, const TRect& bounds, int x, int y, int penWidth,
               TColor color) {
    auto shape = std::make_unique<TQRShape>(nullptr);
    shape->SetShape(type);
    shape->Brush()->SetStyle(bsClear);
    shape->Pen()->SetStyle(psSolid);
    shape->Pen()->SetWidth(penWidth);
    shape->Pen()->SetColor(color);
    shape->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    filter.PlaceGraphic(shape.get(), x, y);
}

}  // namespace

void TQRFrame::ExportFrame(const TRect& r, int v, int h) {
    IQRReport* report = nullptr;
    // The report is found through the printable, else through a band, else the parent is taken as
    // the report itself.
    TQRPrintable* printable = dynamic_cast<TQRPrintable*>(parent_);
    if (printable != nullptr)
        report = printable->ParentReport();
    else if (IQRBand* band = AsQRBand(parent_))
        report = band->BandReport();
    else
        report = AsQRReport(parent_);
    // Without a report, or outside an export, nothing is placed.
    if (report == nullptr || !report->Exporting()) return;
    TQRExportFilter& filter = *report->ExportFilter();

    // The background of an opaque printable is placed before any line.
    if (printable != nullptr && !printable->Transparent()) {
        auto background = std::make_unique<TQRShape>(nullptr);
        background->SetShape(qrsRectangle);
        background->Brush()->SetColor(printable->Color());
        background->Brush()->SetStyle(bsSolid);
        background->Pen()->SetStyle(psClear);
        background->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        filter.PlaceGraphic(background.get(), r.Left, r.Top);
    }
    // A side of no thickness prints nothing, so it exports nothing either.
    bool top = sides_[sTop] && h > 0, bottom = sides_[sBottom] && h > 0;
    bool left = sides_[sLeft] && v > 0, right = sides_[sRight] && v > 0;
    // With all four sides on, one rectangle with pen width v stands for the whole frame.
    if (top && bottom && left && right) {
        PlaceLine(filter, qrsRectangle, r, r.Left, r.Top, v, color_);
        return;
    }
    if (top) PlaceLine(filter, qrsHorLine, Rect(r.Left, r.Top, r.Right, r.Top + h), r.Left, r.Top, v, color_);
    // The bottom line is placed at r.Bottom - h, the same row where the painted bar starts.
    if (bottom)
        PlaceLine(filter, qrsHorLine, Rect(r.Left, r.Bottom, r.Right, r.Bottom + h), r.Left, r.Bottom - h, v, color_);
    if (left) PlaceLine(filter, qrsVertLine, Rect(r.Left, r.Top, r.Left + v, r.Bottom), r.Left, r.Top, v, color_);
    if (right)
        PlaceLine(filter, qrsVertLine, Rect(r.Right - v, r.Top, r.Right, r.Bottom), r.Right - v, r.Top, v, color_);
}
