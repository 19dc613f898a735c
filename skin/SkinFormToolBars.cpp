// TSkinForm's tool bars: the skin's gradient behind them and its button faces under their
// buttons, through the tool bar's custom drawing.
#include <algorithm>
#include <utility>

#include "framework/controls/ToolBar.h"
#include "skin/SkinData.h"
#include "skin/SkinForm.h"
#include "skin/SkinPrimitives.h"

namespace {

// The [Buttons] frame under a tool button in state, 0 for none: pressed 2, hot (or focused) 4,
// a resting enabled button 1; a checked or disabled button keeps its own face.
int ToolButtonFrame(TCustomDrawState state) {
    // The checks run in order, so a pressed button that is also hot gets frame 2, and a focused
    // one gets 4 even when it is disabled.
    if (state.Contains(cdsSelected)) return 2;
    if (state.Contains(cdsFocused) || state.Contains(cdsHot)) return 4;
    // Without cdsDefault, a button that is neither pressed nor hot gets 0 and is not drawn over.
    if (state.Contains(cdsDefault) && !state.Contains(cdsGrayed) && !state.Contains(cdsDisabled)) return 1;
    return 0;
}

}  // namespace

// Installs each handler only where the bar has none. A bar that already had both of its own is not
// registered, so ClearToolBarHandlers never touches it. A new bar is registered once and watched
// for its freeing; it and each of its child controls is then repainted.
void TSkinForm::SetToolBarHandlers(TToolBar& bar) {
    const TTBCustomDrawEvent background(this, &TSkinForm::ToolBarCustomDraw);
    const TTBCustomDrawBtnEvent button(this, &TSkinForm::ToolButtonCustomDraw);
    bool changed = false;
    if (!bar.OnCustomDraw) {
        bar.OnCustomDraw = background;
        changed = true;
    }
    if (!bar.OnCustomDrawButton) {
        bar.OnCustomDrawButton = button;
        changed = true;
    }
    if (!changed || std::find(toolBars_.begin(), toolBars_.end(), &bar) != toolBars_.end()) return;
    toolBars_.push_back(&bar);
    bar.FreeNotification(this);
    bar.Invalidate();
    for (int i = 0; i < bar.ControlCount(); ++i) bar.Controls(i)->Invalidate();
}

void TSkinForm::ClearToolBarHandlers() {
    const TTBCustomDrawEvent background(this, &TSkinForm::ToolBarCustomDraw);
    const TTBCustomDrawBtnEvent button(this, &TSkinForm::ToolButtonCustomDraw);
    // std::exchange empties the list before the loop. Only handlers that still equal this form's
    // are removed, so one another party set since then is kept.
    for (TToolBar* bar : std::exchange(toolBars_, {})) {
        if (bar->OnCustomDraw == background) bar->OnCustomDraw = nullptr;
        if (bar->OnCustomDrawButton == button) bar->OnCustomDrawButton = nullptr;
        bar->RemoveFreeNotification(this);
    }
}

void TSkinForm::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Drops a freed bar, so ClearToolBarHandlers never reaches a freed bar.
    if (operation == opRemove) std::erase(toolBars_, component);
}

// Stretches the whole gradient bitmap over rect with COLORONCOLOR and then restores the previous
// mode. Nothing is drawn when xoToolbarBK is set or when the gradient is empty.
void TSkinForm::ToolBarCustomDraw(TToolBar* sender, const TRect& rect, bool&) {
    if (sender == nullptr || skinData_ == nullptr || skinData_->Options().Contains(xoToolbarBK)) return;
    TBitmap& gradient = skinData_->Elements().Images(skinData_->Elements().ToolbarGradient).Bitmap;
    if (gradient.Empty()) return;
    HDC dc = sender->Canvas().Handle();
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), gradient.Canvas().Handle(), 0, 0, gradient.Width(),
               gradient.Height(), SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}

// Runs only while skinState_ is ssRunning. The font colour for the chosen frame is set before the
// face is drawn, from the matching Colour2 field of the Buttons element when it has one.
void TSkinForm::ToolButtonCustomDraw(TToolBar*, TToolButton* button, TCustomDrawState state, bool&) {
    if (button == nullptr || skinData_ == nullptr || skinState_ != ssRunning) return;
    const TSkinButtonsElement& buttons = skinData_->Description().Buttons;
    TBitmap& strip = skinData_->Elements().Images(buttons).Bitmap;
    const int frame = ToolButtonFrame(state);
    if (strip.Empty() || frame == 0) return;
    TCanvas& canvas = button->Canvas();
    if (frame == 1 && buttons.HasNormalColour2) canvas.Font().SetColor(buttons.NormalColour2);
    if (frame == 4 && buttons.HasMouseOverColour2) canvas.Font().SetColor(buttons.MouseOverColour2);
    if (frame == 2 && buttons.HasPressedColour2) canvas.Font().SetColor(buttons.PressedColour2);
    const TRect r = button->ClientRect();
    // The face is drawn one pixel inside the client rect; a 24x22 rect becomes 22x20.
    DrawSkinImage(canvas.Handle(), Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), strip,
                  Rect(buttons.LeftWidth, buttons.TopHeight, buttons.RightWidth, buttons.BottomHeight), frame, 5,
                  buttons.Trans == 1, buttons.Tile == 1, false);
}
