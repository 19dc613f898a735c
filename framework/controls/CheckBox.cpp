/*
 * Wraps the system BUTTON for a check box. BS_3STATE stops the system from changing the check
 * itself, so state_ holds the state and BM_SETCHECK copies it to the window when the handle is
 * made or the state changes. BN_CLICKED goes to Toggle, then SetState, which fires Click except
 * while loading.
 */
#include "framework/controls/CheckBox.h"

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
    SetParentColor(true);
}

void TCheckBox::Publish(TPublisher<TCheckBox>& p) {
    p.Property(L"Caption", &TCheckBox::Caption, &TCheckBox::SetCaption);
    p.Property(L"Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment).Default(taRightJustify);
    p.Property(L"AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
    p.Property(L"State", &TCheckBox::State, &TCheckBox::SetState).Default(cbUnchecked);
    // Not stored, because State already carries the same value.
    p.Property(L"Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(false).Stored(false);
}

void TCheckBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"BUTTON");
    params.Style |= BS_3STATE | WS_TABSTOP;
    // BS_LEFTTEXT only takes effect at creation, which is why SetAlignment recreates the window.
    if (alignment_ == taLeftJustify) params.Style |= BS_LEFTTEXT;
}

void TCheckBox::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    // A recreated window starts unchecked, so the kept state is sent again. The enum order 0, 1, 2
    // matches BST_UNCHECKED, BST_CHECKED and BST_INDETERMINATE.
    SendMessageW(HandleIfAllocated(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

void TCheckBox::SetState(TCheckBoxState value) {
    // An unchanged state returns early, so no Click fires.
    if (state_ == value) return;
    state_ = value;
    if (HandleAllocated()) SendMessageW(HandleIfAllocated(), BM_SETCHECK, static_cast<WPARAM>(value), 0);
    // No OnClick fires while properties are being loaded.
    if (!ComponentState().Contains(csLoading)) Click();
}

void TCheckBox::SetAlignment(TAlignment value) {
    if (alignment_ == value) return;
    alignment_ = value;
    if (HandleAllocated()) RecreateWnd();
}

void TCheckBox::Toggle() {
    switch (state_) {
    // With AllowGrayed a box goes unchecked, grayed, checked, unchecked; without it, unchecked and
    // checked alternate.
    case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TCheckBox::WndProc(TMessage& message) {
    // Handled here so the inherited handler never sees the click.
    if (message.Msg == CN_COMMAND && message.WParamHi() == BN_CLICKED) {
        Toggle();
        return;
    }
    TWinControl::WndProc(message);
}
