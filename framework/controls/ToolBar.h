// A tool bar: a strip of flat tool buttons laid out left to right, wrapping into further rows
// where the bar is too narrow for them, each showing an image of the bar's image list. A check
// button stays down after a click; grouped check buttons next to each other behave like radio
// buttons (one of them down). Separators only leave a gap. Other controls put on the bar (a speed
// button, say) follow the buttons.
//
// Custom drawing: each paint of the bar fills its background, then OnCustomDraw may draw over it
// (clearing DefaultDraw leaves out the bar's own edge and the buttons' default drawing of that
// paint); each button's paint fills its face, then OnCustomDrawButton may draw over it with the
// button's state (clearing DefaultDraw leaves out its edges and image). A flat bar's buttons show
// no edge until the mouse is over them (a bar is flat unless told otherwise); a bar that is not
// flat raises its resting buttons.
#pragma once

#include "framework/controls/Control.h"
#include "framework/controls/PressTracker.h"
#include "framework/graphics/ImageList.h"

class TMainMenu;
class TMenuItem;

FV_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsSeparator)
// A tool button's state as a custom drawing sees it. cdsSelected: pressed (the mouse button is down
// over it); cdsChecked: a check button that is down; cdsHot: the mouse is over it; cdsDisabled and
// cdsGrayed: not enabled; cdsDefault: enabled and in none of the other states. A tool button never
// has the focus, so cdsFocused stays out; cdsMarked and cdsIndeterminate are never set.
FV_ENUM(TCustomDrawStateItem, cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot,
        cdsMarked, cdsIndeterminate)
using TCustomDrawState = TSet<TCustomDrawStateItem>;

class TToolBar;
class TToolButton;

using TTBCustomDrawEvent = TMethod<void(TToolBar* Sender, const TRect& ARect, bool& DefaultDraw)>;
using TTBCustomDrawBtnEvent =
    TMethod<void(TToolBar* Sender, TToolButton* Button, TCustomDrawState State, bool& DefaultDraw)>;

class TToolButton : public TGraphicControl {
    FV_CLASS(TToolButton, TGraphicControl)
public:
    explicit TToolButton(TComponent* owner);
    ~TToolButton() override;
    static void Publish(TPublisher<TToolButton>& p);

    TToolButtonStyle Style() const { return style_; }
    void SetStyle(TToolButtonStyle value);
    // With tbsCheck: the neighbouring grouped check buttons are a radio group.
    bool Grouping() const { return grouping_; }
    void SetGrouping(bool value) { grouping_ = value; }
    bool Down() const { return down_; }
    // Putting a grouped button down lets the others of its group up.
    void SetDown(bool value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    // The menu item the button stands for (null when none); forgotten when the item is freed.
    TMenuItem* MenuItem() const { return menuItem_; }
    void SetMenuItem(TMenuItem* item);
    TToolBar* ToolBar() const;
    // Whether the mouse is over the button (it is drawn raised then).
    bool Hot() const { return press_.Hot(); }
    // The state a custom drawing of the button sees now.
    TCustomDrawState CustomDrawState() const;

    void SetVisible(bool visible) override;
    void Click() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void WndProc(TMessage& message) override;

protected:
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    // The grouped check buttons next to this one on the bar, this one included.
    std::vector<TToolButton*> Group() const;

    TMenuItem* menuItem_ = nullptr;
    TToolButtonStyle style_ = tbsButton;
    bool grouping_ = false;
    bool down_ = false;
    int imageIndex_ = -1;
    TPressTracker press_;
};

class TToolBar : public TCustomControl {
    FV_CLASS(TToolBar, TCustomControl)
public:
    explicit TToolBar(TComponent* owner);
    ~TToolBar() override;
    static void Publish(TPublisher<TToolBar>& p);

    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    // The menu whose items the bar stands for (null when none); forgotten when the menu is freed.
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int value);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int value);
    // Places the children left to right in the order they were put on the bar, in as many rows
    // as the bar's width needs, and sizes the bar to them.
    void LayoutButtons();
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    // Whether the buttons draw themselves in the paint under way (OnCustomDraw may say no).
    bool ButtonsDefaultDraw() const { return buttonsDefaultDraw_; }

    TTBCustomDrawEvent OnCustomDraw;
    TTBCustomDrawBtnEvent OnCustomDrawButton;

    void WndProc(TMessage& message) override;

protected:
    void AlignControls(TRect& rect) override;
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TImageList* images_ = nullptr;
    TMainMenu* menu_ = nullptr;
    int buttonWidth_ = 23;
    int buttonHeight_ = 22;
    bool layingOut_ = false;
    bool flat_ = true;
    bool buttonsDefaultDraw_ = true;
};
