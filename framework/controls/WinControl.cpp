// TWinControl: construction, the window's life, the properties a window reflects, and WndProc,
// which hands each message to the part that handles its concern:
//   WinControlChildren.cpp  the children and the notifications reflected to them
//   WinControlFocus.cpp     tab order and focus
//   WinControlAlign.cpp     bounds and the alignment of children
//   WinControlPaint.cpp     painting and colours
//   WinControlKeys.cpp      key routing and dialog keys
//   WinControlMouse.cpp     the mouse, the cursor and context menus
#include "framework/controls/WinControl.h"

#include <algorithm>

#include "framework/controls/ControlInternals.h"
#include "framework/rtl/Format.h"

using namespace fv_controls;

namespace {

// Hands out child window ids from 0x0100 to 0xFFFF in turn. next runs 1, 2, … 0xFF00 and then
// wraps, since 0xFF00 % 0xFF00 + 1 is 1 again; the first call returns 0x0100.
UINT NextChildId() {
    static UINT next = 0;
    next = next % 0xFF00 + 1;
    return next + 0x00FF;
}

}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    windowed_ = true;
    controlStyle_.Exclude(csClickEvents);
}

void TWinControl::BeforeDestruction() {
    // The focus is let go of without CM_EXIT: no focus event reaches a control on its way out.
    TWinControl* root = Root();
    // The root's focused control is cleared when it lies inside this control, so the root holds no
    // pointer to a control being freed.
    if (root->focusedControl_ != nullptr && ContainsControl(root->focusedControl_)) root->focusedControl_ = nullptr;
    // Windows go before TControl's own teardown, and DestroyHandle takes the children's first.
    DestroyHandle();
    TControl::BeforeDestruction();
}

bool TWinControl::BeingDestroyed() const {
    for (const TControl* c = this; c != nullptr; c = c->Parent())
        if (c->ComponentState().Contains(csDestroying)) return true;
    return false;
}

TWinControl::~TWinControl() {
    // A window and a parent are left here only when a constructor raised.
    DestroyHandle();
    // Children are owned elsewhere (the form): they are only let go of here.
    for (TControl* c : controls_) c->parent_ = nullptr;
    controls_.clear();
    tabList_.clear();
    if (Parent() != nullptr) Parent()->RemoveControl(this);
}

void TWinControl::Publish(TPublisher<TWinControl>& p) {
    p.Property(L"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
    p.Property(L"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
    p.Event(L"OnEnter", &TWinControl::OnEnter);
    p.Event(L"OnExit", &TWinControl::OnExit);
    p.Event(L"OnKeyDown", &TWinControl::OnKeyDown);
    p.Event(L"OnKeyPress", &TWinControl::OnKeyPress);
    p.Event(L"OnKeyUp", &TWinControl::OnKeyUp);
}

// ---- window life ----

HWND TWinControl::Handle() {
    if (handle_ == nullptr) CreateHandle();
    return handle_;
}

void TWinControl::CreateHandle() {
    if (handle_ != nullptr || BeingDestroyed()) return;
    // The parent's window comes first because the child's WndParent is taken from it. Making it
    // may create this window too, through the parent's CreateChildHandles, which the next line
    // checks.
    if (Parent() != nullptr) Parent()->Handle();
    if (handle_ != nullptr) return;  // the parent made it with its children
    CreateWnd();
    ApplyFont();
    if (CreatesChildHandles()) CreateChildHandles();
    CreateHandleDone();
    // While loading, alignment waits for Loaded, which realigns once every child exists.
    if (!ComponentState().Contains(csLoading)) Realign();
    NotifyWindowCreated(this);
}

void TWinControl::CreateChildHandles() {
    // Only windowed children are in tabList_; those that already have a window are left as they
    // are.
    for (TWinControl* child : tabList_)
        if (child->handle_ == nullptr) child->CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = text_;
    params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (controlStyle_.Contains(csAcceptsControls)) params.Style |= WS_CLIPCHILDREN;
    if (Visible()) params.Style |= WS_VISIBLE;
    if (!Enabled()) params.Style |= WS_DISABLED;
    if (tabStop_) params.Style |= WS_TABSTOP;
    params.X = left_;
    params.Y = top_;
    params.Width = width_;
    params.Height = height_;
    // A child takes its framework parent's window when one exists, otherwise the foreign window
    // set by SetParentWindow. A null here makes CreateWnd raise for a WS_CHILD style.
    params.WndParent = Parent() != nullptr ? Parent()->handle_ : parentWindow_;
    params.ClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& params, const wchar_t* systemClassName) {
    params.SysClassName = systemClassName;
}

void TWinControl::CreateWnd() {
    TCreateParams params;
    CreateParams(params);
    if ((params.Style & WS_CHILD) && params.WndParent == nullptr)
        throw EInvalidOperation(Format(L"Control '%s' has no parent window", {Name()}));
    CreateWindowHandle(params);
    if (handle_ == nullptr)
        throw EOSError(Format(L"Error creating window of class %s (%d)",
                              {params.WinClassName, static_cast<int>(GetLastError())}));
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
    // The registered class's default procedure is kept for DefaultHandler; superclassed_ records
    // whether a system class was named.
    defWndProc_ = RegisterWindowClass(params);
    superclassed_ = !params.SysClassName.empty();
    // The previous creating control is restored afterwards, so a window made while another is
    // being created leaves the outer mark in place.
    TWinControl* previous = SetCreating(this);
    // Only child windows get a control id. For other windows the same argument would be a menu
    // handle, so null is passed.
    HMENU id = (params.Style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(NextChildId())) : nullptr;
    HWND h = CreateWindowExW(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(), params.Style,
                             params.X, params.Y, params.Width, params.Height, params.WndParent, id,
                             GetModuleHandleW(nullptr), params.Param);
    SetCreating(previous);
    // The window may already have been attached while CreateWindowExW ran; it is attached only
    // once.
    if (h != nullptr && handle_ == nullptr) AttachHandle(h);
}

void TWinControl::AttachHandle(HWND handle) {
    handle_ = handle;
    BindWindow(handle, this);
}

void TWinControl::DestroyWnd() {
    // The text is read back before the window goes, so CreateParams gives a recreated window the
    // same caption.
    text_ = GetText();
    if (handle_ != nullptr) DestroyWindow(handle_);
    handle_ = nullptr;
}

void TWinControl::DestroyHandle() {
    if (handle_ == nullptr) return;
    for (TWinControl* child : tabList_) child->DestroyHandle();
    DestroyWnd();
    appliedFont_.reset();
}

void TWinControl::RecreateWnd() {
    if (handle_ == nullptr) return;
    // Focus is remembered across the recreation and given back to the new window if the control
    // can still take it.
    bool focused = Focused();
    DestroyHandle();
    CreateHandle();
    if (focused && CanFocus()) ::SetFocus(handle_);
}

void TWinControl::SetParentWindow(HWND window) {
    if (window == parentWindow_) return;
    // A parentless control's window was made under the old parent window, so it is destroyed and
    // made again on next use. A control with a framework parent keeps its window.
    if (handle_ != nullptr && Parent() == nullptr) DestroyHandle();
    parentWindow_ = window;
}

void TWinControl::ApplyFont() {
    if (handle_ == nullptr) return;
    // A copy: the window keeps its font until it has the new one.
    auto font = std::make_unique<TFont>();
    font->Assign(*Font());
    ::SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
    appliedFont_ = std::move(font);
}

// ---- properties with windows ----

TRect TWinControl::ClientRect() const {
    // With a window, the client area comes from the system, borders excluded. Without one it is
    // taken as the whole bounds at the origin.
    if (handle_ != nullptr) {
        RECT r;
        GetClientRect(handle_, &r);
        return Rect(r.left, r.top, r.right, r.bottom);
    }
    return Rect(0, 0, width_, height_);
}

String TWinControl::GetText() const {
    if (handle_ == nullptr) return text_;
    int n = GetWindowTextLengthW(handle_);
    // The buffer has room for the terminator. For a caption OK, n is 2 and the buffer holds 3
    // characters; the string is then cut back to the 2 actually copied.
    String s(static_cast<size_t>(n) + 1, L'\0');
    n = GetWindowTextW(handle_, s.data(), n + 1);
    s.resize(static_cast<size_t>(std::max(n, 0)));
    return s;
}

void TWinControl::SetText(const String& text) {
    if (text == GetText()) return;
    text_ = text;
    if (handle_ != nullptr) SetWindowTextW(handle_, text.c_str());
    Perform(CM_TEXTCHANGED);
}

void TWinControl::SetVisible(bool visible) {
    if (visible == Visible()) return;
    TControl::SetVisible(visible);
    if (handle_ != nullptr && visible) CreateChildHandles();  // those that waited for the showing
    // An existing window is only shown or hidden, without moving, sizing, reordering or activating
    // it. Without a window, showing creates one once the parent has its window and loading is
    // over.
    if (handle_ != nullptr)
        SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                         (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    else if (visible && Parent() != nullptr && Parent()->HandleAllocated() &&
             !ComponentState().Contains(csLoading))
        CreateHandle();
}

void TWinControl::SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    TControl::SetEnabled(enabled);
    if (handle_ != nullptr) EnableWindow(handle_, enabled);
}

bool TWinControl::Showing() const {
    if (!Visible()) return false;
    if (Parent() != nullptr) return Parent()->Showing();
    // A parentless control in a foreign window shows when that window is visible; otherwise its
    // own window decides.
    if (parentWindow_ != nullptr) return IsWindowVisible(parentWindow_) != FALSE;
    return handle_ != nullptr && IsWindowVisible(handle_);
}

void TWinControl::Invalidate() {
    if (handle_ != nullptr) InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::Update() {
    if (handle_ != nullptr) UpdateWindow(handle_);
}

void TWinControl::ColorChanged() {
    // Dropping the brush makes BackgroundBrush build one in the new colour; children hear of the
    // change through CM_PARENTCOLORCHANGED.
    brush_.reset();
    Invalidate();
    TMessage m{CM_PARENTCOLORCHANGED, 0, 0, 0};
    for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->WindowProc(m);
}

void TWinControl::FontChanged() {
    ApplyFont();
    Invalidate();
    TMessage m{CM_PARENTFONTCHANGED, 0, 0, 0};
    for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->WindowProc(m);
}

void TWinControl::BiDiModeChanged() {
    TControl::BiDiModeChanged();
    TMessage m{CM_PARENTBIDIMODECHANGED, 0, 0, 0};
    for (size_t i = 0; i < controls_.size(); ++i) controls_[i]->WindowProc(m);
}

void TWinControl::Loaded() {
    TControl::Loaded();
    // Tab order values read from a description apply once all siblings exist.
    std::stable_sort(tabList_.begin(), tabList_.end(), [](TWinControl* a, TWinControl* b) {
        // An unset order (-1) sorts after every set one, and the stable sort keeps insertion order
        // among equals. For example, orders 2, -1, 0 become 0, 2, -1.
        auto key = [](TWinControl* c) { return c->tabOrderValue_ < 0 ? 0x7FFFFFFF : c->tabOrderValue_; };
        return key(a) < key(b);
    });
    Realign();
}

void TWinControl::Notification(TComponent* component, TOperation operation) {
    TControl::Notification(component, operation);
}

// ---- messages ----

void TWinControl::WndProc(TMessage& message) {
    // Each part answers its own messages; no message belongs to two of them.
    if (RouteMouseMessage(message) || RouteFocusMessage(message) || RouteBoundsMessage(message) ||
        RoutePaintMessage(message) || RouteChildMessage(message) || RouteKeyMessage(message))
        return;
    // This is reached only when none of the route parts answered.
    if (message.Msg == CM_RECREATEWND) {
        RecreateWnd();
        return;
    }
    TControl::WndProc(message);
}

void TWinControl::DefaultHandler(TMessage& message) {
    // Without a window the message is left unanswered and its Result unchanged.
    if (handle_ != nullptr)
        message.Result = CallWindowProcW(defWndProc_, handle_, message.Msg, message.WParam, message.LParam);
}
