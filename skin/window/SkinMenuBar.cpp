/*
 * Draws a skin's menu bar in a window's non-client area in place of the native bar. TTakenMenu
 * lifts the native HMENU off the window and keeps it, owning it only when told to. TSkinMenuBar
 * builds its TMenuBtn items either from that native menu, matched to the framework's TMenuItem
 * twins by command id, or from the framework menu alone. It places the items with
 * MenuBarItemBounds and paints the whole bar into a scratch bitmap. It keeps a text-free copy of
 * the background in barBitmap_, so PaintItem and PaintBackground do nothing until PaintBar has run
 * once.
 */
#include "skin/window/SkinMenuBar.h"

#include <algorithm>

#include "framework/controls/Menus.h"
#include "framework/forms/Application.h"
#include "framework/forms/Form.h"
#include "framework/graphics/Bitmap.h"
#include "framework/graphics/GdiHandles.h"
#include "skin/controls/SkinControl.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinFormFrame.h"
#include "skin/window/SkinWindowHost.h"
#include "skin/model/SkinFrameLayout.h"
#include "skin/window/SkinManage.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/window/SkinSupport.h"

namespace {

// Packs the element's four border widths into a TRect's fields for the drawing primitives; the
// result is not a rectangle.
TRect Margins(const TSkinElement& element) {
    return Rect(element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight);
}

// The text a caption takes when drawn, its '&' marks left out.
int CaptionWidth(HDC dc, const String& caption) {
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only measures: starting from an empty rectangle, right grows to the single
    // line's width.
    DrawTextWide(dc, caption, r, DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP);
    return r.right - r.left;
}

// One ring of a sunken edge around r: dark along the top and left, light along the bottom and
// right.
void SunkenEdge(HDC dc, const TRect& r, TColor dark, TColor light) {
    const UniqueBrush darkBrush(CreateSolidBrush(ColorToRGB(dark)));
    const UniqueBrush lightBrush(CreateSolidBrush(ColorToRGB(light)));
    // Top and left stop a pixel short, so the light bottom and right strips own the far corners:
    // for r = (0,0,10,10) the top covers x 0 to 8 and the right strip takes x 9 at full height.
    const RECT top{r.Left, r.Top, r.Right - 1, r.Top + 1}, left{r.Left, r.Top, r.Left + 1, r.Bottom - 1};
    const RECT bottom{r.Left, r.Bottom - 1, r.Right, r.Bottom}, right{r.Right - 1, r.Top, r.Right, r.Bottom};
    FillRect(dc, &top, darkBrush.get());
    FillRect(dc, &left, darkBrush.get());
    FillRect(dc, &bottom, lightBrush.get());
    FillRect(dc, &right, lightBrush.get());
}

}  // namespace

// ---- TTakenMenu ----

void TTakenMenu::TakeFrom(HWND window, bool windowsOwn) {
    HMENU menu = GetMenu(window);
    // A window with no bar leaves the stored menu and its ownership as they were.
    if (menu == nullptr) return;
    SetMenu(window, nullptr);
    // Taking the same menu again keeps its ownership unchanged; a different one replaces the old,
    // which is released here, not destroyed.
    if (menu == menu_) return;
    (void)owned_.release();
    menu_ = menu;
    if (windowsOwn) owned_.reset(menu);
}

void TTakenMenu::GiveBack(HWND window, HMENU menu) {
    // Null means give back the menu that was taken; IsMenu keeps a handle that no longer names a
    // menu off the window.
    if (menu == nullptr) menu = menu_;
    if (IsMenu(menu)) SetMenu(window, menu);
    // The window owns what it carries; a bar of its own it no longer carries has no one else.
    if (menu == owned_.get()) (void)owned_.release();
    owned_.reset();
    menu_ = nullptr;
}

void TTakenMenu::WindowDestroyed() {
    // Clears both handles so nothing is later given back to a window that is gone.
    owned_.reset();
    menu_ = nullptr;
}

// ---- TMenuBtn ----

void TMenuBtn::Paint() { Bar.PaintItem(*this); }

// barBitmap_ starts empty, so painting single items or the background does nothing before the
// first PaintBar.
TSkinMenuBar::TSkinMenuBar(TSkinWindowHost& form)
    : form_(form),
      barBitmap_(std::make_unique<TBitmap>()),
      tracking_(std::make_unique<TMenuBarTracking>(form, *this)) {}

TSkinMenuBar::~TSkinMenuBar() { ClearItems(); }

// The hover timer may tick after the items went: it must not find one as the hot object.
void TSkinMenuBar::ClearItems() {
    for (const std::unique_ptr<TMenuBtn>& item : items_)
        form_.Frame().ForgetHotObject(*item);
    items_.clear();
}

HMENU TSkinMenuBar::NativeMenuHandle() const { return form_.NativeMenu(); }

void TSkinMenuBar::BuildFromMenu() {
    // The window menu is taken first, so NativeMenuHandle reports the taken bar; with false, a
    // framework twin always overrides the native item.
    form_.TakeWindowMenu();
    if (form_.Form() != nullptr) menu_ = form_.Form()->Menu();
    if (NativeMenuHandle() == nullptr) return;
    ReadNativeItems(false);
}

// Builds from the framework menu alone: an item with sub-items gets its handle as the popup, a
// leaf gets none, and each button keeps its index i.
void TSkinMenuBar::BuildFromMenuItems() {
    form_.TakeWindowMenu();
    if (form_.Form() != nullptr) menu_ = form_.Form()->Menu();
    ClearItems();
    if (menu_ == nullptr) return;
    TMenuItem* root = menu_->Items();
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* source = root->Items(i);
        auto item = std::make_unique<TMenuBtn>(form_, *this, i);
        item->Visible = source->Visible();
        item->ItemEnabled = source->Enabled();
        item->Command = source->Command();
        item->Caption = source->Caption();
        item->MenuItem = source;
        item->SubMenu = source->Count() > 0 ? source->Handle() : nullptr;
        items_.push_back(std::move(item));
    }
}

// Keeps menu_ from the last build and lays out at once, so items read here have Bounds before any
// paint.
void TSkinMenuBar::RefreshFromMenu() {
    form_.TakeWindowMenu();
    if (NativeMenuHandle() == nullptr) return;
    ReadNativeItems(true);
    LayoutBar();
}

// twinOnlyWithoutText: the framework's twin of an item is consulted only when the native item has
// no text (a refresh); else it always wins.
void TSkinMenuBar::ReadNativeItems(bool twinOnlyWithoutText) {
    ClearItems();
    const HMENU native = NativeMenuHandle();
    const int count = GetMenuItemCount(native);
    for (int i = 0; i < count; ++i) {
        // cch is one short of the 80-wide buffer, so the text stays terminated; a longer caption
        // comes back cut short.
        wchar_t text[80] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
        info.dwTypeData = text;
        info.cch = static_cast<UINT>(std::size(text) - 1);
        // An unreadable item is skipped, but later buttons still carry their native position i, so
        // a button's index can differ from its place in items_.
        if (!GetMenuItemInfoW(native, static_cast<UINT>(i), TRUE, &info)) continue;
        auto item = std::make_unique<TMenuBtn>(form_, *this, i);
        item->SubMenu = info.hSubMenu;
        item->ItemEnabled = (info.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
        item->Visible = true;
        item->Command = info.wID;
        // Bitmap and separator items get no caption; ItemAt and PaintBar skip captionless items,
        // while PlaceItems still gives them a zero-width slot.
        if ((info.fType & (MFT_BITMAP | MFT_SEPARATOR)) == 0) item->Caption = text;
        TMenuItem* twin = menu_ != nullptr ? menu_->FindItem(info.wID) : nullptr;
        // Example: on a refresh, a native item with text "&Arquivo" keeps its own caption, state
        // and popup, while a native item with no text takes all of them from its twin.
        if (twin != nullptr && (!twinOnlyWithoutText || item->Caption.empty())) {
            item->Caption = twin->Caption();
            item->ItemEnabled = twin->Enabled();
            item->MenuItem = twin;
            if (twinOnlyWithoutText) item->Command = twin->Command();
            item->SubMenu = twin->Count() > 0 ? twin->Handle() : nullptr;
        }
        items_.push_back(std::move(item));
    }
}

// Measures each caption with the canvas font selected into its DC; empty captions measure 0. The
// returned bounds are assigned to items_ by index, in the same order as facts.
void TSkinMenuBar::PlaceItems(TCanvas& canvas, const TRect& bar) {
    const TSkinData* skin = form_.SkinData();
    const TSkinElement* element = skin->Description().MenuBar ? &*skin->Description().MenuBar : nullptr;
    HDC dc = canvas.Handle();
    const SelectionGuard font(dc, canvas.Font().Handle());
    std::vector<TMenuBarItemFacts> facts;
    facts.reserve(items_.size());
    for (const std::unique_ptr<TMenuBtn>& item : items_) {
        const bool empty = item->Caption.empty();
        facts.push_back({item->Visible, empty, empty ? 0 : CaptionWidth(dc, item->Caption)});
    }
    const std::vector<TRect> bounds =
        MenuBarItemBounds(bar, facts, MenuBarItemStart(bar.Width(), element, RightToLeft()), RightToLeft());
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->Bounds = bounds[i];
}

void TSkinMenuBar::LayoutBar() {
    RECT outer;
    GetWindowRect(form_.WindowHandle(), &outer);
    const TSkinFrameMetrics& metrics = form_.Frame().Metrics();
    // Bar rectangle in window coordinates: with side borders of 4, a caption of 31 and a 20-pixel
    // bar on a 640-wide window, this gives (4,31,636,51).
    const TRect bar = Rect(metrics.Left, metrics.Caption, outer.right - outer.left - metrics.Right,
                           metrics.Caption + form_.Frame().MenuBarHeight());
    // A 1 x 1 bitmap serves only as a DC for measuring captions in the menu font.
    TBitmap measure(1, 1);
    TCanvas& canvas = measure.Canvas();
    canvas.Font().Assign(*Screen().MenuFont());
    PlaceItems(canvas, bar);
}

void TSkinMenuBar::PrepareFont(TCanvas& canvas, const TMenuBtn& item) const {
    const TSkinColours& colours = form_.SkinData()->Description().Colours;
    canvas.Font().Assign(*Screen().MenuFont());
    // Disabled items are drawn in the skin's ButtonShadow colour.
    canvas.Font().SetColor(item.ItemEnabled ? colours.MenuBarText : colours.ButtonShadow);
}

// rect is in window coordinates. The background is drawn at local coordinates into the scratch
// bitmap and copied to barBitmap_ before any text, so later restores stay text-free. Items are
// then placed against rect and their captions drawn, and for a maximized MDI child the system
// buttons are drawn too. The finished image goes to dc in one blit.
void TSkinMenuBar::PaintBar(HDC dc, const TRect& rect) {
    TSkinData* skin = form_.SkinData();
    TBitmap* scratch = form_.ScratchBitmap();
    if (skin == nullptr || scratch == nullptr || rect.IsEmpty()) return;
    const int width = rect.Width(), height = rect.Height();
    scratch->SetSize(width, height);
    TCanvas& canvas = scratch->Canvas();
    HDC bitmapDC = canvas.Handle();
    const TRect local = Rect(0, 0, width, height);
    const std::optional<TSkinElement>& element = skin->Description().MenuBar;
    TBitmap* strip = element ? &skin->Elements().Images(*element).Bitmap : nullptr;
    if (strip != nullptr && !strip->Empty()) {
        // Two frames stacked: active and inactive.
        const int frame = form_.IsActive() ? 1 : 2;
        if (element->Tile == 1) DrawSkinImage(bitmapDC, local, *strip, Margins(*element), frame, 2, false, false, true);
        else DrawSkinBar(canvas, local, *strip, Margins(*element), frame, 2, false, true);
    } else {
        FillSolidRect(bitmapDC, local, skin->Description().Colours.Menubar);
    }
    barRect_ = rect;
    barBitmap_->SetSize(width, height);
    BitBlt(barBitmap_->Canvas().Handle(), 0, 0, width, height, bitmapDC, 0, 0, SRCCOPY);

    canvas.Font().Assign(*Screen().MenuFont());
    PlaceItems(canvas, rect);
    for (const std::unique_ptr<TMenuBtn>& item : items_) {
        if (!item->Visible || item->Caption.empty()) continue;
        PrepareFont(canvas, *item);
        const TRect& b = item->Bounds;
        // Bounds are in window coordinates; subtracting rect.Left maps them into the scratch
        // bitmap, and the text spans the bar's full height less one.
        DrawCenteredText(canvas, Rect(b.Left - rect.Left, 0, b.Right - rect.Left, height - 1), item->Caption, 2, true);
    }
    if (form_.MDIKind() == mdFrame && form_.IsMDIChildMaximized()) {
        // The title bar's layout, just done, placed them in the bar.
        for (std::size_t i = 0; i < form_.Frame().SysButtonCount(); ++i) {
            TWinSysButton& button = form_.Frame().SysButton(i);
            const TSkinSysButtonElement* definition = button.Definition();
            // Only buttons whose definition has Visibility 100 are drawn here, using the single
            // frame the definition names.
            if (definition == nullptr || definition->Visibility != 100 || !button.Visible) continue;
            TBitmap& strip = skin->Elements().Images(*definition).Bitmap;
            if (strip.Empty()) continue;
            const TRect& b = button.Bounds;
            DrawSkinFrame(bitmapDC, Rect(b.Left - rect.Left, b.Top - rect.Top, b.Right - rect.Left, b.Bottom - rect.Top),
                          strip, 1, definition->Frame, true);
        }
        TSkinManage* manager = SkinManager();
        // Asks the manager to update its MDI children's frames only while it is not yet in
        // maximized-child mode.
        if (manager != nullptr && !manager->MaximizedChildMode()) manager->UpdateMDIChildFrames(true);
    }
    BitBlt(dc, rect.Left, rect.Top, width, height, bitmapDC, 0, 0, SRCCOPY);
}

void TSkinMenuBar::PaintBackground(HDC dc, const TRect& rect) const {
    // Copies just the overlap of rect and barRect_: for rect (0,40,100,60) and barRect_
    // (4,31,636,51) it blits (4,40)-(100,51) from source offset (0,9).
    if (barBitmap_->Empty()) return;
    const int left = std::max(rect.Left, barRect_.Left), top = std::max(rect.Top, barRect_.Top);
    const int right = std::min(rect.Right, barRect_.Right), bottom = std::min(rect.Bottom, barRect_.Bottom);
    if (right > left && bottom > top)
        BitBlt(dc, left, top, right - left, bottom - top, barBitmap_->Canvas().Handle(), left - barRect_.Left,
               top - barRect_.Top, SRCCOPY);
}

// Paints straight onto the window DC: it restores the item's column of saved background over the
// bar's full height, then draws the state edge, then the caption.
void TSkinMenuBar::PaintItem(TMenuBtn& item) {
    TSkinData* skin = form_.SkinData();
    if (skin == nullptr || barBitmap_->Empty() || !item.Visible) return;
    const UniqueWindowDC dc = WindowDC(form_.WindowHandle());
    const TRect& b = item.Bounds;
    BitBlt(dc.get(), b.Left, barRect_.Top, b.Width(), barRect_.Height(), barBitmap_->Canvas().Handle(),
           b.Left - barRect_.Left, 0, SRCCOPY);
    const TSkinColours& colours = skin->Description().Colours;
    // Pressed (its popup open): sunken as a pressed button in the skin's colours, and the caption
    // a pixel down and right.
    const bool pressed = item.State == nsPressed;
    if (pressed) {
        // Two rings make the pressed look: ButtonShadow over ButtonHilight outside, and
        // ButtonDkShadow over Buttonlight one pixel in.
        SunkenEdge(dc.get(), b, colours.ButtonShadow, colours.ButtonHilight);
        SunkenEdge(dc.get(), Rect(b.Left + 1, b.Top + 1, b.Right - 1, b.Bottom - 1), colours.ButtonDkShadow,
                   colours.Buttonlight);
    } else if (item.State == nsHot) {
        const UniqueBrush brush(CreateSolidBrush(ColorToRGB(colours.ButtonHilight)));
        const RECT r{b.Left, b.Top, b.Right, b.Bottom};
        FrameRect(dc.get(), &r, brush.get());
    }
    TCanvas canvas;
    canvas.SetHandle(dc.get());
    PrepareFont(canvas, item);
    const int shift = pressed ? 1 : 0;
    DrawCenteredText(canvas, Rect(b.Left + shift, barRect_.Top + shift, b.Right + shift, barRect_.Bottom - 1 + shift),
                     item.Caption, 2, true);
    // Detaches the borrowed DC before the UniqueWindowDC releases it at the end of the scope.
    canvas.SetHandle(nullptr);
}

bool TSkinMenuBar::RightToLeft() const { return menu_ != nullptr && menu_->RightToLeft(); }

TMenuBtn* TSkinMenuBar::ItemByAccel(wchar_t key) const {
    // Returns the first enabled, visible item whose caption's accelerator matches key.
    for (const std::unique_ptr<TMenuBtn>& item : items_)
        if (item->ItemEnabled && item->Visible && IsAccel(key, item->Caption)) return item.get();
    return nullptr;
}

TMenuBtn* TSkinMenuBar::ItemAt(TPoint point) const {
    for (const std::unique_ptr<TMenuBtn>& item : items_)
        if (item->Visible && !item->Caption.empty() && RectContains(item->Bounds, point)) return item.get();
    return nullptr;
}
