/*
 * Lays a borderless panel over each scroll bar of a skinned window and draws the skin's bar in it,
 * while the real bar keeps doing the scrolling. TWScrollbar reads the bar's geometry, from the
 * system for a window's own bars or computed from SB_CTL scroll information for a scroll-bar
 * control. It then places itself as a sibling directly above the target, paints an off-screen
 * bitmap, and forwards presses so the system's tracking scrolls the target. The three skin classes
 * create their panels when they attach, then reposition, hide or invalidate them after the
 * target's messages, and free them through FreePanel when restored or destroyed. TSkinScrollbar
 * also frames its control and greys a disabled rich edit, catching colour messages while it is
 * greyed.
 */
#include "skin/SkinScrollbar.h"

#include <algorithm>
#include <cstring>

#include "framework/controls/ControlsScope.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/Format.h"
#include "framework/rtl/StringUtils.h"
#include "skin/SkinData.h"
#include "skin/SkinMessages.h"
#include "skin/SkinScrollBarPaint.h"
#include "skin/SkinSupport.h"

#include <richedit.h>  // after the Windows headers

namespace {

// Falls back to the system button-face colour when there is no skin data, so it can be used before
// a skin is set.
TColor FaceOf(const TSkinData* skin) { return skin != nullptr ? skin->Description().Colours.ButtonFace : clBtnFace; }

bool IsRichEditWindow(HWND window) {
    // GetClassNameW truncates to the 64-character buffer, and the name is lowercased before
    // matching, so a class such as "RichEdit20W" matches.
    wchar_t name[64] = {};
    return window != nullptr && GetClassNameW(window, name, 64) > 0 && Pos(L"richedit", LowerCase(name)) > 0;
}

// Keeps the low 16 bits of each coordinate, x in the low word and y in the high word, as mouse
// messages carry them.
LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// True when any of the given bits is set, so passing several flags tests for any one of them.
bool HasStyle(HWND window, LONG_PTR style) { return (GetWindowLongPtrW(window, GWL_STYLE) & style) != 0; }

// A panel may be freed from inside its own press (the target's tracking ends with the control
// gone): it lets go of the skin and the target at once, and goes once the messages are done.
void FreePanel(TWScrollbar*& panel) {
    if (panel == nullptr) return;
    TWScrollbar* leaving = panel;
    // The caller's pointer is cleared first, so a re-entrant call through the same field finds
    // null and returns at once.
    panel = nullptr;
    // With the skin and target cleared, a late message on the leaving panel finds nothing to use:
    // Paint returns on a null skin and ReadBarInfo fails on a null target.
    leaving->Skin = nullptr;
    leaving->TargetHandle = nullptr;
    leaving->HidePanel();
    // Taken out of its owner's components so the owner's own teardown no longer reaches it.
    if (leaving->Owner() != nullptr) leaving->Owner()->RemoveComponent(leaving);
    // Inside a dispatch the delete waits until the messages are done, so a ButtonDown still on the
    // stack returns into a live object.
    if (TControlsScope* scope = TControlsScope::Current()) scope->FreeAfterDispatch(leaving);
    else delete leaving;
}

// The panel's rectangle in screen coordinates; empty when it has no window.
RECT ScreenRectOf(const TWScrollbar* panel) {
    // Zero-initialised, so a panel without a window yields an all-zero rectangle.
    RECT r{};
    if (panel != nullptr && panel->HandleAllocated()) GetWindowRect(panel->HandleIfAllocated(), &r);
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TWScrollbar

TWScrollbar::TWScrollbar(TComponent* owner) : TCustomControl(owner), ArrowSize(GetSystemMetrics(SM_CXHSCROLL)) {
    // Starts hidden and out of the tab order; Reposition shows it once a bar is found.
    SetVisible(false);
    SetTabStop(false);
}

// Ending the liveness makes every token taken by ButtonDown or ButtonUp test false, so those
// handlers stop touching members once the panel is freed during the target's tracking.
TWScrollbar::~TWScrollbar() { alive_.End(); }

void TWScrollbar::CreateParams(TCreateParams& params) {
    TCustomControl::CreateParams(params);
    // Replaces the extended style outright, so the panel is only a tool window.
    params.ExStyle = WS_EX_TOOLWINDOW;
    // Clears the tab stop so keyboard focus does not land on the panel.
    params.Style &= ~static_cast<DWORD>(WS_TABSTOP);
}

void TWScrollbar::Attach(TSkinControl* skin, TControl* control, Byte kind) {
    auto* windowed = dynamic_cast<TWinControl*>(control);
    // A control without a window has no handle to overlay, so nothing is attached.
    if (windowed == nullptr) return;
    TargetControl = kind == kScrollPanelControl ? control : nullptr;
    AttachHandle(skin, windowed->Handle(), kind);
    // The panel's colour is what the skin returns for its parent, given the face colour.
    SetColor(skin->GetParentColor(FaceOf(skin->SkinData())));
    // A scroll-bar control's orientation comes from its Kind property, overriding the SBS_VERT
    // test in AttachHandle. Any value other than "sbHorizontal" (case-insensitive) counts as
    // vertical.
    if (kind == kScrollPanelControl) Vertical = !SameText(GetEnumPropByName(control, L"Kind"), L"sbHorizontal");
}

void TWScrollbar::AttachHandle(TSkinControl* skin, HWND handle, Byte kind) {
    Skin = skin;
    TargetHandle = handle;
    Kind = kind;
    // SBS_VERT is consulted only for a scroll-bar control; kinds 0 and 1 fix the orientation
    // themselves.
    Vertical = kind == kScrollPanelVertical || (kind == kScrollPanelControl && HasStyle(handle, SBS_VERT));
    if (skin->SkinData() != nullptr) SetTag(skin->SkinData()->DisableTag());  // the dispatch never skins a panel
    // The panel becomes a child of the target's parent so that it can sit over the target in
    // sibling z-order.
    SetParentWindow(GetParent(handle));
    Reposition(handle);
}

bool TWScrollbar::ReadBarInfo(SCROLLBARINFO& info) {
    // A missing or destroyed target reports no bar.
    if (TargetHandle == nullptr || !IsWindow(TargetHandle)) return false;
    // For a window's own bar the system fills the information, with the bar rectangle in screen
    // coordinates.
    if (Kind != kScrollPanelControl)
        return GetScrollBarInfoSafe(TargetHandle, Kind == kScrollPanelVertical ? OBJID_VSCROLL : OBJID_HSCROLL, info);
    // For a scroll-bar control the whole window is the bar, and the thumb is computed below from
    // its scroll information.
    info = SCROLLBARINFO{};
    info.cbSize = sizeof(info);
    if (!GetWindowRect(TargetHandle, &info.rcScrollBar)) return false;
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof(scroll);
    scroll.fMask = SIF_ALL;
    if (!GetScrollInfo(TargetHandle, SB_CTL, &scroll)) return false;
    // The length along the axis: a vertical bar from top 100 to bottom 300 gives 200.
    const int length = Vertical ? info.rcScrollBar.bottom - info.rcScrollBar.top
                                : info.rcScrollBar.right - info.rcScrollBar.left;
    const TThumbExtent thumb =
        ScrollControlThumb(length, ArrowSize, {scroll.nMin, scroll.nMax, static_cast<int>(scroll.nPage), scroll.nPos});
    info.xyThumbTop = thumb.Start;
    info.xyThumbBottom = thumb.End;
    info.dxyLineButton = ArrowSize;
    // These state flags mirror what the system reports for a window bar, so Reposition and Paint
    // treat both sources alike.
    if (!IsWindowVisible(TargetHandle)) info.rgstate[0] |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(TargetHandle)) info.rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
    return true;
}

void TWScrollbar::Reposition(HWND handle) {
    TargetHandle = handle;
    SCROLLBARINFO info{};
    // When no information is available, Shown turns false and the panel is left as it is.
    Shown = ReadBarInfo(info);
    if (!Shown) return;
    RECT bar = info.rcScrollBar;
    // Hidden when the target lacks WS_VISIBLE, when the bar is flagged invisible, or when its
    // rectangle is empty (for example right == left).
    if (!HasStyle(TargetHandle, WS_VISIBLE) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0 || bar.right <= bar.left ||
        bar.bottom <= bar.top) {
        HidePanel();
        return;
    }
    RECT client = bar;
    // The two corners are mapped from screen to the target's client coordinates for BarRect.
    MapWindowPoints(nullptr, TargetHandle, reinterpret_cast<POINT*>(&client), 2);
    BarRect = Rect(client.left, client.top, client.right, client.bottom);
    TrackLength = Vertical ? bar.bottom - bar.top : bar.right - bar.left;
    BarOrigin = TPoint{bar.left, bar.top};
    const HWND parent = GetParent(TargetHandle);
    // Follows the target if it has been moved to another parent.
    if (parent != ParentWindow()) SetParentWindow(parent);
    // Bounds go in the parent's client coordinates because the panel is the parent's child.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bar), 2);
    SetBounds(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top);
    SetVisible(true);
    const HWND panel = Handle();
    // Without a window handle there is no z-order to set.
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
    // The window is also hidden directly whenever one exists.
    if (HandleAllocated()) ShowWindow(HandleIfAllocated(), SW_HIDE);
    Shown = false;
}

int TWScrollbar::HitTest(TPoint point) const {
    // Only the coordinate along the axis matters, tested against the thumb last stored by
    // ButtonDown or Paint.
    return ScrollHitTest(Vertical ? point.Y : point.X, ArrowSize, ThumbStart, ThumbEnd, TrackLength);
}

void TWScrollbar::WndProc(TMessage& message) {
    switch (message.Msg) {
    // Reports the background as erased; Paint covers the panel with one blit.
    case WM_ERASEBKGND: message.Result = 1; return;
    case WM_MOUSEMOVE:
        TCustomControl::WndProc(message);
        MouseMoved(message);
        return;
    case WM_MOUSELEAVE:
        // While pressed the hot part is kept, so a drag that leaves the panel keeps its look.
        if (!Pressed && HotPart != kScrollPartNone) {
            HotPart = kScrollPartNone;
            Invalidate();
        }
        TCustomControl::WndProc(message);
        return;
    case WM_LBUTTONDOWN:
    // A double-click is handled as a press, so quick repeated clicks keep scrolling.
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
    if (HandleAllocated()) TrackMouseLeave(HandleIfAllocated());
}

void TWScrollbar::ButtonDown(TMessage& message) {
    // The token is taken before the base handler runs, because that handler may already lead to
    // the panel being freed.
    const TLivenessToken alive = alive_.Token();
    TCustomControl::WndProc(message);
    if (!alive || !HandleAllocated()) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    // Screen coordinates; Paint measures the drag against this point.
    DragPoint = TPoint{cursor.x, cursor.y};
    SCROLLBARINFO info{};
    if (ReadBarInfo(info)) {
        // DragThumbStart stays fixed for the whole drag, while ThumbStart and ThumbEnd change with
        // each paint.
        DragThumbStart = info.xyThumbTop;
        ThumbStart = info.xyThumbTop;
        ThumbEnd = info.xyThumbBottom;
    }
    POINT point{message.XPos(), message.YPos()};
    HotPart = HitTest(TPoint{point.x, point.y});
    // WM_NCLBUTTONDOWN takes screen coordinates. The control kind keeps panel client coordinates:
    // that panel has the control's own rectangle, so (5,30) on the panel is (5,30) on the control.
    if (Kind != kScrollPanelControl) ::ClientToScreen(HandleIfAllocated(), &point);
    Pressed = true;
    Invalidate();
    // Capture is given up so the target's tracking can take the mouse.
    ReleaseCapture();
    // Copied to a local because the panel may be gone by the time the send returns.
    const HWND target = TargetHandle;
    // The system's own tracking runs inside this call, and may end with the target, this panel
    // or both gone.
    if (Kind == kScrollPanelControl)
        SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(point));
    else
        SendMessageW(target, WM_NCLBUTTONDOWN, Kind == kScrollPanelVertical ? HTVSCROLL : HTHSCROLL, PackPoint(point));
    // Stops here if the panel was freed during the target's tracking.
    if (!alive) return;
    Pressed = false;
    // Releases capture only if this panel still holds it.
    if (HandleAllocated() && GetCapture() == HandleIfAllocated()) ReleaseCapture();
    // Repaints with Pressed cleared, but only while the target still exists.
    if (IsWindow(target)) Invalidate();
}

void TWScrollbar::ButtonUp(TMessage& message) {
    const TLivenessToken alive = alive_.Token();
    TCustomControl::WndProc(message);
    // As in ButtonDown, the base handler may lead to the panel being freed.
    if (!alive || !HandleAllocated()) return;
    POINT point{message.XPos(), message.YPos()};
    if (Kind != kScrollPanelControl) ::ClientToScreen(HandleIfAllocated(), &point);
    Pressed = false;
    ReleaseCapture();
    if (!IsWindow(TargetHandle)) return;
    if (Kind == kScrollPanelControl) {
        // Posted rather than sent, so this handler has returned before the target sees the
        // release.
        PostMessageW(TargetHandle, WM_LBUTTONUP, MK_LBUTTON, PackPoint(point));
        Invalidate();
    } else {
        PostMessageW(TargetHandle, WM_NCLBUTTONUP, Kind == kScrollPanelVertical ? HTVSCROLL : HTHSCROLL,
                     PackPoint(point));
    }
}

void TWScrollbar::Paint() {
    // Without the skin's scroll-bar images nothing is drawn.
    if (Skin == nullptr || Skin->SkinData() == nullptr || !HasScrollBarImages(*Skin->SkinData())) return;
    SCROLLBARINFO info{};
    if (!ReadBarInfo(info) || (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) != 0) return;
    const int width = info.rcScrollBar.right - info.rcScrollBar.left;
    const int height = info.rcScrollBar.bottom - info.rcScrollBar.top;
    const TRect client = ClientRect();
    // Draws only when the bar fits the panel. A bar of 20x210 over a panel still 20x200 waits for
    // the next Reposition.
    if (width <= 0 || height <= 0 || width > client.Width() || height > client.Height()) return;
    TrackLength = Vertical ? height : width;
    // During a thumb drag on a window bar, the thumb follows the cursor. With DragThumbStart 40, a
    // press at y 500 and the cursor at y 530, the delta is 30. DraggedThumb gets 40, 30, the thumb
    // length, ArrowSize and the track length.
    if (Pressed && HotPart == kScrollPartThumb && Kind != kScrollPanelControl) {
        POINT cursor{};
        GetCursorPos(&cursor);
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
    // Drawn off-screen first and copied in a single BitBlt.
    TBitmap image(width, height);
    PaintScrollBarImage(image, *Skin->SkinData(), look);
    BitBlt(Canvas().Handle(), 0, 0, width, height, image.Canvas().Handle(), 0, 0, SRCCOPY);
}

void FillScrollCorner(TSkinControl& skin, HDC dc, const TWScrollbar* horz, const TWScrollbar* vert) {
    // The corner exists only when both panels are shown.
    if (horz == nullptr || vert == nullptr || !horz->Shown || !vert->Shown || skin.Handle() == nullptr) return;
    RECT window{};
    if (!GetWindowRect(skin.Handle(), &window)) return;
    const RECT h = ScreenRectOf(horz), v = ScreenRectOf(vert);
    // The corner takes the vertical panel's columns and the horizontal panel's rows, relative to
    // the skinned window. With the window at (100,100), the vertical panel at x 380..397 and the
    // horizontal one at y 280..297, this gives (280,180)-(297,197).
    FillSolidRect(dc, Rect(v.left - window.left, h.top - window.top, v.right - window.left, h.bottom - window.top),
                  FaceOf(skin.SkinData()));
}

// ---------------------------------------------------------------------------------------------
// TSkinScrollbar

TSkinScrollbar::~TSkinScrollbar() { FreeBars(); }

void TSkinScrollbar::BeforeDestruction() {
    // The panels go before the base teardown runs.
    FreeBars();
    TSkinControl::BeforeDestruction();
}

void TSkinScrollbar::InitControl(TSkinControlList* form, TSkinData* skinData, bool, TCanvas* canvas) {
    // The owner is the control to skin; InitScrollbar proceeds only when the control it gets is
    // that owner.
    InitScrollbar(dynamic_cast<TControl*>(Owner()), skinData, form, canvas);
}

void TSkinScrollbar::InitScrollbar(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    // Attaches once, and only to the owning control.
    if (Initialized() || control == nullptr || control != Owner()) return;
    TSkinControl::InitControl(form, skinData, false, canvas);
    if (Control() == nullptr || Handle() == nullptr) return;
    // A border is drawn unless BorderStyle is bsNone, the class is TImageScrollBox, or the mode is
    // single-scrollbar.
    DrawBorder = !SameText(GetEnumPropByName(Control(), L"BorderStyle"), L"bsNone") &&
                 !SameText(Control()->ClassName(), L"TImageScrollBox") && Mode() != smSingleScrollbar;
    // A result of -1 skips the FixedColor step.
    const Int64 fixed = GetOrdPropByName(Control(), L"FixedColor");
    if (fixed != -1 && SkinData() != nullptr) {
        // The control's own colour is saved so RestoreControl can put it back.
        SaveColor(static_cast<TColor>(fixed));
        SetPropByName(Control(), L"FixedColor", IntToStr(static_cast<Int64>(SkinData()->Description().Colours.ButtonFace)));
    }
    HorzBar = new TWScrollbar(this);
    HorzBar->Attach(this, Control(), kScrollPanelHorizontal);
    VertBar = new TWScrollbar(this);
    VertBar->Attach(this, Control(), kScrollPanelVertical);
    // New panels take the control's enabled state and are hidden if the control is hidden.
    for (TWScrollbar* bar : {HorzBar, VertBar}) {
        bar->SetEnabled(Control()->Enabled());
        if (!Control()->Visible()) bar->HidePanel();
    }
    // Whether the window is a rich edit is decided once, here.
    richEdit_ = IsRichEditWindow(Handle());
    ShowEnabledState();
}

void TSkinScrollbar::SetRichColours(COLORREF background, COLORREF text) {
    // A wParam of zero makes the rich edit use the colour in lParam.
    SendMessageW(Handle(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(background));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = text;
    // Only CFM_COLOR is in the mask, so SCF_ALL recolours all the text and leaves the other
    // character attributes as they are.
    SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
}

void TSkinScrollbar::ShowEnabledState() {
    if (!richEdit_ || Handle() == nullptr || SkinData() == nullptr) return;
    const bool enabled = IsWindowEnabled(Handle()) != FALSE;
    // Goes on only on a change: an enabled window that is greyed, or a disabled one that is not
    // yet greyed.
    if (enabled != greyed_) return;
    if (enabled) {
        greyed_ = false;
        SetRichColours(enabledBackground_, enabledText_);
        return;
    }
    // The control's colours as it has them now (the framework gives the whole text its font's).
    enabledBackground_ = static_cast<COLORREF>(SendMessageW(Handle(), EM_SETBKGNDCOLOR, 0, ColorToRGB(FaceOf(SkinData()))));
    enabledText_ = Control() != nullptr ? static_cast<COLORREF>(ColorToRGB(Control()->Font()->Color())) : GetSysColor(COLOR_WINDOWTEXT);
    SetRichColours(static_cast<COLORREF>(ColorToRGB(FaceOf(SkinData()))), static_cast<COLORREF>(ColorToRGB(clGrayText)));
    // Set only after SetRichColours, because while greyed_ is true BeforeProc would take these
    // very messages as new enabled colours.
    greyed_ = true;
}

void TSkinScrollbar::RestoreControl() {
    // The rich edit's colours are put back only while its window still exists.
    if (greyed_ && State() != TSkinControlState::Destroyed) {
        greyed_ = false;
        SetRichColours(enabledBackground_, enabledText_);
    }
    greyed_ = false;
    // Gives FixedColor back the value saved at attach.
    if (ColorApplied() && Control() != nullptr) {
        SetPropByName(Control(), L"FixedColor", IntToStr(static_cast<Int64>(SavedColor())));
        ForgetSavedColor();
    }
    TSkinControl::RestoreControl();
    // On the destruction path the panels are freed by BeforeDestruction and the destructor
    // instead.
    if (State() != TSkinControlState::Destroyed) FreeBars();
}

void TSkinScrollbar::SkinChanged() {
    // SavedColor keeps the control's own colour: the one set now is the skin's.
    if (ColorApplied() && Control() != nullptr && SkinData() != nullptr)
        SetPropByName(Control(), L"FixedColor", IntToStr(static_cast<Int64>(SkinData()->Description().Colours.ButtonFace)));
    if (greyed_) {
        // Cleared around the call so BeforeProc passes the grey colours through instead of keeping
        // them as enabled colours.
        greyed_ = false;
        SetRichColours(static_cast<COLORREF>(ColorToRGB(FaceOf(SkinData()))), static_cast<COLORREF>(ColorToRGB(clGrayText)));
        greyed_ = true;
    }
    Redraw();
    for (TWScrollbar* bar : {HorzBar, VertBar})
        if (bar != nullptr && bar->Shown) bar->Invalidate();
}

void TSkinScrollbar::FreeBars() {
    FreePanel(HorzBar);
    FreePanel(VertBar);
}

void TSkinScrollbar::RepositionBars() {
    for (TWScrollbar* bar : {HorzBar, VertBar})
        if (bar != nullptr) bar->Reposition(Handle());
}

void TSkinScrollbar::PaintBorder() {
    if (Handle() == nullptr) return;
    // A failure while painting is swallowed, so the control's own painting goes on.
    try {
        RECT r{};
        if (!GetWindowRect(Handle(), &r)) return;
        const UniqueWindowDC dc = WindowDC(Handle());
        if (!dc) return;
        // The rectangle is in window coordinates because the DC is a window DC.
        RECT frame{0, 0, r.right - r.left, r.bottom - r.top};
        const UniqueBrush shadow(CreateSolidBrush(ColorToRGB(SkinData() != nullptr ? SkinData()->Description().Colours.ButtonShadow
                                                                                 : clBtnShadow)));
        const UniqueBrush face(CreateSolidBrush(ColorToRGB(FaceOf(SkinData()))));
        FrameRect(dc.get(), &frame, shadow.get());
        // Two one-pixel rings: shadow outside, face inside.
        InflateRect(&frame, -1, -1);
        FrameRect(dc.get(), &frame, face.get());
    } catch (...) {  // a border never stops the control's painting
    }
}

bool TSkinScrollbar::BeforeProc(TChainedMessage& message) {
    switch (message.Msg) {
    case EM_SETBKGNDCOLOR:
        // While greyed the colour is kept for later; the face colour stays.
        if (!greyed_) return TSkinControl::BeforeProc(message);
        // A non-zero wParam means the system window colour; otherwise lParam holds the colour.
        enabledBackground_ = message.WParam != 0 ? GetSysColor(COLOR_WINDOW) : static_cast<COLORREF>(message.LParam);
        // The caller gets the face colour back as the previous background.
        message.Result = static_cast<LRESULT>(ColorToRGB(FaceOf(SkinData())));
        return false;
    case EM_SETCHARFORMAT: {
        // While greyed a text colour is kept for later and the text is set grey instead.
        const auto* asked = reinterpret_cast<const CHARFORMATW*>(message.LParam);
        // Passed on when not greyed, when the structure is smaller than CHARFORMATW, or when it
        // sets no colour.
        if (!greyed_ || asked == nullptr || asked->cbSize < sizeof(CHARFORMATW) || (asked->dwMask & CFM_COLOR) == 0)
            return TSkinControl::BeforeProc(message);
        CHARFORMAT2W grey{};
        // Copies at most the caller's size, so a plain CHARFORMATW fills only its part and the
        // rest stays zero.
        std::memcpy(&grey, asked, std::min<std::size_t>(asked->cbSize, sizeof grey));
        // Only a whole-text colour that is not automatic is remembered as the enabled text colour;
        // other colour changes are greyed but not kept.
        if ((message.WParam & SCF_ALL) != 0 && (asked->dwEffects & CFE_AUTOCOLOR) == 0) enabledText_ = asked->crTextColor;
        grey.crTextColor = static_cast<COLORREF>(ColorToRGB(clGrayText));
        grey.dwEffects &= ~static_cast<DWORD>(CFE_AUTOCOLOR);
        const LPARAM original = message.LParam;
        // LParam is swapped only for the call and then restored, so later handlers see the
        // caller's pointer.
        message.LParam = reinterpret_cast<LPARAM>(&grey);
        CallOldProc(message);
        message.LParam = original;
        return false;
    }
    case WM_NCPAINT:
        if (!DrawBorder) return TSkinControl::BeforeProc(message);
        // The default non-client painting runs first and the border is drawn over it.
        CallOldProc(message);
        PaintBorder();
        return false;
    case CM_SKINPAINTFRAME:
        // Only the handshake value is answered here; other values go to the base.
        if (message.LParam != kSkinHandshake) return TSkinControl::BeforeProc(message);
        if (message.WParam != 0 && Handle() != nullptr) {
            try {
                RECT r{};
                GetWindowRect(Handle(), &r);
                const HDC dc = reinterpret_cast<HDC>(message.WParam);
                const TRect frame = Rect(0, 0, r.right - r.left, r.bottom - r.top);
                const UniqueBrush shadow(CreateSolidBrush(ColorToRGB(
                    SkinData() != nullptr ? SkinData()->Description().Colours.ButtonShadow : clBtnShadow)));
                const RECT outer{frame.Left, frame.Top, frame.Right, frame.Bottom};
                FrameRect(dc, &outer, shadow.get());
                // One-pixel face lines just inside the shadow frame: top, bottom, left, right.
                // With a frame 100 wide, the top line is Rect(1,1,99,2).
                FillSolidRect(dc, Rect(1, 1, frame.Right - 1, 2), FaceOf(SkinData()));
                FillSolidRect(dc, Rect(1, frame.Bottom - 2, frame.Right - 1, frame.Bottom - 1), FaceOf(SkinData()));
                FillSolidRect(dc, Rect(1, 1, 2, frame.Bottom - 1), FaceOf(SkinData()));
                FillSolidRect(dc, Rect(frame.Right - 2, 1, frame.Right - 1, frame.Bottom - 1), FaceOf(SkinData()));
            } catch (...) {  // painting for a caller never raises
            }
        }
        // The handshake is returned even when there was no DC, so the caller sees that the message
        // was handled.
        message.Result = kSkinHandshake;
        return false;
    default: return TSkinControl::BeforeProc(message);
    }
}

void TSkinScrollbar::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        RepositionBars();
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (TWScrollbar* bar = message.Msg == WM_HSCROLL ? HorzBar : VertBar) {
            // The low word of wParam, the scroll request code, becomes the panel's hot part.
            bar->HotPart = LOWORD(message.WParam);
            bar->Invalidate();
        }
        return;
    case WM_MOUSEWHEEL:
        // A wheel scroll moves the thumb without touching the panels, so both shown panels are
        // repainted.
        for (TWScrollbar* bar : {HorzBar, VertBar})
            if (bar != nullptr && bar->Shown) bar->Invalidate();
        return;
    case CM_VISIBLECHANGED:
        // Shown again by repositioning, which re-reads the bars; hidden outright otherwise.
        if (Control() != nullptr && Control()->Visible()) {
            RepositionBars();
        } else {
            for (TWScrollbar* bar : {HorzBar, VertBar})
                if (bar != nullptr) bar->HidePanel();
        }
        return;
    case CM_ENABLEDCHANGED:
        for (TWScrollbar* bar : {HorzBar, VertBar})
            if (bar != nullptr && Control() != nullptr) {
                bar->SetEnabled(Control()->Enabled());
                bar->Invalidate();
            }
        // Also re-checks the rich edit's greyed colours.
        ShowEnabledState();
        return;
    case WM_ENABLE:
        ShowEnabledState();
        TSkinControl::AfterProc(message);
        return;
    default: TSkinControl::AfterProc(message);
    }
}

// The panels follow the old window: the skinned window makes this skin anew.
void TSkinScrollbar::WindowRecreated() {
    auto* window = dynamic_cast<TWinControl*>(Control());
    // Uses the control's window if it has one, otherwise the skin's handle.
    const HWND handle = window != nullptr ? window->HandleIfAllocated() : Handle();
    const HWND skinned = Form() != nullptr ? Form()->RootWindowOf(handle) : GetAncestor(handle, GA_ROOT);
    // Nothing is posted when no skinned window is found.
    if (skinned != nullptr) PostMessageW(skinned, CM_SKINSCROLLBARRESET, reinterpret_cast<WPARAM>(handle), 0);
}

void TSkinScrollbar::PaintControl(HDC dc, const TRect&) {
    if (Handle() == nullptr) return;
    // Shown panels are repainted. A hidden panel is repositioned once the window's style gains
    // that scroll bar, so bars that appear later get covered.
    if (HorzBar != nullptr) {
        if (HorzBar->Shown) HorzBar->Invalidate();
        else if (HasStyle(Handle(), WS_HSCROLL)) HorzBar->Reposition(Handle());
    }
    if (VertBar != nullptr) {
        if (VertBar->Shown) VertBar->Invalidate();
        else if (HasStyle(Handle(), WS_VSCROLL)) VertBar->Reposition(Handle());
    }
    // Paints the corner into the DC given by the caller.
    FillScrollCorner(*this, dc, HorzBar, VertBar);
}

// ---------------------------------------------------------------------------------------------
// TSkinScrollbarH

TSkinScrollbarH::~TSkinScrollbarH() { FreeBars(); }

void TSkinScrollbarH::BeforeDestruction() {
    FreeBars();
    TSkinControl::BeforeDestruction();
}

void TSkinScrollbarH::InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    if (Initialized()) return;
    TSkinControl::InitHandle(handle, skinData, form, canvas);
    // The base may fail to attach, in which case no panels are made.
    if (!Initialized()) return;
    HorzBar = new TWScrollbar(this);
    HorzBar->AttachHandle(this, Handle(), kScrollPanelHorizontal);
    VertBar = new TWScrollbar(this);
    VertBar->AttachHandle(this, Handle(), kScrollPanelVertical);
}

void TSkinScrollbarH::RestoreControl() {
    TSkinControl::RestoreControl();
    if (State() != TSkinControlState::Destroyed) FreeBars();
}

void TSkinScrollbarH::FreeBars() {
    FreePanel(HorzBar);
    FreePanel(VertBar);
}

void TSkinScrollbarH::RepositionBars() {
    for (TWScrollbar* bar : {HorzBar, VertBar})
        if (bar != nullptr) bar->Reposition(Handle());
}

void TSkinScrollbarH::AfterProc(TChainedMessage& message) {
    // Checked before every message: the vertical panel is hidden while the window is invisible.
    if (VertBar != nullptr && Handle() != nullptr && !IsWindowVisible(Handle())) VertBar->HidePanel();
    switch (message.Msg) {
    case WM_SIZE:
    case WM_NCPAINT:
        // Both bars live in the non-client area, so a non-client paint or resize re-places and
        // repaints them.
        RepositionBars();
        for (TWScrollbar* bar : {HorzBar, VertBar})
            if (bar != nullptr && bar->Shown) bar->Invalidate();
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (TWScrollbar* bar = message.Msg == WM_HSCROLL ? HorzBar : VertBar) {
            bar->HotPart = LOWORD(message.WParam);
            bar->Invalidate();
        }
        return;
    default: TSkinControl::AfterProc(message);
    }
}

void TSkinScrollbarH::PaintControl(HDC dc, const TRect&) {
    for (TWScrollbar* bar : {HorzBar, VertBar})
        if (bar != nullptr && bar->Shown) bar->Invalidate();
    FillScrollCorner(*this, dc, HorzBar, VertBar);
}

// ---------------------------------------------------------------------------------------------
// TSkinScControl

TSkinScControl::~TSkinScControl() { FreeBar(); }

void TSkinScControl::BeforeDestruction() {
    FreeBar();
    TSkinControl::BeforeDestruction();
}

void TSkinScControl::InitControl(TSkinControlList* form, TSkinData* skinData, bool, TCanvas* canvas) {
    InitScControl(dynamic_cast<TControl*>(Owner()), skinData, form, canvas);
}

void TSkinScControl::InitScControl(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    // As in InitScrollbar: attaches once, and only to the owning control.
    if (Initialized() || control == nullptr || control != Owner()) return;
    TSkinControl::InitControl(form, skinData, false, canvas);
    if (Control() == nullptr || Handle() == nullptr) return;
    Bar = new TWScrollbar(this);
    // The hint is copied because the panel covers the control and receives its mouse.
    Bar->SetShowHint(Control()->ShowHint());
    Bar->SetHint(Control()->Hint());
    Bar->Attach(this, Control(), kScrollPanelControl);
    if (!Control()->Visible()) Bar->HidePanel();
}

void TSkinScControl::RestoreControl() {
    TSkinControl::RestoreControl();
    if (State() != TSkinControlState::Destroyed) FreeBar();
}

void TSkinScControl::FreeBar() { FreePanel(Bar); }

void TSkinScControl::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
        if (Bar != nullptr) Bar->Reposition(Handle());
        return;
    case WM_NCPAINT:
        // Takes the control's current window handle first, so the panel follows it.
        if (auto* window = dynamic_cast<TWinControl*>(Control())) SetHandle(window->HandleIfAllocated());
        if (Bar != nullptr) Bar->Reposition(Handle());
        return;
    case SBM_SETSCROLLINFO:
    // The scroll state has changed, so the panel repaints its thumb.
    case CN_VSCROLL:
        if (Bar != nullptr) Bar->Invalidate();
        return;
    case CM_VISIBLECHANGED:
        if (Bar == nullptr || Control() == nullptr) return;
        if (Control()->Visible()) Bar->Reposition(Handle());
        else Bar->HidePanel();
        return;
    default: TSkinControl::AfterProc(message);
    }
}

void TSkinScControl::PaintControl(HDC, const TRect&) {
    // Painting the control means repainting the panel over it.
    if (Bar != nullptr) Bar->Invalidate();
}
