/*
 * Wraps the system BUTTON for a push button. Clicks arrive as CN_COMMAND with BN_CLICKED, Enter
 * and Esc arrive as CM_DIALOGKEY, and focus moves arrive as CM_FOCUSCHANGED. active_ decides
 * whether the window has the default push style: CreateParams applies it when the window is made,
 * and SetButtonStyle applies it later. Click passes a set modal result to the top parent before
 * the inherited click handling.
 */
#include "framework/controls/Button.h"

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    // Clicks come from the system button (BN_CLICKED), not from the framework's mouse handling.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
    SetColor(clBtnFace);
}

void TButton::Publish(TPublisher<TButton>& p) {
    p.Property(L"Caption", &TButton::Caption, &TButton::SetCaption);
    p.Property(L"Default", &TButton::Default, &TButton::SetDefault).Default(false);
    p.Property(L"Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
    p.Property(L"ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0);
}

void TButton::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"BUTTON");
    // The style at window creation follows active_; later changes go through BM_SETSTYLE.
    params.Style |= WS_TABSTOP | (active_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void TButton::SetDefault(bool value) {
    default_ = value;
    // A focused button stays active even when Default is turned off.
    active_ = value || (HandleAllocated() && Focused());
    SetButtonStyle(active_);
}

void TButton::SetButtonStyle(bool isDefault) {
    // Without a handle nothing is sent; CreateParams applies active_ when the window is made. TRUE
    // asks the system to redraw.
    if (HandleAllocated())
        SendMessageW(HandleIfAllocated(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click() {
    if (modalResult_ != mrNone) SetParentModalResult(this, modalResult_);
    TWinControl::Click();
}

void TButton::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CN_COMMAND:
        if (message.WParamHi() == BN_CLICKED) {
            Click();
            return;
        }
        break;
    case CM_DIALOGKEY: {
        // True only when none of Shift, Alt or Ctrl is held.
        const bool plain = (KeyboardShiftState() * TShiftState{ssShift, ssAlt, ssCtrl}).Empty();
        // Enter counts only while active and Esc only with Cancel. Result 1 marks the key as
        // handled, and the inherited handler is skipped.
        if (((message.WParam == VK_RETURN && active_) || (message.WParam == VK_ESCAPE && cancel_)) && plain &&
            CanFocus()) {
            Click();
            message.Result = 1;
            return;
        }
        break;
    }
    case CM_FOCUSCHANGED: {
        auto* focused = reinterpret_cast<TWinControl*>(message.LParam);
        const bool wasActive = active_;
        // Focus on a button makes only that button active; focus on anything else falls back to
        // default_. With A as default, focus on button B deactivates A, and focus on an edit makes
        // A active again.
        active_ = dynamic_cast<TButton*>(focused) != nullptr ? focused == this : default_;
        if (active_ != wasActive) SetButtonStyle(active_);
        break;
    }
    default: break;
    }
    TWinControl::WndProc(message);
}

// Walks up the parent chain to the top control. A control with no parent sends nothing.
void SetParentModalResult(TControl* control, TModalResult result) {
    TControl* root = control;
    while (root->Parent() != nullptr) root = root->Parent();
    if (root != control) root->Perform(CM_MODALRESULT, static_cast<WPARAM>(result), 0);
}
