/*
 * TSkinScrollbar skins a window that has its own scroll bars. It lays two TWScrollbar panels over
 * the window's horizontal and vertical bars, draws a two-pixel border of the shadow and face
 * colours, and greys rich-edit windows while they are disabled. BeforeProc paints the border on
 * WM_NCPAINT and leaves out the system's frame paint when PanelsCoverFrame finds the panels hide
 * the whole of it; it also draws the same border into a given DC for CM_SKINPAINTFRAME. While
 * greyed_ is set, colour messages are intercepted so the control's own colours are kept, then set
 * back when the window is enabled again or the skin lets go. AfterProc keeps the panels over the
 * bars as the window moves, scrolls, hides or changes its enabled state.
 */
#include "skin/controls/SkinScrollbar.h"

#include <algorithm>
#include <cstring>

#include "framework/controls/Messages.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/Format.h"
#include "framework/rtl/StringUtils.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinMessages.h"
#include "skin/window/SkinSupport.h"

#include <richedit.h>  // after the Windows headers

namespace {

bool IsRichEditWindow(HWND window) {
    wchar_t name[64] = {};
    // The class name is compared in lower case, so any class whose name contains richedit counts.
    return window != nullptr && GetClassNameW(window, name, 64) > 0 && Pos(L"richedit", LowerCase(name)) > 0;
}

bool HasStyle(HWND window, LONG_PTR style) { return (GetWindowLongPtrW(window, GWL_STYLE) & style) != 0; }

bool BarShown(const SCROLLBARINFO& info) {
    // A bar marked invisible, or one with an empty rectangle, counts as not shown.
    return (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0 && info.rcScrollBar.right > info.rcScrollBar.left &&
           info.rcScrollBar.bottom > info.rcScrollBar.top;
}

// A shown panel lying exactly on the bar it stands for.
bool PanelOnBar(const TWScrollbar* panel, const RECT& bar) {
    if (panel == nullptr || !panel->Shown || !panel->HandleAllocated()) return false;
    const HWND window = panel->HandleIfAllocated();
    RECT r{};
    // The panel's window rectangle has to equal the bar's screen rectangle exactly; being off by a
    // single pixel sends the frame back to the system's paint.
    return HasStyle(window, WS_VISIBLE) && GetWindowRect(window, &r) && EqualRect(&r, &bar);
}

// Removes rect (screen coordinates) from region (window coordinates).
void Remove(HRGN region, const RECT& rect, const RECT& window) {
    const UniqueRegion part(CreateRectRgn(rect.left - window.left, rect.top - window.top, rect.right - window.left,
                                          rect.bottom - window.top));
    CombineRgn(region, region, part.get(), RGN_DIFF);
}

}  // namespace

TSkinScrollbar::~TSkinScrollbar() { FreePanels(); }

void TSkinScrollbar::InitControl(TSkinControlList* form, TSkinData* skinData, bool, TCanvas* canvas) {
    InitScrollbar(dynamic_cast<TControl*>(Owner()), skinData, form, canvas);
}

void TSkinScrollbar::InitScrollbar(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    if (!AttachToOwner(control, skinData, form, canvas)) return;
    // No border is drawn when BorderStyle is bsNone, when the control is a TImageScrollBox, or in
    // single-scroll-bar mode.
    DrawBorder = !SameText(GetEnumPropByName(Control(), L"BorderStyle"), L"bsNone") &&
                 !SameText(Control()->ClassName(), L"TImageScrollBox") && Mode() != smSingleScrollbar;
    // A value of -1 means no FixedColor could be read; otherwise the control's colour is saved for
    // RestoreControl and the skin's face colour replaces it.
    const Int64 fixed = GetOrdPropByName(Control(), L"FixedColor");
    if (fixed != -1 && SkinData() != nullptr) {
        SaveColor(static_cast<TColor>(fixed));
        SetPropByName(Control(), L"FixedColor", IntToStr(static_cast<Int64>(SkinData()->Description().Colours.ButtonFace)));
    }
    HorzBar = new TWScrollbar(this);
    HorzBar->Attach(this, Control(), kScrollPanelHorizontal);
    VertBar = new TWScrollbar(this);
    VertBar->Attach(this, Control(), kScrollPanelVertical);
    // Both panels take the control's enabled state, and they start hidden when the control is
    // hidden.
    for (TWScrollbar* bar : {HorzBar, VertBar}) {
        bar->SetEnabled(Control()->Enabled());
        if (!Control()->Visible()) bar->HidePanel();
    }
    // This is checked after AttachToOwner, so that Handle() is the control's window.
    richEdit_ = IsRichEditWindow(Handle());
    ShowEnabledState();
}

void TSkinScrollbar::SetRichColours(COLORREF background, COLORREF text) {
    // Both messages go through this skin's BeforeProc, so every caller clears greyed_ first
    // whenever these colours must reach the control rather than be stored.
    SendMessageW(Handle(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(background));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = text;
    SendMessageW(Handle(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
}

void TSkinScrollbar::ShowEnabledState() {
    if (!richEdit_ || Handle() == nullptr || SkinData() == nullptr) return;
    const bool enabled = IsWindowEnabled(Handle()) != FALSE;
    // Nothing happens when the state already matches: enabled and not greyed, or disabled and
    // greyed.
    if (enabled != greyed_) return;
    if (enabled) {
        greyed_ = false;
        SetRichColours(enabledBackground_, enabledText_);
        return;
    }
    // The control's colours as it has them now (the framework gives the whole text its font's).
    enabledBackground_ = static_cast<COLORREF>(SendMessageW(Handle(), EM_SETBKGNDCOLOR, 0, ColorToRGB(ScrollFaceColour(SkinData()))));
    enabledText_ = Control() != nullptr ? static_cast<COLORREF>(ColorToRGB(Control()->Font()->Color())) : GetSysColor(COLOR_WINDOWTEXT);
    SetRichColours(static_cast<COLORREF>(ColorToRGB(ScrollFaceColour(SkinData()))), static_cast<COLORREF>(ColorToRGB(clGrayText)));
    // greyed_ is set only after both colours have gone through.
    greyed_ = true;
}

void TSkinScrollbar::RestoreControl() {
    // The enabled colours are set back only while the window is not being destroyed.
    if (greyed_ && State() != TSkinControlState::Destroyed) {
        greyed_ = false;
        SetRichColours(enabledBackground_, enabledText_);
    }
    greyed_ = false;
    // The control gets back the FixedColor that was saved when the skin was attached.
    if (ColorApplied() && Control() != nullptr) {
        SetPropByName(Control(), L"FixedColor", IntToStr(static_cast<Int64>(SavedColor())));
        ForgetSavedColor();
    }
    TSkinPanelOwner::RestoreControl();
}

void TSkinScrollbar::SkinChanged() {
    // SavedColor keeps the control's own colour: the one set now is the skin's.
    if (ColorApplied() && Control() != nullptr && SkinData() != nullptr)
        SetPropByName(Control(), L"FixedColor", IntToStr(static_cast<Int64>(SkinData()->Description().Colours.ButtonFace)));
    // greyed_ is cleared around the call so BeforeProc passes the skin's new grey colours on,
    // instead of storing them as the control's own; enabledBackground_ and enabledText_ stay as
    // they were.
    if (greyed_) {
        greyed_ = false;
        SetRichColours(static_cast<COLORREF>(ColorToRGB(ScrollFaceColour(SkinData()))), static_cast<COLORREF>(ColorToRGB(clGrayText)));
        greyed_ = true;
    }
    Redraw();
    InvalidateShownPanels({HorzBar, VertBar});
}

void TSkinScrollbar::FreePanels() {
    FreeScrollPanel(HorzBar);
    FreeScrollPanel(VertBar);
}

void TSkinScrollbar::RepositionBars() { RepositionPanels(Handle(), {HorzBar, VertBar}); }

bool TSkinScrollbar::ReadFrame(TScrollFrame& frame) const {
    // Without a window this returns false; the client rectangle is mapped to screen coordinates so
    // it can be compared with the window rectangle.
    if (Handle() == nullptr || !GetWindowRect(Handle(), &frame.Window)) return false;
    frame.Client = RECT{};
    GetClientRect(Handle(), &frame.Client);
    MapWindowPoints(Handle(), nullptr, reinterpret_cast<POINT*>(&frame.Client), 2);
    // cbSize has to be set before the system fills these structures in.
    frame.Horizontal.cbSize = frame.Vertical.cbSize = sizeof(SCROLLBARINFO);
    frame.HorizontalShown =
        GetScrollBarInfoSafe(Handle(), OBJID_HSCROLL, frame.Horizontal) && BarShown(frame.Horizontal);
    frame.VerticalShown = GetScrollBarInfoSafe(Handle(), OBJID_VSCROLL, frame.Vertical) && BarShown(frame.Vertical);
    return true;
}

RECT TSkinScrollbar::TScrollFrame::Corner() const {
    // When either bar is missing, the corner is empty, so taking it away removes nothing.
    if (!HorizontalShown || !VerticalShown) return RECT{};
    return RECT{Vertical.rcScrollBar.left, Horizontal.rcScrollBar.top, Vertical.rcScrollBar.right,
                Horizontal.rcScrollBar.bottom};
}

bool TSkinScrollbar::PanelsCoverFrame() const {
    TScrollFrame frame;
    if (!ReadFrame(frame)) return false;
    if (frame.HorizontalShown && !PanelOnBar(HorzBar, frame.Horizontal.rcScrollBar)) return false;
    if (frame.VerticalShown && !PanelOnBar(VertBar, frame.Vertical.rcScrollBar)) return false;
    // What is left of the frame once the client, the bars and the corner are taken away must be
    // the two pixels PaintBorder paints.
    const RECT& w = frame.Window;
    const int width = w.right - w.left, height = w.bottom - w.top;
    // A window 4 pixels or less across has nothing inside its 2-pixel border, so the frame is
    // painted by the system.
    if (width <= 4 || height <= 4) return false;
    const UniqueRegion rest(CreateRectRgn(0, 0, width, height));
    Remove(rest.get(), frame.Client, w);
    if (frame.HorizontalShown) Remove(rest.get(), frame.Horizontal.rcScrollBar, w);
    if (frame.VerticalShown) Remove(rest.get(), frame.Vertical.rcScrollBar, w);
    Remove(rest.get(), frame.Corner(), w);
    const UniqueRegion inside(CreateRectRgn(2, 2, width - 2, height - 2));
    // Example: a window whose client starts 2 pixels in leaves only the 2-pixel ring, which is
    // empty once ANDed with the inside, so the panels cover the frame. A client starting 3 pixels
    // in leaves a line at 2, which falls inside, so the result is false.
    return CombineRgn(rest.get(), rest.get(), inside.get(), RGN_AND) == NULLREGION;
}

void TSkinScrollbar::PaintScrollCorner() {
    // A window DC is used because the corner lies outside the client area.
    const UniqueWindowDC dc = WindowDC(Handle());
    if (dc) FillScrollCorner(*this, dc.get(), HorzBar, VertBar);
}

void TSkinScrollbar::PaintBorder() {
    if (Handle() == nullptr) return;
    try {
        RECT r{};
        if (!GetWindowRect(Handle(), &r)) return;
        const UniqueWindowDC dc = WindowDC(Handle());
        if (!dc) return;
        RECT frame{0, 0, r.right - r.left, r.bottom - r.top};
        // The outer pixel ring is the shadow colour and the ring inside it is the face colour;
        // without a skin, the system's colours are used.
        const UniqueBrush shadow(CreateSolidBrush(ColorToRGB(SkinData() != nullptr ? SkinData()->Description().Colours.ButtonShadow
                                                                                 : clBtnShadow)));
        const UniqueBrush face(CreateSolidBrush(ColorToRGB(ScrollFaceColour(SkinData()))));
        FrameRect(dc.get(), &frame, shadow.get());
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
        // A nonzero WParam means the system's window colour, otherwise LParam is the colour. It is
        // kept for later, and the caller is told the face colour was the previous one.
        enabledBackground_ = message.WParam != 0 ? GetSysColor(COLOR_WINDOW) : static_cast<COLORREF>(message.LParam);
        message.Result = static_cast<LRESULT>(ColorToRGB(ScrollFaceColour(SkinData())));
        return false;
    case EM_SETCHARFORMAT: {
        // While greyed a text colour is kept for later and the text is set grey instead.
        const auto* asked = reinterpret_cast<const CHARFORMATW*>(message.LParam);
        // The message passes on unchanged when the window is not greyed, when there is no format,
        // when the format is smaller than CHARFORMATW, or when it sets no colour.
        if (!greyed_ || asked == nullptr || asked->cbSize < sizeof(CHARFORMATW) || (asked->dwMask & CFM_COLOR) == 0)
            return TSkinControl::BeforeProc(message);
        CHARFORMAT2W grey{};
        // Only as many bytes as the caller's structure holds are copied, at most a CHARFORMAT2W,
        // so the copy keeps the caller's cbSize and zero in any field beyond it.
        std::memcpy(&grey, asked, std::min<std::size_t>(asked->cbSize, sizeof grey));
        // Only a colour for the whole text that is not automatic is kept to restore; a change to a
        // selection is greyed but not remembered.
        if ((message.WParam & SCF_ALL) != 0 && (asked->dwEffects & CFE_AUTOCOLOR) == 0) enabledText_ = asked->crTextColor;
        grey.crTextColor = static_cast<COLORREF>(ColorToRGB(clGrayText));
        grey.dwEffects &= ~static_cast<DWORD>(CFE_AUTOCOLOR);
        const LPARAM original = message.LParam;
        message.LParam = reinterpret_cast<LPARAM>(&grey);
        // The grey copy goes on down the chain, and LParam is set back so the message again holds
        // the caller's own structure.
        CallOldProc(message);
        message.LParam = original;
        return false;
    }
    case WM_NCPAINT:
        if (!DrawBorder) return TSkinControl::BeforeProc(message);
        // The system's frame paint draws the scroll bars as well, and under Wine that costs more
        // than all the rest of a scrolling window's showing: where the panels cover the bars it is
        // left out.
        if (PanelsCoverFrame()) PaintScrollCorner();
        else CallOldProc(message);
        PaintBorder();
        return false;
    case CM_SKINPAINTFRAME:
        // The message is answered only when LParam carries the handshake value; otherwise it is
        // passed on.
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
                // These four face lines make the ring one pixel inside the shadow: for a 100 x 50
                // frame they are (1,1)-(99,2), (1,48)-(99,49), (1,1)-(2,49) and (98,1)-(99,49).
                FillSolidRect(dc, Rect(1, 1, frame.Right - 1, 2), ScrollFaceColour(SkinData()));
                FillSolidRect(dc, Rect(1, frame.Bottom - 2, frame.Right - 1, frame.Bottom - 1), ScrollFaceColour(SkinData()));
                FillSolidRect(dc, Rect(1, 1, 2, frame.Bottom - 1), ScrollFaceColour(SkinData()));
                FillSolidRect(dc, Rect(frame.Right - 2, 1, frame.Right - 1, frame.Bottom - 1), ScrollFaceColour(SkinData()));
            } catch (...) {  // painting for a caller never raises
            }
        }
        // The handshake comes back even when there was no DC to paint, so the caller knows the
        // skin took the message.
        message.Result = kSkinHandshake;
        return false;
    default: return TSkinControl::BeforeProc(message);
    }
}

void TSkinScrollbar::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // The panels lie in the parent's coordinates, so a resize and a move both lay them again.
        RepositionBars();
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ShowScrolledPart(message.Msg, message.WParam, HorzBar, VertBar);
        return;
    case WM_MOUSEWHEEL:
        // The wheel may move a thumb, so the shown panels repaint.
        InvalidateShownPanels({HorzBar, VertBar});
        return;
    case CM_VISIBLECHANGED:
        if (Control() != nullptr && Control()->Visible()) {
            RepositionBars();
        } else {
            // While the control is hidden, both panels are hidden as well.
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
    const HWND handle = window != nullptr ? window->HandleIfAllocated() : Handle();
    // The message goes to the skinned root window: the form's root when there is a form, otherwise
    // the window's top-level ancestor.
    const HWND skinned = Form() != nullptr ? Form()->RootWindowOf(handle) : GetAncestor(handle, GA_ROOT);
    // The window's handle travels in WParam; nothing is posted when no root is found.
    if (skinned != nullptr) PostMessageW(skinned, CM_SKINSCROLLBARRESET, reinterpret_cast<WPARAM>(handle), 0);
}

void TSkinScrollbar::PaintControl(HDC dc, const TRect&) {
    if (Handle() == nullptr) return;
    if (HorzBar != nullptr) {
        // A shown panel only repaints; a panel not shown whose bar style is set is laid over the
        // bar again, so a bar that appears later gets its panel.
        if (HorzBar->Shown) HorzBar->Invalidate();
        else if (HasStyle(Handle(), WS_HSCROLL)) HorzBar->Reposition(Handle());
    }
    if (VertBar != nullptr) {
        if (VertBar->Shown) VertBar->Invalidate();
        else if (HasStyle(Handle(), WS_VSCROLL)) VertBar->Reposition(Handle());
    }
    // The corner is filled into the DC that the paint was given.
    FillScrollCorner(*this, dc, HorzBar, VertBar);
}
