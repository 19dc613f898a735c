// TWinControl: the children, and the notifications a window gets about its child windows
// (commands, WM_NOTIFY, owner drawing, scrolling), reflected to the child control as CN_*.
#include "framework/controls/WinControl.h"

#include <algorithm>

#include "framework/controls/Menus.h"
#include "framework/rtl/Format.h"

TControl* TWinControl::Controls(int index) const {
    // Throws EListError carrying the bad index for anything outside 0..ControlCount()-1.
    if (index < 0 || index >= ControlCount()) throw EListError(Format(L"List index out of bounds (%d)", {index}));
    return controls_[static_cast<size_t>(index)];
}

void TWinControl::InsertControl(TControl* control) {
    // No duplicate check is made, so inserting a control twice lists it twice.
    controls_.push_back(control);
    control->parent_ = this;
    if (control->parentFont_) control->SetFontFromParent();
    if (control->parentColor_) control->SetColorFromParent();
    if (control->parentShowHint_) control->showHint_ = ShowHint();
    if (control->parentBiDiMode_) control->SetBiDiModeFromParent();
    if (control->windowed_) {
        // Relies on windowed_ being set only on TWinControl objects. Windowed children are
        // appended to the end of the tab order.
        auto* w = static_cast<TWinControl*>(control);
        tabList_.push_back(w);
        // The child's window is created now only when this control already has one and the child
        // is not loading.
        if (handle_ != nullptr && !control->ComponentState().Contains(csLoading)) w->CreateHandle();
    } else {
        // A windowless child draws on this window's surface, so its area is invalidated to show
        // it.
        control->Invalidate();
    }
    // LParam 1 marks an insertion; the removal below sends 0.
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 1);
    if (control->Align() != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* control) {
    auto it = std::find(controls_.begin(), controls_.end(), control);
    // A control that is not a child is ignored.
    if (it == controls_.end()) return;
    TWinControl* root = Root();
    // Clears the root's focused control when it is the removed control or lies inside it, so the
    // root never points into a detached subtree.
    if (root->focusedControl_ != nullptr &&
        (root->focusedControl_ == control ||
         (control->windowed_ && static_cast<TWinControl*>(control)->ContainsControl(root->focusedControl_))))
        root->focusedControl_ = nullptr;
    // Invalidated while still attached, so the area it covered is repainted.
    control->Invalidate();
    controls_.erase(it);
    if (control->windowed_) {
        auto* w = static_cast<TWinControl*>(control);
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
        // While this control is being destroyed, the child's handle is not destroyed here.
        if (!ComponentState().Contains(csDestroying)) w->DestroyHandle();
    }
    control->parent_ = nullptr;
    // During destruction no list-change notification or realign is sent.
    if (!ComponentState().Contains(csDestroying)) {
        Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(control), 0);
        if (control->Align() != alNone) Realign();
    }
}

// Walks up from control through its parents; a control counts as containing itself.
bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c != nullptr; c = c->Parent())
        if (c == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls) const {
    // Searched from the last child added, so the topmost child of overlapping ones is hit first.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (c->windowed_ && !allowWinControls) continue;
        if (!c->Visible() || (!c->Enabled() && !allowDisabled)) continue;
        // The rectangle is half-open: a child at left 10 with width 5 covers X from 10 through 14.
        if (p.X >= c->left_ && p.Y >= c->top_ && p.X < c->left_ + c->width_ && p.Y < c->top_ + c->height_) {
            LPARAM at = MAKELPARAM(p.X - c->left_, p.Y - c->top_);
            // The child gets the point in its own coordinates. A zero answer lets the search
            // continue to the children beneath.
            if (c->Perform(CM_HITTEST, 0, at) != 0) return c;
        }
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& message) {
    // Stops at the first child that sets a nonzero Result.
    for (size_t i = 0; i < controls_.size(); ++i) {
        controls_[i]->WindowProc(message);
        if (message.Result != 0) return;
    }
}

TWinControl* TWinControl::Root() {
    TWinControl* c = this;
    while (c->Parent() != nullptr) c = c->Parent();
    return c;
}

// ---- notifications from child windows ----

void TWinControl::ReflectToChild(TMessage& message, HWND child) {
    TWinControl* target = FindControl(child);
    // When no control other than this one is found for the child window, the message gets default
    // handling instead of being reflected.
    if (target == nullptr || target == this) {
        DefaultHandler(message);
        return;
    }
    // The reflected message number is CN_BASE plus the original, and the child's answer becomes
    // this message's result.
    message.Result = target->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
}

bool TWinControl::RouteChildMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_COMMAND:
        // A nonzero LParam is the control that sent the command; zero goes to menu item dispatch.
        if (message.LParam != 0) {
            ReflectToChild(message, reinterpret_cast<HWND>(message.LParam));
            return true;
        }
        return DispatchMenuItemMessage(message);
    case WM_MENUCHAR: return DispatchMenuItemMessage(message);
    case WM_INITMENUPOPUP:
        DefaultHandler(message);
        // Default handling runs before the menu items are offered the message, and the message
        // always counts as handled.
        DispatchMenuItemMessage(message);
        return true;
    case WM_NOTIFY:
        ReflectToChild(message, reinterpret_cast<NMHDR*>(message.LParam)->hwndFrom);
        return true;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
        if (dis->CtlType != ODT_MENU) {
            ReflectToChild(message, dis->hwndItem);
            return true;
        }
        return DispatchMenuItemMessage(message);
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
        if (mis->CtlType != ODT_MENU && handle_ != nullptr) {
            // The measure structure carries no window handle, so the child is looked up by its
            // control ID, which needs this window's handle.
            ReflectToChild(message, GetDlgItem(handle_, static_cast<int>(mis->CtlID)));
            return true;
        }
        // A non-menu item that arrives while there is no window is reported as unhandled.
        return mis->CtlType == ODT_MENU && DispatchMenuItemMessage(message);
    }
    case WM_DELETEITEM:
        ReflectToChild(message, reinterpret_cast<DELETEITEMSTRUCT*>(message.LParam)->hwndItem);
        return true;
    case WM_COMPAREITEM:
        ReflectToChild(message, reinterpret_cast<COMPAREITEMSTRUCT*>(message.LParam)->hwndItem);
        return true;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
        // A zero LParam is not from a child control, so the message is left unhandled.
        if (message.LParam == 0) return false;
        ReflectToChild(message, reinterpret_cast<HWND>(message.LParam));
        return true;
    default: return false;
    }
}
