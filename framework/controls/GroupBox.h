// The group box: a captioned frame around other controls, painted by the control itself.
#pragma once

#include "framework/controls/Control.h"

class TGroupBox : public TCustomControl {
    FV_CLASS(TGroupBox, TCustomControl)
public:
    explicit TGroupBox(TComponent* owner);
    static void Publish(TPublisher<TGroupBox>& p);

    void SetText(const String& text) override;

protected:
    void Paint() override;
    void AlignControls(TRect& rect) override;
};
