// TSkinBox only recolours a container (panels, tool bars) and joins none of its messages.
#pragma once

#include "skin/controls/SkinControl.h"

class TSkinBox : public TSkinControl {
    FV_CLASS(TSkinBox, TSkinControl)
public:
    explicit TSkinBox(TComponent* owner) : TSkinControl(owner) {}

    // Recolours the control (with useSkinColor) and registers; joins none of its messages.
    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    void RestoreControl() override;
    void AfterProc(TChainedMessage& message) override;
};
