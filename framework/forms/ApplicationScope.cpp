/*
 * Holds the program's one application scope. The constructor registers itself in g_current and
 * then builds the screen, the application and the print dialog runner, undoing the registration if
 * any step throws. The destructor tears down in reverse: it restores the runner, frees waiting
 * components, the application, then the services (last put first), then the screen, then drains
 * WM_QUIT and clears g_current. The free functions Application() and Screen() reach the current
 * scope's objects and throw when there is none.
 */
#include "framework/forms/ApplicationScope.h"

#include "framework/forms/SystemPrintDialog.h"

namespace {

// Set before the screen and application are made and cleared only at the very end of the
// destructor.
TApplicationScope* g_current = nullptr;

// Frees the object while the pointer still refers to it, so that what runs during its teardown
// (the forms the application frees) still reaches it.
template <class T>
void FreeInPlace(std::unique_ptr<T>& object) {
    if (!object) return;
    // The delete goes through get(), so the unique_ptr still points at the object while it is torn
    // down. release() then empties it without a second delete, leaving it null.
    delete object.get();
    (void)object.release();
}

}  // namespace

TApplicationScope::TApplicationScope() {
    // Only one scope can exist at a time.
    if (g_current != nullptr) throw EInvalidOperation(L"An application scope exists already");
    g_current = this;
    try {
        screen_ = std::make_unique<TScreen>(nullptr);
        application_ = std::make_unique<TApplication>(nullptr);
        previousPrintDialog_ = SetPrintDialogRunner(&RunSystemPrintDialog);
    } catch (...) {
        g_current = nullptr;
        throw;
    }
}

TApplicationScope::~TApplicationScope() {
    SetPrintDialogRunner(previousPrintDialog_);
    controls_.FreeWaiting();
    // The application frees its forms while screen_ and the registries exist; FormDestroyed still
    // reaches both.
    FreeInPlace(application_);
    // From here on, PutService refuses new services.
    freeingServices_ = true;
    while (!services_.empty()) {
        // The slot stays while its service is freed, so Service(key) still finds it; only then is
        // the slot dropped.
        FreeInPlace(services_.back().Service);
        services_.pop_back();
    }
    FreeInPlace(screen_);
    // A quit request of this application must not end the next one on this thread.
    MSG quit;
    // Removes every pending WM_QUIT, not just the first.
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    g_current = nullptr;
}

TApplicationScope* TApplicationScope::Current() { return g_current; }

TScopeService* TApplicationScope::Service(const void* key) const {
    for (const TServiceSlot& slot : services_)
        if (slot.Key == key) return slot.Service.get();
    return nullptr;
}

TScopeService& TApplicationScope::PutService(const void* key, std::unique_ptr<TScopeService> service) {
    if (key == nullptr || service == nullptr) throw EInvalidOperation(L"A scope service needs a key and an object");
    if (freeingServices_) throw EInvalidOperation(L"The scope is ending: it takes no service");
    // A key holds at most one service. A refused service is freed when the argument goes out of
    // scope.
    if (Service(key) != nullptr) throw EInvalidOperation(L"The scope holds a service under this key already");
    services_.push_back({key, std::move(service)});
    return *services_.back().Service;
}

void TApplicationScope::FormDestroyed(TCustomForm* form) {
    // Either pointer may already be null during teardown, once FreeInPlace has released it.
    if (screen_) screen_->RemoveForm(form);
    if (application_) application_->FormDestroying(form);
}

TApplication& Application() {
    // This also throws when the scope exists but its application has already been freed.
    if (g_current == nullptr || !g_current->application_) throw EInvalidOperation(L"No application scope");
    return *g_current->application_;
}

TScreen& Screen() {
    if (g_current == nullptr || !g_current->screen_) throw EInvalidOperation(L"No application scope");
    return *g_current->screen_;
}
