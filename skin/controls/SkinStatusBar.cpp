/*
 * Paints a status bar in one pass. Frames, texts and the size grip are composed in the form's
 * scratch bitmap and copied to the DC with a single BitBlt; afterwards PaintOwnerParts lets the
 * bar's windowless controls and OnDrawPanel draw over it. Panels come from WindowPanels so that
 * their positions match the part indices the bar's window answers to SB_GETRECT. A bar in simple
 * mode, with no panels, or whose control is not a TStatusBar is drawn as one lowered panel. Frames
 * use the skin's edge strip when it has an image, and a one-pixel system-colour bevel otherwise.
 */
#include "skin/controls/SkinStatusBar.h"

#include <vector>

#include "framework/controls/ComCtrls.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/StringUtils.h"
#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/window/SkinSupport.h"

namespace {

// These values are also the frame index handed to DrawSkinImage, so the edge strip's frames follow
// this order.
constexpr int kFrameLowered = 1, kFrameRaised = 2, kFrameNone = 3;

TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }

// The panels the bar's window has, in its order.
std::vector<TStatusPanel*> WindowPanels(TStatusBar& bar) {
    // Panels being destroyed are left out, so index i in the result is the part index sent to
    // SB_GETRECT.
    std::vector<TStatusPanel*> panels;
    for (int i = 0; i < bar.Panels()->Count(); ++i)
        if (!bar.Panels()->Items(i)->Destroying()) panels.push_back(bar.Panels()->Items(i));
    return panels;
}

int FrameKind(TStatusPanelBevel bevel) {
    // Any bevel other than raised or none maps to the lowered frame.
    switch (bevel) {
    case pbRaised: return kFrameRaised;
    case pbNone: return kFrameNone;
    default: return kFrameLowered;
    }
}

UINT AlignmentFlag(TAlignment alignment, bool rightToLeft) {
    // Centre ignores reading order; otherwise right-to-left mirrors the side, e.g. taLeftJustify
    // with right-to-left gives DT_RIGHT.
    if (alignment == taCenter) return DT_CENTER;
    const bool right = (alignment == taRightJustify) != rightToLeft;
    return right ? DT_RIGHT : DT_LEFT;
}

}  // namespace

bool TSkinStatusBar::BeforeProc(TChainedMessage& message) {
    // A message that PaintAllOf handles returns false without reaching TSkinControl::BeforeProc.
    return !PaintAllOf(message) && TSkinControl::BeforeProc(message);
}

void TSkinStatusBar::PaintControl(HDC dc, const TRect& rect) {
    TBitmap* scratch = Form() != nullptr ? Form()->ScratchBitmap() : nullptr;
    if (SkinData() == nullptr || scratch == nullptr || rect.IsEmpty()) return;
    scratch->SetSize(rect.Width(), rect.Height());
    TCanvas& canvas = scratch->Canvas();
    FillSolidRect(canvas.Handle(), rect, SkinData()->Description().Colours.ButtonFace);
    if (Control() != nullptr) canvas.SetFont(*Control()->Font());
    // The font style is cleared, so panel text is drawn regular whatever the control's font says.
    canvas.Font().SetStyle({});
    if (const auto& edges = SkinData()->Description().StatusBarEdges) canvas.Font().SetColor(edges->NormalColour2);

    auto* bar = dynamic_cast<TStatusBar*>(Control());
    const std::vector<TStatusPanel*> panels = bar != nullptr ? WindowPanels(*bar) : std::vector<TStatusPanel*>{};
    if (bar == nullptr || bar->SimplePanel() || panels.empty()) {
        // Empty or absent simple text falls back to a single space, and the text is inset 2 pixels
        // on each side.
        const String text = bar != nullptr && !bar->SimpleText().empty() ? bar->SimpleText() : String(L" ");
        DrawPanelFrame(*scratch, rect, kFrameLowered);
        DrawPanelText(*scratch, Rect(rect.Left + 2, rect.Top, rect.Right - 2, rect.Bottom), text,
                      AlignmentFlag(taLeftJustify, (BiDiTextFlags(0) & DT_RTLREADING) != 0));
    } else {
        for (std::size_t i = 0; i < panels.size(); ++i) {
            RECT r{};
            // Panels whose rectangle the window cannot report are skipped but keep their index.
            if (!SendMessageW(Handle(), SB_GETRECT, i, reinterpret_cast<LPARAM>(&r))) continue;
            TRect panelRect = ToRect(r);
            // Each panel is widened 2 pixels to the right, and the last one is stretched to the
            // bar's right edge.
            panelRect.Right += 2;
            if (i + 1 == panels.size()) panelRect.Right = rect.Right;
            TStatusPanel& panel = *panels[i];
            DrawPanelFrame(*scratch, panelRect, FrameKind(panel.Bevel()));
            // Only text panels get text here; other styles get just their frame, and OnDrawPanel
            // in PaintOwnerParts may draw on them.
            if (panel.Style() != psText) continue;
            // The panel's BiDiMode is read by name as text.
            const bool rightToLeft = SameText(GetEnumPropByName(&panel, L"BiDiMode"), L"bdRightToLeft");
            DrawPanelText(*scratch, Rect(panelRect.Left + 2, panelRect.Top, panelRect.Right - 2, panelRect.Bottom),
                          panel.Text().empty() ? String(L" ") : panel.Text(),
                          AlignmentFlag(panel.Alignment(), rightToLeft));
        }
    }
    // The grip is drawn last into the scratch bitmap, over the last panel's corner.
    DrawSizeGrip(*scratch, rect);
    BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), canvas.Handle(), 0, 0, SRCCOPY);
    // Owner parts go straight to the DC after the copy, so they land on top of the skin.
    PaintOwnerParts(dc);
}

void TSkinStatusBar::DrawPanelFrame(TBitmap& scratch, const TRect& rect, int kind) {
    HDC dc = scratch.Canvas().Handle();
    const auto& edges = SkinData()->Description().StatusBarEdges;
    // A skin edge image is stretched over the panel with the kind as its frame index, and then no
    // bevel is drawn, even for kind none.
    if (edges) {
        TBitmap& strip = SkinData()->Elements().Images(*edges).Bitmap;
        if (!strip.Empty()) {
            DrawSkinImage(dc, rect, strip, Rect(edges->LeftWidth, edges->TopHeight, edges->RightWidth, edges->BottomHeight),
                          kind, edges->Frame, false, edges->Tile == 1, false);
            return;
        }
    }
    // The fallback bevel is one pixel wide: lowered puts shadow on the top and left and highlight
    // on the bottom and right, and raised swaps them.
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
    // The grip is drawn only when the window has SBARS_SIZEGRIP and the skin has extra images.
    if ((GetWindowLongAW(Handle(), GWL_STYLE) & SBARS_SIZEGRIP) == 0 || !extra) return;
    TBitmap& strip = SkinData()->Elements().Images(*extra).Bitmap;
    const int frames = SkinFrameCount(extra->Frame);
    const int width = strip.Width() / frames, height = strip.Height();
    // At least five frames are needed because the grip is frame 4, counting from zero.
    if (strip.Empty() || frames < 5 || width <= 0) return;
    // The grip sits one pixel inside the bottom-right corner; e.g. an 80-pixel strip of five
    // frames gives a 16-pixel grip copied from x 64.
    const TRect dest = Rect(rect.Right - 1 - width, rect.Bottom - 1 - height, rect.Right - 1, rect.Bottom - 1);
    TransparentCopy(scratch, dest, strip, kSkinKeyColor, Point(4 * width, 0));
}

void TSkinStatusBar::PaintOwnerParts(HDC dc) {
    auto* bar = dynamic_cast<TStatusBar*>(Control());
    if (bar == nullptr) return;
    // Windowless children are painted first, then OnDrawPanel runs only if the bar has a handler.
    PaintWindowlessChildren(*bar, dc);
    if (!bar->OnDrawPanel) return;
    const std::vector<TStatusPanel*> panels = WindowPanels(*bar);
    TCanvas& canvas = bar->Canvas();
    const SavedDCState saved(dc);
    // The bar's canvas borrows the DC with the bar's font and colour, and the saved state undoes
    // whatever the handler selects.
    const TBorrowedDC borrowed(canvas, dc);
    canvas.SetFont(*bar->Font());
    canvas.Brush().SetColor(bar->Color());
    for (std::size_t i = 0; i < panels.size(); ++i) {
        RECT r{};
        if (!SendMessageW(Handle(), SB_GETRECT, i, reinterpret_cast<LPARAM>(&r))) continue;
        // Each handler call gets its panel's rectangle inset by 2 pixels on every side.
        bar->OnDrawPanel(bar, panels[i], Rect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2));
    }
}
