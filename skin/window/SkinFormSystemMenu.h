// The skinned window's system menu: a popup of the framework's, drawn by the skin, in place of
// the window's own system menu (on the icon, the caption's right button and Alt+Space). Built
// anew at each request from the window's system menu; its items post their commands to the
// window as WM_SYSCOMMAND.
#pragma once

#include <memory>

#include "framework/rtl/WinApi.h"

class TObject;
class TPopupMenu;
class TSkinWindowHost;

class TSkinSystemMenu {
public:
    explicit TSkinSystemMenu(TSkinWindowHost& form);
    ~TSkinSystemMenu();
    TSkinSystemMenu(const TSkinSystemMenu&) = delete;
    TSkinSystemMenu& operator=(const TSkinSystemMenu&) = delete;

    // The window's own system menu, read when skinning starts (null before).
    HMENU Native() const { return native_; }
    void ReadNative();
    // menu is the window's system menu, or the skinned one while it is open.
    bool IsSystemMenu(HMENU menu) const { return menu == native_ || (menu != nullptr && menu == open_); }

    // The popup at a screen point, built anew. A second request within the double-click time on
    // the hot icon button (a double click on the icon) closes the window instead.
    void Show(POINT screenPoint);
    // Popup := one skin-drawn item per item of the window's system menu (Tag: its command;
    // enabled and glyph by the window's state and caption boxes); none when the window has no
    // system menu. Systems whose system menu reads less get the simple menu: Restore, Maximize
    // and Minimize (each only with its box), a line and Close, acting directly.
    void Build();
    // Frees the popup last built (skinning ends).
    void Clear();
    // The popup last built, null when none (Tag kSkinTagSystemMenu); while it is open Show holds it.
    TPopupMenu* Popup() const { return popup_.get(); }

    // The double-click time of the requests: the system's when the object was made.
    int DoubleClickTime() const { return doubleClickTime_; }
    void SetDoubleClickTime(int milliseconds) { doubleClickTime_ = milliseconds; }

    // OnClick of the items: the item's command is posted as WM_SYSCOMMAND.
    void ItemClick(TObject* sender);
    // OnClick of the simple menu's items, by Tag: 0 restore, 1 maximize, 2 minimize, 3 close.
    void SimpleItemClick(TObject* sender);

private:
    void BuildSimple();
    bool IsOnHotIconButton(POINT screenPoint) const;

    TSkinWindowHost& form_;
    HMENU native_ = nullptr;
    std::unique_ptr<TPopupMenu> popup_;
    HMENU open_ = nullptr;  // the popup's handle while it is open
    bool shown_ = false;
    DWORD lastShownTime_ = 0;
    int doubleClickTime_;
};
