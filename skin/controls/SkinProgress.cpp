/*
 * Paints a progress bar from the skin's Progress element when it has an image, and otherwise
 * leaves painting to the system. The bar is composed in a horizontal bitmap kept between paints,
 * and vertical bars are turned left afterwards. The filled extent is asked of the control at every
 * paint. Style 1 draws a background and then chunk images inside its 2-pixel edge; other styles
 * draw frame 1 over the whole bar and frame 2 over the filled part. Each piece is composed in a
 * second kept bitmap and copied with the key colour left out.
 */
#include "skin/controls/SkinProgress.h"

#include <algorithm>
#include <commctrl.h>

#include "skin/drawing/SkinBitmapUtils.h"
#include "skin/window/SkinData.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/rules/SkinRangeRules.h"

namespace {

TRect MarginsOf(const TSkinElement& e) { return Rect(e.LeftWidth, e.TopHeight, e.RightWidth, e.BottomHeight); }

// Black, as a new bitmap is, where no copy of a frame's parts may land.
void ClearPart(TBitmap& part, const TRect& rect) {
    PatBlt(part.Canvas().Handle(), rect.Left, rect.Top, rect.Width(), rect.Height(), BLACKNESS);
}

// An element's frame nine-sliced over the whole of rect in image, magenta left out (composed in
// part first).
void DrawNineSliced(TBitmap& image, const TRect& rect, TBitmap& part, TBitmap& strip, const TSkinElement& element,
                    int frame, int frameCount, bool tile) {
    if (rect.IsEmpty()) return;
    // Nothing is copied when the nine-slice cannot be drawn.
    if (DrawSkinImageInto(part, rect.Width(), rect.Height(), strip, MarginsOf(element), frame, frameCount, tile, false))
        TransparentCopy(image, rect, part, kSkinKeyColor);
}

}  // namespace

bool TSkinProgress::HasImage() const {
    if (SkinData() == nullptr) return false;
    const auto& progress = SkinData()->Description().Progress;
    // Both the element and its loaded bitmap must exist.
    return progress && !SkinData()->Elements().Images(*progress).Bitmap.Empty();
}

bool TSkinProgress::BeforeProc(TChainedMessage& message) {
    // Without the skin's images the system paints the bar.
    if (message.Msg == WM_PAINT && !HasImage()) return TSkinControl::BeforeProc(message);
    return !PaintAllOf(message) && TSkinControl::BeforeProc(message);
}

int TSkinProgress::BarExtent(int width) const {
    // The control is asked at every paint, so that a position the skin did not see set is drawn
    // right; a framework control through its WindowProc, which costs a fraction of a message sent
    // to its window.
    const auto ask = [this](UINT msg, WPARAM wParam) {
        return static_cast<int>(Control() != nullptr ? Control()->Perform(msg, wParam, 0)
                                                     : SendMessageW(Handle(), msg, wParam, 0));
    };
    // PBM_GETRANGE with FALSE returns only the upper limit.
    return SkinProgressBarExtent(width, ask(PBM_GETPOS, 0), ask(PBM_GETRANGE, FALSE));
}

void TSkinProgress::PaintControl(HDC dc, const TRect& rect) {
    if (!HasImage() || Handle() == nullptr || rect.IsEmpty()) return;
    // A vertical bar is drawn as a horizontal one of swapped size and turned left afterwards. For
    // example, a 20x150 bar is drawn on 150x20.
    const bool vertical = (GetWindowLongAW(Handle(), GWL_STYLE) & PBS_VERTICAL) != 0;
    // A member bitmap, resized rather than recreated at each paint.
    TBitmap& image = image_;
    image.SetSize(vertical ? rect.Height() : rect.Width(), vertical ? rect.Width() : rect.Height());
    FillSolidRect(image.Canvas().Handle(), Rect(0, 0, image.Width(), image.Height()),
                  SkinData()->Description().Colours.ButtonFace);
    if (SkinData()->Description().Progress->Style == 1)
        DrawChunks(image);
    else
        DrawFrames(image);
    if (vertical) RotateBitmapLeft(image);
    BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), image.Canvas().Handle(), 0, 0, SRCCOPY);
}

void TSkinProgress::DrawFrames(TBitmap& image) {
    const TSkinBorderElement& progress = *SkinData()->Description().Progress;
    TBitmap& strip = SkinData()->Elements().Images(progress).Bitmap;
    const bool tile = progress.Tile == 1;
    // Frame 1 of 2 is the track over the whole width; frame 2 is the fill over 0 to bar, from the
    // left.
    DrawNineSliced(image, Rect(0, 0, image.Width(), image.Height()), part_, strip, progress, 1, 2, tile);
    const int bar = BarExtent(image.Width());
    DrawNineSliced(image, Rect(0, 0, bar, image.Height()), part_, strip, progress, 2, 2, tile);
}

void TSkinProgress::DrawChunks(TBitmap& image) {
    const TSkinDescription& d = SkinData()->Description();
    if (!d.ProgressChunk) return;
    TBitmap& chunk = SkinData()->Elements().Images(*d.ProgressChunk).Bitmap;
    if (chunk.Empty()) return;
    const int width = image.Width(), height = image.Height();
    // In chunk style the Progress strip is one untiled frame, drawn as the background.
    DrawNineSliced(image, Rect(0, 0, width, height), part_, SkinData()->Elements().Images(*d.Progress).Bitmap,
                   *d.Progress, 1, 1, false);
    const int bar = BarExtent(width);
    // An empty bar shows only the background.
    if (bar <= 0) return;
    // The chunks stay inside the background's 2-pixel edge, a full bar included.
    const TRect inside = Rect(2, 2, width - 2, height - 2);
    if (d.ProgressChunk->Tile == 1) {
        const int w = chunk.Width(), h = chunk.Height();
        const int x = d.ProgressChunk->LeftWidth + 2;
        // Tiled chunks start LeftWidth+2 in and are cut at the inside's right edge. For example,
        // with width 200, LeftWidth 1 and bar 300, x is 3 and shown is min(300, 198-3) = 195.
        const int shown = std::min(bar, inside.Right - x);
        if (w <= 0 || shown <= 0) return;
        GrowBitmap(part_, shown, h);
        // The loop runs shown/w+1 times so the last partial tile is filled. For example, 195 px of
        // 8-px chunks takes 25 copies, and only the first 195 columns are used.
        for (int i = 0; i <= shown / w; ++i)
            BitBlt(part_.Canvas().Handle(), i * w, 0, w, h, chunk.Canvas().Handle(), 0, 0, SRCCOPY);
        // Centred vertically at the chunk's own height.
        const int top = (height - h) / 2;
        TransparentCopy(image, Rect(x, top, x + shown, top + h), part_, kSkinKeyColor);
    } else {
        // Without tiling, one chunk is stretched three-slice over 0 to shown, capped at the inside
        // width.
        const int shown = std::min(bar, inside.Width());
        if (shown <= 0 || inside.Height() <= 0) return;
        GrowBitmap(part_, shown, inside.Height());
        // Cleared first because the part bitmap is reused and may still hold the last paint's
        // pixels.
        ClearPart(part_, Rect(0, 0, shown, inside.Height()));
        DrawSkinThreeSliceStretch(part_.Canvas().Handle(), Rect(0, 0, shown, inside.Height()), chunk,
                                  MarginsOf(*d.ProgressChunk), 1, 1, false);
        const TRect dest = Bounds(inside.Left, inside.Top, shown, inside.Height());
        // Trans 1 leaves the key colour out; otherwise the chunk is copied opaque.
        if (d.ProgressChunk->Trans == 1)
            TransparentCopy(image, dest, part_, kSkinKeyColor);
        else
            BitBlt(image.Canvas().Handle(), dest.Left, dest.Top, shown, dest.Height(), part_.Canvas().Handle(), 0,
                   0, SRCCOPY);
    }
}
