/*
 * Connects framework menu items to native menus. Each TMenuItem takes a command id from the
 * controls scope when created and gets a native popup handle on demand; property setters call
 * Changed, which refills the native entries of the parent or the item and tells the owning TMenu.
 * RebuildHandle empties a handle and appends each visible child through AppendTo, which chooses
 * between string, owner-drawn and separator entries. Window messages are routed to items by
 * DispatchMenuItemMessage, finding them by command id or submenu handle. TMenu owns a root item
 * that has no entry of its own; TMainMenu gives that root a menu bar handle and TPopupMenu a popup
 * handle that Popup shows.
 */
#include "framework/controls/Menus.h"

#include <algorithm>

#include "framework/controls/ControlsHost.h"
#include "framework/controls/ControlsScope.h"
#include "framework/rtl/Format.h"
#include "framework/rtl/StringUtils.h"

namespace {

String KeyName(Word key) {
    // Letter and digit virtual-key codes equal their uppercase characters, so they name
    // themselves; F1 to F24 become "F1" to "F24" (VK_F5 gives "F5"); keys without a name give an
    // empty string, which ShortCutToText treats as no text.
    if ((key >= L'A' && key <= L'Z') || (key >= L'0' && key <= L'9')) return String(1, static_cast<wchar_t>(key));
    if (key >= VK_F1 && key <= VK_F24) return L"F" + std::to_wstring(key - VK_F1 + 1);
    switch (key) {
    case VK_BACK: return L"BkSp";
    case VK_TAB: return L"Tab";
    case VK_RETURN: return L"Enter";
    case VK_ESCAPE: return L"Esc";
    case VK_SPACE: return L"Space";
    case VK_PRIOR: return L"PgUp";
    case VK_NEXT: return L"PgDn";
    case VK_END: return L"End";
    case VK_HOME: return L"Home";
    case VK_LEFT: return L"Left";
    case VK_UP: return L"Up";
    case VK_RIGHT: return L"Right";
    case VK_DOWN: return L"Down";
    case VK_INSERT: return L"Ins";
    case VK_DELETE: return L"Del";
    default: return L"";
    }
}

}  // namespace

// ---- shortcuts and accelerators ----

TShortCut ShortCut(Word key, bool shift, bool ctrl, bool alt) {
    // A shortcut keeps the key code in its low byte with modifier flags above it, so a key with
    // any bit in the high byte cannot be packed and gives scNone.
    if (key & 0xFF00) return scNone;
    TShortCut sc = key;
    if (shift) sc |= scShift;
    if (ctrl) sc |= scCtrl;
    if (alt) sc |= scAlt;
    return sc;
}

String ShortCutToText(TShortCut shortCut) {
    // Only the low byte names the key; prefixes always come in Shift, Ctrl, Alt order, so 'S' with
    // scCtrl and scShift gives "Shift+Ctrl+S".
    String name = KeyName(static_cast<Word>(shortCut & 0xFF));
    if (name.empty()) return L"";
    String prefix;
    if (shortCut & scShift) prefix += L"Shift+";
    if (shortCut & scCtrl) prefix += L"Ctrl+";
    if (shortCut & scAlt) prefix += L"Alt+";
    return prefix + name;
}

wchar_t GetHotkey(const String& caption) {
    // The loop stops one short of the end, so a trailing '&' marks nothing; "&&" is an escaped
    // ampersand and is stepped over, so "Save && &Quit" gives 'Q'. The letter is upper-cased so
    // later comparisons ignore case.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&') continue;
        if (caption[i + 1] == L'&') {
            ++i;
            continue;
        }
        wchar_t c = caption[i + 1];
        CharUpperBuffW(&c, 1);
        return c;
    }
    return 0;
}

bool IsAccel(wchar_t key, const String& caption) {
    wchar_t hot = GetHotkey(caption);
    if (hot == 0) return false;
    // The typed key is upper-cased the same way; a caption without a hotkey never matches,
    // whatever the key.
    CharUpperBuffW(&key, 1);
    return key == hot;
}

String StripHotkey(const String& caption) {
    String out;
    for (size_t i = 0; i < caption.size(); ++i) {
        // "&X" keeps X and drops the '&', "&&" keeps one '&', and a lone trailing '&' is dropped:
        // "A&&B &C&" becomes "A&B C".
        if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
        else if (caption[i] == L'&') continue;
        out += caption[i];
    }
    return out;
}

TMenuItem* FindMenuItemByCommand(UINT command) {
    TControlsScope* scope = TControlsScope::Current();
    // Both lookups give null when no scope is current.
    return scope != nullptr ? scope->MenuItemOfCommand(command) : nullptr;
}

TMenuItem* FindMenuItemByHandle(HMENU menu) {
    TControlsScope* scope = TControlsScope::Current();
    if (menu == nullptr || scope == nullptr) return nullptr;
    // A linear scan of every registered item, matching only items whose native submenu already
    // exists.
    for (auto& [command, item] : scope->MenuCommands())
        if (item->HandleIfAllocated() == menu) return item;
    return nullptr;
}

namespace {

// The caption an item at position of menu shows: its framework item's, else the menu's own text.
String ItemCaptionAt(HMENU menu, int position, const MENUITEMINFOW& info) {
    // An entry with a submenu is matched by that submenu's handle, a plain entry by its command
    // id.
    TMenuItem* item = info.hSubMenu != nullptr ? FindMenuItemByHandle(info.hSubMenu) : FindMenuItemByCommand(info.wID);
    if (item != nullptr) return item->Caption();
    wchar_t text[128] = {};
    // Entries not made by the framework fall back to the menu's own text, read up to 127
    // characters.
    const int length = GetMenuStringW(menu, static_cast<UINT>(position), text, 127, MF_BYPOSITION);
    return length > 0 ? String(text, static_cast<std::size_t>(length)) : String();
}

// WM_MENUCHAR: the system knows no text of an owner-drawn item, so a typed letter reaches the
// menu's owner. The one item whose '&' letter it is runs; with several, each press highlights the
// next of them, as the system does for its own items. False: no item has that letter.
bool AnswerMenuChar(TMessage& message) {
    const auto menu = reinterpret_cast<HMENU>(message.LParam);
    if (menu == nullptr || !IsMenu(menu)) return false;
    const auto key = static_cast<wchar_t>(LOWORD(message.WParam));
    const int count = GetMenuItemCount(menu);
    std::vector<int> matches;
    int highlighted = -1;
    bool onlyEnabled = true;
    // Besides collecting matches, the loop notes the currently highlighted entry, from which
    // repeated presses continue.
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        if ((info.fState & MFS_HILITE) != 0) highlighted = i;
        // Only owner-drawn entries that are not separators are considered; the system matches the
        // letters of text entries itself.
        if ((info.fType & (MFT_OWNERDRAW | MFT_SEPARATOR)) != MFT_OWNERDRAW) continue;
        if (!IsAccel(key, ItemCaptionAt(menu, i, info))) continue;
        matches.push_back(i);
        if ((info.fState & MFS_DISABLED) != 0) onlyEnabled = false;
    }
    if (matches.empty()) return false;
    // An item runs only when it is the single match and enabled; otherwise the next match after
    // the highlight is selected, wrapping around: matches 1, 4 and 6 with 4 highlighted select 6,
    // and with 6 highlighted select 1.
    if (matches.size() == 1 && onlyEnabled) {
        message.Result = MAKELRESULT(matches.front(), MNC_EXECUTE);
        return true;
    }
    const auto next = std::find_if(matches.begin(), matches.end(), [highlighted](int i) { return i > highlighted; });
    message.Result = MAKELRESULT(next != matches.end() ? *next : matches.front(), MNC_SELECT);
    return true;
}

}  // namespace

bool DispatchMenuItemMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_MENUCHAR: return AnswerMenuChar(message);
    case WM_COMMAND:
        // Only menu commands are taken: LParam 0 means no control sent it, and a zero high word
        // means a menu rather than an accelerator.
        if (message.LParam == 0 && HIWORD(message.WParam) == 0) {
            if (TMenuItem* item = FindMenuItemByCommand(LOWORD(message.WParam))) {
                item->Click();
                return true;
            }
        }
        return false;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
        // Owner-drawn controls also send WM_DRAWITEM; anything but a menu entry is left to other
        // handlers.
        if (dis->CtlType != ODT_MENU) return false;
        TMenuItem* item = FindMenuItemByCommand(dis->itemID);
        // An owner-drawn entry with a submenu reports its submenu handle in itemID, so a failed
        // command lookup tries it as a handle.
        if (item == nullptr) item = FindMenuItemByHandle(reinterpret_cast<HMENU>(static_cast<UINT_PTR>(dis->itemID)));
        if (item == nullptr) return false;
        TCanvas canvas;
        canvas.SetHandle(dis->hDC);
        {
            // The saved state restores the system's DC after drawing; the canvas lets go of the DC
            // inside this block, before that restore.
            SavedDCState saved(dis->hDC);
            item->DrawItem(canvas, Rect(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom),
                           (dis->itemState & ODS_SELECTED) != 0);
            canvas.SetHandle(nullptr);
        }
        message.Result = TRUE;
        return true;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
        if (mis->CtlType != ODT_MENU) return false;
        TMenuItem* item = FindMenuItemByCommand(mis->itemID);
        if (item == nullptr) return false;
        const auto screen = ScreenDC();
        // Measuring uses a memory DC compatible with the screen, since WM_MEASUREITEM brings none;
        // negative results are clamped to 0 because the fields are unsigned.
        UniqueDC dc(CreateCompatibleDC(screen.get()));
        TCanvas canvas;  // gives the DC back clean before the DC goes, however measuring ends
        canvas.SetHandle(dc.get());
        int width = 0;
        int height = 0;
        item->MeasureItem(canvas, width, height);
        mis->itemWidth = static_cast<UINT>(std::max(width, 0));
        mis->itemHeight = static_cast<UINT>(std::max(height, 0));
        message.Result = TRUE;
        return true;
    }
    case WM_INITMENUPOPUP:
        // Opening a submenu runs its item's Click, so an enabled item's OnClick runs just before
        // its sub-items show.
        if (TMenuItem* item = FindMenuItemByHandle(reinterpret_cast<HMENU>(message.WParam))) {
            item->Click();
            return true;
        }
        return false;
    default: return false;
    }
}

// ---- TMenuItem ----

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {
    // Each item, the root of a TMenu included, holds a command id from construction until its
    // destructor releases it.
    command_ = TControlsScope::Required().AllocateMenuCommand(this);
}

TMenuItem::~TMenuItem() {
    // With destroying_ set, the Remove call each child's destructor makes deletes only that
    // child's native entry, skipping rebuilds and Changed.
    destroying_ = true;
    while (!items_.empty()) delete items_.back();  // each takes itself out of items_
    if (parent_ != nullptr) parent_->Remove(this);  // detaches handle_ before it is destroyed
    // The id goes back only if a scope is still current at this point.
    if (TControlsScope* scope = TControlsScope::Current()) scope->ReleaseMenuCommand(command_);
}

void TMenuItem::Publish(TPublisher<TMenuItem>& p) {
    p.Property(L"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption).Default(L"");
    p.Property(L"ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut).Default(TShortCut{0});
    p.Property(L"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
    p.Property(L"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
    p.Property(L"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
    p.Property(L"Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
    p.Property(L"ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1);
    p.Property(L"Hint", &TMenuItem::Hint, &TMenuItem::SetHint).Default(L"");
    p.Event(L"OnClick", &TMenuItem::OnClick);
    p.Event(L"OnDrawItem", &TMenuItem::OnDrawItem);
    p.Event(L"OnMeasureItem", &TMenuItem::OnMeasureItem);
}

void TMenuItem::SetCaption(const String& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
    if (shortCut == shortCut_) return;
    shortCut_ = shortCut;
    Changed();
}

void TMenuItem::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    Changed();
}

void TMenuItem::SetVisible(bool value) {
    if (value == visible_) return;
    visible_ = value;
    Changed();
}

void TMenuItem::SetChecked(bool value) {
    if (value == checked_) return;
    checked_ = value;
    Changed();
}

void TMenuItem::SetDefault(bool value) {
    if (value == default_) return;
    default_ = value;
    Changed();
}

void TMenuItem::SetImageIndex(int index) {
    if (index == imageIndex_) return;
    imageIndex_ = index;
    Changed();
}

HMENU TMenuItem::Handle() {
    // The handle is made on first request and filled with the visible children; from then on
    // RebuildHandle keeps it current.
    if (!handle_) {
        handle_.reset(CreatePopupMenu());
        RebuildHandle();
    }
    return handle_.get();
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) throw EMenuError(Format(L"Menu index out of range (%d)", {index}));
    return items_[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item == nullptr) return;
    // An item lives in at most one parent; index may equal Count, which appends.
    if (item->parent_ != nullptr) throw EMenuError(L"Menu inserted twice");
    if (index < 0 || index > Count()) throw EMenuError(Format(L"Menu index out of range (%d)", {index}));
    items_.insert(items_.begin() + index, item);
    item->parent_ = this;
    // A first sub-item turns this item's entry in its parent into a submenu.
    if (items_.size() == 1 && parent_ != nullptr) parent_->RebuildHandle();
    // Changed(false) refills this item's own handle, which lists the new child.
    Changed(false);
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->parent_ = nullptr;
    if (destroying_) {
        // Both forms of the child's entry are removed: a command entry by id, and a submenu entry
        // by finding its handle, scanning backward so positions stay valid.
        if (handle_) RemoveMenu(handle_.get(), item->command_, MF_BYCOMMAND);
        if (handle_ && item->handle_)
            for (int i = GetMenuItemCount(handle_.get()) - 1; i >= 0; --i)
                if (GetSubMenu(handle_.get(), i) == item->handle_.get())
                    RemoveMenu(handle_.get(), static_cast<UINT>(i), MF_BYPOSITION);
        return;
    }
    // Without sub-items this item's entry in its parent is a command again.
    if (items_.empty() && parent_ != nullptr) parent_->RebuildHandle();
    Changed(false);
}

// The child's destructor calls Remove, which takes it out of items_.
void TMenuItem::Delete(int index) { delete Items(index); }

// Deleting from the back works because each destructor erases its own item, so the loop ends when
// items_ is empty.
void TMenuItem::Clear() {
    while (!items_.empty()) delete items_.back();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* i = this;
    while (i->parent_ != nullptr) i = i->parent_;
    return i->menu_;
}

TMenuItem* TMenuItem::Find(const String& caption) const {
    // Only direct children are searched; hotkey markers are stripped and SameText compares, so
    // "Open" finds "&Open".
    String wanted = StripHotkey(caption);
    for (TMenuItem* item : items_)
        if (SameText(StripHotkey(item->caption_), wanted)) return item;
    return nullptr;
}

void TMenuItem::Click() {
    // A disabled item's Click does nothing.
    if (enabled_ && OnClick) OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
    if (parent_ == nullptr) return nullptr;
    // Top-level items report their TMenu as parent component rather than its hidden root item.
    if (parent_->menu_ != nullptr) return parent_->menu_;
    return parent_;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    // Reparenting detaches first; a TMenu parent adds the item to its root, null leaves it
    // detached, and any other component type throws.
    if (parent_ != nullptr) parent_->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(parent)) menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(parent)) item->Add(this);
    else if (parent != nullptr) throw EMenuError(Format(L"%s cannot hold menu items", {parent->Name()}));
}

void TMenuItem::GetChildren(const std::function<void(TComponent*)>& proc, TComponent*) {
    // A copy is iterated so proc may add or remove children without invalidating the loop.
    for (TMenuItem* item : std::vector<TMenuItem*>(items_)) proc(item);
}

bool TMenuItem::IsOwnerDraw() const {
    TMenu* menu = GetParentMenu();
    return (menu != nullptr && menu->OwnerDraw()) || OnDrawItem.Assigned();
}

void TMenuItem::Changed(bool rebuildParent) {
    // rebuildParent chooses which handle is refilled: the parent's, where this item's own entry
    // lives, or this item's, which lists its children; either way the owning menu is told.
    TMenuItem* target = rebuildParent ? parent_ : this;
    if (target != nullptr) target->RebuildHandle();
    if (TMenu* menu = GetParentMenu()) menu->MenuChanged();
}

void TMenuItem::RebuildHandle() {
    if (!handle_) return;
    // RemoveMenu detaches a submenu without destroying it: each item owns its own.
    while (GetMenuItemCount(handle_.get()) > 0) RemoveMenu(handle_.get(), 0, MF_BYPOSITION);
    // Hidden items get no native entry at all, so positions in the native menu skip them.
    for (TMenuItem* item : items_)
        if (item->visible_) item->AppendTo(handle_.get());
}

void TMenuItem::RebuildTree() {
    // Refills every existing handle in the subtree, as needed when a menu-wide setting such as
    // Images, OwnerDraw or RightToLeft changes how entries are appended.
    for (TMenuItem* item : items_) item->RebuildTree();
    RebuildHandle();
}

void TMenuItem::AppendTo(HMENU menu) {
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
    // wID carries the command matched by WM_COMMAND and the other handlers; dwItemData carries the
    // item itself.
    mii.wID = command_;
    mii.dwItemData = reinterpret_cast<ULONG_PTR>(this);
    String text = caption_;
    // A shortcut follows the caption after a tab; the text is used only for string entries.
    if (shortCut_ != 0) {
        String sc = ShortCutToText(shortCut_);
        if (!sc.empty()) text += L"\t" + sc;
    }
    if (IsLine()) {
        mii.fType = MFT_SEPARATOR;
    } else if (IsOwnerDraw()) {
        mii.fType = MFT_OWNERDRAW;
    } else {
        mii.fType = MFT_STRING;
        mii.fMask |= MIIM_STRING;
        // text is a local that lives until InsertMenuItemW below has read it.
        mii.dwTypeData = text.data();
        if (HBITMAP bitmap = ImageBitmap()) {
            mii.fMask |= MIIM_BITMAP;
            mii.hbmpItem = bitmap;
        }
    }
    if (const TMenu* owner = GetParentMenu(); owner != nullptr && owner->RightToLeft())
        mii.fType |= MFT_RIGHTORDER | MFT_RIGHTJUSTIFY;
    if (!enabled_) mii.fState |= MFS_DISABLED | MFS_GRAYED;
    if (checked_) mii.fState |= MFS_CHECKED;
    if (default_) mii.fState |= MFS_DEFAULT;
    if (!items_.empty()) {
        mii.fMask |= MIIM_SUBMENU;
        // Handle() creates the child's popup on demand, so any item with sub-items gets its
        // submenu handle the first time it is appended.
        mii.hSubMenu = Handle();
    }
    // Inserting at the current count appends, keeping native order equal to items_ order.
    InsertMenuItemW(menu, static_cast<UINT>(GetMenuItemCount(menu)), TRUE, &mii);
}

HBITMAP TMenuItem::ImageBitmap() {
    // Each call drops the previous bitmap; imageBitmap_ keeps the newest one alive for the native
    // entry that shows it.
    imageBitmap_.reset();
    TMenu* menu = GetParentMenu();
    TImageList* images = menu != nullptr ? menu->Images() : nullptr;
    if (images == nullptr || imageIndex_ < 0 || imageIndex_ >= images->Count()) return nullptr;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = images->Width();
    bi.bmiHeader.biHeight = images->Height();
    bi.bmiHeader.biPlanes = 1;
    // A 24-bit DIB of the list's size is filled with the menu color first, so pixels the image
    // leaves undrawn match the menu background.
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const auto screen = ScreenDC();
    UniqueBitmap bitmap(CreateDIBSection(screen.get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return nullptr;
    UniqueDC dc(CreateCompatibleDC(screen.get()));
    {
        SelectionGuard select(dc.get(), bitmap.get());
        RECT r{0, 0, images->Width(), images->Height()};
        FillRect(dc.get(), &r, GetSysColorBrush(COLOR_MENU));
        TCanvas canvas;
        canvas.SetHandle(dc.get());
        // enabled_ is passed so a disabled item's image is drawn in the image list's disabled
        // form.
        images->Draw(canvas, 0, 0, imageIndex_, enabled_);
        canvas.SetHandle(nullptr);
    }
    imageBitmap_ = std::move(bitmap);
    return imageBitmap_.get();
}

void TMenuItem::DrawItem(TCanvas& canvas, const TRect& rect, bool selected) {
    // An OnDrawItem handler replaces the default drawing entirely.
    if (OnDrawItem) {
        OnDrawItem(this, &canvas, rect, selected);
        return;
    }
    canvas.Brush().SetColor(selected ? clHighlight : clMenu);
    canvas.FillRect(rect);
    int x = rect.Left + 2;
    TMenu* menu = GetParentMenu();
    if (TImageList* images = menu != nullptr ? menu->Images() : nullptr) {
        if (imageIndex_ >= 0)
            images->Draw(canvas, x, rect.Top + (rect.Height() - images->Height()) / 2, imageIndex_, enabled_);
        // The image column is reserved whenever the menu has an image list, even for items without
        // an image, so captions line up.
        x += images->Width() + 4;
    }
    if (IsLine()) {
        int y = rect.Top + rect.Height() / 2;
        canvas.Pen().SetColor(clBtnShadow);
        canvas.MoveTo(rect.Left + 1, y);
        canvas.LineTo(rect.Right - 1, y);
        return;
    }
    HDC dc = canvas.Handle();
    SetBkMode(dc, TRANSPARENT);
    // Disabled text is gray whatever the selection; otherwise highlighted text when selected, menu
    // text when not.
    SetTextColor(dc, ColorToRGB(!enabled_ ? clGrayText : selected ? clHighlightText : clMenuText));
    RECT r{x, rect.Top, rect.Right - 4, rect.Bottom};
    // Caption and shortcut share one rectangle: the caption drawn left, the shortcut right-aligned
    // against the 4-pixel right margin.
    DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (shortCut_ != 0) {
        String sc = ShortCutToText(shortCut_);
        DrawTextW(dc, sc.c_str(), static_cast<int>(sc.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
}

void TMenuItem::MeasureItem(TCanvas& canvas, int& width, int& height) {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof(ncm);
    // Measuring uses the system's menu font; the caption is stripped of '&' markers since they
    // take no width, and four spaces stand between caption and shortcut.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    canvas.Font().SetName(ncm.lfMenuFont.lfFaceName);
    canvas.Font().SetHeight(ncm.lfMenuFont.lfHeight);
    String text = StripHotkey(caption_);
    if (shortCut_ != 0) text += L"    " + ShortCutToText(shortCut_);
    TPoint extent = canvas.TextExtent(text.empty() ? String(L" ") : text);
    width = extent.X + 8;
    // Separators are 8 high; for example text 60 by 16 gives 68 by 20, and a 16 by 16 image list
    // makes that 88 by 20.
    height = IsLine() ? 8 : extent.Y + 4;
    TMenu* menu = GetParentMenu();
    if (TImageList* images = menu != nullptr ? menu->Images() : nullptr) {
        width += images->Width() + 4;
        if (!IsLine()) height = std::max(height, images->Height() + 4);
    }
    // OnMeasureItem receives the computed size and may change it.
    if (OnMeasureItem) OnMeasureItem(this, &canvas, width, height);
}

// ---- TMenu ----

TMenu::TMenu(TComponent* owner) : TComponent(owner), items_(std::make_unique<TMenuItem>(nullptr)) {
    // The root item links back to this menu, which is how GetParentMenu finds it from any item.
    items_->menu_ = this;
}

TMenu::~TMenu() {
    // Sub-items owned by a form may be freed before or after: the root lets go of them here.
    items_.reset();
    // images_ may already be null here if the image list was freed first, since Notification
    // clears it.
    if (images_ != nullptr) images_->RemoveFreeNotification(this);
}

void TMenu::Publish(TPublisher<TMenu>& p) {
    p.Property(L"Images", &TMenu::Images, &TMenu::SetImages);
    p.Property(L"OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw).Default(false);
    p.Property(L"RightToLeft", &TMenu::RightToLeft, &TMenu::SetRightToLeft).Default(false);
}

void TMenu::SetImages(TImageList* images) {
    if (images == images_) return;
    if (images_ != nullptr) images_->RemoveFreeNotification(this);
    images_ = images;
    if (images_ != nullptr) images_->FreeNotification(this);
    // Images change every entry's bitmap or image column, so the whole tree is refilled and the
    // window told.
    items_->RebuildTree();
    MenuChanged();
}

void TMenu::SetOwnerDraw(bool value) {
    if (value == ownerDraw_) return;
    ownerDraw_ = value;
    items_->RebuildTree();
    MenuChanged();
}

void TMenu::SetRightToLeft(bool value) {
    if (value == rightToLeft_) return;
    rightToLeft_ = value;
    items_->RebuildTree();
    MenuChanged();
}

void TMenu::RebuildMenu() {
    items_->RebuildTree();
    MenuChanged();
}

namespace {

TMenuItem* FindIn(TMenuItem* item, const std::function<bool(TMenuItem*)>& match) {
    // Depth-first, preorder: a parent is tested before its children, and the first match wins.
    for (int i = 0; i < item->Count(); ++i) {
        TMenuItem* child = item->Items(i);
        if (match(child)) return child;
        if (TMenuItem* found = FindIn(child, match)) return found;
    }
    return nullptr;
}

}  // namespace

TMenuItem* TMenu::FindItem(UINT command) const {
    return FindIn(items_.get(), [command](TMenuItem* i) { return i->Command() == command; });
}

TMenuItem* TMenu::FindItemByHandle(HMENU menu) const {
    if (menu == nullptr) return nullptr;
    return FindIn(items_.get(), [menu](TMenuItem* i) { return i->HandleIfAllocated() == menu; });
}

bool TMenu::IsShortCut(Word key, TShiftState shift) {
    // The free function ShortCut, not the item's accessor, packs key and modifiers; a key that
    // cannot be packed never matches.
    TShortCut sc = ::ShortCut(key, shift.Contains(ssShift), shift.Contains(ssCtrl), shift.Contains(ssAlt));
    if (sc == scNone) return false;
    // Only the first item with this shortcut is considered; if it is disabled or hidden, the key
    // is not handled.
    TMenuItem* item = FindIn(items_.get(), [sc](TMenuItem* i) { return i->ShortCut() == sc; });
    if (item == nullptr || !item->Enabled() || !item->Visible()) return false;
    item->Click();
    return true;
}

bool TMenu::DispatchMenuMessage(TMessage& message) {
    switch (message.Msg) {
    case WM_COMMAND:
        // This menu handles a message only when it belongs to one of its own items, then leaves
        // the work to the shared handler.
        if (message.LParam != 0 || HIWORD(message.WParam) != 0 || FindItem(LOWORD(message.WParam)) == nullptr)
            return false;
        break;
    case WM_DRAWITEM:
        if (FindItem(reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam)->itemID) == nullptr) return false;
        break;
    case WM_MEASUREITEM:
        if (FindItem(reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam)->itemID) == nullptr) return false;
        break;
    case WM_INITMENUPOPUP:
        if (FindItemByHandle(reinterpret_cast<HMENU>(message.WParam)) == nullptr) return false;
        break;
    default: return false;
    }
    return DispatchMenuItemMessage(message);
}

void TMenu::GetChildren(const std::function<void(TComponent*)>& proc, TComponent*) {
    for (int i = 0; i < items_->Count(); ++i) proc(items_->Items(i));
}

void TMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // A freed image list is forgotten; the tree is refilled only when the menu is not itself being
    // destroyed.
    if (operation == opRemove && component == images_) {
        images_ = nullptr;
        if (!ComponentState().Contains(csDestroying)) {
            items_->RebuildTree();
            MenuChanged();
        }
    }
}

// ---- TMainMenu ----

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

TMainMenu::~TMainMenu() {
    // The bar is destroyed with the items: the window must not keep it.
    if (window_ != nullptr && IsWindow(window_) && GetMenu(window_) == Items()->HandleIfAllocated())
        ::SetMenu(window_, nullptr);
}

HMENU TMainMenu::Handle() {
    TMenuItem* root = Items();
    // Setting handle_ directly gives the main menu's root a menu bar from CreateMenu, where
    // TMenuItem::Handle would make a popup.
    if (!root->handle_) {
        root->handle_.reset(CreateMenu());
        root->RebuildHandle();
    }
    return root->handle_.get();
}

void TMainMenu::SetWindowHandle(HWND window) { window_ = window; }

void TMainMenu::MenuChanged() {
    if (window_ == nullptr || !IsWindow(window_)) return;
    // A framework form is told through CM_MENUCHANGED; any other window has its bar redrawn
    // directly.
    if (TWinControl* form = FindControl(window_)) form->Perform(CM_MENUCHANGED);
    else DrawMenuBar(window_);
}

// ---- TPopupMenu ----

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}
TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Publish(TPublisher<TPopupMenu>& p) {
    p.Property(L"AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
    p.Property(L"Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(paLeft);
    p.Event(L"OnPopup", &TPopupMenu::OnPopup);
}

HMENU TPopupMenu::Handle() {
    TMenuItem* root = Items();
    if (!root->handle_) {
        // A popup menu's root is a popup handle; after the first call RebuildHandle keeps it
        // current.
        root->handle_.reset(CreatePopupMenu());
        root->RebuildHandle();
    }
    return root->handle_.get();
}

void TPopupMenu::Popup(int x, int y) {
    // OnPopup runs before the handle is read, so changes it makes to the items show in this popup.
    if (OnPopup) OnPopup(this);
    HMENU menu = Handle();
    HWND owner = nullptr;
    // The owner is the host's active window, else the system's active window, else the scope's
    // utility window, so TrackPopupMenuEx always gets a window.
    if (TControlsHost* host = ControlsHost()) owner = host->ActiveWindowHandle();
    if (owner == nullptr) owner = GetActiveWindow();
    if (owner == nullptr) owner = TControlsScope::Required().UtilityWindow();
    // paRight and paCenter place the menu's right edge or center at x; anything else places its
    // left edge there.
    UINT align = alignment_ == paRight ? TPM_RIGHTALIGN : alignment_ == paCenter ? TPM_CENTERALIGN : TPM_LEFTALIGN;
    UINT command = static_cast<UINT>(
        TrackPopupMenuEx(menu, align | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y, owner, nullptr));
    // Posting WM_NULL gives the owner a message to process after the menu closes.
    PostMessageW(owner, WM_NULL, 0, 0);
    if (command != 0)
        if (TMenuItem* item = FindItem(command)) item->Click();
}
