// The skin's drawing primitives: one frame of an image strip nine-sliced, three-sliced, stretched
// or centred; tiling; copying with magenta as the transparent colour; a bitmap turned into a
// window region; a control's parent painted behind it. Stateless: where the parts go is decided
// by SkinGeometry, these only copy pixels.
//
// A strip's frames lie side by side or, with vertical, stacked; they are numbered from 1 and a
// count below 1 counts as 1. A frame outside 1..count, an empty strip or a destination turned
// inside out draws nothing; skin painting never raises for any of them. "Transparent" leaves the
// destination unchanged under magenta pixels; "opaque" is a plain copy. Stretching is
// COLORONCOLOR, so a skin image never smears colours into each other.
//
//   // a button face: frame 3 of a strip of 5, borders of 3 pixels kept, the face stretched
//   DrawSkinImage(dc, Rect(0, 0, 75, 23), strip, Rect(3, 3, 3, 3), 3, 5, true, false, false);
#pragma once

#include <memory>

#include "framework/graphics/Bitmap.h"
#include "skin/model/SkinGeometry.h"

class TControl;

// A new bitmap of dest's size holding the frame nine-sliced (the centre tiled when tile is set);
// none when there is nothing to draw.
std::unique_ptr<TBitmap> BuildSkinImage(const TRect& dest, TBitmap& strip, const TRect& margins, int frame,
                                        int frameCount, bool tile, bool vertical);
// At least width x height: a bitmap kept from paint to paint is made again only to grow.
void GrowBitmap(TBitmap& bitmap, int width, int height);
// The same image in image's top-left width x height, black where no part lands as in a new image,
// for a caller that keeps one bitmap from paint to paint: image grows when smaller, and what lies
// beyond width x height is left to no one (a tile may reach into it). False when there is nothing
// to draw (image then as it was).
bool DrawSkinImageInto(TBitmap& image, int width, int height, TBitmap& strip, const TRect& margins, int frame,
                       int frameCount, bool tile, bool vertical);
// The same image drawn on dc at dest, its parts copied straight there (clipped to dest).
void DrawSkinImage(HDC dc, const TRect& dest, TBitmap& strip, const TRect& margins, int frame, int frameCount,
                   bool transparent, bool tile, bool vertical);

// The bitmaps DrawSkinImageOver composes in, kept by its caller so that a paint of many faces
// makes none: making a bitmap costs more under Wine than all the rest of a face. They are made at
// the first face, grow to the largest and keep nothing a later drawing reads.
struct TSkinComposeScratch {
    TBitmap Face{0, 0, pf32bit};  // 32-bit: a 32-bit target gets its fourth byte back where no part lands
    TBitmap Part{0, 0, pf24bit};
};
// The same image, transparent, laid over what dc shows at dest in scratch and put back in one copy:
// the same pixels as DrawSkinImage's transparent drawing, without its keyed copy of every part onto
// dc (a mask, two bitmaps and three raster operations each; a tool button's nine parts cost a
// millisecond under Wine). dc must be readable: a window's or a bitmap's.
void DrawSkinImageOver(HDC dc, const TRect& dest, TBitmap& strip, const TRect& margins, int frame, int frameCount,
                       bool tile, bool vertical, TSkinComposeScratch& scratch);

// Left cap, the middle repeated at its own width, right cap (margins' Left and Right); a frame
// with no middle between its caps is stretched whole.
void DrawSkinBar(TCanvas& canvas, const TRect& dest, TBitmap& strip, const TRect& margins, int frame,
                 int frameCount, bool transparent, bool vertical);

// The frame (frames side by side) stretched to dest.
void DrawSkinFrame(HDC dc, const TRect& dest, TBitmap& strip, int frame, int frameCount, bool transparent);
// The frame at its own size onto target with its top-left corner at (x, y), magenta left out,
// clipped to target: the pixels go straight from bitmap to bitmap when both hold 24 or 32 bits
// (a title bar draws its buttons this way at every repaint), else through the system's
// transparent copy.
void DrawSkinFrameOnBitmap(TBitmap& target, int x, int y, TBitmap& strip, int frame, int frameCount);
// The frame at its own size, centred in dest; a frame larger than dest reaches beyond it.
void DrawSkinFrameCentered(HDC dc, const TRect& dest, TBitmap& strip, int frame, int frameCount, bool transparent);
// Left cap, stretched middle, right cap, straight on the DC (margins' Left and Right); a frame
// wider than dest is stretched whole into it.
void DrawSkinThreeSliceStretch(HDC dc, const TRect& dest, TBitmap& strip, const TRect& margins, int frame,
                               int frameCount, bool vertical);

// Repeats bitmap's source rectangle over dest, columns outer; the last column and row are not
// clipped to dest.
void TileDraw(TCanvas& canvas, const TRect& dest, TBitmap& bitmap, const TRect& source);

// Copies bitmap's top-left (dest's size, not stretched) to dest, leaving key-colour pixels out.
void TransparentBlit(HDC dc, const TRect& dest, TBitmap& bitmap, TColor key);
// The same from bitmap to bitmap, its part from source on (the top-left by default), pixel by
// pixel when both are 24- or 32-bit (the system's masked copy costs a control's whole paint
// under Wine); dest is clipped to target and to the bitmap.
void TransparentCopy(TBitmap& target, const TRect& dest, TBitmap& bitmap, TColor key, TPoint source = {});

// A region of every pixel whose colour lies outside key .. key + tolerance (per channel), moved
// by (dx, dy): one rectangle per run of such pixels in a row, created kRegionBatchSize at a time
// and united. Empty for a bitmap without such pixels. The bitmap is left as it is.
UniqueRegion BitmapToRegion(TBitmap& bitmap, int dx, int dy, TColor key, int redTolerance, int greenTolerance,
                            int blueTolerance);

// Paints the control's parent (background, then contents) into dc, the DC of the control, so
// that the control can draw over what lies behind it. Nothing without a parent.
void PaintParentBackground(TControl& control, HDC dc);
