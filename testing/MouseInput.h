// Mouse input as a person gives it: a click goes through the system's input queue (SendInput), so
// the window under the point gets it as from the mouse, activation and focus included.
#pragma once

#include "framework/rtl/WinApi.h"

// A left click at a point of the screen; false when it could not be queued.
inline bool ClickAtScreen(POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 1 || height <= 1) return false;
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65535) / (width - 1));
        input.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65535) / (height - 1));
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    }
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    return SendInput(3, inputs, sizeof(INPUT)) == 3;
}
