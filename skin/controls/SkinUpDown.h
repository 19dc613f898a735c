// TSkinUpDown draws an up-down (spin) control's two buttons from the skin's UpDownVert or
// UpDownHorz strip, each half in its own state (SkinRangeRules decides which frame), with the
// strip's arrow glyphs centred on them; without the strip it draws plain buttons and arrows in
// the skin's colours. The control keeps its own behaviour: presses reach it first, the skin
// repaints after. Inside an edit's border (InEdit, set by the edit skin that finds it) it keeps
// clear of that border.
#pragma once

#include "skin/controls/SkinControl.h"
#include "skin/rules/SkinRangeRules.h"

class TSkinUpDown : public TSkinControl {
    FV_CLASS(TSkinUpDown, TSkinControl)
public:
    explicit TSkinUpDown(TComponent* owner) : TSkinControl(owner) {}

    bool BeforeProc(TChainedMessage& message) override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

    bool InEdit = false;      // the up-down sits inside an edit's border
    bool Horizontal = false;  // left and right arrows whatever the style says

private:
    void DrawHalf(HDC dc, const TRect& half, TSkinUpDownDirection direction, int state);
    void DrawPlainHalf(HDC dc, const TRect& half, TSkinUpDownDirection direction, int state);
    // The half (0 or 1) under the cursor, -1 for neither.
    int CursorHalf() const;

    int hotHalf_ = -1;
};

// The skin of a control's up-down child (a tab control's, say): a TSkinUpDown owned by owner and
// attached by handle to upDown, listed with watcher's skinned window; watcher is notified when it
// is freed. Null for a null window.
TSkinUpDown* SkinUpDownChild(HWND upDown, TComponent* owner, TSkinControl& watcher);
