// A form's events wait until it has read its description and bound its members: a modal loop
// run meanwhile (a message box from a component's Loaded, as a damaged skin shows) must not run
// a timer's OnTimer that uses a member not bound yet.
#include <gtest/gtest.h>

#include "framework/controls/Timer.h"
#include "framework/forms/Forms.h"
#include "testing/ControlTestSupport.h"

namespace {

// A component that runs OnLoaded from its Loaded, as a skin does its work there.
class TLoadedProbe : public TComponent {
    FV_CLASS(TLoadedProbe, TComponent)
public:
    explicit TLoadedProbe(TComponent* owner) : TComponent(owner) {}
    static void Publish(TPublisher<TLoadedProbe>& p) { p.Event(L"OnLoaded", &TLoadedProbe::OnLoaded); }

    TNotifyEvent OnLoaded;

protected:
    void Loaded() override {
        TComponent::Loaded();
        if (OnLoaded) OnLoaded(this);
    }
};

// Stands for a modal message box: handles the thread's messages until an unowned timer with the
// form's interval, started before the form's, has ticked a few times. Timers come due in order,
// so by then the form's timer has come due too.
class TModalLoop : public TObject {
public:
    TModalLoop() {
        witness_.SetInterval(10);
        witness_.OnTimer = TNotifyEvent(this, &TModalLoop::WitnessTick);
    }

    void Run() {
        const int start = witnessTicks_;
        ran_ = PumpUntil([&] { return witnessTicks_ >= start + 5; });
    }
    bool Ran() const { return ran_; }

private:
    void WitnessTick(TObject*) { ++witnessTicks_; }

    TLocal<TTimer> witness_{nullptr};
    int witnessTicks_ = 0;
    bool ran_ = false;
};

class TLoadingTestForm : public TForm {
    FV_CLASS(TLoadingTestForm, TForm)
public:
    enum TLoopAt { LoopInLoaded, LoopWhileBinding, BindingFails };

    TLoadingTestForm(TComponent* owner, TModalLoop& loop, TLoopAt at) : TForm(owner), loop_(loop), at_(at) {
        try {
            ReadForm([this] {
                creatingWhileBinding = ComponentState().Contains(csCreating);
                if (at_ == LoopWhileBinding) loop_.Run();
                if (at_ == BindingFails) throw EComponentError(L"binding failed");
                FV_BIND(Clock);
            });
        } catch (const EComponentError&) {
            readingFailed = true;
        }
    }
    static void Publish(TPublisher<TLoadingTestForm>& p) {
        p.Handler(L"ClockTimer", &TLoadingTestForm::ClockTimer);
        p.Handler(L"ProbeLoaded", &TLoadingTestForm::ProbeLoaded);
    }

    TTimer* Clock = nullptr;

    int ticks = 0;
    int ticksUnbound = 0;  // the member OnTimer uses was still null
    bool creatingWhenLoaded = false;
    bool creatingWhileBinding = false;
    bool readingFailed = false;

private:
    void ClockTimer(TObject*) {
        ++ticks;
        if (Clock == nullptr) ++ticksUnbound;
    }
    void ProbeLoaded(TObject*) {
        creatingWhenLoaded = ComponentState().Contains(csCreating);
        if (at_ == LoopInLoaded) loop_.Run();
    }

    TModalLoop& loop_;
    TLoopAt at_;
};

class FormLoading : public ::testing::Test {
protected:
    void SetUp() override { RegisterClasses<TLoadedProbe>(); }

    TModalLoop loop;
};

bool TicksOnceRead(const TLoadingTestForm& form) {
    return PumpUntil([&] { return form.ticks > 0; });
}

}  // namespace

TEST_F(FormLoading, TimerDoesNotTickInAModalLoopRunFromAComponentsLoaded) {
    TLocal<TLoadingTestForm> form(nullptr, loop, TLoadingTestForm::LoopInLoaded);
    ASSERT_TRUE(loop.Ran()) << "the loop saw no timer tick";
    EXPECT_TRUE(form.creatingWhenLoaded);
    EXPECT_EQ(form.ticksUnbound, 0) << "OnTimer ran before the form's members were bound";
    EXPECT_TRUE(TicksOnceRead(form)) << "the timer did not tick once the form was read";
    EXPECT_FALSE(form.ComponentState().Contains(csCreating));
}

TEST_F(FormLoading, TimerDoesNotTickInAModalLoopRunWhileBinding) {
    TLocal<TLoadingTestForm> form(nullptr, loop, TLoadingTestForm::LoopWhileBinding);
    ASSERT_TRUE(loop.Ran()) << "the loop saw no timer tick";
    EXPECT_TRUE(form.creatingWhileBinding);
    EXPECT_EQ(form.ticksUnbound, 0) << "OnTimer ran before the form's members were bound";
    EXPECT_TRUE(TicksOnceRead(form)) << "the timer did not tick once the form was read";
}

// A form that goes on after its reading raised does not keep its timers silent.
TEST_F(FormLoading, ReadingThatRaisesEndsTheCreatingState) {
    TLocal<TLoadingTestForm> form(nullptr, loop, TLoadingTestForm::BindingFails);
    ASSERT_TRUE(form.readingFailed);
    EXPECT_TRUE(form.creatingWhileBinding);
    EXPECT_FALSE(form.ComponentState().Contains(csCreating));
    EXPECT_TRUE(TicksOnceRead(form)) << "the timer did not tick after the failed reading";
}
