// TWinControl: bounds, and the alignment of the children within the client area.
#include "framework/controls/WinControl.h"

#include <vector>

void TWinControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // Computed before the fields are overwritten, because it compares the new size with the old
    // one.
    bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // A minimized window is not moved, but the stored bounds still take the new values.
    if (handle_ != nullptr && !IsIconic(handle_))
        SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // An aligned child that moves makes its parent lay out again. When the parent is already
    // aligning, the alignLevel_ guard in AlignControls stops the recursion.
    if (Parent() != nullptr && Align() != alNone) Parent()->Realign();
    // A control without a window gets no WM_SIZE to trigger Realign, so after a resize its
    // children are realigned here directly.
    if (resized && handle_ == nullptr) Realign();
}

void TWinControl::UpdateBoundsFromWindow() {
    if (handle_ == nullptr || IsIconic(handle_)) return;
    RECT r;
    GetWindowRect(handle_, &r);
    if (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(nullptr, GetParent(handle_), reinterpret_cast<POINT*>(&r), 2);
    left_ = r.left;
    top_ = r.top;
    width_ = r.right - r.left;
    height_ = r.bottom - r.top;
}

void TWinControl::Realign() {
    // No layout is done while the control is loading or being destroyed.
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    TRect r = ClientRect();
    AlignControls(r);
}

void TWinControl::AlignControls(TRect& rect) {
    // Makes the method non-reentrant: a nested call made while the children are being moved
    // returns at once.
    if (alignLevel_ > 0) return;
    ++alignLevel_;
    try {
        // All alTop children are placed first, then alBottom, alLeft, alRight and alClient, each
        // taking space from what is left. Example: in a 200x100 client, a top child of height 20
        // gets (0,0,200,20) and rect.Top becomes 20. A left child of width 50 then gets
        // (0,20,50,80), and an alClient child gets (50,20,150,80).
        for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
            // Iterates over a copy, so a SetBounds handler that adds or removes children cannot
            // invalidate the loop.
            for (TControl* c : std::vector<TControl*>(controls_)) {
                if (c->Align() != a || !c->Visible()) continue;
                switch (a) {
                case alTop:
                    c->SetBounds(rect.Left, rect.Top, rect.Width(), c->height_);
                    rect.Top += c->height_;
                    break;
                case alBottom:
                    c->SetBounds(rect.Left, rect.Bottom - c->height_, rect.Width(), c->height_);
                    rect.Bottom -= c->height_;
                    break;
                case alLeft:
                    c->SetBounds(rect.Left, rect.Top, c->width_, rect.Height());
                    rect.Left += c->width_;
                    break;
                case alRight:
                    c->SetBounds(rect.Right - c->width_, rect.Top, c->width_, rect.Height());
                    rect.Right -= c->width_;
                    break;
                // Only alClient reaches this case. Several alClient children all receive the same
                // remaining rectangle.
                default: c->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height()); break;
                }
            }
        }
    } catch (...) {
        // Restores the level before rethrowing, so later realigns are not blocked for good.
        --alignLevel_;
        throw;
    }
    --alignLevel_;
}

bool TWinControl::RouteBoundsMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
        DefaultHandler(message);
        // Refreshes the stored bounds after the window has been moved or sized by any means.
        UpdateBoundsFromWindow();
        return true;
    case WM_SIZE:
        DefaultHandler(message);
        Realign();
        return true;
    // False tells the caller the message was not handled here.
    default: return false;
    }
}
