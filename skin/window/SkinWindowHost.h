// What the parts of a skinned window (the menu bar with its tracking, the system menu, the frame's
// hot objects) ask of the window they belong to. TSkinForm answers; the parts know only this, so
// that they and the window do not include each other.
#pragma once

#include "framework/rtl/WinApi.h"
#include "skin/window/SkinLiveness.h"

class TBitmap;
class TCustomForm;
class TMenuItem;
class TObject;
class TSkinData;
class TSkinFormFrame;

// What the window's caption has (CaptionFlags), as bits.
enum TSkinCaptionFlag : int {
    cfMaximizeBox = 1,
    cfMinimizeBox = 2,
    cfSystemMenu = 8,
    // The skin takes the caption style out rather than the system menu style, to keep the
    // system from drawing its caption buttons.
    cfCaptionRemoved = 16,
};

// What kind of window it is as MDI goes (MDIKind).
enum TSkinMDIKind : int {
    mdOrdinary = 0,
    mdFrame = 1,  // a window with an "MDIClient" child
    mdChild = 2,
};

// How the window is shown (WindowState).
enum TSkinWindowState : int {
    swNormal = 0,
    swMaximized = 1,
    swMinimized = 2,
};

class TSkinWindowHost {
public:
    // ---- the window and its object ----
    virtual HWND WindowHandle() const = 0;
    // The window's object, as the owner of what a part subscribes to.
    virtual TObject& Object() = 0;
    // Dies when the window's object is freed.
    virtual TLivenessToken Liveness() const = 0;
    // The window's framework form, null for a window without one.
    virtual TCustomForm* Form() const = 0;
    virtual TSkinData* SkinData() const = 0;
    // Where the menu bar composes its image; null at the program's end, when nothing is painted.
    virtual TBitmap* ScratchBitmap() = 0;
    // The skin-drawn frame: sizes, title-bar buttons, the hot object.
    virtual TSkinFormFrame& Frame() = 0;

    // ---- the native menu bar ----
    // The bar taken off the window while the skin draws it, null when none.
    virtual HMENU NativeMenu() const = 0;
    // Takes the window's native menu bar off it, when it has one.
    virtual void TakeWindowMenu() = 0;
    // item, of a popup menu, is drawn and measured by the skin.
    virtual void DrawPopupItemBySkin(TMenuItem& item) = 0;

    // ---- the window's state ----
    virtual bool IsActive() const = 0;
    virtual TSkinMDIKind MDIKind() const = 0;
    // An MDI frame: the active child is maximized.
    virtual bool IsMDIChildMaximized() const = 0;
    // TSkinCaptionFlag bits.
    virtual int CaptionFlags() const = 0;
    virtual TSkinWindowState WindowState() const = 0;

    // ---- what the title-bar buttons and the system menu do ----
    virtual void MaximizeOrRestore() = 0;
    virtual void MinimizeOrRestore() = 0;
    virtual void RestoreWindow() = 0;
    // Posts message to the window: WM_CLOSE, or WM_SYSCOMMAND (SC_CLOSE).
    virtual void CloseWindow(UINT message) = 0;

protected:
    ~TSkinWindowHost() = default;
};
