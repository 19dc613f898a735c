/*
 * Computes the parts of a skinned scroll bar along its axis. ScrollControlThumb places the thumb
 * from the control's range and ScrollHitTest classifies a point against that thumb. DraggedThumb
 * and DraggedListPosition turn a drag back into a thumb and a position, and the frame helpers pick
 * skin strip frames by part and state. Scaling goes through MulDivRound in 64-bit arithmetic, and
 * clamps keep the thumb between the arrows.
 */
#include "skin/model/SkinScrollGeometry.h"

#include <algorithm>

namespace {

// a * b / c rounded half away from zero, as the system's MulDiv; c is never 0 here.
int MulDivRound(int a, int b, int c) {
    // With a 64-bit product and a positive denominator, adding half rounds away from zero: 5 * 1 /
    // 2 gives 3, and -5 * 1 / 2 gives -3.
    std::int64_t numerator = static_cast<std::int64_t>(a) * b;
    std::int64_t denominator = c;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const std::int64_t half = denominator / 2;
    const std::int64_t q = numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
    // The quotient is clamped into int range before narrowing.
    return static_cast<int>(std::clamp<std::int64_t>(q, INT32_MIN, INT32_MAX));
}

// A range the thumb cannot move in counts as a huge one: the thumb stays at the start.
constexpr int kEmptyRange = 9999999;

}  // namespace

TThumbExtent ScrollControlThumb(int trackLength, int arrowSize, const TScrollRange& range, bool withMinimum) {
    // A track shorter than two arrows leaves span 0.
    const int span = std::max(trackLength - 2 * arrowSize, 0);  // between the arrows
    const int extent = range.Max > range.Min ? range.Max - range.Min : kEmptyRange;
    // std::clamp needs its bounds in order, hence max(Max, Min); with Max below Min the offset is
    // 0.
    const int offset = std::clamp(range.Pos, range.Min, std::max(range.Max, range.Min)) - range.Min;
    int length;
    int start;
    if (range.Page > 0) {
        // Example: track 100, arrows 16, span 68, range 0..100, page 10. (68 * 9) / 100 rounds to
        // 6, which is under 8, so the thumb becomes 8 long and moves over 68 - 8 = 60. At Pos 50
        // it starts at 16 + 30 = 46.
        length = MulDivRound(span, range.Page - 1, extent);
        if (length > 7 || !withMinimum) {
            start = arrowSize + MulDivRound(span, offset, extent);
        } else {
            length = 8;
            start = arrowSize + MulDivRound(std::max(span - 8, 0), offset, extent);
        }
    } else {
        // Without a page the thumb is an arrow long and travels over the span less its length.
        length = arrowSize;
        start = arrowSize + MulDivRound(std::max(span - arrowSize, 0), offset, extent);
    }
    // The minimum position always puts the thumb right after the first arrow, whatever the
    // rounding.
    if (offset == 0) start = arrowSize;
    // The length is capped at span first, so the start's upper bound, arrowSize + span - length,
    // is never below arrowSize.
    length = std::clamp(length, 0, span);
    start = std::clamp(start, arrowSize, arrowSize + span - length);
    return {start, start + length};
}

int ScrollHitTest(int p, int arrowSize, int thumbStart, int thumbEnd, int trackLength) {
    // The checks run in order along the bar and the first that holds wins, so a point inside both
    // the first arrow and the thumb counts as the arrow.
    if (p < arrowSize) return kScrollPartFirstArrow;
    if (p < thumbStart) return kScrollPartTrackBefore;
    if (p < thumbEnd) return kScrollPartThumb;
    if (p < trackLength - arrowSize) return kScrollPartTrackAfter;
    return kScrollPartSecondArrow;
}

TThumbExtent DraggedThumb(int dragStart, int delta, int thumbLength, int arrowSize, int trackLength) {
    // The max with arrowSize keeps the clamp's bounds ordered when the thumb does not fit between
    // the arrows; the thumb then sits at arrowSize.
    const int last = std::max(trackLength - arrowSize - thumbLength, arrowSize);
    const int start = std::clamp(dragStart + delta, arrowSize, last);
    return {start, start + thumbLength};
}

TScrollBarPieces ScrollBarPieces(int length, int thickness, int arrowSize, bool vertical) {
    length = std::max(length, 0);
    TScrollBarPieces pieces;
    // Example: length 20 with arrows 16 gives each arrow half, 0..10 and 10..20, and the track is
    // the empty 10..10. An odd length gives the second arrow the extra pixel.
    if (length < 2 * arrowSize) {
        const int half = length / 2;
        pieces.FirstArrow = Rect(0, 0, half, thickness);
        pieces.SecondArrow = Rect(half, 0, length, thickness);
        pieces.Track = Rect(half, 0, half, thickness);
    } else {
        pieces.FirstArrow = Rect(0, 0, arrowSize, thickness);
        pieces.SecondArrow = Rect(length - arrowSize, 0, length, thickness);
        pieces.Track = Rect(arrowSize, 0, length - arrowSize, thickness);
    }
    if (vertical) {
        // Swapping left with top and right with bottom turns the horizontal layout into the
        // vertical one.
        for (TRect* r : {&pieces.FirstArrow, &pieces.SecondArrow, &pieces.Track})
            *r = Rect(r->Top, r->Left, r->Bottom, r->Right);
    }
    return pieces;
}

int ScrollBarThickness(int imageHeight, int arrowSize) {
    // An image of 17 against arrows of 16 keeps 17; an image of 20 against 16 takes 16.
    return imageHeight - arrowSize > 2 || arrowSize - imageHeight > 2 ? arrowSize : imageHeight;
}

int ScrollArrowFrame(bool vertical, int part, int hotPart, bool pressed) {
    // The first arrow's frame is 1 and the second's 5, a vertical bar adds 8, and the hot arrow
    // adds 1 pressed or 3 not. So a hot, unpressed second arrow on a vertical bar is 5 + 8 + 3 =
    // 16.
    int frame = part == kScrollPartFirstArrow ? 1 : 5;
    if (vertical) frame += 8;
    if (part == hotPart) frame += pressed ? 1 : 3;
    return frame;
}

int ScrollGripFrame(bool vertical, int hotPart, bool pressed) {
    // The horizontal grip is frame 17 and the vertical 20; a hot thumb adds 1 pressed or 2 not.
    const int frame = vertical ? 20 : 17;
    if (hotPart != kScrollPartThumb) return frame;
    return frame + (pressed ? 1 : 2);
}

int ScrollThumbFrame(int hotPart, bool pressed) {
    if (hotPart != kScrollPartThumb) return 1;
    return pressed ? 2 : 3;
}

bool ScrollGripStart(const TThumbExtent& thumb, int gripLength, int& start) {
    const int length = thumb.End - thumb.Start;
    // start is left untouched when the glyph does not fit.
    if (length < gripLength + 2) return false;
    // Thumb 20..40 with a grip of 8 gives 20 + (20 - 8) / 2 = 26.
    start = thumb.Start + (length - gripLength) / 2;
    return true;
}

int DraggedListPosition(int offset, int trackLength, int thumbLength, const TScrollRange& range) {
    // free is how far the thumb can travel in the track.
    const int free = trackLength - thumbLength;
    int n = std::max(offset, 0);
    int pos = range.Min;
    if (range.Page > 0) {
        const int scrollable = range.Max - range.Min - range.Page;
        if (free > 0 && scrollable > 0) {
            // n is capped at free + 1, and a result at or past Max - Page becomes Max - Page + 1.
            // Example with range 0..100, page 10, free 90: offset 45 gives 45, and offset 90 gives
            // 90 and so 91.
            n = std::min(n, free + 1);
            pos = MulDivRound(n, scrollable, free) + range.Min;
            if (pos >= range.Max - range.Page) pos = range.Max - range.Page + 1;
        }
    } else if (trackLength > 0 && range.Max > range.Min) {
        // Without a page the offset is clamped to 0..free, scaled by the range over the whole
        // track length, then capped at Max.
        pos = MulDivRound(std::clamp(n, 0, std::max(free, 0)), range.Max - range.Min, trackLength) + range.Min;
        pos = std::min(pos, range.Max);
    }
    // When nothing can scroll, pos stays Min: free or scrollable is 0 or less, or the range is
    // empty.
    return std::max(pos, range.Min);
}
