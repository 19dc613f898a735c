// TPressTracker: the mouse state of a windowless push button. It is hot while the mouse is over
// it and pressed from a left press on it until the release; it shows sunken while both hold, so
// a press dragged off the button rises and goes down again when the mouse comes back (the
// control keeps the mouse captured meanwhile, csCaptureMouse). The control itself clicks on the
// release over it (csClickEvents). Each step returns whether the button's look may have changed,
// for the control to repaint.
#pragma once

#include "framework/controls/ControlBase.h"

class TPressTracker {
public:
    // pressable: the button takes presses and shows hot now (enabled, and whatever else its
    // kind asks).
    bool MouseDown(TMouseButton button, bool pressable);
    bool MouseUp();
    // Follows CM_MOUSEENTER, CM_MOUSELEAVE and CM_ENABLEDCHANGED (enabled as it is after the
    // change); other messages change nothing and return false.
    bool Follow(UINT message, bool enabled, bool pressable);

    bool Hot() const { return hot_; }
    bool Pressed() const { return pressed_; }
    bool Sunken() const { return pressed_ && hot_; }

private:
    bool hot_ = false;
    bool pressed_ = false;
};
