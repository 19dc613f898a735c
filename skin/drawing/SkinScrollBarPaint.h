// The picture of a skinned scroll bar: arrows, track, thumb and its grip from the skin's
// Scrollbar strip and its track and thumb images, drawn into a bitmap the size of the bar. The
// scroll-bar panels (TWScrollbar) and the drop-down list's bar (TComboxScrollBar) both draw
// with it, the panels then copy the bitmap onto themselves, the list into its non-client area.
#pragma once

#include "framework/graphics/Bitmap.h"
#include "skin/model/SkinScrollGeometry.h"

class TSkinData;

// Frames in the skin's Scrollbar strip (the last is never drawn).
constexpr int kScrollStripFrames = 23;
// Frames in the track images.
constexpr int kScrollTrackFrames = 4;

struct TScrollBarLook {
    bool Vertical = true;
    bool Enabled = true;
    int HotPart = kScrollPartNone;
    bool Pressed = false;
    int ArrowSize = 0;
    TThumbExtent Thumb;  // along the axis, from the bar's start
};

// True when the skin has the Scrollbar strip a skinned bar needs.
bool HasScrollBarImages(TSkinData& skin);
// The bar's thickness across its axis for this skin.
int ScrollBarThicknessOf(TSkinData& skin, int arrowSize);
// Fills image (the whole bar) with the face colour and draws the bar on it; nothing else
// without the Scrollbar strip.
void PaintScrollBarImage(TBitmap& image, TSkinData& skin, const TScrollBarLook& look);
