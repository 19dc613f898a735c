// The decisions of the button, check-box and media-player skins as plain functions: which frame
// of a strip a control shows in which state, where a glyph and its caption go, which glyph slot
// takes which frame. The skins (SkinButton, SkinCheckBox, SkinMediaPlayer) paint by them; tables
// of cases test them without a window.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "framework/graphics/Colors.h"
#include "framework/graphics/Geometry.h"
#include "framework/rtl/System.h"
#include "skin/model/SkinDescription.h"

// ---- push buttons ----

// The frames of the skin's push-button strip.
constexpr int kSkinButtonNormal = 1;
constexpr int kSkinButtonPressed = 2;   // the mouse or the space key holds it
constexpr int kSkinButtonDisabled = 3;
constexpr int kSkinButtonHot = 4;       // the pointer is over it
constexpr int kSkinButtonFocused = 5;

struct TSkinButtonState {
    bool Enabled = true;
    bool Pressed = false;
    bool Hot = false;
    bool Focused = false;
};

// Disabled before pressed, before hot, before focused; else normal.
int SkinButtonFrame(const TSkinButtonState& state);
// A button with a drop-down part: focus looks hot (there is no focused frame).
int SkinMenuButtonFrame(const TSkinButtonState& state);
// Which image of a glyph strip (up, disabled, pressed, down) goes with a face frame: the pressed
// one on a pressed face, the disabled one on a disabled face, else the first.
int SkinButtonGlyphIndex(int frame);
// The caption colour of a face frame: clBtnShadow on a disabled face, else the colour the skin
// gives for the state (pressed, hot, or normal for the normal and focused faces); nothing when
// it gives none, and the font keeps its own.
std::optional<TColor> SkinButtonTextColour(int frame, const TSkinButtonsElement& buttons);

// A speed button: its face frame, and the glyph image that goes with it (4, the "down" image,
// whenever the Down property holds it down).
struct TSkinSpeedButtonLook {
    int Face;
    int Glyph;
    friend bool operator==(const TSkinSpeedButtonLook&, const TSkinSpeedButtonLook&) = default;
};
// downProperty: its published Down reads true; pressed: the mouse or space key holds it now.
TSkinSpeedButtonLook SkinSpeedButtonLook(bool downProperty, bool enabled, bool pressed, bool hot);
// A flat speed button shows a face only while pressed or hot.
bool SkinSpeedButtonShowsFace(int face, bool flat);

// The text with its first occurrence of pattern replaced (unchanged without one). A button
// caption's first "||" becomes a line break this way.
String ReplaceFirst(const String& text, const String& pattern, const String& replacement);

// ---- glyph and caption on a button ----

enum class TSkinTextAlign { Left, Right, Center };

// A Layout property's identifier as an index: "blGlyphLeft" 0, "blGlyphRight" 1, "blGlyphTop" 2,
// "blGlyphBottom" 3, in any case; anything else 0.
int SkinGlyphLayoutIndex(const String& identifier);

struct TSkinGlyphLayoutInput {
    int Width = 0, Height = 0;            // the button, at the origin
    int GlyphWidth = 0, GlyphHeight = 0;  // 0 x 0: no glyph
    int TextWidth = 0, TextHeight = 0;    // the caption as measured; 0 x 0: none
    int Layout = 0;                       // 0 glyph left, 1 right, 2 top, 3 bottom
    int Margin = -1;                      // edge to glyph; -1: automatic
    int Spacing = -1;                     // glyph to caption; -1: automatic
    bool Centered = false;                // a bit button whose Alignment is taCenter: margin automatic
    bool SpeedButton = false;             // a speed button's margin rule (one pixel further in)
};

struct TSkinGlyphPlacement {
    TPoint Glyph;
    TPoint Text;
    TSkinTextAlign Align = TSkinTextAlign::Left;
    friend bool operator==(const TSkinGlyphPlacement&, const TSkinGlyphPlacement&) = default;
};

// The box a caption beside a glyph is measured in: the button inset by 2, less the glyph and 2
// more along the layout's axis.
TRect SkinGlyphTextBox(int width, int height, int glyphWidth, int glyphHeight, int layout);
// Where glyph and caption go (their top-left corners, relative to the button). Across the layout
// axis each is centred; along it Margin and Spacing place them, and an automatic one shares out
// what is left: both automatic, a third each; one given, the other half of the rest.
TSkinGlyphPlacement PlaceGlyphAndText(const TSkinGlyphLayoutInput& input);

// ---- check boxes and radio buttons ----

// What a check box's state is read from.
struct TSkinCheckSource {
    bool ButtonChecked = false;       // BM_GETSTATE has BST_CHECKED
    std::optional<String> State;      // a published State property's identifier
    std::optional<String> Checked;    // a published Checked property's identifier
    bool HasDataField = false;        // a data-aware box: DataState decides once it is known
    int DataState = 0;                // the last BM_SETCHECK plus 1; 0 none seen
    bool HasDataBinding = false;      // another data-aware kind: always shown unchecked
};
// The four-state index: 1 unchecked, 2 checked, 4 grey.
int SkinCheckStateIndex(const TSkinCheckSource& source);
// The frame of a check strip of frameCount frames for a four-state index; a disabled box moves
// two on (3 unchecked disabled, 4 checked disabled), an indeterminate button shows the strip's
// indeterminate frame, and a disabled grey state (5 or 6) its indeterminate disabled one.
int SkinCheckFrame(int index, bool disabled, bool indeterminate, int frameCount);
// The frame of a radio strip of frameCount frames.
int SkinRadioFrame(bool checked, bool disabled, int frameCount);
// The frame of the skin's strip each slot of a control's own glyph strip takes (slots from 0;
// 0 leaves a slot empty). glyphKind 1: nine check slots, 2: six radio slots, 3: six check slots;
// the fifth frame fills the third slot of each group only when the strip has five frames.
std::vector<int> SkinObjImageSlots(int glyphKind, int checkFrame);

// ---- media player ----

constexpr int kSkinMediaButtonCount = 9;
constexpr int kSkinNoMediaButton = 9;
// The button under x: the visible ones side by side from 0, each buttonWidth wide, both ends of
// a button's span its own (the first wins); kSkinNoMediaButton when none.
int SkinMediaButtonAt(int x, const std::array<bool, kSkinMediaButtonCount>& visible, int buttonWidth);
