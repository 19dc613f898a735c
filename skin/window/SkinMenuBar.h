// The skin-drawn menu bar of a skinned window. The window's native bar leaves the window (SetMenu
// to nothing; the skinned window's TTakenMenu holds it) and its top-level items become hot objects
// (TMenuBtn) in the skinned frame's menu strip: the bar reads them from the native menu, and from
// the form's TMainMenu where an item has a framework twin (its caption and enabled state win),
// lays them out (SkinFrameLayout) and paints them from the skin's MenuBar element, or in its
// Menubar colour without one. On an MDI frame whose active child is maximized the bar also shows
// the title-bar buttons the skin places in it (Visibility 100: minimize, restore and close of the
// child).
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/Menus.h"
#include "framework/graphics/Geometry.h"
#include "framework/rtl/System.h"
#include "framework/rtl/WinApi.h"
#include "skin/window/SkinMenuTracking.h"
#include "skin/window/SkinNCObject.h"

class TBitmap;
class TCanvas;
class TMainMenu;
class TMenuItem;
class TSkinMenuBar;

// The native menu bar the skin takes off a window while it draws the bar itself, with one owner:
// it goes back to the window when the skin lets go of a window that lives on. When the window is
// destroyed meanwhile, a bar of the window's own is destroyed with it, as the system would have
// done; a framework form's bar belongs to its menu component (the form's window never takes it
// along) and is only let go.
class TTakenMenu {
public:
    TTakenMenu() = default;
    TTakenMenu(const TTakenMenu&) = delete;
    TTakenMenu& operator=(const TTakenMenu&) = delete;

    // The bar taken, null when none.
    HMENU Get() const { return menu_; }
    // Takes window's bar off it, when it has one; windowsOwn: the window would destroy it. A bar
    // taken before is let go: a bar replaced by SetMenu is left to whoever replaced it.
    void TakeFrom(HWND window, bool windowsOwn);
    // Puts menu on window (the bar taken when menu is null) if it is still a menu, and lets go.
    void GiveBack(HWND window, HMENU menu = nullptr);
    // The window is being destroyed: a bar of its own goes with it, another is let go.
    void WindowDestroyed();

private:
    HMENU menu_ = nullptr;
    UniqueMenu owned_;  // menu_ when it is the window's own, until given back
};

// One top-level item of the bar. Hot, it shows a one-pixel frame in the skin's ButtonHilight
// colour; pressed (while its popup is open), it looks sunken as a pressed button: ButtonShadow
// then ButtonDkShadow along the top and left, ButtonHilight then Buttonlight along the bottom and
// right, its caption a pixel down and right.
class TMenuBtn : public TNCObject {
public:
    TMenuBtn(TSkinWindowHost& form, TSkinMenuBar& bar, int index) : TNCObject(form), Bar(bar), Index(index) {}
    void Paint() override;

    TSkinMenuBar& Bar;
    TMenuItem* MenuItem = nullptr;  // the framework's twin, or null
    int Index;
    String Caption;
    bool ItemEnabled = true;
    HMENU SubMenu = nullptr;  // the popup of its sub-items, null without
    UINT Command = 0;
};

class TSkinMenuBar {
public:
    explicit TSkinMenuBar(TSkinWindowHost& form);
    ~TSkinMenuBar();
    TSkinMenuBar(const TSkinMenuBar&) = delete;
    TSkinMenuBar& operator=(const TSkinMenuBar&) = delete;

    // Reads the items of the window's native menu (the form's menu items where they have a twin
    // there) and takes the native bar off the window. Nothing when the window has no menu.
    void BuildFromMenu();
    // The same facts straight from the form's menu items (systems whose native menu reads less).
    void BuildFromMenuItems();
    // Reads the native items again, the framework's twin only for an item without text, takes the
    // native bar off again and lays the items out.
    void RefreshFromMenu();
    // The items' bounds as a paint of the window's menu strip would leave them.
    void LayoutBar();
    // The bar into rect (frame coordinates) on dc: the background, then the items' captions,
    // composed in the skin manager's scratch bitmap; nothing without one.
    void PaintBar(HDC dc, const TRect& rect);
    // The first item whose bounds hold point (frame coordinates) and whose caption is not empty.
    TMenuBtn* ItemAt(TPoint point) const;
    // The first enabled, visible item whose caption has key as its accelerator.
    TMenuBtn* ItemByAccel(wchar_t key) const;
    // The bar's popups at work.
    TMenuBarTracking& Tracking() const { return *tracking_; }
    // The bar's background kept from the last PaintBar under rect (frame coordinates), on dc.
    void PaintBackground(HDC dc, const TRect& rect) const;
    // Repaints one item on the window's DC over the background kept from the last PaintBar.
    void PaintItem(TMenuBtn& item);

    int ItemCount() const { return static_cast<int>(items_.size()); }
    TMenuBtn& Items(int index) const { return *items_[static_cast<std::size_t>(index)]; }
    TMainMenu* Menu() const { return menu_; }
    // The native bar the skinned window took (TSkinWindowHost::NativeMenu), null when none.
    HMENU NativeMenuHandle() const;
    const TRect& BarRect() const { return barRect_; }
    // The form's menu reads from right to left: the items run from the bar's right edge and their
    // popups open leftwards from their right corner.
    bool RightToLeft() const;

private:
    void ClearItems();
    void ReadNativeItems(bool twinOnlyWithoutText);
    // The items' bounds in bar (frame coordinates), their captions measured with canvas's font.
    void PlaceItems(TCanvas& canvas, const TRect& bar);
    void PrepareFont(TCanvas& canvas, const TMenuBtn& item) const;

    TSkinWindowHost& form_;
    std::vector<std::unique_ptr<TMenuBtn>> items_;
    TMainMenu* menu_ = nullptr;
    TRect barRect_;
    std::unique_ptr<TBitmap> barBitmap_;  // the painted background, without captions
    std::unique_ptr<TMenuBarTracking> tracking_;
};
