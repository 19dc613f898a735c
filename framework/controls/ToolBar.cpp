/*
 * Lays out and paints tool buttons on a bar that wraps them into rows. A button finds its bar
 * through Parent, and changes to its style or visibility ask the bar to run LayoutButtons; the bar
 * also runs it on control-list changes and on alignment. The bar's Paint runs OnCustomDraw and
 * stores the result in buttonsDefaultDraw_, which each button reads, together with
 * OnCustomDrawButton, when it paints. Check buttons with Grouping form radio-like groups of
 * adjacent siblings. Menu items, menus and image lists are watched through free notification, so
 * freed ones are dropped.
 */
#include "framework/controls/ToolBar.h"

#include <algorithm>

#include "framework/controls/Menus.h"

namespace {

// A separator takes this width in the layout, whatever its own Width is.
constexpr int SeparatorWidth = 8;

// Draws a one-pixel bevel whose last point ends at r.Left - 1, because GDI polylines leave out
// their end pixel.
void Edge(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight) {
    canvas.Pen().SetColor(topLeft);
    canvas.Polyline({Point(r.Left, r.Bottom - 1), Point(r.Left, r.Top), Point(r.Right - 1, r.Top)});
    canvas.Pen().SetColor(bottomRight);
    canvas.Polyline({Point(r.Right - 1, r.Top), Point(r.Right - 1, r.Bottom - 1), Point(r.Left - 1, r.Bottom - 1)});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TToolButton

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks});
    SetBounds(0, 0, 23, 22);
}

// Removes the free-notification link so the menu item keeps no pointer back to this button.
TToolButton::~TToolButton() { SetMenuItem(nullptr); }

void TToolButton::SetMenuItem(TMenuItem* item) {
    if (item == menuItem_) return;
    // The link moves from the old item to the new one so that Notification can clear menuItem_
    // when the item is freed.
    if (menuItem_ != nullptr) menuItem_->RemoveFreeNotification(this);
    menuItem_ = item;
    if (menuItem_ != nullptr) menuItem_->FreeNotification(this);
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == menuItem_) menuItem_ = nullptr;
}

void TToolButton::Publish(TPublisher<TToolButton>& p) {
    p.Property(L"MenuItem", &TToolButton::MenuItem, &TToolButton::SetMenuItem);
    p.Property(L"Style", &TToolButton::Style, &TToolButton::SetStyle).Default(tbsButton);
    p.Property(L"Grouping", &TToolButton::Grouping, &TToolButton::SetGrouping).Default(false);
    p.Property(L"Down", &TToolButton::Down, &TToolButton::SetDown).Default(false);
    p.Property(L"ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex).Default(-1);
}

// Returns null when the parent is not a TToolBar. Layout is then skipped, and Paint draws with
// default drawing and no images, showing an edge only while the button is hot.
TToolBar* TToolButton::ToolBar() const { return dynamic_cast<TToolBar*>(Parent()); }

void TToolButton::SetStyle(TToolButtonStyle value) {
    if (value == style_) return;
    style_ = value;
    if (TToolBar* bar = ToolBar()) bar->LayoutButtons();
    Invalidate();
}

void TToolButton::SetVisible(bool visible) {
    TGraphicControl::SetVisible(visible);
    if (TToolBar* bar = ToolBar()) bar->LayoutButtons();
}

void TToolButton::SetImageIndex(int value) {
    imageIndex_ = value;
    Invalidate();
}

std::vector<TToolButton*> TToolButton::Group() const {
    std::vector<TToolButton*> group;
    TWinControl* parent = Parent();
    // Only grouped check buttons have a group, and any other button gets an empty list.
    if (parent == nullptr || style_ != tbsCheck || !grouping_) return group;
    int self = -1;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (parent->Controls(i) == this) self = i;
    // Returns the sibling at i if it is a grouped check button, and null otherwise.
    const auto member = [&](int i) {
        auto* button = dynamic_cast<TToolButton*>(parent->Controls(i));
        return button != nullptr && button->style_ == tbsCheck && button->grouping_ ? button : nullptr;
    };
    // The group is the unbroken run of such siblings around this button: walk back to its start,
    // then forward until a non-member. For controls [grouped check, grouped check, separator,
    // grouped check] with this button at 1, first is 0 and the group is {0,1}, while the button at
    // 3 forms a group of its own.
    int first = self;
    while (first > 0 && member(first - 1)) --first;
    for (int i = first; i < parent->ControlCount() && member(i); ++i) group.push_back(member(i));
    return group;
}

void TToolButton::SetDown(bool value) {
    if (value == down_) return;
    down_ = value;
    // Only going down releases the others in the group. They are changed directly rather than
    // through SetDown, so this does not recurse.
    if (down_)
        for (TToolButton* other : Group())
            if (other != this && other->down_) {
                other->down_ = false;
                other->Invalidate();
            }
    Invalidate();
}

void TToolButton::Click() {
    if (style_ == tbsSeparator) return;
    // A grouped check button only goes down when clicked, like a radio button, while an ungrouped
    // one toggles.
    if (style_ == tbsCheck) SetDown(grouping_ ? true : !down_);
    TGraphicControl::Click();
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Separators never sink under the mouse.
    if (press_.MouseDown(button, Enabled() && style_ != tbsSeparator)) Invalidate();
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TToolButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (press_.MouseUp()) Invalidate();
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TToolButton::WndProc(TMessage& message) {
    if (press_.Follow(message.Msg, Enabled(), Enabled() && style_ != tbsSeparator)) Invalidate();
    TGraphicControl::WndProc(message);
}

TCustomDrawState TToolButton::CustomDrawState() const {
    TCustomDrawState state;
    // Builds the state handed to OnCustomDrawButton, with cdsDefault set only when no other flag
    // applies.
    if (!Enabled()) state.Include(cdsDisabled).Include(cdsGrayed);
    if (press_.Sunken()) state.Include(cdsSelected);
    if (down_) state.Include(cdsChecked);
    if (press_.Hot()) state.Include(cdsHot);
    if (state.Empty()) state.Include(cdsDefault);
    return state;
}

void TToolButton::Paint() {
    TCanvas& canvas = Canvas();
    const TRect r = ClientRect();
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(r);
    if (style_ == tbsSeparator) {
        // A separator is a two-pixel etched vertical line, shadow then highlight, inset two pixels
        // at the top and bottom. A width of 8 gives x = 3, with lines at 3 and 4.
        const int x = r.Width() / 2 - 1;
        Edge(canvas, Rect(x, r.Top + 2, x + 2, r.Bottom - 2), clBtnShadow, clBtnHighlight);
        return;
    }
    TToolBar* bar = ToolBar();
    // Starts from the bar's last OnCustomDraw result, which OnCustomDrawButton may change by
    // reference. False leaves only the face fill.
    bool defaultDraw = bar == nullptr || bar->ButtonsDefaultDraw();
    if (bar != nullptr && bar->OnCustomDrawButton) bar->OnCustomDrawButton(bar, this, CustomDrawState(), defaultDraw);
    if (!defaultDraw) return;
    const bool sunken = down_ || press_.Sunken();
    // The lighter face shows only while the down button is neither being pressed nor under the
    // mouse.
    if (down_ && !press_.Pressed() && !press_.Hot()) {
        // A button that stays down is drawn on a lighter, checked face.
        canvas.Brush().SetColor(clBtnHighlight);
        canvas.FillRect(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
    }
    // A button that is down or pressed is sunken. Otherwise a raised edge shows while the button
    // is hot, and always on a non-flat bar.
    if (sunken)
        Edge(canvas, r, clBtnShadow, clBtnHighlight);
    else if (press_.Hot() || (bar != nullptr && !bar->Flat()))
        Edge(canvas, r, clBtnHighlight, clBtnShadow);
    TImageList* images = bar != nullptr ? bar->Images() : nullptr;
    if (images != nullptr) {
        const int offset = sunken ? 1 : 0;
        // The image is centred and nudged one pixel down and right when sunken. A 23x22 button
        // with 16x16 images draws at (3,3), or at (4,4) when sunken.
        images->Draw(canvas, (r.Width() - images->Width()) / 2 + offset, (r.Height() - images->Height()) / 2 + offset,
                     imageIndex_, Enabled());
    }
}

// ---------------------------------------------------------------------------------------------
// TToolBar

TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks});
    SetBounds(0, 0, 150, 29);
    SetColor(clBtnFace);
    // A new bar docks to the top of its parent.
    SetAlign(alTop);
}

TToolBar::~TToolBar() {
    // Removing the image list's and menu's free notifications leaves neither one pointing at the
    // destroyed bar.
    if (images_ != nullptr) images_->RemoveFreeNotification(this);
    SetMenu(nullptr);
}

void TToolBar::SetMenu(TMainMenu* menu) {
    if (menu == menu_) return;
    if (menu_ != nullptr) menu_->RemoveFreeNotification(this);
    menu_ = menu;
    if (menu_ != nullptr) menu_->FreeNotification(this);
}

void TToolBar::Publish(TPublisher<TToolBar>& p) {
    p.Property(L"Images", &TToolBar::Images, &TToolBar::SetImages);
    p.Property(L"Menu", &TToolBar::Menu, &TToolBar::SetMenu);
    p.Property(L"ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth).Default(23);
    p.Property(L"ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight).Default(22);
    p.Property(L"Flat", &TToolBar::Flat, &TToolBar::SetFlat).Default(true);
    p.Event(L"OnCustomDraw", &TToolBar::OnCustomDraw);
    p.Event(L"OnCustomDrawButton", &TToolBar::OnCustomDrawButton);
}

void TToolBar::SetFlat(bool value) {
    if (value == flat_) return;
    flat_ = value;
    Invalidate();
    // Buttons read Flat when they paint, so every child is invalidated as well.
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
}

void TToolBar::SetImages(TImageList* images) {
    if (images == images_) return;
    if (images_ != nullptr) images_->RemoveFreeNotification(this);
    images_ = images;
    if (images_ != nullptr) images_->FreeNotification(this);
    Invalidate();
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->Invalidate();
}

void TToolBar::SetButtonWidth(int value) {
    // Clamped to at least 1, so the layout never gets a width below one pixel.
    buttonWidth_ = std::max(value, 1);
    LayoutButtons();
}

void TToolBar::SetButtonHeight(int value) {
    buttonHeight_ = std::max(value, 1);
    // The bar's height is the button height plus the 7-pixel margin LayoutButtons uses for one
    // row, so 22 gives the default 29.
    SetHeight(buttonHeight_ + 7);
    LayoutButtons();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == opRemove && component == images_) images_ = nullptr;
    if (operation == opRemove && component == menu_) menu_ = nullptr;
}

void TToolBar::LayoutButtons() {
    // layingOut_ makes a nested call return at once while a layout is running.
    if (layingOut_) return;
    layingOut_ = true;
    // A control that would run past the bar's right end starts a new row; the bar grows to its
    // rows, so that a narrow window still shows every button.
    const int right = ClientWidth();
    int x = 2, y = 2, rows = 1;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* child = Controls(i);
        if (!child->Visible()) continue;
        // Non-button children keep their own width, tool buttons take ButtonWidth and separators
        // take SeparatorWidth. Every child takes ButtonHeight.
        int width = child->Width();
        if (auto* button = dynamic_cast<TToolButton*>(child))
            width = button->Style() == tbsSeparator ? SeparatorWidth : buttonWidth_;
        // The x > 2 test keeps a control wider than the bar on the row it starts. With right at 60
        // and width 23, buttons sit at x 2 and 25, and the third would end at 71, so it moves to x
        // 2 on the next row.
        if (x > 2 && x + width > right) {
            x = 2;
            y += buttonHeight_;
            ++rows;
        }
        child->SetBounds(x, y, width, buttonHeight_);
        x += width;
    }
    // The height follows the row count, so two rows of 22 give 51.
    const int height = rows * buttonHeight_ + 7;
    if (Height() != height) SetHeight(height);
    layingOut_ = false;
}

void TToolBar::WndProc(TMessage& message) {
    TCustomControl::WndProc(message);
    // The buttons are laid out again after the base class has updated the child list.
    if (message.Msg == CM_CONTROLLISTCHANGE) LayoutButtons();
}

void TToolBar::AlignControls(TRect& rect) {
    TCustomControl::AlignControls(rect);
    LayoutButtons();
}

void TToolBar::Paint() {
    TCanvas& canvas = Canvas();
    const TRect r = ClientRect();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(r);
    bool defaultDraw = true;
    if (OnCustomDraw) OnCustomDraw(this, r, defaultDraw);
    // The buttons read this value through ButtonsDefaultDraw when they paint.
    buttonsDefaultDraw_ = defaultDraw;
    if (!defaultDraw) return;
    // An etched line under the buttons parts the bar from what lies below.
    canvas.Pen().SetColor(clBtnShadow);
    // Shadow on the second-last pixel row and highlight on the last sit inside the margin left
    // below the last row of buttons.
    canvas.MoveTo(r.Left, r.Bottom - 2);
    canvas.LineTo(r.Right, r.Bottom - 2);
    canvas.Pen().SetColor(clBtnHighlight);
    canvas.MoveTo(r.Left, r.Bottom - 1);
    canvas.LineTo(r.Right, r.Bottom - 1);
}
