// Message dispatch into controls: the window procedure of every framework window, the binding of
// a window to its control, key messages offered before dispatch and where the mouse is.
#include "framework/controls/Control.h"

#include <utility>

#include "framework/controls/ControlInternals.h"
#include "framework/controls/ControlsHost.h"
#include "framework/controls/ControlsScope.h"
#include "framework/rtl/Format.h"

namespace {

// The window property that points at a window's control, named per process so that a window of
// another process is never taken for ours. Read through its atom: a name would be looked up in
// the atom table on every message. The atom is registered with the controls scope, before any of
// its objects, so that it outlasts every window those objects free; none is in force outside one.
ATOM g_controlAtom = 0;

class TControlProperty {
public:
    TControlProperty()
        : atom_(GlobalAddAtomW((L"FolhavidaControl" + std::to_wstring(GetCurrentProcessId())).c_str())) {
        g_controlAtom = atom_;
    }
    ~TControlProperty() {
        if (g_controlAtom == atom_) g_controlAtom = 0;
        if (atom_ != 0) GlobalDeleteAtom(atom_);
    }
    TControlProperty(const TControlProperty&) = delete;
    TControlProperty& operator=(const TControlProperty&) = delete;

private:
    ATOM atom_;
};

const wchar_t* ControlProperty() { return MAKEINTATOM(g_controlAtom); }

thread_local TWinControl* t_creating = nullptr;
// Where the mouse is: the application scope's, so that none of it outlives the controls of
// one scope and reaches the next.
struct TMouseState {
    TControl* Control = nullptr;
    TControl* Capture = nullptr;  // a windowless control holding the mouse through its parent
    HWND TrackedWindow = nullptr;
};

TMouseState& Mouse() { return ScopeObject<TMouseState>(); }

// The key message IsKeyMessage already offered to the framework; its dispatch must not run the
// key events a second time.
struct TPreprocessed {
    HWND Window = nullptr;
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
} g_preprocessed;

void SetMouseControl(TControl* control) {
    if (control == Mouse().Control) return;
    TControl* old = Mouse().Control;
    Mouse().Control = control;
    if (old != nullptr) old->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
    if (control != nullptr && Mouse().Control == control)
        control->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(control));
    if (TControlsHost* host = ControlsHost()) host->MouseControlChanged(Mouse().Control);
}

void TrackLeave(HWND window) {
    if (Mouse().TrackedWindow == window) return;
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, window, 0};
    if (TrackMouseEvent(&tme)) Mouse().TrackedWindow = window;
}

}  // namespace

WNDPROC fv_controls::RegisterWindowClass(const TCreateParams& params) {
    TControlsScope& scope = TControlsScope::Required();
    if (WNDPROC known = scope.WindowClassProc(params.WinClassName)) return known;

    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    WNDPROC defaultProc = DefWindowProcW;
    if (!params.SysClassName.empty()) {
        if (!GetClassInfoExW(nullptr, params.SysClassName.c_str(), &wc) &&
            !GetClassInfoExW(instance, params.SysClassName.c_str(), &wc))
            throw EOSError(Format(L"Window class %s not found", {params.SysClassName}));
        defaultProc = wc.lpfnWndProc;
        wc.cbSize = sizeof(wc);
        wc.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
    } else {
        wc.style = params.ClassStyle;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        if (wc.hIcon == nullptr) wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    }
    wc.lpfnWndProc = ControlWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = params.WinClassName.c_str();
    wc.lpszMenuName = nullptr;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw EOSError(Format(L"Cannot register window class %s", {params.WinClassName}));
    scope.AddWindowClass(params.WinClassName, defaultProc);
    return defaultProc;
}

TWinControl* fv_controls::SetCreating(TWinControl* control) { return std::exchange(t_creating, control); }

void fv_controls::RegisterControlProperty() { (void)ScopeObject<TControlProperty>(); }

void fv_controls::BindWindow(HWND window, TWinControl* control) {
    if (g_controlAtom != 0) SetPropW(window, ControlProperty(), control);
}

bool fv_controls::ConsumePreprocessedKey(HWND window, const TMessage& m) {
    if (g_preprocessed.Window == window && g_preprocessed.Msg == m.Msg && g_preprocessed.WParam == m.WParam &&
        g_preprocessed.LParam == m.LParam) {
        g_preprocessed = {};
        return true;
    }
    return false;
}

void fv_controls::MouseMovedOver(TControl* control, HWND window) {
    SetMouseControl(control);
    TrackLeave(window);
}

void fv_controls::MouseLeftWindow(TWinControl* control) {
    if (Mouse().TrackedWindow == control->HandleIfAllocated()) Mouse().TrackedWindow = nullptr;
    if (Mouse().Control == control || (Mouse().Control != nullptr && !Mouse().Control->IsWindowed() &&
                                      Mouse().Control->Parent() == control))
        SetMouseControl(nullptr);
}

TControl* fv_controls::CaptureControl() { return Mouse().Capture; }

void fv_controls::SetCaptureControl(TControl* control) { Mouse().Capture = control; }

namespace {

// The nearest framework control on window's parent chain (window itself included).
TWinControl* ControlOfWindow(HWND window) {
    for (HWND h = window; h != nullptr; h = GetParent(h)) {
        if (TWinControl* c = FindControl(h)) return c;
        if (!(GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD)) break;
    }
    return nullptr;
}

}  // namespace

TWinControl* FindControl(HWND window) {
    // A control lives on the thread that made its window; another thread's window carrying the
    // property (copied, or set by mistake) is no control of ours to call into.
    if (window == nullptr || g_controlAtom == 0 || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return nullptr;
    return static_cast<TWinControl*>(GetPropW(window, ControlProperty()));
}

TControl* MouseControl() { return Mouse().Control; }

void ForgetMouseControl(TControl* control) {
    if (Mouse().Control == control) {
        Mouse().Control = nullptr;
        if (TControlsHost* host = ControlsHost()) host->MouseControlChanged(nullptr);
    }
    if (Mouse().Capture == control) Mouse().Capture = nullptr;
}

LRESULT CALLBACK ControlWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    fv_controls::TDispatchLevel level;
    TWinControl* control = FindControl(window);
    if (control == nullptr) {
        control = t_creating;
        if (control == nullptr) return DefWindowProcW(window, msg, wParam, lParam);
        t_creating = nullptr;
        control->AttachHandle(window);
    }
    TMessage message{msg, wParam, lParam, 0};
    try {
        control->WindowProc(message);
    } catch (...) {
        HandleControlException(control);
    }
    if (msg == WM_NCDESTROY) {
        if (g_controlAtom != 0) RemovePropW(window, ControlProperty());
        if (control->handle_ == window) control->handle_ = nullptr;
        if (Mouse().TrackedWindow == window) Mouse().TrackedWindow = nullptr;
    }
    return message.Result;
}

bool IsKeyMessage(MSG& msg) {
    UINT cn;
    switch (msg.message) {
    case WM_KEYDOWN: cn = CN_KEYDOWN; break;
    case WM_SYSKEYDOWN: cn = CN_SYSKEYDOWN; break;
    case WM_CHAR: cn = CN_CHAR; break;
    case WM_SYSCHAR: cn = CN_SYSCHAR; break;
    default: return false;
    }
    g_preprocessed = {};
    TWinControl* control = ControlOfWindow(msg.hwnd);
    if (control == nullptr) return false;
    // The key handlers run here as in a window procedure.
    fv_controls::TDispatchLevel level;
    TMessage m{cn, msg.wParam, msg.lParam, 0};
    try {
        control->WindowProc(m);
    } catch (...) {
        HandleControlException(control);
        return true;
    }
    if (m.Result != 0) return true;
    msg.wParam = m.WParam;
    g_preprocessed = {msg.hwnd, msg.message, msg.wParam, msg.lParam};
    return false;
}
