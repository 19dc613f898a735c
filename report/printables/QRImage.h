// TQRImage: a picture printed in the control's rectangle, stretched to it or at its natural size
// (read as screen pixels, so the same on paper at any printer resolution), clipped to the
// rectangle and optionally centred in it. The picture may be empty (an optional photo): then
// nothing is drawn, and a filter still gets the control.
#pragma once

#include "report/printables/QRPictureControl.h"

class TQRImage : public TQRPictureControl {
    FV_CLASS(TQRImage, TQRPictureControl)
public:
    explicit TQRImage(TComponent* owner);
    ~TQRImage() override;
    static void Publish(TPublisher<TQRImage>& p);

    void PrintAt(int xOffset, int yOffset) override;

    void AssignPicture(const TPicture* value) { Picture()->Assign(value); }

    // Draws the picture on canvas into the device rectangle r as a page shows it.
    void DrawPicture(TCanvas& canvas, const TRect& r, Extended xFactor, Extended yFactor);
};
