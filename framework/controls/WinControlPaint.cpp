// TWinControl: painting (the window, then the windowless children over it), the background, and
// the colours a child window asks its parent for (WM_CTLCOLOR*, answered by the child control).
#include "framework/controls/WinControl.h"

#include <algorithm>

#include "framework/controls/ControlInternals.h"

using namespace fv_controls;

HBRUSH TWinControl::BackgroundBrush() {
    if (!brush_ || brushColor_ != Color()) {
        brush_.reset(CreateSolidBrush(ColorToRGB(Color())));
        brushColor_ = Color();
    }
    return brush_.get();
}

void TWinControl::PaintWindow(HDC dc) {
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
    DefaultHandler(m);
}

void TWinControl::PaintControls(HDC dc) {
    RECT clip;
    int region = GetClipBox(dc, &clip);
    for (TControl* c : controls_) {
        if (c->windowed_ || !c->Visible()) continue;
        if (region != NULLREGION && region != ERROR) {
            RECT r{c->left_, c->top_, c->left_ + c->width_, c->top_ + c->height_}, common;
            if (!IntersectRect(&common, &r, &clip)) continue;
        }
        SavedDCState saved(dc);
        POINT origin;
        GetViewportOrgEx(dc, &origin);
        SetViewportOrgEx(dc, origin.x + c->left_, origin.y + c->top_, nullptr);
        IntersectClipRect(dc, 0, 0, c->width_, c->height_);
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
}

void TWinControl::PaintHandler(TMessage& message) {
    HDC dc = reinterpret_cast<HDC>(message.WParam);
    const bool hasGraphicChildren =
        std::any_of(controls_.begin(), controls_.end(), [](TControl* c) { return !c->windowed_ && c->Visible(); });
    if (superclassed_) {
        // The system control paints itself (into the given DC when there is one).
        DefaultHandler(message);
        if (!hasGraphicChildren) return;
        if (dc != nullptr) {
            PaintControls(dc);
        } else {
            const UniqueWindowDC own = ClientDC(handle_);
            PaintControls(own.get());
        }
        return;
    }
    // Without a DC from the sender this is the window's own paint, ended however painting ends.
    UniquePaintDC own;
    if (dc == nullptr) {
        own = BeginPaintDC(handle_);
        dc = own.get();
    }
    {
        SavedDCState saved(dc);
        PaintWindow(dc);
    }
    PaintControls(dc);
}

void TWinControl::PaintTo(HDC dc, int x, int y) {
    Handle();
    SavedDCState saved(dc);
    POINT origin;
    GetViewportOrgEx(dc, &origin);
    SetViewportOrgEx(dc, origin.x + x, origin.y + y, nullptr);
    TRect client = ClientRect();
    IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    for (TControl* c : controls_) {
        if (!c->windowed_ || !c->Visible()) continue;
        static_cast<TWinControl*>(c)->PaintTo(dc, c->left_, c->top_);
    }
}

bool TWinControl::RoutePaintMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_PAINT: PaintHandler(message); return true;
    case WM_ERASEBKGND: {
        if (superclassed_) return false;
        RECT r{0, 0, width_, height_};  // the control's own size while it has no window
        if (handle_ != nullptr) GetClientRect(handle_, &r);
        FillRect(reinterpret_cast<HDC>(message.WParam), &r, BackgroundBrush());
        message.Result = 1;
        return true;
    }
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        SetBkColor(dc, ColorToRGB(Color()));
        message.Result = reinterpret_cast<LRESULT>(BackgroundBrush());
        return true;
    }
    default: return IsCtlColor(message.Msg) && ReflectCtlColor(message);
    }
}

bool TWinControl::ReflectCtlColor(TMessage& message) {
    // The colour of a child window (or of an inner window of a child control, such as a combo
    // box's field and list) is answered by that control.
    HWND child = reinterpret_cast<HWND>(message.LParam);
    TWinControl* target = nullptr;
    for (HWND h = child; h != nullptr && h != GetParent(handle_); h = GetParent(h)) {
        target = FindControl(h);
        if (target != nullptr) break;
    }
    if (target == nullptr || (target == this && child == handle_)) return false;
    message.Result = target->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
    return true;
}
