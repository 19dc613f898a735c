/*
 * Tests window-created subscriptions on a hidden root holding one edit. The tests cover first
 * creation, recreation, ending a subscription, changes made inside a callback, and a raising
 * callback. Each subscriber records the control and its handle at the moment it is told.
 */
#include "framework/controls/WindowCreatedSubscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "testing/ControlTestSupport.h"

namespace {

using Told = std::vector<std::pair<TWinControl*, HWND>>;  // the control and its window when told

// A hidden root with an edit in it; nothing is shown.
struct HiddenControls {
    // Kept hidden, so the windows are made without anything being shown.
    TLocal<TTestRoot> root{nullptr};
    TTestEdit* edit = nullptr;
    HiddenControls() {
        root.SetVisible(false);
        edit = new TTestEdit(&root);
        edit->SetParent(&root);
    }
};

// The handle is read during the call, which proves the window exists by the time subscribers hear
// of it.
TWindowCreatedSubscription::TCallback Noting(Told& told) {
    return [&told](TWinControl* control) { told.emplace_back(control, control->HandleIfAllocated()); };
}

TEST(WindowCreatedSubscription, EverySubscriberIsToldOfEachWindowMadeAndMadeAgain) {
    HiddenControls controls;
    Told first, second;
    TWindowCreatedSubscription a(nullptr, Noting(first));
    TWindowCreatedSubscription b(nullptr, Noting(second));
    controls.root.HandleNeeded();
    // The edit comes before the root: its window is made inside the root's creation and reported
    // before the root's creation finishes.
    const Told made{{controls.edit, controls.edit->HandleIfAllocated()}, {&controls.root, controls.root.Handle()}};
    EXPECT_EQ(first, made) << "the children's windows are made with the root's, and told before it";
    EXPECT_EQ(second, made);

    first.clear();
    second.clear();
    const HWND old = controls.edit->Handle();
    controls.edit->RecreateWnd();
    EXPECT_NE(controls.edit->Handle(), old);
    EXPECT_EQ(first, (Told{{controls.edit, controls.edit->Handle()}})) << "told once the new window is there";
    EXPECT_EQ(second, first);

    // An ended subscription is told nothing more.
    first.clear();
    second.clear();
    EXPECT_EQ(TWindowCreatedSubscription::Count(), 2);
    a.Remove();
    EXPECT_EQ(TWindowCreatedSubscription::Count(), 1);
    controls.edit->RecreateWnd();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (Told{{controls.edit, controls.edit->Handle()}}));
}

TEST(WindowCreatedSubscription, OneEndedOrMadeWhileSubscribersAreToldTakesEffectAtOnce) {
    HiddenControls controls;
    controls.root.HandleNeeded();
    Told later, made;
    std::unique_ptr<TWindowCreatedSubscription> second;
    std::unique_ptr<TWindowCreatedSubscription> third;
    // This callback destroys its own subscription object mid-call. That is safe only because
    // Notify holds its own copy of the node, and the node owns the closure.
    std::unique_ptr<TWindowCreatedSubscription> first =
        std::make_unique<TWindowCreatedSubscription>(nullptr, [&](TWinControl*) {
            second.reset();  // ends the next one, and itself
            first.reset();
            third = std::make_unique<TWindowCreatedSubscription>(nullptr, Noting(made));
        });
    second = std::make_unique<TWindowCreatedSubscription>(nullptr, Noting(later));

    // The first recreation tells only first: second was marked ended before its turn, and third
    // lies beyond the count taken at the start.
    controls.edit->RecreateWnd();
    EXPECT_TRUE(later.empty()) << "ended before its turn came";
    EXPECT_TRUE(made.empty()) << "made while the subscribers were told: starts with the next window";

    // By the second recreation the sweep has run, so only third is told.
    controls.edit->RecreateWnd();
    EXPECT_EQ(made, (Told{{controls.edit, controls.edit->Handle()}}));
    EXPECT_TRUE(later.empty());
}

TEST(WindowCreatedSubscription, ASubscriberThatRaisesReachesTheApplicationsHandler) {
    ExceptionRecorder recorder;
    HiddenControls controls;
    Told told;
    TWindowCreatedSubscription failing(nullptr, [](TWinControl*) { throw Exception(L"dressing failed"); });
    TWindowCreatedSubscription next(nullptr, Noting(told));
    controls.root.HandleNeeded();
    // One message per window made (edit, then root), because failing raises on each.
    EXPECT_EQ(recorder.Messages, (std::vector<String>{L"dressing failed", L"dressing failed"}));
    // The exception barrier does not stop the walk: next hears of both windows.
    EXPECT_EQ(told.size(), 2u) << "the later subscriber is still told, and the windows exist";
    EXPECT_TRUE(controls.edit->HandleAllocated());
}

}  // namespace
