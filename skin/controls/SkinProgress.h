// TSkinProgress draws a progress bar from the skin's Progress element: its first frame as the
// background and its second as the bar, both nine-sliced; or, when the element's Style is 1, a
// one-frame background with the bar made of ProgressChunk images. A vertical bar is drawn lying
// and turned, so it grows upwards. The bar reaches MulDiv(width, position, maximum), kept within
// the control; the minimum of the range is not used. Without the element the control paints
// itself.
#pragma once

#include "skin/controls/SkinControl.h"

class TSkinProgress : public TSkinControl {
    FV_CLASS(TSkinProgress, TSkinControl)
public:
    explicit TSkinProgress(TComponent* owner) : TSkinControl(owner) {}

    bool BeforeProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

private:
    bool HasImage() const;
    // The bar's length along width pixels.
    int BarExtent(int width) const;
    void DrawFrames(TBitmap& image);
    void DrawChunks(TBitmap& image);

    // Kept from paint to paint: a position set repaints at once, and making a bitmap costs more
    // under Wine than the rest of the paint.
    TBitmap image_{0, 0, pf24bit};  // the control's image, lying when the control stands
    TBitmap part_{0, 0, pf24bit};   // a frame or the chunks before they are laid on image_ without their magenta
};
