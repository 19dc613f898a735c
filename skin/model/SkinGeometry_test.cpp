/*
 * Checks the skin's pure geometry helpers with tables of numbers: which rectangle of an image
 * strip a frame occupies, how margins are clamped, the copies that draw a frame nine-sliced, as a
 * capped bar or three-sliced, where tiles and a centred frame go, and how pixel rows are copied
 * around the key colour and split into opaque runs. Each test builds its inputs by hand, calls one
 * helper and compares the whole result, so a change in the order of copies fails just as a change
 * in a rectangle does. The Row helper lays colours out as the raw bytes the row functions read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "skin/model/SkinGeometry.h"

namespace {

// Frames are numbered from 1, and each is the strip's length divided by the count, truncated: 30 /
// 3 gives frames 10 wide, so frame 2 runs from x 10 to 20. A count of 0 or below is taken as one
// frame covering the whole strip. A frame outside 1..count gives no rectangle, and so does a
// division that leaves frames 0 pixels long (2 / 3).
TEST(SkinGeometry, FrameRectCountsFromOneAndCountsBelowOneAsOne) {
    struct Case {
        int stripWidth, stripHeight, frame, count;
        bool vertical;
        std::optional<TRect> expected;
    };
    const Case cases[] = {
        {30, 10, 2, 3, false, Rect(10, 0, 20, 10)},
        {32, 10, 3, 3, false, Rect(20, 0, 30, 10)},   // the two pixels left over are never used
        {10, 30, 3, 3, true, Rect(0, 20, 10, 30)},
        {30, 10, 1, 0, false, Rect(0, 0, 30, 10)},    // count 0: one frame, no division by 0
        {30, 10, 1, -4, true, Rect(0, 0, 30, 10)},
        {30, 10, 2, 0, false, std::nullopt},          // frame 2 of the one frame there is
        {30, 10, 0, 3, false, std::nullopt},
        {30, 10, 4, 3, false, std::nullopt},
        {30, 10, -1, 3, false, std::nullopt},
        {2, 10, 1, 3, false, std::nullopt},           // frames without pixels
    };
    // The message names the failing case, since one loop runs them all.
    for (const auto& c : cases)
        EXPECT_EQ(SkinFrameRect(c.stripWidth, c.stripHeight, c.frame, c.count, c.vertical), c.expected)
            << c.stripWidth << "x" << c.stripHeight << " frame " << c.frame << " of " << c.count;
}

// Each margin is first kept at 0 or more and then limited by what the frame leaves: left and top
// up to the width and height, right and bottom up to what left and top leave over. So 20 all round
// in 16 x 16 gives 16, 16, 0, 0, and a bottom of 30 under a top of 2 in height 10 becomes 8.
TEST(SkinGeometry, MarginsAreClampedToTheFrame) {
    EXPECT_EQ(ClampSkinMargins(Rect(20, 20, 20, 20), 16, 16), Rect(16, 16, 0, 0));
    EXPECT_EQ(ClampSkinMargins(Rect(-3, 2, 5, 30), 10, 10), Rect(0, 2, 5, 8));
    EXPECT_EQ(ClampSkinMargins(Rect(3, 4, 5, 6), 16, 16), Rect(3, 4, 5, 6));
}

// The source middle is 16 - 3 - 5 = 8 wide and 16 - 4 - 6 = 6 high, and the destination middle
// stretches to 30 - 8 = 22 by 20 - 10 = 10. The expected list fixes the drawing order, corners and
// edges interleaved as listed. With the last argument true, only the centre copy carries the tiled
// flag.
TEST(SkinGeometry, NineSliceCopiesInDrawingOrder) {
    // Frame 2 of a strip of 16 x 16 frames into 30 x 20, margins 3, 4, 5, 6.
    const auto copies = NineSliceCopies(30, 20, Rect(16, 0, 32, 16), Rect(3, 4, 5, 6), true);
    const std::vector<TSkinCopy> expected = {
        {Rect(16, 0, 19, 4), Rect(0, 0, 3, 4)},           // top-left
        {Rect(16, 10, 19, 16), Rect(0, 14, 3, 20)},       // bottom-left
        {Rect(27, 0, 32, 4), Rect(25, 0, 30, 4)},         // top-right
        {Rect(16, 4, 19, 10), Rect(0, 4, 3, 14)},         // left edge
        {Rect(19, 0, 27, 4), Rect(3, 0, 25, 4)},          // top edge
        {Rect(19, 4, 27, 10), Rect(3, 4, 25, 14), true},  // centre, tiled
        {Rect(27, 10, 32, 16), Rect(25, 14, 30, 20)},     // bottom-right
        {Rect(27, 4, 32, 10), Rect(25, 4, 30, 14)},       // right edge
        {Rect(19, 10, 27, 16), Rect(3, 14, 25, 20)},      // bottom edge
    };
    EXPECT_EQ(copies, expected);
}

// When a pair of opposite margins adds up to more than the target's length on that axis, that axis
// loses its margins and the frame is stretched across it. The other axis keeps its own margins, so
// each axis is decided alone.
TEST(SkinGeometry, NineSliceMarginsCollapsePerAxis) {
    // 10 x 10 with margins 6 all round: only the centre, which is the whole frame.
    const std::vector<TSkinCopy> centreOnly = {{Rect(0, 0, 16, 16), Rect(0, 0, 10, 10)}};
    EXPECT_EQ(NineSliceCopies(10, 10, Rect(0, 0, 16, 16), Rect(6, 6, 6, 6), false), centreOnly);

    // Too narrow for left + right, tall enough for top + bottom: the top and bottom bands stay.
    const std::vector<TSkinCopy> bands = {
        {Rect(0, 0, 16, 2), Rect(0, 0, 10, 2)},
        {Rect(0, 2, 16, 14), Rect(0, 2, 10, 18)},
        {Rect(0, 14, 16, 16), Rect(0, 18, 10, 20)},
    };
    // Width 10 is less than 6 + 6, so horizontally all 16 source columns map to 10. Height 20
    // holds 2 + 2, so source rows 2..14 stretch to 2..18 between the bands.
    EXPECT_EQ(NineSliceCopies(10, 20, Rect(0, 0, 16, 16), Rect(6, 2, 6, 2), false), bands);

    // Margins wider than the frame never ask for a middle of negative width.
    for (const auto& copy : NineSliceCopies(40, 40, Rect(0, 0, 16, 16), Rect(12, 12, 12, 12), false)) {
        EXPECT_GE(copy.Source.Width(), 0);
        EXPECT_GE(copy.Source.Height(), 0);
        EXPECT_GE(copy.Dest.Width(), 0);
        EXPECT_GE(copy.Dest.Height(), 0);
    }
}

// The middle copy repeats unstretched along x (4 wide), and each copy stretches 6 source rows to
// 8. The fifth middle, at 15..19, overruns the right cap at 17..20, which comes after it in the
// list.
TEST(SkinGeometry, BarRepeatsItsMiddleBetweenTheCaps) {
    // Frame 10 wide with caps 3: middle 4, at 3, 7, 11 and 15 while x < 20 - 3.
    const std::vector<TSkinCopy> expected = {
        {Rect(10, 0, 13, 6), Rect(0, 0, 3, 8)},
        {Rect(13, 0, 17, 6), Rect(3, 0, 7, 8)},
        {Rect(13, 0, 17, 6), Rect(7, 0, 11, 8)},
        {Rect(13, 0, 17, 6), Rect(11, 0, 15, 8)},
        {Rect(13, 0, 17, 6), Rect(15, 0, 19, 8)},
        {Rect(17, 0, 20, 6), Rect(17, 0, 20, 8)},
    };
    EXPECT_EQ(SkinBarCopies(20, 8, Rect(10, 0, 20, 6), Rect(3, 0, 3, 0)), expected);
}

// Caps of 5 + 5 leave a 10-wide frame no middle, and 8 + 8 more than fill it; either way one copy
// stretches the whole frame over 50 x 8.
TEST(SkinGeometry, BarWithoutMiddleStretchesTheWholeFrame) {
    const std::vector<TSkinCopy> whole = {{Rect(10, 0, 20, 6), Rect(0, 0, 50, 8)}};
    EXPECT_EQ(SkinBarCopies(50, 8, Rect(10, 0, 20, 6), Rect(5, 0, 5, 0)), whole);
    EXPECT_EQ(SkinBarCopies(50, 8, Rect(10, 0, 20, 6), Rect(8, 0, 8, 0)), whole);
}

// With caps 3 and 4 in a 10-wide frame and a 31-wide target, the 3-wide source middle stretches to
// 31 - 7 = 24 at x 8. The heights 6 and 8 and the target's y of 7 carry over to every part. With a
// target only 9 wide, the expected result is instead the whole frame stretched in one copy.
TEST(SkinGeometry, ThreeSliceStretch) {
    const std::vector<TSkinCopy> parts = {
        {Bounds(10, 0, 3, 6), Bounds(5, 7, 3, 8)},
        {Bounds(13, 0, 3, 6), Bounds(8, 7, 24, 8)},
        {Bounds(16, 0, 4, 6), Bounds(32, 7, 4, 8)},
    };
    EXPECT_EQ(ThreeSliceStretchCopies(Bounds(5, 7, 31, 8), Rect(10, 0, 20, 6), Rect(3, 0, 4, 0)), parts);
    const std::vector<TSkinCopy> whole = {{Rect(10, 0, 20, 6), Bounds(5, 7, 9, 8)}};
    EXPECT_EQ(ThreeSliceStretchCopies(Bounds(5, 7, 9, 8), Rect(10, 0, 20, 6), Rect(3, 0, 4, 0)), whole);
}

// Tiles of 4 x 3 start at the rectangle's corner and step while the start lies inside it: x 2, 6,
// 10 (10 < 12, so the last tile runs past 12) and y 1, 4, 7. All rows of a column come before the
// next column. A tile size of 0 or below on either axis, or an empty rectangle, gives no
// positions.
TEST(SkinGeometry, TilesRunColumnsOuterAndPastTheEnd) {
    const std::vector<TPoint> expected = {{2, 1}, {2, 4}, {2, 7}, {6, 1}, {6, 4}, {6, 7}, {10, 1}, {10, 4}, {10, 7}};
    EXPECT_EQ(TilePositions(Rect(2, 1, 12, 8), 4, 3), expected);
    EXPECT_TRUE(TilePositions(Rect(0, 0, 10, 10), 0, 3).empty());
    EXPECT_TRUE(TilePositions(Rect(0, 0, 10, 10), 4, -3).empty());
    EXPECT_TRUE(TilePositions(Rect(0, 0, 0, 10), 4, 3).empty());
}

// The offset is (box size - frame size) / 2 with C++ division: (10 - 16) / 2 is -3, and 5 + (10 -
// 5) / 2 is 7.
TEST(SkinGeometry, CentredFrameTruncatesTowardZero) {
    EXPECT_EQ(CenteredFramePosition(Rect(0, 0, 10, 10), 16, 16), Point(-3, -3));
    EXPECT_EQ(CenteredFramePosition(Rect(5, 5, 15, 15), 5, 4), Point(7, 8));
    EXPECT_EQ(CenteredFramePosition(Rect(0, 0, 10, 10), 11, 13), Point(0, -1));  // -1/2 is 0, -3/2 is -1
}

// Bits 16..23 of each colour are written first, then 8..15, then 0..7; a 4-byte pixel gets a
// fourth byte of 0xFF.
std::vector<std::uint8_t> Row(const std::vector<TColor>& colors, int bytesPerPixel) {
    std::vector<std::uint8_t> bytes;
    for (TColor c : colors) {
        bytes.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        if (bytesPerPixel == 4) bytes.push_back(0xFF);
    }
    return bytes;
}

// Magenta exactly leaves the target's pixel; every other colour, near magenta too, is copied.
TEST(SkinGeometry, KeyedRowsKeepTheTargetUnderTheKeyColour) {
    const std::vector<TColor> source = {0xFF00FF, 0x123456, 0xFF01FF, 0x000000, 0x00FF00};
    const std::vector<TColor> target = {0xAAAAAA, 0xAAAAAA, 0xAAAAAA, 0xAAAAAA, 0xAAAAAA};
    const std::vector<TColor> expected = {0xAAAAAA, 0x123456, 0xFF01FF, 0x000000, 0xAAAAAA};
    // Every pairing of 3- and 4-byte source and target pixels must give the same colours.
    for (int from : {3, 4})
        for (int to : {3, 4}) {
            const auto bytes = Row(source, from);
            auto out = Row(target, to);
            CopyKeyedRow(bytes.data(), from, out.data(), to, 4, kSkinKeyColor);  // the last pixel is not copied
            auto wanted = Row(expected, to);
            // Where a 4-byte target pixel was overwritten, its expected fourth byte is 0 instead
            // of the 0xFF that Row wrote. Pixels left under the key keep their 0xFF.
            if (to == 4)
                for (std::size_t i = 1; i < 4; ++i)
                    if (expected[i] != target[i]) wanted[i * 4 + 3] = 0;
            EXPECT_EQ(out, wanted) << from << " to " << to << " bytes";
        }
}

// Runs come out as one-pixel-high rectangles on the given row, running from the start of a run to
// one past its end, all moved by the offset. So pixels 1 and 2 opaque give x 11..13 on rows
// 21..22.
TEST(SkinGeometry, OpaqueRunsOfARow) {
    const TKeyColorRange key = KeyColorRange(kSkinKeyColor, 1, 1, 1);
    struct Case {
        std::vector<TColor> row;
        std::vector<TRect> expected;  // row 1, moved by (10, 20)
    };
    const Case cases[] = {
        {{0xFF00FF, 0x0000FF, 0x0000FF, 0xFF00FF}, {Rect(11, 21, 13, 22)}},
        {{0x0000FF, 0xFF00FF, 0x00FF00, 0x000000}, {Rect(10, 21, 11, 22), Rect(12, 21, 14, 22)}},
        {{0xFF01FF, 0xFF02FF, 0xFE00FF, 0xFF00FF}, {Rect(11, 21, 13, 22)}},  // green 1 is within tolerance
        {{0xFF00FF, 0xFF00FF}, {}},
        {{}, {}},
    };
    // In the third case green 1 lies within the tolerance of 1, while green 2 and 0xFE00FF are
    // expected to count as opaque. An all-key row and an empty row give no runs.
    for (const auto& c : cases)
        for (int bytesPerPixel : {3, 4}) {
            const auto bytes = Row(c.row, bytesPerPixel);
            std::vector<TRect> runs;
            AppendOpaqueRuns(bytes.data(), static_cast<int>(c.row.size()), bytesPerPixel, 1, key, 10, 20, runs);
            EXPECT_EQ(runs, c.expected) << c.row.size() << " pixels of " << bytesPerPixel << " bytes";
        }
    // Each high bound is the key's channel plus its tolerance, capped at 255: red 0xFA + 10 and
    // green 0 + 300 both cap, while blue 0xF0 + 0 stays.
    const TKeyColorRange wide = KeyColorRange(0xF000FA, 10, 300, 0);
    EXPECT_EQ(wide.HighRed, 255);
    EXPECT_EQ(wide.HighGreen, 255);
    EXPECT_EQ(wide.HighBlue, 0xF0);
}

}  // namespace
