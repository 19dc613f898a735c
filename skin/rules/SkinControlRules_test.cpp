/*
 * Case tables for the button, check-box, radio and media-player rules, each case giving the inputs
 * and the frame, placement or index expected. The button frame test recomputes the priority rule
 * itself over all sixteen flag combinations, while the other tests pin chosen cases with their
 * arithmetic traced in comments. Check boxes are built through a small Source helper so each case
 * sets only the fields it needs.
 */
#include "skin/rules/SkinControlRules.h"

#include <gtest/gtest.h>

namespace {

TEST(SkinButtonRules, EachStateShowsItsFrameDisabledBeforePressedBeforeHotBeforeFocused) {
    // Every combination of enabled x pressed x hot x focused.
    for (int bits = 0; bits < 16; ++bits) {
        // Bit 0 is Enabled, bit 1 Pressed, bit 2 Hot and bit 3 Focused, in the struct's field
        // order.
        const TSkinButtonState state{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
        int expected = kSkinButtonNormal;
        if (!state.Enabled) expected = kSkinButtonDisabled;
        else if (state.Pressed) expected = kSkinButtonPressed;
        else if (state.Hot) expected = kSkinButtonHot;
        else if (state.Focused) expected = kSkinButtonFocused;
        SCOPED_TRACE(testing::Message() << "enabled " << state.Enabled << ", pressed " << state.Pressed << ", hot "
                                        << state.Hot << ", focused " << state.Focused);
        EXPECT_EQ(SkinButtonFrame(state), expected);
        // The menu button agrees with the push button in every combination except where only focus
        // applies, which shows hot.
        EXPECT_EQ(SkinMenuButtonFrame(state), expected == kSkinButtonFocused ? kSkinButtonHot : expected);
    }
    // These fixed cases pin the numeric values of the frame constants, which the loop above uses
    // only by name.
    EXPECT_EQ(SkinButtonFrame({true, false, false, false}), 1);
    EXPECT_EQ(SkinButtonFrame({true, true, false, false}), 2);
    EXPECT_EQ(SkinButtonFrame({false, true, true, true}), 3);
    EXPECT_EQ(SkinButtonFrame({true, false, true, true}), 4);
    EXPECT_EQ(SkinButtonFrame({true, false, false, true}), 5);
}

TEST(SkinButtonRules, TheCaptionTakesTheStatesColourWhenTheSkinGivesOne) {
    // A default element gives no state colours, so only the disabled frame (3) yields a colour.
    TSkinButtonsElement buttons;
    for (int frame = 1; frame <= 5; ++frame)
        EXPECT_EQ(SkinButtonTextColour(frame, buttons), frame == 3 ? std::optional<TColor>(clBtnShadow) : std::nullopt);
    buttons.HasNormalColour2 = buttons.HasMouseOverColour2 = buttons.HasPressedColour2 = true;
    // Each colour has a distinct value, so a mismatch shows which state's colour was chosen. The
    // focused frame 5 is expected to take the normal colour 1.
    buttons.NormalColour2 = 0x000001;
    buttons.PressedColour2 = 0x000002;
    buttons.MouseOverColour2 = 0x000004;
    const std::pair<int, TColor> cases[] = {{1, 1}, {2, 2}, {3, clBtnShadow}, {4, 4}, {5, 1}};
    for (const auto& [frame, colour] : cases) EXPECT_EQ(SkinButtonTextColour(frame, buttons), colour) << frame;
}

TEST(SkinButtonRules, ASpeedButtonHeldDownByItsPropertyShowsThePressedFaceAndTheDownGlyph) {
    struct TCase {
        bool Down, Enabled, Pressed, Hot;
        TSkinSpeedButtonLook Look;
    };
    // The last two cases show that Down overrides both the disabled flag and the absence of a
    // press.
    const TCase cases[] = {
        {false, true, false, false, {1, 1}}, {false, true, false, true, {4, 1}},  {false, true, true, true, {2, 3}},
        {false, false, true, true, {3, 2}},  {true, true, false, false, {2, 4}}, {true, false, false, false, {2, 4}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Down << c.Enabled << c.Pressed << c.Hot);
        EXPECT_EQ(SkinSpeedButtonLook(c.Down, c.Enabled, c.Pressed, c.Hot), c.Look);
    }
    // A flat button hides its normal (1) and disabled (3) faces.
    EXPECT_FALSE(SkinSpeedButtonShowsFace(1, true));
    EXPECT_FALSE(SkinSpeedButtonShowsFace(3, true));
    EXPECT_TRUE(SkinSpeedButtonShowsFace(4, true));
    EXPECT_TRUE(SkinSpeedButtonShowsFace(2, true));
    EXPECT_TRUE(SkinSpeedButtonShowsFace(1, false));
}

TEST(SkinButtonRules, OnlyTheFirstOccurrenceIsReplaced) {
    EXPECT_EQ(ReplaceFirst(L"Um||Dois", L"||", L"\r\n"), L"Um\r\nDois");
    EXPECT_EQ(ReplaceFirst(L"Um||Dois||Tres", L"||", L"\r\n"), L"Um\r\nDois||Tres");
    EXPECT_EQ(ReplaceFirst(L"Um|Dois", L"||", L"\r\n"), L"Um|Dois");
    EXPECT_EQ(ReplaceFirst(L"", L"||", L"\r\n"), L"");
    // An empty pattern must leave the text as it is rather than insert "x" at the front.
    EXPECT_EQ(ReplaceFirst(L"abc", L"", L"x"), L"abc");
}

// The space left along the layout axis is 100 - 16 - 30 = 54 across, or 40 - 12 - 14 = 14 down.
// For glyph right with 5 and 4, the glyph is at 100 - 5 - 16 = 79 and the text at 79 - 4 - 30 =
// 45. For glyph bottom, automatic gives glyph 40 - 4 - 12 = 24 and text 24 - 4 - 14 = 6. The empty
// layout string falls back to glyph left.
TEST(SkinButtonRules, GlyphAndCaptionArePlacedByLayoutMarginAndSpacing) {
    // A 100 x 40 button, a 16 x 12 glyph, a 30 x 14 caption.
    struct TCase {
        const wchar_t* Layout;
        int Margin, Spacing;
        TSkinGlyphPlacement Expected;
    };
    using A = TSkinTextAlign;
    const TCase cases[] = {
        // glyph left: rest 100 - 16 - 30 = 54
        {L"blGlyphLeft", -1, -1, {{18, 14}, {52, 13}, A::Left}},   // 54 / 3 each
        {L"blGlyphLeft", -1, 4, {{25, 14}, {45, 13}, A::Left}},    // margin (54 - 4) / 2
        {L"blGlyphLeft", 5, -1, {{5, 14}, {45, 13}, A::Left}},     // spacing (54 - 5) / 2
        {L"blGlyphLeft", 5, 4, {{5, 14}, {25, 13}, A::Left}},
        {L"blglyphright", -1, -1, {{66, 14}, {18, 13}, A::Right}},
        {L"blGlyphRight", 5, 4, {{79, 14}, {45, 13}, A::Right}},
        // glyph top: rest 40 - 12 - 14 = 14 down; across (100 - 16 + 1) / 2 and (100 - 30 + 1) / 2
        {L"blGlyphTop", -1, -1, {{42, 4}, {35, 20}, A::Center}},
        {L"BLGLYPHTOP", 2, 3, {{42, 2}, {35, 17}, A::Center}},
        {L"blGlyphBottom", -1, -1, {{42, 24}, {35, 6}, A::Center}},
        {L"blGlyphBottom", 2, -1, {{42, 26}, {35, 6}, A::Center}},  // spacing (14 - 2) / 2
        {L"", 5, 4, {{5, 14}, {25, 13}, A::Left}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << SkinGlyphLayoutIndex(c.Layout) << ", margin " << c.Margin
                                        << ", spacing " << c.Spacing);
        TSkinGlyphLayoutInput in;
        in.Width = 100;
        in.Height = 40;
        in.GlyphWidth = 16;
        in.GlyphHeight = 12;
        in.TextWidth = 30;
        in.TextHeight = 14;
        // The layout goes through SkinGlyphLayoutIndex, so the mixed-case identifiers in the table
        // exercise it as well.
        in.Layout = SkinGlyphLayoutIndex(c.Layout);
        in.Margin = c.Margin;
        in.Spacing = c.Spacing;
        const TSkinGlyphPlacement got = PlaceGlyphAndText(in);
        EXPECT_EQ(got.Glyph, c.Expected.Glyph) << got.Glyph.X << "," << got.Glyph.Y;
        EXPECT_EQ(got.Text, c.Expected.Text) << got.Text.X << "," << got.Text.Y;
        EXPECT_EQ(got.Align, c.Expected.Align);
    }
}

TEST(SkinButtonRules, CentredAlignmentAndTheSpeedButtonRuleMoveTheMargin) {
    TSkinGlyphLayoutInput in;
    in.Width = 100;
    in.Height = 40;
    in.GlyphWidth = 16;
    in.GlyphHeight = 12;
    in.TextWidth = 30;
    in.TextHeight = 14;
    in.Margin = 5;
    in.Spacing = 4;
    in.Centered = true;  // a given margin gives way to centring
    EXPECT_EQ(PlaceGlyphAndText(in).Glyph.X, 25);
    in.SpeedButton = true;  // a speed button has no Alignment: the margin holds
    EXPECT_EQ(PlaceGlyphAndText(in).Glyph.X, 5);
    in.Margin = -1;  // and its automatic margin lies one pixel further in
    // The automatic margin (54 - 4) / 2 = 25 plus the speed button's extra pixel gives 26.
    EXPECT_EQ(PlaceGlyphAndText(in).Glyph.X, 26);

    // Without a caption the spacing counts as 0: the glyph alone is centred.
    TSkinGlyphLayoutInput alone;
    alone.Width = 100;
    alone.Height = 40;
    alone.GlyphWidth = 16;
    alone.GlyphHeight = 12;
    alone.Spacing = 4;
    // There is no caption, so spacing is zeroed: x = (100 - 16) / 2 = 42 and y = (40 - 12 + 1) / 2
    // = 14.
    EXPECT_EQ(PlaceGlyphAndText(alone).Glyph, Point(42, 14));
    EXPECT_EQ(SkinGlyphTextBox(100, 40, 16, 12, 0), Rect(2, 2, 80, 38));
    // Layout 3 takes the glyph and 2 off the bottom: 38 - 14 = 24.
    EXPECT_EQ(SkinGlyphTextBox(100, 40, 16, 12, 3), Rect(2, 2, 98, 24));
}

// Builds a check source with only the fields a case names; the defaults leave both properties
// absent and the data fields off.
TSkinCheckSource Source(bool buttonChecked, std::optional<String> state = std::nullopt,
                        std::optional<String> checked = std::nullopt, bool dataField = false, int dataState = 0,
                        bool dataBinding = false) {
    TSkinCheckSource source;
    source.ButtonChecked = buttonChecked;
    source.State = std::move(state);
    source.Checked = std::move(checked);
    source.HasDataField = dataField;
    source.DataState = dataState;
    source.HasDataBinding = dataBinding;
    return source;
}

TEST(SkinCheckRules, TheStateIsReadFromTheButtonThenTheControlsProperties) {
    struct TCase {
        const char* Name;
        TSkinCheckSource Source;
        int Index;
    };
    // A State of an unknown word keeps the button's checked index. A data state of 0 lets the
    // State property decide. A data state of 3 gives grey even over cbUnchecked, and a data
    // binding gives unchecked even on a checked button.
    const TCase cases[] = {
        {"bare, unchecked", Source(false), 1},
        {"bare, checked", Source(true), 2},
        {"State cbUnchecked over a checked button", Source(true, L"cbUnchecked"), 1},
        {"State cbChecked", Source(false, L"cbChecked"), 2},
        {"State cbGrayed", Source(false, L"cbGrayed"), 4},
        {"State of another word", Source(true, L"other"), 2},
        {"Checked True", Source(false, std::nullopt, L"True"), 2},
        {"Checked False over a checked button", Source(true, std::nullopt, L"False"), 1},
        {"data state before any BM_SETCHECK", Source(false, L"cbChecked", std::nullopt, true, 0), 2},
        {"data state unchecked", Source(false, L"cbChecked", std::nullopt, true, 1), 1},
        {"data state indeterminate", Source(false, L"cbUnchecked", std::nullopt, true, 3), 4},
        {"data binding", Source(true, L"cbChecked", std::nullopt, false, 0, true), 1},
    };
    for (const TCase& c : cases) EXPECT_EQ(SkinCheckStateIndex(c.Source), c.Index) << c.Name;
}

TEST(SkinCheckRules, EachStateMapsToItsFrameOfTheStrip) {
    struct TCase {
        int Index;  // 1 unchecked, 2 checked, 4 grey
        bool Disabled, Indeterminate;
        int Twelve, Other;  // the frame of a 12-frame strip, of a 4-frame one
    };
    // Index 3 disabled becomes 5, and index 4 disabled becomes 6; both show the last frame of
    // either strip.
    const TCase cases[] = {
        {1, false, false, 1, 1}, {2, false, false, 5, 2}, {1, true, false, 4, 3},  {2, true, false, 8, 4},
        {4, false, false, 8, 4}, {1, false, true, 9, 4},  {4, false, true, 9, 4},  {1, true, true, 12, 4},
        {2, true, true, 12, 4},
        // a grey state property of a disabled box that is not indeterminate itself: index 6
        {4, true, false, 12, 4},
        {3, true, false, 12, 4},  // index 5
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.Index << ", disabled " << c.Disabled << ", indeterminate "
                                        << c.Indeterminate);
        EXPECT_EQ(SkinCheckFrame(c.Index, c.Disabled, c.Indeterminate, 12), c.Twelve);
        EXPECT_EQ(SkinCheckFrame(c.Index, c.Disabled, c.Indeterminate, 4), c.Other);
    }
}

TEST(SkinCheckRules, ARadioStripOfEightHasItsOwnOrder) {
    struct TCase {
        bool Checked, Disabled;
        int Eight, Other;
    };
    // An eight-frame strip reorders the four radio states, while a four-frame strip uses the state
    // index as the frame.
    for (const TCase c : {TCase{false, false, 1, 1}, TCase{true, false, 5, 2}, TCase{false, true, 4, 3},
                          TCase{true, true, 8, 4}}) {
        EXPECT_EQ(SkinRadioFrame(c.Checked, c.Disabled, 8), c.Eight) << c.Checked << c.Disabled;
        EXPECT_EQ(SkinRadioFrame(c.Checked, c.Disabled, 4), c.Other) << c.Checked << c.Disabled;
    }
}

TEST(SkinCheckRules, TheGlyphSlotsOfAControlsOwnStripTakeTheirFrames) {
    // The second argument is 12, 5 or 8 here, and only 5 fills the third slot of each group.
    EXPECT_EQ(SkinObjImageSlots(1, 12), (std::vector<int>{1, 2, 0, 1, 2, 0, 3, 4, 0}));
    EXPECT_EQ(SkinObjImageSlots(1, 5), (std::vector<int>{1, 2, 5, 1, 2, 5, 3, 4, 5}));
    EXPECT_EQ(SkinObjImageSlots(2, 8), (std::vector<int>{1, 2, 1, 2, 3, 4}));
    EXPECT_EQ(SkinObjImageSlots(3, 12), (std::vector<int>{1, 2, 0, 1, 2, 0}));
    EXPECT_EQ(SkinObjImageSlots(3, 5), (std::vector<int>{1, 2, 5, 1, 2, 5}));
    EXPECT_TRUE(SkinObjImageSlots(0, 5).empty());
}

TEST(SkinMediaRules, APointIsOnTheFirstVisibleButtonWhoseSpanHoldsIt) {
    std::array<bool, kSkinMediaButtonCount> visible{};
    // The three visible buttons cover 0–20, 20–40 and 40–60, so 20 goes to button 0, 21 to button
    // 2, and 61 or -1 to none.
    visible[0] = visible[2] = visible[8] = true;  // play, stop, eject; 20 wide each
    struct TCase {
        int X, Button;
    };
    for (const TCase c : {TCase{0, 0}, TCase{19, 0}, TCase{20, 0}, TCase{21, 2}, TCase{40, 2}, TCase{41, 8},
                          TCase{60, 8}, TCase{61, kSkinNoMediaButton}, TCase{-1, kSkinNoMediaButton}})
        EXPECT_EQ(SkinMediaButtonAt(c.X, visible, 20), c.Button) << c.X;
    // With no visible buttons, even x = 0 hits nothing.
    EXPECT_EQ(SkinMediaButtonAt(0, std::array<bool, kSkinMediaButtonCount>{}, 20), kSkinNoMediaButton);
}

}  // namespace
