/*
 * Keeps the hot-object state of frame objects: each mouse handler first moves the frame's single
 * hot slot, then sets State and repaints, and title-bar buttons paint through the frame and find
 * their definition by index.
 */
#include "skin/window/SkinNCObject.h"

#include "skin/window/SkinData.h"
#include "skin/window/SkinFormFrame.h"
#include "skin/window/SkinWindowHost.h"

void TNCObject::MouseDown() {
    TNCObject* hot = Form.Frame().HotObject();
    // A press can come without an enter first, so a different hot object gives up the slot before
    // this one takes it.
    if (hot != nullptr && hot != this) hot->MouseLeave();
    if (!Visible) return;
    Form.Frame().SetHotObject(this);
    State = nsPressed;
    Paint();
}

void TNCObject::MouseUp() {
    if (!Visible) return;
    State = nsHot;
    Paint();
}

void TNCObject::MouseEnter() {
    TNCObject* hot = Form.Frame().HotObject();
    if (hot == this) return;
    if (hot != nullptr) hot->MouseLeave();
    if (!Visible) return;
    Form.Frame().SetHotObject(this);
    State = nsHot;
    Paint();
}

void TNCObject::MouseLeave() {
    if (!Visible) return;
    Form.Frame().SetHotObject(nullptr);
    State = nsNormal;
    Paint();
}

void TWinSysButton::Paint() { Form.Frame().PaintSysButton(*this, State); }

const TSkinSysButtonElement* TWinSysButton::Definition() const {
    const TSkinData* skin = Form.SkinData();
    // Null for an index past the current list; for example, index 3 after a skin with three
    // buttons is loaded.
    if (skin == nullptr || Index >= skin->Description().SysButtons.size()) return nullptr;
    return &skin->Description().SysButtons[Index];
}
