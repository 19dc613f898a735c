/*
 * Checks the pacer with a counting pump in place of the real one. With an interval of 0, every
 * step runs the pump; with an hour-long interval, only the first step does.
 */
#include "report/printer/QRMessages.h"

#include <gtest/gtest.h>

namespace {

int runs = 0;
void CountingPump() { ++runs; }

TEST(QRMessagePacer, LetsMessagesRunAtTheFirstStepThenOncePerInterval) {
    struct Row {
        unsigned Interval;
        int Steps;
        int Runs;
    };
    // An hour cannot pass between the steps of a test.
    const Row rows[] = {{0, 3, 3}, {3600000, 3, 1}, {3600000, 1, 1}};
    // The previous pump is saved and put back, so other tests keep theirs.
    const TQRMessagePump previous = SetQRMessagePump(CountingPump);
    for (const Row& row : rows) {
        runs = 0;
        TQRMessagePacer pacer(row.Interval);
        for (int i = 0; i < row.Steps; ++i) pacer.Step();
        EXPECT_EQ(runs, row.Runs) << "interval " << row.Interval << ", " << row.Steps << " steps";
    }
    SetQRMessagePump(previous);
}

}  // namespace
