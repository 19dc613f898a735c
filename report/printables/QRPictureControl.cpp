/*
 * Draws pictures for the printable picture controls, on screen and on a page. On a page,
 * DrawClippedPicture clips the canvas and sends bitmaps through DrawBitmapAsDIB, which reads the
 * pixels as 32-bit device-independent bits through a screen DC and stretches them into the target.
 * NaturalPictureRect scales screen pixels to device units through 0.1 mm. The control owns one
 * TPicture whose change event, like each setter, runs PictureChanged, which resizes under
 * AutoSize, sets the opaque style and repaints. Paint draws the on-screen view, scaled by the
 * display zoom.
 */
#include "report/printables/QRPictureControl.h"

#include <windows.h>

#include <cmath>
#include <vector>

#include "framework/graphics/GdiHandles.h"
#include "framework/graphics/ScreenMetrics.h"

bool DrawBitmapAsDIB(TCanvas& canvas, const TRect& r, const TBitmap& bitmap) {
    HBITMAP handle = bitmap.Handle();
    if (handle == nullptr || bitmap.Empty()) return false;
    BITMAP info{};
    // A zero or negative dimension is refused, so the buffer sizes below are never zero.
    if (GetObjectW(handle, sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return false;
    // Header with room for a full colour table, then the bits as 32-bit pixels: what any
    // source format converts to without a palette of its own.
    std::vector<Byte> header(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* bmi = reinterpret_cast<BITMAPINFO*>(header.data());
    bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi->bmiHeader.biWidth = info.bmWidth;
    // A positive height asks for bottom-up rows; GetDIBits writes them and StretchDIBits reads
    // them with the same header, so the orders match.
    bmi->bmiHeader.biHeight = info.bmHeight;
    bmi->bmiHeader.biPlanes = 1;
    bmi->bmiHeader.biBitCount = 32;
    bmi->bmiHeader.biCompression = BI_RGB;
    // Four bytes per 32-bit pixel, and 32-bit rows never need padding: a 10 x 5 bitmap takes 200
    // bytes.
    std::vector<Byte> bits(static_cast<std::size_t>(info.bmWidth) * static_cast<std::size_t>(info.bmHeight) * 4);
    int lines = 0;
    {
        // The screen DC is used only to convert the bits and is released at the end of this block,
        // before the target canvas is touched.
        const UniqueWindowDC screen = ScreenDC();
        if (!screen) return false;
        lines = GetDIBits(screen.get(), handle, 0, static_cast<UINT>(info.bmHeight), bits.data(), bmi, DIB_RGB_COLORS);
    }
    // GetDIBits returns the number of scan lines copied; anything short of the full height counts
    // as a failure.
    if (lines != info.bmHeight) return false;
    TCanvasLock lock(canvas);
    HDC dc = canvas.Handle();
    // COLORONCOLOR drops rows and columns instead of blending them. Monochrome bitmaps keep the
    // canvas's current mode.
    if (!bitmap.Monochrome()) SetStretchBltMode(dc, COLORONCOLOR);
    int copied = StretchDIBits(dc, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, 0, 0, info.bmWidth,
                               info.bmHeight, bits.data(), bmi, DIB_RGB_COLORS, SRCCOPY);
    // StretchDIBits reports failure as either 0 or GDI_ERROR, and both mean nothing was drawn.
    return copied != 0 && copied != static_cast<int>(GDI_ERROR);
}

TRect NaturalPictureRect(const TRect& r, int pictureWidth, int pictureHeight, Extended xFactor, Extended yFactor,
                         bool center) {
    const Extended ppi = ScreenMetrics::PixelsPerInch();
    // Pixels divided by ppi give inches; times 254 gives 0.1 mm; times the factor gives device
    // units. Example: 96 pixels at 96 ppi is 254 tenths of a mm, and with a factor of 600/254 that
    // is 600 device units. lround rounds halves away from zero.
    const int width = static_cast<int>(std::lround(pictureWidth / ppi * 254 * xFactor));
    const int height = static_cast<int>(std::lround(pictureHeight / ppi * 254 * yFactor));
    TRect result = Rect(r.Left, r.Top, r.Left + width, r.Top + height);
    if (center) {
        // The offsets are negative when the picture is larger than r, so it overhangs both sides
        // equally and the clip cuts it. Example: r is 100 wide and the picture 150, so dx is -25.
        const int dx = (r.Right - r.Left - width) / 2, dy = (r.Bottom - r.Top - height) / 2;
        result = Rect(result.Left + dx, result.Top + dy, result.Right + dx, result.Bottom + dy);
    }
    return result;
}

void DrawClippedPicture(TCanvas& canvas, TGraphic& graphic, const TRect& clip, const TRect& r) {
    HDC dc = canvas.Handle();
    // IntersectClipRect narrows whatever clip the DC already has. SaveDC and RestoreDC put the
    // previous clip back, and RestoreDC runs only when SaveDC returned a level.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
    if (auto* bitmap = dynamic_cast<TBitmap*>(&graphic))
        DrawBitmapAsDIB(canvas, r, *bitmap);
    else
        canvas.StretchDraw(r, graphic);
    if (saved != 0) RestoreDC(dc, saved);
}

TQRPictureControl::TQRPictureControl(TComponent* owner)
    : TQRPrintable(owner), picture_(std::make_unique<TPicture>()) {
    picture_->OnChange = TNotifyEvent(this, &TQRPictureControl::PictureChanged);
    // A new control is 105 x 105 at its current position.
    SetBounds(Left(), Top(), 105, 105);
}

TQRPictureControl::~TQRPictureControl() = default;

void TQRPictureControl::SetAutoSize(bool value) {
    // Unlike Center and Stretch, this setter re-applies even when the value is unchanged.
    autoSize_ = value;
    PictureChanged(nullptr);
}

void TQRPictureControl::SetCenter(bool value) {
    if (value == center_) return;
    center_ = value;
    PictureChanged(nullptr);
}

void TQRPictureControl::SetStretch(bool value) {
    if (value == stretch_) return;
    stretch_ = value;
    PictureChanged(nullptr);
}

void TQRPictureControl::PictureChanged(TObject*) {
    const int w = picture_->Width(), h = picture_->Height();
    // An empty picture (zero width or height) leaves the bounds as they are, even under AutoSize.
    if (autoSize_ && w > 0 && h > 0) SetBounds(Left(), Top(), w, h);
    // The control is marked opaque only for a bitmap at least as large as the control. Other
    // graphics, and smaller bitmaps, are not marked.
    const bool coveringBitmap =
        dynamic_cast<TBitmap*>(picture_->Graphic()) != nullptr && w >= Width() && h >= Height();
    SetControlStyle(coveringBitmap ? ControlStyle() + csOpaque : ControlStyle() - csOpaque);
    Invalidate();
}

void TQRPictureControl::Paint() {
    TCanvas& canvas = Canvas();
    // At design time a dashed outline is drawn, so a control with an empty picture can still be
    // seen and selected.
    if (ComponentState().Contains(csDesigning)) {
        canvas.Pen().SetStyle(psDash);
        canvas.Brush().SetStyle(bsClear);
        canvas.Rectangle(ClientRect());
    }
    TGraphic* graphic = picture_->Graphic();
    if (graphic == nullptr || graphic->Empty()) return;
    TRect r = ClientRect();
    if (!stretch_) {
        const int w = graphic->Width(), h = graphic->Height();
        // Centring uses integer division: a 50-wide picture in a 105-wide control starts at 27. A
        // picture larger than the control gets negative offsets.
        r = center_ ? Rect((Width() - w) / 2, (Height() - h) / 2, (Width() - w) / 2 + w, (Height() - h) / 2 + h)
                    : Rect(0, 0, w, h);
    }
    // The zoom is a percentage that scales width and height about the top-left corner: at 150, a
    // 200-pixel width becomes 300.
    const int zoom = DisplayZoom();
    if (zoom != 100)
        r = Rect(r.Left, r.Top, r.Left + (r.Right - r.Left) * zoom / 100, r.Top + (r.Bottom - r.Top) * zoom / 100);
    canvas.StretchDraw(r, *graphic);
}
