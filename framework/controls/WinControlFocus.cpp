// TWinControl: tab order and focus. The root (a form, or the topmost control) tracks which
// descendant has the focus and tells the controls it leaves and enters.
#include "framework/controls/WinControl.h"

#include <algorithm>
#include <vector>

int TWinControl::TabOrder() const {
    // Returns -1 when there is no parent or the control is not in the parent's tab list.
    if (Parent() == nullptr) return -1;
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    // The value is stored even when it cannot be applied yet (no parent, or loading).
    tabOrderValue_ = order;
    if (Parent() == nullptr || ComponentState().Contains(csLoading)) return;
    auto& list = Parent()->tabList_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // A negative or too large order goes to the end: with three other controls, order 7 inserts at
    // 3.
    size_t at = order < 0 ? list.size() : std::min(static_cast<size_t>(order), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void TWinControl::SetTabStop(bool value) {
    if (value == tabStop_) return;
    tabStop_ = value;
    if (handle_ != nullptr) {
        LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE);
        // Keeps the window's WS_TABSTOP style in step with the flag.
        SetWindowLongPtrW(handle_, GWL_STYLE, value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED);
}

// Depth first: each control is followed by its own descendants, all in tab order.
std::vector<TWinControl*> TWinControl::GetTabOrderList() const {
    std::vector<TWinControl*> result;
    for (TWinControl* c : tabList_) {
        result.push_back(c);
        auto sub = c->GetTabOrderList();
        result.insert(result.end(), sub.begin(), sub.end());
    }
    return result;
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const {
    auto list = GetTabOrderList();
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), current);
    // For an unknown current, the start is chosen so that the first step lands on index 0 going
    // forward or n-1 going back. For example, with n=4 forward, start 3 and step 1 give 0.
    int start = it == list.end() ? (forward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    for (int step = 1; step <= n; ++step) {
        // Adding n before the second modulo keeps backward indices non-negative: start 0, step 1
        // gives (-1 % 4 + 4) % 4 = 3.
        int i = ((forward ? start + step : start - step) % n + n) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        // Coming back round to current ends the search without choosing it.
        if (c == current) break;
        if (c->CanFocus() && (!checkTabStop || c->TabStop())) return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    if (TWinControl* next = FindNextControl(current, forward, checkTabStop)) next->SetFocus();
}

bool TWinControl::CanFocus() const {
    // Focusable only when this control and every ancestor are visible and enabled.
    for (const TControl* c = this; c != nullptr; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const { return handle_ != nullptr && GetFocus() == handle_; }

void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation(L"Cannot focus a disabled or invisible window");
    ::SetFocus(Handle());
}

void TWinControl::FocusChanged(TWinControl* control) { SetFocusedControl(control); }

void TWinControl::SetFocusedControl(TWinControl* control) {
    TWinControl* old = focusedControl_;
    if (old == control) return;
    // The root focusing itself is stored as no focused control.
    if (control == this) control = nullptr;
    if (old != nullptr) {
        try {
            // CM_EXIT goes to the old control and its ancestors below this one. It stops at the
            // first ancestor that also contains the new control, since that ancestor keeps the
            // focus.
            for (TWinControl* c = old; c != nullptr && c != this; c = c->Parent()) {
                if (control != nullptr && c->ContainsControl(control)) break;
                c->Perform(CM_EXIT);
            }
        } catch (...) {
            // The control refused to let the focus go: it gets it back.
            focusedControl_ = old;
            // Focus is returned to the old control only if it still has a window and can take
            // focus.
            if (old->HandleAllocated() && old->CanFocus()) ::SetFocus(old->handle_);
            throw;
        }
    }
    focusedControl_ = control;
    if (control != nullptr) {
        std::vector<TWinControl*> entered;
        // Collects the new control and its ancestors up to the first one that already held the
        // focus. The loop below enters them outermost first.
        for (TWinControl* c = control; c != nullptr && c != this; c = c->Parent()) {
            if (old != nullptr && c->ContainsControl(old)) break;
            entered.push_back(c);
        }
        for (auto it = entered.rbegin(); it != entered.rend(); ++it) {
            if (focusedControl_ != control) return;  // an OnEnter moved the focus on
            (*it)->Perform(CM_ENTER);
        }
    }
    // Sent after the focus has settled; RouteFocusMessage broadcasts it to the children.
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

bool TWinControl::RouteFocusMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_SETFOCUS:
        DefaultHandler(message);
        // The root records which descendant now has the focus, unless this control is being
        // destroyed.
        if (!BeingDestroyed()) Root()->FocusChanged(this);
        return true;
    case CM_FOCUSCHANGED:
        Broadcast(message);
        // Reset after broadcasting, so the sender always gets 0 whichever child answered.
        message.Result = 0;
        return true;
    case CM_ENTER: DoEnter(); return true;
    case CM_EXIT: DoExit(); return true;
    default: return false;
    }
}
