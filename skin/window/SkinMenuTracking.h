// A skin-drawn menu bar at work: an item opens its popup, and while the popup is open a message
// filter follows the keyboard and the mouse so that Left, Right and a mouse moved over another
// item switch to the neighbouring item's popup. Each bar tracks its own popups, one at a time.
#pragma once

#include <memory>

#include "framework/rtl/WinApi.h"
#include "skin/window/SkinLiveness.h"

class THookSubscription;
class TMenuBtn;
class TMenuItem;
class TSkinWindowHost;
class TSkinMenuBar;

class TMenuBarTracking {
public:
    TMenuBarTracking(TSkinWindowHost& form, TSkinMenuBar& bar);
    ~TMenuBarTracking();
    TMenuBarTracking(const TMenuBarTracking&) = delete;
    TMenuBarTracking& operator=(const TMenuBarTracking&) = delete;

    // Opens item's popup below it and returns once it is closed (false without a popup to open,
    // or while another is open); the item's command is posted first. The popup's loop may free
    // the bar, and the window's object, before it returns.
    bool Track(TMenuBtn& item);
    // The open popup closes, and item's opens after it.
    void SwitchTo(TMenuBtn* item);
    // The bar counts as idle again (Alt pressed in the popup, the popup closed).
    void End() { tracking_ = false; }
    // A popup of the bar is open, or about to be.
    bool Active() const { return tracking_; }
    // WM_MENUSELECT of the window while a popup of the bar is open (it comes to the window, not
    // through the filter).
    void MenuSelect(WPARAM wParam, LPARAM lParam);

private:
    // A message of the open popup's loop; true when it switched to another item (the message is
    // then dropped).
    bool FilterMessage(MSG& message);
    TMenuBtn* Neighbour(int step) const;
    // The state of one popup's loop goes with it.
    void Reset();

    TSkinWindowHost& form_;
    TSkinMenuBar& bar_;
    bool tracking_ = false;
    int openItemIndex_ = -1;
    HMENU topPopup_ = nullptr;
    TMenuItem* highlighted_ = nullptr;
    POINT lastMousePoint_{};
    bool switchPending_ = false;
    bool firstKeyPosted_ = false;
    std::unique_ptr<THookSubscription> filter_;  // set exactly while a popup's loop runs
    TLiveness alive_;
};
