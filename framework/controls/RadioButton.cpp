/*
 * Wraps the system BUTTON class as a radio button that keeps its own checked flag and pushes it to
 * the window with BM_SETCHECK whenever a handle exists. A click comes back as CN_COMMAND and goes
 * through SetChecked, which unchecks the parent's other radio buttons and fires Click unless the
 * form is loading.
 */
#include "framework/controls/RadioButton.h"

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 113, 17);
    SetParentColor(true);
}

void TRadioButton::Publish(TPublisher<TRadioButton>& p) {
    p.Property(L"Caption", &TRadioButton::Caption, &TRadioButton::SetCaption);
    p.Property(L"Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment).Default(taRightJustify);
    p.Property(L"Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
}

void TRadioButton::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"BUTTON");
    params.Style |= BS_RADIOBUTTON;
    if (alignment_ == taLeftJustify) params.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    // A window created after SetChecked ran still shows the stored state.
    SendMessageW(HandleIfAllocated(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool value) {
    if (checked_ == value) return;
    checked_ = value;
    // Only the checked button of a group stays a tab stop.
    SetTabStop(value);
    if (HandleAllocated()) SendMessageW(HandleIfAllocated(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!value) return;
    if (TWinControl* parent = Parent()) {
        // Siblings get SetChecked(false), which returns before reaching this loop, so the
        // unchecking does not recurse back here.
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    }
    if (!ComponentState().Contains(csLoading)) Click();
}

void TRadioButton::SetAlignment(TAlignment value) {
    if (alignment_ == value) return;
    alignment_ = value;
    if (HandleAllocated()) RecreateWnd();
}

void TRadioButton::WndProc(TMessage& message) {
    if (message.Msg == CN_COMMAND && message.WParamHi() == BN_CLICKED) {
        SetChecked(true);
        return;
    }
    TWinControl::WndProc(message);
}
