// The skinned system menu's items: how each item of a window's own system menu shows in the
// skin's popup. The window's state and caption buttons decide which of the size, move, minimize,
// maximize and restore commands can act; the skin's system-menu glyphs mark the window commands.
#pragma once

#include "framework/rtl/WinApi.h"

// The glyphs of the skin data's SysMenuGlyphs, by index.
enum TSysMenuGlyph : int {
    smgNone = -1,
    smgRestore = 0,
    smgMaximize = 1,
    smgMinimize = 2,
    smgClose = 3,
};

struct TSystemMenuWindowFacts {
    int WindowState = 0;  // 0 normal, 1 maximized, 2 minimized
    bool MinimizeBox = false;
    bool MaximizeBox = false;
};

struct TSystemMenuItemLook {
    bool Enabled = true;
    bool Checked = false;
    int Glyph = smgNone;
};

// The look of the item with identifier command whose native state (MENUITEMINFO's fState) is
// nativeState. An item the window grayed or disabled stays so whatever else it has set (a checked
// or highlighted item too).
TSystemMenuItemLook SystemMenuItemLook(UINT command, UINT nativeState, const TSystemMenuWindowFacts& facts);
