/*
 * Wraps the system COMBOBOX window. The control keeps the items, the selected index and the text
 * itself, and copies them into the window when the window is created (CreateHandleDone) and each
 * time the list changes (ItemsChanged, then FillWindow). While a window exists, ItemIndex is read
 * back from it; before that, itemIndex_ and text_ hold the state. The window's notifications
 * arrive as reflected CN_COMMAND messages and become OnSelect, OnChange, OnDropDown and OnCloseUp.
 * The filling_ flag silences those notifications while FillWindow rebuilds the list.
 */
#include "framework/controls/ComboBox.h"

#include <algorithm>

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner), items_(std::make_unique<TStringList>()) {
    SetControlStyle(TControlStyle{csDoubleClicks});
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetColor(clWindow);
    // Every edit to the string list refills the window and puts the selection and typed text back.
    items_->OnChange = [this](TObject* sender) { ItemsChanged(sender); };
}

// Unhooked before items_ is released, so nothing the list does from here on reaches ItemsChanged
// on a combo being destroyed.
TComboBox::~TComboBox() { items_->OnChange = nullptr; }

void TComboBox::Publish(TPublisher<TComboBox>& p) {
    p.Property(L"Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown);
    p.Property(L"DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8);
    p.Property(L"MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength).Default(0);
    p.Property(L"Text", &TControl::Text, &TControl::SetText);
    p.Property(L"Items", &TComboBox::Items);
    p.Property(L"ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex).Default(-1);
    p.Event(L"OnChange", &TComboBox::OnChange);
    p.Event(L"OnSelect", &TComboBox::OnSelect);
    p.Event(L"OnDropDown", &TComboBox::OnDropDown);
    p.Event(L"OnCloseUp", &TComboBox::OnCloseUp);
}

void TComboBox::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    CreateSubClass(params, L"COMBOBOX");
    // CBS_AUTOHSCROLL lets the field scroll sideways once the text is wider than it. The switch
    // below adds exactly one kind bit for the three styles.
    params.Style |= WS_VSCROLL | WS_TABSTOP | CBS_AUTOHSCROLL;
    switch (style_) {
    case csDropDown: params.Style |= CBS_DROPDOWN; break;
    case csSimple: params.Style |= CBS_SIMPLE; break;
    case csDropDownList: params.Style |= CBS_DROPDOWNLIST; break;
    }
}

void TComboBox::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    const HWND h = HandleIfAllocated();
    FillWindow();
    // The system treats a limit of 0 as its own maximum, so the default MaxLength of 0 sets no
    // practical limit.
    SendMessageW(h, CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    // Puts back what was kept while there was no window. A selected index wins. Otherwise the
    // stored text goes into the field, except in drop-down-list style, whose field can only show
    // an item.
    if (itemIndex_ >= 0) SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
    else if (style_ != csDropDownList) SetWindowTextW(h, text_.c_str());
    // Applied again now that the window can report its item height, so the dropped list gets its
    // height.
    SetBounds(Left(), Top(), Width(), Height());
}

// The window of a drop-down combo is as tall as the field plus its dropped list.
void TComboBox::SetBounds(int left, int top, int width, int height) {
    TWinControl::SetBounds(left, top, width, height);
    const HWND h = HandleIfAllocated();
    // A simple combo shows its list all the time, so its window keeps exactly the height it was
    // given.
    if (h == nullptr || style_ == csSimple) return;
    const int itemHeight = static_cast<int>(SendMessageW(h, CB_GETITEMHEIGHT, 0, 0));
    // For example, a height of 21, a DropDownCount of 8 and an item height of 16 give a window 21
    // + 128 + 2 = 151 high. The max guards against an item height of 0 or -1.
    SetWindowPos(h, nullptr, 0, 0, width, height + dropDownCount_ * std::max(itemHeight, 1) + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TComboBox::FillWindow() {
    const HWND h = HandleIfAllocated();
    if (h == nullptr) return;
    // Lets WndProc drop any CN_COMMAND raised while the list is reset and refilled, so a rebuild
    // fires no OnChange or OnSelect.
    filling_ = true;
    SendMessageW(h, CB_RESETCONTENT, 0, 0);
    // CreateParams never adds CBS_SORT, so window indices stay equal to items_ indices.
    for (int i = 0; i < items_->Count(); ++i)
        SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items_->Get(i).c_str()));
    filling_ = false;
}

void TComboBox::ItemsChanged(TObject*) {
    // Both values are read before the refill, because resetting the content clears the selection
    // and the field.
    const int index = ItemIndex();
    const String text = style_ == csDropDownList ? String() : GetText();
    FillWindow();
    // The old index is kept only if it still exists. For example, index 3 after the list shrinks
    // to 2 items becomes -1.
    SetItemIndex(index < items_->Count() ? index : -1);
    // Restored after SetItemIndex, because selecting -1 also clears the field; text the user typed
    // survives the list change.
    if (style_ != csDropDownList && HandleAllocated()) SetWindowTextW(HandleIfAllocated(), text.c_str());
}

int TComboBox::ItemIndex() const {
    // Once the window exists it is authoritative; CB_GETCURSEL answers CB_ERR (-1) when nothing is
    // selected, which matches the -1 convention.
    if (HandleAllocated()) return static_cast<int>(SendMessageW(HandleIfAllocated(), CB_GETCURSEL, 0, 0));
    return itemIndex_;
}

void TComboBox::SetItemIndex(int value) {
    // Any out-of-range value collapses to -1; for example, 5 with 3 items selects nothing.
    if (value < -1 || value >= items_->Count()) value = -1;
    itemIndex_ = value;
    if (HandleAllocated()) SendMessageW(HandleIfAllocated(), CB_SETCURSEL, static_cast<WPARAM>(value), 0);
    else if (style_ != csDropDownList) text_ = value >= 0 ? items_->Get(value) : String();
}

void TComboBox::SetStyle(TComboBoxStyle value) {
    if (style_ == value) return;
    style_ = value;
    // The style bits are read only in CreateParams, so a live window has to be recreated to take a
    // new style.
    if (HandleAllocated()) RecreateWnd();
}

void TComboBox::SetDropDownCount(int value) {
    // Clamped to at least one item; SetBounds then resizes a live window to the new list height.
    dropDownCount_ = std::max(value, 1);
    SetBounds(Left(), Top(), Width(), Height());
}

void TComboBox::SetMaxLength(int value) {
    maxLength_ = std::max(value, 0);
    if (HandleAllocated()) SendMessageW(HandleIfAllocated(), CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

bool TComboBox::DroppedDown() const {
    // Answers false without a window instead of creating one just to ask.
    return HandleAllocated() && SendMessageW(HandleIfAllocated(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// Handle() creates the window first if it does not exist yet.
void TComboBox::SetDroppedDown(bool value) { SendMessageW(Handle(), CB_SHOWDROPDOWN, value, 0); }

String TComboBox::GetText() const {
    if (style_ == csDropDownList) {
        const int index = ItemIndex();
        return index >= 0 && index < items_->Count() ? items_->Get(index) : String();
    }
    return TWinControl::GetText();
}

void TComboBox::SetText(const String& text) {
    if (style_ == csDropDownList) {
        int index = -1;
        // Selects the first item equal to the text; the loop stops at that match. For example,
        // with items a, b, a, the text "a" gives index 0, and a text that matches no item clears
        // the selection.
        for (int i = 0; i < items_->Count() && index < 0; ++i)
            if (items_->Get(i) == text) index = i;
        SetItemIndex(index);
        return;
    }
    TWinControl::SetText(text);
}

void TComboBox::Change() { OnChange(this); }

void TComboBox::WndProc(TMessage& message) {
    switch (message.Msg) {
    case CN_COMMAND:
        // Notifications raised by FillWindow's own reset and add calls are ignored.
        if (filling_) return;
        switch (message.WParamHi()) {
        case CBN_SELCHANGE:
            // Keeps itemIndex_ in step with the window, so CreateHandleDone can restore this
            // selection in a recreated window.
            itemIndex_ = ItemIndex();
            Click();
            // An assigned OnSelect takes the place of OnChange for a list selection; OnChange
            // still fires for typed edits.
            if (OnSelect) OnSelect(this);
            else Change();
            return;
        case CBN_EDITCHANGE: Change(); return;
        case CBN_DROPDOWN: OnDropDown(this); return;
        case CBN_CLOSEUP: OnCloseUp(this); return;
        default: break;
        }
        break;
    // The field and the dropped list ask the combo itself for their colours.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
        // The field's device context arrives in WParam; the colours are set on it and the returned
        // brush paints its background.
        const HDC dc = reinterpret_cast<HDC>(message.WParam);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        SetBkColor(dc, ColorToRGB(Color()));
        message.Result = reinterpret_cast<LRESULT>(BackgroundBrush());
        return;
    }
    default: break;
    }
    TWinControl::WndProc(message);
}
