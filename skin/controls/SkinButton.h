// The push-button skins: faces from the skin's Buttons strip (normal, pressed, disabled, hot,
// focused; SkinControlRules decides which), the caption centred over them, a glyph beside it
// (SkinBitButton.h, SkinMenuButton.h, SkinSpeedButton.h).
//
// TSkinButton skins framework buttons and system "button" windows alike. It takes the left
// press away from the control, so the system button never tracks the mouse: the skin keeps Down
// itself and clicks on a release that follows its own press (a framework control's Click; a bare
// window posts WM_COMMAND to its parent), and a mouse that left in between cancels the press.
// The space key still goes to the control, which clicks on its own. Timer 1 of the window is the
// system button's own and is killed on its first tick; every other timer reaches the control.
// A caption's first "||" is a line break.
//
//   auto* skin = new TSkinButton(button);               // owned by the button
//   skin->InitControl(form, skinData, false, &form->ControlCanvas());
#pragma once

#include <memory>

#include "framework/graphics/Bitmap.h"
#include "skin/controls/SkinControl.h"
#include "skin/rules/SkinControlRules.h"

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
    // The size text takes in box with flags (0 x 0 for none).
    static TPoint MeasureText(HDC dc, const String& text, const TRect& box, UINT flags);
    static TRect Inflated(const TRect& r, int by);

private:
    // The face frame over what FaceBitmap holds: nine-sliced into FaceLayer, then its pixels
    // that are not magenta copied (a masked copy per paint would cost more than the rest).
    void DrawFaceFrame(int frame);
    std::unique_ptr<TBitmap> faceLayer_ = std::make_unique<TBitmap>();
};
