// The geometry of a skinned scroll bar as plain functions: where the thumb of a scroll-bar
// control sits, which part of the bar a point hits, where the arrows, the track, the thumb and
// its grip go, which frame each shows, and which position a dragged thumb of a drop-down list
// stands for. The scroll-bar panels (TWScrollbar) and the drop-down list's bar paint and track by
// them; tables of cases test them without a window.
//
// Lengths run along the bar's axis from its start (its left or top edge). Every result lies on
// the bar: a scroll position outside the range, or a range the thumb cannot move in, never puts
// the thumb off the bar or divides by zero.
#pragma once

#include <cstdint>

#include "framework/graphics/Geometry.h"

// The parts of a bar; the values are the scroll requests a press on them makes (SB_LINEUP,
// SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN, SB_THUMBTRACK).
constexpr int kScrollPartNone = -1;
constexpr int kScrollPartFirstArrow = 0;
constexpr int kScrollPartSecondArrow = 1;
constexpr int kScrollPartTrackBefore = 2;
constexpr int kScrollPartTrackAfter = 3;
constexpr int kScrollPartThumb = 5;

// A scroll-bar control's scroll information.
struct TScrollRange {
    int Min = 0;
    int Max = 0;
    int Page = 0;  // 0: no page
    int Pos = 0;
};

struct TThumbExtent {
    int Start = 0;
    int End = 0;
    friend bool operator==(const TThumbExtent&, const TThumbExtent&) = default;
};

// The thumb of a scroll-bar control of trackLength with arrows of arrowSize. With a page the
// thumb's length is the page's share of the space between the arrows, at least 8 (unless
// withMinimum is false, as when a press reads the control's properties); without one it is an
// arrow long. At the minimum position the thumb starts right after the first arrow.
TThumbExtent ScrollControlThumb(int trackLength, int arrowSize, const TScrollRange& range, bool withMinimum = true);

// The part of a bar under p (along the axis).
int ScrollHitTest(int p, int arrowSize, int thumbStart, int thumbEnd, int trackLength);

// The thumb following a drag: dragStart moved by delta, kept between the arrows.
TThumbExtent DraggedThumb(int dragStart, int delta, int thumbLength, int arrowSize, int trackLength);

// The pieces of a bar lying along the x axis from 0 to length, thickness high (a vertical bar
// swaps the axes with Transposed). An arrow is arrowSize long, both half the bar when it is shorter
// than two; the track lies between them and is empty then.
struct TScrollBarPieces {
    TRect FirstArrow;
    TRect SecondArrow;
    TRect Track;
    friend bool operator==(const TScrollBarPieces&, const TScrollBarPieces&) = default;
};
TScrollBarPieces ScrollBarPieces(int length, int thickness, int arrowSize, bool vertical);

// The bar's thickness: the skin's arrow image height, or the system's arrow size when the two
// differ by more than 2.
int ScrollBarThickness(int imageHeight, int arrowSize);

// Frames of the skin's Scrollbar strip: the arrow of part (first or second) on a bar, hot or
// pressed when it is hotPart; the grip glyph of the thumb.
int ScrollArrowFrame(bool vertical, int part, int hotPart, bool pressed);
int ScrollGripFrame(bool vertical, int hotPart, bool pressed);
// The thumb image's frame: 1, or on a hot thumb 2 when pressed and 3 when not.
int ScrollThumbFrame(int hotPart, bool pressed);
// The track image's frame: 1 enabled, 3 disabled.
inline int ScrollTrackFrame(bool enabled) { return enabled ? 1 : 3; }

// Where the grip glyph of gripLength goes along the axis, centred on the thumb; false when the
// thumb is shorter than the glyph plus 2.
bool ScrollGripStart(const TThumbExtent& thumb, int gripLength, int& start);

// The position a drop-down list's dragged thumb stands for: the thumb moved offset pixels into a
// track of trackLength (the bar less its arrows), thumbLength long.
int DraggedListPosition(int offset, int trackLength, int thumbLength, const TScrollRange& range);
