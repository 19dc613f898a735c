// The press tracker's states: each row is one mouse or enabling step on a fresh button, in order.
#include "framework/controls/PressTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Enable and Disable flip the test's own enabled flag and send CM_ENABLEDCHANGED; every other step
// maps to one tracker call.
enum TStep { Enter, Leave, LeftDown, RightDown, Up, Disable, Enable };

struct TCase {
    const char* Name;
    bool Pressable;  // what the button says while enabled (false: a separator)
    std::vector<TStep> Steps;
    // These are the expected flags after the last step, and whether that last step alone reported
    // a repaint.
    bool Hot, Pressed, Sunken, LastRepaints;
};

}  // namespace

TEST(PressTracker, StatesAfterEachRunOfSteps) {
    const TCase cases[] = {
        {"hover", true, {Enter}, true, false, false, true},
        {"press over it", true, {Enter, LeftDown}, true, true, true, true},
        {"press dragged off rises", true, {Enter, LeftDown, Leave}, false, true, false, true},
        {"and sinks again on return", true, {Enter, LeftDown, Leave, Enter}, true, true, true, true},
        {"release ends the press", true, {Enter, LeftDown, Up}, true, false, false, true},
        {"release without a press changes nothing", true, {Enter, Up}, true, false, false, false},
        {"the right button does not press", true, {Enter, RightDown}, true, false, false, false},
        {"disabling drops the press and the hover", true, {Enter, LeftDown, Disable}, false, false, false, true},
        {"enabling again keeps them dropped", true, {Enter, LeftDown, Disable, Enable}, false, false, false, true},
        {"a disabled button is never hot nor pressed", true, {Disable, Enter, LeftDown}, false, false, false, false},
        {"a separator is never hot nor pressed", false, {Enter, LeftDown}, false, false, false, false},
    };
    for (const TCase& c : cases) {
        // Each case gets a fresh tracker, so no state carries over between rows.
        TPressTracker tracker;
        bool enabled = true, repaints = false;
        for (TStep step : c.Steps) {
            // Pressability is worked out again before each step, so after Disable both Enter and
            // LeftDown see false, as in the row where a disabled button is never hot.
            const bool pressable = enabled && c.Pressable;
            switch (step) {
            case Enter: repaints = tracker.Follow(CM_MOUSEENTER, enabled, pressable); break;
            case Leave: repaints = tracker.Follow(CM_MOUSELEAVE, enabled, pressable); break;
            case LeftDown: repaints = tracker.MouseDown(mbLeft, pressable); break;
            case RightDown: repaints = tracker.MouseDown(mbRight, pressable); break;
            case Up: repaints = tracker.MouseUp(); break;
            case Disable:
            case Enable:
                enabled = step == Enable;
                // The state after the change is passed, so Enable gives pressable true yet
                // restores neither hot nor pressed.
                repaints = tracker.Follow(CM_ENABLEDCHANGED, enabled, enabled && c.Pressable);
                break;
            }
        }
        EXPECT_EQ(tracker.Hot(), c.Hot) << c.Name;
        EXPECT_EQ(tracker.Pressed(), c.Pressed) << c.Name;
        EXPECT_EQ(tracker.Sunken(), c.Sunken) << c.Name;
        // Only the final step's return is checked: in "release without a press", Enter returned
        // true but Up returned false.
        EXPECT_EQ(repaints, c.LastRepaints) << c.Name;
    }
}

TEST(PressTracker, OtherMessagesChangeNothing) {
    TPressTracker tracker;
    tracker.Follow(CM_MOUSEENTER, true, true);
    tracker.MouseDown(mbLeft, true);
    // Even with enabled false, a message the tracker does not follow leaves the press and the
    // hover as they were and returns false.
    EXPECT_FALSE(tracker.Follow(CM_FONTCHANGED, false, false));
    EXPECT_TRUE(tracker.Sunken());
}
