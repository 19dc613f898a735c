#pragma once
// Timing for the benchmark programs: the median of several runs, which a single slow run on a
// busy machine does not move.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace benchtiming {

inline double MedianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Milliseconds per call of work (given the call's index), the median of several runs of calls
// calls each; done, counted in the run, ends each run (a drawing flushed, for one).
inline double MedianMsPerCall(int runs, int calls, const std::function<void(int)>& work,
                              const std::function<void()>& done = {}) {
    return MedianMs(runs, [&] {
               for (int i = 0; i < calls; ++i) work(i);
               if (done) done();
           }) /
           calls;
}

}  // namespace benchtiming
