// The check box over the system's BUTTON (BS_3STATE: the control keeps the state).
#pragma once

#include "framework/controls/Control.h"

FV_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)

// Setting Checked or State from code fires OnClick when the state changes, as a click does.
class TCheckBox : public TWinControl {
    FV_CLASS(TCheckBox, TWinControl)
public:
    explicit TCheckBox(TComponent* owner);
    static void Publish(TPublisher<TCheckBox>& p);

    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState value);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool value) { allowGrayed_ = value; }
    // taRightJustify: the caption right of the box (default); taLeftJustify: left of it.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateHandleDone() override;
    // The next state of a click: unchecked, checked, grayed (when allowed), unchecked...
    virtual void Toggle();

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = taRightJustify;
};
