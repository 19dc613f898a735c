// Marks of the moments a user waits through (a window made, a page painted, a file replaced),
// for a benchmark that drives the program from outside and wants to know where the time between
// its click and what it sees went.
//
// Nothing is recorded unless such a driver asks for it: it starts the program suspended, makes
// a named shared memory block for it (WaitTraceBlockName of the program's process id) and then
// lets it run. The first mark looks the block up, once; without it, a mark only tests a flag.
// Each mark is its text, up to two numbers and the performance counter, which the driver reads
// on the same clock.
#pragma once

#include <string>

// Appends a mark: what happened, with up to two numbers (a page, a count; -1: none).
void MarkWait(const char* what, int first = -1, int second = -1);

// The block's layout, shared with the driver.
struct TWaitMark {
    char What[40];
    int First;
    int Second;
    long long Ticks;  // QueryPerformanceCounter
};

struct TWaitTraceBlock {
    static constexpr long Capacity = 4096;
    volatile long Count;  // marks claimed; a mark past the capacity is dropped
    TWaitMark Marks[Capacity];
};

std::wstring WaitTraceBlockName(unsigned long processId);
