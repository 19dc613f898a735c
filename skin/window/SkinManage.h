// The skin manager: one TSkinManage per application scope, a service of the scope in force
// (SkinManager()); none without a scope. The first skin component that finishes loading makes it
// through the manager link (SkinManagerLink.h; InstallSkinManager registers the link once for the
// process, and the link finds the manager of the scope in force). The scope frees it right
// after the forms (whose components unregister from it while they go), so each window test starts
// with none.
//
// It watches the UI thread through a CBT hook (framework Hooks.h):
//   a "#32768" popup-menu window is made   -> SkinMenuWindow: a TSkinPopMenu (SkinPopMenu.h)
//                                             when the skin's switches allow that kind of menu
//   a size grip is made in a skinned window -> that window's object skins it
//   an MDI child is made                    -> SkinWindow, at once: the child is never seen in
//                                             its own frame
//   a top-level window is activated         -> SkinWindow: the rules below, then the window's
//                                             skin object (TSkinForm) is made and attached, and
//                                             CM_SKINSTART is posted to the window
// A program's main window is skinned before it is first shown (SkinBeforeShowing), so that it
// appears once, in its skin; its activation then finds it skinned.
//   a popup-menu window is destroyed        -> its TSkinPopMenu goes; MenuKind is mkPopupMenu after the last
// The components ask for deferred actions (skin all, unskin all, refresh) with SetAction; they
// run on a one-shot timer. Before the first window activation no timer starts: a request only
// switches skinning on or off, and each window is skinned when it is first activated.
//
// Who frees what: a skinned window's object is owned by its framework form, or by the manager
// when the window has none; the registry holds the manager's link to it (TSkinnedWindow), which
// the object drops when it is freed (RemoveSkinForm). The manager frees objects only through
// FreeAfterDispatch, never inside their own window procedure. Removing a component first
// unskins and frees every window and popup menu that uses it.
//
// MDI: the skin takes over MDI frames and children that it did not make, raw windows included.
// A restored child draws the skin's frame; a maximized one hides its frame outside the MDI
// client as the system places it, and the frame's skin-drawn menu bar shows its three buttons.
// MaximizedChildMode follows which of the two the children are in (UpdateMDIChildFrames).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/controls/Hooks.h"
#include "framework/forms/ApplicationScope.h"
#include "framework/graphics/Bitmap.h"
#include "skin/window/SkinManagerLink.h"
#include "skin/window/SkinWindowHost.h"

class TSkinData;
class TSkinPopMenu;
class TWinControl;
class TCustomForm;

// Which menu the next popup-menu window belongs to; each kind has its own skin switch.
enum TSkinMenuKind : int {
    mkPopupMenu = 0,   // a context menu (xcPopupMenu)
    mkWindowMenu = 1,  // a popup of a window's menu bar (xcMainMenu or xcMenuItem)
    mkSystemMenu = 2,  // a window's system menu (xcSystemMenu)
};

// The lifecycle of a skinned window (SkinState).
enum TSkinFormState : int {
    ssAttached = 0,     // the window procedure is taken over; the start message is on its way
    ssRunning = 1,
    ssRecolouring = 3,
    ssDestroying = 4,   // WM_NCDESTROY is being handled
    ssSizing = 5,       // the window is being fitted to the skinned frame
    ssDestroyed = 6,    // the window is gone; the object waits to be freed
};

// The manager's view of the object that skins one window (TSkinForm).
class TSkinnedWindow {
public:
    virtual ~TSkinnedWindow() = default;
    // The object itself: what the manager frees when it owns it.
    virtual TComponent& Object() = 0;
    virtual HWND WindowHandle() const = 0;
    virtual TSkinData* SkinData() const = 0;
    // A TSkinFormState; at ssDestroyed the window is gone and the object waits to
    // be freed.
    virtual int SkinState() const = 0;
    virtual void Unskin() = 0;
    virtual void Unhook() = 0;
    virtual void RefreshWindow() = 0;
    virtual void ClearSysButtons() = 0;
    virtual void UpdateBorderMetrics() = 0;
    virtual void ReskinColors() = 0;
    virtual void SkinChildWindow(HWND child) = 0;
    virtual TSkinMDIKind MDIKind() const { return mdOrdinary; }
    // An MDI child's frame follows the children's mode: maximized (the system's frame, hidden
    // outside the MDI client) or not (the skin's).
    virtual void FollowMaximizedChildMode(bool /*maximized*/) {}
};


// A framework form whose Tag is this is never skinned.
constexpr int kNoSkinTag = 99;

// Makes the object that skins window with skin and attaches it (AttachForm with form, else
// AttachWindow); form, when given, owns it. Returns the manager's link to it.
using TSkinWindowFactory = std::function<std::unique_ptr<TSkinnedWindow>(HWND window, const String& className,
                                                                         TSkinData& skin, TWinControl* form)>;

class TSkinManage : public TObject, public TScopeService {
public:
    TSkinManage();
    ~TSkinManage() override;
    String ClassName() const override { return L"TSkinManage"; }

    // The thread's CBT hook.
    void InstallHook();
    bool HookInstalled() const { return hook_ != nullptr; }

    void AddSkinData(TSkinData* data);
    // Unskins and frees every window and popup menu that uses data, then forgets it.
    void RemoveSkinData(TSkinData* data);
    const std::vector<TSkinData*>& SkinDataList() const { return skinDataList_; }
    TSkinData* DefaultSkinData() const { return defaultSkinData_; }

    // The deferred action after interval milliseconds.
    void SetAction(TSkinAction action, int interval);
    bool TimerEnabled() const { return timerId_ != 0; }
    int ActionCode() const { return actionCode_; }
    TSkinData* RequestingSkinData() const { return requestingSkinData_; }
    void SetRequestingSkinData(TSkinData* data) { requestingSkinData_ = data; }

    // True when the window was skinned now; its start (CM_SKINSTART) is posted.
    bool SkinWindow(HWND window);
    // Skins a form that is not shown yet and runs its start at once, so that it first appears in
    // its skin at the size it keeps: a form skinned on its activation is seen for a moment with
    // the caption taken away and its own size before the start fits it to the skin's frame. True
    // when the form was skinned now.
    bool SkinBeforeShowing(TCustomForm& form);
    // A visible form without WS_CHILD goes to SkinWindow.
    void SkinForm(TCustomForm* form);
    TSkinnedWindow* FindSkinForm(HWND window) const;
    // Drops the first entry of window (of object, when given); nothing while the manager ends.
    void RemoveSkinForm(HWND window, const TComponent* object = nullptr);
    int SkinFormCount() const { return static_cast<int>(skinForms_.size()); }
    // Frees the objects whose windows are gone (SkinState ssDestroyed).
    void PurgeForms();
    // Skinning off; every object unhooked and freed.
    void ReleaseAllForms();
    // Frees the title-bar buttons of every window skinned with data.
    void ResetTitleButtons(TSkinData* data);
    // MDI children are shown maximized.
    bool MaximizedChildMode() const { return maximizedChildMode_; }
    // The mode changes to maximized: every registered MDI child follows it, unless the default
    // component keeps the children's own frames (xoMDIChildBorder). Nothing when it is the mode.
    void UpdateMDIChildFrames(bool maximized);

    // The newest popup-menu window without a menu yet gets menu.
    void AssignMenuHandle(HMENU menu);
    // The background of the popup-menu window showing menu, or null.
    TBitmap* GetMenuBackground(HMENU menu) const;
    bool SkinMenuWindow(HWND window);
    bool UnskinMenuWindow(HWND window);
    bool IsMenuWindowSkinned(HWND window) const;
    int PopupMenuCount() const { return static_cast<int>(popupMenus_.size()); }

    TWinControl* FindFrameworkForm(HWND window) const;
    TSkinData* SelectSkinData(HWND window) const;
    bool AcceptWindowClass(HWND window, const String& className) const;
    // WS_CHILD without WS_EX_MDICHILD, its parent no "mdiclient".
    static bool IsPlainChildWindow(HWND window);

    bool Active() const { return active_; }
    void SetActive(bool value) { active_ = value; }
    bool SkinAllRunning() const { return skinAllRunning_; }
    // A TSkinManagerState (SkinManagerLink.h), kept as a number.
    int State() const { return state_; }
    void SetState(int value) { state_ = value; }
    // The kind of the next popup-menu window.
    TSkinMenuKind MenuKind() const { return menuKind_; }
    void SetMenuKind(TSkinMenuKind value) { menuKind_ = value; }

    // How SkinWindow makes a window's object (TSkinForm by default).
    void SetWindowFactory(TSkinWindowFactory factory) { factory_ = std::move(factory); }

    // Where the menu bar and the status bar compose their image before it goes to the window;
    // one for the manager, as only one is painted at a time. Stretches COLORONCOLOR.
    TBitmap& ScratchBitmap() { return *scratchBitmap_; }

private:
    void CbtHook(THookCall& call);
    // SkinWindow's rules, then the window's object is made, attached and listed; no start yet.
    bool AttachWindow(HWND window);
    void StartTimer(int interval);
    void StopTimer();
    void ActionTimer();
    // Drops the entry at index and frees its object after the message being handled.
    std::unique_ptr<TSkinnedWindow> TakeEntry(std::size_t index);
    static void FreeObject(std::unique_ptr<TSkinnedWindow> link);
    // Takes the entry out, gives the window its own look back and frees the object.
    void UnskinEntry(std::size_t index);
    std::vector<TSkinnedWindow*> WindowsUsing(const TSkinData* data) const;

    UINT_PTR timerId_ = 0;
    std::unique_ptr<THookSubscription> hook_;
    std::vector<std::unique_ptr<TSkinnedWindow>> skinForms_;
    std::vector<std::unique_ptr<TSkinPopMenu>> popupMenus_;
    std::vector<TSkinData*> skinDataList_;
    TSkinData* defaultSkinData_ = nullptr;
    bool active_ = false;
    bool skinAllRunning_ = false;
    int state_ = msWaiting;
    TSkinMenuKind menuKind_ = mkPopupMenu;
    bool maximizedChildMode_ = false;
    int actionCode_ = 0;
    TSkinData* requestingSkinData_ = nullptr;
    TSkinWindowFactory factory_;
    std::unique_ptr<TBitmap> scratchBitmap_;
};

// The manager of the application scope in force, or null.
TSkinManage* SkinManager();
// The manager, made in the application scope in force when there is none.
TSkinManage& CreateSkinManager();
// SkinBeforeShowing of the manager in force; false without one.
bool SkinBeforeShowing(TCustomForm& form);
// Registers the skin components' link to this manager (program and test start-up).
void InstallSkinManager();
