/*
 * Pure functions that turn a control's state into the frame of a skin strip it shows, the glyph
 * image and caption colour that go with that frame, and where a glyph and its caption sit on a
 * button. Push, menu and speed buttons share one frame numbering, and the glyph index and caption
 * colour are derived from the chosen frame, so the frame is computed first. Check boxes follow a
 * two-step path: the state index is read from the button and its properties, then turned into a
 * strip frame for the strip's frame count. The functions keep no state, so calls can be made in
 * any order.
 */
#include "skin/rules/SkinControlRules.h"

#include "framework/rtl/StringUtils.h"

namespace {

// The match is case-sensitive, so callers lowercase the text before testing it.
bool Contains(const String& text, const wchar_t* part) { return text.find(part) != String::npos; }

}  // namespace

// The order of the tests sets the priority: a disabled button that is also pressed shows the
// disabled frame (3).
int SkinButtonFrame(const TSkinButtonState& state) {
    if (!state.Enabled) return kSkinButtonDisabled;
    if (state.Pressed) return kSkinButtonPressed;
    if (state.Hot) return kSkinButtonHot;
    if (state.Focused) return kSkinButtonFocused;
    return kSkinButtonNormal;
}

// This has no focused frame, so focus alone gives the hot frame (4).
int SkinMenuButtonFrame(const TSkinButtonState& state) {
    if (!state.Enabled) return kSkinButtonDisabled;
    if (state.Pressed) return kSkinButtonPressed;
    if (state.Hot || state.Focused) return kSkinButtonHot;
    return kSkinButtonNormal;
}

// Every other frame, including hot and focused, uses the first glyph image.
int SkinButtonGlyphIndex(int frame) {
    if (frame == kSkinButtonPressed) return 3;
    if (frame == kSkinButtonDisabled) return 2;
    return 1;
}

// The focused frame (5) falls into the default branch, so it takes the normal colour. A disabled
// face always uses clBtnShadow, whatever the skin gives.
std::optional<TColor> SkinButtonTextColour(int frame, const TSkinButtonsElement& buttons) {
    switch (frame) {
    case kSkinButtonDisabled: return clBtnShadow;
    case kSkinButtonPressed:
        if (buttons.HasPressedColour2) return buttons.PressedColour2;
        return std::nullopt;
    case kSkinButtonHot:
        if (buttons.HasMouseOverColour2) return buttons.MouseOverColour2;
        return std::nullopt;
    default:
        if (buttons.HasNormalColour2) return buttons.NormalColour2;
        return std::nullopt;
    }
}

// The Down property wins even over a disabled button: down and disabled give face 2 with glyph 4.
// Otherwise the glyph follows the face, so pressed gives 3, disabled gives 2, and hot or normal
// give 1.
TSkinSpeedButtonLook SkinSpeedButtonLook(bool downProperty, bool enabled, bool pressed, bool hot) {
    int face = kSkinButtonNormal;
    if (downProperty) face = kSkinButtonPressed;
    else if (!enabled) face = kSkinButtonDisabled;
    else if (pressed) face = kSkinButtonPressed;
    else if (hot) face = kSkinButtonHot;
    return {face, downProperty ? 4 : SkinButtonGlyphIndex(face)};
}

// A button that is not flat shows its face on every frame.
bool SkinSpeedButtonShowsFace(int face, bool flat) {
    return !flat || face == kSkinButtonPressed || face == kSkinButtonHot;
}

// An empty pattern is refused because find would match it at 0 and insert the replacement in front
// of the text. Only the first match is replaced, so a second "||" survives.
String ReplaceFirst(const String& text, const String& pattern, const String& replacement) {
    const std::size_t at = pattern.empty() ? String::npos : text.find(pattern);
    if (at == String::npos) return text;
    String out = text;
    out.replace(at, pattern.size(), replacement);
    return out;
}

// "blGlyphLeft", an empty string and any unknown identifier all give 0, the glyph-left layout.
int SkinGlyphLayoutIndex(const String& identifier) {
    const String lower = LowerCase(identifier);
    if (lower == L"blglyphright") return 1;
    if (lower == L"blglyphtop") return 2;
    if (lower == L"blglyphbottom") return 3;
    return 0;
}

// Layouts 0 and 1 (and any lower value) shrink the right edge, while 2 and above shrink the
// bottom. For example, 100 x 40 with a 16-wide glyph gives Right = 98 - 18 = 80.
TRect SkinGlyphTextBox(int width, int height, int glyphWidth, int glyphHeight, int layout) {
    TRect box = Rect(2, 2, width - 2, height - 2);
    if (layout <= 1) box.Right -= glyphWidth + 2;
    else box.Bottom -= glyphHeight + 2;
    return box;
}

// The work is done in one axis: client, glyph and text are lengths along the layout axis, and both
// items are centred across it, rounding up. For example, (40 - 12 + 1) / 2 = 14 for the glyph and
// (40 - 14 + 1) / 2 = 13 for the caption. Layouts 1 and 3 then mirror the result from the far
// edge.
TSkinGlyphPlacement PlaceGlyphAndText(const TSkinGlyphLayoutInput& in) {
    const bool across = in.Layout <= 1;  // glyph and caption side by side
    const int client = across ? in.Width : in.Height;
    const int glyph = across ? in.GlyphWidth : in.GlyphHeight;
    const int text = across ? in.TextWidth : in.TextHeight;
    const int crossClient = across ? in.Height : in.Width;
    const int glyphCross = (crossClient - (across ? in.GlyphHeight : in.GlyphWidth) + 1) / 2;
    const int textCross = (crossClient - (across ? in.TextHeight : in.TextWidth) + 1) / 2;

    int margin = in.Margin;
    int spacing = in.Spacing;
    // This check comes before the automatic test, so a missing caption or glyph also turns an
    // automatic -1 spacing into 0. A glyph alone is then centred: (100 - 16) / 2 = 42. Only the
    // widths are checked.
    if (in.TextWidth == 0 || in.GlyphWidth == 0) spacing = 0;
    // A centred bit button ignores a given margin, but a speed button keeps it.
    const bool automaticMargin = margin == -1 || (in.Centered && !in.SpeedButton);
    if (automaticMargin) {
        if (spacing == -1) {
            // The leftover space is split in three: 100 - 16 - 30 = 54, so margin and spacing are
            // both 18, and the text starts at 18 + 16 + 18 = 52.
            margin = spacing = (client - glyph - text) / 3;
        } else {
            // With spacing 4 this gives (54 - 4) / 2 = 25; a speed button adds 1 and gets 26.
            margin = (client - glyph - spacing - text) / 2;
            if (in.SpeedButton) margin += 1;
        }
    } else if (spacing == -1) {
        // With margin 5 this gives (54 - 5) / 2 = 24, so the text starts at 5 + 16 + 24 = 45.
        spacing = (client - margin - glyph - text) / 2;
    }

    int glyphAt = margin;
    int textAt = margin + glyph + spacing;
    // For glyph right with both automatic, the glyph sits at 100 - 18 - 16 = 66 and the text at 66
    // - 18 - 30 = 18.
    if (in.Layout == 1 || in.Layout == 3) {
        glyphAt = client - margin - glyph;
        textAt = glyphAt - spacing - text;
    }
    TSkinGlyphPlacement placement;
    // In a vertical layout the along-axis value becomes the y coordinate.
    placement.Glyph = across ? Point(glyphAt, glyphCross) : Point(glyphCross, glyphAt);
    placement.Text = across ? Point(textAt, textCross) : Point(textCross, textAt);
    // Layout 1 aligns right, 2 and 3 centre, and 0 (or lower) aligns left.
    placement.Align = in.Layout == 1 ? TSkinTextAlign::Right : in.Layout >= 2 ? TSkinTextAlign::Center
                                                                              : TSkinTextAlign::Left;
    return placement;
}

// The button's own check state is the fallback. A published State replaces it, and Checked is read
// only when there is no State. A known data state then overrides both, and a data binding
// overrides everything.
int SkinCheckStateIndex(const TSkinCheckSource& source) {
    int index = source.ButtonChecked ? 2 : 1;
    if (source.State) {
        const String state = LowerCase(*source.State);
        // "uncheck" must be tested first because "cbunchecked" also contains "check". A State that
        // matches none of the words keeps the button's index.
        if (Contains(state, L"uncheck")) index = 1;
        else if (Contains(state, L"check")) index = 2;
        else if (Contains(state, L"gray")) index = 4;
    } else if (source.Checked) {
        index = SameText(*source.Checked, L"true") ? 2 : 1;
    }
    // A DataState of 0 means no BM_SETCHECK has been seen, so the property's index stands. A value
    // of 3 becomes grey (4), and 1 and 2 pass through unchanged.
    if (source.HasDataField && source.DataState > 0) index = source.DataState == 3 ? 4 : source.DataState;
    if (source.HasDataBinding) index = 1;
    return index;
}

// The indeterminate test comes first and ignores the index. A disabled box adds 2, so 1 becomes 3,
// 2 becomes 4 and grey 4 becomes 6. Anything from 5 up shows the last frame of the strip (12 or
// 4). A strip that does not have 12 frames uses the index as the frame, so its indeterminate frame
// is 4 whether disabled or not.
int SkinCheckFrame(int index, bool disabled, bool indeterminate, int frameCount) {
    const bool twelve = frameCount == 12;
    if (indeterminate) return twelve ? (disabled ? 12 : 9) : 4;
    if (disabled) index += 2;
    // A disabled grey state is the strip's indeterminate disabled frame, never past the strip.
    if (index >= 5) return twelve ? 12 : 4;
    // Indexed by state index 1 to 4: unchecked 1, checked 5, unchecked disabled 4, checked
    // disabled 8. An index of 0 skips the table and returns 0.
    static constexpr int kTwelve[] = {0, 1, 5, 4, 8};
    return twelve && index >= 1 ? kTwelve[index] : index;
}

int SkinRadioFrame(bool checked, bool disabled, int frameCount) {
    // The index is always 1 to 4, so the table lookup stays in bounds.
    const int index = (checked ? 2 : 1) + (disabled ? 2 : 0);
    static constexpr int kEight[] = {0, 1, 5, 4, 8};
    return frameCount == 8 ? kEight[index] : index;
}

std::vector<int> SkinObjImageSlots(int glyphKind, int checkFrame) {
    // The third slot of each group is filled only when checkFrame is 5; otherwise it is 0 and left
    // empty.
    const int fifth = checkFrame == 5 ? 5 : 0;
    switch (glyphKind) {
    case 1: return {1, 2, fifth, 1, 2, fifth, 3, 4, fifth};
    case 2: return {1, 2, 1, 2, 3, 4};
    case 3: return {1, 2, fifth, 1, 2, fifth};
    // Any glyphKind other than 1, 2 or 3 gives no slots.
    default: return {};
    }
}

// Each span is closed at both ends, so a shared edge such as x = 20 belongs to the earlier button.
// Hidden buttons take no room, and x values before 0 or past the last span match nothing.
int SkinMediaButtonAt(int x, const std::array<bool, kSkinMediaButtonCount>& visible, int buttonWidth) {
    int start = 0;
    for (int button = 0; button < kSkinMediaButtonCount; ++button) {
        if (!visible[static_cast<std::size_t>(button)]) continue;
        if (x >= start && x <= start + buttonWidth) return button;
        start += buttonWidth;
    }
    return kSkinNoMediaButton;
}
