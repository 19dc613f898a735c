/*
 * Skins a windowless speed button by hooking its owner's message handling and drawing a skinned
 * face over it. InitSpeedButton binds the skin, takes the button as its overlay and links into its
 * message chain. BeforeProc and AfterProc then set the hot and pressed flags and call PaintWindow.
 * PaintWindow either uses a given DC or opens the parent's client DC shifted to the button's
 * place, and both routes reach Draw through DrawOnDC. The Painting flag is read by BeforeProc,
 * DrawOnDC and Draw, so a paint that comes back through the parent does not draw a second time.
 */
#include "skin/controls/SkinSpeedButton.h"

#include <algorithm>

#include "framework/controls/GraphicControl.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/StringUtils.h"
#include "skin/drawing/SkinBitmapUtils.h"
#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/window/SkinSupport.h"

namespace {

// Enumerated properties are read by name as text, so the comparison ignores case.
bool IsTrue(const String& identifier) { return SameText(identifier, L"True"); }

}  // namespace

TSkinSpeedButton::TSkinSpeedButton(TComponent* owner) : TSkinBitButton(owner) {}

TSkinSpeedButton::~TSkinSpeedButton() = default;

void TSkinSpeedButton::InitSpeedButton(TSkinControlList* form, TSkinData* skinData, TCanvas* canvas) {
    auto* button = dynamic_cast<TGraphicControl*>(Owner());
    // Only an owner that is a TGraphicControl is skinned here, and a second call does nothing once
    // initialized.
    if (Initialized() || button == nullptr) return;
    Bind(skinData, canvas, nullptr, nullptr);
    SetOverlay(button);
    LinkWindowProc(*button);
    Enlist(form);
    MarkAttached();
    SeeThrough = button->Tag() == kSkinTagParentBackground ||
                 (SkinData() != nullptr && SkinData()->Options().Contains(xoTransparent));
}

bool TSkinSpeedButton::BeforeProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_PAINT:
        // A WM_PAINT without a DC in WParam goes on to TSkinButton::BeforeProc like any other
        // message.
        if (message.WParam == 0) break;
        // Painting the parent behind the face paints its windowless controls, this one too.
        if (!Painting) DrawOnDC(reinterpret_cast<HDC>(message.WParam));
        // The result is set to 1 even when Painting made the draw skip.
        message.Result = 1;
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        CallOldProc(message);  // the speed button keeps its own click logic
        // The pressed flag is set only after the button's own handler has run, and the repaint
        // then shows the pressed face.
        SetMouseFlag(kSkinMouseDown, true);
        PaintWindow(nullptr);
        return false;
    case WM_LBUTTONUP:
        // Button-up skips TSkinButton::BeforeProc; AfterProc clears the pressed flag and repaints.
        return true;
    default:
        break;
    }
    return TSkinButton::BeforeProc(message);
}

void TSkinSpeedButton::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    // Enable and focus changes are not passed to TSkinButton::AfterProc; Draw reads the state
    // again at the next paint.
    case WM_ENABLE:
    case CM_FOCUSCHANGED:
    case CM_ENABLEDCHANGED:
        return;
    case WM_NCDESTROY:
    case CM_RELEASE:
        // Once the button's window or the button itself is going away, the skin leaves its message
        // chain.
        UnlinkWindowProc();
        return;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Space pressed shows the pressed face and space released clears it.
        if (message.WParam == VK_SPACE) {
            SetMouseFlag(kSkinMouseDown, message.Msg == WM_KEYDOWN);
            PaintWindow(nullptr);
        }
        return;
    case WM_LBUTTONUP:
        SetMouseFlag(kSkinMouseDown, false);
        PaintWindow(nullptr);
        return;
    case CM_MOUSEENTER:
        SetMouseFlag(kSkinMouseHot, true);
        PaintWindow(nullptr);
        return;
    case CM_MOUSELEAVE:
        // Leaving clears every mouse flag at once, hot and pressed, and repaints only while the
        // button is visible.
        SetMouseFlags(0);
        if (Overlay() != nullptr && Overlay()->Visible()) PaintWindow(nullptr);
        return;
    default:
        TSkinButton::AfterProc(message);
    }
}

void TSkinSpeedButton::PaintWindow(HDC dc) {
    // A given DC is drawn on as it is, with no offset or clip.
    if (dc != nullptr) {
        DrawOnDC(dc);
        return;
    }
    // Without a DC, the button, which has no window, is drawn through its parent's client DC.
    TWinControl* parent = Overlay() != nullptr ? Overlay()->Parent() : nullptr;
    if (parent == nullptr || !parent->HandleAllocated() || !Overlay()->Visible()) return;
    const UniqueWindowDC window = ClientDC(parent->Handle());
    if (!window) return;
    // The saved state puts back the origin and clip before the client DC is released.
    const SavedDCState saved(window.get());
    // Shifting the origin by Left and Top lets Draw use button coordinates; e.g. a 75x25 button at
    // (10,20) draws its (0,0) at the parent's (10,20) and is clipped to (10,20)-(85,45).
    OffsetViewportOrgEx(window.get(), Overlay()->Left(), Overlay()->Top(), nullptr);
    IntersectClipRect(window.get(), 0, 0, Overlay()->Width(), Overlay()->Height());
    DrawOnDC(window.get());
}

void TSkinSpeedButton::DrawOnDC(HDC dc) {
    auto* button = dynamic_cast<TGraphicControl*>(Overlay());
    if (button == nullptr || Painting) return;
    TCanvas& canvas = button->Canvas();
    // The canvas is locked and draws into the borrowed DC only while these guards live.
    const TCanvasLock lock(canvas);
    const TBorrowedDC borrowed(canvas, dc);
    try {
        Draw(canvas, button->ClientRect());
    } catch (...) {  // a skin never stops a paint
    }
}

void TSkinSpeedButton::Draw(TCanvas& canvas, const TRect& rect) {
    if (Painting || rect.IsEmpty()) return;
    Painting = true;
    // TDone resets Painting on every exit, including the early return when PrepareFace fails and
    // any exception DrawOnDC catches.
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{Painting};

    // The Down property is read before ReadState, and SkinSpeedButtonLook combines it with the
    // enabled, pressed and hot state that ReadState leaves.
    const bool downProperty = IsTrue(GetEnumPropByName(Overlay(), L"Down"));
    ReadState();
    // The focused state is cleared before the look is chosen.
    SetFocused(false);
    const TSkinSpeedButtonLook look = SkinSpeedButtonLook(downProperty, Enabled(), Down(), Hot());
    const bool flat = IsTrue(GetEnumPropByName(Overlay(), L"Flat"));
    // When SkinSpeedButtonShowsFace rejects the look for this Flat setting, face frame 0 is
    // prepared instead; if PrepareFace fails nothing is drawn.
    if (!PrepareFace(rect, SkinSpeedButtonShowsFace(look.Face, flat) ? look.Face : 0)) return;
    // FaceBitmap is drawn at its own origin, so the caption uses a rectangle of the same size at
    // (0,0).
    const TRect local = Rect(0, 0, rect.Width(), rect.Height());
    {
        // The saved state undoes the caption font selection on the face bitmap's DC when the block
        // ends.
        const SavedDCState saved(FaceBitmap->Canvas().Handle());
        SelectCaptionFont(FaceBitmap->Canvas().Handle(), look.Face, false);
        // When DrawGlyphAndCaption returns false, DrawButtonCaption writes the plain caption
        // instead.
        if (!DrawGlyphAndCaption(*FaceBitmap, local, look.Face, look.Glyph, true))
            DrawButtonCaption(FaceBitmap->Canvas().Handle(), local);
    }
    // The composed face reaches the target canvas in one BitBlt at the requested position.
    BitBlt(canvas.Handle(), rect.Left, rect.Top, rect.Width(), rect.Height(), FaceBitmap->Canvas().Handle(), 0, 0,
           SRCCOPY);
}
