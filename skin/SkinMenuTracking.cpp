// TSkinForm's menu bar at work: an item opens its popup, and while the popup is open a message
// filter follows the keyboard and the mouse so that Left, Right and a mouse moved over another
// item switch to the neighbouring item's popup. One popup of a bar is open at a time in the
// process; the state of that tracking lives here.
#include <memory>

#include "framework/controls/Hooks.h"
#include "framework/controls/Menus.h"
#include "framework/controls/WindowSubclass.h"
#include "framework/forms/Application.h"
#include "framework/forms/Form.h"
#include "skin/SkinForm.h"
#include "skin/SkinManage.h"
#include "skin/SkinMenuDraw.h"
#include "skin/SkinSupport.h"

namespace {

struct TMenuTracking {
    TSkinForm* Form = nullptr;
    std::weak_ptr<int> FormAlive;  // the form may go while its popup is open
    int OpenItemIndex = -1;
    HMENU TopPopup = nullptr;
    TMenuItem* HighlightedItem = nullptr;
    POINT LastMousePoint{};
    bool SwitchPending = false;
    bool FirstKeyPosted = false;
    std::unique_ptr<THookSubscription> Filter;
};

TMenuTracking& Tracking() {
    static TMenuTracking tracking;
    return tracking;
}

// The tracking form, when it still lives.
TSkinForm* TrackingForm() {
    TMenuTracking& t = Tracking();
    return t.FormAlive.expired() ? nullptr : t.Form;
}

void FilterMenuMessage(THookCall& call) {
    if (call.Code != MSGF_MENU) return;
    TSkinForm* form = TrackingForm();
    if (form == nullptr) return;
    if (form->FilterMenuMessage(*reinterpret_cast<MSG*>(call.LParam))) call.Swallow();
}

// The filter's subscription and the tracking state end together, however the popup ends.
class TMenuHook {
public:
    TMenuHook(TSkinForm& form, int openIndex, HMENU topPopup) {
        TMenuTracking& t = Tracking();
        t.Form = &form;
        t.FormAlive = form.Liveness();
        t.OpenItemIndex = openIndex;
        t.TopPopup = topPopup;
        t.SwitchPending = false;
        t.FirstKeyPosted = false;
        GetCursorPos(&t.LastMousePoint);
        if (!t.Filter) t.Filter = std::make_unique<THookSubscription>(hkMsgFilter, &form, FilterMenuMessage);
    }
    ~TMenuHook() {
        TMenuTracking& t = Tracking();
        t.Filter.reset();
        t.Form = nullptr;
        t.FormAlive.reset();
        t.HighlightedItem = nullptr;
        t.OpenItemIndex = -1;
        t.TopPopup = nullptr;
        t.FirstKeyPosted = false;
    }
    TMenuHook(const TMenuHook&) = delete;
    TMenuHook& operator=(const TMenuHook&) = delete;
};

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

bool TSkinForm::TrackMenuBarItem(TMenuBtn* item) {
    // One popup at a time: a request while one is open is refused.
    if (item == nullptr || menuTracking_ || Tracking().Filter) return false;
    PostMessageW(window_, WM_COMMAND, item->Command, 0);
    if (item->SubMenu == nullptr) return false;
    GetWindowRect(window_, &paintedWindowRect_);
    const TSkinPlatform& platform = SkinPlatform();
    if (!(platform.NT && platform.Major == 4)) MakePopupOwnerDrawn(item->SubMenu);
    menuTracking_ = true;
    const bool rightToLeft = menuBar_ && menuBar_->RightToLeft();
    const int x = paintedWindowRect_.left + (rightToLeft ? item->Bounds.Right : item->Bounds.Left);
    const int y = paintedWindowRect_.top + item->Bounds.Bottom;
    if (TSkinManage* manager = SkinManager()) manager->SetMenuKind(mkWindowMenu);
    // The item stays pressed while its popup is open, however it was opened.
    item->MouseDown();
    const HWND window = window_;
    const std::weak_ptr<int> alive = Liveness();
    {
        const TMenuHook hook(*this, item->Index, item->SubMenu);
        // The item's own submenu, never the bar: the bar is no menu of the window any more.
        if (item->ItemEnabled)
            TrackPopupMenu(item->SubMenu, TPM_RIGHTBUTTON | TPM_NONOTIFY | (rightToLeft ? TPM_RIGHTALIGN : 0u), x, y, 0,
                           window, nullptr);
    }
    // A command of the popup may have closed the window and freed this object meanwhile.
    if (alive.expired()) return true;
    menuTracking_ = false;
    if (hotObject_ != nullptr && IsWindow(window)) {
        hotObject_->MouseLeave();
        hotObject_ = nullptr;
    }
    return true;
}

void TSkinForm::EndMenuTracking() { menuTracking_ = false; }

TMenuBtn* TSkinForm::FindMenuBtnByAccel(wchar_t key) const {
    if (!menuBar_) return nullptr;
    for (int i = 0; i < menuBar_->ItemCount(); ++i) {
        TMenuBtn& item = menuBar_->Items(i);
        if (item.ItemEnabled && item.Visible && IsAccel(key, item.Caption)) return &item;
    }
    return nullptr;
}

namespace {

// The keys held with a typed character: Alt from its key data (the context bit of WM_SYSCHAR),
// Shift and Ctrl from the keyboard.
TShiftState KeyDataShiftState(LPARAM keyData) {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
    if ((keyData & 0x20000000) != 0) shift.Include(ssAlt);
    return shift;
}

}  // namespace

void TSkinForm::DialogCharToMenu(TChainedMessage& m) {
    m.PassOn();  // a control's own accelerator comes first
    if (m.Result != 0) return;
    TMenuBtn* item = FindMenuBtnByAccel(static_cast<wchar_t>(m.WParam));
    if (item != nullptr && KeyDataShiftState(m.LParam) == TShiftState{ssAlt}) {
        // Posted: the item opens once the key's own processing is over.
        SwitchToMenuBarItem(item);
        m.Result = 1;
        return;
    }
    // The framework has no MDI forms, so a dialog's letter has one place to go: the main form,
    // whose own bar may take it. The dialog's answer stays 0 either way.
    TCustomForm* mainForm = Application().MainForm();
    if (form_ != nullptr && mainForm != nullptr && mainForm != form_)
        mainForm->Perform(CM_DIALOGCHAR, m.WParam, m.LParam);
    m.Result = 0;
}

// lParam: a screen point. A title-bar button there comes first and is left alone.
void TSkinForm::OpenMenuItemAt(TChainedMessage& m) {
    m.Result = 0;
    const POINT frame = ScreenToFrame(POINT{m.XPos(), m.YPos()});
    if (auto* item = dynamic_cast<TMenuBtn*>(NCObjectAt(Point(frame.x, frame.y)))) TrackMenuBarItem(item);
}

void TSkinForm::SwitchToMenuBarItem(TMenuBtn* item) {
    if (item == nullptr) return;
    // The open popup ends first; the press then reaches the window after the popup's loop and
    // opens the item.
    EndMenu();
    RECT outer;
    GetWindowRect(window_, &outer);
    PostMessageW(window_, WM_NCLBUTTONDOWN, HTCLIENT,
                 MAKELPARAM(outer.left + item->Bounds.Left + 1, outer.top + item->Bounds.Top + 1));
}

TMenuBtn* TSkinForm::NeighbourMenuBarItem(int step) const {
    const int count = menuBar_ ? menuBar_->ItemCount() : 0;
    if (count == 0) return nullptr;
    const int open = Tracking().OpenItemIndex;
    return &menuBar_->Items(((open + step) % count + count) % count);
}

bool TSkinForm::FilterMenuMessage(MSG& msg) {
    TMenuTracking& t = Tracking();
    // A right-to-left menu runs the other way: Left and Right swap, for the popup's own handling
    // as well. Only key messages carry a key code in wParam.
    const bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN ||
                            msg.message == WM_SYSKEYUP;
    if (keyMessage && menuBar_ && menuBar_->RightToLeft()) {
        if (msg.wParam == VK_LEFT) msg.wParam = VK_RIGHT;
        else if (msg.wParam == VK_RIGHT) msg.wParam = VK_LEFT;
    }
    if (!t.FirstKeyPosted) {
        // The popup opens with its first item highlighted.
        t.FirstKeyPosted = true;
        PostMessageW(msg.hwnd, WM_KEYDOWN, VK_DOWN, 0);
    }
    TMenuBtn* target = nullptr;
    const TMenuItem* highlighted = t.HighlightedItem;
    switch (msg.message) {
    case WM_KEYDOWN:
        if (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) {
            t.SwitchPending = false;
        } else if (msg.wParam == VK_LEFT) {
            const bool inTopPopup = highlighted == nullptr || highlighted->HandleIfAllocated() == t.TopPopup ||
                                    (highlighted->Parent() != nullptr &&
                                     highlighted->Parent()->HandleIfAllocated() == t.TopPopup);
            if (inTopPopup) target = NeighbourMenuBarItem(-1);
        } else if (msg.wParam == VK_RIGHT) {
            if (highlighted == nullptr || highlighted->Count() == 0) target = NeighbourMenuBarItem(1);
        }
        break;
    case WM_SYSKEYDOWN:
        if (msg.wParam == VK_MENU) EndMenuTracking();
        break;
    case WM_MOUSEMOVE:
        if (!SamePoint(msg.pt, t.LastMousePoint) && menuBar_) {
            t.LastMousePoint = msg.pt;
            POINT frame = ScreenToFrame(msg.pt);
            target = menuBar_->ItemAt(Point(frame.x, frame.y));
        }
        break;
    default: break;
    }
    if (target == nullptr || target->Index == t.OpenItemIndex) return false;
    t.SwitchPending = true;
    SwitchToMenuBarItem(target);
    return true;
}

// WM_MENUSELECT comes to the window, not through the filter.
void TSkinForm::MenuSelect(WPARAM wParam, LPARAM lParam) {
    TMenuTracking& t = Tracking();
    if (TrackingForm() != this) return;
    const UINT flags = HIWORD(wParam);
    const auto menu = reinterpret_cast<HMENU>(lParam);
    if (flags == 0xFFFF && menu == nullptr) {
        if (!t.SwitchPending) menuTracking_ = false;
        return;
    }
    t.SwitchPending = false;
    const UINT id = LOWORD(wParam);
    TMainMenu* owner = menuBar_ ? menuBar_->Menu() : nullptr;
    if (owner == nullptr) {
        t.HighlightedItem = nullptr;
    } else if ((flags & MF_POPUP) != 0) {
        t.HighlightedItem = owner->FindItemByHandle(GetSubMenu(menu, static_cast<int>(id)));
    } else {
        t.HighlightedItem = owner->FindItem(id);
    }
}
