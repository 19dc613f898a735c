/*
 * Paints the skin on a skinned window's tool bars by taking over their custom-draw events.
 * SetHandlers fills only the events a bar leaves empty, records each bar it changed once, and asks
 * for its free notification so Notification can drop the bar when it is freed. ClearHandlers
 * empties the record and resets only the events that still hold these handlers. BarCustomDraw
 * stretches the skin's gradient over the bar. ButtonCustomDraw maps the button's state to a frame
 * of the skin's button strip and draws that frame under the button's own drawing.
 */
#include "skin/window/SkinFormToolBars.h"

#include <algorithm>
#include <utility>

#include "skin/window/SkinData.h"
#include "skin/window/SkinForm.h"
#include "skin/drawing/SkinPrimitives.h"

namespace {

// The [Buttons] frame under a tool button in state, 0 for none: pressed 2, hot (or focused) 4,
// a resting enabled button 1; a checked or disabled button keeps its own face.
int ToolButtonFrame(TCustomDrawState state) {
    // Order decides mixed states: a pressed button that is also hot gets 2, not 4.
    if (state.Contains(cdsSelected)) return 2;
    if (state.Contains(cdsFocused) || state.Contains(cdsHot)) return 4;
    if (state.Contains(cdsDefault) && !state.Contains(cdsGrayed) && !state.Contains(cdsDisabled)) return 1;
    return 0;
}

}  // namespace

TSkinToolBars::TSkinToolBars(TSkinForm& form) : TComponent(nullptr), form_(form) {}

TSkinToolBars::~TSkinToolBars() = default;

void TSkinToolBars::SetHandlers(TToolBar& bar) {
    const TTBCustomDrawEvent background(this, &TSkinToolBars::BarCustomDraw);
    const TTBCustomDrawBtnEvent button(this, &TSkinToolBars::ButtonCustomDraw);
    bool changed = false;
    if (!bar.OnCustomDraw) {
        bar.OnCustomDraw = background;
        changed = true;
    }
    if (!bar.OnCustomDrawButton) {
        bar.OnCustomDrawButton = button;
        changed = true;
    }
    // Nothing is recorded when the bar kept both its own handlers, or when it is already in bars_,
    // so a repeated call adds no second entry or notification.
    if (!changed || std::find(bars_.begin(), bars_.end(), &bar) != bars_.end()) return;
    bars_.push_back(&bar);
    // Without this, a freed bar would stay in bars_ and ClearHandlers would reach it.
    bar.FreeNotification(this);
    bar.Invalidate();
    // The buttons are child controls and would keep their unskinned faces until repainted.
    for (int i = 0; i < bar.ControlCount(); ++i) bar.Controls(i)->Invalidate();
}

void TSkinToolBars::ClearHandlers() {
    const TTBCustomDrawEvent background(this, &TSkinToolBars::BarCustomDraw);
    const TTBCustomDrawBtnEvent button(this, &TSkinToolBars::ButtonCustomDraw);
    // bars_ is empty from here on; comparing against the handlers leaves any handler the bar was
    // given since untouched.
    for (TToolBar* bar : std::exchange(bars_, {})) {
        if (bar->OnCustomDraw == background) bar->OnCustomDraw = nullptr;
        if (bar->OnCustomDrawButton == button) bar->OnCustomDrawButton = nullptr;
        bar->RemoveFreeNotification(this);
    }
}

void TSkinToolBars::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove) std::erase(bars_, component);
}

void TSkinToolBars::BarCustomDraw(TToolBar* sender, const TRect& rect, bool&) {
    TSkinData* skinData = form_.SkinData();
    // With xoToolbarBK set the bar keeps its own background.
    if (sender == nullptr || skinData == nullptr || skinData->Options().Contains(xoToolbarBK)) return;
    TBitmap& gradient = skinData->Elements().Images(skinData->Elements().ToolbarGradient).Bitmap;
    if (gradient.Empty()) return;
    HDC dc = sender->Canvas().Handle();
    // The old mode goes back afterwards so the bar's later drawing on the same DC is unaffected.
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    // The whole bitmap is scaled into rect: a 30-row bar on a 60-row gradient takes every second
    // gradient row.
    StretchBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), gradient.Canvas().Handle(), 0, 0, gradient.Width(),
               gradient.Height(), SRCCOPY);
    SetStretchBltMode(dc, oldMode);
}

void TSkinToolBars::ButtonCustomDraw(TToolBar*, TToolButton* button, TCustomDrawState state, bool&) {
    TSkinData* skinData = form_.SkinData();
    // Only a running skin draws faces.
    if (button == nullptr || skinData == nullptr || form_.SkinState() != ssRunning) return;
    const TSkinButtonsElement& buttons = skinData->Description().Buttons;
    TBitmap& strip = skinData->Elements().Images(buttons).Bitmap;
    const int frame = ToolButtonFrame(state);
    // With no frame the button is left entirely to its own drawing.
    if (strip.Empty() || frame == 0) return;
    TCanvas& canvas = button->Canvas();
    // The colour is only set on the canvas; the button's own text drawing that follows uses it.
    if (frame == 1 && buttons.HasNormalColour2) canvas.Font().SetColor(buttons.NormalColour2);
    if (frame == 4 && buttons.HasMouseOverColour2) canvas.Font().SetColor(buttons.MouseOverColour2);
    if (frame == 2 && buttons.HasPressedColour2) canvas.Font().SetColor(buttons.PressedColour2);
    const TRect r = button->ClientRect();
    // Inset one pixel: a 34 x 30 client gives a 32 x 28 face from (1, 1), leaving the edge row to
    // the bar.
    const TRect face = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    const TRect margins = Rect(buttons.LeftWidth, buttons.TopHeight, buttons.RightWidth, buttons.BottomHeight);
    // A keyed face is composed off the window: its parts keyed one by one onto the bar's window
    // made the bar's paint four times the unskinned one.
    if (buttons.Trans == 1)
        DrawSkinImageOver(canvas.Handle(), face, strip, margins, frame, 5, buttons.Tile == 1, false, scratch_);
    else
        DrawSkinImage(canvas.Handle(), face, strip, margins, frame, 5, false, buttons.Tile == 1, false);
}
