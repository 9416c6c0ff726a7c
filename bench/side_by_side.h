// Side-by-side timing for a routine and its reference on a shared, noisy machine: each
// round times a batch of the routine and then a batch of the reference, back to back, so
// that both see the same load. The benchmark's time is the routine's (manual time); the
// counters give both times per call and the ratio of the two sums.
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>

namespace qc::bench {

// The calling thread's processor time: on a machine loaded past its cores a thread waits
// for a core far longer than it runs, and the wall clock then times the waiting.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<ThreadCpuClock, duration>;
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(duration(static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec));
    }
};

template <typename Ours, typename Reference, typename Clock = std::chrono::steady_clock>
void SideBySide(benchmark::State& state, int batch, Ours ours, Reference reference, Clock = {}) {
    double oursTotal = 0, refTotal = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) ours();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i) reference();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        oursTotal += a;
        refTotal += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    const double calls = static_cast<double>(state.iterations()) * batch;
    if (calls > 0) {
        state.counters["ns_per_call"] = oursTotal / calls * 1e9;
        state.counters["ref_ns"] = refTotal / calls * 1e9;
    }
    if (refTotal > 0) state.counters["x_ref"] = oursTotal / refTotal;
}

}  // namespace qc::bench
