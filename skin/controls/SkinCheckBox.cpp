/*
 * Skins check boxes and radio buttons by drawing one frame of the skin's check or radio image
 * strip in place of the system mark, and hands skin glyphs to other libraries' check controls.
 * InitControl picks smWholePaint or smPlain and caches SeeThrough. BeforeProc then takes over
 * painting and erasing, and AfterProc redraws after messages that may change the mark.
 * PaintControl gathers the state, asks SkinControlRules for a frame index and passes it to
 * PaintMark, which lays out mark and caption. TSkinObjImage instead builds a new glyph strip from
 * chosen frames and assigns it to the control's own bitmap.
 */
#include "skin/controls/SkinCheckBox.h"

#include "framework/classes/PropertyAccess.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/Format.h"
#include "framework/rtl/StringUtils.h"
#include "skin/rules/SkinControlRules.h"
#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/window/SkinSupport.h"

namespace {

constexpr UINT kMessageB0D0 = 0xB0D0;  // a redraw request some check-box classes send themselves

// Only InitControl calls this, and InitControl returns early once initialized, so a later change
// of Tag or skin options is not re-read into SeeThrough by this code.
bool SeesThrough(const TSkinControl& skin) {
    return (skin.Control() != nullptr && skin.Control()->Tag() == kSkinTagParentBackground) ||
           (skin.SkinData() != nullptr && skin.SkinData()->Options().Contains(xoTransparent));
}

// The window is disabled (its style, which the system keeps).
bool WindowDisabled(const TSkinControl& skin) {
    // Reads the window style rather than a framework property, so it also works for windows with
    // no framework control.
    return (skin.GetWindowLongAW(skin.Handle(), GWL_STYLE) & WS_DISABLED) != 0;
}

bool HasProperty(TObject* object, const wchar_t* name) { return IsPublishedProp(object, name); }

// BeforeProc of both: the whole paint in smWholePaint, the parent's background when see-through.
bool TakeAwayPaint(TSkinControl& skin, bool seeThrough, TChainedMessage& message, bool inherited) {
    switch (message.Msg) {
    case WM_PAINT:
    case WM_PRINT:
        // In smPlain the window paints itself, so WM_PAINT and WM_PRINT pass on untouched.
        if (skin.Mode() != smWholePaint) return inherited;
        skin.PaintOnWMPaint(message);
        return false;
    case WM_ERASEBKGND:
        if (!seeThrough) return inherited;
        skin.EraseWithParent(message);
        // A nonzero WM_ERASEBKGND result tells Windows the background is erased, so the default
        // erase does not paint over the parent's background.
        message.Result = 1;
        return false;
    default:
        return inherited;
    }
}

// The mark (frame of a strip of frames) and, in smWholePaint, the caption beside it.
void PaintMark(TSkinControl& skin, bool seeThrough, HDC dc, const TRect& rect, TBitmap& strip, int frames, int frame,
               bool radio) {
    // Frames sit side by side: if SkinFrameCount gives 6 for a strip 78 pixels wide, each mark is
    // 13 pixels wide.
    const int frameWidth = strip.Width() / SkinFrameCount(frames);
    const int frameHeight = strip.Height();
    const bool leftText = (skin.GetWindowLongAW(skin.Handle(), GWL_STYLE) & BS_LEFTTEXT) != 0;
    // Centres the mark vertically: in a 20-pixel rect a 13-pixel frame starts 3 pixels down, with
    // integer division rounding down.
    const int top = rect.Top + (rect.Height() - frameHeight) / 2;
    TRect mark = Bounds(rect.Left, top, frameWidth, frameHeight);
    TRect box = Rect(mark.Right + 2, rect.Top, rect.Right, rect.Bottom);
    UINT flags = 0;
    if (leftText) {
        // With BS_LEFTTEXT the mark moves to the right edge (a radio mark one pixel further in),
        // and the caption ends 2 pixels before it, right-aligned through the BiDi flags.
        mark = Bounds(rect.Right - frameWidth - (radio ? 1 : 0), top, frameWidth, frameHeight);
        box = Rect(rect.Left, rect.Top, mark.Left - 2, rect.Bottom);
        flags = skin.BiDiTextFlags(DT_RIGHT);
    }
    // A see-through control gets no face fill here; its background comes from the parent during
    // WM_ERASEBKGND.
    if (skin.Mode() == smWholePaint && !seeThrough) skin.FillFace(dc, rect);
    DrawBitmapFrameKeyed(dc, mark, frames, frame, strip);
    // In smPlain the window has already drawn its own caption, so only the mark is drawn over it.
    if (skin.Mode() == smPlain) return;

    String caption = GetWindowTextWide(skin.Handle());
    // A framework control's Caption takes precedence over the window text.
    if (skin.Control() != nullptr) caption = skin.Control()->Caption();
    const bool disabled = WindowDisabled(skin);
    const SavedDCState saved(dc);
    // The window's own font is selected first; a framework control's font and colour then override
    // it.
    if (auto font = reinterpret_cast<HFONT>(SendMessageW(skin.Handle(), WM_GETFONT, 0, 0))) SelectObject(dc, font);
    if (skin.Control() != nullptr) {
        SelectObject(dc, skin.Control()->Font()->Handle());
        SetTextColor(dc, ColorToRGB(disabled ? clBtnShadow : skin.Control()->Font()->Color()));
    }
    SetBkColor(dc, ColorToRGB(skin.SkinData()->Description().Colours.ButtonFace));
    SetBkMode(dc, TRANSPARENT);
    flags |= DT_WORDBREAK | DT_EXPANDTABS;
    RECT measured{box.Left, box.Top, box.Right, box.Bottom};
    // DT_CALCRECT only measures the wrapped caption. Its height then centres the box: 13 pixels of
    // text in a 20-pixel rect start 3 pixels down.
    DrawTextWide(dc, caption, measured, flags | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    box.Top = rect.Top + (rect.Height() - height) / 2;
    box.Bottom = box.Top + height;
    // The focus rectangle is drawn only when this window holds focus and the caption is not empty,
    // around the same centred box and with the same flags as the text.
    if (GetFocus() == skin.Handle() && !caption.empty()) {
        skin.SetText(caption);
        skin.DrawTextFocusRect(dc, flags, box);
    }
    RECT target{box.Left, box.Top, box.Right, box.Bottom};
    DrawTextWide(dc, caption, target, flags);
}

// The strip of images the glyph kind takes, and its frame count.
TBitmap& KindStrip(TSkinData& skin, int kind, int& frames) {
    const TSkinButtonsElement& buttons = skin.Description().Buttons;
    TSkinElementBitmaps& images = skin.Elements().Images(buttons);
    // Any kind other than kSkinCustomRadioGlyphs takes the check strip and the check frame count.
    frames = SkinFrameCount(kind == kSkinCustomRadioGlyphs ? buttons.RadioFrame : buttons.CheckFrame);
    return kind == kSkinCustomRadioGlyphs ? images.RadioBitmap : images.CheckBitmap;
}

// The messages after which a check box's or radio button's mark may show another state.
bool ChangesTheMark(UINT msg) {
    // For these messages AfterProc redraws instead of calling the base AfterProc.
    switch (msg) {
    case BM_SETCHECK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case CM_EXIT:
    case kMessageB0D0: return true;
    default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSkinCheckBox

void TSkinCheckBox::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    if (Initialized()) return;
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    // 0 means no BM_SETCHECK has been seen since initialization.
    DataState = 0;
    // smWholePaint needs both a framework control and a non-empty check strip; anything else stays
    // smPlain.
    SetMode(Control() != nullptr && SkinData() != nullptr &&
                   !SkinData()->Elements().Images(SkinData()->Description().Buttons).CheckBitmap.Empty()
                ? smWholePaint
                : smPlain);
    SeeThrough = SeesThrough(*this);
}

bool TSkinCheckBox::BeforeProc(TChainedMessage& message) {
    const bool inherited = TSkinControl::BeforeProc(message);
    return TakeAwayPaint(*this, SeeThrough, message, inherited);
}

void TSkinCheckBox::AfterProc(TChainedMessage& message) {
    // Stores wParam shifted by one: BST_UNCHECKED (0) becomes 1, BST_CHECKED (1) becomes 2,
    // BST_INDETERMINATE (2) becomes 3.
    if (message.Msg == BM_SETCHECK) DataState = static_cast<int>(message.WParam) + 1;
    if (ChangesTheMark(message.Msg)) Redraw();
    else TSkinControl::AfterProc(message);
}

void TSkinCheckBox::PaintControl(HDC dc, const TRect& rect) {
    if (SkinData() == nullptr) return;
    const TSkinButtonsElement& buttons = SkinData()->Description().Buttons;
    TBitmap& strip = SkinData()->Elements().Images(buttons).CheckBitmap;
    // If the strip is empty at paint time, the control drops to smPlain, so later paints leave the
    // drawing to the window itself.
    if (strip.Empty()) {
        SetMode(smPlain);
        return;
    }
    // BM_GETSTATE reports both the checked bit and the indeterminate bit, which the frame choice
    // below needs.
    const auto state = static_cast<UINT>(SendMessageW(Handle(), BM_GETSTATE, 0, 0));
    TSkinCheckSource source;
    source.ButtonChecked = (state & BST_CHECKED) != 0;
    if (Control() != nullptr) {
        // A State property wins over Checked, and only one of them is read; SkinCheckStateIndex
        // weighs these against the window's check and DataState.
        if (HasProperty(Control(), L"State")) source.State = GetEnumPropByName(Control(), L"State");
        else if (HasProperty(Control(), L"Checked")) source.Checked = GetEnumPropByName(Control(), L"Checked");
        source.HasDataField = HasProperty(Control(), L"DataField");
        source.DataState = DataState;
        source.HasDataBinding = HasProperty(Control(), L"DataBinding");
    }
    const int frame = SkinCheckFrame(SkinCheckStateIndex(source), WindowDisabled(*this),
                                     (state & BST_INDETERMINATE) != 0, buttons.CheckFrame);
    PaintMark(*this, SeeThrough, dc, rect, strip, buttons.CheckFrame, frame, false);
}

// ---------------------------------------------------------------------------------------------
// TSkinRadioButton

void TSkinRadioButton::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    if (Initialized()) return;
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    SetMode(Control() != nullptr && SkinData() != nullptr &&
                   !SkinData()->Elements().Images(SkinData()->Description().Buttons).RadioBitmap.Empty()
                ? smWholePaint
                : smPlain);
    SeeThrough = SeesThrough(*this);
}

bool TSkinRadioButton::BeforeProc(TChainedMessage& message) {
    const bool inherited = TSkinControl::BeforeProc(message);
    return TakeAwayPaint(*this, SeeThrough, message, inherited);
}

void TSkinRadioButton::AfterProc(TChainedMessage& message) {
    if (ChangesTheMark(message.Msg)) Redraw();
    else TSkinControl::AfterProc(message);
}

void TSkinRadioButton::PaintControl(HDC dc, const TRect& rect) {
    if (SkinData() == nullptr) return;
    const TSkinButtonsElement& buttons = SkinData()->Description().Buttons;
    TBitmap& strip = SkinData()->Elements().Images(buttons).RadioBitmap;
    if (strip.Empty()) {
        SetMode(smPlain);
        return;
    }
    // Without a Checked property the window's BM_GETCHECK decides; with one, only the text True
    // (any case) counts as checked.
    bool checked = SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (Control() != nullptr && HasProperty(Control(), L"Checked"))
        checked = SameText(GetEnumPropByName(Control(), L"Checked"), L"True");
    const int frame = SkinRadioFrame(checked, WindowDisabled(*this), buttons.RadioFrame);
    PaintMark(*this, SeeThrough, dc, rect, strip, buttons.RadioFrame, frame, true);
}

// ---------------------------------------------------------------------------------------------
// TSkinObjImage

void TSkinObjImage::InitControl(TSkinControlList* form, TSkinData* skinData, bool, TCanvas* canvas) {
    // Without a TControl owner, or once initialized, nothing is bound and the control stays
    // unattached.
    auto* control = dynamic_cast<TControl*>(Owner());
    if (Initialized() || control == nullptr) return;
    auto* windowed = dynamic_cast<TWinControl*>(control);
    // Binds to the control's own window when it has one allocated, otherwise to this object's
    // Handle().
    Bind(skinData, canvas, control,
         windowed != nullptr && windowed->HandleAllocated() ? windowed->Handle() : Handle());
    Enlist(form);
    ApplyGlyphs();
    MarkAttached();
}

void TSkinObjImage::ApplyGlyphs() {
    if (SkinData() == nullptr || Control() == nullptr) return;
    // KindStrip overwrites this with the strip's frame count.
    int frames = 1;
    TBitmap& image = KindStrip(*SkinData(), GlyphKind, frames);
    // Each slot names a 1-based frame of the skin strip to copy into that position. With slots {3,
    // 1} and 13-pixel frames, the new strip is 26 wide, filled from x=26 and x=0.
    const std::vector<int> slots = SkinObjImageSlots(GlyphKind, SkinData()->Description().Buttons.CheckFrame);
    const int width = image.Width() / frames, height = image.Height();
    // A width of zero or less means the strip is narrower than its frame count, so nothing is
    // rebuilt.
    if (image.Empty() || slots.empty() || width <= 0) return;

    TBitmap* target = nullptr;
    if (GlyphKind == kSkinPropertiesCheckGlyph) {
        TObject* properties = GetObjectPropByName(Control(), L"Properties", TPersistent::StaticClass());
        target = dynamic_cast<TBitmap*>(GetObjectPropByName(properties, L"Glyph", TBitmap::StaticClass()));
    } else {
        target = dynamic_cast<TBitmap*>(GetObjectPropByName(Control(), L"CustomGlyphs", TBitmap::StaticClass()));
    }
    if (target == nullptr) return;

    TBitmap strip(width * static_cast<int>(slots.size()), height);
    // The key-colour fill keeps any slot outside 1..frames transparent-coloured instead of leaving
    // it uninitialized.
    FillSolidRect(strip.Canvas().Handle(), Rect(0, 0, strip.Width(), height), kSkinKeyColor);
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        if (slots[slot] >= 1 && slots[slot] <= frames)
            BitBlt(strip.Canvas().Handle(), static_cast<int>(slot) * width, 0, width, height, image.Canvas().Handle(),
                   (slots[slot] - 1) * width, 0, SRCCOPY);
    target->Assign(strip);
    // Properties.Glyph takes the key colour on the bitmap itself. The CustomGlyphs kinds get it
    // through the control's transparentcolor property instead.
    if (GlyphKind == kSkinPropertiesCheckGlyph) {
        target->SetTransparentColor(kSkinKeyColor);
        target->SetTransparent(false);
        return;
    }
    // The key colour is passed as its decimal text.
    SetPropByName(Control(), L"transparentcolor", IntToStr(kSkinKeyColor));
    SetPropByName(Control(), L"UseCustomGlyphs", L"false");  // off and on: the control loads them anew
    SetPropByName(Control(), L"UseCustomGlyphs", L"true");
}

void TSkinObjImage::RestoreControl() {
    if (Control() == nullptr) return;
    // The CustomGlyphs kinds only switch custom glyphs off; Properties.Glyph is emptied by sizing
    // it to 0 by 0.
    if (GlyphKind != kSkinPropertiesCheckGlyph) {
        SetPropByName(Control(), L"UseCustomGlyphs", L"false");
        return;
    }
    TObject* properties = GetObjectPropByName(Control(), L"Properties", TPersistent::StaticClass());
    if (auto* glyph = dynamic_cast<TBitmap*>(GetObjectPropByName(properties, L"Glyph", TBitmap::StaticClass())))
        glyph->SetSize(0, 0);
}

void TSkinObjImage::SkinChanged() {
    // Rebuilds the glyphs from the new skin, then invalidates so the control repaints with them.
    ApplyGlyphs();
    if (Control() != nullptr) Control()->Invalidate();
}
