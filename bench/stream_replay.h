// The dispatch benchmarks' shared rounds: a recorded stream of (code, payload) records
// replayed through all the handlers, in a fresh client context each round (the lists the
// handlers fill are bounded, so a kept context would measure the full lists), and the
// reference of copying the same records once.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "base/diag.h"
#include "core/client_context.h"
#include "root/composition_root.h"

namespace qc::bench {

template <typename Stream>
void ReplayInFreshContexts(benchmark::State& state, const Stream& stream) {
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    for (auto _ : state) {
        state.PauseTiming();
        auto context = std::make_unique<ClientContext>();
        ScopedContext scope(*context);
        RegisterAllHandlers(*context);
        state.ResumeTiming();
        for (const auto& r : stream) context->Messages().Dispatch(*context, r.code, r.payload);
        state.PauseTiming();
        context.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}

template <typename Stream>
void CopyStreamReference(benchmark::State& state, const Stream& stream) {
    for (auto _ : state) {
        std::deque<uint8_t> codes;
        std::deque<std::string> payloads;
        for (const auto& r : stream) {
            codes.push_back(r.code);
            payloads.push_back(r.payload);
        }
        benchmark::DoNotOptimize(payloads.back());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}

}  // namespace qc::bench
