/*
 * Keeps one scope timer running that matches the enabled, interval and loading state. Every
 * setter, Loaded and the destructor go through UpdateTimer. UpdateTimer stops any running timer
 * and starts a fresh one only when the timer is enabled, the interval is nonzero and the component
 * is neither loading nor being destroyed. Each tick goes through Tick to Timer and then OnTimer.
 */
#include "framework/controls/Timer.h"

#include "framework/controls/ControlsScope.h"

TTimer::TTimer(TComponent* owner) : TComponent(owner) { UpdateTimer(); }

TTimer::~TTimer() {
    // Clearing enabled_ first makes UpdateTimer only stop the timer.
    enabled_ = false;
    UpdateTimer();
}

void TTimer::Publish(TPublisher<TTimer>& p) {
    p.Property(L"Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
    p.Property(L"Interval", &TTimer::Interval, &TTimer::SetInterval).Default(Cardinal{1000});
    p.Event(L"OnTimer", &TTimer::OnTimer);
}

void TTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    UpdateTimer();
}

void TTimer::SetInterval(Cardinal value) {
    if (value == interval_) return;
    interval_ = value;
    UpdateTimer();
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}

void TTimer::Tick() {
    if (Owner() != nullptr && Owner()->ComponentState().Contains(csCreating)) return;
    Timer();
}

void TTimer::UpdateTimer() {
    // Stopping first makes an interval change restart the count. id_ is cleared even when no scope
    // is current, while starting a timer requires one.
    if (id_ != 0) {
        if (TControlsScope* scope = TControlsScope::Current()) scope->StopTimer(id_);
        id_ = 0;
    }
    if (!enabled_ || interval_ == 0 || ComponentState().Contains(csLoading) ||
        ComponentState().Contains(csDestroying))
        return;
    id_ = TControlsScope::Required().StartTimer(interval_, this, [this] { Tick(); });
}
