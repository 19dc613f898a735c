/*
 * Table-driven tests of the scroll-bar geometry functions, each given plain integers and checked
 * against expected pixel extents, parts or frame numbers. A bar of 200 with 16-pixel arrows is
 * used throughout, which leaves 168 pixels of track from 16 to 184. The cases cover clamping at
 * both ends, degenerate ranges and bars too short for their arrows, so a change to the arithmetic
 * shows up as a named failing case.
 */
#include "skin/model/SkinScrollGeometry.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print a thumb extent in failure messages as a half-open interval, for example "[16,
// 50)", instead of raw bytes.
static void PrintTo(const TThumbExtent& t, std::ostream* out) { *out << "[" << t.Start << ", " << t.End << ")"; }

namespace {

// The thumb's length follows the page's share of the range, and its start follows the position,
// clamped to the track. With no page the thumb is an arrow long: position 50 of 100 gives 16 + 50
// * (168 - 16) / 100 = 92, so the thumb is {92, 108}. Out-of-range positions clamp, so 500 lands
// where the last valid position does. With the minimum flag a tiny thumb is 8 long; without it the
// same small page gives a thumb only 2 long.
TEST(SkinScrollGeometry, AControlsThumbTakesThePagesShareAndStaysOnTheBar) {
    // A bar of 200 with arrows of 16: 168 pixels between them.
    struct TCase {
        const char* What;
        TScrollRange Range;
        TThumbExtent Thumb;
        bool WithMinimum = true;
    };
    const TCase cases[] = {
        {"at the minimum", {0, 100, 21, 0}, {16, 50}},
        {"half way", {0, 100, 21, 50}, {100, 134}},
        {"at the maximum position with a page", {0, 100, 21, 80}, {150, 184}},
        {"above the maximum", {0, 100, 21, 500}, {150, 184}},
        {"below the minimum", {10, 110, 21, -40}, {16, 50}},
        {"a small page: at least 8 long", {0, 1000, 11, 500}, {96, 104}},
        {"a small page, read from properties", {0, 1000, 11, 500}, {100, 102}, false},
        {"no page: an arrow long", {0, 100, 0, 50}, {92, 108}},
        {"no page, at the end", {0, 100, 0, 100}, {168, 184}},
        {"an empty range: the smallest thumb at the start", {5, 5, 21, 5}, {16, 24}},
        {"an inverted range", {10, 0, 21, 5}, {16, 24}},
        {"a page larger than the range", {0, 10, 50, 3}, {16, 184}},
    };
    for (const TCase& c : cases) EXPECT_EQ(ScrollControlThumb(200, 16, c.Range, c.WithMinimum), c.Thumb) << c.What;
    // A bar shorter than its two arrows has no room for a thumb.
    EXPECT_EQ(ScrollControlThumb(20, 16, {0, 100, 21, 50}), (TThumbExtent{16, 16}));
    // Both the paged and the unpaged cases collapse to an empty extent at the first arrow's end.
    EXPECT_EQ(ScrollControlThumb(20, 16, {0, 100, 0, 50}), (TThumbExtent{16, 16}));
}

// The thumb spans 60 to 90 on the 200 bar, and each boundary is half-open: 15 is still the arrow,
// 16 is track, 89 is thumb and 90 is track again. A point past the bar's end, such as 250, still
// counts as the second arrow.
TEST(SkinScrollGeometry, APointHitsTheArrowTrackOrThumbUnderIt) {
    const std::pair<int, int> cases[] = {
        {0, kScrollPartFirstArrow}, {15, kScrollPartFirstArrow}, {16, kScrollPartTrackBefore},
        {59, kScrollPartTrackBefore}, {60, kScrollPartThumb}, {89, kScrollPartThumb},
        {90, kScrollPartTrackAfter}, {183, kScrollPartTrackAfter}, {184, kScrollPartSecondArrow},
        {250, kScrollPartSecondArrow},
    };
    for (const auto& [p, part] : cases) EXPECT_EQ(ScrollHitTest(p, 16, 60, 90, 200), part) << p;
}

// A thumb 30 long starting at 60 moves by the cursor delta and is clamped between the arrows. For
// example, 25 gives {85, 115}, -100 stops at {16, 46}, and 500 stops at 184 - 30 = 154.
TEST(SkinScrollGeometry, ADraggedThumbFollowsTheCursorBetweenTheArrows) {
    const std::pair<int, TThumbExtent> cases[] = {
        {0, {60, 90}}, {25, {85, 115}}, {-30, {30, 60}}, {-100, {16, 46}}, {500, {154, 184}},
    };
    for (const auto& [delta, thumb] : cases) EXPECT_EQ(DraggedThumb(60, delta, 30, 16, 200), thumb) << delta;
    // A thumb longer than the room between the arrows stays at the start.
    EXPECT_EQ(DraggedThumb(16, 40, 190, 16, 200), (TThumbExtent{16, 206}));
}

// For a bar of 25, two 16-pixel arrows do not fit, so the length is split: the first arrow takes
// 12 and the second takes the remaining 13, leaving an empty track. A vertical bar swaps the axes,
// and a negative length yields a zero-width second arrow at the origin.
TEST(SkinScrollGeometry, ABarShorterThanTwoArrowsShowsTwoHalfArrowsAndNoTrack) {
    const TScrollBarPieces normal = ScrollBarPieces(100, 17, 16, false);
    EXPECT_EQ(normal.FirstArrow, Rect(0, 0, 16, 17));
    EXPECT_EQ(normal.SecondArrow, Rect(84, 0, 100, 17));
    EXPECT_EQ(normal.Track, Rect(16, 0, 84, 17));
    const TScrollBarPieces tight = ScrollBarPieces(25, 17, 16, false);
    EXPECT_EQ(tight.FirstArrow, Rect(0, 0, 12, 17));
    EXPECT_EQ(tight.SecondArrow, Rect(12, 0, 25, 17));
    EXPECT_TRUE(tight.Track.Width() == 0);
    const TScrollBarPieces vertical = ScrollBarPieces(100, 17, 16, true);
    EXPECT_EQ(vertical.FirstArrow, Rect(0, 0, 17, 16));
    EXPECT_EQ(vertical.SecondArrow, Rect(0, 84, 17, 100));
    EXPECT_EQ(vertical.Track, Rect(0, 16, 17, 84));
    EXPECT_EQ(ScrollBarPieces(-5, 17, 16, false).SecondArrow, Rect(0, 0, 0, 17));
}

// Each expectation fixes one frame number of the skin strip for a combination of flags and parts.
// A hot part other than this arrow leaves the arrow on its idle frame (1). For the thickness
// check, 17 is kept, while 19 and 13 both give the 16 passed as the second argument.
TEST(SkinScrollGeometry, FramesFollowTheHotPartAndThePress) {
    EXPECT_EQ(ScrollArrowFrame(false, kScrollPartFirstArrow, kScrollPartNone, false), 1);
    EXPECT_EQ(ScrollArrowFrame(false, kScrollPartSecondArrow, kScrollPartNone, false), 5);
    EXPECT_EQ(ScrollArrowFrame(true, kScrollPartFirstArrow, kScrollPartNone, false), 9);
    EXPECT_EQ(ScrollArrowFrame(true, kScrollPartSecondArrow, kScrollPartSecondArrow, true), 14);
    EXPECT_EQ(ScrollArrowFrame(true, kScrollPartSecondArrow, kScrollPartSecondArrow, false), 16);
    EXPECT_EQ(ScrollArrowFrame(false, kScrollPartFirstArrow, kScrollPartSecondArrow, true), 1);
    EXPECT_EQ(ScrollThumbFrame(kScrollPartNone, true), 1);
    EXPECT_EQ(ScrollThumbFrame(kScrollPartThumb, true), 2);
    EXPECT_EQ(ScrollThumbFrame(kScrollPartThumb, false), 3);
    EXPECT_EQ(ScrollGripFrame(false, kScrollPartNone, false), 17);
    EXPECT_EQ(ScrollGripFrame(true, kScrollPartThumb, true), 21);
    EXPECT_EQ(ScrollGripFrame(true, kScrollPartThumb, false), 22);
    EXPECT_EQ(ScrollTrackFrame(true), 1);
    EXPECT_EQ(ScrollTrackFrame(false), 3);
    EXPECT_EQ(ScrollBarThickness(17, 16), 17);
    EXPECT_EQ(ScrollBarThickness(19, 16), 16);
    EXPECT_EQ(ScrollBarThickness(13, 16), 16);
}

// The grip is centred on the thumb: (30 - 8) / 2 = 11 puts it at 71, and a thumb of 10 leaves 1 on
// each side, giving 61. A thumb of 9 is too short, so the call reports false.
TEST(SkinScrollGeometry, TheGripIsCentredOnAThumbLongEnoughForIt) {
    int start = -1;
    EXPECT_TRUE(ScrollGripStart({60, 90}, 8, start));
    EXPECT_EQ(start, 71);
    EXPECT_TRUE(ScrollGripStart({60, 70}, 8, start));
    EXPECT_EQ(start, 61);
    EXPECT_FALSE(ScrollGripStart({60, 69}, 8, start));
}

// With a page, the 80 pixels of travel map onto positions min to max - page + 1. For example, 40 /
// 80 * 18 = 9, and with a minimum of 10 the same offset gives 19. With no page the case expects
// the clamped offset itself: 40 stays 40 and 300 becomes 80. An empty range returns its minimum.
TEST(SkinScrollGeometry, ADraggedListThumbStandsForAPositionInTheRange) {
    struct TCase {
        const char* What;
        int Offset;
        TScrollRange Range;
        int Pos;
    };
    // A track of 100 with a thumb of 20: 80 pixels of travel.
    const TCase cases[] = {
        {"page: at the start", 0, {0, 25, 8, 0}, 0},
        {"page: half way", 40, {0, 25, 8, 0}, 9},
        {"page: at the end", 80, {0, 25, 8, 0}, 18},
        {"page: beyond the end", 300, {0, 25, 8, 0}, 18},
        {"page: above the start", -30, {0, 25, 8, 0}, 0},
        {"page: a range no larger than the page", 40, {0, 8, 8, 0}, 0},
        {"no page: half way", 40, {0, 100, 0, 0}, 40},
        {"no page: beyond the end", 300, {0, 100, 0, 0}, 80},
        {"no page: an empty range", 40, {3, 3, 0, 0}, 3},
        {"offset minimum", 40, {10, 35, 8, 0}, 19},
    };
    for (const TCase& c : cases) EXPECT_EQ(DraggedListPosition(c.Offset, 100, 20, c.Range), c.Pos) << c.What;
    // A thumb that fills the track, and an empty track, move nothing.
    EXPECT_EQ(DraggedListPosition(10, 20, 20, {0, 25, 8, 0}), 0);
    // A track no longer than the thumb has no travel, so the result is the minimum, 0, and no
    // division by zero is reached.
    EXPECT_EQ(DraggedListPosition(10, 0, 0, {0, 100, 0, 0}), 0);
}

}  // namespace
