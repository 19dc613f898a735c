/*
 * Implements TControl, the base of windowed and windowless controls alike. Mouse messages become
 * Click, DblClick, MouseDown, MouseUp and MouseMove and their events. Property setters store the
 * value, then announce it by Perform with a CM_ message, which WndProc turns into a virtual hook
 * such as FontChanged. The inherited properties (ParentColor, ParentFont, ParentShowHint,
 * ParentBiDiMode) copy from parent_, either when switched on or on the matching CM_PARENT message,
 * and a direct set ends the inheritance. A windowless control repaints by invalidating its
 * rectangle in the parent's window and holds the mouse through that window.
 */
#include "framework/controls/ControlBase.h"

#include <algorithm>

#include "framework/controls/ControlInternals.h"
#include "framework/controls/ControlsHost.h"
#include "framework/controls/Menus.h"
#include "framework/controls/WinControl.h"
#include "framework/rtl/Format.h"

// Maps a TCursor to a shared system cursor; crDefault and any cursor not listed give null.
HCURSOR CursorHandle(TCursor cursor) {
    const wchar_t* id = nullptr;
    switch (cursor) {
    case crArrow: id = IDC_ARROW; break;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass: id = IDC_WAIT; break;
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    default: return nullptr;
    }
    return LoadCursorW(nullptr, id);
}

// GetKeyState is negative while the key is held down.
TShiftState KeyboardShiftState() {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

TShiftState MouseShiftState(WPARAM keys) {
    TShiftState s;
    if (keys & MK_SHIFT) s.Include(ssShift);
    if (keys & MK_CONTROL) s.Include(ssCtrl);
    if (keys & MK_LBUTTON) s.Include(ssLeft);
    if (keys & MK_RBUTTON) s.Include(ssRight);
    if (keys & MK_MBUTTON) s.Include(ssMiddle);
    // The mouse key flags carry no Alt bit, so Alt is read from the keyboard state.
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    // Installed before anything can Perform, so every message starts at this class's WndProc.
    WindowProc = TWndMethod(this, &TControl::WndProc);
    // Each font change goes through FontChangedEvent, which decides whether ParentFont stays set.
    font_->OnChange = TNotifyEvent(this, &TControl::FontChangedEvent);
}

using namespace fv_controls;

// Detaches from the popup menu's free notifications and from the parent while the control is still
// whole.
void TControl::BeforeDestruction() {
    if (popupMenu_ != nullptr) popupMenu_->RemoveFreeNotification(this);
    if (parent_ != nullptr) parent_->RemoveControl(this);
    TComponent::BeforeDestruction();
}

TControl::~TControl() {
    // Clears the mouse-over and capture records so they are not left pointing at this control.
    ForgetMouseControl(this);
    if (TControlsHost* host = ControlsHost()) host->ControlDestroying(this);
    // Still parented only when a constructor raised.
    if (parent_ != nullptr) parent_->RemoveControl(this);
}

void TControl::Publish(TPublisher<TControl>& p) {
    p.Property(L"Left", &TControl::Left, &TControl::SetLeft);
    p.Property(L"Top", &TControl::Top, &TControl::SetTop);
    p.Property(L"Width", &TControl::Width, &TControl::SetWidth);
    p.Property(L"Height", &TControl::Height, &TControl::SetHeight);
    p.Property(L"Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
    p.Property(L"Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
    p.Property(L"Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
    p.ColorProperty(L"Color", &TControl::Color, &TControl::SetColor);
    p.Property(L"ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
    p.Property(L"Font", &TControl::Font);
    p.Property(L"ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
    p.Property(L"Hint", &TControl::Hint, &TControl::SetHint).Default(L"");
    p.Property(L"ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
    p.Property(L"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
    p.Property(L"Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
    p.Property(L"PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    p.Event(L"OnClick", &TControl::OnClick);
    p.Event(L"OnDblClick", &TControl::OnDblClick);
    p.Event(L"OnMouseDown", &TControl::OnMouseDown);
    p.Event(L"OnMouseUp", &TControl::OnMouseUp);
    p.Event(L"OnMouseMove", &TControl::OnMouseMove);
}

// Goes through WindowProc, so linked procedures see the message too; the result starts at 0 unless
// a handler sets it.
LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
    TMessage message{msg, wParam, lParam, 0};
    WindowProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message) {
    if (IsMouseClientMessage(message.Msg)) {
        HandleMouseMessage(message);
        return;
    }
    switch (message.Msg) {
    case CM_FONTCHANGED: FontChanged(); return;
    case CM_COLORCHANGED: ColorChanged(); return;
    case CM_PARENTFONTCHANGED:
        // Each CM_PARENT message is ignored unless the matching Parent flag is still set.
        if (parentFont_) SetFontFromParent();
        return;
    case CM_PARENTCOLORCHANGED:
        if (parentColor_) SetColorFromParent();
        return;
    case CM_BIDIMODECHANGED: BiDiModeChanged(); return;
    case CM_PARENTBIDIMODECHANGED:
        if (parentBiDiMode_) SetBiDiModeFromParent();
        return;
    case CM_PARENTSHOWHINTCHANGED:
        if (parentShowHint_ && parent_ != nullptr) showHint_ = parent_->showHint_;
        return;
    // Every point of a control counts as a hit unless a subclass answers otherwise.
    case CM_HITTEST: message.Result = 1; return;
    default: break;
    }
    DefaultHandler(message);
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::HandleMouseMessage(TMessage& message) {
    // A windowed control first hands the message to DefaultHandler, so the window class's
    // procedure sees it before the events run.
    if (windowed_) DefaultHandler(message);
    const int x = message.XPos();
    const int y = message.YPos();
    const TShiftState shift = MouseShiftState(message.WParam);
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Captures the mouse so the button-up arrives even when the button is released outside the
        // control.
        if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
        if (controlStyle_.Contains(csClickEvents)) clicked_ = true;
        if (message.Msg == WM_LBUTTONDBLCLK && controlStyle_.Contains(csDoubleClicks)) DblClick();
        // A double click runs DblClick and then MouseDown with ssDouble added to the shift state.
        MouseDown(mbLeft, message.Msg == WM_LBUTTONDBLCLK ? shift + ssDouble : shift, x, y);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: MouseDown(mbRight, shift, x, y); break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: MouseDown(mbMiddle, shift, x, y); break;
    case WM_LBUTTONUP: {
        SetMouseCapture(false);
        bool click = clicked_;
        clicked_ = false;
        // Click fires only for a press that armed clicked_ and a release inside the client area;
        // with a width of 100, a release at x = 100 is outside.
        if (click && x >= 0 && y >= 0 && x < width_ && y < height_) Click();
        MouseUp(mbLeft, shift, x, y);
        break;
    }
    case WM_RBUTTONUP: MouseUp(mbRight, shift, x, y); break;
    case WM_MBUTTONUP: MouseUp(mbMiddle, shift, x, y); break;
    case WM_MOUSEMOVE: MouseMove(shift, x, y); break;
    default: break;
    }
}

void TControl::SetMouseCapture(bool capture) {
    if (windowed_) {
        HWND h = static_cast<TWinControl*>(this)->HandleIfAllocated();
        if (capture && h) SetCapture(h);
        else if (!capture && h && GetCapture() == h) ReleaseCapture();
        return;
    }
    // A windowless control captures through its parent's window, and CaptureControl records which
    // child owns the capture; only that child releases it.
    if (capture) {
        if (parent_ != nullptr && parent_->HandleAllocated()) {
            SetCaptureControl(this);
            SetCapture(parent_->HandleIfAllocated());
        }
    } else if (CaptureControl() == this) {
        SetCaptureControl(nullptr);
        ReleaseCapture();
    }
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    // Reparenting removes the control from the old parent before inserting it into the new one;
    // passing the current parent does nothing.
    if (parent == this) throw EInvalidOperation(L"A control cannot have itself as its parent");
    if (parent_ != nullptr) parent_->RemoveControl(this);
    if (parent != nullptr) parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* parent) {
    // Null clears the parent; any other component that is not windowed is rejected.
    auto* p = dynamic_cast<TWinControl*>(parent);
    if (parent != nullptr && p == nullptr)
        throw EInvalidOperation(Format(L"%s cannot be the parent of %s", {parent->Name(), Name()}));
    SetParent(p);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Paired with the FreeNotification in SetPopupMenu, this drops the pointer when the menu is
    // freed.
    if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

void TControl::Loaded() { TComponent::Loaded(); }

void TControl::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // Both the old and the new rectangle are invalidated, so the uncovered area and the covered
    // area repaint; an aligned control also makes its parent realign.
    InvalidateBounds(BoundsRect());
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    InvalidateBounds(BoundsRect());
    if (parent_ != nullptr && align_ != alNone) parent_->Realign();
}

void TControl::InvalidateBounds(const TRect& r) {
    // Only windowless, visible controls in a parent with a window paint here; windowed controls
    // repaint their own windows. TRUE also erases the background.
    if (windowed_ || parent_ == nullptr || !parent_->HandleAllocated() || !visible_) return;
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    InvalidateRect(parent_->HandleIfAllocated(), &rc, TRUE);
}

TRect TControl::ClientRect() const { return Rect(0, 0, width_, height_); }

void TControl::SetClientWidth(int value) { SetWidth(value); }
void TControl::SetClientHeight(int value) { SetHeight(value); }

TPoint TControl::ClientOrigin() const {
    // With a window, the system gives the client origin; otherwise the origins are summed up the
    // parent chain. For example, a parent at (100, 200) and left 10, top 5 give (110, 205).
    if (windowed_) {
        HWND h = static_cast<const TWinControl*>(this)->HandleIfAllocated();
        if (h) {
            POINT p{0, 0};
            ::ClientToScreen(h, &p);
            return Point(p.x, p.y);
        }
    }
    if (parent_ == nullptr) return Point(left_, top_);
    TPoint o = parent_->ClientOrigin();
    return Point(o.X + left_, o.Y + top_);
}

TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o = ClientOrigin();
    return Point(p.X + o.X, p.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = ClientOrigin();
    return Point(p.X - o.X, p.Y - o.Y);
}

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    if (parent_ != nullptr) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    // Invalidation runs both before and after the flag changes, and InvalidateBounds does nothing
    // while the control is hidden. The first call therefore clears the area when hiding, and the
    // second paints it when showing.
    if (!windowed_) InvalidateBounds(BoundsRect());
    visible_ = visible;
    if (!windowed_) InvalidateBounds(BoundsRect());
    // A hidden control stops being the control under the mouse.
    if (!visible) ForgetMouseControl(this);
    Perform(CM_VISIBLECHANGED, visible ? 1 : 0);
    if (parent_ != nullptr && align_ != alNone) parent_->Realign();
}

bool TControl::Showing() const { return visible_ && parent_ != nullptr && parent_->Showing(); }

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Perform(CM_ENABLEDCHANGED);
    Invalidate();
}

void TControl::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    // A direct colour ends inheritance from the parent before CM_COLORCHANGED runs.
    parentColor_ = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
    if (value == parentColor_) return;
    parentColor_ = value;
    if (value) SetColorFromParent();
}

void TControl::SetColorFromParent() {
    if (parent_ == nullptr) return;
    // CM_COLORCHANGED is sent only when the colour actually differs; without a parent, nothing
    // changes, not even the flag.
    if (color_ != parent_->color_) {
        color_ = parent_->color_;
        Perform(CM_COLORCHANGED);
    }
    parentColor_ = true;
}

void TControl::SetParentFont(bool value) {
    if (value == parentFont_) return;
    parentFont_ = value;
    if (value) SetFontFromParent();
}

void TControl::SetFontFromParent() {
    if (parent_ == nullptr) return;
    // Marks the Assign so that FontChangedEvent, which the font's change fires, keeps parentFont_;
    // the mark is cleared again if Assign throws.
    fontFromParent_ = true;
    try {
        font_->Assign(*parent_->font_);
    } catch (...) {
        fontFromParent_ = false;
        throw;
    }
    fontFromParent_ = false;
    parentFont_ = true;
}

void TControl::FontChangedEvent(TObject*) {
    // A font change not coming from the parent ends inheritance.
    if (!fontFromParent_) parentFont_ = false;
    Perform(CM_FONTCHANGED);
}

void TControl::FontChanged() { Invalidate(); }

void TControl::ColorChanged() { Invalidate(); }

String TControl::GetText() const { return text_; }

void TControl::SetText(const String& text) {
    if (text == text_) return;
    text_ = text;
    Perform(CM_TEXTCHANGED);
    Invalidate();
}

void TControl::SetShowHint(bool value) {
    // Even setting the current value ends inheritance of ShowHint.
    parentShowHint_ = false;
    if (value == showHint_) return;
    showHint_ = value;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool value) {
    parentShowHint_ = value;
    // Copies the parent's value but sends no CM_SHOWHINTCHANGED.
    if (value && parent_ != nullptr) showHint_ = parent_->showHint_;
}

void TControl::SetBiDiMode(TBiDiMode value) {
    parentBiDiMode_ = false;
    if (value == bidiMode_) return;
    bidiMode_ = value;
    Perform(CM_BIDIMODECHANGED);
}

void TControl::SetParentBiDiMode(bool value) {
    if (value == parentBiDiMode_) return;
    parentBiDiMode_ = value;
    if (value) SetBiDiModeFromParent();
}

void TControl::SetBiDiModeFromParent() {
    if (parent_ == nullptr) return;
    if (bidiMode_ != parent_->bidiMode_) {
        bidiMode_ = parent_->bidiMode_;
        Perform(CM_BIDIMODECHANGED);
    }
    parentBiDiMode_ = true;
}

void TControl::BiDiModeChanged() { Invalidate(); }

void TControl::SetCursor(TCursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    if (menu == popupMenu_) return;
    if (popupMenu_ != nullptr) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = menu;
    if (menu != nullptr) menu->FreeNotification(this);
}

// A windowless control has no window of its own, so it lives in its parent's.
HWND TControl::ContainingWindow() const { return parent_ != nullptr ? parent_->HandleIfAllocated() : nullptr; }

void TControl::Invalidate() { InvalidateBounds(BoundsRect()); }

void TControl::Update() {
    if (parent_ != nullptr) parent_->Update();
}

void TControl::BringToFront() {
    if (parent_ == nullptr) return;
    // Moves the control to the end of its parent's controls_ list. A windowed control that has a
    // window is also raised in the system's window order, then the area is repainted.
    auto& list = parent_->controls_;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    if (windowed_ && static_cast<TWinControl*>(this)->HandleAllocated())
        SetWindowPos(static_cast<TWinControl*>(this)->HandleIfAllocated(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}

void TControl::SendToBack() {
    if (parent_ == nullptr) return;
    // The mirror of BringToFront: the control moves to the front of its parent's controls_ list
    // and, if it has a window, to the bottom of the window order.
    auto& list = parent_->controls_;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
    if (windowed_ && static_cast<TWinControl*>(this)->HandleAllocated())
        SetWindowPos(static_cast<TWinControl*>(this)->HandleIfAllocated(), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
}
