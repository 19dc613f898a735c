// TSkinForm's side of its frame: the frame's mouse messages, the hover timer, and what the
// title-bar buttons do to the window.
#include "framework/controls/Messages.h"
#include "framework/controls/Timer.h"
#include "framework/controls/WindowSubclass.h"
#include "skin/window/SkinForm.h"
#include "skin/window/SkinFormFrame.h"
#include "skin/window/SkinManage.h"

namespace {

// The frame's hit tests take a TPoint, while ScreenToFrame gives back a POINT.
TPoint ToPoint(POINT p) { return Point(p.x, p.y); }

}  // namespace

// ---- what the buttons do ----

bool TSkinForm::CanClose() const {
    // The skin's own system menu when it has a native handle, else the window's. Closing counts as
    // possible only while SC_CLOSE is an item of that menu, since GetMenuState returns -1 for an
    // item it lacks.
    HMENU menu = systemMenu_->Native() != nullptr ? systemMenu_->Native() : GetSystemMenu(window_, FALSE);
    return menu != nullptr && GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1);
}

// x and y are frame coordinates. The button is looked up again at that point, so the action is the
// one under the release. Close checks the menu rather than Enabled. Maximize and minimize do
// nothing while disabled, so a maximize button without its box does nothing.
void TSkinForm::DoSysButtonAction(int x, int y) {
    TWinSysButton* button = frame_->SysButtonAt(Point(x, y));
    if (button == nullptr) return;
    const int action = button->Definition()->Action;
    switch (SysButtonActionOf(action)) {
    case TSysButtonAction::Close:
        if (!CanClose()) return;
        CloseWindow(WM_SYSCOMMAND);
        return;
    case TSysButtonAction::MaximizeOrRestore:
        if (button->Enabled) MaximizeOrRestore();
        return;
    case TSysButtonAction::MinimizeOrRestore:
        if (button->Enabled) MinimizeOrRestore();
        return;
    case TSysButtonAction::SystemMenu: {
        const RECT& painted = frame_->PaintedWindowRect();
        // Turns the frame point back into a screen point through the rectangle of the last
        // painting. For example, painted.left 60 with x 12 opens the menu at x 73.
        systemMenu_->Show(POINT{painted.left + x + 1, painted.top + y + 1});
        return;
    }
    case TSysButtonAction::MdiChildMinimize: MDIChildCommand(SC_MINIMIZE); return;
    case TSysButtonAction::MdiChildRestore: MDIChildCommand(SC_RESTORE); return;
    case TSysButtonAction::MdiChildClose: MDIChildCommand(SC_CLOSE); return;
    // The skin's action number travels as wParam, for example 40, for the window to handle.
    case TSysButtonAction::Custom: PostMessageW(window_, CM_SKINBUTTONACTION, static_cast<WPARAM>(action), 0); return;
    case TSysButtonAction::None: return;
    }
}

// windowState_ changes before the command is only posted, so a second click before the post is
// handled already sees the new state. The hot button is forgotten, not repainted, because the
// frame is about to change.
void TSkinForm::MaximizeOrRestore() {
    if (windowState_ == swMaximized) {
        RestoreWindow();
        return;
    }
    if (mdiKind_ == mdChild)
        if (TSkinManage* manager = SkinManager()) manager->UpdateMDIChildFrames(true);
    windowState_ = swMaximized;
    PostMessageW(window_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    frame_->ForgetHotObject();
}

void TSkinForm::MinimizeOrRestore() {
    if (windowState_ == swMinimized) {
        RestoreWindow();
        return;
    }
    windowState_ = swMinimized;
    SetSysMenuStyle(false);
    PostMessageW(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void TSkinForm::RestoreWindow() {
    windowState_ = swNormal;
    PostMessageW(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
}

// The hover timer stops first so that no tick runs against a closing window. Only WM_SYSCOMMAND
// carries SC_CLOSE; any other message gets wParam 0.
void TSkinForm::CloseWindow(UINT message) {
    hoverTimer_->SetEnabled(false);
    PostMessageW(window_, message, message == WM_SYSCOMMAND ? SC_CLOSE : 0, 0);
}

// ---- the mouse in the frame ----

void TSkinForm::HoverTimerTick(TObject*) {
    // No frame message arrives once the mouse has left the frame. This tick is what takes the hot
    // object back when the cursor lies outside its Bounds.
    if (MenuTracking()) return;
    POINT cursor;
    if (!GetCursorPos(&cursor)) return;
    const TNCObject* hot = frame_->HotObject();
    if (hot != nullptr && !RectContains(hot->Bounds, ToPoint(frame_->ScreenToFrame(cursor)))) frame_->LeaveHotObject();
    if (hoverControl_ != nullptr) {
        RECT r{};
        if (hoverControl_->Handle() == nullptr || !GetWindowRect(hoverControl_->Handle(), &r) || !PtInRect(&r, cursor))
            LeaveHoverControl();
    }
}

void TSkinForm::LeaveHoverControl() {
    TSkinControl* skin = hoverControl_;
    // Cleared before the message is sent, so any handler of CM_MOUSELEAVE already finds no hover
    // control.
    hoverControl_ = nullptr;
    if (skin != nullptr && skin->Handle() != nullptr) SendMessageW(skin->Handle(), CM_MOUSELEAVE, 0, 0);
}

void TSkinForm::WMNCMouseMove(TChainedMessage& m) {
    // An inactive window's frame objects never light up.
    if (!isActive_) {
        m.PassOn();
        return;
    }
    // The object under the mouse becomes the hot one. A result of 0 keeps the move from the
    // default procedure.
    if (TNCObject* object = frame_->ObjectAt(ToPoint(frame_->ScreenToFrame(POINT{m.XPos(), m.YPos()})))) {
        object->MouseEnter();
        m.Result = 0;
        return;
    }
    frame_->LeaveHotObject();
    m.PassOn();
}

void TSkinForm::WMNCLButtonDown(TChainedMessage& m) {
    if (TNCObject* object = frame_->ObjectAt(ToPoint(frame_->ScreenToFrame(POINT{m.XPos(), m.YPos()})))) {
        // A press on an inactive window's object first brings the window to the front.
        if (!isActive_) SetForegroundWindow(window_);
        object->MouseDown();
        m.Result = 0;
        // The popup's loop runs in here; this object may be gone when it returns.
        if (auto* item = dynamic_cast<TMenuBtn*>(object)) item->Bar.Tracking().Track(*item);
        return;
    }
    // A maximized window is not dragged by its title.
    if (windowState_ == swMaximized && isActive_ && m.WParam == HTCAPTION) m.WParam = HTMENU;
    m.PassOn();
}

void TSkinForm::WMNCLButtonUp(TChainedMessage& m) {
    const POINT point = frame_->ScreenToFrame(POINT{m.XPos(), m.YPos()});
    TNCObject* object = frame_->ObjectAt(ToPoint(point));
    if (object == nullptr) {
        m.PassOn();
        return;
    }
    // Only the object pressed earlier acts. Moving away leaves no hot object, so a later release
    // does nothing, yet it is still kept from the default procedure.
    if (object == frame_->HotObject()) {
        object->MouseUp();
        DoSysButtonAction(point.x, point.y);
    }
    m.Result = 0;
}

void TSkinForm::WMNCLButtonDblClk(TChainedMessage& m) {
    const POINT point = frame_->ScreenToFrame(POINT{m.XPos(), m.YPos()});
    if (TWinSysButton* button = frame_->SysButtonAt(ToPoint(point))) {
        // A double click on the icon's button closes the window; one on any other button is
        // swallowed.
        if (ShowsWindowIcon(button->Definition()->Action)) {
            CloseWindow(WM_SYSCOMMAND);
        }
        m.Result = 0;
        return;
    }
    // FrameDoubleClick chooses from the hit code, the state and the maximize box; Default lets the
    // system handle it.
    switch (FrameDoubleClick(static_cast<int>(m.WParam), windowState_, (captionFlags_ & cfMaximizeBox) != 0)) {
    case TCaptionDoubleClick::Restore: RestoreWindow(); break;
    case TCaptionDoubleClick::Maximize: MaximizeOrRestore(); break;
    case TCaptionDoubleClick::Default: m.PassOn(); return;
    }
    m.Result = 0;
}

void TSkinForm::WMNCRButtonDown(TChainedMessage& m) {
    // Only a right click on the caption opens the system menu, at the cursor's screen point.
    if (m.WParam != HTCAPTION) {
        m.PassOn();
        return;
    }
    systemMenu_->Show(POINT{m.XPos(), m.YPos()});
    m.Result = 0;
}
