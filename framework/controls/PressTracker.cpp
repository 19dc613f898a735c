/*
 * Implements the tracker's three transitions; each one sets the hot and pressed flags and returns
 * whether the button's look may have changed.
 */
#include "framework/controls/PressTracker.h"

#include "framework/controls/Messages.h"

bool TPressTracker::MouseDown(TMouseButton button, bool pressable) {
    if (button != mbLeft || !pressable) return false;
    pressed_ = true;
    return true;
}

bool TPressTracker::MouseUp() {
    if (!pressed_) return false;
    pressed_ = false;
    return true;
}

bool TPressTracker::Follow(UINT message, bool enabled, bool pressable) {
    switch (message) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // Leaving clears hot even during a press, so Sunken turns false until the mouse enters
        // again; entering counts only while pressable.
        hot_ = message == CM_MOUSEENTER && pressable;
        return true;
    case CM_ENABLEDCHANGED:
        if (!enabled) hot_ = pressed_ = false;
        return true;
    default: return false;
    }
}
