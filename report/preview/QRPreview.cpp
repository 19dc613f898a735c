/*
 * Paints one page of a report and places it in a scroll box at a zoom. TQRPreviewImage loads a
 * page's metafile from the printer in ShowPage and paints it. When the control is narrower than
 * the metafile, it paints a cached bitmap, drawn larger and block-averaged down, instead of
 * stretching the metafile. The image maps mouse positions to links, reports them to OnHyperlink
 * and passes unhandled clicks to DispatchHyperlink. TQRPreview attaches to a printer as its client
 * and holds the page number, zoom and zoom state. It sizes and centres the image from the paper
 * size, re-applies fit modes on resize and entry, and turns the printer's page-ready and progress
 * messages into events.
 */
#include "report/preview/QRPreview.h"
#include "report/printer/QRWaitTrace.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/rtl/Numeric.h"
#include "report/preview/QRHyperlink.h"
#include "report/printer/QRMessages.h"

namespace {

int NearestInt(Extended value) { return static_cast<int>(Round(value)); }

// Without a printer the page is measured as Letter, in millimetres.
constexpr Extended LetterWidthMm = 215.9;
// Without a printer these millimetre values are used directly as pixels at zoom 100: the page is
// 216 + 4 pixels wide.
constexpr Extended LetterLengthMm = 279.4;

}  // namespace

namespace {

// The paper is inset 1 pixel at the top and left and stops 3 short at the right and bottom,
// leaving room for the frame and shadow drawn by DrawPaperEdge.
void DrawPaper(TCanvas& canvas, const TRect& rect) {
    const int l = rect.Left, t = rect.Top, w = rect.Width(), h = rect.Height();
    canvas.Brush().SetColor(clWhite);
    canvas.Brush().SetStyle(bsSolid);
    canvas.Pen().SetColor(clWhite);
    canvas.Rectangle(l + 1, t + 1, l + w - 3, t + h - 3);
}

// The frame runs to w - 3 and h - 3. The shadows fill the last 2 columns from t + 2 down and the
// last 2 rows from l + 2 across. For a 100x50 rectangle the frame corner is (97, 47) and the
// shadows cover x 98..99 and y 48..49.
void DrawPaperEdge(TCanvas& canvas, const TRect& rect) {
    const int l = rect.Left, t = rect.Top, r = rect.Right, b = rect.Bottom;
    const int w = r - l, h = b - t;
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(1);
    canvas.MoveTo(l, t);
    canvas.LineTo(l, t + h - 3);
    canvas.LineTo(l + w - 3, t + h - 3);
    canvas.LineTo(l + w - 3, t);
    canvas.LineTo(l, t);
    canvas.Brush().SetColor(clBlack);
    canvas.FillRect(Rect(l + w - 2, t + 2, r, b));
    canvas.FillRect(Rect(l + 2, t + h - 2, r, b));
}

// The page drawn `factor` times the target size and each factor x factor block of pixels
// averaged into one. Played straight into a small rectangle, a page loses its thin rules between
// pixels and its text is set in a font so small that its spacing tears words apart; shrunk this
// way the rules stay as grey lines and the words keep their shape.
std::unique_ptr<TBitmap> ShrunkPage(TMetafile& page, int width, int height, int factor) {
    TBitmap large(width * factor, height * factor, pf32bit);
    // The large bitmap is whitened first, so any area the metafile leaves unpainted averages as
    // paper, not as black.
    large.Canvas().Brush().SetColor(clWhite);
    large.Canvas().FillRect(Rect(0, 0, large.Width(), large.Height()));
    large.Canvas().StretchDraw(Rect(0, 0, large.Width(), large.Height()), page);
    auto small = std::make_unique<TBitmap>(width, height, pf32bit);
    const int area = factor * factor;
    // Holds the running totals of the first three bytes of each pixel for every output column of
    // one output row. It is reset before each row.
    std::vector<int> sums(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int dy = 0; dy < factor; ++dy) {
            const auto* row = static_cast<const std::uint8_t*>(large.ScanLine(y * factor + dy));
            // Source column x adds to output column x / factor; with factor 3, columns 0 to 2 all
            // feed column 0.
            for (int x = 0; x < width * factor; ++x)
                for (int c = 0; c < 3; ++c) sums[static_cast<std::size_t>(x / factor) * 3 + c] += row[x * 4 + c];
        }
        auto* out = static_cast<std::uint8_t*>(small->ScanLine(y));
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c)
                out[x * 4 + c] = static_cast<std::uint8_t>(sums[static_cast<std::size_t>(x) * 3 + c] / area);
            out[x * 4 + 3] = 0;
        }
    }
    return small;
}

}  // namespace

// With no page and not at design time, nothing is drawn. At design time an empty sheet with its
// frame is shown.
void DrawPageImage(TMetafile* metafile, TCanvas& canvas, const TRect& rect, bool design) {
    if (!metafile && !design) return;
    DrawPaper(canvas, rect);
    if (metafile) canvas.StretchDraw(rect, *metafile);
    DrawPaperEdge(canvas, rect);
}

// ---- the page image ----

TQRPreviewImage::TQRPreviewImage(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 100, 50); }

TQRPreviewImage::~TQRPreviewImage() = default;

// The cached reduced bitmap belongs to the previous page, so it is dropped. Without a printer the
// metafile stays empty.
void TQRPreviewImage::ShowPage(int page) {
    pageNumber_ = page;
    metafile_.reset();
    reduced_.reset();
    if (printer_) metafile_ = printer_->PageMetafile(page);
    Repaint();
}

void TQRPreviewImage::Paint() {
    const TRect rect = Rect(0, 0, Width(), Height());
    // The metafile is stretched directly when there is no page, when the control has no area, or
    // when the control is at least as wide as the metafile. Only a real shrink goes through the
    // averaged bitmap.
    if (metafile_ == nullptr || rect.Width() <= 0 || rect.Height() <= 0 || rect.Width() >= metafile_->Width()) {
        DrawPageImage(metafile_.get(), Canvas(), rect, ComponentState().Contains(csDesigning));
        MarkWait("page painted", metafile_ != nullptr ? pageNumber_ : 0);
        return;
    }
    DrawPaper(Canvas(), rect);
    // The bitmap covers the whole control, so the frame and shadow are drawn after it to stay on
    // top.
    Canvas().Draw(0, 0, ReducedPage(rect.Width(), rect.Height()));
    DrawPaperEdge(Canvas(), rect);
    MarkWait("page painted", pageNumber_);
}

TBitmap& TQRPreviewImage::ReducedPage(int width, int height) {
    if (reduced_ == nullptr || reduced_->Width() != width || reduced_->Height() != height) {
        // At least the page's own size, so that its text is set as on the page.
        const int factor = (metafile_->Width() + width - 1) / width;
        reduced_ = ShrunkPage(*metafile_, width, height, std::clamp(factor, 2, 8));
    }
    return *reduced_;
}

String TQRPreviewImage::LinkAt(int x, int y) {
    // Control pixels are converted to page units at zoom 100: at zoom 50, (30, 30) becomes (60,
    // 60). All four edges count as inside, and the first matching link wins. The link is kept in
    // lastLink_ for SetIsLink and MouseDown.
    if (links_.empty() || zoom_ <= 0) return String();
    const int px = NearestInt(static_cast<Extended>(x) / zoom_ * 100);
    const int py = NearestInt(static_cast<Extended>(y) / zoom_ * 100);
    for (const TQRPreviewLink& link : links_) {
        if (link.Left <= px && px <= link.Right && link.Top <= py && py <= link.Bottom) {
            lastLink_ = link.Link;
            return link.Link;
        }
    }
    return String();
}

void TQRPreviewImage::SetIsLink(bool value) {
    // Events fire only when the state changes. Moving within a link sends one "over", and leaving
    // sends one "away" with an empty link. Handled is ignored for these events.
    if (value == overLink_) return;
    overLink_ = value;
    if (!OnHyperlink) return;
    bool handled = false;
    OnHyperlink(printer_, value ? heCursorMoveOver : heCursorMoveAway, value ? lastLink_ : String(), handled);
}

void TQRPreviewImage::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    // LinkAt must run before SetIsLink, because it sets lastLink_, which SetIsLink reports.
    const bool link = !LinkAt(x, y).empty();
    SetCursor(link ? crHandPoint : crDefault);
    SetIsLink(link);
}

void TQRPreviewImage::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    // A click acts only if the last mouse move left the pointer over a link. The link is copied
    // once so that the event and the dispatch receive the same text.
    if (!overLink_ || !OnHyperlink) return;
    bool handled = false;
    const String link = lastLink_;
    OnHyperlink(printer_, heGoto, link, handled);
    // What the program leaves alone is followed; the shell gets only what it may open.
    if (!handled) DispatchHyperlink(printer_, link);
}

// ---- the preview ----

TQRPreview::TQRPreview(TComponent* owner) : TScrollBox(owner) {
    SetBounds(0, 0, 250, 250);
    SetTracking(true);
    SetColor(clAppWorkSpace);
    image_ = new TQRPreviewImage(this);
    image_->SetParent(this);
    image_->SetBounds(0, 0, 100, 50);
}

TQRPreview::~TQRPreview() = default;

void TQRPreview::BeforeDestruction() {
    // Detaching needs the image, which the component teardown below frees.
    if (printer_) AttachPrinter(nullptr);
    TScrollBox::BeforeDestruction();
}

// Only its own printer is forgotten. Re-showing the current page without a printer clears the
// metafile.
void TQRPreview::PrinterDestroyed(TQRPrinter& printer) {
    if (&printer != printer_) return;
    printer_ = nullptr;
    image_->SetPrinter(nullptr);
    image_->ShowPage(image_->PageNumber());
}

void TQRPreview::AttachPrinter(TQRPrinter* printer) {
    // The printer is unhooked only while it still names this preview as its client, so a preview
    // that has been replaced does not unhook the one that replaced it.
    if (printer_ && printer_->Client() == this) {
        printer_->SetClient(nullptr);
        printer_->SetPreviewShowing(false);
    }
    printer_ = printer;
    image_->SetPrinter(printer);
    if (printer_) {
        printer_->SetClient(this);
        printer_->SetPreviewShowing(true);
    }
    // SetPageNumber returns early when page 1 is already set with a page shown, or when page 1
    // cannot be shown. ShowPage(1) therefore runs anyway to reload or clear the image.
    SetPageNumber(1);
    image_->ShowPage(1);
    Repaint();
    // The image covers the box, so the box's mouse handlers are copied to it. Handlers assigned
    // later are only picked up at the next attach.
    image_->OnClick = OnClick;
    image_->OnDblClick = OnDblClick;
    image_->OnMouseDown = OnMouseDown;
    image_->OnMouseMove = OnMouseMove;
    image_->OnMouseUp = OnMouseUp;
    if (printer_) printer_->SetOutlineView(outline_);
}

void TQRPreview::SetOutline(IQROutlineTree* outline) {
    outline_ = outline;
    if (printer_) printer_->SetOutlineView(outline);
}

void TQRPreview::SetPageNumber(int page) {
    // The current page is skipped only when a metafile is loaded, so asking again for a page not
    // yet stored tries again. Out-of-range pages are ignored, and a new page starts at the top
    // left.
    if (page == pageNumber_ && image_->Metafile()) return;
    if (page <= 0 || !printer_ || page > printer_->PageCount()) return;
    image_->ShowPage(page);
    pageNumber_ = page;
    SetHorzPosition(0);
    SetVertPosition(0);
}

void TQRPreview::SetZoom(int zoom) {
    // A zoom outside 2..2000 is ignored and the zoom state is left as it was. An accepted zoom
    // sets the state to qrZoomOther, so the fit methods set their own state after calling this.
    if (zoom < 2 || zoom > 2000) return;
    zoomState_ = qrZoomOther;
    zoom_ = zoom;
    LayoutPage();
}

int TQRPreview::PaperPixelsWide() const {
    return printer_ ? printer_->ToDeviceWidth(printer_->PaperWidth()) : 0;
}

int TQRPreview::PaperPixelsHigh() const {
    return printer_ ? printer_->ToDeviceHeight(printer_->PaperLength()) : 0;
}

void TQRPreview::LayoutPage() {
    // The scroll positions go first so that the image is placed in unscrolled coordinates.
    // Each step that changes nothing is left out: on a window that shows, every scroll-bar
    // update redraws its frame, and a resize asks for the layout several times over.
    if (HorzPosition() != 0) SetHorzPosition(0);
    if (VertPosition() != 0) SetVertPosition(0);
    int width, height;
    if (printer_) {
        // The paper size in device pixels is scaled by zoom / 100, and 4 pixels are added for the
        // frame and shadow.
        width = printer_->ToDeviceWidth(static_cast<Extended>(printer_->PaperWidth()) / 100 * zoom_) + 4;
        height = printer_->ToDeviceHeight(static_cast<Extended>(printer_->PaperLength()) / 100 * zoom_) + 4;
    } else {
        width = NearestInt(LetterWidthMm / 100 * zoom_) + 4;
        height = NearestInt(LetterLengthMm / 100 * zoom_) + 4;
    }
    // A page smaller than the box is centred, e.g. a 300-pixel page in a 400-pixel box starts at
    // 50. A larger page starts at 0 and scrolls.
    const int left = width < Width() ? (Width() - width) / 2 : 0;
    const int top = height < Height() ? (Height() - height) / 2 : 0;
    image_->SetZoom(zoom_);
    if (image_->BoundsRect() != Rect(left, top, left + width, top + height)) {
        image_->SetBounds(left, top, width, height);
        // After a resize the box updates its bars itself.
        if (!resizing_) UpdateScrollBars();
    }
    Invalidate();
}

void TQRPreview::FitWholePage() {
    const Extended paperWide = printer_ ? PaperPixelsWide() : LetterWidthMm;
    const Extended paperHigh = printer_ ? PaperPixelsHigh() : LetterLengthMm;
    // A paper of no size (a damaged loaded file) gives no ratio: the zoom stays.
    if (paperWide > 0 && paperHigh > 0) {
        // The page is fitted to 95 % of the box. A 600x500 box with an A4 page of 794x1123 pixels
        // gives a = 72 and b = 42, so the zoom becomes 42.
        const int a = NearestInt(Width() / paperWide * 95);
        const int b = NearestInt(Height() / paperHigh * 95);
        SetZoom(std::min(a, b));
    }
    LayoutPage();
    zoomState_ = qrZoomToFit;
}

void TQRPreview::FitPageWidth() {
    if (printer_) {
        // A paper of no width keeps the current zoom. With a printer the page fills 90 % of the
        // width: 600 / 794 * 90 gives 68.
        if (const int paperWide = PaperPixelsWide(); paperWide > 0)
            SetZoom(NearestInt(static_cast<Extended>(Width()) / paperWide * 90));
    } else {
        SetZoom(NearestInt(Width() / LetterWidthMm * 95));
    }
    LayoutPage();
    zoomState_ = qrZoomToWidth;
}

void TQRPreview::ApplyZoomState() {
    // The fit modes are recomputed for the new size. Any other zoom is only laid out again, which
    // re-centres the page.
    if (zoomState_ == qrZoomToFit)
        FitWholePage();
    else if (zoomState_ == qrZoomToWidth)
        FitPageWidth();
    LayoutPage();
}

void TQRPreview::Resize() {
    TScrollBox::Resize();
    // While this flag is set, LayoutPage leaves the scroll bars to the box. TDone clears the flag
    // on every way out, including an exception.
    resizing_ = true;
    struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
    } done{resizing_};
    ApplyZoomState();
}

void TQRPreview::DoEnter() {
    TScrollBox::DoEnter();
    ApplyZoomState();
}

void TQRPreview::PageBecameAvailable() {
    // The image is reloaded only when it shows nothing and the printer already has at least the
    // wanted page.
    if (image_->Metafile() || !printer_ || printer_->AvailablePages() < image_->PageNumber()) return;
    image_->ShowPage(image_->PageNumber());
}

void TQRPreview::WndProc(TMessage& message) {
    if (message.Msg == CM_QRPAGEREADY) {
        // WParam is read as the number of pages available. The shown page is refreshed only when
        // that number equals its page number, i.e. when that page has just arrived.
        const int pages = static_cast<int>(message.WParam);
        if (pages == pageNumber_) PageBecameAvailable();
        if (OnPageAvailable) OnPageAvailable(this, pages);
        // Both printer messages are answered here and not passed on to the scroll box.
        message.Result = 0;
        return;
    }
    if (message.Msg == CM_QRPROGRESS) {
        if (OnProgressUpdate) OnProgressUpdate(this, static_cast<int>(message.WParam));
        message.Result = 0;
        return;
    }
    TScrollBox::WndProc(message);
}
