// The shell's "open" of a document or address, as a double click in the Explorer would do it.
#pragma once

#include "framework/rtl/System.h"
#include "framework/rtl/WinApi.h"

// Opens the target shown normally, with parent as the owner of any window the shell shows.
// False when the shell could not (no program for it, no such file).
bool ShellOpen(const String& target, HWND parent);
