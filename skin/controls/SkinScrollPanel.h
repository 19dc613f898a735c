// A scroll panel (TWScrollbar) draws a skinned scroll bar over a window's own. The system draws a
// control's scroll bars in its non-client area, where the control cannot be repainted reliably
// from outside, so a small borderless panel is laid over each visible bar, directly above the
// control in z-order, and draws the skin's arrows, track and thumb. A press on the panel is
// handed to the control as a press on its bar, so the system's own tracking scrolls it; the panel
// only follows. The panels are owned by their skin (SkinPanelOwner.h) and live in the control's
// parent window.
#pragma once

#include <initializer_list>
#include <memory>

#include "framework/controls/CustomControl.h"
#include "skin/controls/SkinControl.h"
#include "skin/model/SkinScrollGeometry.h"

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

// Fills the square between two shown panels (where the bars meet) with the face colour.
void FillScrollCorner(TSkinControl& skin, HDC dc, const TWScrollbar* horz, const TWScrollbar* vert);
// Frees a panel, which may be inside its own press (the target's tracking ends with the control
// gone): it lets go of the skin and the target at once, and goes once the messages are done.
void FreeScrollPanel(TWScrollbar*& panel);
// Lays each panel there is over its bar of handle again.
void RepositionPanels(HWND handle, std::initializer_list<TWScrollbar*> panels);
void InvalidateShownPanels(std::initializer_list<TWScrollbar*> panels);
// After the control took a WM_HSCROLL or WM_VSCROLL (msg): that bar's panel shows the part named
// in wParam as hot.
void ShowScrolledPart(UINT msg, WPARAM wParam, TWScrollbar* horz, TWScrollbar* vert);
// The skin's face colour; the system's without a skin.
TColor ScrollFaceColour(const TSkinData* skin);
