// The skin's drawing on a skinned window's tool bars (TSkinForm owns one): its gradient behind a
// bar and its button faces under the bar's buttons, through the bar's custom-draw events, on the
// bars that have no handlers of their own there.
#pragma once

#include <vector>

#include "framework/classes/Component.h"
#include "framework/controls/ToolBar.h"
#include "skin/drawing/SkinPrimitives.h"

class TSkinForm;

class TSkinToolBars : public TComponent {
    FV_CLASS(TSkinToolBars, TComponent)
public:
    explicit TSkinToolBars(TSkinForm& form);
    ~TSkinToolBars() override;

    // The skin's custom-draw handlers on bar where it has none of its own; ClearHandlers takes
    // them all back (the window's control skins go).
    void SetHandlers(TToolBar& bar);
    void ClearHandlers();

    // The handlers. The skin's gradient over the bar, unless the skin keeps tool bars' own
    // background (xoToolbarBK).
    void BarCustomDraw(TToolBar* sender, const TRect& rect, bool& defaultDraw);
    // The skin's button face under a pressed, hot or resting button; the button's own drawing
    // goes on over it.
    void ButtonCustomDraw(TToolBar* sender, TToolButton* button, TCustomDrawState state, bool& defaultDraw);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TSkinForm& form_;
    std::vector<TToolBar*> bars_;  // those given the skin's handlers
    TSkinComposeScratch scratch_;  // the buttons' faces are composed in it
};
