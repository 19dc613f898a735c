#include "report/builder/QRDialogWait.h"

#include <vector>

#include "framework/controls/Control.h"
#include "framework/forms/Form.h"
#include "framework/forms/Application.h"

namespace {

// Hears of the destruction of the components it watches.
class TDestructionWatch : public TComponent {
    FV_CLASS(TDestructionWatch, TComponent)
public:
    explicit TDestructionWatch(TComponent* owner) : TComponent(owner) {}
    bool Gone() const { return gone_; }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove) gone_ = true;
    }

private:
    bool gone_ = false;
};

}  // namespace

bool HandleMessagesUntil(TControl* dialog, const std::function<bool()>& done) {
    TLocal<TDestructionWatch> watch(nullptr);
    // A form released from a handler below this wait is freed only once the wait has returned:
    // released counts as gone.
    std::vector<TCustomForm*> forms;
    for (TControl* control = dialog; control != nullptr; control = control->Parent()) {
        watch.FreeNotification(control);
        if (auto* form = dynamic_cast<TCustomForm*>(control)) forms.push_back(form);
    }
    const auto released = [&forms] {
        for (TCustomForm* form : forms)
            if (form->Released()) return true;
        return false;
    };
    TApplication& application = Application();
    for (;;) {
        if (watch.Gone() || application.Terminated() || released()) return false;
        if (done()) return true;
        application.HandleMessage();
    }
}
