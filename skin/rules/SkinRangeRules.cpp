/*
 * Computes, without any window, the frame, split and rectangles the up-down, progress-bar and
 * track-bar skins paint with. The vertical channel slices are not worked out separately: the
 * channel is transposed, sliced as a lying one, and each slice transposed back.
 */
#include "skin/rules/SkinRangeRules.h"

#include <algorithm>
#include <cstdint>

namespace {

// Swaps x and y; applying it twice gives back the original rectangle.
TRect Transposed(const TRect& r) { return Rect(r.Top, r.Left, r.Bottom, r.Right); }

}  // namespace

int SkinUpDownState(bool enabled, bool cursorInOtherHalf, bool down, bool hot) {
    if (!enabled) return kSkinUpDownDisabled;
    // Checked before down and hot, so a press or hover on the partner half never shows on this
    // one.
    if (cursorInOtherHalf) return kSkinUpDownNormal;
    if (down) return kSkinUpDownPressed;
    if (hot) return kSkinUpDownHot;
    return kSkinUpDownNormal;
}

int SkinUpDownFrame(TSkinUpDownDirection direction, int state) {
    // Up (0) and Left (2) give 0, Down (1) and Right (3) give 1; e.g. Right at state 2 gives frame
    // 6.
    const int second = static_cast<int>(direction) % 2;
    // An out-of-range state is clamped, so the frame stays inside its group of four.
    return std::clamp(state, 1, 4) + 4 * second;
}

std::array<TRect, 2> SkinUpDownHalves(const TRect& rect, bool horizontal) {
    if (horizontal) {
        // Integer halving: width 31 splits at 15, and the second half gets the odd pixel.
        const int split = rect.Left + rect.Width() / 2;
        return {Rect(rect.Left, rect.Top, split, rect.Bottom), Rect(split, rect.Top, rect.Right, rect.Bottom)};
    }
    const int split = rect.Top + rect.Height() / 2;
    return {Rect(rect.Left, rect.Top, rect.Right, split), Rect(rect.Left, split, rect.Right, rect.Bottom)};
}

TRect SkinUpDownInEditRect(const TRect& rect, const TRect& upDownWindow, const TRect& editWindow) {
    constexpr int kMargin = 3;
    TRect r = rect;
    // E.g. up-down top 52, edit top 50: gap 2, so the top moves down by 1.
    const int top = upDownWindow.Top - editWindow.Top;
    if (top < kMargin) r.Top += kMargin - top;
    const int bottom = editWindow.Bottom - upDownWindow.Bottom;
    if (bottom < kMargin) r.Bottom -= kMargin - bottom;
    const int right = editWindow.Right - upDownWindow.Right;
    if (right < kMargin) r.Right -= kMargin - right;
    return r;
}

int SkinProgressBarExtent(int width, int position, int maximum) {
    if (width <= 0 || position <= 0 || maximum <= 0) return 0;
    if (position >= maximum) return width;
    // 64-bit product avoids overflow; adding maximum/2 rounds half up: 200*1/3 gives (200+1)/3 =
    // 67.
    const std::int64_t extent = (static_cast<std::int64_t>(width) * position + maximum / 2) / maximum;
    return static_cast<int>(std::clamp<std::int64_t>(extent, 0, width));
}

std::array<TSkinImageSlice, 3> SkinTrackChannelSlices(const TRect& channel, int imageWidth, int imageHeight,
                                                      int capWidth, int endWidth) {
    const int cap = std::clamp(capWidth, 0, std::max(imageWidth, 0));
    // The end cap only gets the columns left after the first cap: a 4-wide image with caps 3 and 3
    // gives an end of 1.
    const int end = std::clamp(endWidth, 0, std::max(imageWidth - cap, 0));
    // A 10-high channel with a 4-high image starts 3 pixels down.
    const int top = channel.Top + (imageHeight < channel.Height() ? (channel.Height() - imageHeight) / 2 : 0);
    // Clamped so a channel narrower than both caps gets an empty middle, not a negative width.
    const int middle = std::max(channel.Width() - cap - end, 0);
    return {{
        {Rect(0, 0, cap, imageHeight), Bounds(channel.Left, top, cap, imageHeight)},
        {Rect(cap, 0, imageWidth - end, imageHeight), Bounds(channel.Left + cap, top, middle, imageHeight)},
        {Rect(imageWidth - end, 0, imageWidth, imageHeight), Bounds(channel.Right - end, top, end, imageHeight)},
    }};
}

std::array<TSkinImageSlice, 3> SkinTrackChannelSlicesVert(const TRect& channel, int imageWidth, int imageHeight,
                                                          int capHeight, int endHeight) {
    std::array<TSkinImageSlice, 3> slices =
        SkinTrackChannelSlices(Transposed(channel), imageHeight, imageWidth, capHeight, endHeight);
    for (TSkinImageSlice& s : slices) s = {Transposed(s.Source), Transposed(s.Dest)};
    return slices;
}
