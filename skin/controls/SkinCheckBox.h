// The check-box and radio-button skins: the mark is a frame of the skin's check or radio strip
// (SkinControlRules decides which frame for which state), the caption beside it.
//
// With a framework control and a strip in the skin (smWholePaint) the skin paints the whole control;
// a window without a framework control keeps painting itself and the skin draws only the mark
// over it afterwards (smPlain), and a skin without a strip leaves the control alone. SeeThrough
// (Tag 5555, or the skin's xoTransparent) puts the parent's background behind mark and caption.
// A data-aware box (one with a DataField) shows the state of the last BM_SETCHECK.
//
// TSkinObjImage gives check and radio controls of other libraries, which carry a glyph strip of
// their own (CustomGlyphs, or Properties.Glyph), the skin's images by rebuilding that strip; it
// does not join the control's messages.
#pragma once

#include "skin/controls/SkinControl.h"

class TSkinCheckBox : public TSkinControl {
    FV_CLASS(TSkinCheckBox, TSkinControl)
public:
    explicit TSkinCheckBox(TComponent* owner) : TSkinControl(owner) {}

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    bool BeforeProc(TChainedMessage& message) override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

    int DataState = 0;        // the last BM_SETCHECK's wParam plus 1; 0 none seen
    bool SeeThrough = false;
};

class TSkinRadioButton : public TSkinControl {
    FV_CLASS(TSkinRadioButton, TSkinControl)
public:
    explicit TSkinRadioButton(TComponent* owner) : TSkinControl(owner) {}

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    bool BeforeProc(TChainedMessage& message) override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

    bool SeeThrough = false;
};

// Which glyph property TSkinObjImage fills.
constexpr int kSkinCustomCheckGlyphs = 1;     // CustomGlyphs, UseCustomGlyphs, transparentcolor: check marks
constexpr int kSkinCustomRadioGlyphs = 2;     // the same properties: radio marks
constexpr int kSkinPropertiesCheckGlyph = 3;  // Properties.Glyph: check marks

class TSkinObjImage : public TSkinControl {
    FV_CLASS(TSkinObjImage, TSkinControl)
public:
    explicit TSkinObjImage(TComponent* owner) : TSkinControl(owner) {}

    // Attaches without joining the control's messages and gives it the skin's glyphs.
    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    // The control's own glyphs back.
    void RestoreControl() override;
    void SkinChanged() override;

    int GlyphKind = 0;  // set by the creator

private:
    void ApplyGlyphs();
};
