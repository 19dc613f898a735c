/*
 * Paints a skinned scroll bar into a bitmap the size of the bar. It first fills the bitmap with
 * the skin's button-face colour, then has ScrollBarPieces lay out the arrows and track along the
 * bar's length. The track comes from the vertical or horizontal track element, and both arrows
 * come from the Scrollbar strip. Only for an enabled bar whose thumb lies inside the bitmap does
 * it add the thumb image and a grip frame from the strip. HasScrollBarImages gates both painting
 * and thickness: without the strip the bitmap stays plain face colour and the thickness falls back
 * to the arrow size.
 */
#include "skin/drawing/SkinScrollBarPaint.h"

#include <algorithm>

#include "skin/controls/SkinControl.h"
#include "skin/window/SkinData.h"
#include "skin/drawing/SkinPrimitives.h"

namespace {

// Packs an element's four margins into a TRect as given (left, top, right, bottom) so
// DrawSkinImage can take them as one argument.
TRect Margins(const TSkinElement& e) { return Rect(e.LeftWidth, e.TopHeight, e.RightWidth, e.BottomHeight); }

// A piece along the axis (from start to end) across the bar's thickness.
TRect AlongAxis(bool vertical, int start, int end, int thickness) {
    // Example: start 40, end 70, thickness 17 gives (0,40)-(17,70) for a vertical bar and
    // (40,0)-(70,17) for a horizontal one.
    return vertical ? Rect(0, start, thickness, end) : Rect(start, 0, end, thickness);
}

// Rejects pieces that stick out of the bitmap or have no area, so a thumb or grip running past the
// bar is skipped whole rather than drawn partly.
bool Inside(const TRect& r, int width, int height) {
    return r.Left >= 0 && r.Top >= 0 && r.Right <= width && r.Bottom <= height && r.Left < r.Right && r.Top < r.Bottom;
}

}  // namespace

// The strip must be named in the description and also have a non-empty loaded bitmap.
bool HasScrollBarImages(TSkinData& skin) {
    const auto& strip = skin.Description().Scrollbar;
    return strip.has_value() && !skin.Elements().Images(*strip).Bitmap.Empty();
}

int ScrollBarThicknessOf(TSkinData& skin, int arrowSize) {
    if (!HasScrollBarImages(skin)) return arrowSize;
    return ScrollBarThickness(skin.Elements().Images(*skin.Description().Scrollbar).Bitmap.Height(), arrowSize);
}

void PaintScrollBarImage(TBitmap& image, TSkinData& skin, const TScrollBarLook& look) {
    const int width = image.Width(), height = image.Height();
    if (width <= 0 || height <= 0) return;
    HDC dc = image.Canvas().Handle();
    // COLORONCOLOR drops rows and columns when shrinking instead of blending them, so stretched
    // pixels keep the source colours.
    SetStretchBltMode(dc, COLORONCOLOR);
    // The fill comes before the strip check, so even a skin without images yields a filled bar.
    FillSolidRect(dc, Rect(0, 0, width, height), skin.Description().Colours.ButtonFace);
    if (!HasScrollBarImages(skin)) return;
    const TSkinDescription& d = skin.Description();
    TBitmap& strip = skin.Elements().Images(*d.Scrollbar).Bitmap;
    const int length = look.Vertical ? height : width;
    const int across = look.Vertical ? width : height;
    // Clamped to the bitmap's size across, so no piece is wider than the image.
    const int thickness = std::min(ScrollBarThickness(strip.Height(), look.ArrowSize), across);
    const TScrollBarPieces pieces = ScrollBarPieces(length, thickness, look.ArrowSize, look.Vertical);

    const auto& track = look.Vertical ? d.VertScroll : d.HorzScroll;
    // A bar shorter than two arrows gets an empty track piece, and then no track is drawn.
    if (track && !pieces.Track.IsEmpty()) {
        DrawSkinImage(dc, pieces.Track, skin.Elements().Images(*track).Bitmap, Margins(*track),
                      ScrollTrackFrame(look.Enabled), kScrollTrackFrames, track->Trans == 1, track->Tile == 1, false);
    }
    DrawSkinFrame(dc, pieces.FirstArrow, strip,
                  ScrollArrowFrame(look.Vertical, kScrollPartFirstArrow, look.HotPart, look.Pressed), kScrollStripFrames,
                  true);
    DrawSkinFrame(dc, pieces.SecondArrow, strip,
                  ScrollArrowFrame(look.Vertical, kScrollPartSecondArrow, look.HotPart, look.Pressed),
                  kScrollStripFrames, true);

    // A disabled bar shows only its track and arrows, with no thumb or grip.
    if (!look.Enabled) return;
    const TRect thumbRect = AlongAxis(look.Vertical, look.Thumb.Start, look.Thumb.End, thickness);
    if (!Inside(thumbRect, width, height)) return;
    const auto& thumb = look.Vertical ? d.VertScrollThumb : d.HorzScrollThumb;
    if (thumb) {
        DrawSkinImage(dc, thumbRect, skin.Elements().Images(*thumb).Bitmap, Margins(*thumb),
                      ScrollThumbFrame(look.HotPart, look.Pressed), thumb->Frame, thumb->Trans == 1, false, false);
    }
    int gripStart = 0;
    // When ScrollGripStart reports no room, the thumb stays without a grip. The grip runs the
    // strip's height along the axis.
    if (!ScrollGripStart(look.Thumb, strip.Height(), gripStart)) return;
    const TRect grip = AlongAxis(look.Vertical, gripStart, gripStart + strip.Height(), thickness);
    if (Inside(grip, width, height))
        DrawSkinFrame(dc, grip, strip, ScrollGripFrame(look.Vertical, look.HotPart, look.Pressed), kScrollStripFrames,
                      true);
}
