/*
 * Paints probe-skin scroll bars into fresh white bitmaps and decodes each sampled pixel's probe
 * colour into the element row and frame that drew it. Each case pairs a bar size and look with the
 * pixels it must show. It may also name one element that no pixel of the whole image may show.
 * Together the cases cover the pieces, hot and pressed states, disabled bars, horizontal bars,
 * bars too short for both arrows, and thumbs too short for a grip.
 */
#include "skin/drawing/SkinScrollBarPaint.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "skin/window/SkinData.h"
#include "skin/testing/ProbeSkin.h"
#include "skin/testing/SkinTestControls.h"
#include "testing/TestPixels.h"

namespace {

// The probe skin's rows of the scroll-bar images.
constexpr int kStrip = 20;
// Like kStrip, these are row numbers of the probe skin's images, which DecodeProbeColour reports
// as Element.
constexpr int kVertTrack = 22;
constexpr int kHorzThumb = 23;
constexpr int kVertThumb = 24;
// Every look uses this arrow size, so in a 120-long bar the arrows cover 0-16 and 103-119.
constexpr int kArrow = 17;

// A pixel position and the element row and frame its probe colour must decode to.
struct TExpected {
    int X, Y;
    int Element, Frame;
};

struct TBarCase {
    const char* Name;
    int Width, Height;
    TScrollBarLook Look;
    std::vector<TExpected> Pixels;
    // Zero skips the whole-image scan.
    int AbsentElement = 0;  // an element no pixel may show
};

// Builds a look whose arrow size is always kArrow, with only the parts a case varies taken as
// arguments.
TScrollBarLook Look(bool vertical, TThumbExtent thumb, int hot = kScrollPartNone, bool pressed = false,
                    bool enabled = true) {
    TScrollBarLook look;
    look.Vertical = vertical;
    look.Thumb = thumb;
    look.HotPart = hot;
    look.Pressed = pressed;
    look.Enabled = enabled;
    look.ArrowSize = kArrow;
    return look;
}

TEST(SkinScrollBarPaint, EachPieceShowsItsImageAndFrame) {
    auto skin = LoadProbeSkinData();
    // Traced for the first case: the first arrow at y 8 reads strip frame 9, the second at y 111
    // frame 13, and the thumb spans 40-70, so y 42 is thumb frame 1 and y 54 its grip, strip frame
    // 20. Pressed moves these to 2 and 21, hot to 3 and 22. A bar 20 high splits into two 10-pixel
    // half arrows (y 4 and 9 against 10 and 16). A thumb 40-55 shows no grip at y 47.
    const std::vector<TBarCase> cases = {
        {"vertical, nothing hot", 17, 120, Look(true, {40, 70}),
         {{8, 8, kStrip, 9}, {8, 111, kStrip, 13}, {8, 25, kVertTrack, 1}, {8, 42, kVertThumb, 1},
          {8, 54, kStrip, 20}, {8, 90, kVertTrack, 1}}},
        {"vertical, thumb pressed", 17, 120, Look(true, {40, 70}, kScrollPartThumb, true),
         {{8, 42, kVertThumb, 2}, {8, 54, kStrip, 21}, {8, 8, kStrip, 9}}},
        {"vertical, thumb hot", 17, 120, Look(true, {40, 70}, kScrollPartThumb),
         {{8, 42, kVertThumb, 3}, {8, 54, kStrip, 22}}},
        {"vertical, first arrow hot", 17, 120, Look(true, {40, 70}, kScrollPartFirstArrow),
         {{8, 8, kStrip, 12}, {8, 111, kStrip, 13}}},
        {"vertical, second arrow pressed", 17, 120, Look(true, {40, 70}, kScrollPartSecondArrow, true),
         {{8, 8, kStrip, 9}, {8, 111, kStrip, 14}}},
        {"disabled: the disabled track and no thumb", 17, 120, Look(true, {40, 70}, kScrollPartNone, false, false),
         {{8, 54, kVertTrack, 3}, {8, 42, kVertTrack, 3}}, kVertThumb},
        {"horizontal", 120, 17, Look(false, {40, 70}),
         {{8, 8, kStrip, 1}, {111, 8, kStrip, 5}, {42, 8, kHorzThumb, 1}, {54, 8, kStrip, 17}}},
        {"shorter than two arrows: two half arrows, no track", 17, 20, Look(true, {17, 17}),
         {{8, 4, kStrip, 9}, {8, 9, kStrip, 9}, {8, 10, kStrip, 13}, {8, 16, kStrip, 13}}, kVertTrack},
        {"a thumb too short for the grip", 17, 120, Look(true, {40, 55}), {{8, 47, kVertThumb, 1}}, 0},
    };
    for (const TBarCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh bitmap per case keeps one case's drawing out of the next.
        auto image = WhiteBitmap(c.Width, c.Height);
        PaintScrollBarImage(*image, *skin, c.Look);
        for (const TExpected& e : c.Pixels) {
            const auto pixel = DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(*image, e.X, e.Y))));
            // ASSERT ends the case at the first pixel no probe colour covers, since its element
            // and frame would mean nothing.
            ASSERT_TRUE(pixel.has_value()) << "no probe colour at " << e.X << "," << e.Y;
            EXPECT_EQ(pixel->Element, e.Element) << "at " << e.X << "," << e.Y;
            EXPECT_EQ(pixel->Frame, e.Frame) << "at " << e.X << "," << e.Y;
        }
        // The absent-element check scans every pixel, so a stray piece anywhere fails the case.
        if (c.AbsentElement == 0) continue;
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x) {
                const auto pixel = DecodeProbeColour(static_cast<std::uint32_t>(ColorToRGB(DibPixel(*image, x, y))));
                ASSERT_FALSE(pixel && pixel->Element == c.AbsentElement) << "element " << c.AbsentElement << " at " << x
                                                                         << "," << y;
            }
    }
}

}  // namespace
