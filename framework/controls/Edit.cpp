/*
 * Wraps the system EDIT window: properties live in fields and, once a window exists, are pushed to
 * it by messages. CreateParams turns read-only and character case into window styles, and
 * CreateHandleDone sends a new window the length limit and modified flag. Modified reads the
 * window's flag when there is one and the field otherwise. EN_CHANGE notifications come back
 * through WndProc to Change, and TEdit only publishes the properties.
 */
#include "framework/controls/Edit.h"

#include <algorithm>

#include "framework/rtl/StringUtils.h"

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
    SetControlStyle(TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"EDIT");
    params.Style |= ES_AUTOHSCROLL | WS_TABSTOP;
    params.ExStyle |= WS_EX_CLIENTEDGE;
    // Case and read-only are set as creation styles, which is why SetCharCase rebuilds the window.
    if (readOnly_) params.Style |= ES_READONLY;
    if (charCase_ == ecUpperCase) params.Style |= ES_UPPERCASE;
    if (charCase_ == ecLowerCase) params.Style |= ES_LOWERCASE;
}

void TCustomEdit::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    ApplyMaxLength();
    // The new window gets modified_, the value last given to SetModified.
    SendMessageW(HandleIfAllocated(), EM_SETMODIFY, modified_, 0);
}

void TCustomEdit::ApplyMaxLength() {
    // WindowMaxLength is virtual so a derived edit can give the window a different limit;
    // EM_LIMITTEXT treats 0 as the system maximum.
    if (HandleAllocated()) SendMessageW(HandleIfAllocated(), EM_LIMITTEXT, static_cast<WPARAM>(WindowMaxLength()), 0);
}

void TCustomEdit::SetMaxLength(int value) {
    // Negative values become 0, meaning no limit of its own.
    maxLength_ = std::max(value, 0);
    ApplyMaxLength();
}

void TCustomEdit::SetCharCase(TEditCharCase value) {
    if (charCase_ == value) return;
    charCase_ = value;
    // Existing text is converted to match the new case; ecNormal leaves it as it is.
    if (value == ecUpperCase) SetText(AnsiUpperCase(Text()));
    if (value == ecLowerCase) SetText(AnsiLowerCase(Text()));
    // Recreated because ES_UPPERCASE and ES_LOWERCASE are applied only in CreateParams.
    if (HandleAllocated()) RecreateWnd();
}

void TCustomEdit::SetReadOnly(bool value) {
    readOnly_ = value;
    if (HandleAllocated()) SendMessageW(HandleIfAllocated(), EM_SETREADONLY, value, 0);
}

bool TCustomEdit::Modified() const {
    // The window's flag is preferred because user typing sets it there, not in modified_.
    if (HandleAllocated()) return SendMessageW(HandleIfAllocated(), EM_GETMODIFY, 0, 0) != 0;
    return modified_;
}

void TCustomEdit::SetModified(bool value) {
    modified_ = value;
    if (HandleAllocated()) SendMessageW(HandleIfAllocated(), EM_SETMODIFY, value, 0);
}

int TCustomEdit::SelStart() {
    DWORD start = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int value) { SendMessageW(Handle(), EM_SETSEL, value, value); }

int TCustomEdit::SelLength() {
    DWORD start = 0, end = 0;
    SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Length is the selection's end minus its start, both read from EM_GETSEL.
    return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int value) {
    const int start = SelStart();
    // Keeps the current start and puts the end value characters after it.
    SendMessageW(Handle(), EM_SETSEL, start, start + value);
}

void TCustomEdit::SelectAll() {
    if (HandleAllocated()) SendMessageW(HandleIfAllocated(), EM_SETSEL, 0, -1);
}

void TCustomEdit::DoEnter() {
    // A click places the caret itself; selecting everything would fight it.
    if (autoSelect_ && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::Change() { OnChange(this); }

void TCustomEdit::WndProc(TMessage& message) {
    // The notification code is in the high word of wParam; EN_CHANGE is handled here and not
    // passed on.
    if (message.Msg == CN_COMMAND && message.WParamHi() == EN_CHANGE) {
        Change();
        return;
    }
    TWinControl::WndProc(message);
}

TEdit::TEdit(TComponent* owner) : TCustomEdit(owner) {}

void TEdit::Publish(TPublisher<TEdit>& p) {
    p.Property(L"Text", &TControl::Text, &TControl::SetText);
    p.Property(L"MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0);
    p.Property(L"CharCase", &TEdit::CharCase, &TEdit::SetCharCase).Default(ecNormal);
    p.Property(L"ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false);
    p.Property(L"AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect).Default(true);
    p.Event(L"OnChange", &TEdit::OnChange);
}
