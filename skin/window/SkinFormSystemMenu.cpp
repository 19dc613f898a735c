// The skinned window's system menu (SkinFormSystemMenu.h).
#include "skin/window/SkinFormSystemMenu.h"

#include <memory>

#include "framework/controls/Menus.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinFormFrame.h"
#include "skin/window/SkinWindowHost.h"
#include "skin/window/SkinManage.h"
#include "skin/window/SkinSupport.h"
#include "skin/window/SkinSystemMenuRules.h"

namespace {

// Copies the text of the item at a position in a native menu, or returns an empty String when
// GetMenuStringW copies nothing, as for a separator. The buffer holds 81 characters and 80 is
// passed as the limit, so the copy always ends in the zeroed last character. Build turns the empty
// result into "-".
String NativeItemText(HMENU menu, int position) {
    wchar_t text[81] = {};
    const int length = GetMenuStringW(menu, static_cast<UINT>(position), text, 80, MF_BYPOSITION);
    return length > 0 ? CopyWideText(text, length) : String();
}

}  // namespace

// The double-click time is read from the system once, here, so a later change to the system
// setting is not seen; SetDoubleClickTime replaces it, and a negative value turns the double-click
// check off.
TSkinSystemMenu::TSkinSystemMenu(TSkinWindowHost& form)
    : form_(form), doubleClickTime_(static_cast<int>(GetDoubleClickTime())) {}

TSkinSystemMenu::~TSkinSystemMenu() = default;

void TSkinSystemMenu::ReadNative() { native_ = GetSystemMenu(form_.WindowHandle(), FALSE); }

void TSkinSystemMenu::Clear() { popup_.reset(); }

// While a popup is open, open_ is set and any further request is ignored, so the menu loop is
// never entered twice.
void TSkinSystemMenu::Show(POINT screenPoint) {
    if (open_ != nullptr) return;
    const DWORD now = GetTickCount();
    // The unsigned subtraction also measures right across a wrap of GetTickCount: with
    // lastShownTime_ 0xFFFFFF00 and now 0x100 the gap is 0x200 (512). With a time of 500, a
    // request at 1400 after one at 1000 gives 400, which counts as again.
    const bool again = shown_ && doubleClickTime_ >= 0 && now - lastShownTime_ <= static_cast<DWORD>(doubleClickTime_);
    // The second click of a double click on the icon. Any other quick request (the caption's
    // right button just after the menu closed, Alt+Space) opens the menu as usual.
    if (again && IsOnHotIconButton(screenPoint)) {
        form_.CloseWindow(WM_CLOSE);
        return;
    }
    if (TSkinManage* manager = SkinManager()) manager->SetMenuKind(mkSystemMenu);
    // The time is recorded before Build, so it is recorded even when no popup gets built, and the
    // next request is measured from this one.
    shown_ = true;
    lastShownTime_ = now;
    Build();
    if (!popup_) return;
    // The popup's loop runs in Popup: should the window go meanwhile and take this object with it,
    // the popup still lives until the loop is over.
    std::unique_ptr<TPopupMenu> popup = std::move(popup_);
    // The token is taken before the modal loop so that, once the loop ends, Show can tell whether
    // the window and this object still exist.
    const TLivenessToken alive = form_.Liveness();
    // While the loop runs, IsSystemMenu accepts this handle and both Show and Build return at
    // once.
    open_ = popup->Handle();
    popup->Popup(screenPoint.x, screenPoint.y);
    // The window went away during the loop: members can no longer be touched, and only the local
    // popup is freed.
    if (!alive) return;
    open_ = nullptr;
    // The popup is stored back so Popup() returns it after it closes. If a new popup was stored
    // meanwhile, that one is kept and the old one is freed here.
    if (!popup_) popup_ = std::move(popup);
}

// The hot object is the button showing the window's icon and point (screen coordinates, a
// release point plus (1, 1)) is on it.
bool TSkinSystemMenu::IsOnHotIconButton(POINT screenPoint) const {
    // The hot object may be of any kind; the cast rejects anything that is not a system button.
    auto* button = dynamic_cast<TWinSysButton*>(form_.Frame().HotObject());
    if (button == nullptr || button->Definition() == nullptr || !ShowsWindowIcon(button->Definition()->Action))
        return false;
    RECT outer;
    GetWindowRect(form_.WindowHandle(), &outer);
    const TRect& b = button->Bounds;
    // The button's bounds are relative to the window's outer rectangle. With the window at screen
    // (100, 50), the point (112, 62) is tested as (12, 12).
    return RectContains(Rect(b.Left, b.Top, b.Right + 1, b.Bottom + 1),
                        Point(screenPoint.x - outer.left, screenPoint.y - outer.top));
}

void TSkinSystemMenu::Build() {
    TSkinData* skinData = form_.SkinData();
    if (open_ != nullptr || skinData == nullptr) return;
    // The old popup is freed before anything else, so a window with no system menu leaves Popup()
    // null rather than returning a stale menu.
    popup_.reset();
    const TSkinPlatform& platform = SkinPlatform();
    // NT systems below major version 5 get the fixed menu instead of one read from the native
    // menu.
    if (platform.NT && platform.Major < 5) {
        BuildSimple();
        return;
    }
    HMENU native = native_ != nullptr ? native_ : GetSystemMenu(form_.WindowHandle(), FALSE);
    if (native == nullptr) return;
    auto popup = std::make_unique<TPopupMenu>(nullptr);
    popup->SetTag(kSkinTagSystemMenu);
    popup->SetImages(&skinData->SysMenuGlyphs());
    const int caption = form_.CaptionFlags();
    const TSystemMenuWindowFacts facts{form_.WindowState(), (caption & cfMinimizeBox) != 0,
                                       (caption & cfMaximizeBox) != 0};
    const int count = GetMenuItemCount(native);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_STATE;
        // An item whose info cannot be read is skipped, so the popup can hold fewer items than the
        // native menu.
        if (!GetMenuItemInfoW(native, static_cast<UINT>(i), TRUE, &info)) continue;
        const TSystemMenuItemLook look = SystemMenuItemLook(info.wID, info.fState, facts);
        auto* item = new TMenuItem(popup.get());
        const String text = NativeItemText(native, i);
        // A caption of "-" stands for the native separators.
        item->SetCaption(text.empty() ? String(L"-") : text);
        // The tag carries the native command ID, which ItemClick posts back to the window.
        item->SetTag(static_cast<int>(info.wID));
        item->SetEnabled(look.Enabled);
        item->SetChecked(look.Checked);
        item->SetImageIndex(look.Glyph);
        item->OnClick = TNotifyEvent(this, &TSkinSystemMenu::ItemClick);
        form_.DrawPopupItemBySkin(*item);
        popup->Items()->Add(item);
    }
    popup->SetOwnerDraw(true);
    popup_ = std::move(popup);
}

// The skin data is not checked here because Build, the only caller, returns first when it is null.
void TSkinSystemMenu::BuildSimple() {
    const int caption = form_.CaptionFlags();
    auto popup = std::make_unique<TPopupMenu>(nullptr);
    popup->SetTag(kSkinTagSystemMenu);
    popup->SetImages(&form_.SkinData()->SysMenuGlyphs());
    struct TSimpleItem {
        const wchar_t* Caption;
        int Tag;
        bool Shown;
    };
    // Tags 0 to 3 serve both as SimpleItemClick's cases and as glyph indices; the line has tag
    // 100.
    const TSimpleItem items[] = {
        {L" Restore ", 0, true},
        {L" Maximize ", 1, (caption & cfMaximizeBox) != 0},
        {L" Minimize ", 2, (caption & cfMinimizeBox) != 0},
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
        // The line's tag 100 is above smgClose and so gets no glyph.
        item->SetImageIndex(simple.Tag <= smgClose ? simple.Tag : smgNone);
        item->OnClick = TNotifyEvent(this, &TSkinSystemMenu::SimpleItemClick);
        form_.DrawPopupItemBySkin(*item);
        popup->Items()->Add(item);
    }
    popup->SetOwnerDraw(true);
    popup_ = std::move(popup);
}

void TSkinSystemMenu::ItemClick(TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (item == nullptr) return;
    // The command is posted rather than sent, so it is handled from the window's queue once
    // dispatching resumes, not inside the click handler.
    PostMessageW(form_.WindowHandle(), WM_SYSCOMMAND, static_cast<WPARAM>(static_cast<UINT>(item->Tag())), 0);
}

void TSkinSystemMenu::SimpleItemClick(TObject* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (item == nullptr) return;
    // The line's tag 100 falls to the default case and does nothing.
    switch (item->Tag()) {
    case 0: form_.RestoreWindow(); break;
    case 1: form_.MaximizeOrRestore(); break;
    case 2: form_.MinimizeOrRestore(); break;
    case 3: form_.CloseWindow(WM_CLOSE); break;
    default: break;
    }
}
