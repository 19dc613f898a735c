// TGraphicControl: a windowless control, painted on its parent's window.
#pragma once

#include <memory>

#include "framework/controls/ControlBase.h"

// A windowless control that paints itself on its parent's window.
class TGraphicControl : public TControl {
    FV_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    TCanvas& Canvas();

protected:
    void WndProc(TMessage& message) override;
    virtual void Paint() {}

private:
    std::unique_ptr<TCanvas> canvas_;
};
