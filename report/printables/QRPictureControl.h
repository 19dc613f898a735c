// TQRPictureControl: what the printable picture controls share: the picture, its natural or
// stretched size and centring on screen, the size that follows the picture, and the natural-size
// placement and drawing on a page. How the picture reaches the page and an export filter is each
// control's own.
#pragma once

#include <memory>

#include "framework/graphics/Bitmap.h"
#include "framework/graphics/Picture.h"
#include "report/printables/QRPrintable.h"

// Draws the bitmap's device-independent pixels stretched into r. Each step is checked: a bitmap
// that cannot be read (an empty one included) draws nothing. Returns whether it drew.
bool DrawBitmapAsDIB(TCanvas& canvas, const TRect& r, const TBitmap& bitmap);

// Where a picture of pictureWidth x pictureHeight screen pixels prints without stretching, in a
// destination whose device rectangle is r; xFactor, yFactor: device units per 0.1 mm.
TRect NaturalPictureRect(const TRect& r, int pictureWidth, int pictureHeight, Extended xFactor, Extended yFactor,
                         bool center);

// Draws the graphic into r with the canvas clipped to clip, a bitmap as its device-independent
// pixels (what a printer takes from any bitmap).
void DrawClippedPicture(TCanvas& canvas, TGraphic& graphic, const TRect& clip, const TRect& r);

class TQRPictureControl : public TQRPrintable {
    FV_CLASS(TQRPictureControl, TQRPrintable)
public:
    ~TQRPictureControl() override;

    TPicture* Picture() const { return picture_.get(); }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);

protected:
    explicit TQRPictureControl(TComponent* owner);
    void Paint() override;

private:
    void PictureChanged(TObject*);

    std::unique_ptr<TPicture> picture_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
};
