/*
 * Frees the panels of panel-laying skins before the base's own teardown, and on restore unless the
 * skin is already being destroyed.
 */
#include "skin/controls/SkinPanelOwner.h"

void TSkinPanelOwner::BeforeDestruction() {
    FreePanels();
    TSkinControl::BeforeDestruction();
}

bool TSkinPanelOwner::AttachToOwner(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    // Refuses a second attach and any control other than the owner.
    if (Initialized() || control == nullptr || control != Owner()) return false;
    TSkinControl::InitControl(form, skinData, false, canvas);
    return Control() != nullptr && Handle() != nullptr;
}

void TSkinPanelOwner::RestoreControl() {
    TSkinControl::RestoreControl();
    if (State() != TSkinControlState::Destroyed) FreePanels();
}
