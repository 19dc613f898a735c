/*
 * Measures and paints owner-drawn menu items in the skin's look. DrawSkinMenuItem and
 * DrawSkinNativeMenuItem both go through DrawItemOver, which falls back to DrawSkinMenuItemPlain
 * when the skin has no [MenuItem] image. Either path paints into an off-screen bitmap of the
 * item's size and copies it to the canvas in one BitBlt. DrawSkinMenuItemContent, or its
 * right-to-left mirror, lays out the glyph box, caption and short-cut, and DrawSkinMenuItemText
 * measures each caption with DT_CALCRECT before drawing it. The measure functions add the skin's
 * left margin and glyph room to widths the framework has already computed, and MakePopupOwnerDrawn
 * marks every item of a native menu tree owner-drawn.
 */
#include "skin/drawing/SkinMenuDraw.h"

#include <algorithm>
#include <memory>

#include "framework/controls/Menus.h"
#include "framework/forms/Application.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/GdiHandles.h"
#include "skin/controls/SkinControl.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinManage.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/window/SkinSupport.h"

namespace {

constexpr int kObmCheck = 32760;  // OBM_CHECK, which windows.h declares only with OEMRESOURCE

// The rect holds the element's four border widths rather than coordinates; DrawSkinImage reads it
// as the nine-slice margins.
TRect Margins(const TSkinElement& element) {
    return Rect(element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight);
}

// [MenuItem] when the skin has it with an image.
const TSkinElement* MenuItemElement(const TSkinData& skin) {
    const std::optional<TSkinElement>& element = skin.Description().MenuItem;
    // A [MenuItem] section whose image is empty counts as absent, so callers take the plain-colour
    // path and use a zero left margin.
    return element && !element->Image.Empty() ? &*element : nullptr;
}

// With no usable [MenuItem] this is 0, so the measured widths and the glyph box do not shift.
int MenuItemLeftWidth(const TSkinData& skin) {
    const TSkinElement* element = MenuItemElement(skin);
    return element != nullptr ? element->LeftWidth : 0;
}

// An item that has no parent menu gets null here, and is then measured and drawn as if its menu
// had no image list.
TImageList* ImagesOf(const TMenuItem& item) {
    const TMenu* menu = item.GetParentMenu();
    return menu != nullptr ? menu->Images() : nullptr;
}

// A bitmap of rect's size whose canvas draws like canvas (its font).
std::unique_ptr<TBitmap> ItemBitmap(TCanvas& canvas, const TRect& rect) {
    // The canvas font is copied so that text measured and drawn on the bitmap matches what the
    // target canvas would produce.
    auto bitmap = std::make_unique<TBitmap>(rect.Width(), rect.Height(), pf24bit);
    bitmap->Canvas().Font().Assign(canvas.Font());
    return bitmap;
}

void DrawAt(TCanvas& canvas, const TRect& rect, TBitmap& bitmap) {
    // A plain SRCCOPY of the whole bitmap, so the item replaces whatever was under rect.
    BitBlt(canvas.Handle(), rect.Left, rect.Top, rect.Width(), rect.Height(), bitmap.Canvas().Handle(), 0, 0, SRCCOPY);
}

// The checked box behind an item's image: the pattern of face and highlight a pressed tool button
// shows.
void FillCheckedBox(HDC dc, const TRect& box) {
    static const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    const UniqueBitmap bits(CreateBitmap(8, 8, 1, 1, pattern));
    const UniqueBrush brush(CreatePatternBrush(bits.get()));
    // A monochrome pattern brush paints its 0 bits in the DC's text colour and its 1 bits in its
    // background colour, so these two settings choose the brush's two colours; both are restored
    // before DrawEdge.
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
    const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    const RECT r{box.Left, box.Top, box.Right, box.Bottom};
    FillRect(dc, &r, brush.get());
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    // The sunken edge sits one pixel outside box, so the filled area keeps the full glyph size.
    RECT edge{box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1};
    DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
}

// The system's check mark centred in box horizontally and in rect vertically, one pixel right and
// down, its white left out, its mark in the button text colour.
void DrawCheckMark(HDC dc, const TRect& box, const TRect& rect) {
    // If the system bitmap cannot be loaded, the item simply gets no mark.
    const UniqueBitmap check(LoadBitmapW(nullptr, MAKEINTRESOURCEW(kObmCheck)));
    if (!check) return;
    BITMAP info{};
    GetObjectW(check.get(), sizeof info, &info);
    // The bitmap's real size drives the centring; for example, a 16-wide box and a 13-wide bitmap
    // give x = box.Left + 1 + 1.
    const int x = box.Left + (box.Width() - info.bmWidth) / 2 + 1;
    const int y = rect.Top + (rect.Height() - info.bmHeight) / 2 + 1;
    const UniqueDC source(CreateCompatibleDC(dc));
    const SelectionGuard selected(source.get(), check.get());
    // A one-bit source: its 0 bits take the text colour, its 1 bits white, and AND keeps the rest.
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCAND);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
}

// Restores an item's measure handler however measuring ends.
class TMeasureHandlerAside {
public:
    // The constructor clears the handler so that MeasureItem uses only the framework's measure;
    // the destructor puts it back even if MeasureItem throws.
    explicit TMeasureHandlerAside(TMenuItem& item) : item_(item), saved_(item.OnMeasureItem) {
        item.OnMeasureItem = nullptr;
    }
    ~TMeasureHandlerAside() { item_.OnMeasureItem = saved_; }
    TMeasureHandlerAside(const TMeasureHandlerAside&) = delete;
    TMeasureHandlerAside& operator=(const TMeasureHandlerAside&) = delete;

private:
    TMenuItem& item_;
    TMenuMeasureItemEvent saved_;
};

}  // namespace

// The height is left as the framework measured it. For example, with a left margin of 2 and no
// image list, the width grows by 2 + 10 + 25 = 37.
void MeasureSkinMainMenuItem(const TSkinData& skin, TMenuItem& item, TCanvas& canvas, int& width, int& height) {
    {
        // The inner scope restores the handler as soon as the framework's measure returns, before
        // the skin's room is added.
        const TMeasureHandlerAside aside(item);
        item.MeasureItem(canvas, width, height);
    }
    width += MenuItemLeftWidth(skin) + 10;
    if (ImagesOf(item) == nullptr) width += 25;
}

// The width already holds the framework's measure. For example, with a left margin of 2 and an
// image list, it grows by 14.
void MeasureSkinMenuItem(const TSkinData& skin, const TMenuItem& item, int& width) {
    width += MenuItemLeftWidth(skin);
    width += ImagesOf(item) != nullptr ? 12 : 35;
}

namespace {

// The item over the background of the popup-menu window showing popup; separators: a "-" item is
// the separator.
void DrawItemOver(TSkinData& skin, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected, HMENU popup,
                  bool separators) {
    // Without a [MenuItem] image, the plain path handles separators as well, since it draws a "-"
    // caption as an etched line.
    const TSkinElement* element = MenuItemElement(skin);
    if (element == nullptr) {
        DrawSkinMenuItemPlain(skin, item, canvas, rect, selected);
        return;
    }
    // An empty rect draws nothing and creates no zero-sized bitmap.
    if (rect.IsEmpty()) return;
    TSkinManage* manager = SkinManager();
    // The popup is handed to the manager before its background is looked up below.
    if (manager != nullptr && popup != nullptr) manager->AssignMenuHandle(popup);
    const std::unique_ptr<TBitmap> bitmap = ItemBitmap(canvas, rect);
    HDC dc = bitmap->Canvas().Handle();
    const TRect local = Rect(0, 0, rect.Width(), rect.Height());
    // The popup window's background has a 3-pixel border around the items.
    TBitmap* background = manager != nullptr && popup != nullptr ? manager->GetMenuBackground(popup) : nullptr;
    // An item at (0, 20) in the popup's client area copies the background from (3, 23). When there
    // is no manager, no popup, or no cached background, the item gets the skin's Menu colour
    // instead.
    if (background != nullptr && !background->Empty())
        BitBlt(dc, 0, 0, local.Right, local.Bottom, background->Canvas().Handle(), rect.Left + 3, rect.Top + 3, SRCCOPY);
    else
        FillSolidRect(dc, local, skin.Description().Colours.Menu);
    // Only DrawSkinMenuItem treats "-" this way. The bitmap, which holds just the background, is
    // copied first so the separator frame lands over it on the real canvas.
    if (separators && item.Caption() == L"-") {
        DrawAt(canvas, rect, *bitmap);
        DrawSkinMenuSeparator(skin, canvas, rect);
        return;
    }
    TBitmap& strip = skin.Elements().Images(*element).Bitmap;
    // Frame 4 of the element's five frames when selected, else frame 1. The element's Trans and
    // Tile settings of 1 turn on transparency and tiling.
    DrawSkinImage(dc, local, strip, Margins(*element), selected ? 4 : 1, 5, element->Trans == 1, element->Tile == 1,
                  false);
    // The content is drawn in the bitmap's own coordinates; the single copy below puts it at rect.
    DrawSkinMenuItemContent(skin, item, bitmap->Canvas(), selected, local);
    DrawAt(canvas, rect, *bitmap);
}

}  // namespace

void DrawSkinMenuItem(TSkinData& skin, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected) {
    // The popup handle is taken only if the parent's handle already exists; otherwise it is null
    // and the item falls back to the Menu colour.
    HMENU popup = item.Parent() != nullptr ? item.Parent()->HandleIfAllocated() : nullptr;
    DrawItemOver(skin, item, canvas, rect, selected, popup, true);
}

void DrawSkinNativeMenuItem(TSkinData& skin, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected,
                            HMENU popup) {
    // With separators off, a "-" item reaches DrawSkinMenuItemContent, which draws an etched line
    // in place of frame 2.
    DrawItemOver(skin, item, canvas, rect, selected, popup, false);
}

void DrawSkinMenuItemPlain(TSkinData& skin, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected) {
    if (rect.IsEmpty()) return;
    const std::unique_ptr<TBitmap> bitmap = ItemBitmap(canvas, rect);
    const TRect local = Rect(0, 0, rect.Width(), rect.Height());
    const TSkinColours& colours = skin.Description().Colours;
    // No [MenuItem] frame and no popup background are used here; only the skin's colours are.
    FillSolidRect(bitmap->Canvas().Handle(), local, selected ? colours.Hilight : colours.Menu);
    DrawSkinMenuItemContent(skin, item, bitmap->Canvas(), selected, local);
    DrawAt(canvas, rect, *bitmap);
}

void DrawSkinMenuSeparator(TSkinData& skin, TCanvas& canvas, const TRect& rect) {
    const TSkinElement* element = MenuItemElement(skin);
    // Nothing is drawn without a usable [MenuItem] or when rect is empty.
    if (element == nullptr || rect.IsEmpty()) return;
    TBitmap& strip = skin.Elements().Images(*element).Bitmap;
    // The strip holds five frames side by side; for example, a 100-wide strip gives 20-pixel
    // frames.
    const int frameWidth = strip.Width() / 5;
    const int sourceHeight = std::min(strip.Height(), rect.Height());
    // A strip 30 high and a rect 20 high read rows 10 to 29. When rect is taller, the whole strip
    // height is stretched over it.
    const int top = strip.Height() - sourceHeight;
    // The clamps keep the three slices inside frame 2 without overlap. For example, with a frame
    // 20 wide, LeftWidth 8 and RightWidth 15, left is 8, right is 12, and the middle slice is 0
    // wide.
    const int left = std::min(element->LeftWidth, frameWidth), right = std::min(element->RightWidth, frameWidth - left);
    const int width = rect.Width(), height = rect.Height();
    TBitmap slices(width, height, pf24bit);
    HDC dc = slices.Canvas().Handle();
    HDC source = strip.Canvas().Handle();
    // Frames are numbered from 1, so frame 2 begins one frame width into the strip.
    const int x0 = frameWidth;  // frame 2
    // COLORONCOLOR drops rows rather than blending them, so a shrunk slice keeps its exact
    // colours.
    SetStretchBltMode(dc, COLORONCOLOR);
    // The end slices keep their width and stretch only vertically; the middle slice stretches both
    // ways.
    StretchBlt(dc, 0, 0, left, height, source, x0, top, left, sourceHeight, SRCCOPY);
    StretchBlt(dc, width - right, 0, right, height, source, x0 + frameWidth - right, top, right, sourceHeight, SRCCOPY);
    StretchBlt(dc, left, 0, width - left - right, height, source, x0 + left, top, frameWidth - left - right,
               sourceHeight, SRCCOPY);
    // The composed slices count as a single frame, copied over rect with the skin's key colour
    // left out, so the background already on canvas shows through.
    DrawSkinFrame(canvas.Handle(), rect, slices, 1, 1, true);
}

void DrawSkinMenuItemContent(const TSkinData& skin, TMenuItem& item, TCanvas& canvas, bool selected,
                             const TRect& rect) {
    // A right-to-left parent menu sends the whole layout to the mirrored variant.
    if (const TMenu* menu = item.GetParentMenu(); menu != nullptr && menu->RightToLeft()) {
        DrawSkinMenuItemContentRTL(skin, item, canvas, selected, rect);
        return;
    }
    HDC dc = canvas.Handle();
    TImageList* images = ImagesOf(item);
    // A checked item's box is at least 16 wide so that it can hold the check mark; 12-wide images
    // on a checked item give a 16-wide box.
    int glyph = images != nullptr ? images->Width() : 16;
    if (item.Checked()) glyph = std::max(glyph, 16);
    // With rect.Left at 0 and a margin of 2, the box spans (3, 1) to (19, 17).
    const int boxLeft = rect.Left + 1 + MenuItemLeftWidth(skin);
    const TRect box = Rect(boxLeft, rect.Top + 1, boxLeft + glyph, rect.Top + 1 + glyph);
    // An out-of-range ImageIndex counts as no image, so a checked item then shows the check mark
    // instead.
    const bool hasImage = images != nullptr && item.ImageIndex() >= 0 && item.ImageIndex() < images->Count();
    if (hasImage) {
        if (item.Checked()) FillCheckedBox(dc, box);
        // A checked image is centred as if it were 16 high; in a 20-high rect its top is rect.Top
        // + 2.
        const int imageHeight = item.Checked() ? 16 : images->Height();
        images->Draw(canvas, box.Left, rect.Top + (rect.Height() - imageHeight) / 2, item.ImageIndex(), item.Enabled());
    } else if (item.Checked()) {
        DrawCheckMark(dc, box, rect);
    }

    const bool line = item.Caption() == L"-";
    // A "-" caption starts 3 pixels in from the left edge rather than past the glyph box.
    TRect text = Rect(line ? rect.Left + 3 : box.Right + 3, rect.Top, rect.Right - 1, rect.Bottom);
    TRect measured = text;
    // The DT_CALCRECT pass only computes the caption's size; measured then gives the height to
    // centre on and the right end that the short-cut starts from.
    DrawSkinMenuItemText(skin, item, canvas, DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE, selected,
                         measured, item.Caption());
    // A 20-high rect and a 13-high caption give top = rect.Top + 3.
    const int top = rect.Top + (rect.Height() - measured.Height()) / 2;
    // A separator keeps the full-height rect, so its etched line lands 4 pixels below rect.Top.
    if (!line) text = Rect(text.Left, top, text.Right, top + measured.Height());
    DrawSkinMenuItemText(skin, item, canvas, DT_EXPANDTABS | DT_SINGLELINE, selected, text, item.Caption());
    if (item.ShortCut() != 0 && !line) {
        // The short-cut runs from the caption's measured end to 11 pixels before the right edge,
        // and is right-aligned there.
        TRect shortCut = Rect(measured.Right, top, rect.Right - 11, top + measured.Height());
        DrawSkinMenuItemText(skin, item, canvas, DT_EXPANDTABS | DT_SINGLELINE | DT_RIGHT, selected, shortCut,
                             ShortCutToText(item.ShortCut()));
    }
}

void DrawSkinMenuItemContentRTL(const TSkinData& skin, TMenuItem& item, TCanvas& canvas, bool selected,
                                const TRect& rect) {
    HDC dc = canvas.Handle();
    TImageList* images = ImagesOf(item);
    int glyph = images != nullptr ? images->Width() : 16;
    if (item.Checked()) glyph = std::max(glyph, 16);
    // With rect.Right at 140 and a margin of 2, the box ends at 137 and, at 16 wide, starts at
    // 121.
    const int boxRight = rect.Right - 1 - MenuItemLeftWidth(skin);
    const TRect box = Rect(boxRight - glyph, rect.Top + 1, boxRight, rect.Top + 1 + glyph);
    const bool hasImage = images != nullptr && item.ImageIndex() >= 0 && item.ImageIndex() < images->Count();
    if (hasImage) {
        if (item.Checked()) FillCheckedBox(dc, box);
        // Unlike the left-to-right layout, the image sits at the box's top rather than being
        // centred in rect.
        images->Draw(canvas, box.Left, box.Top, item.ImageIndex(), item.Enabled());
    } else if (item.Checked()) {
        // Passing box twice centres the mark vertically in the box rather than in the row.
        DrawCheckMark(dc, box, box);
    }

    const bool line = item.Caption() == L"-";
    // The caption ends 3 pixels before the box; a separator runs to 3 pixels before the right
    // edge.
    TRect text = Rect(rect.Left + 1, rect.Top, line ? rect.Right - 3 : box.Left - 3, rect.Bottom);
    TRect measured = text;
    DrawSkinMenuItemText(skin, item, canvas, DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE | DT_RIGHT,
                         selected, measured, item.Caption());
    const int top = rect.Top + (rect.Height() - measured.Height()) / 2;
    if (!line) text = Rect(text.Left, top, text.Right, top + measured.Height());
    DrawSkinMenuItemText(skin, item, canvas, DT_EXPANDTABS | DT_SINGLELINE | DT_RIGHT, selected, text, item.Caption());
    if (item.ShortCut() != 0 && !line) {
        // Without DT_RIGHT, the short-cut is left-aligned from 11 pixels in, while the caption is
        // right-aligned, so the two grow toward each other.
        TRect shortCut = Rect(rect.Left + 11, top, text.Right, top + measured.Height());
        DrawSkinMenuItemText(skin, item, canvas, DT_EXPANDTABS | DT_SINGLELINE, selected, shortCut,
                             ShortCutToText(item.ShortCut()));
    }
}

void DrawSkinMenuItemText(const TSkinData& skin, const TMenuItem& item, TCanvas& canvas, UINT flags, bool selected,
                          TRect& rect, String text) {
    const bool measuring = (flags & DT_CALCRECT) != 0;
    // An empty caption or a lone "&" is measured as a space, so the measured rect still gets a
    // line's height to centre on.
    if (measuring && (text.empty() || text == L"&")) text += L' ';
    HDC dc = canvas.Handle();
    if (text == L"-") {
        // Measuring "-" leaves rect unchanged, so callers centre on the full text rect.
        if (measuring) return;
        RECT line{rect.Left, rect.Top + 4, rect.Right, rect.Bottom};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const TSkinColours& colours = skin.Description().Colours;
    // A clear brush and the transparent background mode let the frame or background beneath show
    // through the text.
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetStyle(item.Default() ? TFontStyles{fsBold} : TFontStyles{});
    TColor colour = selected ? colours.HilightText : colours.MenuText;
    // When the skin's ButtonShadow equals its MenuText, the system shadow colour is used instead,
    // so disabled text still differs from enabled text.
    if (!item.Enabled()) colour = colours.ButtonShadow == colours.MenuText ? clBtnShadow : colours.ButtonShadow;
    // The canvas font is selected into the raw DC because DrawTextWide draws through the handle,
    // not through the canvas.
    const SelectionGuard font(dc, canvas.Font().Handle());
    const COLORREF oldColour = SetTextColor(dc, ColorToRGB(colour));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    DrawTextWide(dc, text, r, flags);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    // Only the measuring pass writes the computed rect back to the caller.
    if (measuring) rect = Rect(r.left, r.top, r.right, r.bottom);
}

void MakePopupOwnerDrawn(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        // Items whose info cannot be read are skipped, and their submenus are not visited.
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        if ((info.fType & MFT_OWNERDRAW) == 0) {
            // Only the type is written back, so the submenu link stays untouched; items that are
            // already owner-drawn are not rewritten.
            info.fMask = MIIM_FTYPE;
            info.fType |= MFT_OWNERDRAW;
            SetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        }
        // The submenu handle was read through MIIM_SUBMENU, so the recursion follows the menu tree
        // to any depth.
        if (info.hSubMenu != nullptr) MakePopupOwnerDrawn(info.hSubMenu);
    }
}
