/*
 * Wraps three comctl32 window classes: a tab control that shows one of its tab sheets at a time, a
 * status bar split into panels, and a progress bar. A sheet joins its page control through
 * SetParent or SetPageControl, which call InsertPage and RemovePage on the control's ordered
 * pages_ list. Any change to that list, a caption or a tab's visibility rebuilds the native tab
 * items in UpdateTabs, which also lays every page into DisplayRect. Tab clicks arrive as CN_NOTIFY
 * and Ctrl+Tab as CM_DIALOGKEY, and both end in SetActivePage followed by Change. Each panel edit
 * makes the owning bar resend all parts and texts, and the progress bar keeps Min <= Position <=
 * Max and pushes these values to its window once that window exists.
 */
#include "framework/controls/ComCtrls.h"

#include <algorithm>
#include <commctrl.h>

// The static mask records only flag sets whose registration succeeded, so a failed call is tried
// again next time. It returns early only when every requested bit is already registered. For
// example, with done = ICC_TAB_CLASSES, a request for ICC_TAB_CLASSES | ICC_BAR_CLASSES still
// makes the call with both flags.
void InitCommonControlClasses(DWORD classes) {
    static DWORD done = 0;
    if ((done & classes) == classes) return;
    INITCOMMONCONTROLSEX icc{sizeof(icc), classes};
    if (InitCommonControlsEx(&icc)) done |= classes;
}

// ---------------------------------------------------------------------------------------------
// TTabSheet

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks});
    SetColor(clBtnFace);
    // A sheet starts hidden; SetActivePage is what makes a page visible.
    SetVisible(false);
}

TTabSheet::~TTabSheet() {
    // Takes the sheet out of pages_ so the page control keeps no pointer to a destroyed sheet.
    if (pageControl_ != nullptr) pageControl_->RemovePage(this);
}

void TTabSheet::Publish(TPublisher<TTabSheet>& p) {
    p.Property(L"Caption", &TTabSheet::Caption, &TTabSheet::SetCaption);
    p.Property(L"TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
    p.Property(L"PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false);
    // Pages are shown by their page control, never by a description.
    p.Property(L"Visible", &TControl::Visible, &TControl::SetVisible).Stored(false);
    p.Event(L"OnShow", &TTabSheet::OnShow);
    p.Event(L"OnHide", &TTabSheet::OnHide);
}

void TTabSheet::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.Style |= WS_CLIPCHILDREN;
}

void TTabSheet::SetParent(TWinControl* parent) {
    // Parenting to a page control goes through SetPageControl so the sheet also joins pages_. Any
    // other parent first takes the sheet out of its former page control.
    if (auto* pageControl = dynamic_cast<TPageControl*>(parent)) {
        SetPageControl(pageControl);
        return;
    }
    if (pageControl_ != nullptr) pageControl_->RemovePage(this);
    TWinControl::SetParent(parent);
}

// When the control is unchanged, only the window parent is corrected and the sheet is not inserted
// a second time, which keeps pages_ free of duplicates. Otherwise the sheet leaves its old control
// and is appended at the end of the new one. A nullptr argument detaches the sheet and clears its
// parent.
void TTabSheet::SetPageControl(TPageControl* pageControl) {
    if (pageControl_ == pageControl) {
        if (Parent() != pageControl) TWinControl::SetParent(pageControl);
        return;
    }
    if (pageControl_ != nullptr) pageControl_->RemovePage(this);
    TWinControl::SetParent(pageControl);
    if (pageControl != nullptr) pageControl->InsertPage(this);
}

// InsertPage sets pageControl_ together with appending the sheet, so the find succeeds whenever
// pageControl_ is set.
int TTabSheet::PageIndex() const {
    if (pageControl_ == nullptr) return -1;
    const auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
    if (pageControl_ != nullptr) pageControl_->MovePage(this, index);
}

// Counts only the tab-visible pages that come before this one. With A (tab visible), B (hidden)
// and C, C's TabIndex is 1 and B's is -1.
int TTabSheet::TabIndex() const {
    if (pageControl_ == nullptr || !tabVisible_) return -1;
    int index = 0;
    for (TTabSheet* page : pageControl_->pages_) {
        if (page == this) return index;
        if (page->tabVisible_) ++index;
    }
    return -1;
}

void TTabSheet::SetTabVisible(bool value) {
    if (tabVisible_ == value) return;
    tabVisible_ = value;
    // Hiding or showing a tab renumbers the tabs after it, so the native items are rebuilt.
    if (pageControl_ != nullptr) pageControl_->UpdateTabs();
}

void TTabSheet::SetText(const String& text) {
    // The native tab items hold copies of the text, so a new text is only seen after UpdateTabs
    // rebuilds them.
    TWinControl::SetText(text);
    if (pageControl_ != nullptr) pageControl_->UpdateTabs();
}

void TTabSheet::DoShow() { OnShow(this); }
void TTabSheet::DoHide() { OnHide(this); }

// ---------------------------------------------------------------------------------------------
// TPageControl

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csDoubleClicks});
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
    SetColor(clBtnFace);
}

TPageControl::~TPageControl() {
    // Clears each sheet's back pointer so that sheets destroyed later do not call RemovePage on
    // this control.
    for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
}

void TPageControl::Publish(TPublisher<TPageControl>& p) {
    p.Property(L"ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
    p.Property(L"Style", &TPageControl::Style, &TPageControl::SetStyle).Default(tsTabs);
    p.Event(L"OnChange", &TPageControl::OnChange);
    p.Event(L"OnChanging", &TPageControl::OnChanging);
}

void TPageControl::CreateParams(TCreateParams& params) {
    // Registration has to come before CreateSubClass names WC_TABCONTROLW.
    InitCommonControlClasses(ICC_TAB_CLASSES);
    TWinControl::CreateParams(params);
    CreateSubClass(params, WC_TABCONTROLW);
    params.Style |= WS_CLIPCHILDREN | WS_TABSTOP;
    // tsButtons and tsFlatButtons both need TCS_BUTTONS; tsFlatButtons also adds TCS_FLATBUTTONS.
    if (style_ != tsTabs) params.Style |= TCS_BUTTONS;
    if (style_ == tsFlatButtons) params.Style |= TCS_FLATBUTTONS;
}

void TPageControl::SetStyle(TTabStyle value) {
    if (style_ == value) return;
    style_ = value;
    // Style bits are read only when the window is made, so the window is recreated.
    // CreateHandleDone then rebuilds the tabs and the selection.
    if (HandleAllocated()) RecreateWnd();
}

void TPageControl::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    // A new window has no tab items, so they are rebuilt from pages_.
    UpdateTabs();
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount()) throw EListError(L"List index out of bounds (" + std::to_wstring(index) + L")");
    return pages_[static_cast<size_t>(index)];
}

// The sheet goes at the end of pages_. FreeNotification lets Notification clear activePage_ when
// this sheet is removed.
void TPageControl::InsertPage(TTabSheet* page) {
    pages_.push_back(page);
    page->pageControl_ = this;
    FreeNotification(page);
    UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* page) {
    // After removing the active page, no other page is selected in its place; the control is left
    // without an active page.
    pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
    page->pageControl_ = nullptr;
    if (activePage_ == page) activePage_ = nullptr;
    UpdateTabs();
}

// A sheet that is not in pages_ is ignored. The index is clamped against the count after the
// removal: with 3 pages, moving one to 10 leaves 2 others, the index clamps to 2, and the sheet
// goes to the end.
void TPageControl::MovePage(TTabSheet* page, int index) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    pages_.erase(it);
    index = std::clamp(index, 0, PageCount());
    pages_.insert(pages_.begin() + index, page);
    UpdateTabs();
}

void TPageControl::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == activePage_) activePage_ = nullptr;
}

// Maps a native tab index back to its sheet. Sheets with hidden tabs report -1, so the tabIndex >=
// 0 test keeps a "no selection" value of -1 from matching one of them.
TTabSheet* TPageControl::PageOfTab(int tabIndex) const {
    for (TTabSheet* page : pages_)
        if (page->TabIndex() == tabIndex && tabIndex >= 0) return page;
    return nullptr;
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // Sheets that belong to another control are ignored, and choosing the current page again does
    // nothing.
    if (page != nullptr && page->pageControl_ != this) return;
    if (page == activePage_) return;
    TTabSheet* old = activePage_;
    activePage_ = page;
    // OnShow and OnHide are not raised while the component is loading, but the pages are still
    // shown and hidden.
    const bool notify = !ComponentState().Contains(csLoading);
    // The native selection follows the page's TabIndex. A page whose tab is hidden gives -1, which
    // leaves no tab selected.
    if (HandleAllocated()) SendMessageW(HandleIfAllocated(), TCM_SETCURSEL, page != nullptr ? page->TabIndex() : -1, 0);
    if (page != nullptr) {
        // The new page is placed, brought to front and shown before the old one is hidden, so its
        // OnShow runs before the old page's OnHide. OnChange is not raised here.
        LayoutPages();
        page->BringToFront();
        page->SetVisible(true);
        if (notify) page->DoShow();
    }
    if (old != nullptr) {
        old->SetVisible(false);
        if (notify) old->DoHide();
    }
}

void TPageControl::SetActivePageIndex(int index) {
    // An out-of-range index passes nullptr, which hides the current page and leaves none active.
    SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr);
}

TRect TPageControl::DisplayRect() {
    // Without a window, the rectangle is estimated with a 4-pixel margin and 24 pixels for the
    // tabs. The default 289x193 gives (4,24,285,189), and std::max keeps right >= left and bottom
    // >= top on tiny sizes.
    if (!HandleAllocated()) return Rect(4, 24, std::max(Width() - 4, 4), std::max(Height() - 4, 24));
    RECT r;
    GetClientRect(HandleIfAllocated(), &r);
    // TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the area below the tabs.
    SendMessageW(HandleIfAllocated(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return Rect(r.left, r.top, r.right, r.bottom);
}

// All items are deleted and the tab-visible pages reinserted in pages_ order, so item positions
// agree with each sheet's TabIndex.
void TPageControl::UpdateTabs() {
    if (!HandleAllocated()) return;
    const HWND h = HandleIfAllocated();
    SendMessageW(h, TCM_DELETEALLITEMS, 0, 0);
    int tab = 0;
    for (TTabSheet* page : pages_) {
        if (!page->TabVisible()) continue;
        String caption = page->Caption();
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        // caption is a local that outlives the SendMessageW call that reads pszText.
        item.pszText = caption.data();
        SendMessageW(h, TCM_INSERTITEMW, tab++, reinterpret_cast<LPARAM>(&item));
    }
    // Deleting the items drops the selection, so it is set again from the active page.
    if (activePage_ != nullptr) SendMessageW(h, TCM_SETCURSEL, activePage_->TabIndex(), 0);
    LayoutPages();
}

void TPageControl::LayoutPages() {
    const TRect r = DisplayRect();
    // Every page, not only the active one, gets the display rectangle.
    for (TTabSheet* page : pages_) page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TPageControl::AlignControls(TRect& rect) {
    // The pages are placed before the inherited alignment of the other children.
    LayoutPages();
    TWinControl::AlignControls(rect);
}

void TPageControl::Change() { OnChange(this); }

// Wine's tab control leaves the tab clicked last "pressed" when an arrow key selects another one;
// its next click then takes the page control for a multiple selection of buttons and changes
// nothing. A page control's tabs are no buttons: only the selected tab may be pressed.
void TPageControl::ReleaseUnselectedTabs(int selected) {
    // Reads each tab's state and clears TCIS_BUTTONPRESSED only where it is set on a tab other
    // than selected. Tabs whose state cannot be read are skipped.
    const HWND h = HandleIfAllocated();
    const int count = static_cast<int>(SendMessageW(h, TCM_GETITEMCOUNT, 0, 0));
    for (int tab = 0; tab < count; ++tab) {
        if (tab == selected) continue;
        TCITEMW item{};
        item.mask = TCIF_STATE;
        item.dwStateMask = TCIS_BUTTONPRESSED;
        if (!SendMessageW(h, TCM_GETITEMW, tab, reinterpret_cast<LPARAM>(&item)) ||
            (item.dwState & TCIS_BUTTONPRESSED) == 0)
            continue;
        item.dwState = 0;
        SendMessageW(h, TCM_SETITEMW, tab, reinterpret_cast<LPARAM>(&item));
    }
}

// The page control that Ctrl+Tab concerns: the innermost one holding the focus (pages may hold
// page controls of their own).
TPageControl* TPageControl::PageControlOfFocus() {
    // Walks from the focused window up through its parents. The first window that belongs to a
    // TPageControl is the innermost one.
    for (HWND h = GetFocus(); h != nullptr; h = GetParent(h))
        if (auto* pages = dynamic_cast<TPageControl*>(FindControl(h))) return pages;
    return nullptr;
}

// Works on the tab-visible pages only. When the active page has no tab (or there is none),
// stepping starts before the first one going forward or after the last one going backward. For
// example, with count 3 stepping back from 0 gives ((0 - 1) % 3 + 3) % 3 = 2, and stepping forward
// from -1 gives 0.
void TPageControl::SelectNextPage(bool forward) {
    std::vector<TTabSheet*> tabbed;
    for (TTabSheet* page : pages_)
        if (page->TabVisible()) tabbed.push_back(page);
    if (tabbed.empty()) return;
    const int count = static_cast<int>(tabbed.size());
    const auto current = std::find(tabbed.begin(), tabbed.end(), activePage_);
    const int from = current != tabbed.end() ? static_cast<int>(current - tabbed.begin()) : (forward ? -1 : count);
    TTabSheet* next = tabbed[static_cast<size_t>(((from + (forward ? 1 : -1)) % count + count) % count)];
    // With a single tab the step lands on the same page, so no events fire.
    if (next == activePage_) return;
    bool allow = true;
    OnChanging(this, allow);
    if (!allow) return;
    // The focus must not stay on a control of the page that goes out of sight: it moves to the
    // first control of the page that comes, or to the tabs when that page has none.
    const HWND focus = GetFocus();
    const bool focusOnOldPage = activePage_ != nullptr && activePage_->HandleAllocated() &&
                                (focus == activePage_->HandleIfAllocated() ||
                                 IsChild(activePage_->HandleIfAllocated(), focus));
    SetActivePage(next);
    // Tabs pressed by earlier keyboard moves are released.
    if (HandleAllocated()) ReleaseUnselectedTabs(next->TabIndex());
    if (focusOnOldPage) {
        TWinControl* first = next->FindNextControl(nullptr, true, true);
        if (first != nullptr) first->SetFocus();
        else if (CanFocus()) SetFocus();
    }
    // OnChange fires because this step counts as the user's choice, unlike a direct SetActivePage.
    Change();
}

void TPageControl::WndProc(TMessage& message) {
    // A negative GetKeyState means the key is down, so this needs Ctrl held without Alt. Only the
    // innermost page control around the focus acts, so a nested control takes the key before its
    // outer one does.
    if (message.Msg == CM_DIALOGKEY && message.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 &&
        GetKeyState(VK_MENU) >= 0 && PageControlOfFocus() == this) {
        SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
        // A nonzero result marks the dialog key as handled.
        message.Result = 1;
        return;
    }
    if (message.Msg == CN_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
        if (header->code == TCN_SELCHANGING) {
            bool allow = true;
            OnChanging(this, allow);
            // Returning TRUE to TCN_SELCHANGING keeps the current tab selected.
            message.Result = allow ? FALSE : TRUE;
            return;
        }
        if (header->code == TCN_SELCHANGE) {
            // The new native selection is read and mapped back to its sheet.
            const int tab = static_cast<int>(SendMessageW(HandleIfAllocated(), TCM_GETCURSEL, 0, 0));
            ReleaseUnselectedTabs(tab);
            SetActivePage(PageOfTab(tab));
            Change();
            return;
        }
    }
    TWinControl::WndProc(message);
}

// ---------------------------------------------------------------------------------------------
// TStatusPanel, TStatusPanels

TStatusPanel::TStatusPanel(TCollection* collection) : TCollectionItem(collection) { Changed(); }

TStatusPanel::~TStatusPanel() {
    // The flag is set before Changed so that LivePanels leaves this panel out while it is still in
    // the collection.
    destroying_ = true;
    Changed();
}

void TStatusPanel::Publish(TPublisher<TStatusPanel>& p) {
    p.Property(L"Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment).Default(taLeftJustify);
    p.Property(L"Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel).Default(pbLowered);
    p.Property(L"Style", &TStatusPanel::Style, &TStatusPanel::SetStyle).Default(psText);
    p.Property(L"Text", &TStatusPanel::Text, &TStatusPanel::SetText).Default(L"");
    p.Property(L"Width", &TStatusPanel::Width, &TStatusPanel::SetWidth);
}

void TStatusPanel::Assign(const TPersistent* source) {
    // All fields are copied first so that only one update is sent to the bar.
    if (const auto* panel = dynamic_cast<const TStatusPanel*>(source)) {
        text_ = panel->text_;
        width_ = panel->width_;
        style_ = panel->style_;
        bevel_ = panel->bevel_;
        alignment_ = panel->alignment_;
        Changed();
        return;
    }
    TCollectionItem::Assign(source);
}

void TStatusPanel::Changed() {
    // Nothing is sent unless the collection is a TStatusPanels that still has a bar. The bar's
    // destructor clears that pointer.
    if (auto* panels = dynamic_cast<TStatusPanels*>(Collection()); panels != nullptr && panels->StatusBar() != nullptr)
        panels->StatusBar()->UpdatePanels();
}

void TStatusPanel::SetText(const String& value) {
    if (text_ == value) return;
    text_ = value;
    Changed();
}

void TStatusPanel::SetWidth(int value) {
    // The setters below have no equality check, so every call resends all panels.
    width_ = value;
    Changed();
}

void TStatusPanel::SetStyle(TStatusPanelStyle value) {
    style_ = value;
    Changed();
}

void TStatusPanel::SetBevel(TStatusPanelBevel value) {
    bevel_ = value;
    Changed();
}

void TStatusPanel::SetAlignment(TAlignment value) {
    alignment_ = value;
    Changed();
}

TStatusPanels::TStatusPanels(TStatusBar* statusBar)
    : TCollection(TStatusPanel::StaticClass(), statusBar), statusBar_(statusBar) {}

// ---------------------------------------------------------------------------------------------
// TStatusBar

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner), panels_(std::make_unique<TStatusPanels>(this)) {
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque});
    SetColor(clBtnFace);
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

// Runs before panels_ is destroyed, so the panels that Changed reaches during their destruction
// find no bar.
TStatusBar::~TStatusBar() { panels_->statusBar_ = nullptr; }

void TStatusBar::Publish(TPublisher<TStatusBar>& p) {
    p.Property(L"Align", &TStatusBar::Align, &TStatusBar::SetAlign).Default(alBottom);
    p.Property(L"Panels", &TStatusBar::Panels);
    p.Property(L"SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
    p.Property(L"SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText).Default(L"");
    p.Property(L"SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true);
    p.Event(L"OnDrawPanel", &TStatusBar::OnDrawPanel);
}

void TStatusBar::CreateParams(TCreateParams& params) {
    InitCommonControlClasses(ICC_BAR_CLASSES);
    TWinControl::CreateParams(params);
    CreateSubClass(params, STATUSCLASSNAMEW);
    // The framework places the bar (Align); the control must not move itself.
    params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    // The grip is added only when the root is a different window that already has a handle with
    // WS_THICKFRAME. A root without a window yet gives no grip.
    const TWinControl* root = Root();
    if (sizeGrip_ && root != this && root->HandleAllocated() &&
        (GetWindowLongPtrW(root->HandleIfAllocated(), GWL_STYLE) & WS_THICKFRAME))
        params.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    UpdatePanels();
}

void TStatusBar::SetSimplePanel(bool value) {
    simplePanel_ = value;
    UpdatePanels();
}

void TStatusBar::SetSimpleText(const String& value) {
    simpleText_ = value;
    UpdatePanels();
}

void TStatusBar::SetSizeGrip(bool value) {
    if (sizeGrip_ == value) return;
    sizeGrip_ = value;
    // SBARS_SIZEGRIP is read only when the window is made, so the window is recreated.
    if (HandleAllocated()) RecreateWnd();
}

std::vector<TStatusPanel*> TStatusBar::LivePanels() const {
    std::vector<TStatusPanel*> live;
    for (int i = 0; i < panels_->Count(); ++i)
        if (!panels_->Items(i)->Destroying()) live.push_back(panels_->Items(i));
    return live;
}

// In status bar text, one leading tab centres the text and two right-align it.
static String AlignedPanelText(const String& text, TAlignment alignment) {
    switch (alignment) {
    case taCenter: return L"\t" + text;
    case taRightJustify: return L"\t\t" + text;
    default: return text;
    }
}

// Widths become running right edges, and the last edge is -1 so that part reaches the bar's right
// end. Widths 280 and 50 give edges 280 and 330, which are sent as [280, -1]. With no panels, a
// single part [-1] with empty text is sent.
void TStatusBar::UpdatePanels() {
    if (!HandleAllocated()) return;
    const HWND h = HandleIfAllocated();
    SendMessageW(h, SB_SIMPLE, simplePanel_, 0);
    if (simplePanel_) {
        SendMessageW(h, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(simpleText_.c_str()));
        return;
    }
    const std::vector<TStatusPanel*> live = LivePanels();
    std::vector<int> edges;
    int x = 0;
    for (TStatusPanel* panel : live) edges.push_back(x += panel->Width());
    if (edges.empty()) edges.push_back(-1);
    edges.back() = -1;  // the last panel reaches the right edge
    SendMessageW(h, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    if (live.empty()) SendMessageW(h, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L""));
    for (size_t i = 0; i < live.size(); ++i) {
        TStatusPanel* panel = live[i];
        // The low bits of the flags carry the part index, and the bevel and owner-draw bits are
        // or'ed onto them.
        WPARAM flags = i;
        if (panel->Bevel() == pbNone) flags |= SBT_NOBORDERS;
        if (panel->Bevel() == pbRaised) flags |= SBT_POPOUT;
        if (panel->Style() == psOwnerDraw) {
            // For owner-drawn parts lParam carries the panel pointer; WndProc finds the panel
            // again by itemID.
            SendMessageW(h, SB_SETTEXTW, flags | SBT_OWNERDRAW, reinterpret_cast<LPARAM>(panel));
        } else {
            const String text = AlignedPanelText(panel->Text(), panel->Alignment());
            SendMessageW(h, SB_SETTEXTW, flags, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
}

TRect TStatusBar::PanelRect(int index) {
    RECT r{};
    if (HandleAllocated() && SendMessageW(HandleIfAllocated(), SB_GETRECT, index, reinterpret_cast<LPARAM>(&r)))
        return Rect(r.left, r.top, r.right, r.bottom);
    // An empty rectangle comes back when there is no window or SB_GETRECT fails.
    return TRect{};
}

void TStatusBar::DrawPanel(TStatusPanel* panel, const TRect& rect) {
    if (OnDrawPanel) OnDrawPanel(this, panel, rect);
    else canvas_.FillRect(rect);
}

void TStatusBar::WndProc(TMessage& message) {
    if (message.Msg == CN_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
        const std::vector<TStatusPanel*> live = LivePanels();
        // itemID is the part index. Parts were built from the same LivePanels list, so the indices
        // match. An index beyond the list draws nothing but is still reported as handled.
        if (item->itemID < live.size()) {
            // SavedDCState covers the font and brush changes made on the DC for this drawing.
            SavedDCState saved(item->hDC);
            canvas_.SetHandle(item->hDC);
            canvas_.SetFont(*Font());
            canvas_.Brush().SetColor(Color());
            // The canvas lets go of the borrowed DC both when drawing succeeds and when it throws,
            // so it never keeps a DC after this message.
            try {
                DrawPanel(live[item->itemID],
                          Rect(item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom));
            } catch (...) {
                canvas_.SetHandle(nullptr);
                throw;
            }
            canvas_.SetHandle(nullptr);
        }
        message.Result = TRUE;
        return;
    }
    TWinControl::WndProc(message);
}

// ---------------------------------------------------------------------------------------------
// TProgressBar

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 150, 16); }

void TProgressBar::Publish(TPublisher<TProgressBar>& p) {
    p.Property(L"Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
    p.Property(L"Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
    p.Property(L"Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
    p.Property(L"Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
}

void TProgressBar::CreateParams(TCreateParams& params) {
    InitCommonControlClasses(ICC_PROGRESS_CLASS);
    TWinControl::CreateParams(params);
    CreateSubClass(params, PROGRESS_CLASSW);
}

void TProgressBar::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    // The range and position set before the window existed are pushed to it now.
    ApplyRange();
}

void TProgressBar::ApplyRange() {
    if (!HandleAllocated()) return;
    SendMessageW(HandleIfAllocated(), PBM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    // The position is sent after the range because it depends on the range.
    SendMessageW(HandleIfAllocated(), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}

void TProgressBar::SetMin(int value) {
    min_ = value;
    // Raising Min above Max raises Max with it: with 0..100 and position 50, SetMin(120) gives
    // 120..120 with position 120.
    if (max_ < min_) max_ = min_;
    position_ = std::clamp(position_, min_, max_);
    ApplyRange();
}

void TProgressBar::SetMax(int value) {
    max_ = value;
    // Lowering Max below Min lowers Min with it, and Position is clamped in the same way.
    if (min_ > max_) min_ = max_;
    position_ = std::clamp(position_, min_, max_);
    ApplyRange();
}

int TProgressBar::Position() const { return position_; }

void TProgressBar::SetPosition(int value) {
    // The value is clamped into Min..Max. Without a window it is stored only, and ApplyRange sends
    // it later.
    position_ = std::clamp(value, min_, max_);
    if (HandleAllocated()) SendMessageW(HandleIfAllocated(), PBM_SETPOS, static_cast<WPARAM>(position_), 0);
}
