// TSkinBoxH gives a dialog window handled by handle the skin's face behind its children and its
// static texts.
#pragma once

#include "skin/controls/SkinControl.h"

class TSkinBoxH : public TSkinControl {
    FV_CLASS(TSkinBoxH, TSkinControl)
public:
    explicit TSkinBoxH(TComponent* owner) : TSkinControl(owner) {}

    bool BeforeProc(TChainedMessage& message) override;
};
