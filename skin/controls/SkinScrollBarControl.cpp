/*
 * TSkinScControl skins a stand-alone scroll-bar control by laying one TWScrollbar panel of kind
 * kScrollPanelControl over it. InitControl goes through InitScControl, AfterProc keeps the panel
 * over the control as it moves, repaints, scrolls or changes visibility, and FreePanels, which the
 * destructor calls, lets the panel go through FreeScrollPanel.
 */
#include "skin/controls/SkinScrollBarControl.h"

#include "framework/controls/Messages.h"

TSkinScControl::~TSkinScControl() { FreePanels(); }

void TSkinScControl::InitControl(TSkinControlList* form, TSkinData* skinData, bool, TCanvas* canvas) {
    InitScControl(dynamic_cast<TControl*>(Owner()), skinData, form, canvas);
}

void TSkinScControl::InitScControl(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    // When the skin does not take the control, no panel is made and Bar stays null.
    if (!AttachToOwner(control, skinData, form, canvas)) return;
    Bar = new TWScrollbar(this);
    Bar->SetShowHint(Control()->ShowHint());
    Bar->SetHint(Control()->Hint());
    Bar->Attach(this, Control(), kScrollPanelControl);
    // Attach lays the panel over the control and shows it, so a control that is hidden has to hide
    // its panel here.
    if (!Control()->Visible()) Bar->HidePanel();
}

void TSkinScControl::FreePanels() { FreeScrollPanel(Bar); }

void TSkinScControl::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_WINDOWPOSCHANGED:
        if (Bar != nullptr) Bar->Reposition(Handle());
        return;
    case WM_NCPAINT:
        // The skin takes the control's current window before the panel is laid over it again.
        if (auto* window = dynamic_cast<TWinControl*>(Control())) SetHandle(window->HandleIfAllocated());
        if (Bar != nullptr) Bar->Reposition(Handle());
        return;
    case SBM_SETSCROLLINFO:
    case CN_VSCROLL:
        if (Bar != nullptr) Bar->Invalidate();
        return;
    case CM_VISIBLECHANGED:
        if (Bar == nullptr || Control() == nullptr) return;
        if (Control()->Visible()) Bar->Reposition(Handle());
        else Bar->HidePanel();
        return;
    default: TSkinControl::AfterProc(message);
    }
}

// The panel draws the bar itself, so painting the control only asks the panel to repaint.
void TSkinScControl::PaintControl(HDC, const TRect&) {
    if (Bar != nullptr) Bar->Invalidate();
}
