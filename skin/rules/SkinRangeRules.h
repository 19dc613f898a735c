// The decisions of the up-down, progress-bar and track-bar skins as plain functions: which frame
// an up-down half shows, how far a progress bar's bar reaches, where the three slices of a track
// bar's channel go. The skins (SkinUpDown, SkinProgress, SkinTrackBar) paint by them; tables of
// cases test them without a window.
#pragma once

#include <array>

#include "framework/graphics/Geometry.h"

// ---- up-down ----

// The look of one half of an up-down (frames within each group of four of its strip).
constexpr int kSkinUpDownNormal = 1;
constexpr int kSkinUpDownPressed = 2;
constexpr int kSkinUpDownDisabled = 3;
constexpr int kSkinUpDownHot = 4;

// Which arrow a half holds. The vertical strip has up then down, the horizontal one left then right.
enum class TSkinUpDownDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

// Disabled first; a half whose partner has the cursor looks normal (the press and the hover
// belong to the other one); else pressed, hot, normal.
int SkinUpDownState(bool enabled, bool cursorInOtherHalf, bool down, bool hot);
// The frame (from 1) of the direction's strip for a state: 1-4 for up and left, 5-8 for down and right.
int SkinUpDownFrame(TSkinUpDownDirection direction, int state);
// The halves of an up-down's rectangle (first the up or left one), split at half its height or width.
std::array<TRect, 2> SkinUpDownHalves(const TRect& rect, bool horizontal);
// The drawing rectangle of an up-down inside an edit's border: each of its top, bottom and right
// edges kept at least 3 pixels from the same edge of the edit (both in the same coordinates).
TRect SkinUpDownInEditRect(const TRect& rect, const TRect& upDownWindow, const TRect& editWindow);

// ---- progress bar ----

// How many of width pixels a bar shows for position out of maximum (rounded as MulDiv rounds),
// kept within 0..width: nothing for a position or maximum not above 0, the whole width for a
// position beyond the maximum.
int SkinProgressBarExtent(int width, int position, int maximum);

// ---- track bar ----

// One piece of an image copied (stretched when the sizes differ) onto a destination.
struct TSkinImageSlice {
    TRect Source;
    TRect Dest;
    friend bool operator==(const TSkinImageSlice&, const TSkinImageSlice&) = default;
};

// A lying channel image (imageWidth x imageHeight) in three slices over channel: the first
// capWidth columns at the left, the last endWidth at the right, the middle stretched between
// them, all at the image's full height, centred vertically when the image is lower than the
// channel. A channel narrower than both caps gets no middle.
std::array<TSkinImageSlice, 3> SkinTrackChannelSlices(const TRect& channel, int imageWidth, int imageHeight,
                                                      int capWidth, int endWidth);
// The same for a standing image: the top capHeight rows, the middle stretched, the bottom
// endHeight rows, at the image's full width, centred horizontally when it is narrower.
std::array<TSkinImageSlice, 3> SkinTrackChannelSlicesVert(const TRect& channel, int imageWidth, int imageHeight,
                                                          int capHeight, int endHeight);
