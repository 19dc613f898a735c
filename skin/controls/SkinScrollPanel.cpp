/*
 * Scroll panels and the helpers shared by the skins that own them. Reposition reads the bar
 * through ReadBarInfo, maps it into the target's parent and lays the panel just above the target
 * in z-order, or hides the panel when there is no bar to show. Paint reads the bar again each time
 * and draws the skin's image of it; while the thumb of a window's bar is dragged, the thumb
 * follows the cursor. Presses are sent on to the target so the system does the tracking, with a
 * liveness token guarding the panel, since that tracking may free it.
 */
#include "skin/controls/SkinScrollPanel.h"

#include "framework/controls/ControlsScope.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/StringUtils.h"
#include "skin/window/SkinData.h"
#include "skin/drawing/SkinScrollBarPaint.h"
#include "skin/window/SkinSupport.h"

namespace {

// Each coordinate is cut to 16 bits, as mouse messages carry them: -3 becomes 0xFFFD, which reads
// back as -3 when taken as a signed short.
LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

bool HasStyle(HWND window, LONG_PTR style) { return (GetWindowLongPtrW(window, GWL_STYLE) & style) != 0; }

// The panel's rectangle in screen coordinates; empty when it has no window.
RECT ScreenRectOf(const TWScrollbar* panel) {
    RECT r{};
    if (panel != nullptr && panel->HandleAllocated()) GetWindowRect(panel->HandleIfAllocated(), &r);
    return r;
}

}  // namespace

// Reposition also hides a panel whose bar is not shown, so one pass both shows panels and hides
// them.
void RepositionPanels(HWND handle, std::initializer_list<TWScrollbar*> panels) {
    for (TWScrollbar* panel : panels)
        if (panel != nullptr) panel->Reposition(handle);
}

void InvalidateShownPanels(std::initializer_list<TWScrollbar*> panels) {
    for (TWScrollbar* panel : panels)
        if (panel != nullptr && panel->Shown) panel->Invalidate();
}

void ShowScrolledPart(UINT msg, WPARAM wParam, TWScrollbar* horz, TWScrollbar* vert) {
    // WM_HSCROLL picks horz and any other message picks vert; nothing happens when that side has
    // no panel.
    if (TWScrollbar* panel = msg == WM_HSCROLL ? horz : vert) {
        // The request code in LOWORD(wParam) is stored in HotPart as it stands.
        panel->HotPart = LOWORD(wParam);
        panel->Invalidate();
    }
}

TColor ScrollFaceColour(const TSkinData* skin) {
    return skin != nullptr ? skin->Description().Colours.ButtonFace : clBtnFace;
}

void FreeScrollPanel(TWScrollbar*& panel) {
    if (panel == nullptr) return;
    // The owner's pointer is cleared before anything else runs, and Skin and TargetHandle are
    // dropped: with no Skin, Paint returns at once, and ButtonUp forwards nothing once IsWindow
    // fails on the null handle.
    TWScrollbar* leaving = panel;
    panel = nullptr;
    leaving->Skin = nullptr;
    leaving->TargetHandle = nullptr;
    leaving->HidePanel();
    // The panel is taken out of its owner's components before it is deleted.
    if (leaving->Owner() != nullptr) leaving->Owner()->RemoveComponent(leaving);
    // While a controls scope is current, the deletion waits until the message dispatch is done,
    // since the panel may still be inside its own press; without a scope the panel is deleted at
    // once.
    if (TControlsScope* scope = TControlsScope::Current()) scope->FreeAfterDispatch(leaving);
    else delete leaving;
}

// Arrows on both axes take their size from the system's horizontal scroll-bar arrow width.
TWScrollbar::TWScrollbar(TComponent* owner) : TCustomControl(owner), ArrowSize(GetSystemMetrics(SM_CXHSCROLL)) {
    // The panel starts hidden and out of the tab order; Reposition shows it once there is a bar to
    // lie over.
    SetVisible(false);
    SetTabStop(false);
}

// Ending the liveness makes every token that ButtonDown or ButtonUp still holds report that the
// panel is gone.
TWScrollbar::~TWScrollbar() { alive_.End(); }

void TWScrollbar::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    // The extended style is replaced, not added to, so the panel is a tool window and nothing
    // more.
    params.ExStyle = WS_EX_TOOLWINDOW;
    params.Style &= ~static_cast<DWORD>(WS_TABSTOP);
}

void TWScrollbar::Attach(TSkinControl* skin, TControl* control, Byte kind) {
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed == nullptr) return;
    TargetControl = kind == kScrollPanelControl ? control : nullptr;
    AttachHandle(skin, windowed->Handle(), kind);
    SetColor(skin->GetParentColor(ScrollFaceColour(skin->SkinData())));
    // For a scroll-bar control, the control's Kind property decides the axis: anything but
    // sbHorizontal makes the panel vertical. This overrides the SBS_VERT check that AttachHandle
    // made.
    if (kind == kScrollPanelControl) Vertical = !SameText(GetEnumPropByName(control, L"Kind"), L"sbHorizontal");
}

void TWScrollbar::AttachHandle(TSkinControl* skin, HWND handle, Byte kind) {
    Skin = skin;
    TargetHandle = handle;
    Kind = kind;
    Vertical = kind == kScrollPanelVertical || (kind == kScrollPanelControl && HasStyle(handle, SBS_VERT));
    if (skin->SkinData() != nullptr) SetTag(skin->SkinData()->DisableTag());  // the dispatch never skins a panel
    // The panel is a child of the target's parent, not of the target, so it can lie over the bar
    // beside the target's client area.
    SetParentWindow(GetParent(handle));
    Reposition(handle);
}

bool TWScrollbar::ReadBarInfo(SCROLLBARINFO& info) {
    if (TargetHandle == nullptr || !IsWindow(TargetHandle)) return false;
    if (Kind != kScrollPanelControl)
        return GetScrollBarInfoSafe(TargetHandle, Kind == kScrollPanelVertical ? OBJID_VSCROLL : OBJID_HSCROLL, info);
    // For a scroll-bar control, the information is built from the control's own rectangle and its
    // SB_CTL scroll information, so Reposition and Paint can treat every kind alike.
    info = SCROLLBARINFO{};
    info.cbSize = sizeof(info);
    if (!GetWindowRect(TargetHandle, &info.rcScrollBar)) return false;
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof(scroll);
    scroll.fMask = SIF_ALL;
    if (!GetScrollInfo(TargetHandle, SB_CTL, &scroll)) return false;
    const int length = Vertical ? info.rcScrollBar.bottom - info.rcScrollBar.top
                                : info.rcScrollBar.right - info.rcScrollBar.left;
    const TThumbExtent thumb =
        ScrollControlThumb(length, ArrowSize, {scroll.nMin, scroll.nMax, static_cast<int>(scroll.nPage), scroll.nPos});
    info.xyThumbTop = thumb.Start;
    info.xyThumbBottom = thumb.End;
    info.dxyLineButton = ArrowSize;
    // These state flags stand in for the ones the system sets on a window's bars, so a hidden or
    // disabled control is skipped or greyed in the same way.
    if (!IsWindowVisible(TargetHandle)) info.rgstate[0] |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(TargetHandle)) info.rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    return true;
}

void TWScrollbar::Reposition(HWND handle) {
    TargetHandle = handle;
    SCROLLBARINFO info{};
    Shown = ReadBarInfo(info);
    // Without any bar information the method returns with Shown false and leaves the window as it
    // is.
    if (!Shown) return;
    RECT bar = info.rcScrollBar;
    // The panel is hidden when the target is not visible, when its bar is marked invisible, or
    // when the bar has no area.
    if (!HasStyle(TargetHandle, WS_VISIBLE) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0 || bar.right <= bar.left ||
        bar.bottom <= bar.top) {
        HidePanel();
        return;
    }
    RECT client = bar;
    // BarRect is the bar in the target's client coordinates, while BarOrigin keeps its top-left
    // corner in screen coordinates.
    MapWindowPoints(nullptr, TargetHandle, reinterpret_cast<POINT*>(&client), 2);
    BarRect = Rect(client.left, client.top, client.right, client.bottom);
    TrackLength = Vertical ? bar.bottom - bar.top : bar.right - bar.left;
    BarOrigin = TPoint{bar.left, bar.top};
    const HWND parent = GetParent(TargetHandle);
    // The panel follows the target into a new parent, so the parent coordinates worked out next
    // line up with the panel's own.
    if (parent != ParentWindow()) SetParentWindow(parent);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bar), 2);
    SetBounds(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top);
    SetVisible(true);
    const HWND panel = Handle();
    if (panel == nullptr) return;
    // Directly above the target: below whatever lies above it.
    const HWND above = GetWindow(TargetHandle, GW_HWNDPREV);
    UINT flags = SWP_NOACTIVATE | SWP_SHOWWINDOW;
    if (above == panel) flags |= SWP_NOZORDER;
    SetWindowPos(panel, above != nullptr ? above : HWND_TOP, bar.left, bar.top, bar.right - bar.left,
                 bar.bottom - bar.top, flags);
    Invalidate();
    Shown = true;
}

void TWScrollbar::HidePanel() {
    SetVisible(false);
    // The window itself is hidden as well, because the panel's handle may already exist.
    if (HandleAllocated()) ShowWindow(HandleIfAllocated(), SW_HIDE);
    Shown = false;
}

int TWScrollbar::HitTest(TPoint point) const {
    return ScrollHitTest(Vertical ? point.Y : point.X, ArrowSize, ThumbStart, ThumbEnd, TrackLength);
}

void TWScrollbar::WndProc(TMessage& message) {
    switch (message.Msg) {
    // The background is not erased, because Paint copies a whole image of the bar over the panel.
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_MOUSEMOVE:
        TCustomControl::WndProc(message);
        MouseMoved(message);
        return;
    case WM_MOUSELEAVE:
        // While the button is held, the pressed part stays lit even when the cursor leaves the
        // panel.
        if (!Pressed && HotPart != kScrollPartNone) {
            HotPart = kScrollPartNone;
            Invalidate();
        }
        TCustomControl::WndProc(message);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: ButtonDown(message); return;
    case WM_LBUTTONUP: ButtonUp(message); return;
    default: TCustomControl::WndProc(message);
    }
}

void TWScrollbar::MouseMoved(const TMessage& message) {
    const int part = HitTest(TPoint{message.XPos(), message.YPos()});
    if (part != HotPart) {
        HotPart = part;
        Invalidate();
    }
    // Leave tracking is asked for again on every move, so a WM_MOUSELEAVE comes once the cursor
    // goes out.
    if (HandleAllocated()) TrackMouseLeave(HandleIfAllocated());
}

void TWScrollbar::ButtonDown(TMessage& message) {
    // The token is taken before the base handler runs, since anything from the base handler
    // onwards may free the panel.
    const TLivenessToken alive = alive_.Token();
    TCustomControl::WndProc(message);
    if (!alive || !HandleAllocated()) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    // The press point in screen coordinates and the thumb's start at the press are kept, so that
    // Paint can move the thumb during the system's tracking.
    DragPoint = TPoint{cursor.x, cursor.y};
    SCROLLBARINFO info{};
    if (ReadBarInfo(info)) {
        DragThumbStart = info.xyThumbTop;
        ThumbStart = info.xyThumbTop;
        ThumbEnd = info.xyThumbBottom;
    }
    POINT point{message.XPos(), message.YPos()};
    HotPart = HitTest(TPoint{point.x, point.y});
    // A window's bar gets screen coordinates, as WM_NCLBUTTONDOWN takes them. A scroll-bar control
    // keeps the panel's coordinates, which match the control's because the panel lies exactly on
    // the control's window rectangle.
    if (Kind != kScrollPanelControl) ::ClientToScreen(HandleIfAllocated(), &point);
    Pressed = true;
    Invalidate();
    // The panel lets go of the capture so the target's own tracking can take the mouse.
    ReleaseCapture();
    const HWND target = TargetHandle;
    // The system's own tracking runs inside this call, and may end with the target, this panel
    // or both gone.
    if (Kind == kScrollPanelControl)
        SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(point));
    else
        SendMessageW(target, WM_NCLBUTTONDOWN, Kind == kScrollPanelVertical ? HTVSCROLL : HTHSCROLL, PackPoint(point));
    // When the panel was freed during the tracking, none of its members may be touched after this
    // point.
    if (!alive) return;
    Pressed = false;
    if (HandleAllocated() && GetCapture() == HandleIfAllocated()) ReleaseCapture();
    // The panel is repainted only while the target still exists.
    if (IsWindow(target)) Invalidate();
}

void TWScrollbar::ButtonUp(TMessage& message) {
    const TLivenessToken alive = alive_.Token();
    TCustomControl::WndProc(message);
    if (!alive || !HandleAllocated()) return;
    POINT point{message.XPos(), message.YPos()};
    if (Kind != kScrollPanelControl) ::ClientToScreen(HandleIfAllocated(), &point);
    Pressed = false;
    ReleaseCapture();
    if (!IsWindow(TargetHandle)) return;
    if (Kind == kScrollPanelControl) {
        // The release is posted to the target, in the same coordinates the press used.
        PostMessageW(TargetHandle, WM_LBUTTONUP, MK_LBUTTON, PackPoint(point));
        Invalidate();
    } else {
        PostMessageW(TargetHandle, WM_NCLBUTTONUP, Kind == kScrollPanelVertical ? HTVSCROLL : HTHSCROLL,
                     PackPoint(point));
    }
}

void TWScrollbar::Paint() {
    // Without a skin or the skin's scroll-bar images, the panel is left unpainted.
    if (Skin == nullptr || Skin->SkinData() == nullptr || !HasScrollBarImages(*Skin->SkinData())) return;
    SCROLLBARINFO info{};
    if (!ReadBarInfo(info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0) return;
    const int width = info.rcScrollBar.right - info.rcScrollBar.left;
    const int height = info.rcScrollBar.bottom - info.rcScrollBar.top;
    const TRect client = ClientRect();
    // When the bar is larger than the panel's client area, as when the panel has not been resized
    // yet, the paint is skipped.
    if (width <= 0 || height <= 0 || width > client.Width() || height > client.Height()) return;
    TrackLength = Vertical ? height : width;
    if (Pressed && HotPart == kScrollPartThumb && Kind != kScrollPanelControl) {
        POINT cursor{};
        GetCursorPos(&cursor);
        // Example: pressed at y = 100 with the thumb starting at 40, and the cursor now at y =
        // 130, so DraggedThumb gets a start of 40, a delta of 30 and the thumb's current length.
        const int delta = Vertical ? cursor.y - DragPoint.Y : cursor.x - DragPoint.X;
        const TThumbExtent thumb = DraggedThumb(DragThumbStart, delta, info.xyThumbBottom - info.xyThumbTop, ArrowSize,
                                                TrackLength);
        ThumbStart = thumb.Start;
        ThumbEnd = thumb.End;
    } else {
        ThumbStart = info.xyThumbTop;
        ThumbEnd = info.xyThumbBottom;
    }
    TScrollBarLook look;
    look.Vertical = Vertical;
    look.Enabled = (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
    look.HotPart = HotPart;
    look.Pressed = Pressed;
    look.ArrowSize = ArrowSize;
    look.Thumb = {ThumbStart, ThumbEnd};
    // The image is the size of the bar and is copied to the panel's top-left corner.
    TBitmap image(width, height);
    PaintScrollBarImage(image, *Skin->SkinData(), look);
    BitBlt(Canvas().Handle(), 0, 0, width, height, image.Canvas().Handle(), 0, 0, SRCCOPY);
}

void FillScrollCorner(TSkinControl& skin, HDC dc, const TWScrollbar* horz, const TWScrollbar* vert) {
    // The corner is filled only when both panels are shown and the skin has a window.
    if (horz == nullptr || vert == nullptr || !horz->Shown || !vert->Shown || skin.Handle() == nullptr) return;
    RECT window{};
    if (!GetWindowRect(skin.Handle(), &window)) return;
    const RECT h = ScreenRectOf(horz), v = ScreenRectOf(vert);
    // The square spans the vertical bar's width and the horizontal bar's height, in the skin
    // window's coordinates: a window at (100,100), with a vertical bar at x 280 to 297 and a
    // horizontal bar at y 180 to 197, fills (180,80)-(197,97).
    FillSolidRect(dc, Rect(v.left - window.left, h.top - window.top, v.right - window.left, h.bottom - window.top),
                  ScrollFaceColour(skin.SkinData()));
}
