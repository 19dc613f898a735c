// The radio button over the system's BUTTON.
#pragma once

#include "framework/controls/Control.h"

// Checking a radio button unchecks the other radio buttons of its parent.
class TRadioButton : public TWinControl {
    FV_CLASS(TRadioButton, TWinControl)
public:
    explicit TRadioButton(TComponent* owner);
    static void Publish(TPublisher<TRadioButton>& p);

    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateHandleDone() override;

private:
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};
