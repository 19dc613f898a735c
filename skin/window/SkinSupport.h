// Helpers the whole skin engine uses: the platform record its version decisions read, text
// conversion and drawing, the framework control behind a window, and the user32 calls it makes
// for hover tracking, scroll-bar and combo-box information.
#pragma once

#include <string>

#include "framework/rtl/System.h"
#include "framework/rtl/WinApi.h"

class TBitmap;
class TWinControl;

// The system the engine runs on. Every version decision of the engine reads this one record, so a
// test can put the engine on another version. The program is built for the NT line from 6.1 on,
// so only a test goes below 5.0, but the engine keeps its decisions for older systems: on NT 4
// and Windows 95 the menu bar is built from the form's menu items, NT 4 gets the short system
// menu and its menus drawn by the system, and 5.0 alone changes the caption style while a window
// is skinned.
struct TSkinPlatform {
    bool NT = true;
    int Major = 5;
    int Minor = 1;

    bool IsWindows2000() const { return NT && Major == 5 && Minor == 0; }
    bool AtLeast(int major, int minor) const { return Major > major || (Major == major && Minor >= minor); }
};
// The record in force: the system's own unless a test replaced it. It belongs to the scope in
// force (ScopeObject), so a record a test puts in goes with the test's scope.
const TSkinPlatform& SkinPlatform();
// Replaces the record (for tests); returns the previous one.
TSkinPlatform SetSkinPlatform(const TSkinPlatform& platform);
// The record of the running system.
TSkinPlatform SystemSkinPlatform();

// Text of the system code page as wide text.
String AnsiToWide(const std::string& text);
// The whole zero-terminated text when count is -1, else its first count characters.
String CopyWideText(const wchar_t* buffer, int count);
// DrawTextW of the whole text; the height drawn.
int DrawTextWide(HDC dc, const String& text, RECT& rect, UINT flags);
// Copies width, height and pixel format of source to destination, then draws source at (0, 0).
void DuplicateBitmap(TBitmap& source, TBitmap& destination);
// The framework control whose window this is; null for a null handle or a window that is none of
// ours.
TWinControl* FindControlOfWindow(HWND window);
// GetScrollBarInfo (cbSize is set here); False when the system has no answer.
bool GetScrollBarInfoSafe(HWND window, LONG objectId, SCROLLBARINFO& info);
// Asks for WM_MOUSELEAVE when the mouse leaves window.
void TrackMouseLeave(HWND window);
// GetComboBoxInfo (cbSize is set here); False when the system has no answer.
bool GetComboBoxInfoSafe(HWND combo, COMBOBOXINFO& info);
