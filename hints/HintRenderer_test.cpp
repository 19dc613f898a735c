/*
 * Checks the renderer on bitmaps filled with a known colour and reads back single pixels. Shading
 * is tested directly: how much it darkens, the pixel pattern each quality leaves, the region and
 * the excluded part, and that the in-place and buffered paths give the same pixels. DrawStyledHint
 * is tested through whole hints: where the link's tip and the shadow fall, that the outline stays
 * closed, and how text is drawn. TileBitmap is tested last, including its cut at the area's edge.
 */
#include "hints/HintRenderer.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/graphics/Bitmap.h"
#include "testing/TestPixels.h"

namespace {

// WhiteBitmap's image is filled over its full width and height with the given colour, so every
// pixel starts as that colour.
std::unique_ptr<TBitmap> FilledBitmap(int width, int height, TColor color) {
    auto image = WhiteBitmap(width, height);
    image->Canvas().Brush().SetColor(color);
    image->Canvas().FillRect(Rect(0, 0, width, height));
    return image;
}

UniqueRegion RectRegion(int left, int top, int right, int bottom) {
    return UniqueRegion(CreateRectRgn(left, top, right, bottom));
}

// White shaded with intensity 70: each channel is 255 - 70 = 185, as the last check of the next
// test confirms.
const TColor kGrey185 = RGBColor(185, 185, 185);

TEST(HintRenderer, AShadowDarkensWhatIsThereButNeverToBlack) {
    const struct {
        TColor Under, Expected;
    } cases[] = {{clWhite, kGrey185}, {clBlack, RGBColor(1, 1, 1)}, {RGBColor(128, 255, 16), RGBColor(58, 185, 1)}};
    for (const auto& c : cases) {
        auto image = FilledBitmap(20, 20, c.Under);
        const UniqueRegion region = RectRegion(0, 0, 20, 20);
        // ShadeRegionExcept widens the rectangle by one pixel to the right and below, so Rect(2,
        // 2, 9, 9) shades x and y from 2 to 9 and leaves 10 alone.
        ShadeRegion(image->Canvas().Handle(), Rect(2, 2, 9, 9), region.get(), 70, quHi);
        EXPECT_EQ(DibPixel(*image, 5, 5), c.Expected);
        EXPECT_EQ(DibPixel(*image, 9, 9), c.Expected) << "the rectangle's right and bottom edges are shaded too";
        EXPECT_EQ(DibPixel(*image, 10, 10), c.Under);
        EXPECT_EQ(DibPixel(*image, 1, 5), c.Under);
    }
    EXPECT_EQ(DarkenColor(clWhite, -70), kGrey185);
}

// With quLow, a pixel is shaded only where x + y is even: (0, 0) and (1, 1) are shaded, (1, 0) and
// (0, 1) are not.
TEST(HintRenderer, LowQualityShadesEveryOtherPixelFromTheOrigin) {
    auto image = FilledBitmap(4, 4, clWhite);
    const UniqueRegion region = RectRegion(0, 0, 4, 4);
    ShadeRegion(image->Canvas().Handle(), Rect(0, 0, 3, 3), region.get(), 70, quLow);
    EXPECT_EQ(DibPixel(*image, 0, 0), kGrey185);
    EXPECT_EQ(DibPixel(*image, 1, 0), clWhite);
    EXPECT_EQ(DibPixel(*image, 0, 1), clWhite);
    EXPECT_EQ(DibPixel(*image, 1, 1), kGrey185);
}

// The first two cases pass every check in SelectedDibPixels. A moved viewport or any clip region
// fails them and sends the shading through the BitBlt copy.
TEST(HintRenderer, ShadingGivesTheSamePixelsInPlaceAndThroughItsBuffer) {
    // A 24- or 32-bit DIB in its own coordinates is shaded in its bits; a DC with its origin
    // moved or with a clipping region goes through a copy.
    struct TCase {
        const char* Name;
        TPixelFormat Format;
        int Origin;     // of the DC's viewport
        bool Clipped;   // to the whole image: clipping that changes nothing
    };
    for (const TCase& c : {TCase{"24-bit DIB", pf24bit, 0, false}, TCase{"32-bit DIB", pf32bit, 0, false},
                           TCase{"origin moved", pf24bit, 4, false}, TCase{"clipped", pf24bit, 0, true}}) {
        SCOPED_TRACE(c.Name);
        auto image = WhiteBitmap(12, 12, c.Format);
        HDC dc = image->Canvas().Handle();
        // Logical (0, 0) now lands on device (Origin, Origin), so every shaded pixel moves by
        // Origin in the bitmap.
        SetViewportOrgEx(dc, c.Origin, c.Origin, nullptr);
        const UniqueRegion clip = RectRegion(0, 0, 12, 12);
        // GetClipRgn returns nonzero whenever a clip region is set, even one covering the whole
        // image, so this alone is enough to refuse the in-place path.
        if (c.Clipped) SelectClipRgn(dc, clip.get());
        // In the DC's coordinates: the rectangle (1, 1)-(5, 5) with its edges, less its top row.
        const UniqueRegion region = RectRegion(1, 2, 8, 8);
        ShadeRegion(dc, Rect(1, 1, 5, 5), region.get(), 70, quLow);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SelectClipRgn(dc, nullptr);
        // Every mismatching pixel is collected as "x,y " so a failure lists them all at once.
        std::string wrong;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const int lx = x - c.Origin, ly = y - c.Origin;  // where the pixel is for the shading
                // The region starts at row 2 and the widened rectangle ends at 5, giving lx 1..5
                // and ly 2..5. The parity is taken in the DC's coordinates, not the bitmap's.
                const bool shaded = lx >= 1 && lx <= 5 && ly >= 2 && ly <= 5 && ((lx ^ ly) & 1) == 0;
                if (DibPixel(*image, x, y) == (shaded ? kGrey185 : clWhite)) continue;
                wrong += std::to_string(x);
                wrong += ',';
                wrong += std::to_string(y);
                wrong += ' ';
            }
        EXPECT_EQ(wrong, "");
    }
}

TEST(HintRenderer, ShadingKeepsToTheRegionAndLeavesTheExcludedPart) {
    auto image = FilledBitmap(20, 20, clWhite);
    const UniqueRegion region = RectRegion(0, 0, 10, 20);
    const UniqueRegion excluded = RectRegion(0, 0, 10, 5);
    // Rect(0, 0, 19, 19) covers the whole 20 x 20 image after widening. Only columns 0..9 and rows
    // 5..19 remain once the region and the exclusion are applied.
    ShadeRegionExcept(image->Canvas().Handle(), Rect(0, 0, 19, 19), region.get(), 70, quHi, excluded.get());
    EXPECT_EQ(DibPixel(*image, 5, 10), kGrey185);
    EXPECT_EQ(DibPixel(*image, 5, 2), clWhite) << "excluded";
    EXPECT_EQ(DibPixel(*image, 15, 10), clWhite) << "outside the region";
    ShadeRegion(image->Canvas().Handle(), Rect(0, 0, 19, 19), region.get(), 70, static_cast<TQuality>(2));
    // Quality 2 is neither quHi nor quLow, so ShadeRegionExcept returns at once and the pixel
    // keeps the 185 from the first call instead of darkening again.
    EXPECT_EQ(DibPixel(*image, 5, 10), kGrey185) << "an unknown quality shades nothing";
}

// A rounded hint with an arrow link, a blue border on a yellow body and a 4-pixel shadow, shared
// by the geometry tests below.
THintDrawing RoundHint(THintPosition corner) {
    THintDrawing hint;
    hint.Width = 120;
    hint.Height = 80;
    hint.TextHeight = 16;
    hint.Color = clYellow;
    hint.Corner = corner;
    hint.Style = hiRoundrect;
    hint.Link = liArrow;
    hint.LinkHeight = 15;
    hint.ShadowQuality = quHi;
    hint.ShadowWidth = 4;
    hint.BorderColor = clBlue;
    return hint;
}

TEST(HintRenderer, TheLinksTipTouchesTheCursorsCorner) {
    const struct {
        THintPosition Corner;
        TPoint Tip;
    } cases[] = {{hiTopRight, Point(0, 76)}, {hiTopLeft, Point(116, 76)}, {hiBottomRight, Point(0, 0)},
                 {hiBottomLeft, Point(116, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Corner);
        auto image = FilledBitmap(120, 80, clWhite);
        DrawStyledHint(image->Canvas().Handle(), RoundHint(c.Corner));
        // The tip is drawn with the border's pen, so blue there means the arrow reaches that
        // pixel.
        EXPECT_EQ(DibPixel(*image, c.Tip.X, c.Tip.Y), clBlue);
        // The opposite corner of the window keeps what was under it.
        const int farX = c.Tip.X == 0 ? 119 : 0, farY = c.Tip.Y == 0 ? 79 : 0;
        EXPECT_EQ(DibPixel(*image, farX, farY), clWhite);
    }
}

// A rounded fill that reached the edge would leave yellow as a row's first non-white pixel.
TEST(HintRenderer, TheBodysOutlineStaysClosedOutsideTheLink) {
    // Each row of the body meets the outline first, from either side: the body's second fill
    // takes no dot of it. The bubble's wedge leaves the body in its lower half.
    for (const THintStyle style : {hiBubble, hiRoundrect, hiRectangle}) {
        SCOPED_TRACE(style);
        THintDrawing hint = RoundHint(hiTopRight);
        hint.Style = style;
        hint.Shadow = false;
        hint.Width = 200;
        hint.Height = 100;
        auto image = FilledBitmap(hint.Width, hint.Height, clWhite);
        DrawStyledHint(image->Canvas().Handle(), hint);
        const THintGeometry g =
            HintGeometry(hint.Corner, style, hint.Width, hint.Height, hint.LinkHeight, false, hint.ShadowWidth);
        // Rows stop one short of the bottom outline.
        const int lastRow = style == hiBubble ? g.Body.Top + g.Body.Height() / 2 : g.Body.Bottom - 1;
        std::string open;
        for (int y = g.Body.Top + 1; y < lastRow; ++y)
            for (const int step : {1, -1}) {
                int x = step > 0 ? 0 : hint.Width - 1;
                while (x >= 0 && x < hint.Width && DibPixel(*image, x, y) == clWhite) x += step;
                // Running off the row means it held no body; only a first pixel that is not blue
                // is recorded.
                if (x < 0 || x >= hint.Width || DibPixel(*image, x, y) == clBlue) continue;
                open += std::to_string(x);
                open += ',';
                open += std::to_string(y);
                open += ' ';
            }
        EXPECT_EQ(open, "") << "rows whose first pixel of the body is not the outline";
    }
}

TEST(HintRenderer, TheBodysShadowFallsRightOfAndBelowIt) {
    auto image = FilledBitmap(120, 80, clWhite);
    DrawStyledHint(image->Canvas().Handle(), RoundHint(hiTopRight));  // body 116 x 61, shadow from (4, 4)
    // The body is 116 wide, so x 118 lies in the shadow alone. Row 63 lies below the body's 61
    // rows, and row 2 is above the shadow's start at y 4.
    EXPECT_EQ(DibPixel(*image, 118, 30), kGrey185);
    EXPECT_EQ(DibPixel(*image, 60, 63), kGrey185);
    EXPECT_EQ(DibPixel(*image, 60, 30), clYellow);
    EXPECT_EQ(DibPixel(*image, 119, 2), clWhite);
}

// hiText shades the body rectangle, which is drawn as a region and so excludes its right and
// bottom edges. The test expects row 49 to be shaded and row 50 to be left, with the lower rows
// left to the link height of 10.
TEST(HintRenderer, ATextHintShadesItsBodyOnlyAndFillsNothing) {
    auto image = FilledBitmap(100, 60, clWhite);
    THintDrawing hint;
    hint.Width = 100;
    hint.Height = 60;
    hint.Style = hiText;
    hint.Link = liNone;
    hint.LinkHeight = 10;
    hint.ShadowQuality = quHi;
    DrawStyledHint(image->Canvas().Handle(), hint);
    EXPECT_EQ(DibPixel(*image, 0, 0), kGrey185);
    EXPECT_EQ(DibPixel(*image, 99, 49), kGrey185);
    EXPECT_EQ(DibPixel(*image, 50, 50), clWhite);
    EXPECT_EQ(DibPixel(*image, 99, 59), clWhite);
}

// No shadow, no link and no fill, so two drawings differ only where their text differs.
std::unique_ptr<TBitmap> TextHint(int fontSize, const String& text, int width = 300, int height = 120) {
    auto image = FilledBitmap(width, height, clWhite);
    THintDrawing hint;
    hint.Width = width;
    hint.Height = height;
    hint.Style = hiText;
    hint.Link = liNone;
    hint.Shadow = false;
    hint.FontSize = fontSize;
    hint.Text = text;
    DrawStyledHint(image->Canvas().Handle(), hint);
    return image;
}

bool SamePixels(TBitmap& a, TBitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (DibPixel(a, x, y) != DibPixel(b, x, y)) return false;
    return true;
}

TEST(HintRenderer, TextIsDrawnAtThirtyPointsAtMost) {
    auto at36 = TextHint(36, L"Ag & Wy");
    auto at30 = TextHint(30, L"Ag & Wy");
    auto at29 = TextHint(29, L"Ag & Wy");
    // A size above the cap draws the same pixels as 30, while 29 differs, so the cap is neither
    // lower nor missing.
    EXPECT_TRUE(SamePixels(*at36, *at30));
    EXPECT_FALSE(SamePixels(*at30, *at29));
}

TEST(HintRenderer, ALongTextIsDrawnWhole) {
    String text;
    while (text.size() < 303) text += L"palavra ";
    auto cut = TextHint(8, text.substr(0, 303), 400, 300);
    auto whole = TextHint(8, text + L"FIM DO TEXTO", 400, 300);
    EXPECT_FALSE(SamePixels(*cut, *whole));
}

TEST(HintRenderer, ATileCoversTheAreaFromItsTopLeftAndIsCut) {
    auto tile = FilledBitmap(10, 10, clBlue);
    tile->Canvas().Brush().SetColor(clRed);
    tile->Canvas().FillRect(Rect(0, 0, 1, 1));
    auto image = FilledBitmap(40, 40, clWhite);
    // The arguments run height then width. The loops draw 25 / 10 + 1 = 3 tiles each way, placing
    // red at 5, 15 and 25, and the third tile is cut after 5 pixels.
    TileBitmap(image->Canvas().Handle(), 5, 5, tile->Handle(), 25, 25);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(DibPixel(*image, 5 + 10 * column, 5 + 10 * row), clRed) << row << "," << column;
    EXPECT_EQ(DibPixel(*image, 29, 29), clBlue);
    EXPECT_EQ(DibPixel(*image, 30, 30), clWhite) << "the last row and column are cut";
    EXPECT_EQ(DibPixel(*image, 4, 4), clWhite);
    // A null bitmap has size 0, so TileBitmap returns before touching the DC.
    TileBitmap(image->Canvas().Handle(), 0, 0, nullptr, 25, 25);  // nothing to tile: nothing drawn
    EXPECT_EQ(DibPixel(*image, 0, 0), clWhite);
}

}  // namespace
