// TSkinForm: one skinned top-level window. It joins the window's message handling (a window
// subclass, and a link into the form's WindowProc when the window is a framework form), replaces
// the window's own frame by the skin's (border pieces, title bar, menu strip) while the client
// area keeps its size, and gives everything back when skinning ends.
//
// The skin manager makes one per window it skins, sets the window and its class name, attaches it
// (AttachForm for a framework form, AttachWindow for any other window, a system dialog say) and
// posts CM_SKINSTART; the start message finishes the job: a framework form's controls get their
// skins (TSkinControlRegistry decides which; those on a page not shown yet as the page is first
// shown), the window is resized to the skinned frame and tells itself CM_SKINDONE. From then on
// the object lives as long as the window: WM_NCDESTROY ends the subscriptions and leaves
// SkinState at 6, and the manager frees the object once no window procedure runs any more
// (ReleaseAfterDispatch), never inside one of its own.
//
// The window procedure works in three phases: the first for every skinned window (painting
// suppressed until the start, destruction, the engine's own queries), the second for top-level
// windows and MDI children whose frame the skin draws (size, state, menu and system commands;
// a maximized MDI child leaves the third to its own procedure), the third for the
// frame itself once started (WM_NCCALCSIZE, WM_NCHITTEST, WM_NCPAINT, WM_NCACTIVATE, the frame's
// mouse messages, and a new title or icon, which the default procedure gets only with WS_VISIBLE
// cleared). Framework messages (CM_MENUCHANGED, CM_SKINRECOLOR, CM_SKINPING, CM_SKINPAINTFRAME)
// reach only the form procedure, the link into the form's WindowProc.
//
// The frame itself is a TSkinFormFrame (SkinFormFrame.h): the border pieces, the title bar with
// its caption and title-bar buttons, the menu strip, and the window's region; the buttons are hot
// objects (SkinNCObject.h) that follow the frame's mouse messages, which this object hands on
// (SkinFormFrameActions.cpp), and a 250 ms hover timer.
//
// MDI: a frame (a window with an "MDIClient" child) also joins its MDI client's message handling
// (ClientWndProc: children made, destroyed, tiled, cascaded, a new frame menu); its menu bar
// shows the buttons of a maximized child. A restored child is skinned as a top-level window,
// within the MDI client; a maximized one keeps the system's frame, outside the client's view.
#pragma once

#include <memory>
#include <vector>

#include "framework/classes/Component.h"
#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/WinApi.h"
#include "skin/controls/SkinControl.h"
#include "skin/model/SkinDescription.h"
#include "skin/window/SkinFormFactory.h"
#include "skin/window/SkinFormFrame.h"
#include "skin/window/SkinFormSystemMenu.h"
#include "skin/window/SkinFormToolBars.h"
#include "skin/model/SkinFrameLayout.h"
#include "skin/window/SkinManage.h"
#include "skin/window/SkinMenuBar.h"
#include "skin/window/SkinMessages.h"
#include "skin/window/SkinNCObject.h"
#include "skin/window/SkinWindowHost.h"

class TBitmap;
class TCanvas;
class TChainedMessage;
class TCustomForm;
class TMenuItem;
class TPopupMenu;
class TSkinControlRegistry;
class TSkinData;
class TTimer;
class TWinControl;

class TSkinForm : public TComponent, public TSkinControlList, public TSkinWindowHost {
    FV_CLASS(TSkinForm, TComponent)
public:
    // owner: the window's framework form, or null for a window without one.
    explicit TSkinForm(TComponent* owner);
    ~TSkinForm() override;

    // The skinned window and its class name, set by the skin manager before attaching.
    HWND WindowHandle() const override { return window_; }
    void SetWindowHandle(HWND window) { window_ = window; }
    const String& WindowClassName() const { return className_; }
    void SetWindowClassName(const String& name) { className_ = name; }

    // Attaching: AttachForm for a window with a framework form (which must be WindowHandle's),
    // AttachWindow for one without. Nothing when already attached.
    void AttachForm(TSkinData* skinData, TCustomForm* form);
    void AttachWindow(TSkinData* skinData);

    // Re-applies the skin's colours (the form, the forms it owns, its grids' fixed cells, every
    // control skin) and frame sizes (CM_SKINRECOLOR, the manager's refresh).
    void ReskinColors();
    // The two ways out. Unskin gives the window its own frame, size, menu, colours and region
    // back; Unhook (WM_NCDESTROY, the manager's end) only lets go of the window, and of the menu
    // bar it took (back to a window that lives on, destroyed with one that goes when the bar was
    // the window's own); a window whose frame was never skin-drawn gives back its control skins
    // only (UnskinControlsOnly), either way.
    void Unskin();
    void Unhook();
    // Frees this object once no window procedure runs any more (the object must have an owner
    // that will not free it first, or none).
    void ReleaseAfterDispatch();

    // The window's part as its control skins' list, handed on to Controls(); ControlSkins() is
    // Controls().Skins().
    void AddSkinControl(TSkinControl* skin) override;
    void RemoveSkinControl(TSkinControl* skin) override;
    void PageShowing(TWinControl& page) override;
    HWND RootWindowOf(HWND) const override { return window_; }
    void PointerEntered(TSkinControl& skin) override;
    // The skin manager's, for the window's parts and its control skins alike.
    TBitmap* ScratchBitmap() override;
    const std::vector<TSkinControl*>& ControlSkins() const;
    // The canvas every control skin of this window draws with.
    TCanvas& ControlCanvas() { return *controlCanvas_; }

    // Repaints the whole window.
    void RefreshWindow();

    // ---- the controls ----
    // The window's control skins, and the dispatch that gives its controls theirs.
    TSkinControlRegistry& Controls() { return *controls_; }
    const TSkinControlRegistry& Controls() const { return *controls_; }

    // ---- the frame ----
    // The frame painter: sizes, painting, title-bar buttons, the hot object, icon and region.
    TSkinFormFrame& Frame() override { return *frame_; }
    const TSkinFormFrame& Frame() const { return *frame_; }

    // ---- what the title-bar buttons and the system menu do (SkinFormFrameActions.cpp) ----
    void MaximizeOrRestore() override;
    void MinimizeOrRestore() override;
    void RestoreWindow() override;
    // Stops the hover timer and posts message to the window: WM_CLOSE, or WM_SYSCOMMAND (SC_CLOSE).
    void CloseWindow(UINT message) override;
    // An MDI frame: the active child is maximized.
    bool IsMDIChildMaximized() const override;
    // An MDI child: its frame follows the children's mode (TSkinManage::UpdateMDIChildFrames).
    void FollowMaximizedChildMode(bool maximized);

    // ---- owner-drawn menus (SkinFormMenus.cpp) ----
    // The popup menus component owns (and those of the forms it owns), unless their Tag is the
    // skin's DisableTag or popup menus are not skinned: every item drawn by the skin, or not.
    void SetPopupMenusOwnerDraw(TComponent* component, bool on);
    // The item and all below it drawn by the skin; off takes the drawing handler away only.
    void SetItemTreeHandlers(TMenuItem* item, bool on);
    // The skin's handlers (TMenuItem's OnMeasureItem and OnDrawItem).
    void MeasureMainMenuItem(TObject* sender, TCanvas* canvas, int& width, int& height);
    void MeasureMenuItem(TObject* sender, TCanvas* canvas, int& width, int& height);
    void DrawMenuItem(TObject* sender, TCanvas* canvas, TRect rect, bool selected);

    // The control skin of a window without a form that last got the mouse; it hears
    // CM_MOUSELEAVE once the mouse is off it at a tick of the hover timer, or the window goes
    // inactive.
    TSkinControl* HoverControl() const { return hoverControl_; }
    void SetHoverControl(TSkinControl* skin) { hoverControl_ = skin; }

    // ---- tool bars ----
    // The skin's drawing on the window's tool bars.
    TSkinToolBars& ToolBars() { return *toolBars_; }

    // Dies when this object is freed.
    TLivenessToken Liveness() const override { return alive_.Token(); }

    // A popup of the skin-drawn menu bar is open, or about to be.
    bool MenuTracking() const { return menuBar_ && menuBar_->Tracking().Active(); }
    // State the manager and the frame painting read.
    int SkinState() const { return skinState_; }
    bool Attached() const;
    TSkinData* SkinData() const override { return skinData_; }
    TCustomForm* Form() const override { return form_; }
    bool FrameSkinned() const { return frameSkinned_; }
    bool IsActive() const override { return isActive_; }
    bool IsDialog() const { return isDialog_; }
    bool IsChild() const { return isChild_; }
    TSkinFrameKind FrameKind() const { return frameKind_; }
    TSkinMDIKind MDIKind() const override { return mdiKind_; }
    int CaptionFlags() const override { return captionFlags_; }  // TSkinCaptionFlag bits
    TSkinWindowState WindowState() const override { return windowState_; }
    bool RightToLeft() const { return rightToLeft_; }
    // A maximized MDI child keeps the system's frame.
    bool IsMaximizedMDIChild() const { return mdiKind_ == mdChild && windowState_ == swMaximized; }
    int CaptionTextWidth() const { return captionTextWidth_; }
    // The native menu bar taken off the window while the skin draws it, null when none.
    HMENU NativeMenu() const override { return nativeMenu_.Get(); }
    // Takes the window's native menu bar off it, when it has one: the window's own for a window
    // without a framework form, else the form's menu component's.
    void TakeWindowMenu() override;
    // The skin-drawn menu bar, null for a window without a menu.
    TSkinMenuBar* MenuBar() const { return menuBar_.get(); }
    // The skinned system menu.
    TSkinSystemMenu& SystemMenu() { return *systemMenu_; }

protected:
    void BeforeDestruction() override;

private:
    // Reads the window's kind and joins its message handling.
    void InitSkin(TSkinData* skinData);
    void UnskinControlsOnly();
    void RepaintUnskinned();
    // Resizes the window so that its client area keeps its size inside the skinned frame; a
    // dialog also widens for its caption. keepClient: the client rectangle as the window has it
    // now, else the one recorded at the start.
    void FitToSkinFrame(bool keepClient);
    // Makes the system ask for the frame again (and repaint it).
    void FrameChanged();
    // Puts the caption style back (true) or takes it out (false), for windows whose caption the
    // skin replaces that way (cfCaptionRemoved).
    void SetCaptionStyle(bool withCaption);
    // Takes the system menu style out (true) or puts it back when the window has a system menu.
    void SetSysMenuStyle(bool remove);
    void UpdateWindowState();
    // Tells the window (CM_SKINDONE) and the application (OnAfterSkinForm) that skinning is done.
    void NotifySkinDone();
    // What the button at point (frame coordinates) does when released there.
    void DoSysButtonAction(int x, int y);
    // The window's system menu has a close item.
    bool CanClose() const;
    // An MDI frame: command (SC_MINIMIZE, SC_RESTORE, SC_CLOSE) to the active child.
    void MDIChildCommand(UINT command);
    // The main menus form owns: owner-drawn by the skin (items below the top level without a
    // drawing of their own get the skin's handlers), or back to their own drawing.
    void SetMainMenusOwnerDraw(TComponent* form, bool on);
    // An item that only the native menu knows (a system command, an item of a window without a
    // form), drawn as the skin draws a form's item over popup's background.
    void DrawNativeMenuItem(TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected, HMENU popup);
    // A stand-in item for the native item command of menu (or of its submenus): its text ("-"
    // when it has none), enabled and checked state.
    std::unique_ptr<TMenuItem> MenuItemFromNative(HMENU menu, UINT command) const;
    // The part Unskin and Unhook share; false when there is nothing more for them to do.
    bool LetGoOfWindow();
    void FormWndProc(TChainedMessage& message);
    bool FramePhase(TChainedMessage& message);
    void NonClientPhase(TChainedMessage& message);
    void ControlWndProc(TChainedMessage& message);
    void ClientWndProc(TChainedMessage& message);
    void DetectMDIClient();
    void Start();
    void RecordFrameSize();
    void WMNCCalcSize(TChainedMessage& message);
    void WMNCHitTest(TChainedMessage& message);
    void WMNCActivate(TChainedMessage& message);
    void WMSetText(TChainedMessage& message);
    void WMSize(TChainedMessage& message);
    void WMSysCommand(TChainedMessage& message);
    void MenuChanged(TChainedMessage& message);
    void WMMeasureItem(TChainedMessage& message);
    void WMDrawItem(TChainedMessage& message);
    // The item of the form's menu bar with command, or null.
    TMenuItem* BarMenuItem(UINT command) const;
    void LeaveHoverControl();
    void HoverTimerTick(TObject* sender);
    void WMNCMouseMove(TChainedMessage& message);
    void WMNCLButtonDown(TChainedMessage& message);
    void WMNCLButtonUp(TChainedMessage& message);
    void WMNCLButtonDblClk(TChainedMessage& message);
    void WMNCRButtonDown(TChainedMessage& message);
    void TakeNativeMenu();
    // CM_DIALOGCHAR: a letter typed with Alt alone opens the bar item of that accelerator once
    // the form's controls have declined it (answer 1); a form other than the application's main
    // form hands a letter it does not take on to the main form (answer 0).
    void DialogCharToMenu(TChainedMessage& m);
    void OpenMenuItemAt(TChainedMessage& message);
    void GiveMenuBack();
    void ReleaseControlSkins();
    void RestoreFormColours();
    TSkinColour ButtonFaceColour() const;
    // The rest of what the window's parts ask of it (TSkinWindowHost).
    TObject& Object() override { return *this; }
    void DrawPopupItemBySkin(TMenuItem& item) override;

    std::unique_ptr<TWindowSubclass> windowSubclass_;  // set exactly while the window is attached
    std::unique_ptr<TWindowSubclass> clientSubclass_;  // an MDI frame's client, while attached
    std::unique_ptr<TWindowProcLink> formLink_;
    std::unique_ptr<TCanvas> controlCanvas_;
    TTimer* hoverTimer_ = nullptr;  // owned
    std::unique_ptr<TSkinControlRegistry> controls_;
    std::unique_ptr<TSkinToolBars> toolBars_;

    HWND window_ = nullptr;
    String className_;
    TSkinData* skinData_ = nullptr;
    TCustomForm* form_ = nullptr;
    int skinState_ = ssAttached;
    bool frameSkinned_ = false;
    bool isActive_ = true;
    bool rightToLeft_ = false;
    bool sizeable_ = false;
    bool isUnicode_ = false;
    bool isDialog_ = false;
    bool isChild_ = false;
    TSkinFrameKind frameKind_ = fkFixed;
    TSkinMDIKind mdiKind_ = mdOrdinary;
    HWND mdiClient_ = nullptr;
    bool savedMenuUpdate_ = false;  // the skin's MenuUpdate when the MDI frame was attached
    int captionFlags_ = 0;
    TSkinWindowState windowState_ = swNormal;
    LONG windowStyle_ = 0;
    HWND ownerWindow_ = nullptr;

    RECT clientArea_{};
    int nativeFrameWidth_ = 0, nativeFrameHeight_ = 0;
    int menuGrowth_ = 0;  // how much the client grew when the native menu bar left
    int captionTextWidth_ = 0;
    String captionText_;
    TTakenMenu nativeMenu_;
    TColor savedColor_ = 0;

    std::unique_ptr<TSkinFormFrame> frame_;
    TSkinControl* hoverControl_ = nullptr;
    std::unique_ptr<TSkinSystemMenu> systemMenu_;
    std::unique_ptr<TSkinMenuBar> menuBar_;  // after frame_: its items leave the hot object first
    TLiveness alive_;
};
