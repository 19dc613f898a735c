// Skinned scroll bars of windows that draw their own: the system draws a control's scroll bars in
// its non-client area, where the control cannot be repainted reliably from outside, so a small
// borderless panel (TWScrollbar) is laid over each visible bar, directly above the control in
// z-order, and draws the skin's arrows, track and thumb. A press on the panel is handed to the
// control as a press on its bar, so the system's own tracking scrolls it; the panel only follows.
//
// TSkinScrollbar keeps a horizontal and a vertical panel over a framework control that scrolls
// (rich edits, list boxes, grids) and frames the control in the skin's colours; TSkinScrollbarH
// does the same for a window known only by handle (a simple combo box's list); TSkinScControl
// covers a stand-alone scroll-bar control. A disabled rich edit also gets the disabled look of an
// edit from TSkinScrollbar: the face colour and grey text. The panels are owned by their skin and live in the
// control's parent window.
//
// When the control's window is made anew (RecreateWnd, CM_RECREATEWND) the panels would follow a
// window that is gone: the skin posts CM_SKINSCROLLBARRESET to the skinned window, which replaces
// the skin.
#pragma once

#include <memory>

#include "framework/controls/CustomControl.h"
#include "skin/SkinControl.h"
#include "skin/SkinScrollGeometry.h"

// TWScrollbar.Kind.
constexpr Byte kScrollPanelHorizontal = 0;  // the window's horizontal scroll bar
constexpr Byte kScrollPanelVertical = 1;    // the window's vertical scroll bar
constexpr Byte kScrollPanelControl = 2;     // a scroll-bar control

class TWScrollbar : public TCustomControl {
    FV_CLASS(TWScrollbar, TCustomControl)
public:
    explicit TWScrollbar(TComponent* owner);
    ~TWScrollbar() override;

    void Attach(TSkinControl* skin, TControl* control, Byte kind);
    void AttachHandle(TSkinControl* skin, HWND handle, Byte kind);
    // Lays the panel over the bar of handle (or hides it when the bar is not shown).
    void Reposition(HWND handle);
    void HidePanel();
    // The part under a point along the axis (panel coordinates).
    int HitTest(TPoint point) const;
    // The bar's information (kinds 0 and 1 from the system, kind 2 from the control's scroll
    // information); false when there is none.
    bool ReadBarInfo(SCROLLBARINFO& info);

    void WndProc(TMessage& message) override;

    int TrackLength = 0;
    int ThumbStart = 0;
    int ThumbEnd = 0;
    TPoint BarOrigin;
    TPoint DragPoint;
    int DragThumbStart = 0;
    bool Pressed = false;
    bool Vertical = false;
    int HotPart = kScrollPartNone;
    int ArrowSize = 0;
    HWND TargetHandle = nullptr;
    TControl* TargetControl = nullptr;  // kind 2 only
    TSkinControl* Skin = nullptr;
    Byte Kind = kScrollPanelHorizontal;
    TRect BarRect;  // in the target's client coordinates
    bool Shown = false;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;

private:
    void MouseMoved(const TMessage& message);
    void ButtonDown(TMessage& message);
    void ButtonUp(TMessage& message);
    // Cleared when the panel is freed: a press hands control to the target, which may free it.
    TLiveness alive_;
};

// A control skin that lays panels over its control: it attaches only to the control that owns
// it, and lets its panels go when it is freed or gives the control back.
class TSkinPanelOwner : public TSkinControl {
    FV_CLASS(TSkinPanelOwner, TSkinControl)
public:
    explicit TSkinPanelOwner(TComponent* owner) : TSkinControl(owner) {}

    void RestoreControl() override;

protected:
    // The panels go before the components this skin owns are freed, so no pointer outlives them.
    void BeforeDestruction() override;
    // Attaches to control when it owns this skin; true when it has a window for the panels.
    bool AttachToOwner(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas);
    virtual void FreePanels() = 0;
};

class TSkinScrollbar : public TSkinPanelOwner {
    FV_CLASS(TSkinScrollbar, TSkinPanelOwner)
public:
    explicit TSkinScrollbar(TComponent* owner) : TSkinPanelOwner(owner) {}
    ~TSkinScrollbar() override;

    // The dispatch attaches through InitControl, which is InitScrollbar for the owning control.
    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    virtual void InitScrollbar(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas);
    void RestoreControl() override;
    bool BeforeProc(TChainedMessage& message) override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
    void SkinChanged() override;

    TWScrollbar* HorzBar = nullptr;  // owned
    TWScrollbar* VertBar = nullptr;  // owned
    bool DrawBorder = false;

protected:
    // Asks the skinned window for a new skin (CM_SKINSCROLLBARRESET).
    void WindowRecreated() override;
    void FreePanels() override;
    void RepositionBars();
    // The control's frame in the skin's shadow and face colours.
    void PaintBorder();

private:
    // A rich edit shows the face colour and grey text while it is disabled, as a disabled edit
    // does; the colours the control is given meanwhile are kept for when it is enabled again.
    void ShowEnabledState();
    void SetRichColours(COLORREF background, COLORREF text);
    bool richEdit_ = false;
    bool greyed_ = false;
    COLORREF enabledBackground_ = 0;
    COLORREF enabledText_ = 0;
};

class TSkinScrollbarH : public TSkinPanelOwner {
    FV_CLASS(TSkinScrollbarH, TSkinPanelOwner)
public:
    explicit TSkinScrollbarH(TComponent* owner) : TSkinPanelOwner(owner) {}
    ~TSkinScrollbarH() override;

    void InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

    TWScrollbar* HorzBar = nullptr;  // owned
    TWScrollbar* VertBar = nullptr;  // owned

protected:
    void FreePanels() override;

private:
    void RepositionBars();
};

class TSkinScControl : public TSkinPanelOwner {
    FV_CLASS(TSkinScControl, TSkinPanelOwner)
public:
    explicit TSkinScControl(TComponent* owner) : TSkinPanelOwner(owner) {}
    ~TSkinScControl() override;

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    void InitScControl(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas);
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

    TWScrollbar* Bar = nullptr;  // owned

protected:
    void FreePanels() override;
};

// Fills the square between two shown panels (where the bars meet) with the face colour.
void FillScrollCorner(TSkinControl& skin, HDC dc, const TWScrollbar* horz, const TWScrollbar* vert);
