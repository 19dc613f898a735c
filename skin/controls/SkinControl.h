// TSkinControl: the base of every control skin, a small object that sits in front of one child
// control of a skinned window, sees its messages first, lets most of them through and repaints
// the control from the current skin's images.
//
// Two ways in. A framework control is joined through its WindowProc (InitControl, a
// TWindowProcLink), so the skin also sees the framework's CM_ messages; the skin's owner is then
// the control, which frees it with itself. A window without a framework control is joined
// through its window procedure (InitHandle, a TWindowSubclass; messages travel as wide text).
// Either way the skin leaves by ending its subscription, never by putting a saved procedure back
// over one that another layer installed meanwhile; a second Init on the same skin does nothing.
//
// Message flow (NewWndProc): CM_SKINENABLE switches the skin on and off and goes no further;
// while off every message passes untouched; otherwise BeforeProc decides, and when it answers
// true the control handles the message (CallOldProc) and AfterProc follows. A descendant
// overrides BeforeProc to take messages away (painting, erasing, the mouse) and AfterProc to
// react to what the control did, handing everything else to the inherited operation, so that
// WM_NCDESTROY and CM_SKINQUERY are always answered here.
//
// A framework control's window may be made again (RecreateWnd, a style property changed): the
// skin hears of the new window (WindowCreatedSubscription.h) and takes it over as its attach took
// the old one (WindowRecreated); the skin leaves its skinned window's list only when it is freed.
//
// Painting never raises: PaintWindow and PaintOnWMPaint swallow what PaintControl throws, and a
// drawing operation given an inverted rectangle draws nothing. A skin is freed by its owner or,
// from inside a message (its own included), by Release, which waits until no window procedure of
// the framework runs any more.
//
//   auto* skin = new TSkinButton(button);               // owned by the button
//   skin->InitControl(form, skinData, false, &form->ControlCanvas());
#pragma once

#include <memory>

#include "framework/classes/Component.h"
#include "framework/controls/Control.h"
#include "framework/controls/WindowProcLink.h"
#include "framework/controls/WindowSubclass.h"
#include "framework/graphics/Bitmap.h"
#include "framework/rtl/WinApi.h"
#include "skin/model/SkinDescription.h"
#include "skin/window/SkinLiveness.h"

#include <commctrl.h>

class TBitmap;
class TSkinControl;
class TSkinData;
class TWindowCreatedSubscription;
class TWinControl;
class TImageList;

// What a skinned window offers its control skins: the list (ControlSkins) that an attaching skin
// enters and a freed one leaves, the word that a page is being shown, the window to tell of a
// change, and the word that the pointer came onto a skin. A control skin knows its window by this
// alone.
class TSkinControlList {
public:
    virtual void AddSkinControl(TSkinControl* skin) = 0;
    virtual void RemoveSkinControl(TSkinControl* skin) = 0;
    // A skinned page is about to be shown: the controls that waited for it get their skins.
    virtual void PageShowing(TWinControl& /*page*/) {}
    // The top-level window whose control window is: the skinned window (null when it has none
    // yet), or for a list of no window of its own the system's answer.
    virtual HWND RootWindowOf(HWND window) const { return GetAncestor(window, GA_ROOT); }
    // The pointer came onto skin; a skinned window without a form watches on its hover timer that
    // it stays there.
    virtual void PointerEntered(TSkinControl& /*skin*/) {}
    // Where a skin composes its image before it goes to the control (one for all: only one is
    // painted at a time); null at the program's end, when the skins that need it paint nothing.
    virtual TBitmap* ScratchBitmap() = 0;

protected:
    ~TSkinControlList() = default;
};

// MouseFlags.
constexpr Byte kSkinMouseHot = 1;   // the pointer is over the control
constexpr Byte kSkinMouseDown = 2;  // the left button or the space key is held on it

// Where a control skin is in its life (State).
enum class TSkinControlState : int {
    Created = 0,
    Attached = 1,
    Restored = 2,    // a box gave its control its own colours back
    Destroyed = 6,   // the window is gone; the skinned window frees it at its next purge
};

// Mode: a control skin's way of working, set by its maker or by the skin itself. The values mean
// what the skin that reads them says, so several names share a value.
enum TSkinControlMode : int {
    smPlain = 0,
    smOwnBackground = 1,    // any skin: the attach switched the control's ParentBackground off
    smWholePaint = 1,       // check box, radio button, group box: the skin paints the whole control
    smOwnPress = 1,         // button: the control's MouseDown never hears of a press
    smSingleScrollbar = 1,  // scroll bar: a third-party single bar, drawn without a border
    smTabControl = 2,       // tab: a tab control that is no page control; paints its windowless children
};

class TSkinControl : public TComponent {
    FV_CLASS(TSkinControl, TComponent)
public:
    explicit TSkinControl(TComponent* owner);
    ~TSkinControl() override;

    // Attaches to the framework control that owns the skin (its window is made when it has none).
    virtual void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas);
    // Attaches to a window that has no framework control.
    virtual void InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas);
    // Gives back what attach changed on the control (its Color, its ParentBackground).
    virtual void RestoreControl();
    // True lets the control handle the message, then AfterProc runs.
    virtual bool BeforeProc(TChainedMessage& message);
    virtual void AfterProc(TChainedMessage& message);
    // Paints the whole window (dc 0: the window's own DC) through PaintControl.
    virtual void PaintWindow(HDC dc);
    // Draws the control into dc; rect is the window at the origin. Nothing here.
    virtual void PaintControl(HDC dc, const TRect& rect);
    // Re-applies the skin after the skin changed.
    virtual void SkinChanged();

    void NewWndProc(TChainedMessage& message);
    // Hands the message to the control (the procedure or WindowProc the skin stands in front of).
    void CallOldProc(TChainedMessage& message);
    // Repaints the control now (the overlay, when there is one, later).
    void Redraw();
    // Frees the skin once the messages being handled are done; safe from inside its own. From now
    // on the skin follows no new window of its control.
    void Release();

    // ---- shared operations of the control skins ----
    void SwitchParentBackground(bool value);
    // Control's parent's published Color, else fallback.
    TColor GetParentColor(TColor fallback) const;
    void FillFace(HDC dc, const TRect& rect) const;
    void FillParentColor(HDC dc, const TRect& rect) const;
    LONG_PTR GetWindowLongAW(HWND window, int index) const;
    // The focus rectangle around Text as drawn with flags inside rect.
    void DrawTextFocusRect(HDC dc, UINT flags, const TRect& rect) const;
    // Calls the control's MouseDown with the left button and the message's point (the cursor's
    // when the control is too large for 16-bit coordinates).
    void ForwardMouseDown(const TMessage& message);
    // Paints for WM_PAINT: into BeginPaint's DC when wParam is 0, else into wParam's DC.
    void PaintOnWMPaint(TMessage& message);
    // For a skin that paints all of its control: paints WM_PAINT and answers WM_ERASEBKGND with
    // nothing erased (the paint covers it). Returns whether the message was one of the two.
    bool PaintAllOf(TMessage& message);
    // Answers WM_ERASEBKGND with the parent's background; Result 1.
    void EraseWithParent(TMessage& message);
    // Frame frameNumber of frameCount of element, nine-sliced to rect.
    void DrawSkinObject(HDC dc, const TRect& rect, int frameCount, int frameNumber, const TSkinElement& element) const;
    UINT BiDiTextFlags(UINT flags) const;
    void DrawCaption(TCanvas& canvas, const TRect& rect, UINT flags, bool enabled, const String& text) const;
    void DrawGlyphText(TCanvas& canvas, const TRect& rect, int alignment, const String& text, int imageIndex,
                       TImageList* imageList) const;
    // The same for a system image list (a tab control's TCM_GETIMAGELIST); null draws no image.
    void DrawGlyphText(TCanvas& canvas, const TRect& rect, int alignment, const String& text, int imageIndex,
                       HIMAGELIST imageList) const;

    // ---- what the skin knows of its control ----
    // The skinned window's list the skin is in; null for none. Not owned.
    TSkinControlList* Form() const { return form_; }
    TSkinData* SkinData() const { return skinData_; }  // not owned
    TCanvas* Canvas() const { return canvas_; }        // the skinned window's ControlCanvas; not owned
    HWND Handle() const { return handle_; }
    // The owner, for a framework control; null for a bare window.
    TControl* Control() const { return control_; }
    // Paints on top of the control; a redraw invalidates it instead.
    TControl* Overlay() const { return overlay_; }
    bool Unicode() const { return unicode_; }
    bool Initialized() const { return initialized_; }
    TSkinControlState State() const { return state_; }
    // A TSkinControlMode; its maker sets it before the attach.
    int Mode() const { return mode_; }
    void SetMode(int mode) { mode_ = mode; }
    // Off (CM_SKINENABLE, or the skinned window letting it go) every message passes untouched.
    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    // Frees the skin after its skinned window took it off its list, which it then leaves alone.
    void ReleaseDelisted();

    // The attach makes the control take the skin's face colour; SavedColor is its own.
    bool ColorApplied() const { return colorApplied_; }
    TColor SavedColor() const { return savedColor_; }
    // The attach switched the control's ParentBackground off; RestoreControl switches it on.
    bool HadParentBackground() const { return hadParentBackground_; }

    // What the skin read from its control at its last look.
    bool Focused() const { return focused_; }
    bool Enabled() const { return enabled_; }
    const String& Text() const { return text_; }
    void SetText(const String& text) { text_ = text; }

    // kSkinMouseHot, kSkinMouseDown: what the pointer and the button do to the control. A test
    // sets them to see a state drawn.
    Byte MouseFlags() const { return mouseFlags_; }
    void SetMouseFlags(Byte flags) { mouseFlags_ = flags; }
    void SetMouseFlag(Byte flag, bool on);

protected:
    // Ends the subscriptions and leaves the skinned window's list while the object is whole.
    void BeforeDestruction() override;
    // The control's window was made again, the old one destroyed: takes the new one over and
    // repaints. A descendant that did more to the window at attach does it again here.
    virtual void WindowRecreated();
    // WindowRecreated's part in the base, without the repaint: the new window's handle, the
    // subclass of a skin that joined the window itself, and, when WM_NCDESTROY gave them back,
    // the skin's colours and its Active.
    void TakeNewWindow();
    // Frees a skin this one made for a child window of the old window, which went with it
    // (nothing for null).
    void ReleaseChildSkin(TSkinControl* skin);
    // Joins the WindowProc of a control the skin does not keep as Control (a windowless one it
    // paints over, Overlay), and ends that subscription again; nothing when already joined or ended.
    void LinkWindowProc(TControl& control);
    void UnlinkWindowProc();

    // For a skin that attaches in its own way: what the attach of the base keeps.
    void Bind(TSkinData* skinData, TCanvas* canvas, TControl* control, HWND handle);
    // Enters form's list (null: none) and keeps it.
    void Enlist(TSkinControlList* form);
    // The attach is complete.
    void MarkAttached();
    void SetState(TSkinControlState state) { state_ = state; }
    void SetHandle(HWND handle) { handle_ = handle; }
    void SetOverlay(TControl* overlay) { overlay_ = overlay; }
    // Keeps color as the control's own (ColorApplied), to be given back.
    void SaveColor(TColor color);
    // The same with the control's present colour, its ParentBackground switched off first.
    void SaveControlColor();
    void ForgetSavedColor() { colorApplied_ = false; }
    void SetFocused(bool focused) { focused_ = focused; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    // Hears of the windows the framework makes for Control (a windowed one) from now on.
    void FollowWindow();
    void SubclassHandle();

    TSkinControlList* form_ = nullptr;
    TSkinData* skinData_ = nullptr;
    TCanvas* canvas_ = nullptr;
    HWND handle_ = nullptr;
    TControl* control_ = nullptr;
    TControl* overlay_ = nullptr;
    bool unicode_ = false;
    bool initialized_ = false;
    TSkinControlState state_ = TSkinControlState::Created;
    int mode_ = smPlain;
    bool active_ = true;
    bool colorApplied_ = false;
    TColor savedColor_ = clNone;
    bool hadParentBackground_ = false;
    bool focused_ = false;
    bool enabled_ = false;
    String text_;
    Byte mouseFlags_ = 0;

    std::unique_ptr<TWindowProcLink> link_;        // InitControl
    std::unique_ptr<TWindowSubclass> subclass_;    // InitHandle
    std::unique_ptr<TWindowCreatedSubscription> windowCreated_;  // FollowWindow
    // Ended when the skin is freed, so that a message that freed it goes no further in it.
    TLiveness alive_;
};

// True for a window with WS_POPUP or whose parent (GetParent) is the desktop window, as a combo
// box's drop-down list is.
bool IsPopupWindow(HWND window);
// The window's text, wide.
String GetWindowTextWide(HWND window);
// Fills rect with a solid brush of color; nothing for an inverted rectangle.
void FillSolidRect(HDC dc, const TRect& rect, TColor color);
// Frame frameNumber (from 1) of bitmap's frameCount side-by-side frames stretched to rect, magenta
// transparent: through a canvas on dc, onto canvas, or by TransparentBlit.
void DrawBitmapFrameDC(HDC dc, const TRect& rect, int frameCount, int frameNumber, TBitmap& bitmap);
void DrawBitmapFrameCanvas(TCanvas& canvas, const TRect& rect, int frameCount, int frameNumber, TBitmap& bitmap);
void DrawBitmapFrameKeyed(HDC dc, const TRect& rect, int frameCount, int frameNumber, TBitmap& bitmap);
// Text centred in rect; alignment 0, 1, 2 is left, right, centre; '&' underlines.
void DrawCenteredText(TCanvas& canvas, const TRect& rect, const String& text, int alignment, bool enabled);
// Paints control's visible windowless children onto dc, the DC of control's client area.
void PaintWindowlessChildren(TWinControl& control, HDC dc);

// Lends a canvas a DC for as long as it lives, however drawing ends.
struct TBorrowedDC {
    TCanvas& Canvas;
    TBorrowedDC(TCanvas& canvas, HDC dc) : Canvas(canvas) { Canvas.SetHandle(dc); }
    ~TBorrowedDC() { Canvas.SetHandle(nullptr); }
    TBorrowedDC(const TBorrowedDC&) = delete;
    TBorrowedDC& operator=(const TBorrowedDC&) = delete;
};

// Published properties of classes the skins do not link against, by name. None of them raises
// for a null object or a missing property.
// An integer (or colour) property; -1 when there is none.
Int64 GetOrdPropByName(TObject* object, const String& name);
// The identifier of an enumeration (or Boolean) property; empty when there is none.
String GetEnumPropByName(TObject* object, const String& name);
// A string property; empty when there is none.
String GetStrPropByName(TObject* object, const String& name);
// The object an object property holds when it is of cls; null otherwise.
TObject* GetObjectPropByName(TObject* object, const String& name, TClass cls);
// Sets an integer or colour (from its text), enumeration or Boolean (by identifier) or string property;
// other kinds, missing properties and values that do not fit are ignored.
void SetPropByName(TObject* object, const String& name, const String& value);
