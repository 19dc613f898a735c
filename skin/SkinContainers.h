// The container skins. TSkinStatusBar paints a status bar whole: its panels framed with the
// skin's status-bar edges (lowered, raised or none by Bevel; the last panel reaches the bar's
// right edge), their texts, and the size grip from the skin's extra images; the bar's windowless
// controls and its OnDrawPanel handler still draw after it. TSkinGroupBox draws a group box as a
// rounded outline in the skin's shadow colour, its caption cutting the line; a framework group
// box is painted whole (with its windowless controls), a system one only gets its etched frame
// hidden and the outline drawn over it. TSkinBox only recolours a container (panels, tool bars)
// and joins none of its messages. TSkinBoxH gives a dialog window handled by handle the skin's
// face behind its children and its static texts.
//
// The status bar is composed in the skin manager's scratch bitmap (SkinManage.h): without a
// manager it paints nothing.
#pragma once

#include "framework/graphics/Bitmap.h"
#include "skin/SkinControl.h"

class TSkinStatusBar : public TSkinControl {
    FV_CLASS(TSkinStatusBar, TSkinControl)
public:
    explicit TSkinStatusBar(TComponent* owner) : TSkinControl(owner) {}

    bool BeforeProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

private:
    // Frame kind 1 lowered, 2 raised, 3 none, into the scratch bitmap.
    void DrawPanelFrame(TBitmap& scratch, const TRect& rect, int kind);
    void DrawPanelText(TBitmap& scratch, const TRect& rect, const String& text, UINT alignment);
    void DrawSizeGrip(TBitmap& scratch, const TRect& rect);
    // What a framework bar draws over the skin: its windowless controls, its OnDrawPanel.
    void PaintOwnerParts(HDC dc);
};

class TSkinGroupBox : public TSkinControl {
    FV_CLASS(TSkinGroupBox, TSkinControl)
public:
    explicit TSkinGroupBox(TComponent* owner) : TSkinControl(owner) {}

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    bool BeforeProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
};

class TSkinBox : public TSkinControl {
    FV_CLASS(TSkinBox, TSkinControl)
public:
    explicit TSkinBox(TComponent* owner) : TSkinControl(owner) {}

    // Recolours the control (with useSkinColor) and registers; joins none of its messages.
    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    void RestoreControl() override;
    void AfterProc(TChainedMessage& message) override;
};

class TSkinBoxH : public TSkinControl {
    FV_CLASS(TSkinBoxH, TSkinControl)
public:
    explicit TSkinBoxH(TComponent* owner) : TSkinControl(owner) {}

    bool BeforeProc(TChainedMessage& message) override;
};

// Paints control's visible windowless children onto dc, the DC of control's client area.
void PaintWindowlessChildren(TWinControl& control, HDC dc);
