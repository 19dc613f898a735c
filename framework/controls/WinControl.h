// TWinControl: a control with a window of its own, the parent of other controls. How its
// window is made and how messages, keys and focus travel is told in Control.h.
#pragma once

#include <memory>
#include <vector>

#include "framework/controls/ControlBase.h"

// What CreateWindowEx gets. WinClassName is the registered class (the framework class name by
// default); SysClassName the system class superclassed, empty for a class of our own.
struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    UINT ClassStyle = 0;  // for a class of our own
    String WinClassName;
    String SysClassName;
};

class TWinControl : public TControl {
    FV_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    static void Publish(TPublisher<TWinControl>& p);

    // The window, created (with the parents' windows) on first use; none is made while the
    // control or one of its parents is being destroyed (null then).
    HWND Handle();
    HWND HandleIfAllocated() const { return handle_; }
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded() { Handle(); }
    // A control without a framework parent may live in a foreign window.
    HWND ParentWindow() const { return parentWindow_; }
    void SetParentWindow(HWND window);
    // Destroys the window; it is created again on next use.
    void DestroyHandle();
    void RecreateWnd();

    // Children in z-order (windowless and windowed).
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const;  // raises EListError out of range
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(const TControl* control) const;  // a descendant
    // The windowless or windowed child at a client point, or null.
    TControl* ControlAtPos(TPoint p, bool allowDisabled = false, bool allowWinControls = false) const;
    // Sends the message to every child until one sets a nonzero Result.
    void Broadcast(TMessage& message);

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool value);
    // The windowed descendants in tab order, depth first.
    std::vector<TWinControl*> GetTabOrderList() const;
    // The next (or previous) focusable control after current among this control's descendants.
    TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const;
    void SelectNext(TWinControl* current, bool forward, bool checkTabStop);

    virtual bool CanFocus() const;
    bool Focused() const;
    // Raises EInvalidOperation "Cannot focus a disabled or invisible window" when not CanFocus.
    virtual void SetFocus();
    // The root (a form, or the topmost control) tracks which descendant has the focus.
    TWinControl* FocusedControl() const { return focusedControl_; }
    // Called on the root when a descendant (or the root itself) received the focus: sends
    // CM_EXIT up from the control that had it and CM_ENTER down to the new one (a CM_EXIT that
    // raises puts the focus back), then CM_FOCUSCHANGED to all. A control whose focus lands on an
    // inner window of its own calls Root()->FocusChanged(this).
    virtual void FocusChanged(TWinControl* control);
    TWinControl* Root();
    const TWinControl* Root() const { return const_cast<TWinControl*>(this)->Root(); }

    TRect ClientRect() const override;
    void SetBounds(int left, int top, int width, int height) override;
    String GetText() const override;
    void SetText(const String& text) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    bool Showing() const override;
    void Invalidate() override;
    void Update() override;

    // Paints the control and all its children (windowed ones too) into dc at (x, y).
    void PaintTo(HDC dc, int x, int y);
    // Rearranges the aligned children.
    void Realign();

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;

    void WndProc(TMessage& message) override;
    void DefaultHandler(TMessage& message) override;

protected:
    virtual void CreateParams(TCreateParams& params);
    // Names the system class this control superclasses (in CreateParams).
    void CreateSubClass(TCreateParams& params, const wchar_t* systemClassName);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& params);
    virtual void DestroyWnd();
    // After the window exists: apply font, text, children's windows.
    virtual void CreateHandleDone() {}
    // Whether the children's windows are made together with this one; otherwise they are made
    // when this control is shown (or one of them is asked for its window).
    virtual bool CreatesChildHandles() const { return true; }

    virtual void PaintWindow(HDC dc);
    void PaintControls(HDC dc);
    void PaintHandler(TMessage& message);
    virtual void AlignControls(TRect& rect);

    // Key events; each returns true when the key was consumed (set to 0).
    virtual bool DoKeyDown(Word& key, TShiftState shift);
    virtual bool DoKeyPress(wchar_t& key);
    virtual bool DoKeyUp(Word& key, TShiftState shift);
    virtual void KeyDown(Word& key, TShiftState shift);
    virtual void KeyPress(wchar_t& key);
    virtual void KeyUp(Word& key, TShiftState shift);
    // A root sees every key of its descendants first when it wants to (a form's KeyPreview).
    virtual bool PreviewKeyDown(Word&, TShiftState) { return false; }
    virtual bool PreviewKeyPress(wchar_t&) { return false; }
    virtual bool PreviewKeyUp(Word&, TShiftState) { return false; }
    // A root runs the menu command of a shortcut key (after OnKeyDown); true when one ran.
    virtual bool IsShortCut(Word, TShiftState) { return false; }
    virtual void DoEnter();
    virtual void DoExit();
    // The brush for the background and for CN_CTLCOLOR* answers.
    HBRUSH BackgroundBrush();
    void ColorChanged() override;
    void FontChanged() override;
    void BiDiModeChanged() override;
    HWND ContainingWindow() const override { return handle_; }
    // Takes Left, Top, Width and Height from the window.
    void UpdateBoundsFromWindow();
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    // Destroys the window (the children's first) while every control is whole, then does what
    // TControl does.
    void BeforeDestruction() override;

private:
    friend class TControl;
    friend LRESULT CALLBACK ControlWindowProc(HWND, UINT, WPARAM, LPARAM);
    friend bool IsKeyMessage(MSG& msg);
    void CreateHandle();
    void CreateChildHandles();
    void AttachHandle(HWND handle);
    void ReflectToChild(TMessage& message, HWND child);
    void HandleDialogKeys(TMessage& message);
    // WndProc's parts, one per concern, each in the file named after it (WinControl.cpp lists
    // them). Each returns true when it answered the message; false lets it go on, possibly
    // changed (a key, by OnKeyDown), to TControl::WndProc.
    bool RouteMouseMessage(TMessage& message);
    void RouteClientMouse(TMessage& message);
    bool AnswerSetCursor(TMessage& message);
    bool PopupContextMenu(TMessage& message);
    bool RouteFocusMessage(TMessage& message);
    bool RouteBoundsMessage(TMessage& message);
    bool RoutePaintMessage(TMessage& message);
    bool ReflectCtlColor(TMessage& message);
    bool RouteChildMessage(TMessage& message);
    bool RouteKeyMessage(TMessage& message);
    void PreprocessKeyDown(TMessage& message);
    void PreprocessChar(TMessage& message);
    void DialogKey(TMessage& message);
    void SetFocusedControl(TWinControl* control);
    void ApplyFont();
    void UpdateShowing();
    // This control or one of its parents is being freed.
    bool BeingDestroyed() const;

    HWND handle_ = nullptr;
    HWND parentWindow_ = nullptr;
    WNDPROC defWndProc_ = nullptr;
    bool superclassed_ = false;
    int tabOrderValue_ = -1;  // read from a description, applied in the parent's Loaded
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    bool tabStop_ = false;
    TWinControl* focusedControl_ = nullptr;
    UniqueBrush brush_;
    TColor brushColor_ = clNone;
    std::unique_ptr<TFont> appliedFont_;
    int alignLevel_ = 0;
};

// The framework control of a window of this process, or null.
TWinControl* FindControl(HWND window);
// Offers a queued key message to the framework before it is dispatched (CN_KEYDOWN, CN_CHAR,
// dialog keys). True when it was consumed; WM_CHAR's wParam may have been changed.
bool IsKeyMessage(MSG& msg);
