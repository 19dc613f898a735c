#include "skin/SkinContainers.h"

#include <vector>

#include "framework/controls/ComCtrls.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/StringUtils.h"
#include "skin/SkinData.h"
#include "skin/SkinGeometry.h"
#include "skin/SkinManage.h"
#include "skin/SkinPrimitives.h"
#include "skin/SkinSupport.h"

namespace {

constexpr int kFrameLowered = 1, kFrameRaised = 2, kFrameNone = 3;

TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }

// Resets a canvas's borrowed DC however drawing ends.
struct TBorrowedDC {
    TCanvas& Canvas;
    TBorrowedDC(TCanvas& canvas, HDC dc) : Canvas(canvas) { Canvas.SetHandle(dc); }
    ~TBorrowedDC() { Canvas.SetHandle(nullptr); }
    TBorrowedDC(const TBorrowedDC&) = delete;
    TBorrowedDC& operator=(const TBorrowedDC&) = delete;
};

// The panels the bar's window has, in its order.
std::vector<TStatusPanel*> WindowPanels(TStatusBar& bar) {
    std::vector<TStatusPanel*> panels;
    for (int i = 0; i < bar.Panels()->Count(); ++i)
        if (!bar.Panels()->Items(i)->Destroying()) panels.push_back(bar.Panels()->Items(i));
    return panels;
}

int FrameKind(TStatusPanelBevel bevel) {
    switch (bevel) {
    case pbRaised: return kFrameRaised;
    case pbNone: return kFrameNone;
    default: return kFrameLowered;
    }
}

UINT AlignmentFlag(TAlignment alignment, bool rightToLeft) {
    if (alignment == taCenter) return DT_CENTER;
    const bool right = (alignment == taRightJustify) != rightToLeft;
    return right ? DT_RIGHT : DT_LEFT;
}

}  // namespace

void PaintWindowlessChildren(TWinControl& control, HDC dc) {
    for (int i = 0; i < control.ControlCount(); ++i) {
        TControl* child = control.Controls(i);
        if (child->IsWindowed() || !child->Visible()) continue;
        const SavedDCState saved(dc);
        POINT origin{};
        GetViewportOrgEx(dc, &origin);
        SetViewportOrgEx(dc, origin.x + child->Left(), origin.y + child->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, child->Width(), child->Height());
        child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// TSkinStatusBar

bool TSkinStatusBar::BeforeProc(TChainedMessage& message) {
    return !PaintAllOf(message) && TSkinControl::BeforeProc(message);
}

void TSkinStatusBar::PaintControl(HDC dc, const TRect& rect) {
    TBitmap* scratch = SkinScratchBitmap();
    if (SkinData() == nullptr || scratch == nullptr || rect.IsEmpty()) return;
    scratch->SetSize(rect.Width(), rect.Height());
    TCanvas& canvas = scratch->Canvas();
    FillSolidRect(canvas.Handle(), rect, SkinData()->Description().Colours.ButtonFace);
    if (Control() != nullptr) canvas.SetFont(*Control()->Font());
    canvas.Font().SetStyle({});
    if (const auto& edges = SkinData()->Description().StatusBarEdges) canvas.Font().SetColor(edges->NormalColour2);

    auto* bar = dynamic_cast<TStatusBar*>(Control());
    const std::vector<TStatusPanel*> panels = bar != nullptr ? WindowPanels(*bar) : std::vector<TStatusPanel*>{};
    if (bar == nullptr || bar->SimplePanel() || panels.empty()) {
        const String text = bar != nullptr && !bar->SimpleText().empty() ? bar->SimpleText() : String(L" ");
        DrawPanelFrame(*scratch, rect, kFrameLowered);
        DrawPanelText(*scratch, Rect(rect.Left + 2, rect.Top, rect.Right - 2, rect.Bottom), text,
                      AlignmentFlag(taLeftJustify, (BiDiTextFlags(0) & DT_RTLREADING) != 0));
    } else {
        for (std::size_t i = 0; i < panels.size(); ++i) {
            RECT r{};
            if (!SendMessageW(Handle(), SB_GETRECT, i, reinterpret_cast<LPARAM>(&r))) continue;
            TRect panelRect = ToRect(r);
            panelRect.Right += 2;
            if (i + 1 == panels.size()) panelRect.Right = rect.Right;
            TStatusPanel& panel = *panels[i];
            DrawPanelFrame(*scratch, panelRect, FrameKind(panel.Bevel()));
            if (panel.Style() != psText) continue;
            const bool rightToLeft = SameText(GetEnumPropByName(&panel, L"BiDiMode"), L"bdRightToLeft");
            DrawPanelText(*scratch, Rect(panelRect.Left + 2, panelRect.Top, panelRect.Right - 2, panelRect.Bottom),
                          panel.Text().empty() ? String(L" ") : panel.Text(),
                          AlignmentFlag(panel.Alignment(), rightToLeft));
        }
    }
    DrawSizeGrip(*scratch, rect);
    BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), canvas.Handle(), 0, 0, SRCCOPY);
    PaintOwnerParts(dc);
}

void TSkinStatusBar::DrawPanelFrame(TBitmap& scratch, const TRect& rect, int kind) {
    HDC dc = scratch.Canvas().Handle();
    const auto& edges = SkinData()->Description().StatusBarEdges;
    if (edges) {
        TBitmap& strip = SkinData()->Elements().Images(*edges).Bitmap;
        if (!strip.Empty()) {
            DrawSkinImage(dc, rect, strip, Rect(edges->LeftWidth, edges->TopHeight, edges->RightWidth, edges->BottomHeight),
                          kind, edges->Frame, false, edges->Tile == 1, false);
            return;
        }
    }
    if (kind == kFrameNone || rect.IsEmpty()) return;
    const TColor topLeft = kind == kFrameLowered ? clBtnShadow : clBtnHighlight;
    const TColor bottomRight = kind == kFrameLowered ? clBtnHighlight : clBtnShadow;
    FillSolidRect(dc, Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1), topLeft);
    FillSolidRect(dc, Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom), topLeft);
    FillSolidRect(dc, Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), bottomRight);
    FillSolidRect(dc, Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom), bottomRight);
}

void TSkinStatusBar::DrawPanelText(TBitmap& scratch, const TRect& rect, const String& text, UINT alignment) {
    DrawCaption(scratch.Canvas(), rect, alignment, true, text);
}

void TSkinStatusBar::DrawSizeGrip(TBitmap& scratch, const TRect& rect) {
    const auto& extra = SkinData()->Description().ExtraImages;
    if ((GetWindowLongAW(Handle(), GWL_STYLE) & SBARS_SIZEGRIP) == 0 || !extra) return;
    TBitmap& strip = SkinData()->Elements().Images(*extra).Bitmap;
    const int frames = SkinFrameCount(extra->Frame);
    const int width = strip.Width() / frames, height = strip.Height();
    if (strip.Empty() || frames < 5 || width <= 0) return;
    const TRect dest = Rect(rect.Right - 1 - width, rect.Bottom - 1 - height, rect.Right - 1, rect.Bottom - 1);
    TransparentCopy(scratch, dest, strip, kSkinKeyColor, Point(4 * width, 0));
}

void TSkinStatusBar::PaintOwnerParts(HDC dc) {
    auto* bar = dynamic_cast<TStatusBar*>(Control());
    if (bar == nullptr) return;
    PaintWindowlessChildren(*bar, dc);
    if (!bar->OnDrawPanel) return;
    const std::vector<TStatusPanel*> panels = WindowPanels(*bar);
    TCanvas& canvas = bar->Canvas();
    const SavedDCState saved(dc);
    const TBorrowedDC borrowed(canvas, dc);
    canvas.SetFont(*bar->Font());
    canvas.Brush().SetColor(bar->Color());
    for (std::size_t i = 0; i < panels.size(); ++i) {
        RECT r{};
        if (!SendMessageW(Handle(), SB_GETRECT, i, reinterpret_cast<LPARAM>(&r))) continue;
        bar->OnDrawPanel(bar, panels[i], Rect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2));
    }
}

// ---------------------------------------------------------------------------------------------
// TSkinGroupBox

void TSkinGroupBox::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    if (Initialized()) return;
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    if (Control() != nullptr) SetMode(smWholePaint);
}

bool TSkinGroupBox::BeforeProc(TChainedMessage& message) {
    const bool inherited = TSkinControl::BeforeProc(message);
    if (!inherited || Mode() != smWholePaint || message.Msg != WM_PAINT) return inherited;
    PaintOnWMPaint(message);
    return false;
}

void TSkinGroupBox::PaintControl(HDC dc, const TRect& rect) {
    if (SkinData() == nullptr) return;
    String caption = GetWindowTextWide(Handle());
    if (caption.empty() && Control() != nullptr) caption = Control()->Caption();
    if (Control() != nullptr) FillFace(dc, rect);
    const UniquePen pen(CreatePen(PS_SOLID, 1, ColorToRGB(SkinData()->Description().Colours.ButtonShadow)));
    {
        // Restored before the pen is freed, however the painting ends.
        const SavedDCState saved(dc);
        if (auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0))) SelectObject(dc, font);
        if (Control() != nullptr) {
            SelectObject(dc, Control()->Font()->Handle());
            SetTextColor(dc, ColorToRGB(Control()->Font()->Color()));
        }
        SIZE zero{};
        GetTextExtentPoint32W(dc, L"0", 1, &zero);
        const int top = rect.Top + zero.cy / 2 - 1;
        if (Mode() == smPlain) {  // the system's etched frame, hidden under two rings of face
            RECT ring{rect.Left, top, rect.Right, rect.Bottom};
            FrameRect(dc, &ring, SkinData()->FaceBrush());
            InflateRect(&ring, -1, -1);
            FrameRect(dc, &ring, SkinData()->FaceBrush());
        }
        SelectObject(dc, pen.get());
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        RoundRect(dc, rect.Left + 1, top, rect.Right - 1, rect.Bottom - 1, 5, 5);

        // An opaque caption over the line cuts it.
        SetBkColor(dc, ColorToRGB(SkinData()->Description().Colours.ButtonFace));
        SetBkMode(dc, OPAQUE);
        if (!caption.empty()) {
            const bool right = (GetWindowLongAW(Handle(), GWL_EXSTYLE) & WS_EX_RIGHT) != 0;
            RECT box{right ? rect.Left : rect.Left + 8, rect.Top, right ? rect.Right - 8 : rect.Right, rect.Bottom};
            const UINT flags = DT_SINGLELINE | DT_EXPANDTABS | (right ? BiDiTextFlags(DT_RIGHT) : 0);
            DrawTextWide(dc, caption, box, flags);
        }
    }
    if (auto* windowed = dynamic_cast<TWinControl*>(Control()); windowed != nullptr && Mode() == smWholePaint)
        PaintWindowlessChildren(*windowed, dc);
}

// ---------------------------------------------------------------------------------------------
// TSkinBox

void TSkinBox::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    auto* control = dynamic_cast<TControl*>(Owner());
    if (control == nullptr) return;
    auto* windowed = dynamic_cast<TWinControl*>(control);
    Bind(skinData, canvas, control,
         windowed != nullptr && windowed->HandleAllocated() ? windowed->Handle() : Handle());
    // Attached again (a new skin): recoloured again, listed and saved once.
    if (Form() == nullptr) Enlist(form);
    if (!useSkinColor || SkinData() == nullptr) return;
    if (!ColorApplied()) SaveControlColor();
    Control()->SetColor(SkinData()->Description().Colours.ButtonFace);
}

void TSkinBox::RestoreControl() {
    if (ColorApplied() && Control() != nullptr) {
        SwitchParentBackground(false);
        Control()->SetColor(SavedColor());
    }
    SetState(TSkinControlState::Restored);
}

void TSkinBox::AfterProc(TChainedMessage&) {}

// ---------------------------------------------------------------------------------------------
// TSkinBoxH

bool TSkinBoxH::BeforeProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_ERASEBKGND: {
        RECT r{};
        GetWindowRect(Handle(), &r);
        FillFace(reinterpret_cast<HDC>(message.WParam), Rect(0, 0, r.right - r.left, r.bottom - r.top));
        message.Result = 0;
        return false;
    }
    case WM_CTLCOLORSTATIC:
        CallOldProc(message);
        if (SkinData() != nullptr) message.Result = reinterpret_cast<LRESULT>(SkinData()->FaceBrush());
        return false;
    default:
        return TSkinControl::BeforeProc(message);
    }
}
