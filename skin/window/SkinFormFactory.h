// The skin manager's default window factory, apart from TSkinForm so that the manager need not
// know the window's object.
#pragma once

#include <memory>

#include "framework/rtl/System.h"
#include "framework/rtl/WinApi.h"

class TSkinData;
class TSkinnedWindow;
class TWinControl;

// The skin manager's factory for a window's object (TSkinWindowFactory): a TSkinForm owned by
// form (none without), attached, and the manager's link to it.
std::unique_ptr<TSkinnedWindow> MakeSkinForm(HWND window, const String& className, TSkinData& skin, TWinControl* form);
