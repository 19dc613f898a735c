/*
 * Skins an edit-like control. It draws a ring in the shadow colour and two rings inside it over
 * the control's own border, gives a disabled control the skin's face and grey text, and skins a
 * spin child that it finds at paint time. BeforeProc answers colour requests, WM_PRINT and the
 * CM_SKINPAINTCLIENT handshake, and AfterProc hands WM_PAINT to PaintWindow. PaintControl draws
 * the frame for painting and PrintBorder draws it for printing. The askedColours_ flag is set by
 * the first colour request and decides whether the rings inside the shadow take the face colour
 * while disabled. A recreated window drops its up-down skin, so the next paint searches again.
 */
#include "skin/controls/SkinEdit.h"

#include <utility>

#include "framework/controls/Messages.h"
#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/StringUtils.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinMessages.h"
#include "skin/controls/SkinUpDown.h"

namespace {

void FrameRing(HDC dc, const TRect& r, HBRUSH brush) {
    // Insets of a small rectangle can come out empty, and such a ring is skipped.
    if (r.IsEmpty()) return;
    const RECT ring{r.Left, r.Top, r.Right, r.Bottom};
    FrameRect(dc, &ring, brush);
}

TRect Inset(const TRect& r, int by) { return Rect(r.Left + by, r.Top + by, r.Right - by, r.Bottom - by); }

}  // namespace

bool IsSpinClassName(const String& className) {
    const String name = LowerCase(className);
    // Case is folded first, so "MSCTLS_UPDOWN32" or "MySpinButton" matches as well.
    return name == L"msctls_updown32" || Pos(L"spin", name) > 0 || Pos(L"updown", name) > 0;
}

HBRUSH TSkinEdit::DisabledBrush() {
    const COLORREF face = static_cast<COLORREF>(ColorToRGB(SkinData()->Description().Colours.ButtonFace));
    // The brush is made again only when none exists or the skin's face colour has changed since it
    // was made. disabledColour_ keeps the colour the current brush was made with.
    if (!disabledBrush_ || face != disabledColour_) {
        disabledBrush_.reset(CreateSolidBrush(face));
        disabledColour_ = face;
    }
    return disabledBrush_.get();
}

bool TSkinEdit::BeforeProc(TChainedMessage& message) {
    // Any colour request sets the flag before the disabled check, so an enabled edit sets it too.
    if (message.Msg == CN_CTLCOLOREDIT || message.Msg == CN_CTLCOLORSTATIC) askedColours_ = true;
    if ((message.Msg == CN_CTLCOLOREDIT || message.Msg == CN_CTLCOLORSTATIC) && SkinData() != nullptr &&
        Handle() != nullptr && !IsWindowEnabled(Handle())) {
        const HDC dc = reinterpret_cast<HDC>(message.WParam);
        const HBRUSH brush = DisabledBrush();
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clGrayText)));
        // The background colour matches the returned brush, so the text cells and the rest of the
        // field show the same face colour.
        SetBkColor(dc, disabledColour_);
        message.Result = reinterpret_cast<LRESULT>(brush);
        return false;
    }
    if (message.Msg == WM_PRINT) {
        // The edit leaves the DC clipped to its client area: the border goes on the DC as the
        // caller gave it.
        const HDC dc = reinterpret_cast<HDC>(message.WParam);
        if (dc != nullptr) {
            // With a null DC there is nothing to save, and PrintBorder then draws on the window's
            // own DC.
            const SavedDCState saved(dc);
            CallOldProc(message);
        } else {
            CallOldProc(message);
        }
        PrintBorder(dc);
        return false;
    }
    // Only the handshake value in lParam is answered here. Any other CM_SKINPAINTCLIENT goes to
    // the base class like an ordinary message.
    if (message.Msg != CM_SKINPAINTCLIENT || message.LParam != kSkinHandshake)
        return TSkinControl::BeforeProc(message);
    // The control paints its client area as for a WM_PAINT with a DC.
    if (message.WParam != 0) {
        // The message is rewritten as a WM_PAINT carrying the caller's DC in wParam, and lParam is
        // cleared before the old procedure sees it.
        message.Msg = WM_PAINT;
        message.LParam = 0;
        CallOldProc(message);
    }
    // This is answered even when wParam is zero and nothing is painted.
    message.Result = kSkinHandshake;
    return false;
}

void TSkinEdit::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        PaintWindow(reinterpret_cast<HDC>(message.WParam));
        break;
    default:
        TSkinControl::AfterProc(message);
        break;
    }
}

void TSkinEdit::Notification(TComponent* component, TOperation operation) {
    // The pointer is cleared when the up-down skin is freed, so PaintControl searches for a new
    // one instead of touching a freed object.
    if (operation == opRemove && component == UpDown) UpDown = nullptr;
    TSkinControl::Notification(component, operation);
}

void TSkinEdit::WindowRecreated() {
    TakeNewWindow();
    // UpDown is cleared before the old skin is released, so nothing reaches it through the field
    // in the meantime.
    ReleaseChildSkin(std::exchange(UpDown, nullptr));
    Redraw();
}

void TSkinEdit::AttachSpinChild() {
    for (HWND child = GetWindow(Handle(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[256] = {};
        // Children whose class name cannot be read are skipped. Only the first spin child found is
        // taken.
        if (GetClassNameW(child, name, 256) == 0 || !IsSpinClassName(name)) continue;
        UpDown = SkinUpDownChild(child, Owner(), *this);
        UpDown->InEdit = true;
        return;
    }
}

void TSkinEdit::PaintControl(HDC dc, const TRect& rect) {
    if (SkinData() == nullptr || Handle() == nullptr) return;
    if (UpDown == nullptr && SkinData()->SkinControls().Contains(xcSpin)) AttachSpinChild();
    RECT client;
    // The frame is drawn only when the client area is smaller than rect both ways, that is, when
    // the control has a border. A 160x23 window with a 156x19 client is framed, but one whose
    // client fills the window is not.
    if (!GetClientRect(Handle(), &client) || client.right >= rect.Width() || client.bottom >= rect.Height()) return;
    const UniqueBrush shadow(CreateSolidBrush(ColorToRGB(SkinData()->Description().Colours.ButtonShadow)));
    // Inside the shadow ring white, or the face colour of a disabled edit (a picker, which asks
    // for no colours, keeps its white field).
    const bool disabledLook = askedColours_ && !IsWindowEnabled(Handle());
    const UniqueBrush inner(CreateSolidBrush(disabledLook ? ColorToRGB(SkinData()->Description().Colours.ButtonFace)
                                                          : RGB(255, 255, 255)));
    // The shadow ring goes on the outermost pixel, and the two inner rings cover insets 1 and 2, a
    // band three pixels wide.
    FrameRing(dc, rect, shadow.get());
    FrameRing(dc, Inset(rect, 1), inner.get());
    FrameRing(dc, Inset(rect, 2), inner.get());
}

void TSkinEdit::PrintBorder(HDC dc) {
    if (SkinData() == nullptr || Handle() == nullptr) return;
    try {
        RECT window, client;
        if (!GetWindowRect(Handle(), &window) || !GetClientRect(Handle(), &client)) return;
        const TRect rect = Rect(0, 0, window.right - window.left, window.bottom - window.top);
        // The window must exceed the client by at least three pixels each way. A 160-wide window
        // with a 156 client passes (158 < 160), but a borderless one returns here.
        if (client.right + 2 >= rect.Width() || client.bottom + 2 >= rect.Height()) return;
        UniqueWindowDC own;
        if (dc == nullptr) {
            own = WindowDC(Handle());
            dc = own.get();
        }
        if (dc == nullptr) return;
        const UniqueBrush shadow(CreateSolidBrush(ColorToRGB(SkinData()->Description().Colours.ButtonShadow)));
        // The ring inside the shadow takes whatever brush is selected into dc, so a printed edit
        // shows its caller's brush there. Only two rings are drawn here, not three as in
        // PaintControl.
        FrameRing(dc, Inset(rect, 1), static_cast<HBRUSH>(GetCurrentObject(dc, OBJ_BRUSH)));
        FrameRing(dc, rect, shadow.get());
    } catch (...) {  // a border that cannot be drawn leaves the printed image as the control made it
    }
}
