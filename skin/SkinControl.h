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
#include "skin/SkinDescription.h"

#include <commctrl.h>

class TSkinControl;
class TSkinData;
class TWindowCreatedSubscription;
class TWinControl;
class TImageList;

// What a skinned window offers its control skins: the list (ControlSkins) that an attaching skin
// enters and a freed one leaves, and the word that a page is being shown.
class TSkinControlList {
public:
    virtual void AddSkinControl(TSkinControl* skin) = 0;
    virtual void RemoveSkinControl(TSkinControl* skin) = 0;
    // A skinned page is about to be shown: the controls that waited for it get their skins.
    virtual void PageShowing(TWinControl& /*page*/) {}

protected:
    ~TSkinControlList() = default;
};

// MouseFlags.
constexpr Byte kSkinMouseHot = 1;   // the pointer is over the control
constexpr Byte kSkinMouseDown = 2;  // the left button or the space key is held on it

// State.
constexpr int kSkinStateCreated = 0;
constexpr int kSkinStateAttached = 1;
constexpr int kSkinStateRestored = 2;
constexpr int kSkinStateDestroyed = 6;  // the window is gone; the skinned window frees it at its next purge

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

    // ---- fields ----
    Byte MouseFlags = 0;
    TCanvas* Canvas = nullptr;       // the skinned window's ControlCanvas; not owned
    bool Focused = false;
    bool Enabled = false;
    String Text;
    bool Active = true;
    bool Unicode = false;
    TSkinData* SkinData = nullptr;   // not owned
    HWND Handle = nullptr;
    TControl* Control = nullptr;     // the owner, for a framework control; null for a bare window
    TRect WindowRect;                // screen coordinates, taken at every paint
    TControl* Overlay = nullptr;     // paints on top of the control; a redraw invalidates it instead
    bool ColorApplied = false;
    TColor SavedColor = clNone;
    bool Initialized = false;
    int State = kSkinStateCreated;
    TSkinControlList* Form = nullptr;  // not owned
    int Mode = 0;
    bool LayoutPending = false;
    bool HadParentBackground = false;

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

private:
    // Hears of the windows the framework makes for Control (a windowed one) from now on.
    void FollowWindow();
    void SubclassHandle();

    std::unique_ptr<TWindowProcLink> link_;        // InitControl
    std::unique_ptr<TWindowSubclass> subclass_;    // InitHandle
    std::unique_ptr<TWindowCreatedSubscription> windowCreated_;  // FollowWindow
    // Cleared when the skin is freed, so that a message that freed it goes no further in it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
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
