// TSkinStatusBar paints a status bar whole: its panels framed with the skin's status-bar edges
// (lowered, raised or none by Bevel; the last panel reaches the bar's right edge), their texts,
// and the size grip from the skin's extra images; the bar's windowless controls and its
// OnDrawPanel handler still draw after it.
//
// The status bar is composed in the skin manager's scratch bitmap (SkinManage.h): without a
// manager it paints nothing.
#pragma once

#include "framework/graphics/Bitmap.h"
#include "skin/controls/SkinControl.h"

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
