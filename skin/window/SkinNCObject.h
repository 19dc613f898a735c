// The hot objects of a skinned window's frame: the title-bar buttons (TWinSysButton) and, later,
// the menu-bar items. Each knows its rectangle in frame coordinates and its state, and follows
// the mouse: the window's frame messages call MouseEnter, MouseDown, MouseUp and MouseLeave, and
// the frame remembers the one object that is hot or pressed (TSkinFormFrame::HotObject). An object
// that changes state paints itself at once, on the window's DC.
#pragma once

#include <cstddef>

#include "framework/graphics/Geometry.h"

class TSkinWindowHost;
struct TSkinSysButtonElement;

enum TNCObjectState : int { nsNormal = 1, nsPressed = 2, nsHot = 3 };

class TNCObject {
public:
    explicit TNCObject(TSkinWindowHost& form) : Form(form) {}
    virtual ~TNCObject() = default;
    TNCObject(const TNCObject&) = delete;
    TNCObject& operator=(const TNCObject&) = delete;

    // Another hot object leaves first; this one becomes the window's hot object, pressed.
    virtual void MouseDown();
    // Hot again after a press.
    virtual void MouseUp();
    // Becomes the window's hot object, unless it is already.
    virtual void MouseEnter();
    // The window has no hot object any more; this one is normal again.
    virtual void MouseLeave();
    virtual void Paint() {}

    TSkinWindowHost& Form;
    TRect Bounds;          // frame coordinates
    bool Visible = false;  // only a visible object reacts and is hit
    int State = nsNormal;
    bool Enabled = true;   // a disabled title-bar button is drawn normal and does not act
};

// A title-bar button: the index of its definition among the skin's SysButtons (looked up anew at
// each use, so a skin that changes never leaves it pointing at a freed definition).
class TWinSysButton : public TNCObject {
public:
    TWinSysButton(TSkinWindowHost& form, std::size_t index) : TNCObject(form), Index(index) {}
    void Paint() override;
    // Null when the skin has no such button any more.
    const TSkinSysButtonElement* Definition() const;

    std::size_t Index;
};
