// TSkinForm's system menu: a popup of the framework's, drawn by the skin, in place of the
// window's own system menu (on the icon, the caption's right button and Alt+Space).
#include <memory>

#include "framework/controls/Menus.h"
#include "framework/controls/Timer.h"
#include "skin/SkinData.h"
#include "skin/SkinForm.h"
#include "skin/SkinManage.h"
#include "skin/SkinSupport.h"
#include "skin/SkinSystemMenuRules.h"

namespace {

String NativeItemText(HMENU menu, int position) {
    wchar_t text[81] = {};
    const int length = GetMenuStringW(menu, static_cast<UINT>(position), text, 80, MF_BYPOSITION);
    return length > 0 ? CopyWideText(text, length) : String();
}

}  // namespace

void TSkinForm::ShowSystemMenu(POINT screenPoint) {
    if (openSystemMenu_ != nullptr) return;
    const DWORD now = GetTickCount();
    const bool again = sysMenuShown_ && doubleClickTime_ >= 0 &&
                       now - lastSysMenuTime_ <= static_cast<DWORD>(doubleClickTime_);
    // The second click of a double click on the icon. Any other quick request (the caption's
    // right button just after the menu closed, Alt+Space) opens the menu as usual.
    if (again && IsOnHotIconButton(screenPoint)) {
        hoverTimer_->SetEnabled(false);
        PostMessageW(window_, WM_CLOSE, 0, 0);
        return;
    }
    if (TSkinManage* manager = SkinManager()) manager->SetMenuKind(mkSystemMenu);
    sysMenuShown_ = true;
    lastSysMenuTime_ = now;
    BuildSystemMenu();
    if (!systemMenuPopup_) return;
    // The popup's loop runs in Popup: should the window go meanwhile and take this object with it,
    // the popup still lives until the loop is over.
    std::unique_ptr<TPopupMenu> popup = std::move(systemMenuPopup_);
    const std::weak_ptr<int> alive = Liveness();
    openSystemMenu_ = popup->Handle();
    popup->Popup(screenPoint.x, screenPoint.y);
    if (alive.expired()) return;
    openSystemMenu_ = nullptr;
    if (!systemMenuPopup_) systemMenuPopup_ = std::move(popup);
}

// The hot object is the button showing the window's icon and point (screen coordinates, a
// release point plus (1, 1)) is on it.
bool TSkinForm::IsOnHotIconButton(POINT screenPoint) const {
    auto* button = dynamic_cast<TWinSysButton*>(hotObject_);
    if (button == nullptr || button->Definition() == nullptr || !ShowsWindowIcon(button->Definition()->Action))
        return false;
    RECT outer;
    GetWindowRect(window_, &outer);
    const TRect& b = button->Bounds;
    return RectContains(Rect(b.Left, b.Top, b.Right + 1, b.Bottom + 1),
                        Point(screenPoint.x - outer.left, screenPoint.y - outer.top));
}

void TSkinForm::BuildSystemMenu() {
    if (openSystemMenu_ != nullptr || skinData_ == nullptr) return;
    systemMenuPopup_.reset();
    const TSkinPlatform& platform = SkinPlatform();
    if (platform.NT && platform.Major < 5) {
        BuildSimpleSystemMenu();
        return;
    }
    HMENU native = systemMenu_ != nullptr ? systemMenu_ : GetSystemMenu(window_, FALSE);
    if (native == nullptr) return;
    auto popup = std::make_unique<TPopupMenu>(nullptr);
    popup->SetTag(kSkinTagSystemMenu);
    popup->SetImages(&skinData_->SysMenuGlyphs());
    const TSystemMenuWindowFacts facts{windowState_, (captionFlags_ & cfMinimizeBox) != 0,
                                       (captionFlags_ & cfMaximizeBox) != 0};
    const int count = GetMenuItemCount(native);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE;
        if (!GetMenuItemInfoW(native, static_cast<UINT>(i), TRUE, &info)) continue;
        const TSystemMenuItemLook look = SystemMenuItemLook(info.wID, info.fState, facts);
        auto* item = new TMenuItem(popup.get());
        const String text = NativeItemText(native, i);
        item->SetCaption(text.empty() ? String(L"-") : text);
        item->SetTag(static_cast<int>(info.wID));
        item->SetEnabled(look.Enabled);
        item->SetChecked(look.Checked);
        item->SetImageIndex(look.Glyph);
        item->OnClick = TNotifyEvent(this, &TSkinForm::SysMenuClick);
        item->OnDrawItem = TMenuDrawItemEvent(this, &TSkinForm::DrawMenuItem);
        item->OnMeasureItem = TMenuMeasureItemEvent(this, &TSkinForm::MeasureMenuItem);
        popup->Items()->Add(item);
    }
    popup->SetOwnerDraw(true);
    systemMenuPopup_ = std::move(popup);
}

void TSkinForm::BuildSimpleSystemMenu() {
    if (openSystemMenu_ != nullptr || skinData_ == nullptr) return;
    systemMenuPopup_.reset();
    auto popup = std::make_unique<TPopupMenu>(nullptr);
    popup->SetTag(kSkinTagSystemMenu);
    popup->SetImages(&skinData_->SysMenuGlyphs());
    struct TSimpleItem {
        const wchar_t* Caption;
        int Tag;
        bool Shown;
    };
    const TSimpleItem items[] = {
        {L" Restore ", 0, true},
        {L" Maximize ", 1, (captionFlags_ & cfMaximizeBox) != 0},
        {L" Minimize ", 2, (captionFlags_ & cfMinimizeBox) != 0},
        {L"-", 100, true},
        // The short-cut's text as the system's own menu writes it, which no framework short-cut
        // gives.
        {L" Close \tALT+F4", 3, true},
    };
    for (const TSimpleItem& simple : items) {
        if (!simple.Shown) continue;
        auto* item = new TMenuItem(popup.get());
        item->SetCaption(simple.Caption);
        item->SetTag(simple.Tag);
        item->SetImageIndex(simple.Tag <= smgClose ? simple.Tag : smgNone);
        item->OnClick = TNotifyEvent(this, &TSkinForm::SimpleSysMenuClick);
        item->OnDrawItem = TMenuDrawItemEvent(this, &TSkinForm::DrawMenuItem);
        item->OnMeasureItem = TMenuMeasureItemEvent(this, &TSkinForm::MeasureMenuItem);
        popup->Items()->Add(item);
    }
    popup->SetOwnerDraw(true);
    systemMenuPopup_ = std::move(popup);
}

void TSkinForm::SysMenuClick(TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (item != nullptr) PostMessageW(window_, WM_SYSCOMMAND, static_cast<WPARAM>(static_cast<UINT>(item->Tag())), 0);
}

void TSkinForm::SimpleSysMenuClick(TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (item == nullptr) return;
    switch (item->Tag()) {
    case 0: RestoreWindow(); break;
    case 1: MaximizeOrRestore(); break;
    case 2: MinimizeOrRestore(); break;
    case 3:
        hoverTimer_->SetEnabled(false);
        PostMessageW(window_, WM_CLOSE, 0, 0);
        break;
    default: break;
    }
}
