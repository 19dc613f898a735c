/*
 * Implements TSkinButton's message hooks, state reading and face painting. BeforeProc takes left
 * presses and timer 1 away from the control; AfterProc keeps the Down and Hot mouse flags from
 * moves, leaves, releases and the space key and redraws. A paint goes ReadState, SkinButtonFrame,
 * PrepareFace (background and the Buttons strip's frame into FaceBitmap), SelectCaptionFont and
 * the caption under a saved DC state, then CopyFace to the target DC. The protected helpers serve
 * the derived glyph buttons.
 */
#include "skin/controls/SkinButton.h"

#include <algorithm>

#include "framework/controls/GraphicControl.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/graphics/ImageList.h"
#include "framework/rtl/StringUtils.h"
#include "skin/drawing/SkinBitmapUtils.h"
#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/window/SkinSupport.h"

namespace {

// The same flags measure and draw the caption, so the measured box is the one text is drawn in.
constexpr UINT kCaptionFlags = DT_WORDBREAK | DT_EXPANDTABS;

RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }
TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }

}  // namespace

// A negative amount shrinks: Inflated(Rect(0, 0, 100, 30), -2) is (2, 2, 98, 28).
TRect TSkinButton::Inflated(const TRect& r, int by) { return Rect(r.Left - by, r.Top - by, r.Right + by, r.Bottom + by); }

TPoint TSkinButton::MeasureText(HDC dc, const String& text, const TRect& box, UINT flags) {
    // Empty text measures 0 x 0 without calling DrawText.
    if (text.empty()) return Point(0, 0);
    RECT measured = ToRECT(box);
    // With DT_CALCRECT, DrawText only measures: it widens or narrows measured to the text's extent
    // and draws nothing.
    DrawTextWide(dc, text, measured, flags | DT_CALCRECT);
    return Point(measured.right - measured.left, measured.bottom - measured.top);
}

TSkinButton::TSkinButton(TComponent* owner) : TSkinControl(owner), FaceBitmap(std::make_unique<TBitmap>()) {}

TSkinButton::~TSkinButton() = default;

void TSkinButton::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    if (Initialized()) return;
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    if (Control() == nullptr) return;
    // Class names starting with "trz" or "tel" get smOwnPress; every other gets smPlain, in which
    // BeforeProc forwards the left press to the control.
    const String name = LowerCase(Control()->ClassName());
    SetMode(name.starts_with(L"trz") || name.starts_with(L"tel") ? smOwnPress : smPlain);
    // The parent shows through the face when the control's Tag is kSkinTagParentBackground or the
    // skin has xoTransparent.
    SeeThrough = Control()->Tag() == kSkinTagParentBackground ||
                 (SkinData() != nullptr && SkinData()->Options().Contains(xoTransparent));
}

bool TSkinButton::BeforeProc(TChainedMessage& message) {
    // Returning false, here and for timer 1 and the left press below, keeps the message from the
    // control.
    if (PaintAllOf(message)) return false;
    switch (message.Msg) {
    case WM_TIMER:
        // Timer 1 is the system button's own; any other belongs to the control's owner.
        if (message.WParam != 1 || Handle() == nullptr) break;
        // Killing the system button's timer at its first tick stops its own tracking; timers with
        // other ids fall through to the control.
        KillTimer(Handle(), 1);
        message.Result = 0;
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The press never reaches the control, so the skin gives focus itself: a framework control
        // through its own SetFocus, and only when it can take focus.
        if (Handle() != nullptr && GetFocus() != Handle()) {
            auto* windowed = dynamic_cast<TWinControl*>(Control());
            if (windowed == nullptr) SetFocus(Handle());
            else if (windowed->CanFocus()) windowed->SetFocus();
        }
        SetMouseFlag(kSkinMouseDown, true);
        // Painting at once shows the pressed face before the release arrives.
        PaintWindow(nullptr);
        // In smPlain mode the control still hears of the press through ForwardMouseDown.
        if (Mode() == smPlain && Control() != nullptr) ForwardMouseDown(message);
        return false;
    default:
        break;
    }
    return TSkinControl::BeforeProc(message);
}

void TSkinButton::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_SETTEXT:
        PaintWindow(nullptr);
        return;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // The space key only mirrors Down on the face; the key itself has already reached the
        // control, which clicks on its own.
        if (message.WParam == VK_SPACE) {
            SetMouseFlag(kSkinMouseDown, message.Msg == WM_KEYDOWN);
            Redraw();
        }
        return;
    case WM_MOUSEMOVE:
        // Hot is set once per entry, so ordinary moves over the button do not redraw.
        if (Enabled() && !Hot()) {
            SetMouseFlag(kSkinMouseHot, true);
            Redraw();
        }
        // TrackMouseLeave asks for WM_MOUSELEAVE, which clears the flags below when the pointer
        // goes.
        if (Handle() != nullptr) TrackMouseLeave(Handle());
        // A skinned window without a form also checks on its hover timer that the mouse stays.
        if (Form() != nullptr) Form()->PointerEntered(*this);
        return;
    case CM_MOUSELEAVE:
        if (Hot()) {
            SetMouseFlag(kSkinMouseHot, false);
            Redraw();
        }
        return;
    case WM_LBUTTONUP:
        // A release without the skin's own press, for example after WM_MOUSELEAVE cleared Down,
        // neither redraws nor clicks.
        if (!Down()) return;
        SetMouseFlag(kSkinMouseDown, false);
        Redraw();
        // Down is cleared and the face redrawn before the click, so the face shows released while
        // the click's handler runs.
        Clicked();
        return;
    case WM_MOUSELEAVE:
        // Clearing every flag also drops Down, which cancels a press still in progress.
        SetMouseFlags(0);
        Redraw();
        return;
    case CM_DIALOGKEY:
    case CM_FOCUSCHANGED:
        Redraw();
        return;
    default:
        TSkinControl::AfterProc(message);
    }
}

void TSkinButton::Clicked() {
    if (Control() != nullptr) {
        Control()->Click();
        return;
    }
    if (Handle() == nullptr) return;
    // Class names longer than the 64-character buffer are cut short.
    wchar_t className[64] = {};
    GetClassNameW(Handle(), className, 64);
    // A window of class "TButton" sends id 0; any other sends its control id, for example 1234 for
    // a button created with that id.
    const WPARAM id = SameText(className, L"TButton") ? 0 : static_cast<WPARAM>(GetDlgCtrlID(Handle()));
    // Posted rather than sent, so the parent handles the command after this message has returned.
    PostMessageW(GetParent(Handle()), WM_COMMAND, id, reinterpret_cast<LPARAM>(Handle()));
}

TSkinButtonState TSkinButton::ButtonState() const { return {Enabled(), Down(), Hot(), Focused()}; }

void TSkinButton::ReadState() {
    // Focus is taken from the window on each paint, not from focus messages.
    SetFocused(Handle() != nullptr && GetFocus() == Handle());
    // With a window, its WS_DISABLED style decides Enabled; otherwise the overlay's Enabled does.
    if (Handle() != nullptr) SetEnabled((GetWindowLongAW(Handle(), GWL_STYLE) & WS_DISABLED) == 0);
    else if (Overlay() != nullptr) SetEnabled(Overlay()->Enabled());
    if (Control() != nullptr) SetText(Control()->Caption());
    else if (Overlay() != nullptr) SetText(Overlay()->Caption());
    else if (Handle() != nullptr) SetText(GetWindowTextWide(Handle()));
}

bool TSkinButton::PrepareFace(const TRect& rect, int frame) {
    if (SkinData() == nullptr || rect.IsEmpty()) return false;
    const TSkinButtonsElement& buttons = SkinData()->Description().Buttons;
    // Without a button image nothing is drawn, and PaintControl returns leaving the target
    // untouched.
    if (SkinData()->Elements().Images(buttons).Bitmap.Empty()) return false;
    // The face bitmap is resized only when the button's size changed, so paints of the same size
    // reuse it.
    if (FaceBitmap->Width() != rect.Width() || FaceBitmap->Height() != rect.Height())
        FaceBitmap->SetSize(rect.Width(), rect.Height());
    HDC face = FaceBitmap->Canvas().Handle();
    const TRect local = Rect(0, 0, rect.Width(), rect.Height());
    // The background is the plain face fill, or with SeeThrough the parent painted behind the
    // control or overlay, or without either the parent's colour.
    if (!SeeThrough) FillFace(face, local);
    else if (TControl* shown = Control() != nullptr ? Control() : Overlay()) PaintParentBackground(*shown, face);
    else FillParentColor(face, local);
    // Frame 0 leaves only the background, with no frame of the strip.
    if (frame > 0) DrawFaceFrame(frame);
    return true;
}

void TSkinButton::DrawFaceFrame(int frame) {
    const TSkinButtonsElement& buttons = SkinData()->Description().Buttons;
    TBitmap& strip = SkinData()->Elements().Images(buttons).Bitmap;
    const TRect margins = Rect(buttons.LeftWidth, buttons.TopHeight, buttons.RightWidth, buttons.BottomHeight);
    const TRect local = Rect(0, 0, FaceBitmap->Width(), FaceBitmap->Height());
    // Without Trans the frame is nine-sliced straight onto the face; with Trans 1 it goes through
    // faceLayer_ so its kSkinKeyColor pixels let the background show.
    if (buttons.Trans != 1) {
        DrawSkinImage(FaceBitmap->Canvas().Handle(), local, strip, margins, frame, buttons.Frame, false,
                      buttons.Tile == 1, false);
        return;
    }
    // The layer is resized only when the face changed size.
    if (faceLayer_->Width() != local.Right || faceLayer_->Height() != local.Bottom)
        faceLayer_->SetSize(local.Right, local.Bottom);
    DrawSkinImage(faceLayer_->Canvas().Handle(), local, strip, margins, frame, buttons.Frame, false, buttons.Tile == 1,
                  false);
    TransparentCopy(*FaceBitmap, local, *faceLayer_, kSkinKeyColor);
}

void TSkinButton::SelectCaptionFont(HDC dc, int frame, bool bareFontAlways) {
    TColor colour = SkinData()->Description().Colours.ButtonText;
    // The window's own font is used only with bareFontAlways or when no framework control exists;
    // an owner's font then replaces it.
    if (Handle() != nullptr && (bareFontAlways || Control() == nullptr)) {
        if (auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0))) SelectObject(dc, font);
    }
    if (TControl* owner = Control() != nullptr ? Control() : Overlay()) {
        SelectObject(dc, owner->Font()->Handle());
        colour = owner->Font()->Color();
    }
    // A state's text colour from the Buttons element, when SkinButtonTextColour gives one, wins
    // over the font's colour.
    if (const std::optional<TColor> state = SkinButtonTextColour(frame, SkinData()->Description().Buttons))
        colour = *state;
    SetTextColor(dc, ColorToRGB(colour));
    // TRANSPARENT keeps DrawText from filling a background box over the face.
    SetBkMode(dc, TRANSPARENT);
}

void TSkinButton::DrawButtonCaption(HDC dc, const TRect& rect) {
    // Text is replaced in place; ReadState sets it from the control or window again on the next
    // paint.
    SetText(ReplaceFirst(Text(), L"||", L"\r\n"));
    // The caption is measured inside rect shrunk by 2 on each side.
    const TPoint size = MeasureText(dc, Text(), Inflated(rect, -2), kCaptionFlags);
    const int left = rect.Left + (rect.Width() - size.X) / 2;
    // Centred one pixel above the middle: 30 high with 16-pixel text gives top = (30 - 16) / 2 - 1
    // = 6.
    const int top = rect.Top + (rect.Height() - size.Y) / 2 - 1;
    RECT target{left, top, left + size.X, top + size.Y};
    if (!Text().empty()) DrawTextWide(dc, Text(), target, BiDiTextFlags(kCaptionFlags | DT_CENTER));
    if (Focused()) DrawFocusAround(dc, ToRect(target));
}

void TSkinButton::DrawFocusAround(HDC dc, TRect r) const {
    // The skin's xoNoFocusRect option turns the focus rectangle off.
    if (SkinData()->Options().Contains(xoNoFocusRect)) return;
    // The focus rectangle sits 2 pixels outside the text box.
    const RECT focus = ToRECT(Inflated(r, 2));
    DrawFocusRect(dc, &focus);
}

void TSkinButton::CopyFace(HDC dc, const TRect& rect) {
    // A 1:1 copy, since PrepareFace sized FaceBitmap to rect.
    BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), FaceBitmap->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TSkinButton::PaintControl(HDC dc, const TRect& rect) {
    ReadState();
    const int frame = SkinButtonFrame(ButtonState());
    if (!PrepareFace(rect, frame)) return;
    HDC face = FaceBitmap->Canvas().Handle();
    {
        const SavedDCState saved(face);
        // Here the window's font is used only when no framework control exists.
        SelectCaptionFont(face, frame, false);
        DrawButtonCaption(face, Rect(0, 0, rect.Width(), rect.Height()));
    }
    CopyFace(dc, rect);
}
