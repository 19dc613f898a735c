/*
 * Skins push buttons, bit buttons, menu buttons and speed buttons by painting each into an
 * off-screen face bitmap and copying that face to the target DC. TSkinButton hooks the control's
 * messages: BeforeProc and AfterProc keep the down and hot mouse flags, redraw, and click on
 * release. A paint first calls ReadState to refresh enabled, focus and text, then picks a frame
 * from that state. PrepareFace fills the background and the skin frame, the caption goes on top,
 * and CopyFace blits the result. The speed button has no window, so it paints through its parent's
 * client DC and uses Painting to refuse re-entry.
 */
#include "skin/SkinButton.h"

#include <algorithm>

#include "framework/controls/GraphicControl.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/graphics/ImageList.h"
#include "framework/rtl/StringUtils.h"
#include "skin/SkinBitmapUtils.h"
#include "skin/SkinData.h"
#include "skin/SkinGeometry.h"
#include "skin/SkinPrimitives.h"
#include "skin/SkinSupport.h"

namespace {

// Columns kept free on the right of a menu button for its drop-down arrow.
constexpr int kDropDownWidth = 17;
constexpr UINT kCaptionFlags = DT_WORDBREAK | DT_EXPANDTABS;

RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }
TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }
TRect Inflated(const TRect& r, int by) { return Rect(r.Left - by, r.Top - by, r.Right + by, r.Bottom + by); }

// The size text takes in box with flags (0 x 0 for none).
TPoint MeasureText(HDC dc, const String& text, const TRect& box, UINT flags) {
    // An empty text returns 0 x 0 without calling DrawText at all.
    if (text.empty()) return Point(0, 0);
    RECT measured = ToRECT(box);
    // DT_CALCRECT only measures: the box's width bounds the word wrap, and the rectangle comes
    // back sized to the text.
    DrawTextWide(dc, text, measured, flags | DT_CALCRECT);
    return Point(measured.right - measured.left, measured.bottom - measured.top);
}

// The enum property comes back as its identifier, compared without regard to case.
bool IsTrue(const String& identifier) { return SameText(identifier, L"True"); }

// Resets a canvas's borrowed DC however drawing ends.
struct TBorrowedDC {
    TCanvas& Canvas;
    // The canvas draws on the lent DC only for this object's life, and the destructor detaches it
    // even when drawing throws.
    TBorrowedDC(TCanvas& canvas, HDC dc) : Canvas(canvas) { Canvas.SetHandle(dc); }
    ~TBorrowedDC() { Canvas.SetHandle(nullptr); }
    TBorrowedDC(const TBorrowedDC&) = delete;
    TBorrowedDC& operator=(const TBorrowedDC&) = delete;
};

}  // namespace

// Out-of-range indices fall back to frame 1. For example, with 4 glyphs, index 5 draws frame 1,
// and a 64-pixel strip gives frames 16 wide, so frame 3 starts at x = 32. Index 2 is always
// grey-scaled.
void DrawGlyphFrame(TBitmap& target, const TRect& rect, int numGlyphs, int index, TBitmap& glyph) {
    if (glyph.Empty()) return;
    const int count = SkinFrameCount(numGlyphs);
    const int frame = index < 1 || count < index ? 1 : index;
    const int width = glyph.Width() / count;
    const int height = glyph.Height();
    if (width <= 0 || height <= 0) return;
    const TRect dest = Bounds(rect.Left, rect.Top, width, height);
    const int left = (frame - 1) * width;
    // 24- and 32-bit strips are copied in place, keyed on the colour of the frame's bottom-left
    // pixel.
    if (index != 2 && (glyph.PixelFormat() == pf24bit || glyph.PixelFormat() == pf32bit)) {
        // Straight from the strip: a bitmap cut out per paint costs more than the whole face.
        GdiFlush();
        // ScanLine(height - 1) is the bottom row. The pixel's bytes are blue, green, red, hence
        // the reversed order in RGBColor.
        const Byte* corner = static_cast<const Byte*>(glyph.ScanLine(height - 1)) + left * (glyph.PixelFormat() == pf24bit ? 3 : 4);
        TransparentCopy(target, dest, glyph, RGBColor(corner[2], corner[1], corner[0]), Point(left, 0));
        return;
    }
    // Other formats, and index 2, are cut out into their own bitmap so the frame can be
    // grey-scaled and keyed on that bitmap's transparent colour.
    TBitmap cut(width, height);
    BitBlt(cut.Canvas().Handle(), 0, 0, width, height, glyph.Canvas().Handle(), left, 0, SRCCOPY);
    if (index == 2) GrayScaleBitmap(cut);
    TransparentCopy(target, dest, cut, cut.TransparentColor());
}

// ---------------------------------------------------------------------------------------------
// TSkinButton

TSkinButton::TSkinButton(TComponent* owner) : TSkinControl(owner), FaceBitmap(std::make_unique<TBitmap>()) {}

TSkinButton::~TSkinButton() = default;

// A second call does nothing. The base class initialises first, because Control() is only known
// after it.
void TSkinButton::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    if (Initialized()) return;
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    if (Control() == nullptr) return;
    const String name = LowerCase(Control()->ClassName());
    // Classes whose lowercased name starts with "trz" or "tel" get smOwnPress, and every other
    // class gets smPlain. Only smPlain forwards mouse-down to the control below.
    SetMode(name.starts_with(L"trz") || name.starts_with(L"tel") ? smOwnPress : smPlain);
    // The face shows the parent behind it when the control's tag asks for it or the skin has
    // xoTransparent.
    SeeThrough = Control()->Tag() == kSkinTagParentBackground ||
                 (SkinData() != nullptr && SkinData()->Options().Contains(xoTransparent));
}

bool TSkinButton::BeforeProc(TChainedMessage& message) {
    if (PaintAllOf(message)) return false;
    switch (message.Msg) {
    case WM_TIMER:
        // Timer 1 is the system button's own; any other belongs to the control's owner.
        if (message.WParam != 1 || Handle() == nullptr) break;
        KillTimer(Handle(), 1);
        message.Result = 0;
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Pressing moves focus to the button. A control without a window handle of its own gets
        // plain Win32 focus, and a windowed one only when it CanFocus.
        if (Handle() != nullptr && GetFocus() != Handle()) {
            auto* windowed = dynamic_cast<TWinControl*>(Control());
            if (windowed == nullptr) SetFocus(Handle());
            else if (windowed->CanFocus()) windowed->SetFocus();
        }
        // The down flag is set and painted before the press is forwarded, so the pressed face
        // shows at once.
        SetMouseFlag(kSkinMouseDown, true);
        PaintWindow(nullptr);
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
        // Space works as the mouse: key-down presses the face and key-up releases it.
        if (message.WParam == VK_SPACE) {
            SetMouseFlag(kSkinMouseDown, message.Msg == WM_KEYDOWN);
            Redraw();
        }
        return;
    case WM_MOUSEMOVE:
        // Hot guards against a redraw on every move; only the first move into the button repaints.
        if (Enabled() && !Hot()) {
            SetMouseFlag(kSkinMouseHot, true);
            Redraw();
        }
        // Asks for a leave notification so the hot face is cleared when the pointer goes.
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
        // Only a release that follows this button's own press clicks. A release dragged in from
        // elsewhere is ignored.
        if (!Down()) return;
        SetMouseFlag(kSkinMouseDown, false);
        Redraw();
        Clicked();
        return;
    case WM_MOUSELEAVE:
        // Leaving clears every flag, so a press held while the pointer leaves is dropped too.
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

// A wrapped control gets its own Click. A bare window instead posts WM_COMMAND to its parent with
// its handle as lParam; the ID is its dialog ID, or 0 for windows of class "TButton". The class
// name is read into 64 characters.
void TSkinButton::Clicked() {
    if (Control() != nullptr) {
        Control()->Click();
        return;
    }
    if (Handle() == nullptr) return;
    wchar_t className[64] = {};
    GetClassNameW(Handle(), className, 64);
    const WPARAM id = SameText(className, L"TButton") ? 0 : static_cast<WPARAM>(GetDlgCtrlID(Handle()));
    PostMessageW(GetParent(Handle()), WM_COMMAND, id, reinterpret_cast<LPARAM>(Handle()));
}

TSkinButtonState TSkinButton::ButtonState() const { return {Enabled(), Down(), Hot(), Focused()}; }

void TSkinButton::ReadState() {
    // Enabled comes from the WS_DISABLED style bit when there is a window, otherwise from the
    // overlay. Text is taken first from the control's caption, then from the overlay's, then from
    // the window text.
    SetFocused(Handle() != nullptr && GetFocus() == Handle());
    if (Handle() != nullptr) SetEnabled((GetWindowLongAW(Handle(), GWL_STYLE) & WS_DISABLED) == 0);
    else if (Overlay() != nullptr) SetEnabled(Overlay()->Enabled());
    if (Control() != nullptr) SetText(Control()->Caption());
    else if (Overlay() != nullptr) SetText(Overlay()->Caption());
    else if (Handle() != nullptr) SetText(GetWindowTextWide(Handle()));
}

// Returns false, painting nothing, without skin data, for an empty rect or when the buttons image
// is empty. The face bitmap is only resized when the size changes, so it is reused from paint to
// paint.
bool TSkinButton::PrepareFace(const TRect& rect, int frame) {
    if (SkinData() == nullptr || rect.IsEmpty()) return false;
    const TSkinButtonsElement& buttons = SkinData()->Description().Buttons;
    if (SkinData()->Elements().Images(buttons).Bitmap.Empty()) return false;
    if (FaceBitmap->Width() != rect.Width() || FaceBitmap->Height() != rect.Height())
        FaceBitmap->SetSize(rect.Width(), rect.Height());
    HDC face = FaceBitmap->Canvas().Handle();
    const TRect local = Rect(0, 0, rect.Width(), rect.Height());
    // The background is either an opaque fill, the parent painted behind the control or overlay,
    // or else the parent's plain colour.
    if (!SeeThrough) FillFace(face, local);
    else if (TControl* shown = Control() != nullptr ? Control() : Overlay()) PaintParentBackground(*shown, face);
    else FillParentColor(face, local);
    // Frame 0 leaves the background bare; a flat speed button asks for that.
    if (frame > 0) DrawFaceFrame(frame);
    return true;
}

void TSkinButton::DrawFaceFrame(int frame) {
    const TSkinButtonsElement& buttons = SkinData()->Description().Buttons;
    TBitmap& strip = SkinData()->Elements().Images(buttons).Bitmap;
    // The rect carries the four margin widths (left, top, right, bottom), not coordinates.
    const TRect margins = Rect(buttons.LeftWidth, buttons.TopHeight, buttons.RightWidth, buttons.BottomHeight);
    const TRect local = Rect(0, 0, FaceBitmap->Width(), FaceBitmap->Height());
    // Without Trans 1, the skin image is drawn straight over the background.
    if (buttons.Trans != 1) {
        DrawSkinImage(FaceBitmap->Canvas().Handle(), local, strip, margins, frame, buttons.Frame, false,
                      buttons.Tile == 1, false);
        return;
    }
    // With Trans 1, the frame is drawn on a separate layer first and then copied keyed on
    // kSkinKeyColor, so key pixels let the background already in the face show through.
    if (faceLayer_->Width() != local.Right || faceLayer_->Height() != local.Bottom)
        faceLayer_->SetSize(local.Right, local.Bottom);
    DrawSkinImage(faceLayer_->Canvas().Handle(), local, strip, margins, frame, buttons.Frame, false, buttons.Tile == 1,
                  false);
    TransparentCopy(*FaceBitmap, local, *faceLayer_, kSkinKeyColor);
}

void TSkinButton::SelectCaptionFont(HDC dc, int frame, bool bareFontAlways) {
    TColor colour = SkinData()->Description().Colours.ButtonText;
    // The window's own font is selected only for bare windows, or always when bareFontAlways is
    // set.
    if (Handle() != nullptr && (bareFontAlways || Control() == nullptr)) {
        if (auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0))) SelectObject(dc, font);
    }
    // A control's or overlay's font then replaces the window's font, and its colour replaces the
    // skin's button text colour.
    if (TControl* owner = Control() != nullptr ? Control() : Overlay()) {
        SelectObject(dc, owner->Font()->Handle());
        colour = owner->Font()->Color();
    }
    // A colour the skin gives for this frame overrides both.
    if (const std::optional<TColor> state = SkinButtonTextColour(frame, SkinData()->Description().Buttons))
        colour = *state;
    SetTextColor(dc, ColorToRGB(colour));
    SetBkMode(dc, TRANSPARENT);
}

void TSkinButton::DrawButtonCaption(HDC dc, const TRect& rect) {
    // The first "||" becomes a line break and is stored back into Text.
    SetText(ReplaceFirst(Text(), L"||", L"\r\n"));
    const TPoint size = MeasureText(dc, Text(), Inflated(rect, -2), kCaptionFlags);
    // The caption is centred and raised by one pixel. For example, a 75 x 23 rect with 40 x 13
    // text gives left 17 and top 4.
    const int left = rect.Left + (rect.Width() - size.X) / 2;
    const int top = rect.Top + (rect.Height() - size.Y) / 2 - 1;
    RECT target{left, top, left + size.X, top + size.Y};
    if (!Text().empty()) DrawTextWide(dc, Text(), target, BiDiTextFlags(kCaptionFlags | DT_CENTER));
    if (Focused()) DrawFocusAround(dc, ToRect(target));
}

void TSkinButton::DrawFocusAround(HDC dc, TRect r) const {
    if (SkinData()->Options().Contains(xoNoFocusRect)) return;
    // The focus rectangle sits 2 pixels outside the text and is left out under xoNoFocusRect.
    const RECT focus = ToRECT(Inflated(r, 2));
    DrawFocusRect(dc, &focus);
}

void TSkinButton::CopyFace(HDC dc, const TRect& rect) {
    BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), FaceBitmap->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TSkinButton::PaintControl(HDC dc, const TRect& rect) {
    ReadState();
    // ReadState runs first because the frame depends on the enabled, down, hot and focus state it
    // refreshes.
    const int frame = SkinButtonFrame(ButtonState());
    if (!PrepareFace(rect, frame)) return;
    HDC face = FaceBitmap->Canvas().Handle();
    {
        // The face DC's state, including the selected font, is restored before the face is copied.
        const SavedDCState saved(face);
        SelectCaptionFont(face, frame, false);
        DrawButtonCaption(face, Rect(0, 0, rect.Width(), rect.Height()));
    }
    CopyFace(dc, rect);
}

// ---------------------------------------------------------------------------------------------
// TSkinBitButton

void TSkinBitButton::PaintControl(HDC dc, const TRect& rect) {
    ReadState();
    const int frame = SkinButtonFrame(ButtonState());
    if (!PrepareFace(rect, frame)) return;
    {
        const SavedDCState saved(FaceBitmap->Canvas().Handle());
        // true selects the window's font even when a control exists; the control's font still
        // replaces it afterwards.
        SelectCaptionFont(FaceBitmap->Canvas().Handle(), frame, true);
        DrawGlyphAndCaption(*FaceBitmap, Rect(0, 0, rect.Width(), rect.Height()), frame,
                            SkinButtonGlyphIndex(frame), false);
    }
    CopyFace(dc, rect);
}

// Without GraphicPropName, the image comes from the Glyph bitmap when it is non-empty, or else
// from an image list, which speed buttons never use. A glyph's width is one frame of the strip,
// and the list's size counts only when ImageIndex is not -1. With GraphicPropName, the named
// graphic is drawn whole. Returns false only for a speed button with no glyph.
bool TSkinBitButton::DrawGlyphAndCaption(TBitmap& face, const TRect& rect, int frame, int glyphIndex,
                                         bool speedButton) {
    TCanvas& canvas = face.Canvas();
    TControl* owner = Control() != nullptr ? Control() : Overlay();
    TBitmap* glyph = nullptr;
    TGraphic* graphic = nullptr;
    TImageList* images = nullptr;
    const int numGlyphs = SkinFrameCount(static_cast<int>(GetOrdPropByName(owner, L"NumGlyphs")));
    const int imageIndex = static_cast<int>(GetOrdPropByName(owner, L"ImageIndex"));
    TSkinGlyphLayoutInput in;
    if (GraphicPropName.empty()) {
        glyph = dynamic_cast<TBitmap*>(GetObjectPropByName(owner, L"Glyph", TBitmap::StaticClass()));
        if (glyph != nullptr && glyph->Empty()) glyph = nullptr;
        images = speedButton ? nullptr
                             : dynamic_cast<TImageList*>(GetObjectPropByName(owner, L"Images", TImageList::StaticClass()));
        if (glyph != nullptr) {
            in.GlyphWidth = glyph->Width() / numGlyphs;
            in.GlyphHeight = glyph->Height();
        } else if (images != nullptr && imageIndex != -1) {
            in.GlyphWidth = images->Width();
            in.GlyphHeight = images->Height();
        }
    } else {
        graphic = dynamic_cast<TGraphic*>(GetObjectPropByName(owner, GraphicPropName, TGraphic::StaticClass()));
        if (graphic != nullptr && graphic->Empty()) graphic = nullptr;
        if (graphic != nullptr) {
            in.GlyphWidth = graphic->Width();
            in.GlyphHeight = graphic->Height();
        }
    }
    // The caller then draws the plain centred caption instead.
    if (speedButton && glyph == nullptr) return false;

    HDC dc = canvas.Handle();
    const String caption = ReplaceFirst(Text(), L"||", L"\r\n");
    in.Width = rect.Width();
    in.Height = rect.Height();
    in.Layout = SkinGlyphLayoutIndex(GetEnumPropByName(owner, L"Layout"));
    // The text is measured inside the box the layout leaves beside the glyph, so its wrap width
    // depends on the glyph's size and position.
    const TPoint textSize =
        MeasureText(dc, caption, SkinGlyphTextBox(in.Width, in.Height, in.GlyphWidth, in.GlyphHeight, in.Layout),
                    DT_WORDBREAK);
    in.TextWidth = textSize.X;
    in.TextHeight = textSize.Y;
    in.Margin = static_cast<int>(GetOrdPropByName(owner, L"Margin"));
    in.Spacing = static_cast<int>(GetOrdPropByName(owner, L"Spacing"));
    in.Centered = SameText(GetEnumPropByName(owner, L"Alignment"), L"taCenter");
    in.SpeedButton = speedButton;
    // The placement returns offsets from the rect's corner for both the glyph and the text.
    const TSkinGlyphPlacement at = PlaceGlyphAndText(in);

    const int gx = rect.Left + at.Glyph.X, gy = rect.Top + at.Glyph.Y;
    if (glyph != nullptr) {
        DrawGlyphFrame(face, Bounds(gx, gy, in.GlyphWidth, in.GlyphHeight), numGlyphs, glyphIndex, *glyph);
    } else if (graphic != nullptr) {
        canvas.Draw(gx, gy, *graphic);
    } else if (images != nullptr) {
        const bool enabled = frame != kSkinButtonDisabled;
        const int disabledIndex = static_cast<int>(GetOrdPropByName(owner, L"DisabledIndex"));
        // A disabled face uses DisabledIndex when it is set, and otherwise draws ImageIndex with
        // the disabled flag.
        const int index = enabled || disabledIndex == -1 ? imageIndex : disabledIndex;
        if (index != -1) images->Draw(canvas, gx, gy, index, enabled);
    }

    UINT flags = DT_WORDBREAK;
    if (at.Align == TSkinTextAlign::Right) flags |= DT_RIGHT;
    else if (at.Align == TSkinTextAlign::Center) flags |= DT_CENTER;
    const TRect textRect = Bounds(rect.Left + at.Text.X, rect.Top + at.Text.Y, in.TextWidth, in.TextHeight);
    if (!caption.empty()) {
        RECT target = ToRECT(textRect);
        DrawTextWide(dc, caption, target, BiDiTextFlags(flags));
        // Focus is marked only around a non-empty caption.
        if (Focused()) DrawFocusAround(dc, textRect);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// TSkinMenuButton

void TSkinMenuButton::PaintControl(HDC dc, const TRect& rect) {
    ReadState();
    const int frame = SkinMenuButtonFrame(ButtonState());
    if (!PrepareFace(rect, frame)) return;
    HDC face = FaceBitmap->Canvas().Handle();
    // Text, arrow fill and outline all share one ink, greyed when the button is disabled.
    const TColor ink = Enabled() ? clWindowText : clBtnShadow;
    const UniqueBrush brush(CreateSolidBrush(ColorToRGB(ink)));
    const UniquePen pen(CreatePen(PS_SOLID, 1, ColorToRGB(ink)));
    {
        // Restored before the brush and pen are freed, however the painting ends.
        const SavedDCState saved(face);
        SelectCaptionFont(face, frame, false);
        const int width = rect.Width(), height = rect.Height();
        // The text is measured in the width left of the drop-down, shrunk by 2 on each side.
        const TPoint size = MeasureText(face, Text(), Inflated(Rect(0, 0, width - kDropDownWidth, height), -2), DT_WORDBREAK);
        SelectObject(face, brush.get());
        SelectObject(face, pen.get());
        // A downward arrow 6 wide and 3 tall. For example, height 23 gives cy 13, so the apex is
        // at (width - 12, 13) and the base at y = 10.
        const int cy = height / 2 + 2;
        const POINT triangle[] = {{width - 12, cy}, {width - 15, cy - 3}, {width - 9, cy - 3}};
        Polygon(face, triangle, 3);
        // The text is centred in the area left of the drop-down, shifted 2 pixels right.
        const int left = (width - kDropDownWidth - size.X) / 2 + 2;
        const int top = (height - size.Y + 1) / 2;
        RECT target{left, top, left + size.X, top + size.Y};
        if (!Text().empty()) DrawTextWide(face, Text(), target, BiDiTextFlags(DT_WORDBREAK));
        if (Focused()) DrawFocusAround(face, ToRect(target));
    }
    CopyFace(dc, rect);
}

// ---------------------------------------------------------------------------------------------
// TSkinSpeedButton

TSkinSpeedButton::TSkinSpeedButton(TComponent* owner) : TSkinBitButton(owner) {}

TSkinSpeedButton::~TSkinSpeedButton() = default;

// Only an owner that is a graphic control is skinned. It becomes the overlay, its window procedure
// is linked, and it is enlisted in the form before being marked attached.
void TSkinSpeedButton::InitSpeedButton(TSkinControlList* form, TSkinData* skinData, TCanvas* canvas) {
    auto* button = dynamic_cast<TGraphicControl*>(Owner());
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
        // A WM_PAINT without a DC goes to the base class, while one with a DC is drawn here and
        // reported as handled.
        if (message.WParam == 0) break;
        // Painting the parent behind the face paints its windowless controls, this one too.
        if (!Painting) DrawOnDC(reinterpret_cast<HDC>(message.WParam));
        message.Result = 1;
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        CallOldProc(message);  // the speed button keeps its own click logic
        SetMouseFlag(kSkinMouseDown, true);
        PaintWindow(nullptr);
        return false;
    case WM_LBUTTONUP:
        return true;
    default:
        break;
    }
    return TSkinButton::BeforeProc(message);
}

// Enable and focus changes do not repaint here. Teardown unlinks the hooked window procedure.
void TSkinSpeedButton::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_ENABLE:
    case CM_FOCUSCHANGED:
    case CM_ENABLEDCHANGED:
        return;
    case WM_NCDESTROY:
    case CM_RELEASE:
        UnlinkWindowProc();
        return;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (message.WParam == VK_SPACE) {
            SetMouseFlag(kSkinMouseDown, message.Msg == WM_KEYDOWN);
            PaintWindow(nullptr);
        }
        return;
    case WM_LBUTTONUP:
        // Release only restores the face; the click itself is left to the speed button's own
        // procedure.
        SetMouseFlag(kSkinMouseDown, false);
        PaintWindow(nullptr);
        return;
    case CM_MOUSEENTER:
        SetMouseFlag(kSkinMouseHot, true);
        PaintWindow(nullptr);
        return;
    case CM_MOUSELEAVE:
        SetMouseFlags(0);
        // Leaving repaints only a visible button.
        if (Overlay() != nullptr && Overlay()->Visible()) PaintWindow(nullptr);
        return;
    default:
        TSkinButton::AfterProc(message);
    }
}

void TSkinSpeedButton::PaintWindow(HDC dc) {
    if (dc != nullptr) {
        DrawOnDC(dc);
        return;
    }
    // Without a DC, the parent's client DC is used, moved to the button's Left and Top and clipped
    // to its size, so Draw can use coordinates from 0. For example, a button at (100, 8) has its
    // (0, 0) drawn at the parent's (100, 8).
    TWinControl* parent = Overlay() != nullptr ? Overlay()->Parent() : nullptr;
    if (parent == nullptr || !parent->HandleAllocated() || !Overlay()->Visible()) return;
    const UniqueWindowDC window = ClientDC(parent->Handle());
    if (!window) return;
    // Origin and clip are restored when this scope ends.
    const SavedDCState saved(window.get());
    OffsetViewportOrgEx(window.get(), Overlay()->Left(), Overlay()->Top(), nullptr);
    IntersectClipRect(window.get(), 0, 0, Overlay()->Width(), Overlay()->Height());
    DrawOnDC(window.get());
}

void TSkinSpeedButton::DrawOnDC(HDC dc) {
    auto* button = dynamic_cast<TGraphicControl*>(Overlay());
    if (button == nullptr || Painting) return;
    TCanvas& canvas = button->Canvas();
    // The button's canvas is locked and lent the DC for this one draw.
    const TCanvasLock lock(canvas);
    const TBorrowedDC borrowed(canvas, dc);
    try {
        Draw(canvas, button->ClientRect());
    } catch (...) {  // a skin never stops a paint
    }
}

void TSkinSpeedButton::Draw(TCanvas& canvas, const TRect& rect) {
    if (Painting || rect.IsEmpty()) return;
    // The flag is reset by TDone's destructor on every way out, including early returns and
    // throws.
    Painting = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{Painting};

    // The Down property is read before ReadState so the look combines the property with the live
    // mouse flags.
    const bool downProperty = IsTrue(GetEnumPropByName(Overlay(), L"Down"));
    ReadState();
    // A speed button is never drawn focused.
    SetFocused(false);
    const TSkinSpeedButtonLook look = SkinSpeedButtonLook(downProperty, Enabled(), Down(), Hot());
    const bool flat = IsTrue(GetEnumPropByName(Overlay(), L"Flat"));
    // A flat button whose look shows no face gets frame 0, which is the background only.
    if (!PrepareFace(rect, SkinSpeedButtonShowsFace(look.Face, flat) ? look.Face : 0)) return;
    const TRect local = Rect(0, 0, rect.Width(), rect.Height());
    {
        const SavedDCState saved(FaceBitmap->Canvas().Handle());
        SelectCaptionFont(FaceBitmap->Canvas().Handle(), look.Face, false);
        if (!DrawGlyphAndCaption(*FaceBitmap, local, look.Face, look.Glyph, true))
            DrawButtonCaption(FaceBitmap->Canvas().Handle(), local);
    }
    // The face is copied straight onto the button's canvas at rect.
    BitBlt(canvas.Handle(), rect.Left, rect.Top, rect.Width(), rect.Height(), FaceBitmap->Canvas().Handle(), 0, 0,
           SRCCOPY);
}
