#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "skin/drawing/SkinPrimitives.h"
#include "testing/ControlTestSupport.h"
#include "testing/TestPixels.h"

namespace {

constexpr TColor kGrey = 0x808080;

void Fill(TBitmap& bitmap, const TRect& r, TColor color) {
    bitmap.Canvas().Brush().SetColor(color);
    bitmap.Canvas().FillRect(r);
}

// Frame 1 black; frame 2 nine zones of 3 x 3 in nine colours, its centre zone marked in its
// first column, so that stretching and tiling tell apart.
constexpr TColor kZone[3][3] = {{0x000011, 0x000022, 0x000033}, {0x001100, 0x002200, 0x003300},
                                {0x110000, 0x220000, 0x330000}};  // [row][column]
constexpr TColor kCentreMark = 0x00FFFF;
std::unique_ptr<TBitmap> ZoneStrip() {
    auto strip = std::make_unique<TBitmap>(18, 9, pf24bit);
    Fill(*strip, Rect(0, 0, 9, 9), 0);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Fill(*strip, Bounds(9 + 3 * column, 3 * row, 3, 3), kZone[row][column]);
    Fill(*strip, Bounds(12, 3, 1, 3), kCentreMark);
    return strip;
}

// The zone of dest pixel (x, y) in a W x H image with margins 3: 0, 1 or 2 per axis.
int ZoneIndex(int at, int size) { return at < 3 ? 0 : at >= size - 3 ? 2 : 1; }

std::string BorderZoneMismatches(TBitmap& image) {
    std::string wrong;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const int row = ZoneIndex(y, image.Height()), column = ZoneIndex(x, image.Width());
            if (row == 1 && column == 1) continue;
            if (DibPixel(image, x, y) != kZone[row][column]) {
                wrong += std::to_string(x);
                wrong += ',';
                wrong += std::to_string(y);
                wrong += ' ';
            }
        }
    return wrong;
}

TEST(SkinPrimitives, NineSliceStretchesAndTilesEachZoneIntoPlace) {
    auto strip = ZoneStrip();
    for (bool tile : {false, true}) {
        SCOPED_TRACE(tile ? "tiled" : "stretched");
        auto image = BuildSkinImage(Rect(5, 5, 35, 26), *strip, Rect(3, 3, 3, 3), 2, 2, tile, false);
        ASSERT_TRUE(image);
        ASSERT_EQ(image->Width(), 30);
        ASSERT_EQ(image->Height(), 21);
        EXPECT_EQ(BorderZoneMismatches(*image), "");
        // The centre (3..27 x 3..18): tiled, its marked column comes back every 3 pixels;
        // stretched 8 times, the mark is 8 pixels wide.
        EXPECT_EQ(DibPixel(*image, 3, 10), kCentreMark);
        EXPECT_EQ(DibPixel(*image, 12, 10), tile ? kCentreMark : kZone[1][1]);
        EXPECT_EQ(DibPixel(*image, 10, 17), tile ? kZone[1][1] : kCentreMark);
        EXPECT_EQ(DibPixel(*image, 26, 17), kZone[1][1]);
    }
}

TEST(SkinPrimitives, MarginsCollapseWhenTheRectangleIsTooSmall) {
    // A 16 x 16 frame in quarters; 10 x 10 with margins 6 is the whole frame stretched.
    TBitmap strip(16, 16, pf24bit);
    Fill(strip, Rect(0, 0, 8, 8), clRed);
    Fill(strip, Rect(8, 0, 16, 8), clLime);
    Fill(strip, Rect(0, 8, 8, 16), clBlue);
    Fill(strip, Rect(8, 8, 16, 16), clYellow);
    auto image = BuildSkinImage(Rect(0, 0, 10, 10), strip, Rect(6, 6, 6, 6), 1, 1, false, false);
    ASSERT_TRUE(image);
    EXPECT_EQ(DibPixel(*image, 4, 4), clRed);
    EXPECT_EQ(DibPixel(*image, 5, 4), clLime);
    EXPECT_EQ(DibPixel(*image, 4, 5), clBlue);
    EXPECT_EQ(DibPixel(*image, 5, 5), clYellow);  // a 6 x 6 corner copied as it is would be red here
    EXPECT_EQ(DibPixel(*image, 9, 9), clYellow);
}

TEST(SkinPrimitives, FrameCentredInASmallerRectangleReachesBeyondIt) {
    TBitmap strip(32, 16, pf24bit);
    Fill(strip, Rect(0, 0, 16, 16), clBlack);
    Fill(strip, Rect(16, 0, 32, 16), clBlue);
    Fill(strip, Bounds(16 + 3, 3, 1, 1), clRed);
    Fill(strip, Bounds(16 + 12, 12, 1, 1), clLime);
    TBitmap target(10, 10, pf24bit);
    DrawSkinFrameCentered(target.Canvas().Handle(), Rect(0, 0, 10, 10), strip, 2, 2, false);
    EXPECT_EQ(DibPixel(target, 0, 0), clRed);  // frame pixel (3, 3): drawn at (-3, -3)
    EXPECT_EQ(DibPixel(target, 9, 9), clLime);
    EXPECT_EQ(DibPixel(target, 1, 1), clBlue);
}

TEST(SkinPrimitives, TransparentDrawingLeavesMagentaOut) {
    auto strip = ZoneStrip();
    Fill(*strip, Rect(9, 0, 12, 3), kSkinKeyColor);  // frame 2's top-left zone
    TBitmap target(40, 40, pf24bit);
    Fill(target, Rect(0, 0, 40, 40), kGrey);
    DrawSkinImage(target.Canvas().Handle(), Rect(5, 5, 20, 20), *strip, Rect(3, 3, 3, 3), 2, 2, true, false, false);
    EXPECT_EQ(DibPixel(target, 5, 5), kGrey);
    EXPECT_EQ(DibPixel(target, 7, 7), kGrey);
    EXPECT_EQ(DibPixel(target, 8, 5), kZone[0][1]);
    EXPECT_EQ(DibPixel(target, 19, 19), kZone[2][2]);
    EXPECT_EQ(DibPixel(target, 20, 20), kGrey);

    DrawSkinImage(target.Canvas().Handle(), Rect(5, 5, 20, 20), *strip, Rect(3, 3, 3, 3), 2, 2, false, false, false);
    EXPECT_EQ(DibPixel(target, 5, 5), kSkinKeyColor);

    // The frame stretched 9 -> 15, through the monochrome mask.
    Fill(target, Rect(0, 0, 40, 40), kGrey);
    DrawSkinFrame(target.Canvas().Handle(), Rect(5, 5, 20, 20), *strip, 2, 2, true);
    EXPECT_EQ(DibPixel(target, 5, 5), kGrey);
    EXPECT_EQ(DibPixel(target, 9, 9), kGrey);
    EXPECT_EQ(DibPixel(target, 12, 12), kZone[1][1]);
    EXPECT_EQ(DibPixel(target, 19, 19), kZone[2][2]);
    EXPECT_EQ(DibPixel(target, 20, 20), kGrey);
}

// A frame drawn smaller than it is: the key pixels at its corners are left out and leave nothing
// of themselves in the border pixels beside them (no colour mixed of the key and the border); a
// corner shows the target or the border, whichever pixel the shrinking keeps.
TEST(SkinPrimitives, AShrunkFrameLeavesItsKeyCornersOutCleanly) {
    constexpr TColor kBorder = 0x908076, kFace = 0xF0E8E0;
    TBitmap strip(16, 16, pf24bit);
    Fill(strip, Rect(0, 0, 16, 16), kBorder);
    Fill(strip, Rect(1, 1, 15, 15), kFace);
    for (const auto& [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}}) strip.Canvas().SetPixels(x, y, kSkinKeyColor);
    const struct {
        const char* Name;
        void (*Draw)(HDC, const TRect&, TBitmap&);
    } draws[] = {
        {"frame", [](HDC dc, const TRect& r, TBitmap& s) { DrawSkinFrame(dc, r, s, 1, 1, true); }},
        {"nine-sliced", [](HDC dc, const TRect& r, TBitmap& s) {
             DrawSkinImage(dc, r, s, Rect(0, 0, 0, 0), 1, 1, true, false, false);
         }},
    };
    for (const auto& draw : draws)
        for (const TRect& dest : {Rect(2, 2, 17, 10), Rect(2, 2, 10, 17), Rect(2, 2, 8, 7)}) {
            SCOPED_TRACE(std::string(draw.Name) + " into " + std::to_string(dest.Width()) + " x " +
                         std::to_string(dest.Height()));
            TBitmap target(24, 24, pf24bit);
            Fill(target, Rect(0, 0, 24, 24), kGrey);
            draw.Draw(target.Canvas().Handle(), dest, strip);
            std::string strangers;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) {
                    const TColor c = DibPixel(target, x, y);
                    if (c != kGrey && c != kBorder && c != kFace) strangers += std::to_string(x) + "," + std::to_string(y) + " ";
                }
            EXPECT_EQ(strangers, "") << "pixels neither the target's nor the frame's (nor the key)";
        }
}

// A frame copied pixel by pixel onto a bitmap: magenta leaves the target's pixel, the frame is
// cut at the target's edges, and 32-bit bitmaps on either side work alike.
TEST(SkinPrimitives, AFrameOnABitmapLeavesMagentaOutAndStaysInside) {
    for (TPixelFormat stripFormat : {pf24bit, pf32bit})
        for (TPixelFormat targetFormat : {pf24bit, pf32bit}) {
            SCOPED_TRACE(std::to_string(BitsPerPixel(stripFormat)) + " to " + std::to_string(BitsPerPixel(targetFormat)));
            auto zones = ZoneStrip();
            TBitmap strip(18, 9, stripFormat);
            BitBlt(strip.Canvas().Handle(), 0, 0, 18, 9, zones->Canvas().Handle(), 0, 0, SRCCOPY);
            Fill(strip, Rect(9, 0, 10, 1), kSkinKeyColor);  // frame 2's top-left pixel
            TBitmap target(20, 12, targetFormat);
            Fill(target, Rect(0, 0, 20, 12), kGrey);
            DrawSkinFrameOnBitmap(target, 2, 1, strip, 2, 2);
            EXPECT_EQ(DibPixel(target, 2, 1), kGrey) << "under magenta";
            EXPECT_EQ(DibPixel(target, 3, 1), kZone[0][0]);
            EXPECT_EQ(DibPixel(target, 5, 4), kCentreMark);
            EXPECT_EQ(DibPixel(target, 10, 9), kZone[2][2]);
            EXPECT_EQ(DibPixel(target, 11, 9), kGrey);
            EXPECT_EQ(DibPixel(target, 10, 10), kGrey);
            EXPECT_EQ(DibPixel(target, 1, 1), kGrey);

            // Beyond the target's edges on every side.
            Fill(target, Rect(0, 0, 20, 12), kGrey);
            DrawSkinFrameOnBitmap(target, -4, -5, strip, 2, 2);
            EXPECT_EQ(DibPixel(target, 0, 0), kZone[1][1]);  // the frame's (4, 5)
            EXPECT_EQ(DibPixel(target, 4, 3), kZone[2][2]);
            EXPECT_EQ(DibPixel(target, 5, 0), kGrey);
            DrawSkinFrameOnBitmap(target, 15, 8, strip, 2, 2);
            EXPECT_EQ(DibPixel(target, 19, 11), kZone[1][1]);
            DrawSkinFrameOnBitmap(target, 25, 0, strip, 2, 2);  // nothing inside
            DrawSkinFrameOnBitmap(target, 0, 0, strip, 3, 2);   // no such frame
            EXPECT_EQ(DibPixel(target, 8, 8), kGrey);
        }
}

TEST(SkinPrimitives, ACopyBetweenBitmapsLeavesTheKeyOutAsTheMaskedCopyDoes) {
    for (const TPixelFormat from : {pf24bit, pf32bit})
        for (const TPixelFormat to : {pf24bit, pf32bit}) {
            SCOPED_TRACE(testing::Message() << "from " << static_cast<int>(from) << " to " << static_cast<int>(to));
            TBitmap source(10, 8, from);
            Fill(source, Rect(0, 0, 10, 8), kZone[1][1]);
            Fill(source, Rect(0, 0, 4, 3), kSkinKeyColor);
            TBitmap copied(30, 20, to), blitted(30, 20, to);
            for (TBitmap* target : {&copied, &blitted}) Fill(*target, Rect(0, 0, 30, 20), kGrey);
            // Reaching past the target's right edge: clipped.
            TransparentCopy(copied, Bounds(24, 5, 10, 8), source, kSkinKeyColor);
            TransparentBlit(blitted.Canvas().Handle(), Bounds(24, 5, 10, 8), source, kSkinKeyColor);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 30; ++x) ASSERT_EQ(DibPixel(copied, x, y), DibPixel(blitted, x, y)) << x << "," << y;
            EXPECT_EQ(DibPixel(copied, 24, 5), kGrey);
            EXPECT_EQ(DibPixel(copied, 28, 5), kZone[1][1]);
        }
    // A part of the bitmap: from (3, 2) on, 5 x 4 of it (in colours an 8-bit palette holds).
    TBitmap source(10, 8, pf24bit);
    Fill(source, Rect(0, 0, 10, 8), clBlue);
    Fill(source, Rect(3, 2, 4, 3), kSkinKeyColor);
    for (const TPixelFormat format : {pf24bit, pf8bit}) {
        source.SetPixelFormat(format);
        TBitmap target(10, 10, pf24bit);
        Fill(target, Rect(0, 0, 10, 10), kGrey);
        TransparentCopy(target, Bounds(1, 1, 5, 4), source, kSkinKeyColor, Point(3, 2));
        EXPECT_EQ(DibPixel(target, 1, 1), kGrey) << "the key at the part's top-left";
        EXPECT_EQ(DibPixel(target, 2, 1), clBlue);
        EXPECT_EQ(DibPixel(target, 5, 4), clBlue);
        EXPECT_EQ(DibPixel(target, 6, 5), kGrey) << "outside dest";
    }
}

TEST(SkinPrimitives, OpaqueDrawingStaysInsideItsRectangle) {
    // Without margins the tiled centre's last column and row run past the rectangle; they are
    // cut at its edges as they would be at the image's.
    auto strip = ZoneStrip();
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        TBitmap target(30, 30, pf24bit);
        Fill(target, Rect(0, 0, 30, 30), kGrey);
        DrawSkinImage(target.Canvas().Handle(), Rect(2, 2, 14, 14), *strip, Rect(0, 0, 0, 0), 2, 2, transparent, true,
                      false);
        EXPECT_EQ(DibPixel(target, 2, 2), kZone[0][0]);
        EXPECT_EQ(DibPixel(target, 13, 5), kZone[1][0]);  // the 9 x 9 frame's (2, 3), tiled at (11, 2)
        EXPECT_EQ(DibPixel(target, 13, 13), kZone[0][0]);
        EXPECT_EQ(DibPixel(target, 14, 5), kGrey);
        EXPECT_EQ(DibPixel(target, 5, 14), kGrey);
        EXPECT_EQ(DibPixel(target, 1, 1), kGrey);
    }
}

TEST(SkinPrimitives, FramesOutsideTheStripDrawNothing) {
    auto strip = ZoneStrip();
    TBitmap target(20, 20, pf24bit);
    Fill(target, Rect(0, 0, 20, 20), kGrey);
    HDC dc = target.Canvas().Handle();
    for (int frame : {0, 3, -1}) {
        DrawSkinImage(dc, Rect(0, 0, 20, 20), *strip, Rect(3, 3, 3, 3), frame, 2, false, false, false);
        DrawSkinFrame(dc, Rect(0, 0, 20, 20), *strip, frame, 2, false);
        DrawSkinFrameCentered(dc, Rect(0, 0, 20, 20), *strip, frame, 2, false);
        DrawSkinThreeSliceStretch(dc, Rect(0, 0, 20, 20), *strip, Rect(3, 0, 3, 0), frame, 2, false);
        DrawSkinBar(target.Canvas(), Rect(0, 0, 20, 20), *strip, Rect(3, 0, 3, 0), frame, 2, false, false);
    }
    DrawSkinImage(dc, Rect(10, 10, 5, 20), *strip, Rect(3, 3, 3, 3), 1, 2, false, false, false);  // inverted
    EXPECT_EQ(DibPixel(target, 0, 0), kGrey);
    EXPECT_EQ(DibPixel(target, 10, 10), kGrey);
    EXPECT_EQ(DibPixel(target, 19, 19), kGrey);

    // A count of 0 is one frame: the whole strip.
    DrawSkinFrame(dc, Rect(0, 0, 18, 9), *strip, 1, 0, false);
    EXPECT_EQ(DibPixel(target, 0, 0), clBlack);
    EXPECT_EQ(DibPixel(target, 17, 8), kZone[2][2]);
}

TEST(SkinPrimitives, BarRepeatsItsMiddleAndStretchesAFrameWithoutOne) {
    // Frame 2 of 2, 9 wide: caps of 3, a middle of 3 whose first column is marked.
    auto strip = ZoneStrip();
    TBitmap target(30, 9, pf24bit);
    DrawSkinBar(target.Canvas(), Rect(0, 0, 30, 9), *strip, Rect(3, 0, 3, 0), 2, 2, false, false);
    EXPECT_EQ(DibPixel(target, 0, 4), kZone[1][0]);
    EXPECT_EQ(DibPixel(target, 3, 4), kCentreMark);
    EXPECT_EQ(DibPixel(target, 24, 4), kCentreMark);
    EXPECT_EQ(DibPixel(target, 25, 4), kZone[1][1]);
    EXPECT_EQ(DibPixel(target, 29, 4), kZone[1][2]);

    // Caps of 5 and 5 leave no middle: the whole frame is stretched, once.
    DrawSkinBar(target.Canvas(), Rect(0, 0, 18, 9), *strip, Rect(5, 0, 5, 0), 2, 2, false, false);
    EXPECT_EQ(DibPixel(target, 1, 1), kZone[0][0]);
    EXPECT_EQ(DibPixel(target, 17, 8), kZone[2][2]);
    EXPECT_EQ(DibPixel(target, 8, 8), kZone[2][1]);
}

TEST(SkinPrimitives, ThreeSliceStretchDrawsStraightOnTheDC) {
    auto strip = ZoneStrip();
    TBitmap target(40, 20, pf24bit);
    Fill(target, Rect(0, 0, 40, 20), kGrey);
    DrawSkinThreeSliceStretch(target.Canvas().Handle(), Rect(10, 2, 40, 20), *strip, Rect(3, 0, 3, 0), 2, 2, false);
    EXPECT_EQ(DibPixel(target, 9, 10), kGrey);
    EXPECT_EQ(DibPixel(target, 10, 2), kZone[0][0]);
    EXPECT_EQ(DibPixel(target, 12, 19), kZone[2][0]);
    EXPECT_EQ(DibPixel(target, 37, 19), kZone[2][2]);
    EXPECT_EQ(DibPixel(target, 30, 19), kZone[2][1]);
}

// Into a kept bitmap, larger and painted over before: its top-left holds BuildSkinImage's image,
// black where no part lands included; a smaller one grows.
TEST(SkinPrimitives, AnImageIntoAKeptBitmapIsTheImageANewBitmapGets) {
    auto strip = ZoneStrip();
    struct TCase {
        const char* Name;
        int Width, Height;
        TRect Margins;
        bool Tile;
    };
    const TCase cases[] = {
        {"stretched", 20, 14, Rect(3, 3, 3, 3), false},
        {"tiled", 17, 13, Rect(3, 3, 3, 3), true},
        {"a centre of nothing", 12, 12, Rect(3, 3, 6, 3), false},  // frame 2 is 9 wide: no middle column
    };
    for (const TCase& c : cases)
        for (const int kept : {30, 8}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", kept " << kept << " x " << kept);
            const auto fresh = BuildSkinImage(Rect(0, 0, c.Width, c.Height), *strip, c.Margins, 2, 2, c.Tile, false);
            ASSERT_TRUE(fresh);
            TBitmap image(kept, kept, pf24bit);
            Fill(image, Rect(0, 0, kept, kept), kGrey);
            ASSERT_TRUE(DrawSkinImageInto(image, c.Width, c.Height, *strip, c.Margins, 2, 2, c.Tile, false));
            ASSERT_GE(image.Width(), c.Width);
            ASSERT_GE(image.Height(), c.Height);
            std::string wrong;
            for (int y = 0; y < c.Height; ++y)
                for (int x = 0; x < c.Width; ++x)
                    if (DibPixel(image, x, y) != DibPixel(*fresh, x, y))
                        wrong += std::to_string(x) + "," + std::to_string(y) + " ";
            EXPECT_EQ(wrong, "");
        }
    TBitmap image(4, 4, pf24bit);
    Fill(image, Rect(0, 0, 4, 4), kGrey);
    EXPECT_FALSE(DrawSkinImageInto(image, 4, 4, *strip, Rect(3, 3, 3, 3), 3, 2, false, false));  // no such frame
    EXPECT_EQ(DibPixel(image, 1, 1), kGrey);
}

// Composed off the DC and put back in one copy, an image leaves the pixels the transparent
// drawing straight on the DC leaves, byte for byte: parts stretched, shrunk and tiled (a tile past
// its part lying over its neighbour), margins given up in a small rectangle, frames stacked, over a
// target of every pixel different, drawn through a moved origin under a clip, with one scratch
// kept from a larger face to a smaller one.
TEST(SkinPrimitives, AnImageComposedOverTheDCLeavesTheTransparentDrawingsPixels) {
    // Two 11 x 10 frames, every pixel its own colour, magenta scattered over corners, edges and
    // centre.
    TBitmap across(22, 10, pf24bit);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 22; ++x)
            across.Canvas().SetPixels(x, y, (x + y) % 5 == 0 ? kSkinKeyColor : RGBColor(10 * x, 20 * y, 60 + x * y));
    TBitmap stacked(11, 20, pf24bit);
    BitBlt(stacked.Canvas().Handle(), 0, 0, 11, 10, across.Canvas().Handle(), 11, 0, SRCCOPY);
    BitBlt(stacked.Canvas().Handle(), 0, 10, 11, 10, across.Canvas().Handle(), 0, 0, SRCCOPY);
    struct TCase {
        const char* Name;
        TRect Dest, Margins;
        bool Tile, Vertical;
    };
    const TCase cases[] = {
        {"stretched", Bounds(3, 2, 32, 28), Rect(4, 3, 5, 2), false, false},
        {"shrunk", Bounds(1, 4, 9, 8), Rect(2, 2, 2, 2), false, false},
        {"its own size", Bounds(5, 5, 11, 10), Rect(3, 3, 3, 3), false, false},
        {"margins given up", Bounds(2, 3, 6, 4), Rect(4, 3, 5, 2), false, false},
        {"tiled past its parts", Bounds(0, 0, 27, 23), Rect(2, 3, 2, 3), true, false},
        {"tiled without margins", Bounds(4, 1, 25, 17), Rect(0, 0, 0, 0), true, false},
        {"stacked frames", Bounds(2, 2, 20, 30), Rect(3, 4, 3, 4), false, true},
        {"past the target's corner", Bounds(30, 30, 20, 20), Rect(3, 3, 3, 3), false, false},
    };
    TSkinComposeScratch scratch;
    for (const TPixelFormat format : {pf24bit, pf32bit})
        for (const TCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << ", " << BitsPerPixel(format) << "-bit target");
            TBitmap straight(40, 36, format), composed(40, 36, format);
            for (TBitmap* target : {&straight, &composed}) {
                for (int y = 0; y < 36; ++y)
                    for (int x = 0; x < 40; ++x) target->Canvas().SetPixels(x, y, RGBColor(6 * x, 7 * y, 200 - x - y));
                // As a graphic control is painted: its origin moved, clipped to it.
                HDC dc = target->Canvas().Handle();
                SetViewportOrgEx(dc, 2, 1, nullptr);
                IntersectClipRect(dc, 0, 0, 34, 32);
            }
            TBitmap& strip = c.Vertical ? stacked : across;
            DrawSkinImage(straight.Canvas().Handle(), c.Dest, strip, c.Margins, 2, 2, true, c.Tile, c.Vertical);
            DrawSkinImageOver(composed.Canvas().Handle(), c.Dest, strip, c.Margins, 2, 2, c.Tile, c.Vertical, scratch);
            GdiFlush();
            const std::size_t row = static_cast<std::size_t>(40 * (format == pf32bit ? 4 : 3));
            int different = 0;
            for (int y = 0; y < 36; ++y)
                if (std::memcmp(straight.ScanLine(y), composed.ScanLine(y), row) != 0) ++different;
            EXPECT_EQ(different, 0) << "rows that differ";
            int drawn = 0;
            for (int y = 0; y < 36; ++y)
                for (int x = 0; x < 40; ++x) drawn += DibPixel(composed, x, y) != RGBColor(6 * x, 7 * y, 200 - x - y);
            EXPECT_GT(drawn, 0);
        }
}

// One rectangle per pixel outside magenta: the region the runs must equal.
UniqueRegion PerPixelRegion(TBitmap& bitmap, int dx, int dy) {
    UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (DibPixel(bitmap, x, y) != kSkinKeyColor) {
                UniqueRegion pixel(CreateRectRgn(x + dx, y + dy, x + dx + 1, y + dy + 1));
                CombineRgn(region.get(), region.get(), pixel.get(), RGN_OR);
            }
    return region;
}

int RectangleCount(HRGN region) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<std::byte> data(size);
    GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data()));
    return static_cast<int>(reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount);
}

TEST(SkinPrimitives, RegionOfTheOpaquePixels) {
    UniqueRegion region;
    for (TPixelFormat format : {pf24bit, pf32bit, pf8bit}) {
        TBitmap strip(4, 2, format);
        Fill(strip, Rect(0, 0, 4, 2), kSkinKeyColor);
        Fill(strip, Rect(1, 0, 3, 2), clRed);
        region = BitmapToRegion(strip, 5, 7, kSkinKeyColor, 1, 1, 1);
        ASSERT_TRUE(region);
        UniqueRegion expected(CreateRectRgn(6, 7, 8, 9));
        EXPECT_TRUE(EqualRgn(region.get(), expected.get())) << "format " << format;
        EXPECT_EQ(strip.PixelFormat(), format);  // the caller's bitmap keeps its format
    }

    // 64 x 64 checkerboard: 2048 one-pixel runs, more than one batch.
    TBitmap board(64, 64, pf24bit);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) Fill(board, Bounds(x, y, 1, 1), (x + y) % 2 ? kSkinKeyColor : clNavy);
    region = BitmapToRegion(board, -3, 2, kSkinKeyColor, 1, 1, 1);
    ASSERT_TRUE(region);
    EXPECT_TRUE(EqualRgn(region.get(), PerPixelRegion(board, -3, 2).get()));
    EXPECT_EQ(RectangleCount(region.get()), 2048);

    TBitmap clear(8, 8, pf24bit);
    Fill(clear, Rect(0, 0, 8, 8), 0xFF01FF);  // within the tolerance
    region = BitmapToRegion(clear, 0, 0, kSkinKeyColor, 1, 1, 1);
    ASSERT_TRUE(region);
    RECT box{};
    EXPECT_EQ(GetRgnBox(region.get(), &box), NULLREGION);
}

// A parent whose painting tells where each pixel came from: yellow background, a blue column
// at x 30..33 from y 10 to 60, a red square at (60, 30).
class TMarkedParent : public TTestRoot {
    FV_CLASS(TMarkedParent, TTestRoot)
public:
    explicit TMarkedParent(TComponent* owner) : TTestRoot(owner) { SetColor(clYellow); }

protected:
    void Paint() override {
        Canvas().Brush().SetColor(clBlue);
        Canvas().FillRect(Rect(30, 10, 34, 60));
        Canvas().Brush().SetColor(clRed);
        Canvas().FillRect(Bounds(60, 30, 10, 10));
    }
};

TEST(SkinPrimitives, TheParentIsPaintedBehindTheControlAtItsPlaceAndClippedToIt) {
    TLocal<TMarkedParent> parent(nullptr);
    parent.SetBounds(0, 0, 100, 80);
    parent.SetVisible(false);  // painting into a DC needs no screen
    parent.Handle();
    auto* control = new TCustomControl(&parent);
    control->SetParent(&parent);
    control->SetBounds(25, 10, 20, 20);

    TBitmap target(40, 40, pf24bit);
    Fill(target, Rect(0, 0, 40, 40), clBlack);
    HDC dc = target.Canvas().Handle();
    PaintParentBackground(*control, dc);
    struct TProbe {
        int X, Y;
        TColor Expected;
        const char* What;
    };
    const TProbe probes[] = {
        {0, 0, clYellow, "the parent's background at the control's top-left"},
        {4, 5, clYellow, "left of the column"},
        {5, 0, clBlue, "the column's first pixel, 30 - 25"},
        {8, 19, clBlue, "the column's last pixel, on the control's last row"},
        {9, 5, clYellow, "right of the column"},
        {5, 20, clBlack, "the column below the control: clipped"},
        {20, 0, clBlack, "right of the control: clipped"},
        {36, 21, clBlack, "the red square (60, 30) lies outside the control"},
    };
    for (const TProbe& p : probes) EXPECT_EQ(DibPixel(target, p.X, p.Y), p.Expected) << p.What;

    // The DC comes back as it was given: origin and clipping.
    POINT origin{};
    GetViewportOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    const UniqueRegion clip(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetClipRgn(dc, clip.get()), 0) << "a clipping region was left on the DC";

    // Without a parent nothing is painted.
    TLocal<TCustomControl> alone(nullptr);
    alone.SetBounds(25, 10, 20, 20);
    Fill(target, Rect(0, 0, 40, 40), clBlack);
    PaintParentBackground(alone, dc);
    EXPECT_EQ(DibPixel(target, 0, 0), clBlack);
    EXPECT_EQ(DibPixel(target, 10, 10), clBlack);
}

}  // namespace
