#include "skin/rules/SkinRangeRules.h"

#include <gtest/gtest.h>

namespace {

TEST(SkinUpDownRules, AHalfShowsDisabledThenNormalWhenTheCursorIsOnTheOtherHalfThenPressedThenHot) {
    struct TCase {
        bool Enabled, CursorInOther, Down, Hot;
        int State;
    };
    const TCase cases[] = {
        {false, false, true, true, kSkinUpDownDisabled}, {false, true, false, false, kSkinUpDownDisabled},
        {true, true, true, true, kSkinUpDownNormal},     {true, true, false, true, kSkinUpDownNormal},
        {true, false, true, true, kSkinUpDownPressed},   {true, false, true, false, kSkinUpDownPressed},
        {true, false, false, true, kSkinUpDownHot},      {true, false, false, false, kSkinUpDownNormal},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.Enabled << ", cursor in the other half " << c.CursorInOther
                                        << ", down " << c.Down << ", hot " << c.Hot);
        EXPECT_EQ(SkinUpDownState(c.Enabled, c.CursorInOther, c.Down, c.Hot), c.State);
    }
}

TEST(SkinUpDownRules, TheSecondArrowOfEachStripTakesItsSecondGroupOfFourFrames) {
    using D = TSkinUpDownDirection;
    for (int state = 1; state <= 4; ++state) {
        EXPECT_EQ(SkinUpDownFrame(D::Up, state), state);
        EXPECT_EQ(SkinUpDownFrame(D::Left, state), state) << "the horizontal strip has eight frames too";
        EXPECT_EQ(SkinUpDownFrame(D::Down, state), state + 4);
        EXPECT_EQ(SkinUpDownFrame(D::Right, state), state + 4);
    }
}

TEST(SkinUpDownRules, HalvesSplitAtTheMiddleAndAnUpDownInAnEditKeepsThreePixelsToItsBorder) {
    EXPECT_EQ(SkinUpDownHalves(Rect(0, 0, 15, 21), false)[0], Rect(0, 0, 15, 10));
    EXPECT_EQ(SkinUpDownHalves(Rect(0, 0, 15, 21), false)[1], Rect(0, 10, 15, 21));
    EXPECT_EQ(SkinUpDownHalves(Rect(0, 0, 31, 16), true)[0], Rect(0, 0, 15, 16));
    EXPECT_EQ(SkinUpDownHalves(Rect(0, 0, 31, 16), true)[1], Rect(15, 0, 31, 16));

    const TRect edit = Rect(100, 50, 200, 71);
    // Flush with the edit's top, bottom and right: each edge moves 3 pixels in.
    EXPECT_EQ(SkinUpDownInEditRect(Rect(0, 0, 15, 21), Rect(185, 50, 200, 71), edit), Rect(0, 3, 12, 18));
    // Already 2 pixels in (the edit's client edge): one more.
    EXPECT_EQ(SkinUpDownInEditRect(Rect(0, 0, 15, 17), Rect(183, 52, 198, 69), edit), Rect(0, 1, 14, 16));
    // Far enough inside: unchanged.
    EXPECT_EQ(SkinUpDownInEditRect(Rect(0, 0, 15, 15), Rect(180, 53, 195, 68), edit), Rect(0, 0, 15, 15));
}

TEST(SkinProgressRules, TheBarStaysWithinTheControlForEveryPositionAndRange) {
    struct TCase {
        int Width, Position, Maximum, Extent;
    };
    const TCase cases[] = {
        {200, 0, 100, 0},      {200, 50, 100, 100},   {200, 100, 100, 200}, {200, 1, 3, 67},
        {200, 250, 100, 200},  // beyond the maximum: the whole bar, not past it
        {200, -20, 100, 0},    // below 0
        {200, 50, 0, 0},       // maximum 0: no division
        {200, 50, -10, 0},     {0, 50, 100, 0},
        {200, 2000000000, 2100000000, 190},  // no overflow on the way
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SkinProgressBarExtent(c.Width, c.Position, c.Maximum), c.Extent)
            << c.Width << " wide at " << c.Position << " of " << c.Maximum;
}

TEST(SkinTrackBarRules, TheChannelIsLeftCapStretchedMiddleRightCapCentredAcrossIt) {
    // A 16 x 4 image with caps of 3 over a 100 x 10 channel at (10, 20).
    auto slices = SkinTrackChannelSlices(Rect(10, 20, 110, 30), 16, 4, 3, 3);
    EXPECT_EQ(slices[0], (TSkinImageSlice{Rect(0, 0, 3, 4), Rect(10, 23, 13, 27)}));
    EXPECT_EQ(slices[1], (TSkinImageSlice{Rect(3, 0, 13, 4), Rect(13, 23, 107, 27)}));
    EXPECT_EQ(slices[2], (TSkinImageSlice{Rect(13, 0, 16, 4), Rect(107, 23, 110, 27)}));
    // An image higher than the channel starts at its top.
    EXPECT_EQ(SkinTrackChannelSlices(Rect(10, 20, 110, 24), 16, 21, 3, 3)[1].Dest, Rect(13, 20, 107, 41));
    // A channel narrower than its caps gets no middle, and no inverted one.
    EXPECT_EQ(SkinTrackChannelSlices(Rect(10, 20, 14, 24), 16, 4, 3, 3)[1].Dest, Rect(13, 20, 13, 24));
    // Caps wider than the image are cut to it.
    EXPECT_EQ(SkinTrackChannelSlices(Rect(0, 0, 50, 4), 4, 4, 3, 3)[2].Source, Rect(3, 0, 4, 4));

    // Standing: the same with rows for columns.
    auto vert = SkinTrackChannelSlicesVert(Rect(20, 10, 30, 110), 4, 16, 3, 3);
    EXPECT_EQ(vert[0], (TSkinImageSlice{Rect(0, 0, 4, 3), Rect(23, 10, 27, 13)}));
    EXPECT_EQ(vert[1], (TSkinImageSlice{Rect(0, 3, 4, 13), Rect(23, 13, 27, 107)}));
    EXPECT_EQ(vert[2], (TSkinImageSlice{Rect(0, 13, 4, 16), Rect(23, 107, 27, 110)}));
}

}  // namespace
