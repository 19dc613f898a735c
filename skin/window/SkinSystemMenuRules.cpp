/*
 * Decides how one item of a window's system menu shows in the skinned popup. It reads the command
 * and the window's facts first, then the item's native state.
 */
#include "skin/window/SkinSystemMenuRules.h"

TSystemMenuItemLook SystemMenuItemLook(UINT command, UINT nativeState, const TSystemMenuWindowFacts& facts) {
    TSystemMenuItemLook look;
    const bool maximized = facts.WindowState == 1, minimized = facts.WindowState == 2;
    switch (command) {
    case SC_SIZE:
    case SC_MOVE: look.Enabled = !maximized; break;
    case SC_MINIMIZE:
        look.Glyph = smgMinimize;
        look.Enabled = !minimized && facts.MinimizeBox;
        break;
    case SC_MAXIMIZE:
        look.Glyph = smgMaximize;
        look.Enabled = !maximized && facts.MaximizeBox;
        break;
    case SC_CLOSE: look.Glyph = smgClose; break;
    case SC_RESTORE:
        look.Glyph = smgRestore;
        look.Enabled = facts.WindowState != 0;
        break;
    default: break;
    }
    // This runs after the switch, so a grayed or disabled native state overrides any command rule.
    // For example, SC_CLOSE with MFS_GRAYED ends up disabled.
    if ((nativeState & (MFS_GRAYED | MFS_DISABLED)) != 0) look.Enabled = false;
    look.Checked = (nativeState & MFS_CHECKED) != 0;
    return look;
}
