/*
 * Paints a combo box's edge and drop-down button from the skin's ComboButton, SunkEdge and
 * ExtraImages, choosing the button frame from the mouse flags, the focus and the enabled state.
 * InitControl and InitHandle read the style and hook the child edit for drop-down kinds;
 * InitControl alone also attaches the scroll-bar skins of the lists. WindowRecreated redoes these
 * steps for a new window, while RestoreControl and BeforeDestruction undo them. AfterProc and
 * EditWndProc set the hot and down flags and call Redraw. PaintControl rereads the styles and the
 * combo info on every paint, and writes ButtonRect, which WM_MOUSEMOVE then uses as the hot area.
 */
#include "skin/controls/SkinComBox.h"

#include <algorithm>
#include <utility>

#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/StringUtils.h"
#include "skin/controls/SkinComboxScrollBar.h"
#include "skin/window/SkinData.h"
#include "skin/controls/SkinHandleScrollbars.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/window/SkinSupport.h"

namespace {

// The key colour: magenta pixels of the whole-box image are left undrawn, so the text shows
// through them.
constexpr TColor kMagenta = 0xFF00FF;

// Frame states of the combo button's strip.
constexpr int kStateNormal = 1;
constexpr int kStatePressed = 2;
constexpr int kStateDisabled = 3;
constexpr int kStateHot = 4;

TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }
RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }
// Insets the rectangle by the same amount on all four sides.
TRect Shrunk(const TRect& r, int by) { return Rect(r.Left + by, r.Top + by, r.Right - by, r.Bottom - by); }
// Half-open: the right and bottom edges lie outside.
bool Inside(const TRect& r, int x, int y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }
// Holds the element's four border widths as margins, not as coordinates.
TRect MarginsOf(const TSkinElement& e) { return Rect(e.LeftWidth, e.TopHeight, e.RightWidth, e.BottomHeight); }

// A strip turned left to right holds its frames in the opposite order: frame n of the original
// is frame (count + 1 - n) of the turned one.
int MirroredFrame(int frame, int frameCount) { return std::max(frameCount, 1) + 1 - frame; }

bool IsEditWindow(HWND window) {
    wchar_t name[8]{};
    // SameText ignores case. A longer class name is cut to seven characters, so it can never equal
    // the four-letter "Edit".
    return GetClassNameW(window, name, 8) > 0 && SameText(String(name), L"Edit");
}

}  // namespace

TSkinComBox::TSkinComBox(TComponent* owner) : TSkinControl(owner) {}

TSkinComBox::~TSkinComBox() = default;

void TSkinComBox::BeforeDestruction() {
    // Ends the liveness first, so an EditWndProc still running further up the stack stops touching
    // this skin. The subscription and the bar skins then go, the bar skins without a restore.
    editAlive_.End();
    UnhookEdit();
    FreeListScrollbars(false);
    TSkinControl::BeforeDestruction();
}

void TSkinComBox::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove) {
        // The bar skins are registered with FreeNotification, so when one is freed elsewhere its
        // field is cleared here and it is not released a second time.
        if (component == ListScrollbars) ListScrollbars = nullptr;
        if (component == DropScrollbars) DropScrollbars = nullptr;
    }
    TSkinControl::Notification(component, operation);
}

bool TSkinComBox::DropDownKind() const {
    // The low two style bits select CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
    const LONG_PTR kind = Style & 3;
    return kind == CBS_DROPDOWN || kind == CBS_DROPDOWNLIST;
}

void TSkinComBox::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    // A second call does nothing.
    if (Initialized()) return;
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    // When the base did not initialize, or there is no window yet, nothing is attached and nothing
    // is hooked.
    if (!Initialized() || Handle() == nullptr) return;
    Style = GetWindowLongAW(Handle(), GWL_STYLE);
    ListScrollbars = nullptr;
    AttachListScrollbars();
    if (DropDownKind()) HookEdit();
}

// Unlike InitControl, this path attaches no scroll-bar skins to the lists.
void TSkinComBox::InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    if (Initialized()) return;
    TSkinControl::InitHandle(handle, skinData, form, canvas);
    if (!Initialized()) return;
    Style = GetWindowLongAW(Handle(), GWL_STYLE);
    if (DropDownKind()) HookEdit();
}

void TSkinComBox::WindowRecreated() {
    // Runs first, so that Handle() and every later step refer to the new window.
    TakeNewWindow();
    // The old edit and lists went with the old window (a skin switched off gave nothing back).
    UnhookEdit();
    // These skins are released without a restore, because their windows went with the old combo.
    FreeListScrollbars(false);
    Style = GetWindowLongAW(Handle(), GWL_STYLE);
    AttachListScrollbars();
    if (DropDownKind()) HookEdit();
    Redraw();
}

void TSkinComBox::RestoreControl() {
    // The base restore runs first; the edit's procedure then comes back, and the bar skins are
    // restored before they are released.
    TSkinControl::RestoreControl();
    UnhookEdit();
    FreeListScrollbars(true);
}

void TSkinComBox::SkinChanged() {
    TSkinControl::SkinChanged();
    // The bar skins are entered in no list, so they hear of the change only through this call.
    if (ListScrollbars != nullptr) ListScrollbars->SkinChanged();
    if (DropScrollbars != nullptr) DropScrollbars->SkinChanged();
}

// ---- the lists' scroll bars ----

void TSkinComBox::AttachListScrollbars() {
    COMBOBOXINFO info{};
    // When the combo info cannot be read, no scroll-bar skin is attached.
    if (!GetComboBoxInfoSafe(Handle(), info)) return;
    if (DropDownKind()) {
        // Any drop-down kind returns here, whether or not it has a list. Its list gets a
        // TComboxScrollBar with no canvas.
        if (info.hwndList != nullptr) DropScrollbars = AttachScrollbarSkin<TComboxScrollBar>(info.hwndList, nullptr);
        return;
    }
    if ((Style & 3) != CBS_SIMPLE) return;
    ListHandle = info.hwndList;
    // ListHandle keeps the list's handle even when this check rejects it: a missing list, a popup,
    // or a window that is not a child.
    if (ListHandle == nullptr || IsPopupWindow(ListHandle) || (GetWindowLongPtrW(ListHandle, GWL_STYLE) & WS_CHILD) == 0)
        return;
    ListScrollbars = AttachScrollbarSkin<TSkinScrollbarH>(ListHandle, Canvas());
}

// The scroll bar skins answer to this skin alone (they are not entered in the skinned window's
// list), so that they are restored and freed once, here, whoever frees the combo's skin first.
template <class TBarSkin>
TBarSkin* TSkinComBox::AttachScrollbarSkin(HWND list, TCanvas* canvas) {
    // The bar skin is owned by the combo box, this skin's owner. Because InitHandle is given no
    // list, the skin is entered in no skinned window's list.
    auto* skin = new TBarSkin(Owner());
    try {
        skin->InitHandle(list, SkinData(), nullptr, canvas);
    } catch (const Exception&) {  // a list the system will not let us join keeps its own bar
        // When joining fails, the skin is deleted and the field stays null.
        delete skin;
        return nullptr;
    }
    // From here on, Notification clears the field if the owner frees the bar skin first.
    FreeNotification(skin);
    return skin;
}

void TSkinComBox::FreeListScrollbars(bool restore) {
    // Both fields are cleared before anything is released, so a Notification arriving during
    // Release finds them already null.
    TSkinControl* skins[] = {std::exchange(ListScrollbars, nullptr), std::exchange(DropScrollbars, nullptr)};
    for (TSkinControl* skin : skins) {
        if (skin == nullptr) continue;
        RemoveFreeNotification(skin);
        // A bar skin that is already destroyed is released without a restore.
        if (restore && skin->State() != TSkinControlState::Destroyed) skin->RestoreControl();
        skin->Release();
    }
}

// ---- the child edit ----

// Only a first child that is an edit: a drop-down list has none, and its list is no child.
void TSkinComBox::HookEdit() {
    // An existing hook or a missing window stops here, so the same edit is never subscribed twice.
    if (editHook_ != nullptr || Handle() == nullptr) return;
    const HWND child = GetWindow(Handle(), GW_CHILD);
    if (child == nullptr || !IsEditWindow(child)) return;
    try {
        // When the subscription throws, editHook_ stays null and EditHandle keeps its previous
        // value.
        editHook_ = std::make_unique<TWindowSubclass>(child, this,
                                                      [this](TChainedMessage& message) { EditWndProc(message); });
    } catch (const Exception&) {  // a window the system will not let us join stays as it is
        return;
    }
    EditHandle = child;
}

void TSkinComBox::UnhookEdit() {
    // The subscription is taken off the window before the object holding it is destroyed.
    if (editHook_ != nullptr) editHook_->Remove();
    editHook_.reset();
    EditHandle = nullptr;
}

bool TSkinComBox::EditHooked() const { return editHook_ != nullptr && editHook_->Attached(); }

void TSkinComBox::EditWndProc(TChainedMessage& message) {
    // The token is taken before PassOn, because the edit's own procedure may free this skin. A
    // cleared token then keeps the rest of this method out of the freed skin.
    const TLivenessToken alive = editAlive_.Token();
    message.PassOn();
    if (!alive || !Active()) return;
    switch (message.Msg) {
    // Repaints the skin after the edit has painted itself.
    case WM_PAINT: PaintWindow(nullptr); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A press in the field shows the combo's button pressed.
        SetMouseFlag(kSkinMouseDown, true);
        Redraw();
        break;
    case WM_LBUTTONUP:
        SetMouseFlag(kSkinMouseDown, false);
        Redraw();
        break;
    default: break;
    }
}

// ---- messages ----

void TSkinComBox::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_SETFOCUS:
    // Focus messages skip the base's handling; PaintControl reads the focus itself through
    // GetFocus.
    case WM_KILLFOCUS: return;
    case WM_MOUSEMOVE: {
        // ButtonRect comes from the last paint, in client coordinates.
        const bool over = Inside(ButtonRect, message.XPos(), message.YPos());
        const bool hot = (MouseFlags() & kSkinMouseHot) != 0;
        if (over && !hot) {
            // Reads the live style rather than Style, so a combo disabled since the last paint
            // never turns hot.
            if ((GetWindowLongAW(Handle(), GWL_STYLE) & WS_DISABLED) != 0) return;
            SetMouseFlag(kSkinMouseHot, true);
            Redraw();
        } else if (!over && hot) {
            SetMouseFlag(kSkinMouseHot, false);
            Redraw();
        }
        return;
    }
    case WM_DRAWITEM:
    // After the control draws an item or its non-client area, the skin paints over it again.
    case WM_NCPAINT: Redraw(); return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetMouseFlag(kSkinMouseDown, true);
        Redraw();
        return;
    case WM_LBUTTONUP:
        SetMouseFlag(kSkinMouseDown, false);
        Redraw();
        return;
    case CM_MOUSELEAVE:
        if ((MouseFlags() & kSkinMouseHot) != 0) {
            SetMouseFlag(kSkinMouseHot, false);
            Redraw();
        }
        return;
    case CN_COMMAND:
        // CN_COMMAND carries the combo's notification code in the high word of wParam.
        if (message.WParamHi() == CBN_DROPDOWN) Dropped = true;
        else if (message.WParamHi() == CBN_CLOSEUP) Dropped = false;
        return;
    default: TSkinControl::AfterProc(message);
    }
}

// ---- painting ----

void TSkinComBox::PaintControl(HDC dc, const TRect& rect) {
    // Without skin data, a window, a ComboButton or its bitmap, nothing is drawn and the system's
    // own drawing stays.
    if (SkinData() == nullptr || Handle() == nullptr) return;
    const TSkinDescription& d = SkinData()->Description();
    if (!d.ComboButton) return;
    const TSkinBorderElement& button = *d.ComboButton;
    TSkinElementBitmaps& images = SkinData()->Elements().Images(button);
    if (images.Bitmap.Empty()) return;

    // Rereading the styles picks up changes made after attach, such as WS_EX_LEFTSCROLLBAR set
    // later.
    Style = GetWindowLongAW(Handle(), GWL_STYLE);
    ExStyle = GetWindowLongAW(Handle(), GWL_EXSTYLE);
    // When the info cannot be read, ButtonRect keeps its last value. A button the system reports
    // invisible, as in a simple combo, gets no skin drawing.
    if (GetComboBoxInfoSafe(Handle(), Info)) {
        ButtonRect = ToRect(Info.rcButton);
        if ((Info.stateButton & STATE_SYSTEM_INVISIBLE) != 0) return;
    }
    const HWND focus = GetFocus();
    // The combo counts as focused when it, or any of its children such as the edit, holds the
    // focus.
    SetFocused(focus != nullptr && (focus == Handle() || IsChild(Handle(), focus)));
    SetEnabled((Style & WS_DISABLED) == 0);
    if (button.Style == 1) {
        PaintFlat(dc, rect);
        return;
    }

    int state = kStateNormal;
    if ((MouseFlags() & kSkinMouseDown) != 0) state = kStatePressed;
    else if (Focused() || (MouseFlags() & kSkinMouseHot) != 0) state = kStateHot;
    if (!Enabled()) state = kStateDisabled;
    const bool left = (ExStyle & WS_EX_LEFTSCROLLBAR) != 0;
    // The button's width is the system's horizontal scroll-bar arrow width.
    const int w = GetSystemMetrics(SM_CXHSCROLL);

    if (button.Style == 2) {
        // The sunken edge holds the same cells turned left to right.
        const bool turned = left && d.SunkEdge.has_value();
        const TSkinElement& whole = turned ? static_cast<const TSkinElement&>(*d.SunkEdge) : button;
        TBitmap& strip = SkinData()->Elements().Images(whole).Bitmap;
        const int frame = turned ? MirroredFrame(state, whole.Frame) : state;
        // When no image can be built, nothing is drawn.
        if (const auto image = BuildSkinImage(rect, strip, MarginsOf(whole), frame, whole.Frame, false, false))
            TransparentBlit(dc, rect, *image, kMagenta);
        return;
    }

    // Restores the DC, including the clip changes below, when it goes out of scope.
    const SavedDCState saved(dc);
    TRect buttonBox, glyphBox;
    if (left) {
        // Keeps the edge drawing off the text. With rect 0..140 and w = 17 on the right side, x
        // 2..119 is excluded, the button box is 121..140 and the glyph box is 121..138.
        ExcludeClipRect(dc, w + 4, 2, rect.Right - 2, rect.Bottom - 2);
        buttonBox = Rect(rect.Left, rect.Top, w + 2, rect.Bottom);
        glyphBox = Rect(2, rect.Top, w + 2, rect.Bottom);
    } else {
        ExcludeClipRect(dc, 2, 2, rect.Right - w - 4, rect.Bottom - 2);
        buttonBox = Rect(rect.Right - w - 2, rect.Top, rect.Right, rect.Bottom);
        glyphBox = Rect(rect.Right - w - 2, rect.Top, rect.Right - 2, rect.Bottom);
    }
    // The sunken edge is drawn first, under the button, in the same state.
    if (d.SunkEdge) DrawSkinObject(dc, rect, d.SunkEdge->Frame, state, *d.SunkEdge);
    // Bitmap2 is Bitmap turned left to right, its frames in reverse order.
    if (left) DrawBitmapFrameKeyed(dc, buttonBox, button.Frame, MirroredFrame(state, button.Frame), images.Bitmap2);
    else DrawBitmapFrameKeyed(dc, buttonBox, button.Frame, state, images.Bitmap);
    // The drawn box replaces rcButton, so the hot area matches what is on screen.
    ButtonRect = buttonBox;
    if (d.ExtraImages) {
        TBitmap& glyphs = SkinData()->Elements().Images(*d.ExtraImages).Bitmap;
        // The arrow glyph is centred in the glyph box and uses the same state as its frame.
        if (!glyphs.Empty()) DrawSkinFrameCentered(dc, glyphBox, glyphs, state, d.ExtraImages->Frame, true);
    }
}

// A white-ringed frame (the DC's brush) in the shadow colour, and the button's frame stretched
// into a column of the inner area at the button side.
void TSkinComBox::PaintFlat(HDC dc, const TRect& rect) {
    // Reached only from PaintControl, after ComboButton and its bitmap have been checked.
    const TSkinBorderElement& button = *SkinData()->Description().ComboButton;
    TBitmap& image = SkinData()->Elements().Images(button).Bitmap;
    int state = Enabled() ? kStateNormal : kStateDisabled;
    if ((MouseFlags() & kSkinMouseDown) != 0) state = kStatePressed;
    else if (Focused() || (MouseFlags() & kSkinMouseHot) != 0) state = kStateHot;
    const bool left = (ExStyle & WS_EX_LEFTSCROLLBAR) != 0;
    // The column's width is taken from the system's vertical thumb height.
    const int h = GetSystemMetrics(SM_CYVTHUMB);

    // Uses whatever brush is currently selected into the DC, both for the ring one pixel inside
    // the edge and for the button column.
    const auto brush = static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH));
    const RECT ring = ToRECT(Shrunk(rect, 1));
    FrameRect(dc, &ring, brush);
    const TRect inner = Shrunk(rect, 2);
    const RECT column = ToRECT(left ? Rect(inner.Left, inner.Top, inner.Left + h, inner.Bottom)
                                    : Rect(inner.Right - h, inner.Top, inner.Right, inner.Bottom));
    FillRect(dc, &column, brush);
    // UniqueBrush deletes the brush when it goes out of scope.
    const UniqueBrush shadow(CreateSolidBrush(ColorToRGB(SkinData()->Description().Colours.ButtonShadow)));
    const RECT outer = ToRECT(rect);
    FrameRect(dc, &outer, shadow.get());

    // A frame count of 0 is treated as 1, which avoids dividing by zero. For example, a 52-wide
    // image with 4 frames gives frames 13 wide.
    const int frameWidth = image.Width() / std::max(button.Frame, 1);
    TRect box = left ? Rect(inner.Left, inner.Top, inner.Left + frameWidth, inner.Bottom)
                     : Rect(inner.Right - frameWidth, inner.Top, inner.Right, inner.Bottom);
    // When the bitmap is shorter than h, the box ends at the image's height rather than stretching
    // it down the whole inner area.
    if (image.Height() < h) box.Bottom = std::min(box.Bottom, box.Top + image.Height());
    // The flat button's box becomes the hot area.
    ButtonRect = box;
    DrawBitmapFrameDC(dc, box, button.Frame, state, image);
}
