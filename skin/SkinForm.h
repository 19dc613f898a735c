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
// The frame itself (SkinFormFrame.cpp): the border pieces, the title bar with its caption and
// title-bar buttons, the menu strip, painted from SkinFrameLayout's decisions; the buttons are hot
// objects (SkinNCObject.h) that follow the frame's mouse messages and a 250 ms hover timer; and the
// window's region, cut to the border pieces' opaque pixels.
//
// MDI: a frame (a window with an "MDIClient" child) also joins its MDI client's message handling
// (ClientWndProc: children made, destroyed, tiled, cascaded, a new frame menu); its menu bar
// shows the buttons of a maximized child. A restored child is skinned as a top-level window,
// within the MDI client; a maximized one keeps the system's frame, outside the client's view.
#pragma once

#include <memory>
#include <vector>

#include "framework/classes/Component.h"
#include "framework/controls/ToolBar.h"
#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/WinApi.h"
#include "skin/SkinControl.h"
#include "skin/SkinDescription.h"
#include "skin/SkinFormSystemMenu.h"
#include "skin/SkinFrameLayout.h"
#include "skin/SkinManage.h"
#include "skin/SkinMenuBar.h"
#include "skin/SkinMessages.h"
#include "skin/SkinNCObject.h"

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

// The lifecycle of a skinned window (SkinState).
enum TSkinFormState : int {
    ssAttached = 0,     // the window procedure is taken over; the start message is on its way
    ssRunning = 1,
    ssRecolouring = 3,
    ssDestroying = 4,   // WM_NCDESTROY is being handled
    ssSizing = 5,       // the window is being fitted to the skinned frame
    ssDestroyed = 6,    // the window is gone; the object waits to be freed
};

// What the window's caption has (CaptionFlags), as bits.
enum TSkinCaptionFlag : int {
    cfMaximizeBox = 1,
    cfMinimizeBox = 2,
    cfSystemMenu = 8,
    // The skin takes the caption style out rather than the system menu style, to keep the
    // system from drawing its caption buttons.
    cfCaptionRemoved = 16,
};

class TSkinForm : public TComponent, public TSkinControlList {
    FV_CLASS(TSkinForm, TComponent)
public:
    // owner: the window's framework form, or null for a window without one.
    explicit TSkinForm(TComponent* owner);
    ~TSkinForm() override;

    // The skinned window and its class name, set by the skin manager before attaching.
    HWND WindowHandle() const { return window_; }
    void SetWindowHandle(HWND window) { window_ = window; }
    const String& WindowClassName() const { return className_; }
    void SetWindowClassName(const String& name) { className_ = name; }

    // Attaching: AttachForm for a window with a framework form (which must be WindowHandle's),
    // AttachWindow for one without. Nothing when already attached.
    void AttachForm(TSkinData* skinData, TCustomForm* form);
    void AttachWindow(TSkinData* skinData);
    // Reads the window's kind and joins its message handling.
    void InitSkin(TSkinData* skinData);

    // Re-applies the skin's colours (the form, the forms it owns, its grids' fixed cells, every
    // control skin) and frame sizes (CM_SKINRECOLOR, the manager's refresh).
    void ReskinColors();
    // The three ways out. Unskin gives the window its own frame, size, menu, colours and region
    // back; Unhook (WM_NCDESTROY, the manager's end) only lets go of the window, and of the menu
    // bar it took (back to a window that lives on, destroyed with one that goes when the bar was
    // the window's own); a window whose frame was never skin-drawn takes UnskinControlsOnly from
    // both.
    void Unskin();
    void Unhook();
    void UnskinControlsOnly();
    void RepaintUnskinned();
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
    const std::vector<TSkinControl*>& ControlSkins() const;
    // The canvas every control skin of this window draws with.
    TCanvas& ControlCanvas() { return *controlCanvas_; }

    // The four frame sizes from the skin's border pieces (none for a frameless window), and one
    // title-bar button object per button the skin defines.
    void UpdateBorderMetrics();
    // Frees the title-bar button objects (the skin is about to change); the hot object goes too.
    void ClearSysButtons();
    // Resizes the window so that its client area keeps its size inside the skinned frame; a
    // dialog also widens for its caption. keepClient: the client rectangle as the window has it
    // now, else the one recorded at the start.
    void FitToSkinFrame(bool keepClient);
    // Makes the system ask for the frame again (and repaint it).
    void FrameChanged();
    // Repaints the whole window.
    void RefreshWindow();
    // Puts the caption style back (true) or takes it out (false), for windows whose caption the
    // skin replaces that way (cfCaptionRemoved).
    void SetCaptionStyle(bool withCaption);
    // Takes the system menu style out (true) or puts it back when the window has a system menu.
    void SetSysMenuStyle(bool remove);
    void UpdateWindowState();
    // Tells the window (CM_SKINDONE) and the application (OnAfterSkinForm) that skinning is done.
    void NotifySkinDone();

    // ---- the controls ----
    // The window's control skins, and the dispatch that gives its controls theirs.
    TSkinControlRegistry& Controls() { return *controls_; }
    const TSkinControlRegistry& Controls() const { return *controls_; }

    // ---- the frame (SkinFormFrame.cpp) ----
    // Paints the skinned frame into dc, or into the window's own DC when dc is null: the side and
    // bottom pieces, the title bar, and the menu strip in the face colour. A minimized window shows
    // its title bar only.
    void PaintNonClient(HDC dc);
    // The title bar composed off-screen (the side pieces' top, the top piece, the caption, the
    // title-bar buttons laid out anew) and copied to dc at (0, 0).
    void PaintTitleBar(HDC dc);
    // The caption text and its backing in title (frame coordinates); sets CaptionTextRect.
    void PaintCaption(TCanvas& canvas, const TRect& title);
    // One border piece rendered opaque to rect: frame 1 while active, 2 when not.
    void PaintBorder(TSkinBorderPiece piece, const TRect& rect, HDC dc);
    // Decides which title-bar buttons show and where, and the caption clip.
    void LayoutSysButtons();
    // Whether button index shows now (also decides whether it is enabled).
    bool IsSysButtonVisible(std::size_t index);
    // The buttons onto the title bar's bitmap as a repaint shows them: frame 1, or 4 while inactive.
    void PaintSysButtons(TBitmap& title);
    // One button in a new state, on the window's DC.
    void PaintSysButton(TWinSysButton& button, int state);
    // The first visible button that acts and contains point (frame coordinates), or null.
    TWinSysButton* SysButtonAt(TPoint point) const;
    // What the button at point (frame coordinates) does when released there.
    void DoSysButtonAction(int x, int y);
    // Cuts the window to the border pieces' opaque pixels (again only when its size changed).
    void UpdateRegion();
    // Gives the window its rectangle back.
    void ClearRegion();
    // The window's small icon (its big one at the small size when it has no small one, its
    // class's when it was given none).
    void LoadWindowIcon();
    void DrawWindowIcon(HDC dc, const TRect& rect);
    void MaximizeOrRestore();
    void MinimizeOrRestore();
    void RestoreWindow();
    // Stops the hover timer and posts message to the window: WM_CLOSE, or WM_SYSCOMMAND (SC_CLOSE).
    void CloseWindow(UINT message);
    // The window's system menu has a close item.
    bool CanClose() const;
    // An MDI frame: the active child is maximized.
    bool IsMDIChildMaximized() const;
    // An MDI frame: command (SC_MINIMIZE, SC_RESTORE, SC_CLOSE) to the active child.
    void MDIChildCommand(UINT command);
    // An MDI child: its frame follows the children's mode (TSkinManage::UpdateMDIChildFrames).
    void FollowMaximizedChildMode(bool maximized);

    // ---- owner-drawn menus (SkinFormMenus.cpp) ----
    // The main menus form owns: owner-drawn by the skin (items below the top level without a
    // drawing of their own get the skin's handlers), or back to their own drawing.
    void SetMainMenusOwnerDraw(TComponent* form, bool on);
    // The popup menus component owns (and those of the forms it owns), unless their Tag is the
    // skin's DisableTag or popup menus are not skinned: every item drawn by the skin, or not.
    void SetPopupMenusOwnerDraw(TComponent* component, bool on);
    // The item and all below it drawn by the skin; off takes the drawing handler away only.
    void SetItemTreeHandlers(TMenuItem* item, bool on);
    // The skin's handlers (TMenuItem's OnMeasureItem and OnDrawItem).
    void MeasureMainMenuItem(TObject* sender, TCanvas* canvas, int& width, int& height);
    void MeasureMenuItem(TObject* sender, TCanvas* canvas, int& width, int& height);
    void DrawMenuItem(TObject* sender, TCanvas* canvas, TRect rect, bool selected);
    // An item that only the native menu knows (a system command, an item of a window without a
    // form), drawn as the skin draws a form's item over popup's background.
    void DrawNativeMenuItem(TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected, HMENU popup);
    // A stand-in item for the native item command of menu (or of its submenus): its text ("-"
    // when it has none), enabled and checked state.
    std::unique_ptr<TMenuItem> MenuItemFromNative(HMENU menu, UINT command) const;

    // The control skin of a window without a form that last got the mouse; it hears
    // CM_MOUSELEAVE once the mouse is off it at a tick of the hover timer, or the window goes
    // inactive.
    TSkinControl* HoverControl() const { return hoverControl_; }
    void SetHoverControl(TSkinControl* skin) { hoverControl_ = skin; }

    // ---- tool bars (SkinFormToolBars.cpp) ----
    // The skin's custom-draw handlers on bar where it has none of its own; released with the
    // control skins.
    void SetToolBarHandlers(TToolBar& bar);
    void ClearToolBarHandlers();
    // The skin's gradient over the bar, unless the skin keeps tool bars' own background
    // (xoToolbarBK).
    void ToolBarCustomDraw(TToolBar* sender, const TRect& rect, bool& defaultDraw);
    // The skin's button face under a pressed, hot or resting button; the button's own drawing
    // goes on over it.
    void ToolButtonCustomDraw(TToolBar* sender, TToolButton* button, TCustomDrawState state, bool& defaultDraw);

    // Dies when this object is freed.
    TLivenessToken Liveness() const { return alive_.Token(); }

    std::size_t SysButtonCount() const { return sysButtons_.size(); }
    TWinSysButton& SysButton(std::size_t index) { return *sysButtons_[index]; }
    // The hot or pressed frame object, null when none.
    TNCObject* HotObject() const { return hotObject_; }
    void SetHotObject(TNCObject* object) { hotObject_ = object; }
    const TRect& CaptionTextRect() const { return captionTextRect_; }
    bool OwnsRegion() const { return ownsRegion_; }
    // A popup of the skin-drawn menu bar is open, or about to be.
    bool MenuTracking() const { return menuBar_ && menuBar_->Tracking().Active(); }
    // A screen point in frame coordinates (a minimized window's frame is its title bar).
    POINT ScreenToFrame(POINT point) const;
    // The window's rectangle now, kept as the one the frame was last painted at.
    RECT RecordWindowRect();

    // The system caption font.
    HFONT CaptionFont() const { return captionFont_.get(); }

    // State the manager and the frame painting read.
    int SkinState() const { return skinState_; }
    bool Attached() const;
    TSkinData* SkinData() const { return skinData_; }
    TCustomForm* Form() const { return form_; }
    bool FrameSkinned() const { return frameSkinned_; }
    bool IsActive() const { return isActive_; }
    bool IsDialog() const { return isDialog_; }
    bool IsChild() const { return isChild_; }
    TSkinFrameKind FrameKind() const { return frameKind_; }
    int MDIKind() const { return mdiKind_; }            // 0 ordinary, 1 MDI frame, 2 MDI child
    HWND MDIClient() const { return mdiClient_; }       // an MDI frame's client, else null
    int CaptionFlags() const { return captionFlags_; }  // TSkinCaptionFlag bits
    int WindowState() const { return windowState_; }    // 0 normal, 1 maximized, 2 minimized
    int BorderLeftWidth() const { return borderLeftWidth_; }
    int CaptionHeight() const { return captionHeight_; }
    int BorderRightWidth() const { return borderRightWidth_; }
    int BorderBottomHeight() const { return borderBottomHeight_; }
    int MenuBarHeight() const { return menuBarHeight_; }
    int NativeFrameWidth() const { return nativeFrameWidth_; }
    int NativeFrameHeight() const { return nativeFrameHeight_; }
    int CaptionTextWidth() const { return captionTextWidth_; }
    // The native menu bar taken off the window while the skin draws it, null when none.
    HMENU NativeMenu() const { return nativeMenu_.Get(); }
    // Takes the window's native menu bar off it, when it has one: the window's own for a window
    // without a framework form, else the form's menu component's.
    void TakeWindowMenu();
    // The skin-drawn menu bar, null for a window without a menu.
    TSkinMenuBar* MenuBar() const { return menuBar_.get(); }
    // The skinned system menu.
    TSkinSystemMenu& SystemMenu() { return *systemMenu_; }

    static constexpr const wchar_t* CaptionPrefix = L"  ";
    static constexpr const wchar_t* CaptionSuffix = L" ";

protected:
    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    // The part Unskin and Unhook share; false when there is nothing more for them to do.
    bool LetGoOfWindow();
    void FormWndProc(TChainedMessage& message);
    bool FramePhase(TChainedMessage& message);
    void NonClientPhase(TChainedMessage& message);
    void ControlWndProc(TChainedMessage& message);
    void ClientWndProc(TChainedMessage& message);
    void DetectMDIClient();
    bool IsMaximizedMDIChild() const { return mdiKind_ == 2 && windowState_ == 1; }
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
    TSkinFrameMetrics FrameMetrics() const;
    TSysButtonFacts ButtonFacts() const;
    TNCObject* NCObjectAt(TPoint point) const;
    UniqueRegion PieceRegion(TSkinBorderPiece piece, const TRect& area);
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
    static UniqueFont MakeCaptionFont();

    std::unique_ptr<TWindowSubclass> windowSubclass_;  // set exactly while the window is attached
    std::unique_ptr<TWindowSubclass> clientSubclass_;  // an MDI frame's client, while attached
    std::unique_ptr<TWindowProcLink> formLink_;
    UniqueFont captionFont_;
    std::unique_ptr<TCanvas> controlCanvas_;
    TTimer* hoverTimer_ = nullptr;  // owned
    std::unique_ptr<TSkinControlRegistry> controls_;
    std::vector<TToolBar*> toolBars_;  // those given the skin's custom-draw handlers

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
    int mdiKind_ = 0;
    HWND mdiClient_ = nullptr;
    bool savedMenuUpdate_ = false;  // the skin's MenuUpdate when the MDI frame was attached
    int captionFlags_ = 0;
    int windowState_ = 0;
    LONG windowStyle_ = 0;
    HWND ownerWindow_ = nullptr;

    RECT clientArea_{};
    int nativeFrameWidth_ = 0, nativeFrameHeight_ = 0;
    int menuGrowth_ = 0;  // how much the client grew when the native menu bar left
    int borderLeftWidth_ = 0, captionHeight_ = 0, borderRightWidth_ = 0, borderBottomHeight_ = 0;
    int menuBarHeight_ = 0;
    int captionTextWidth_ = 0;
    String captionText_;
    TTakenMenu nativeMenu_;
    TColor savedColor_ = 0;

    // The frame's state.
    std::vector<std::unique_ptr<TWinSysButton>> sysButtons_;
    TNCObject* hotObject_ = nullptr;
    TSkinControl* hoverControl_ = nullptr;
    HICON iconHandle_ = nullptr;  // the window's, not owned
    UniqueIcon smallIcon_;        // a copy of it at the small-icon size
    int iconSize_ = 16;
    std::unique_ptr<TBitmap> iconBitmap_;
    std::unique_ptr<TBitmap> titleBitmap_;
    TRect captionTextRect_;
    int captionClip_ = 0;
    RECT paintedWindowRect_{};
    int paintedWidth_ = 0, paintedHeight_ = 0;
    bool ownsRegion_ = false;
    int regionWidth_ = 0, regionHeight_ = 0;
    std::unique_ptr<TSkinSystemMenu> systemMenu_;
    std::unique_ptr<TSkinMenuBar> menuBar_;  // after hotObject_: its items leave that first
    TLiveness alive_;
};

// The skin manager's factory for a window's object (TSkinWindowFactory): a TSkinForm owned by
// form (none without), attached, and the manager's link to it.
std::unique_ptr<TSkinnedWindow> MakeSkinForm(HWND window, const String& className, TSkinData& skin, TWinControl* form);
