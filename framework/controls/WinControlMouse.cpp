// TWinControl: the mouse over a window. Mouse messages in the client area go to the windowless
// child under the pointer (or the one holding the capture); the cursor and the context menu are
// those of the control under the pointer.
#include "framework/controls/WinControl.h"

#include "framework/controls/ControlInternals.h"
#include "framework/controls/ControlsHost.h"
#include "framework/controls/Menus.h"

using namespace fv_controls;

bool TWinControl::RouteMouseMessage(TMessage& message) {
    if (IsMouseClientMessage(message.Msg)) {
        RouteClientMouse(message);
        return true;
    }
    switch (message.Msg) {
    case WM_MOUSELEAVE:
        MouseLeftWindow(this);
        DefaultHandler(message);
        return true;
    case WM_SETCURSOR: return AnswerSetCursor(message);
    case WM_CONTEXTMENU: return PopupContextMenu(message);
    default: return false;
    }
}

void TWinControl::RouteClientMouse(TMessage& message) {
    TPoint p{message.XPos(), message.YPos()};
    TControl* target = CaptureControl();
    // The capture holder is used only when it is a direct child of this window; otherwise the
    // child under the point is taken.
    if (target == nullptr || target->Parent() != this) target = ControlAtPos(p);
    // Reports this control when no child is under the pointer.
    if (message.Msg == WM_MOUSEMOVE) MouseMovedOver(target != nullptr ? target : this, handle_);
    if (target != nullptr) {
        TMessage m = message;
        // The copy gets coordinates relative to the child, while the original message keeps its
        // own.
        m.LParam = MAKELPARAM(p.X - target->Left(), p.Y - target->Top());
        target->WindowProc(m);
        message.Result = m.Result;
        return;
    }
    HandleMouseMessage(message);
}

bool TWinControl::AnswerSetCursor(TMessage& message) {
    // Only the client area of this window is answered; anything else is left unhandled.
    if (reinterpret_cast<HWND>(message.WParam) != handle_ || LOWORD(message.LParam) != HTCLIENT) return false;
    TCursor cursor = ControlsHost() != nullptr ? ControlsHost()->ScreenCursor() : crDefault;
    if (cursor == crDefault) {
        POINT pt;
        GetCursorPos(&pt);
        ::ScreenToClient(handle_, &pt);
        TControl* c = ControlAtPos(Point(pt.x, pt.y));
        // A child under the pointer supplies the cursor when it sets one; otherwise this control's
        // own cursor is used.
        cursor = c != nullptr && c->Cursor() != crDefault ? c->Cursor() : Cursor();
    }
    HCURSOR h = CursorHandle(cursor);
    // With no cursor handle the message is left to default handling.
    if (h == nullptr) return false;
    ::SetCursor(h);
    message.Result = TRUE;
    return true;
}

bool TWinControl::PopupContextMenu(TMessage& message) {
    TPoint screen{message.XPos(), message.YPos()};
    // An LParam of -1 marks a keyboard-invoked menu, which pops up at the centre of the control.
    if (message.LParam == -1) screen = ClientToScreen(Point(width_ / 2, height_ / 2));
    TControl* target = ControlAtPos(ScreenToClient(screen));
    if (target == nullptr) target = this;
    TPopupMenu* menu = target->PopupMenu();
    // Without a menu, or with AutoPopup off, the message is reported as unhandled.
    if (menu == nullptr || !menu->AutoPopup()) return false;
    menu->SetPopupComponent(target);
    menu->Popup(screen.X, screen.Y);
    message.Result = 1;
    return true;
}
