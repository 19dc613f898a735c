// TWinControl: key routing. A key reaches the focused control twice: first before dispatch as
// CN_KEYDOWN / CN_CHAR (IsKeyMessage), where what the control does not want becomes CM_DIALOGKEY /
// CM_DIALOGCHAR to its root, then as the window message itself. The root may preview every key
// of its descendants (a form's KeyPreview).
#include "framework/controls/WinControl.h"

#include "framework/controls/ControlInternals.h"

using namespace fv_controls;

// The root previews the key first; the root itself does not preview its own keys. Returns true
// when the key was consumed, either by the preview or by a handler that set it to 0.
bool TWinControl::DoKeyDown(Word& key, TShiftState shift) {
    TWinControl* root = Root();
    if (root != this && root->PreviewKeyDown(key, shift)) return true;
    if (key == 0) return true;
    KeyDown(key, shift);
    return key == 0;
}

bool TWinControl::DoKeyPress(wchar_t& key) {
    TWinControl* root = Root();
    if (root != this && root->PreviewKeyPress(key)) return true;
    if (key == 0) return true;
    KeyPress(key);
    return key == 0;
}

bool TWinControl::DoKeyUp(Word& key, TShiftState shift) {
    TWinControl* root = Root();
    if (root != this && root->PreviewKeyUp(key, shift)) return true;
    if (key == 0) return true;
    KeyUp(key, shift);
    return key == 0;
}

void TWinControl::KeyDown(Word& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(wchar_t& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::KeyUp(Word& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::HandleDialogKeys(TMessage& message) {
    const Word key = static_cast<Word>(message.WParam);
    // Only these navigation and dialog keys are considered; any other key returns at once.
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_EXECUTE:
    case VK_CANCEL:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: break;
    default: return;
    }
    // A nonzero answer means the control claims the key for itself.
    if (Perform(CM_WANTSPECIALKEY, key, message.LParam) != 0) return;
    // Without a window the code is 0, which counts as wanting no special keys.
    LRESULT code = handle_ != nullptr ? ::SendMessageW(handle_, WM_GETDLGCODE, key, 0) : 0;
    if (code & DLGC_WANTALLKEYS) return;
    if (key == VK_TAB && (code & DLGC_WANTTAB)) return;
    if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) && (code & DLGC_WANTARROWS)) return;
    // The key is marked handled only when the root answers nonzero.
    if (Root()->Perform(CM_DIALOGKEY, key, message.LParam) != 0) message.Result = 1;
}

bool TWinControl::RouteKeyMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // When ConsumePreprocessedKey returns false, the key goes through the handlers, and a
        // changed key is written back for default handling.
        if (!ConsumePreprocessedKey(handle_, message)) {
            Word key = static_cast<Word>(message.WParam);
            if (DoKeyDown(key, KeyboardShiftState())) return true;
            message.WParam = key;
        }
        return false;
    case WM_CHAR:
        if (!ConsumePreprocessedKey(handle_, message)) {
            auto key = static_cast<wchar_t>(message.WParam);
            if (DoKeyPress(key)) return true;
            message.WParam = key;
        }
        return false;
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        // Key-up messages have no preprocessing step, so they always go through the handlers.
        Word key = static_cast<Word>(message.WParam);
        if (DoKeyUp(key, KeyboardShiftState())) return true;
        message.WParam = key;
        return false;
    }
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: PreprocessKeyDown(message); return true;
    case CN_CHAR: PreprocessChar(message); return true;
    case CN_SYSCHAR:
        // Any system character except space is offered to the root as CM_DIALOGCHAR.
        if (message.WParam != VK_SPACE)
            message.Result = Root()->Perform(CM_DIALOGCHAR, message.WParam, message.LParam);
        return true;
    case CM_DIALOGKEY: DialogKey(message); return true;
    case CM_DIALOGCHAR: Broadcast(message); return true;
    default: return false;
    }
}

void TWinControl::PreprocessKeyDown(TMessage& message) {
    Word key = static_cast<Word>(message.WParam);
    if (DoKeyDown(key, KeyboardShiftState())) {
        message.Result = 1;
        return;
    }
    message.WParam = key;
    // Shortcuts are checked only after the key-down handlers have passed on the key.
    if (Root()->IsShortCut(key, KeyboardShiftState())) {
        message.Result = 1;
        return;
    }
    HandleDialogKeys(message);
}

void TWinControl::PreprocessChar(TMessage& message) {
    auto key = static_cast<wchar_t>(message.WParam);
    if (DoKeyPress(key)) {
        message.Result = 1;
        return;
    }
    message.WParam = key;
    LRESULT code = handle_ != nullptr ? ::SendMessageW(handle_, WM_GETDLGCODE, 0, 0) : 0;
    // Only characters above space go to the root, and only when the window wants neither
    // characters nor all keys.
    if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && key > L' ' &&
        Root()->Perform(CM_DIALOGCHAR, key, message.LParam) != 0)
        message.Result = 1;
}

void TWinControl::DialogKey(TMessage& message) {
    // Tab (without Ctrl or Alt) moves the focus within the root; every other key is offered to
    // the children (a default button answers Enter).
    if (Parent() == nullptr && message.WParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_MENU) >= 0) {
        // Falls back to the control that owns the window holding the focus.
        TWinControl* current = focusedControl_ != nullptr ? focusedControl_ : FindControl(GetFocus());
        // GetKeyState is negative while a key is down, so a held Shift reverses the direction.
        SelectNext(current, GetKeyState(VK_SHIFT) >= 0, true);
        message.Result = 1;
        return;
    }
    Broadcast(message);
}
