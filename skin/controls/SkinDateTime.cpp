/*
 * `TSkinDateTime` draws two one-pixel rings around a date-time picker's window and lays a child
 * `TArrowButton` over the picker's own drop-down arrow. The button paints a frame of the skin's
 * combo-arrow image, turns hot while the pointer is over an enabled picker, and passes left clicks
 * on to the picker at the matching picker position. `InitControl` creates the button only after
 * the base skinning succeeds. `WindowRecreated` attaches it again to the picker's new window, and
 * `SkinChanged` invalidates it. Because `Attach` caches the picker's handle and edits its window
 * styles, the button must be attached again whenever that handle changes.
 */
#include "skin/controls/SkinDateTime.h"

#include "framework/controls/Messages.h"
#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "skin/window/SkinData.h"
#include "skin/drawing/SkinPrimitives.h"

namespace {

// Outlines r one pixel thick in colour and skips an empty rect. The brush is freed when
// `UniqueBrush` leaves scope.
void FrameRing(HDC dc, const TRect& r, TColor colour) {
    if (r.IsEmpty()) return;
    const UniqueBrush brush(CreateSolidBrush(ColorToRGB(colour)));
    const RECT ring{r.Left, r.Top, r.Right, r.Bottom};
    FrameRect(dc, &ring, brush.get());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TArrowButton

TArrowButton::TArrowButton(TComponent* owner) : TCustomControl(owner), ButtonSize(GetSystemMetrics(SM_CXHSCROLL)) {
    // Without a tab stop, tabbing passes over the button to the picker.
    SetTabStop(false);
}

// Can be called more than once; each call re-reads the picker's handle and size. On the right
// side, a 160-wide picker with `ButtonSize` 17 puts the button at left 160 - 17 - 4 = 139, and it
// is 18 high. `WS_CLIPCHILDREN` keeps the picker's own painting off the button.
void TArrowButton::Attach(TSkinDateTime* skin, TWinControl* picker) {
    Skin = skin;
    Picker = picker;
    PickerHandle = picker->Handle();
    SetParent(picker);
    const bool left = (GetWindowLongPtrW(PickerHandle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    SetBounds(left ? 2 : picker->Width() - ButtonSize - 4, 0, ButtonSize, ButtonSize + 1);
    SetWindowLongPtrW(PickerHandle, GWL_STYLE, GetWindowLongPtrW(PickerHandle, GWL_STYLE) | WS_CLIPCHILDREN);
}

void TArrowButton::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // Hot tracking happens only while the picker is enabled, so a disabled picker never shows
        // the hot frame.
        if (PickerHandle != nullptr && IsWindowEnabled(PickerHandle)) {
            if (message.Msg == CM_MOUSEENTER) MouseFlags |= kSkinMouseHot;
            else MouseFlags &= static_cast<Byte>(~kSkinMouseHot);
            Invalidate();
        }
        break;
    // Default handling runs first. The press position is then moved into picker coordinates by
    // adding the button's offset, so a click at (8, 8) on a button at left 139 reaches the picker
    // at (147, 8). The messages are posted, so the picker handles them after this returns. The
    // early return skips the default call at the end.
    case WM_LBUTTONDOWN: {
        TCustomControl::WndProc(message);
        // The press goes on to the picker where its own arrow lies under this one: it opens its calendar.
        const LPARAM at = MAKELPARAM(message.XPos() + Left(), message.YPos() + Top());
        if (PickerHandle != nullptr) {
            PostMessageW(PickerHandle, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(PickerHandle, WM_LBUTTONUP, 0, at);
        }
        Invalidate();
        return;
    }
    // On release, keyboard focus moves to the picker, but only while it is visible and enabled.
    case WM_LBUTTONUP:
        TCustomControl::WndProc(message);
        if (PickerHandle != nullptr && IsWindowVisible(PickerHandle) && IsWindowEnabled(PickerHandle))
            ::SetFocus(PickerHandle);
        return;
    default:
        break;
    }
    TCustomControl::WndProc(message);
}

// Fills with the skin's button face, or `clBtnFace` with no skin. It then draws frame 4 of the
// combo-arrow image when hot and frame 1 otherwise. With no skin data or an empty image, only the
// fill shows.
void TArrowButton::Paint() {
    TCanvas& canvas = Canvas();
    const TRect client = ClientRect();
    HDC dc = canvas.Handle();
    TSkinData* data = Skin != nullptr ? Skin->SkinData() : nullptr;
    FillSolidRect(dc, client, data != nullptr ? data->Description().Colours.ButtonFace : clBtnFace);
    if (data == nullptr) return;
    TSkinElements& elements = data->Elements();
    TBitmap& arrow = elements.Images(elements.ComboxArrow).Bitmap;
    if (arrow.Empty()) return;
    const int frame = (MouseFlags & kSkinMouseHot) != 0 ? 4 : 1;
    DrawSkinFrame(dc, client, arrow, frame, elements.ComboxArrow.Frame, false);
}

// ---------------------------------------------------------------------------------------------
// TSkinDateTime

void TSkinDateTime::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    // A second call does nothing. The arrow is made only when the control is windowed and the base
    // init has marked this skin initialised. The arrow is owned by this skin, so deleting the skin
    // takes it away.
    if (Initialized()) return;
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    auto* picker = dynamic_cast<TWinControl*>(Control());
    if (picker == nullptr || !Initialized()) return;
    ArrowButton = new TArrowButton(this);
    ArrowButton->Attach(this, picker);
}

void TSkinDateTime::WindowRecreated() {
    // Taken first so that `Handle()` refers to the new window before the arrow re-reads it and
    // `WS_CLIPCHILDREN` is set again.
    TakeNewWindow();
    if (auto* picker = dynamic_cast<TWinControl*>(Control()); picker != nullptr && ArrowButton != nullptr)
        ArrowButton->Attach(this, picker);
    Redraw();
}

void TSkinDateTime::PaintControl(HDC dc, const TRect& rect) {
    if (SkinData() == nullptr || Handle() == nullptr) return;
    RECT client;
    // Draws only when the rect exceeds the client area in both directions, leaving a border to
    // draw on. For example, a 160x23 rect with a 156x19 client passes, but a client 160 wide
    // returns without drawing. The shadow ring is outermost and the white ring sits one pixel
    // inside it.
    if (!GetClientRect(Handle(), &client) || client.right >= rect.Width() || client.bottom >= rect.Height()) return;
    FrameRing(dc, rect, SkinData()->Description().Colours.ButtonShadow);
    FrameRing(dc, Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1), clWhite);
}

void TSkinDateTime::SkinChanged() {
    TSkinControl::SkinChanged();
    if (ArrowButton != nullptr) ArrowButton->Invalidate();
}
