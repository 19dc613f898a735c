// The push-button skins: faces from the skin's Buttons strip (normal, pressed, disabled, hot,
// focused; SkinControlRules decides which), the caption centred over them, a glyph beside it.
//
// TSkinButton skins framework buttons and system "button" windows alike. It takes the left
// press away from the control, so the system button never tracks the mouse: the skin keeps Down
// itself and clicks on a release that follows its own press (a framework control's Click; a bare
// window posts WM_COMMAND to its parent), and a mouse that left in between cancels the press.
// The space key still goes to the control, which clicks on its own. Timer 1 of the window is the
// system button's own and is killed on its first tick; every other timer reaches the control.
// A caption's first "||" is a line break.
//
// TSkinBitButton adds a glyph (the Glyph strip, an image-list image, or with GraphicPropName a
// graphic property of that name) placed by Layout, Margin and Spacing. TSkinMenuButton draws a
// drop-down triangle in a 17-pixel part on the right. TSkinSpeedButton paints a windowless
// speed button in its WM_PAINT: the skin keeps the button as its Overlay (Control stays null);
// a flat one shows a face only while hot or pressed, and its Down property holds it pressed.
//
//   auto* skin = new TSkinButton(button);               // owned by the button
//   skin->InitControl(form, skinData, false, &form->ControlCanvas());
#pragma once

#include <memory>

#include "framework/graphics/Bitmap.h"
#include "skin/SkinControl.h"
#include "skin/SkinControlRules.h"

class TGraphic;

// Frame index of numGlyphs side-by-side images of glyph (frame 1 when there are fewer), drawn into
// target at rect's top-left with the colour of its bottom-left pixel transparent; frame 2 (the
// disabled image) is drawn grey. A count below 1 counts as 1.
void DrawGlyphFrame(TBitmap& target, const TRect& rect, int numGlyphs, int index, TBitmap& glyph);

class TSkinButton : public TSkinControl {
    FV_CLASS(TSkinButton, TSkinControl)
public:
    explicit TSkinButton(TComponent* owner);
    ~TSkinButton() override;

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    bool BeforeProc(TChainedMessage& message) override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

    std::unique_ptr<TBitmap> FaceBitmap;  // the face is drawn here, then copied to the window
    bool SeeThrough = false;              // the parent's background under the face's transparent pixels

protected:
    TSkinButtonState ButtonState() const;
    // Reads Focused, Enabled and Text from the window and the control.
    void ReadState();
    // Sizes FaceBitmap to rect and draws background and face frame into it; false when the skin
    // has no button image.
    bool PrepareFace(const TRect& rect, int frame);
    // Selects the caption font into the face's DC and sets the state's text colour (the DC's
    // state is saved by the caller).
    void SelectCaptionFont(HDC dc, int frame, bool bareFontAlways);
    // The caption centred over the face, with the focus rectangle when focused.
    void DrawButtonCaption(HDC dc, const TRect& rect);
    void DrawFocusAround(HDC dc, TRect r) const;
    void CopyFace(HDC dc, const TRect& rect);
    // The click of a release that ended the skin's own press.
    void Clicked();
    bool Down() const { return (MouseFlags() & kSkinMouseDown) != 0; }
    bool Hot() const { return (MouseFlags() & kSkinMouseHot) != 0; }

private:
    // The face frame over what FaceBitmap holds: nine-sliced into FaceLayer, then its pixels
    // that are not magenta copied (a masked copy per paint would cost more than the rest).
    void DrawFaceFrame(int frame);
    std::unique_ptr<TBitmap> faceLayer_ = std::make_unique<TBitmap>();
};

class TSkinBitButton : public TSkinButton {
    FV_CLASS(TSkinBitButton, TSkinButton)
public:
    explicit TSkinBitButton(TComponent* owner) : TSkinButton(owner) {}
    void PaintControl(HDC dc, const TRect& rect) override;

    String GraphicPropName;  // set: the glyph is this graphic property instead of Glyph

protected:
    // The glyph (the Glyph strip's glyphIndex, an image-list image, or the named graphic) and the
    // caption beside it, onto the face. A speed button's layout rule, and only its Glyph: false
    // when it has none and nothing was drawn.
    bool DrawGlyphAndCaption(TBitmap& face, const TRect& rect, int frame, int glyphIndex, bool speedButton);
};

class TSkinMenuButton : public TSkinButton {
    FV_CLASS(TSkinMenuButton, TSkinButton)
public:
    explicit TSkinMenuButton(TComponent* owner) : TSkinButton(owner) {}
    void PaintControl(HDC dc, const TRect& rect) override;
};

class TSkinSpeedButton : public TSkinBitButton {
    FV_CLASS(TSkinSpeedButton, TSkinBitButton)
public:
    explicit TSkinSpeedButton(TComponent* owner);
    ~TSkinSpeedButton() override;

    // Attaches to the speed button that owns the skin (instead of InitControl).
    void InitSpeedButton(TSkinControlList* form, TSkinData* skinData, TCanvas* canvas);
    bool BeforeProc(TChainedMessage& message) override;
    void AfterProc(TChainedMessage& message) override;
    // Draws straight onto the speed button's place in its parent's window.
    void PaintWindow(HDC dc) override;

    bool Painting = false;  // a drawing is under way (painting the parent behind comes back here)

private:
    void Draw(TCanvas& canvas, const TRect& rect);
    void DrawOnDC(HDC dc);
};
