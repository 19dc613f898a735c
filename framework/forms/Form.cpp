/*
 * Implements TCustomForm, a top-level or embedded window whose outer size, style and placement
 * follow its border, icon, position and state settings. A form is read from its stored description
 * under csCreating, bound, handed OnCreate, and only then shown if the description asked for it,
 * since SetVisible only records showPending_ while loading. clientWidth_ and clientHeight_ hold a
 * requested client size until CreateWnd makes it real; FrameSize turns client sizes into outer
 * ones before that. ShowModal disables the thread's other windows and pumps messages until
 * modalResult_ is set, while Close, CloseModal, Release and CM_RELEASE decide whether the form
 * hides or is freed. The menu, active control and scroll offset are shared state kept in step by
 * the setters, Notification and the message handler.
 */
#include "framework/forms/Form.h"

#include <algorithm>

#include "framework/classes/ComponentResource.h"
#include "framework/controls/ControlsScope.h"
#include "framework/forms/Application.h"
#include "framework/forms/ApplicationScope.h"
#include "framework/rtl/CallbackError.h"
#include "framework/rtl/Format.h"

namespace {

// The desktop area not covered by task bars, in screen coordinates; if the query fails, the whole
// primary screen is used instead.
TRect WorkArea() {
    RECT r;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0))
        r = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return Rect(r.left, r.top, r.right, r.bottom);
}

// State shared with CollectEnabled through EnumThreadWindows: Except is the modal form's own
// window, Windows gathers the ones to disable, and Error keeps a failure raised inside the
// callback so ShowModal can raise it again after the enumeration.
struct DisabledWindows {
    HWND Except;
    std::vector<HWND> Windows;
    TCallbackError Error;
};

// Only visible, enabled windows are collected, so a window that was already disabled stays
// disabled when ShowModal re-enables its list.
BOOL CALLBACK CollectEnabled(HWND window, LPARAM param) {
    auto* d = reinterpret_cast<DisabledWindows*>(param);
    return d->Error.Run([&] {
        if (window != d->Except && IsWindowVisible(window) && IsWindowEnabled(window)) d->Windows.push_back(window);
        return true;
    });
}

}  // namespace

// Walks the Parent links up to the root, so a form embedded in another form yields the outermost
// form; null when the root is not a form or when control is null.
TCustomForm* GetParentForm(TControl* control) {
    if (control == nullptr) return nullptr;
    TControl* root = control;
    while (root->Parent() != nullptr) root = root->Parent();
    return dynamic_cast<TCustomForm*>(root);
}

// TControl::SetVisible is called directly so that the form's own SetVisible (placement, OnShow,
// showPending_) does not run on a form still being built; with no window yet, SetBounds leaves the
// outer size at 320 x 240 and no client size requested.
TCustomForm::TCustomForm(TComponent* owner) : TCustomControl(owner) {
    TControl::SetVisible(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    Font()->SetSize(8);
    Screen().AddForm(this);
}

// The modal flag is set first so that a ShowModal loop running on this form stops touching its
// members; OnDestroy then runs while everything still exists, and the menu is let go before the
// base class frees the owned components.
void TCustomForm::BeforeDestruction() {
    if (destroyedFlag_ != nullptr) *destroyedFlag_ = true;
    if (OnDestroy) Guarded(this, [this] { OnDestroy(this); });
    ReleaseMenu();
    TCustomControl::BeforeDestruction();
}

// The menu may be one of the components freed next, and a form being freed hears of none of them:
// it lets go of its menu first, so that nothing reaches the menu afterwards.
void TCustomForm::ReleaseMenu() {
    if (menu_ == nullptr) return;
    // DestroyWindow destroys a menu still attached to the window, so the bar is detached first and
    // the menu component keeps its handle.
    if (HWND h = HandleIfAllocated(); h != nullptr && GetMenu(h) != nullptr) ::SetMenu(h, nullptr);
    menu_->SetWindowHandle(nullptr);
    // Without this, freeing the menu later would call Notification on a form that is already gone.
    menu_->RemoveFreeNotification(this);
    menu_ = nullptr;
}

TCustomForm::~TCustomForm() {
    // Normally menu_ is already null here, since BeforeDestruction released it.
    if (menu_ != nullptr) menu_->SetWindowHandle(nullptr);
    if (TApplicationScope* scope = TApplicationScope::Current()) scope->FormDestroyed(this);
}

// Registers what the stored description may set; the defaults given match the field initialisers
// in the header, while Caption, the client size, Menu and ActiveControl have none.
void TCustomForm::Publish(TPublisher<TCustomForm>& p) {
    p.Property(L"Caption", &TCustomForm::Caption, &TCustomForm::SetCaption);
    p.Property(L"ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth);
    p.Property(L"ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight);
    p.Property(L"BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
    p.Property(L"BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    p.Property(L"Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
    p.Property(L"FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
    p.Property(L"WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal);
    p.Property(L"KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
    p.Property(L"AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll).Default(false);
    p.Property(L"Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
    p.Property(L"ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
    p.Event(L"OnCreate", &TCustomForm::OnCreate);
    p.Event(L"OnShow", &TCustomForm::OnShow);
    p.Event(L"OnHide", &TCustomForm::OnHide);
    p.Event(L"OnActivate", &TCustomForm::OnActivate);
    p.Event(L"OnDeactivate", &TCustomForm::OnDeactivate);
    p.Event(L"OnClose", &TCustomForm::OnClose);
    p.Event(L"OnCloseQuery", &TCustomForm::OnCloseQuery);
    p.Event(L"OnDestroy", &TCustomForm::OnDestroy);
    p.Event(L"OnPaint", &TCustomForm::OnPaint);
}

// ---- reading ----

// Holds csCreating on the form while it lives, so that reading or binding that raises clears it too.
class TCustomForm::TCreatingState {
public:
    explicit TCreatingState(TCustomForm& form) : form_(form) { form_.SetCreatingState(true); }
    ~TCreatingState() { form_.SetCreatingState(false); }
    TCreatingState(const TCreatingState&) = delete;
    TCreatingState& operator=(const TCreatingState&) = delete;

private:
    TCustomForm& form_;
};

// The inner block ends csCreating before OnCreate, so handlers run with every member bound; if
// reading or bind raises, OnCreate never runs. A Visible = True read from the description only set
// showPending_, so the form is shown here, after OnCreate.
void TCustomForm::ReadForm(const std::function<void()>& bind) {
    {
        TCreatingState creating(*this);
        ReadComponentResource(this, ClassName());
        if (bind) bind();
    }
    DoCreate();
    if (showPending_) {
        showPending_ = false;
        Show();
    }
}

void TCustomForm::BindError(const wchar_t* name) const {
    // For example a missing L"Button1" in TForm1 raises "Component Button1 not found in TForm1".
    throw EComponentError(Format(L"Component %s not found in %s", {String(name), ClassName()}));
}

void TCustomForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}

void TCustomForm::Loaded() { TCustomControl::Loaded(); }

// ---- window ----

DWORD TCustomForm::WindowStyle(DWORD* exStyle) const {
    // Both clip styles are always set. A top-level bsSizeable form with the default icons yields
    // WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX and no extended
    // style; bsSingle and bsSizeable carry no WS_POPUP and so are overlapped windows.
    DWORD style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    DWORD ex = 0;
    // A form placed on another control is a borderless child window of it.
    if (Parent() != nullptr) {
        if (!Enabled()) style |= WS_DISABLED;
        if (exStyle != nullptr) *exStyle = 0;
        return style | WS_CHILD;
    }
    switch (borderStyle_) {
    case bsNone: style |= WS_POPUP; break;
    case bsSingle: style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
        style |= WS_POPUP | WS_CAPTION;
        ex |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    case bsToolWindow:
        style |= WS_CAPTION;
        ex |= WS_EX_TOOLWINDOW;
        break;
    case bsSizeToolWin:
        style |= WS_CAPTION | WS_THICKFRAME;
        ex |= WS_EX_TOOLWINDOW;
        break;
    }
    // bsNone never gets a system menu, and the minimise and maximise boxes exist only for bsSingle
    // and bsSizeable. The help button is added only when neither box is present, because Windows
    // does not combine WS_EX_CONTEXTHELP with those boxes.
    if (borderStyle_ != bsNone && borderIcons_.Contains(biSystemMenu)) {
        style |= WS_SYSMENU;
        const bool minMax = borderStyle_ == bsSingle || borderStyle_ == bsSizeable;
        if (minMax && borderIcons_.Contains(biMinimize)) style |= WS_MINIMIZEBOX;
        if (minMax && borderIcons_.Contains(biMaximize)) style |= WS_MAXIMIZEBOX;
        if (borderIcons_.Contains(biHelp) && !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) ex |= WS_EX_CONTEXTHELP;
    }
    if (formStyle_ == fsStayOnTop) ex |= WS_EX_TOPMOST;
    if (!Enabled()) style |= WS_DISABLED;
    if (exStyle != nullptr) *exStyle = ex;
    return style;
}

// How much the frame (caption, borders, menu bar) adds to the client size. A window answers
// for itself: whoever paints its frame (a skin answering WM_NCCALCSIZE) decides its size, so only
// a form without a window computes the frame its style will give.
TRect TCustomForm::FrameSize() const {
    // The result holds offsets from client to outer edges: Left and Top are zero or negative,
    // Right and Bottom zero or positive, so outer width = client width - Left + Right.
    // MapWindowPoints puts the client rectangle into screen coordinates so both rectangles can be
    // compared.
    if (HWND h = HandleIfAllocated()) {
        RECT window, client;
        GetWindowRect(h, &window);
        GetClientRect(h, &client);
        MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&client), 2);
        return Rect(window.left - client.left, window.top - client.top, window.right - client.right,
                    window.bottom - client.bottom);
    }
    DWORD ex = 0;
    DWORD style = WindowStyle(&ex);
    RECT r{0, 0, 100, 100};
    // The frame is measured on a 100 x 100 client; a menu bar counts only when the menu has items.
    // If the call gives {-8, -31, 108, 108}, the frame is (-8, -31, 8, 8).
    AdjustWindowRectEx(&r, style, menu_ != nullptr && menu_->Items()->Count() > 0, ex);
    return Rect(r.left, r.top, r.right - 100, r.bottom - 100);
}

HWND TCustomForm::OwnerWindow() const {
    // A top-level form other than the main form is owned by the main form's window, which keeps it
    // above that window and minimises it along with it; the main form itself has no owner.
    TCustomForm* main = Application().MainForm();
    if (main != nullptr && main != this && main->HandleAllocated()) return main->HandleIfAllocated();
    return nullptr;
}

void TCustomForm::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    params.Style = WindowStyle(&params.ExStyle);
    if (Parent() == nullptr) params.WndParent = OwnerWindow();
    params.ClassStyle = CS_DBLCLKS;
    TRect frame = FrameSize();
    // With frame (-8, -31, 8, 8) and a requested client width of 300, the window is made 300 + 8 +
    // 8 = 316 wide.
    if (clientWidth_ >= 0) params.Width = clientWidth_ - frame.Left + frame.Right;
    if (clientHeight_ >= 0) params.Height = clientHeight_ - frame.Top + frame.Bottom;
    // CW_USEDEFAULT lets Windows choose the position, the size or both; poDefault asks for both.
    if (position_ == poDefault || position_ == poDefaultPosOnly) params.X = params.Y = CW_USEDEFAULT;
    if (position_ == poDefault || position_ == poDefaultSizeOnly) params.Width = params.Height = CW_USEDEFAULT;
}

void TCustomForm::DestroyWnd() {
    // The menu bar belongs to the menu component: the window must not take it along.
    if (HWND h = HandleIfAllocated(); h != nullptr && GetMenu(h) != nullptr) ::SetMenu(h, nullptr);
    // The menu stops addressing a window that is about to vanish; CreateWnd hands the new one
    // back.
    if (menu_ != nullptr) menu_->SetWindowHandle(nullptr);
    TCustomControl::DestroyWnd();
}

void TCustomForm::CreateWnd() {
    TCustomControl::CreateWnd();
    // Brings the stored bounds in line with the window actually made, which may differ from what
    // was asked (CW_USEDEFAULT, for instance).
    UpdateBoundsFromWindow();
    if (menu_ != nullptr) {
        ::SetMenu(HandleIfAllocated(), menu_->Handle());
        menu_->SetWindowHandle(HandleIfAllocated());
    }
    // The menu bar may wrap: the client size is checked against the window made.
    if (clientWidth_ >= 0 || clientHeight_ >= 0) {
        RECT r;
        GetClientRect(HandleIfAllocated(), &r);
        // For example, a requested client height of 200 that came out 181 because the menu bar
        // wrapped onto two rows gives dh = 19, and the window grows by 19.
        int dw = clientWidth_ >= 0 ? clientWidth_ - r.right : 0;
        int dh = clientHeight_ >= 0 ? clientHeight_ - r.bottom : 0;
        if (dw != 0 || dh != 0)
            SetWindowPos(HandleIfAllocated(), nullptr, 0, 0, width_ + dw, height_ + dh,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Once applied, the request is dropped, so later client sizes come from the real window.
        clientWidth_ = clientHeight_ = -1;
    }
}

TRect TCustomForm::ClientRect() const {
    if (HandleIfAllocated() != nullptr) return TCustomControl::ClientRect();
    TRect frame = FrameSize();
    // Without a window, a requested client size wins; otherwise it is derived from the outer size:
    // width_ 320 with frame Left -8 and Right 8 gives 304. Negative results are clamped to zero.
    int w = clientWidth_ >= 0 ? clientWidth_ : width_ + frame.Left - frame.Right;
    int h = clientHeight_ >= 0 ? clientHeight_ : height_ + frame.Top - frame.Bottom;
    return Rect(0, 0, std::max(w, 0), std::max(h, 0));
}

void TCustomForm::SetBounds(int left, int top, int width, int height) {
    // Before the window exists, a new outer size on an axis cancels the client size requested for
    // that axis, so CreateParams and CreateWnd do not apply the old request; the client setters
    // call the base SetBounds to keep theirs.
    if (HandleIfAllocated() == nullptr) {
        if (width != width_) clientWidth_ = -1;
        if (height != height_) clientHeight_ = -1;
    }
    TCustomControl::SetBounds(left, top, width, height);
}

void TCustomForm::SetClientWidth(int value) {
    if (HandleIfAllocated() != nullptr) {
        // With a window, the outer width changes by the client difference: width_ 320, client 304
        // and value 400 give 416.
        SetBounds(left_, top_, width_ + value - ClientWidth(), height_);
        return;
    }
    TRect frame = FrameSize();
    TCustomControl::SetBounds(left_, top_, value - frame.Left + frame.Right, height_);
    clientWidth_ = value;
}

void TCustomForm::SetClientHeight(int value) {
    if (HandleIfAllocated() != nullptr) {
        SetBounds(left_, top_, width_, height_ + value - ClientHeight());
        return;
    }
    TRect frame = FrameSize();
    TCustomControl::SetBounds(left_, top_, width_, value - frame.Top + frame.Bottom);
    clientHeight_ = value;
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    if (value == borderStyle_) return;
    // The client rectangle is taken before the style changes, since FrameSize follows
    // borderStyle_; without a window, a requested client size is kept under the new border, while
    // a form with none keeps its outer size.
    TRect client = ClientRect();
    borderStyle_ = value;
    if (HandleIfAllocated() == nullptr) {
        if (clientWidth_ < 0 && clientHeight_ < 0) return;
        SetClientWidth(client.Width());
        SetClientHeight(client.Height());
        return;
    }
    // Window styles of this kind only take effect on a new window.
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
    if (value == borderIcons_) return;
    borderIcons_ = value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle value) {
    if (value == formStyle_) return;
    formStyle_ = value;
    // Topmost can be switched on the living window; without one, WindowStyle sets WS_EX_TOPMOST at
    // creation.
    if (HWND h = HandleIfAllocated())
        SetWindowPos(h, value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TWindowState TCustomForm::WindowState() const {
    HWND h = HandleIfAllocated();
    // While shown, the state comes from the window, so a user's minimise or maximise is reported;
    // otherwise the stored value is returned.
    if (h == nullptr || !Visible()) return windowState_;
    if (IsIconic(h)) return wsMinimized;
    if (IsZoomed(h)) return wsMaximized;
    return wsNormal;
}

void TCustomForm::SetWindowState(TWindowState value) {
    windowState_ = value;
    // A hidden or windowless form only stores the state; SetVisible shows the window in it later.
    if (HandleIfAllocated() != nullptr && Visible()) ApplyWindowState();
}

void TCustomForm::ApplyWindowState() {
    // Indexed by the enum order wsNormal, wsMinimized, wsMaximized.
    static const int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
    ShowWindow(HandleIfAllocated(), commands[windowState_]);
}

void TCustomForm::SetMenu(TMainMenu* menu) {
    if (menu == menu_) return;
    // The free notification moves from the old menu to the new one, so Notification clears menu_
    // when the menu in use is freed.
    if (menu_ != nullptr) {
        menu_->SetWindowHandle(nullptr);
        menu_->RemoveFreeNotification(this);
    }
    menu_ = menu;
    if (menu_ != nullptr) menu_->FreeNotification(this);
    if (HWND h = HandleIfAllocated()) {
        ::SetMenu(h, menu_ != nullptr ? menu_->Handle() : nullptr);
        if (menu_ != nullptr) menu_->SetWindowHandle(h);
    }
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_) return;
    // Only a control inside the form, other than the form itself, may become active; null clears
    // it.
    if (control != nullptr && (control == this || !ContainsControl(control)))
        throw EInvalidOperation(L"Invalid control for the form's active control");
    activeControl_ = control;
    // Focus moves at once only on an active, loaded form; otherwise ActivateFocus gives the focus
    // to this control when the form is next activated.
    if (!ComponentState().Contains(csLoading) && active_ && control != nullptr && control->CanFocus())
        control->SetFocus();
}

void TCustomForm::SetAutoScroll(bool value) {
    autoScroll_ = value;
    // Turning AutoScroll off collapses both scroll ranges in UpdateScrollRange.
    UpdateScrollRange();
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == activeControl_) activeControl_ = nullptr;
    if (component == menu_) {
        menu_ = nullptr;
        // A form that is itself being destroyed leaves its window alone.
        if (HWND h = HandleIfAllocated(); h != nullptr && !ComponentState().Contains(csDestroying)) ::SetMenu(h, nullptr);
    }
}

// ---- showing and closing ----

void TCustomForm::PlaceWindow() {
    // Only the centring positions move the window here; every other position keeps the place set
    // by the window or by CreateParams.
    if (Parent() != nullptr) return;  // a child form stays where it was put
    HWND h = HandleIfAllocated();
    TRect area = WorkArea();
    TRect center = area;
    switch (position_) {
    case poScreenCenter:
    case poDesktopCenter: break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        TCustomForm* relative = position_ == poMainFormCenter ? Application().MainForm() : dynamic_cast<TCustomForm*>(Owner());
        // Without a suitable visible form to centre on, the form is centred in the work area.
        if (relative != nullptr && relative != this && relative->HandleAllocated() && relative->Visible())
            center = relative->BoundsRect();
        break;
    }
    default: return;
    }
    // For a work area of 1920 x 1040 at the origin and a form 400 wide, x = (1920 - 400) / 2 =
    // 760.
    int x = center.Left + (center.Width() - width_) / 2;
    int y = center.Top + (center.Height() - height_) / 2;
    // The form is clamped into the work area; a form larger than the area is aligned on its left
    // and top edges, since the max is applied last.
    x = std::max(area.Left, std::min(x, area.Right - width_));
    y = std::max(area.Top, std::min(y, area.Bottom - height_));
    SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateBoundsFromWindow();
}

namespace {

// Holds a shown top-level form's drawing off while it lasts, then has the whole form repainted.
class TRedrawHeldOff {
public:
    TRedrawHeldOff(TCustomForm& form, bool sizeMoving) {
        // While the user drags the frame, a repaint of the whole form at every step would flicker.
        if (sizeMoving) return;
        HWND h = form.HandleIfAllocated();
        // Only a visible top-level window with at least one child is held off; anything else draws
        // as usual.
        if (h == nullptr || form.Parent() != nullptr || !IsWindowVisible(h) || GetWindow(h, GW_CHILD) == nullptr) return;
        window_ = h;
        SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    }
    ~TRedrawHeldOff() {
        // The window may have been destroyed while drawing was held off.
        if (window_ == nullptr || !IsWindow(window_)) return;
        SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    TRedrawHeldOff(const TRedrawHeldOff&) = delete;
    TRedrawHeldOff& operator=(const TRedrawHeldOff&) = delete;

private:
    HWND window_ = nullptr;
};

}  // namespace

void TCustomForm::Show() {
    SetVisible(true);
    if (HWND h = HandleIfAllocated()) {
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // Only an enabled top-level window is brought to the foreground, so a form disabled by a
        // modal form does not take the foreground from it.
        if (Parent() == nullptr && IsWindowEnabled(h)) SetForegroundWindow(h);
    }
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::SetVisible(bool visible) {
    // While loading, the wish is only recorded; ReadForm shows the form after OnCreate.
    if (ComponentState().Contains(csLoading)) {
        showPending_ = visible;
        return;
    }
    if (visible == Visible()) return;
    if (visible) {
        // Handle creates the window if needed, since PlaceWindow and ShowWindow work on it.
        HWND h = Handle();
        PlaceWindow();
        // With no active control chosen, the first one FindNextControl finds gets the focus on
        // activation.
        if (activeControl_ == nullptr) activeControl_ = FindNextControl(nullptr, true, true);
        // Visible is set before OnShow so the handler sees the form as visible and may hide it
        // again.
        TControl::SetVisible(true);
        DoShow();
        if (!Visible()) return;  // OnShow hid it again
        // Indexed by the enum order wsNormal, wsMinimized, wsMaximized.
        static const int commands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
        ShowWindow(h, commands[windowState_]);
        UpdateScrollRange();
    } else {
        // OnHide runs while the form is still visible.
        DoHide();
        TControl::SetVisible(false);
        if (HWND h = HandleIfAllocated()) ShowWindow(h, SW_HIDE);
    }
}

bool TCustomForm::Showing() const {
    // False when only the flag is set, for example before the window exists or while an ancestor
    // window is hidden.
    return Visible() && HandleIfAllocated() != nullptr && IsWindowVisible(HandleIfAllocated());
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    // The answer is true unless OnCloseQuery sets it to false.
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    // A modal form only records mrCancel; the ShowModal loop then runs CloseModal, which asks
    // OnCloseQuery.
    if (Modal()) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // Closing the main form ends the application, whatever OnClose chose other than caNone.
    if (Application().MainForm() == this) {
        Application().Terminate();
        return;
    }
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    // caFree is handled by Release.
    default: Release(); break;
    }
}

void TCustomForm::Release() {
    // A form on its way out is being freed already.
    if (ComponentState().Contains(csDestroying)) return;
    if (IsLocal())
        throw EInvalidOperation(Format(L"Form '%s' is a TLocal: only the end of its scope may free it", {Name()}));
    // The form is not freed here; TControlsScope frees it later, once CM_RELEASE has been handled.
    TControlsScope::Required().PostRelease(this);
}

void TCustomForm::CloseModal() {
    // Runs from the ShowModal loop once modalResult_ is set. A refusal from OnCloseQuery or caNone
    // from OnClose resets the result to mrNone, so the loop goes on; caFree releases the form;
    // caHide or caMinimize leave the result set, so the loop ends.
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    switch (action) {
    case caNone: modalResult_ = mrNone; break;
    case caFree: Release(); break;
    default: break;
    }
}

int TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || Modal())
        throw EInvalidOperation(L"Cannot make a visible window modal");
    // Mouse capture and a showing hint are dropped before other windows are disabled.
    if (GetCapture() != nullptr) ReleaseCapture();
    Application().CancelHint();
    // Handle creates the window so it can be excluded from the windows disabled.
    HWND self = Handle();
    HWND activeBefore = GetActiveWindow();
    DisabledWindows disabled{self, {}, {}};
    EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&disabled));
    // Any failure during collection is raised before a single window is disabled.
    disabled.Error.Rethrow();
    for (HWND w : disabled.Windows) EnableWindow(w, FALSE);

    // destroyed lives on this stack frame: BeforeDestruction sets it through destroyedFlag_, so
    // after the loop the code can tell the form has been freed and leave its members alone.
    // modalLevel_ points at a local only so that Modal answers true.
    bool destroyed = false;
    destroyedFlag_ = &destroyed;
    int level = 0;
    modalLevel_ = &level;
    modalResult_ = mrNone;
    // Runs on normal exit and on an exception; windows destroyed meanwhile are skipped, and the
    // form is hidden only if it still exists.
    auto restore = [&] {
        for (HWND w : disabled.Windows)
            if (IsWindow(w)) EnableWindow(w, TRUE);
        if (!destroyed) {
            destroyedFlag_ = nullptr;
            modalLevel_ = nullptr;
            Hide();
        }
        if (activeBefore != nullptr && IsWindow(activeBefore)) SetActiveWindow(activeBefore);
    };
    try {
        Show();
        while (true) {
            Application().HandleMessage();
            // The loop also ends when a release has been handled or the application is
            // terminating.
            if (destroyed || released_ || Application().Terminated()) break;
            if (modalResult_ != mrNone) {
                CloseModal();
                // A close refused by CloseModal leaves modalResult_ at mrNone and the loop goes
                // on.
                if (destroyed || modalResult_ != mrNone) break;
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    // A destroyed or released form always answers mrCancel.
    TModalResult result = destroyed || released_ ? mrCancel : modalResult_;
    restore();
    return result;
}

// ---- activation, focus and keys ----

void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::ActivateFocus() {
    // The stored active control gets the focus when it can take it; otherwise the first control
    // FindNextControl finds.
    if (activeControl_ != nullptr && activeControl_->CanFocus()) {
        if (!activeControl_->Focused()) ::SetFocus(activeControl_->Handle());
    } else if (TWinControl* first = FindNextControl(nullptr, true, true)) {
        ::SetFocus(first->Handle());
    }
}

void TCustomForm::FocusChanged(TWinControl* control) {
    TCustomControl::FocusChanged(control);
    // The last focused control is recorded so reactivation returns the focus to it; Screen's
    // active control is updated only while this form is the active one.
    if (control != nullptr && control != this) {
        activeControl_ = control;
        if (Screen().ActiveForm() == this) Screen().SetActiveControl(control);
    }
}

bool TCustomForm::PreviewKeyDown(Word& key, TShiftState shift) {
    // With KeyPreview on, the form's key handlers see a key before the focused control; a handler
    // that sets the key to 0 consumes it. PreviewKeyPress and PreviewKeyUp work the same way.
    if (!keyPreview_) return false;
    KeyDown(key, shift);
    return key == 0;
}

bool TCustomForm::PreviewKeyPress(wchar_t& key) {
    if (!keyPreview_) return false;
    KeyPress(key);
    return key == 0;
}

bool TCustomForm::PreviewKeyUp(Word& key, TShiftState shift) {
    if (!keyPreview_) return false;
    KeyUp(key, shift);
    return key == 0;
}

bool TCustomForm::IsShortCut(Word key, TShiftState shift) {
    // A form without a menu has no shortcuts.
    return menu_ != nullptr && menu_->IsShortCut(key, shift);
}

void TCustomForm::Paint() {
    if (OnPaint) OnPaint(this);
}

// ---- scrolling ----

void TCustomForm::UpdateScrollRange() {
    HWND h = HandleIfAllocated();
    if (h == nullptr) return;
    int right = 0;
    int bottom = 0;
    // The extent covers visible children with no alignment, measured without the current scroll
    // offset by adding scrollPos_ back.
    if (autoScroll_)
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (!c->Visible() || c->Align() != alNone) continue;
            right = std::max(right, c->Left() + c->Width() + scrollPos_.X);
            bottom = std::max(bottom, c->Top() + c->Height() + scrollPos_.Y);
        }
    RECT client;
    GetClientRect(h, &client);
    auto apply = [h](int bar, int range, int page) {
        // A child at Left 500 and 100 wide in a 400-wide client gives range 600 and page 400, so
        // nMax is 599; when the range fits in the page, nMax is 0 and the bar has nothing to
        // scroll.
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, range > page ? range - 1 : 0, static_cast<UINT>(page), 0, 0};
        SetScrollInfo(h, bar, &si, TRUE);
    };
    apply(SB_HORZ, right, client.right);
    apply(SB_VERT, bottom, client.bottom);
}

void TCustomForm::Scroll(int bar, int code) {
    HWND h = HandleIfAllocated();
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(h, bar, &si);
    int pos = si.nPos;
    switch (code) {
    // A line step is 8 pixels.
    case SB_LINEUP: pos -= 8; break;
    case SB_LINEDOWN: pos += 8; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
    }
    // The position stays between nMin and nMax - (nPage - 1): with nMax 599 and page 400, at most
    // 200.
    pos = std::max(si.nMin, std::min(pos, si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0)));
    // delta is negative when scrolling forward: moving from 0 to 50 gives -50, so scrollPos_ grows
    // by 50 and always equals the scroll position.
    int delta = si.nPos - pos;
    if (delta == 0) return;
    si.fMask = SIF_POS;
    si.nPos = pos;
    SetScrollInfo(h, bar, &si, TRUE);
    int dx = bar == SB_HORZ ? delta : 0;
    int dy = bar == SB_VERT ? delta : 0;
    scrollPos_.X -= dx;
    scrollPos_.Y -= dy;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Controls without a window are moved by hand; windowed children are moved by
        // SW_SCROLLCHILDREN below.
        if (!c->IsWindowed()) c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    }
    ScrollWindowEx(h, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

// ---- messages ----

void TCustomForm::WndProc(TMessage& message) {
    // A form on its way out takes no part in activation and focus any more.
    if (ComponentState().Contains(csDestroying) && (message.Msg == WM_ACTIVATE || message.Msg == WM_SETFOCUS)) {
        // The message still gets default handling, but no focus or activation events run.
        active_ = false;
        DefaultHandler(message);
        return;
    }
    switch (message.Msg) {
    case WM_ACTIVATE:
        DefaultHandler(message);
        if (LOWORD(message.WParam) != WA_INACTIVE) {
            active_ = true;
            Screen().SetActiveForm(this);
            // A nonzero high word means the window is minimised, so the focus is not set then.
            // Screen's active form is set first so that FocusChanged also updates Screen's active
            // control.
            if (!HIWORD(message.WParam)) ActivateFocus();
            Activate();
        } else {
            active_ = false;
            Deactivate();
        }
        return;
    case WM_SETFOCUS:
        DefaultHandler(message);
        ActivateFocus();
        return;
    // Routed through Close, so default handling never destroys the window directly.
    case WM_CLOSE: Close(); return;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        // Also passed on to the base class after this is recorded.
        sizeMoving_ = message.Msg == WM_ENTERSIZEMOVE;
        break;
    case WM_SIZE: {
        // The children are moved one by one, and each visible one has its frame repainted as it
        // moves: held off, the form repaints once, with every child in its place.
        TRedrawHeldOff heldOff(*this, sizeMoving_);
        TCustomControl::WndProc(message);
        UpdateScrollRange();
        return;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A zero LParam means the window's own scroll bars; messages from scroll bar controls go
        // to the base class.
        if (message.LParam == 0) {
            Scroll(message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(message.WParam));
            return;
        }
        break;
    case CM_RELEASE:
        // Freed once this message and every one it is nested in are handled: whatever called
        // this window procedure may still use the form when it returns.
        released_ = true;
        TControlsScope::Required().FreeAfterDispatch(this);
        return;
    case CM_MENUCHANGED:
        // Reattaches the menu if its handle changed, then redraws the bar.
        if (HWND h = HandleIfAllocated(); h != nullptr && menu_ != nullptr) {
            if (GetMenu(h) != menu_->Handle()) ::SetMenu(h, menu_->Handle());
            DrawMenuBar(h);
        }
        return;
    // The ShowModal loop reads the result after HandleMessage returns.
    case CM_MODALRESULT: modalResult_ = static_cast<TModalResult>(message.WParam); return;
    default: break;
    }
    TCustomControl::WndProc(message);
}

// ---- TForm ----

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}
TForm::~TForm() = default;
