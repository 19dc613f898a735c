// TSkinScControl lays a scroll panel (SkinScrollPanel.h) over a stand-alone scroll-bar control.
#pragma once

#include "skin/controls/SkinPanelOwner.h"
#include "skin/controls/SkinScrollPanel.h"

class TSkinScControl : public TSkinPanelOwner {
    FV_CLASS(TSkinScControl, TSkinPanelOwner)
public:
    explicit TSkinScControl(TComponent* owner) : TSkinPanelOwner(owner) {}
    ~TSkinScControl() override;

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    // InitControl passes Owner() as the control; called directly, this can attach the skin to
    // another control.
    void InitScControl(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas);
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

    TWScrollbar* Bar = nullptr;  // owned

protected:
    // Frees Bar through FreeScrollPanel, which leaves Bar null.
    void FreePanels() override;
};
