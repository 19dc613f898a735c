// The base of the control skins that lay scroll panels (SkinScrollPanel.h) over their control.
#pragma once

#include "skin/controls/SkinControl.h"

// A control skin that lays panels over its control: it attaches only to the control that owns
// it, and lets its panels go when it is freed or gives the control back.
class TSkinPanelOwner : public TSkinControl {
    FV_CLASS(TSkinPanelOwner, TSkinControl)
public:
    explicit TSkinPanelOwner(TComponent* owner) : TSkinControl(owner) {}

    void RestoreControl() override;

protected:
    // The panels go before the components this skin owns are freed, so no pointer outlives them.
    void BeforeDestruction() override;
    // Attaches to control when it owns this skin; true when it has a window for the panels.
    bool AttachToOwner(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas);
    virtual void FreePanels() = 0;
};
