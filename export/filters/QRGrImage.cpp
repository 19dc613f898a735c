/*
 * Computes where a picture prints in a report control and draws it there. PrintAt places the
 * control and builds its device rectangle, and for an unstretched bitmap FittedPictureRect moves
 * one side of that rectangle according to the fit mode. DrawFittedPicture then stretches the
 * graphic into the result or clips it to the result. Afterwards the base class prints its own
 * part, and the report's export filter, if there is one, receives the control with its device
 * position. Publish lists the persisted properties and their defaults.
 */
#include "export/filters/QRGrImage.h"
#include "export/filters/QRPlacedBox.h"

#include <windows.h>

#include <cmath>

#include "framework/graphics/Bitmap.h"
#include "framework/rtl/Numeric.h"
#include "report/filters/QRExportFilter.h"
#include "report/printer/QRPrinter.h"

TRect FittedPictureRect(const TQRPrinter& printer, Extended x, Extended y, Extended width, Extended height,
                        int pictureWidth, int pictureHeight, int controlWidth, int controlHeight, TFitMode mode,
                        bool center) {
    TRect r = Rect(printer.ToDeviceX(x), printer.ToDeviceY(y), printer.ToDeviceX(x + width), printer.ToDeviceY(y + height));
    // A picture or control without size has no ratio to follow.
    if (pictureWidth <= 0 || pictureHeight <= 0 || width <= 0 || height <= 0) return r;
    const Extended ratio = static_cast<Extended>(pictureWidth) / pictureHeight;
    // True when the picture's width-to-height ratio is at least the control's, compared as picture
    // pixels per control unit on each side.
    const bool widerThanControl = static_cast<Extended>(pictureHeight) / height <= static_cast<Extended>(pictureWidth) / width;
    bool heightFollows = false, widthFollows = false;
    switch (mode) {
    case fmKeepWidth: heightFollows = true; break;
    case fmKeepHeight: widthFollows = true; break;
    case fmProportional:
        widthFollows = widerThanControl;
        heightFollows = !widerThanControl;
        break;
    case fmInsideProp: {
        // Example: a 400 x 400 device rectangle with a 200 x 100 picture is wider, so fitted =
        // round(100 / (200 / 400)) = 200 and shift = (400 - 200) / 2 = 100. The picture fills the
        // width, and its height is centred from Top + 100 to Top + 300.
        const int deviceWidth = r.Right - r.Left, deviceHeight = r.Bottom - r.Top;
        if (widerThanControl) {
            const int fitted = static_cast<int>(Round(pictureHeight / (static_cast<Extended>(pictureWidth) / deviceWidth)));
            const int shift = (deviceHeight - fitted) / 2;
            r.Top += shift;
            r.Bottom = r.Top + fitted;
        } else {
            const int fitted = static_cast<int>(Round(pictureWidth / (static_cast<Extended>(pictureHeight) / deviceHeight)));
            const int shift = (deviceWidth - fitted) / 2;
            r.Left += shift;
            r.Right = r.Left + fitted;
        }
        return r;
    }
    }
    // The other side is computed in report units from the kept side and the picture's ratio, then
    // converted to device units. With center on, both edges shift by half the difference between
    // the picture's and the control's pixel sizes.
    if (heightFollows) {
        r.Bottom = printer.ToDeviceY(y + width / ratio);
        if (center) {
            const int up = static_cast<int>(Round((pictureHeight - controlHeight) / 2.0L));
            r.Top -= up;
            r.Bottom -= up;
        }
    }
    if (widthFollows) {
        r.Right = printer.ToDeviceX(x + height * ratio);
        if (center) {
            const int left = static_cast<int>(Round((pictureWidth - controlWidth) / 2.0L));
            r.Left -= left;
            r.Right -= left;
        }
    }
    return r;
}

namespace {
void StretchInto(TCanvas& canvas, TGraphic& graphic, const TRect& r) {
    if (auto* bitmap = dynamic_cast<TBitmap*>(&graphic)) DrawBitmapAsDIB(canvas, r, *bitmap);
    else canvas.StretchDraw(r, graphic);
}
}  // namespace

void DrawFittedPicture(TCanvas& canvas, TGraphic& graphic, TRect r, bool stretch, bool clipImage, bool center,
                       const TQRPrinter& printer, int deviceWidth, int deviceHeight) {
    // A graphic without content or size draws nothing.
    if (graphic.Empty() || graphic.Width() <= 0 || graphic.Height() <= 0) return;
    if (stretch) {
        StretchInto(canvas, graphic, r);
        return;
    }
    TRect target = r;
    // With clipImage, the target is the picture at its natural size, derived through the printer's
    // factors, inside the control's device size from r's top-left. Without it the target is r
    // itself.
    if (clipImage)
        target = NaturalPictureRect(Rect(r.Left, r.Top, r.Left + deviceWidth, r.Top + deviceHeight), graphic.Width(),
                                    graphic.Height(), printer.XFactor(), printer.YFactor(), center);
    DrawClippedPicture(canvas, graphic, r, target);
}

void TQRGrImage::Publish(TPublisher<TQRGrImage>& p) {
    p.Property(L"Picture", &TQRGrImage::Picture);
    p.Property(L"AutoSize", &TQRGrImage::AutoSize, &TQRGrImage::SetAutoSize).Default(false);
    p.Property(L"Center", &TQRGrImage::Center, &TQRGrImage::SetCenter).Default(false);
    p.Property(L"Stretch", &TQRGrImage::Stretch, &TQRGrImage::SetStretch).Default(false);
    p.Property(L"ClipImage", &TQRGrImage::ClipImage, &TQRGrImage::SetClipImage).Default(false);
    p.Property(L"FitMode", &TQRGrImage::FitMode, &TQRGrImage::SetFitMode).Default(fmProportional);
}

TQRGrImage::TQRGrImage(TComponent* owner) : TQRPictureControl(owner) {}

void TQRGrImage::PrintAt(int xOffset, int yOffset) {
    // Without a printer nothing prints: the base class is not called and no export filter is told.
    const auto [report, printer, x, y, w, h] = PlacedBox(*this, xOffset, yOffset);
    if (printer == nullptr) return;
    TGraphic* graphic = Picture()->Graphic();
    if (TCanvas* canvas = printer->PageCanvas(); canvas != nullptr && graphic != nullptr && !graphic->Empty()) {
        TRect r = Rect(printer->ToDeviceX(x), printer->ToDeviceY(y), printer->ToDeviceX(x + w), printer->ToDeviceY(y + h));
        // The control's own device size is taken before r may be refitted, because
        // DrawFittedPicture clips and centres within it.
        const int deviceWidth = r.Right - r.Left, deviceHeight = r.Bottom - r.Top;
        // Only unstretched bitmaps are refitted; other graphics keep the control's rectangle.
        if (!Stretch() && dynamic_cast<TBitmap*>(graphic) != nullptr)
            r = FittedPictureRect(*printer, x, y, w, h, graphic->Width(), graphic->Height(), Width(), Height(), fitMode_,
                                  Center());
        DrawFittedPicture(*canvas, *graphic, r, Stretch(), clipImage_, Center(), *printer, deviceWidth, deviceHeight);
    }
    // Runs after the picture, even when no picture was drawn.
    TQRPrintable::PrintAt(xOffset, yOffset);
    // The export filter gets the control's top-left in device units.
    if (TQRExportFilter* filter = report->ExportFilter())
        filter->PlaceGraphic(this, printer->ToDeviceX(x), printer->ToDeviceY(y));
}
