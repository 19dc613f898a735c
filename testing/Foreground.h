// Bringing a window to the front before a test types into it or clicks it.
//
// A window that is the foreground window already is left as it is: under Wine, SetForegroundWindow
// on it deactivates it and activates it again through messages its thread gets later, and keys
// typed in between reach no window. After BringToFront the caller waits until InFrontWithFocus
// holds (or, where no key follows, until the window is in front), pumping its own messages
// (PumpUntil); a watcher, which runs beside the window's thread, calls BringToFrontFromWatcher.
#pragma once

#include <chrono>

#include "framework/rtl/WinApi.h"

namespace testing_support {

inline void BringToFront(HWND window) {
    if (GetForegroundWindow() != window) SetForegroundWindow(window);
}

// Whether the window is in front and the keyboard focus of its thread lies in it: where keys
// typed now go.
inline bool InFrontWithFocus(HWND window) {
    if (GetForegroundWindow() != window) return false;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || info.hwndFocus == nullptr)
        return false;
    return info.hwndFocus == window || IsChild(window, info.hwndFocus);
}

// On a thread other than the window's: brings it to the front and waits, polling, until keys typed
// now go to it, within a bound meant for a machine under load. Returns whether they do.
inline bool BringToFrontFromWatcher(HWND window, int boundMs = 10000) {
    BringToFront(window);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!InFrontWithFocus(window)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        Sleep(10);  // the window's own thread does the work: nothing here to wait on
    }
    return true;
}

}  // namespace testing_support
