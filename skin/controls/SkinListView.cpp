/*
 * Skins a list view's header. After its scroll-bar setup, TSkinListView asks the list view for its
 * header window and gives it a TSkinHeader. The header composes its sections into an offscreen
 * bitmap, each from the Headerbar frame, its image-list icon and its text, then copies the result
 * once to the target DC. Each paint rebuilds SectionRects. Mouse moves test the pointer against
 * those rectangles to pick the hot section, and a mouse leave clears it. A redraw follows each
 * change.
 */
#include "skin/controls/SkinListView.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/graphics/Bitmap.h"
#include "skin/window/SkinData.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/window/SkinSupport.h"

namespace {

// The window's WM_GETFONT font as the canvas's font (the system font when it has none).
void TakeWindowFont(TCanvas& canvas, HWND window) {
    // The font is read back as a LOGFONT, so the canvas gets the face name, height, charset, bold
    // and italic, but not underline or strike-out.
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (font == nullptr) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW log{};
    // When the font cannot be read, the canvas keeps its own font.
    if (GetObjectW(font, sizeof(log), &log) == 0) return;
    canvas.Font().SetName(log.lfFaceName);
    canvas.Font().SetHeight(log.lfHeight);
    canvas.Font().SetCharset(log.lfCharSet);
    TFontStyles style;
    // Any weight from FW_BOLD (700) up counts as bold, so a semibold 600 draws normal.
    if (log.lfWeight >= FW_BOLD) style.Include(fsBold);
    if (log.lfItalic) style.Include(fsItalic);
    canvas.Font().SetStyle(style);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TSkinHeader

TSkinHeader::~TSkinHeader() = default;

void TSkinHeader::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    TSkinControl::InitControl(form, skinData, useSkinColor, canvas);
    // No section is hot until the mouse moves over one.
    HotIndex = -1;
}

void TSkinHeader::InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    TSkinControl::InitHandle(handle, skinData, form, canvas);
    HotIndex = -1;
}

bool TSkinHeader::BeforeProc(TChainedMessage& message) {
    // Without the skin's header bar the system erases behind the sections.
    if (message.Msg == WM_ERASEBKGND && (SkinData() == nullptr || !SkinData()->Description().Headerbar))
        return TSkinControl::BeforeProc(message);
    // The base BeforeProc is consulted only when PaintAllOf does not take the message, and the
    // result is false whenever PaintAllOf does take it.
    return !PaintAllOf(message) && TSkinControl::BeforeProc(message);
}

void TSkinHeader::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_MOUSEMOVE: {
        const TPoint p{message.XPos(), message.YPos()};
        // Uses the rectangles from the last paint, so before any paint no section can become hot.
        // A point over no section leaves the old hot section in place until the mouse leaves.
        for (std::size_t i = 0; i < SectionRects.size(); ++i) {
            const TRect& r = SectionRects[i];
            if (p.X < r.Left || p.X >= r.Right || p.Y < r.Top || p.Y >= r.Bottom) continue;
            if (static_cast<int>(i) != HotIndex) {
                HotIndex = static_cast<int>(i);
                // Redraws only on a change, so moves within one section cause no repaint.
                Redraw();
            }
            break;
        }
        // Tracking is renewed on each move, so a WM_MOUSELEAVE arrives once the pointer leaves the
        // window.
        if (Handle() != nullptr) TrackMouseLeave(Handle());
        return;
    }
    case WM_MOUSELEAVE:
        HotIndex = -1;
        Redraw();
        return;
    default: TSkinControl::AfterProc(message);
    }
}

void TSkinHeader::PaintControl(HDC dc, const TRect& rect) {
    // Without a Headerbar element nothing is drawn here, and BeforeProc has already left erasing
    // to the system in that case.
    if (SkinData() == nullptr || Handle() == nullptr || !SkinData()->Description().Headerbar || rect.IsEmpty()) return;
    const TSkinElement& bar = *SkinData()->Description().Headerbar;
    TBitmap image(rect.Width(), rect.Height());
    TCanvas& canvas = image.Canvas();
    TakeWindowFont(canvas, Handle());
    SetBkMode(canvas.Handle(), TRANSPARENT);
    SetEnabled(true);
    const HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageW(Handle(), HDM_GETIMAGELIST, 0, 0));
    // A failed count of -1 clamps to zero sections.
    const int count = std::max(static_cast<int>(SendMessageW(Handle(), HDM_GETITEMCOUNT, 0, 0)), 0);
    // A section whose rectangle cannot be fetched keeps an empty TRect, which no point can hit.
    SectionRects.assign(static_cast<std::size_t>(count), TRect{});
    int right = 0;
    for (int i = 0; i < count; ++i) {
        RECT r{};
        if (!SendMessageW(Handle(), HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
        const TRect section = Rect(r.left, r.top, r.right, r.bottom);
        PaintSection(canvas, i, section, images);
        // Trimmed by 3 on each side for hit-testing, with Right exclusive. For example, a section
        // spanning 0 to 100 is hit from x 3 to 96.
        SectionRects[static_cast<std::size_t>(i)] = Rect(section.Left + 3, section.Top, section.Right - 3, section.Bottom);
        right = std::max(right, section.Right);
    }
    // The strip right of the last section gets frame 1 of the bar. For example, with sections
    // ending at 300 in a 400-wide header, 300 to 400 is filled.
    if (right < rect.Width())
        DrawSkinObject(canvas.Handle(), Rect(right, 0, rect.Width(), rect.Height()), bar.Frame, 1, bar);
    BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), canvas.Handle(), 0, 0, SRCCOPY);
}

void TSkinHeader::PaintSection(TCanvas& canvas, int index, const TRect& rect, HIMAGELIST images) {
    if (rect.IsEmpty()) return;
    // The control is told 201 characters including the terminator, so captions longer than 200
    // characters are cut.
    wchar_t text[202] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    item.pszText = text;
    item.cchTextMax = 201;
    // When the item cannot be read, the section keeps the background already under it.
    if (!SendMessageW(Handle(), HDM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return;
    const TSkinElement& bar = *SkinData()->Description().Headerbar;
    TBitmap section(rect.Width(), rect.Height());
    TCanvas& target = section.Canvas();
    target.Font().Assign(canvas.Font());
    // The header's current pixels under the section are copied in first, so parts the frame leaves
    // uncovered keep what was there.
    BitBlt(target.Handle(), 0, 0, rect.Width(), rect.Height(), canvas.Handle(), rect.Left, rect.Top, SRCCOPY);
    DrawSkinObject(target.Handle(), Rect(0, 0, rect.Width(), rect.Height()), bar.Frame, index == HotIndex ? 2 : 1, bar);
    // 0 means left, 1 centre and 2 right; right wins when both flags are set.
    const int alignment = (item.fmt & HDF_RIGHT) != 0 ? 2 : (item.fmt & HDF_CENTER) != 0 ? 1 : 0;
    // An owner-drawn section with a non-negative image index gets its icon too; a negative index
    // means no icon.
    const bool withImage = images != nullptr && (item.fmt & (HDF_IMAGE | HDF_OWNERDRAW)) != 0 && item.iImage >= 0;
    TRect textRect = Rect(0, 0, rect.Width(), rect.Height());
    if (withImage) {
        int w = 0, h = 0;
        ImageList_GetIconSize(images, &w, &h);
        // The icon is drawn 3 px from the left and centred vertically, but only when it is
        // narrower than the section. The text then starts after it plus 3 px. For example, a 16x16
        // icon in a 20-high section sits at (3,2), and the text starts at 19.
        if (w < rect.Width()) {
            ImageList_Draw(images, item.iImage, target.Handle(), 3, (rect.Height() - h) / 2, ILD_TRANSPARENT);
            textRect.Left += w + 3;
        }
    }
    if (text[0] != 0) DrawGlyphText(target, textRect, alignment, String(text), -1, HIMAGELIST{});
    // The finished section replaces its area in the whole-header bitmap.
    BitBlt(canvas.Handle(), rect.Left, rect.Top, rect.Width(), rect.Height(), target.Handle(), 0, 0, SRCCOPY);
}

// ---------------------------------------------------------------------------------------------
// TSkinListView

void TSkinListView::InitScrollbar(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    // Runs once per skin.
    if (Initialized()) return;
    TSkinScrollbar::InitScrollbar(control, skinData, form, canvas);
    if (!Initialized() || Handle() == nullptr) return;
    const HWND header = reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETHEADER, 0, 0));
    // A list view that returns no header gets the scroll panels only.
    if (header == nullptr) return;
    // The header skin belongs to this skin's owner. FreeNotification lets Notification clear
    // Header when that owner frees it.
    Header = new TSkinHeader(Owner());
    Header->FreeNotification(this);
    Header->InitHandle(header, SkinData(), Form(), Canvas());
}

void TSkinListView::Notification(TComponent* component, TOperation operation) {
    TSkinScrollbar::Notification(component, operation);
    if (operation == opRemove && component == Header) Header = nullptr;
}
