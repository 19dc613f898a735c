/*
 * Checks SkinBitmapUtils on small bitmaps whose every pixel is known. The six-colour sample is
 * transformed from both 24-bit and 32-bit input and read back row by row. Blending is checked
 * against the system's face colour. Gradients are read back through their red channel, using a
 * cache the test owns so its slot count reflects only these fills.
 */
#include <gtest/gtest.h>

#include <vector>

#include "skin/drawing/SkinBitmapUtils.h"
#include "skin/model/SkinGeometry.h"
#include "testing/TestPixels.h"

namespace {

// A 3 x 2 bitmap of six colours in the given format:  A B C
//                                                      D E F
constexpr TColor A = 0x0000FF, B = 0x00FF00, C = 0xFF0000, D = 0x00FFFF, E = 0xFFFF00, F = 0x102030;
// Pixel i goes to column i % 3 and row i / 3, so the colours fill the first row and then the
// second. Building it in 32-bit shows that each operation converts the bitmap before rewriting it.
std::unique_ptr<TBitmap> Sample(TPixelFormat format) {
    auto bitmap = std::make_unique<TBitmap>(3, 2, format);
    const TColor colors[] = {A, B, C, D, E, F};
    for (int i = 0; i < 6; ++i) bitmap->Canvas().SetPixels(i % 3, i / 3, colors[i]);
    return bitmap;
}

// Reads row by row from the top, so each expected list reads like the picture in the comment above
// Sample.
std::vector<TColor> Pixels(TBitmap& bitmap) {
    std::vector<TColor> pixels;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(DibPixel(bitmap, x, y));
    return pixels;
}

TEST(SkinBitmapUtils, MirrorFlipAndRotateMakeTheBitmap24BitFirst) {
    struct Case {
        const char* name;
        void (*operation)(TBitmap&);
        int width, height;
        std::vector<TColor> expected;
    };
    // "left" makes the right column (C over F) the top row; "right" makes the left column, read
    // bottom up (D then A), the top row.
    const Case cases[] = {
        {"mirror", MirrorBitmap, 3, 2, {C, B, A, F, E, D}},
        {"flip", FlipBitmap, 3, 2, {D, E, F, A, B, C}},
        {"left", RotateBitmapLeft, 2, 3, {C, F, B, E, A, D}},
        {"right", RotateBitmapRight, 2, 3, {D, A, E, B, F, C}},
    };
    for (const auto& c : cases)
        for (TPixelFormat format : {pf24bit, pf32bit}) {
            SCOPED_TRACE(std::string(c.name) + (format == pf24bit ? " 24-bit" : " 32-bit"));
            auto bitmap = Sample(format);
            c.operation(*bitmap);
            EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
            EXPECT_EQ(bitmap->Width(), c.width);
            EXPECT_EQ(bitmap->Height(), c.height);
            EXPECT_EQ(Pixels(*bitmap), c.expected);
        }
    // A bitmap with no pixels must come through rotation still empty rather than fail.
    TBitmap empty;
    RotateBitmapLeft(empty);
    EXPECT_TRUE(empty.Empty());
}

TEST(SkinBitmapUtils, GrayScaleAndKeyColour) {
    auto bitmap = Sample(pf32bit);
    // Puts the key colour where E was, so only that pixel should take 0x445566.
    bitmap->Canvas().SetPixels(1, 1, kSkinKeyColor);
    ReplaceKeyColor(*bitmap, 0x445566);
    EXPECT_EQ(bitmap->PixelFormat(), pf24bit);
    EXPECT_EQ(Pixels(*bitmap), (std::vector<TColor>{A, B, C, D, 0x445566, F}));
    // The expected greys agree with the mean of the three channels: one full channel gives 255 / 3
    // = 0x55, two give 0xAA, and 0x102030 gives (16 + 32 + 48) / 3 = 0x20.
    GrayScaleBitmap(*bitmap);
    EXPECT_EQ(Pixels(*bitmap), (std::vector<TColor>{0x555555, 0x555555, 0x555555, 0xAAAAAA, 0x555555, 0x202020}));
}

TEST(SkinBitmapUtils, BlendLooksUpSystemColours) {
    const TColor face = static_cast<TColor>(GetSysColor(COLOR_BTNFACE));
    // clBtnFace is a system colour rather than RGB, so blending it with itself matches the face
    // only if it is looked up first.
    EXPECT_EQ(BlendColors(clBtnFace, clBtnFace, 50), face);
    // A weight of 0 yields the second colour unchanged.
    EXPECT_EQ(BlendColors(clBtnFace, 0, 0), 0);
    EXPECT_EQ(BlendColors(0x000000, 0xFFFFFF, 150), 0xD9D9D9);
}

// The red channel of column x, row by row from the top.
std::vector<int> RedsDown(TBitmap& bitmap, int x) {
    std::vector<int> reds;
    for (int y = 0; y < bitmap.Height(); ++y) reds.push_back(RedOf(DibPixel(bitmap, x, y)));
    return reds;
}

TEST(SkinBitmapUtils, GradientFillsOneLineAPixelInsideTheClipBox) {
    TGradientCache cache;
    TBitmap bitmap(4, 7, pf24bit);
    HDC dc = bitmap.Canvas().Handle();
    // The rectangle covers rows 1 to 5, so the rise from black to red takes five steps: 0, 64,
    // 128, 191, 255.
    GradientFillRect(dc, Rect(1, 1, 3, 6), clBlack, true, clRed, cache);
    EXPECT_EQ(RedsDown(bitmap, 1), (std::vector<int>{255, 0, 64, 128, 191, 255, 255}));  // white above and below
    EXPECT_EQ(RedsDown(bitmap, 2), RedsDown(bitmap, 1));
    EXPECT_EQ(DibPixel(bitmap, 0, 3), clWhite);
    // One run is cached for this length and colour pair.
    EXPECT_EQ(cache.NextSlot(), 1);

    // Falling, through a clip box that shows lines 1 and 2 only; the run is the full length's.
    TBitmap clipped(1, 7, pf24bit);
    HDC clippedDC = clipped.Canvas().Handle();
    // Leaves only rows 2 and 3 drawable.
    IntersectClipRect(clippedDC, 0, 2, 1, 4);
    GradientFillRect(clippedDC, Rect(0, 1, 1, 6), clRed, true, clBlack, cache);
    // Rows 2 and 3 take the second and third entries of the five-step falling run. That run's 192
    // shows it is computed on its own, not as the rising run read backwards.
    EXPECT_EQ(RedsDown(clipped, 0), (std::vector<int>{255, 255, 192, 128, 255, 255, 255}));
    // A different colour pair takes a new slot.
    EXPECT_EQ(cache.NextSlot(), 2);

    // Horizontal, left to right.
    TBitmap row(5, 1, pf24bit);
    // Direction is not part of the cache key: a five-pixel black-to-red fill reuses the vertical
    // fill's run and gives the same reds across.
    GradientFillRect(row.Canvas().Handle(), Rect(0, 0, 5, 1), clBlack, false, clRed, cache);
    std::vector<int> reds;
    for (int x = 0; x < 5; ++x) reds.push_back(RedOf(DibPixel(row, x, 0)));
    EXPECT_EQ(reds, (std::vector<int>{0, 64, 128, 191, 255}));
    EXPECT_EQ(cache.NextSlot(), 2);  // the rising run of 5 was cached
}

}  // namespace
