#include "framework/forms/ShellOpen.h"

bool ShellOpen(const String& target, HWND parent) {
    const HINSTANCE result = ShellExecuteW(parent, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // The result is an error code when it is 32 or less.
    return reinterpret_cast<INT_PTR>(result) > 32;
}
