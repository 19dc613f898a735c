/*
 * Keeps one registry of window-created callbacks per controls scope and tells them of each new
 * window. Each subscription and the registry share a node, so either side can see whether it has
 * ended. NotifyWindowCreated tells the controls host first, then walks the nodes under a run
 * counter. Removal only marks a node while any notification runs, and the outermost run sweeps the
 * marked nodes when it ends. The registry publishes itself in current_ while it lives and marks
 * every node ended when it goes, so a later Remove leaves it alone.
 */
#include "framework/controls/WindowCreatedSubscription.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "framework/classes/ComponentScope.h"
#include "framework/controls/ControlInternals.h"
#include "framework/controls/ControlsHost.h"
#include "framework/controls/ControlsScope.h"

namespace fv_controls {

// Removed lets the registry skip a node without erasing it while Notify is walking the vector.
struct TWindowCreatedNode {
    TWindowCreatedSubscription::TCallback Callback;
    TObject* Owner = nullptr;
    bool Removed = false;
};

}  // namespace fv_controls

using fv_controls::TWindowCreatedNode;

namespace {

// The subscriptions of one controls scope.
class TWindowCreatedRegistry {
public:
    // current_ lets the static Count and NotifyWindowCreated reach the live registry; it is null
    // before the scope and after it.
    TWindowCreatedRegistry() { current_ = this; }
    ~TWindowCreatedRegistry() {
        // Those still subscribed are told of nothing more, and their end has nothing to undo.
        for (const auto& node : nodes_) node->Removed = true;
        current_ = nullptr;
    }
    TWindowCreatedRegistry(const TWindowCreatedRegistry&) = delete;
    TWindowCreatedRegistry& operator=(const TWindowCreatedRegistry&) = delete;

    static TWindowCreatedRegistry* Current() { return current_; }

    void Add(std::shared_ptr<TWindowCreatedNode> node) { nodes_.push_back(std::move(node)); }

    int Count() const {
        return static_cast<int>(
            std::count_if(nodes_.begin(), nodes_.end(), [](const std::shared_ptr<TWindowCreatedNode>& n) { return !n->Removed; }));
    }

    // Settle erases nothing during a notification, so the indices Notify walks stay valid.
    void Remove(TWindowCreatedNode& node) {
        node.Removed = true;
        Settle();
    }

    void Notify(TWinControl* control) {
        struct TRun {
            TWindowCreatedRegistry& registry;
            // running_ counts nested runs, since a callback that makes a window calls Notify
            // again; only the outermost run's end sweeps.
            explicit TRun(TWindowCreatedRegistry& r) : registry(r) { ++registry.running_; }
            ~TRun() {
                --registry.running_;
                registry.Settle();
            }
            TRun(const TRun&) = delete;
            TRun& operator=(const TRun&) = delete;
        } run(*this);
        // Those made meanwhile start with the next window; those ended meanwhile are skipped.
        const size_t count = nodes_.size();
        for (size_t i = 0; i < count; ++i) {
            // Copied by value: a subscription made inside the callback can reallocate nodes_, and
            // the copy keeps the closure alive even if the subscription object is destroyed within
            // its own call.
            std::shared_ptr<TWindowCreatedNode> node = nodes_[i];
            if (!node->Removed) Guarded(node->Owner, [&] { node->Callback(control); });
        }
    }

private:
    // Drops the ended subscriptions, unless a notification runs.
    void Settle() {
        if (running_ > 0) return;
        std::erase_if(nodes_, [](const std::shared_ptr<TWindowCreatedNode>& n) { return n->Removed; });
    }

    static inline TWindowCreatedRegistry* current_ = nullptr;
    std::vector<std::shared_ptr<TWindowCreatedNode>> nodes_;
    int running_ = 0;
};

}  // namespace

TWindowCreatedSubscription::TWindowCreatedSubscription(TObject* owner, TCallback callback) {
    TControlsScope::Required();
    auto node = std::make_shared<TWindowCreatedNode>();
    node->Callback = std::move(callback);
    node->Owner = owner;
    // Registered before node_ is set, so a failed Required leaves nothing to undo.
    ScopeObject<TWindowCreatedRegistry>().Add(node);
    node_ = std::move(node);
}

TWindowCreatedSubscription::~TWindowCreatedSubscription() { Remove(); }

void TWindowCreatedSubscription::Remove() {
    if (node_ == nullptr) return;
    // Moving node_ out makes a second Remove, or the destructor after an explicit one, return at
    // once.
    std::shared_ptr<TWindowCreatedNode> node = std::move(node_);
    // A node the registry let go of at the scope's end is already marked ended.
    if (TWindowCreatedRegistry* registry = TWindowCreatedRegistry::Current(); registry != nullptr && !node->Removed)
        registry->Remove(*node);
}

// Marked nodes can linger during a notification, so the registry counts only unmarked ones.
int TWindowCreatedSubscription::Count() {
    const TWindowCreatedRegistry* registry = TWindowCreatedRegistry::Current();
    return registry != nullptr ? registry->Count() : 0;
}

void fv_controls::NotifyWindowCreated(TWinControl* control) {
    // The host hears first, before any subscriber.
    if (TControlsHost* host = ControlsHost()) host->ControlWindowCreated(control);
    if (TWindowCreatedRegistry* registry = TWindowCreatedRegistry::Current()) registry->Notify(control);
}
