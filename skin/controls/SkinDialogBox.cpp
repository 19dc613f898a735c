/*
 * Paints a dialog window with the skin's face. The erase message fills the whole window with it,
 * and static children get the skin's face brush for their background.
 */
#include "skin/controls/SkinDialogBox.h"

#include "skin/window/SkinData.h"

bool TSkinBoxH::BeforeProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_ERASEBKGND: {
        RECT r{};
        GetWindowRect(Handle(), &r);
        // The rectangle is in window coordinates from the origin, so a 300x200 window fills
        // Rect(0, 0, 300, 200).
        FillFace(reinterpret_cast<HDC>(message.WParam), Rect(0, 0, r.right - r.left, r.bottom - r.top));
        message.Result = 0;
        return false;
    }
    case WM_CTLCOLORSTATIC:
        // The old procedure runs first, and then its result is replaced by the face brush when a
        // skin is loaded.
        CallOldProc(message);
        if (SkinData() != nullptr) message.Result = reinterpret_cast<LRESULT>(SkinData()->FaceBrush());
        return false;
    default:
        return TSkinControl::BeforeProc(message);
    }
}
