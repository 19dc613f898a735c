/*
 * Places an image control on a report page and hands it to an export filter. PrintAt turns the
 * control's stored position, moved by the print offsets, into device coordinates of the report
 * printer. It passes that corner to the export filter when there is one, then draws into the page
 * canvas when the printer has one, and runs the base class's printing last. DrawPicture either
 * stretches the whole graphic into the rectangle or places it at its natural size, clipped to the
 * rectangle, through the shared helpers.
 */
#include "report/printables/QRImage.h"

#include "framework/graphics/Metafile.h"
#include "report/filters/QRExportFilter.h"
#include "report/printer/QRPrinter.h"

void TQRImage::Publish(TPublisher<TQRImage>& p) {
    p.Property(L"AutoSize", &TQRImage::AutoSize, &TQRImage::SetAutoSize).Default(false);
    p.Property(L"Center", &TQRImage::Center, &TQRImage::SetCenter).Default(false);
    p.Property(L"Picture", &TQRImage::Picture);
    p.Property(L"Stretch", &TQRImage::Stretch, &TQRImage::SetStretch).Default(false);
}

TQRImage::TQRImage(TComponent* owner) : TQRPictureControl(owner) {}

TQRImage::~TQRImage() = default;

void TQRImage::DrawPicture(TCanvas& canvas, const TRect& r, Extended xFactor, Extended yFactor) {
    TGraphic* graphic = Picture()->Graphic();
    if (graphic == nullptr || graphic->Empty()) return;
    if (Stretch()) {
        if (auto* bitmap = dynamic_cast<TBitmap*>(graphic)) {
            // The bitmap's own canvas stays locked while the bitmap is read for the draw; other
            // graphics are drawn without a lock.
            TCanvasLock lock(bitmap->Canvas());
            canvas.StretchDraw(r, *graphic);
        } else {
            canvas.StretchDraw(r, *graphic);
        }
        return;
    }
    // The rectangle r is the clip and NaturalPictureRect gives the placement, so a picture larger
    // than the control is cut at r's edges.
    DrawClippedPicture(canvas, *graphic, r,
                       NaturalPictureRect(r, graphic->Width(), graphic->Height(), xFactor, yFactor, Center()));
}

void TQRImage::PrintAt(int xOffset, int yOffset) {
    IQRReport* report = ParentReport();
    if (report == nullptr || !ShouldPrint()) return;
    TQRPrinter* printer = report->ReportPrinter();
    if (printer == nullptr) return;
    const TQRPrintableSize& size = *Size();
    // Position and size are in the printer's 0.1 mm units, the units that ToDeviceX takes. The
    // right and bottom edges convert from x0 + w and y0 + h, so each edge is rounded on its own.
    Extended x0 = size.StoredValue(TQRPrintableSize::iLeft) + xOffset;
    Extended y0 = size.StoredValue(TQRPrintableSize::iTop) + yOffset;
    Extended w = size.StoredValue(TQRPrintableSize::iWidth), h = size.StoredValue(TQRPrintableSize::iHeight);
    // The filter is called before any drawing and whether or not the picture is empty, since
    // DrawPicture returns early only afterwards.
    if (TQRExportFilter* filter = report->ExportFilter())
        filter->PlaceGraphic(this, printer->ToDeviceX(x0), printer->ToDeviceY(y0));
    if (TCanvas* canvas = printer->PageCanvas()) {
        TRect r = Rect(printer->ToDeviceX(x0), printer->ToDeviceY(y0), printer->ToDeviceX(x0 + w),
                       printer->ToDeviceY(y0 + h));
        DrawPicture(*canvas, r, printer->XFactor(), printer->YFactor());
    }
    TQRPrintable::PrintAt(xOffset, yOffset);
}
