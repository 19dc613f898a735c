// For tests of how a window first appears: how often it had told itself that its skinning was done
// (CM_SKINDONE) when it was first shown, and how large it was as it became visible.
#pragma once

#include "framework/controls/Hooks.h"
#include "framework/rtl/WinApi.h"
#include "skin/window/SkinMessages.h"

// Watches the messages sent to one window (a WH_CALLWNDPROC subscription) while it lives.
class TFirstShowingWatch {
public:
    explicit TFirstShowingWatch(HWND window)
        : window_(window), hook_(hkCallWndProc, nullptr, [this](THookCall& call) { Seen(call); }) {}

    // The first WM_SHOWWINDOW that shows the window came.
    bool Shown() const { return shown_; }
    // CM_SKINDONE sent to the window before that, and in all.
    int SkinDoneBeforeShown() const { return skinDoneBeforeShown_; }
    int SkinDone() const { return skinDone_; }
    // The window rectangle as the window became visible (the first SWP_SHOWWINDOW done).
    const RECT& VisibleBounds() const { return visibleBounds_; }

private:
    void Seen(THookCall& call) {
        const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(call.LParam);
        if (sent.hwnd != window_) return;
        if (sent.message == CM_SKINDONE) ++skinDone_;
        if (sent.message == WM_SHOWWINDOW && sent.wParam != 0 && !shown_) {
            shown_ = true;
            skinDoneBeforeShown_ = skinDone_;
        }
        if (sent.message == WM_WINDOWPOSCHANGED && !visible_ &&
            (reinterpret_cast<const WINDOWPOS*>(sent.lParam)->flags & SWP_SHOWWINDOW) != 0) {
            visible_ = true;
            GetWindowRect(window_, &visibleBounds_);
        }
    }

    HWND window_;
    bool shown_ = false;
    bool visible_ = false;
    int skinDone_ = 0;
    int skinDoneBeforeShown_ = 0;
    RECT visibleBounds_{};
    THookSubscription hook_;  // last: it calls Seen, which uses the fields above
};
