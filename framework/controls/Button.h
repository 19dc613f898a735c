// The push button over the system's BUTTON (TBitBtn, which paints itself, is in Buttons.h).
#pragma once

#include "framework/controls/Control.h"

// Push button. Default answers Enter and Cancel answers Esc anywhere in its form; ModalResult
// is given to the form when the button is clicked.
class TButton : public TWinControl {
    FV_CLASS(TButton, TWinControl)
public:
    explicit TButton(TComponent* owner);
    static void Publish(TPublisher<TButton>& p);

    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult value) { modalResult_ = value; }

    void Click() override;
    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    // Whether Enter currently belongs to this button (the focused button, or the default one
    // while no other button has the focus).
    bool Active() const { return active_; }
    virtual void SetButtonStyle(bool isDefault);

private:
    bool default_ = false;
    bool cancel_ = false;
    bool active_ = false;
    TModalResult modalResult_ = mrNone;
};

// Hands the modal result of a clicked button to the form that holds control.
void SetParentModalResult(TControl* control, TModalResult result);
