// The menu bar's tracking of its popups (SkinMenuTracking.h).
#include "skin/window/SkinMenuTracking.h"

#include <memory>

#include "framework/controls/Hooks.h"
#include "framework/controls/Menus.h"
#include "skin/window/SkinFormFrame.h"
#include "skin/window/SkinWindowHost.h"
#include "skin/window/SkinManage.h"
#include "skin/window/SkinMenuBar.h"
#include "skin/drawing/SkinMenuDraw.h"
#include "skin/window/SkinSupport.h"

namespace {

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

TMenuBarTracking::TMenuBarTracking(TSkinWindowHost& form, TSkinMenuBar& bar) : form_(form), bar_(bar) {}

TMenuBarTracking::~TMenuBarTracking() = default;

void TMenuBarTracking::Reset() {
    filter_.reset();
    highlighted_ = nullptr;
    openItemIndex_ = -1;
    topPopup_ = nullptr;
    firstKeyPosted_ = false;
}

bool TMenuBarTracking::Track(TMenuBtn& item) {
    // One popup at a time: a request while one is open is refused.
    if (tracking_ || filter_) return false;
    const HWND window = form_.WindowHandle();
    PostMessageW(window, WM_COMMAND, item.Command, 0);
    if (item.SubMenu == nullptr) return false;
    const RECT outer = form_.Frame().RecordWindowRect();
    const TSkinPlatform& platform = SkinPlatform();
    if (!(platform.NT && platform.Major == 4)) MakePopupOwnerDrawn(item.SubMenu);
    tracking_ = true;
    const bool rightToLeft = bar_.RightToLeft();
    const int x = outer.left + (rightToLeft ? item.Bounds.Right : item.Bounds.Left);
    const int y = outer.top + item.Bounds.Bottom;
    if (TSkinManage* manager = SkinManager()) manager->SetMenuKind(mkWindowMenu);
    // The item stays pressed while its popup is open, however it was opened.
    item.MouseDown();
    // The bar goes with the window, and the window's object may go too, while the popup is open.
    const TLivenessToken alive = alive_.Token();
    {
        // The filter and the loop's state end together, however the popup ends.
        struct TLoopEnd {
            TMenuBarTracking& Tracking;
            TLivenessToken Alive;
            ~TLoopEnd() {
                if (Alive) Tracking.Reset();
            }
        } const loopEnd{*this, alive};
        openItemIndex_ = item.Index;
        topPopup_ = item.SubMenu;
        switchPending_ = false;
        firstKeyPosted_ = false;
        GetCursorPos(&lastMousePoint_);
        filter_ = std::make_unique<THookSubscription>(hkMsgFilter, &form_.Object(), [this](THookCall& call) {
            if (call.Code == MSGF_MENU && FilterMessage(*reinterpret_cast<MSG*>(call.LParam))) call.Swallow();
        });
        // The item's own submenu, never the bar: the bar is no menu of the window any more.
        if (item.ItemEnabled)
            TrackPopupMenu(item.SubMenu, TPM_RIGHTBUTTON | TPM_NONOTIFY | (rightToLeft ? TPM_RIGHTALIGN : 0u), x, y, 0,
                           window, nullptr);
    }
    if (!alive) return true;
    tracking_ = false;
    if (form_.Frame().HotObject() != nullptr && IsWindow(window)) form_.Frame().LeaveHotObject();
    return true;
}

void TMenuBarTracking::SwitchTo(TMenuBtn* item) {
    if (item == nullptr) return;
    // The open popup ends first; the press then reaches the window after the popup's loop and
    // opens the item.
    EndMenu();
    const HWND window = form_.WindowHandle();
    RECT outer;
    GetWindowRect(window, &outer);
    PostMessageW(window, WM_NCLBUTTONDOWN, HTCLIENT,
                 MAKELPARAM(outer.left + item->Bounds.Left + 1, outer.top + item->Bounds.Top + 1));
}

TMenuBtn* TMenuBarTracking::Neighbour(int step) const {
    const int count = bar_.ItemCount();
    if (count == 0) return nullptr;
    return &bar_.Items(((openItemIndex_ + step) % count + count) % count);
}

bool TMenuBarTracking::FilterMessage(MSG& msg) {
    // A right-to-left menu runs the other way: Left and Right swap, for the popup's own handling
    // as well. Only key messages carry a key code in wParam.
    const bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN ||
                            msg.message == WM_SYSKEYUP;
    if (keyMessage && bar_.RightToLeft()) {
        if (msg.wParam == VK_LEFT) msg.wParam = VK_RIGHT;
        else if (msg.wParam == VK_RIGHT) msg.wParam = VK_LEFT;
    }
    if (!firstKeyPosted_) {
        // The popup opens with its first item highlighted.
        firstKeyPosted_ = true;
        PostMessageW(msg.hwnd, WM_KEYDOWN, VK_DOWN, 0);
    }
    TMenuBtn* target = nullptr;
    const TMenuItem* highlighted = highlighted_;
    switch (msg.message) {
    case WM_KEYDOWN:
        if (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) {
            switchPending_ = false;
        } else if (msg.wParam == VK_LEFT) {
            const bool inTopPopup = highlighted == nullptr || highlighted->HandleIfAllocated() == topPopup_ ||
                                    (highlighted->Parent() != nullptr &&
                                     highlighted->Parent()->HandleIfAllocated() == topPopup_);
            if (inTopPopup) target = Neighbour(-1);
        } else if (msg.wParam == VK_RIGHT) {
            if (highlighted == nullptr || highlighted->Count() == 0) target = Neighbour(1);
        }
        break;
    case WM_SYSKEYDOWN:
        if (msg.wParam == VK_MENU) End();
        break;
    case WM_MOUSEMOVE:
        if (!SamePoint(msg.pt, lastMousePoint_)) {
            lastMousePoint_ = msg.pt;
            POINT frame = form_.Frame().ScreenToFrame(msg.pt);
            target = bar_.ItemAt(Point(frame.x, frame.y));
        }
        break;
    default: break;
    }
    if (target == nullptr || target->Index == openItemIndex_) return false;
    switchPending_ = true;
    SwitchTo(target);
    return true;
}

void TMenuBarTracking::MenuSelect(WPARAM wParam, LPARAM lParam) {
    if (!filter_) return;
    const UINT flags = HIWORD(wParam);
    const auto menu = reinterpret_cast<HMENU>(lParam);
    if (flags == 0xFFFF && menu == nullptr) {
        if (!switchPending_) tracking_ = false;
        return;
    }
    switchPending_ = false;
    const UINT id = LOWORD(wParam);
    TMainMenu* owner = bar_.Menu();
    if (owner == nullptr) {
        highlighted_ = nullptr;
    } else if ((flags & MF_POPUP) != 0) {
        highlighted_ = owner->FindItemByHandle(GetSubMenu(menu, static_cast<int>(id)));
    } else {
        highlighted_ = owner->FindItem(id);
    }
}
