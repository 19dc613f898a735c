// Hearing of every window our controls make: what dresses windows (the skin engine) takes each
// new one over.
//
// A TWindowCreatedSubscription is told of a control's window once it is made, or made again
// after its destruction (RecreateWnd, a new parent window), once the control's own set-up is
// done, and after the controls host (ControlsHost.h) has heard of it.
// Subscribers are told in the order they subscribed, each inside the exception barrier with its
// owner as the sender. One made while they are being told starts with the next window; one ended
// then is told nothing more, not even of the window being told.
//
// Subscriptions belong to the controls scope: one outliving it is told of nothing more.
#pragma once

#include <functional>
#include <memory>

#include "framework/controls/Control.h"

namespace fv_controls {
struct TWindowCreatedNode;
}

class TWindowCreatedSubscription {
public:
    using TCallback = std::function<void(TWinControl* control)>;

    // Subscribes callback; owner names the subscriber (the exception barrier's sender, may be
    // null). Raises EInvalidOperation when no controls scope is in force.
    TWindowCreatedSubscription(TObject* owner, TCallback callback);
    // Ends the subscription (Remove).
    ~TWindowCreatedSubscription();
    TWindowCreatedSubscription(const TWindowCreatedSubscription&) = delete;
    TWindowCreatedSubscription& operator=(const TWindowCreatedSubscription&) = delete;

    // Ends the subscription now; its callback is not called again. Nothing when already ended.
    void Remove();

    // How many subscriptions are in force in this scope (0 without one).
    static int Count();

private:
    std::shared_ptr<fv_controls::TWindowCreatedNode> node_;
};
