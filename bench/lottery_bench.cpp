// The number lottery's bundle expansion: the whole six-out-of-49 bundle (13,983,816
// groups) expanded by the generator's body on one core into blocks and appended to the
// compact store (goal: under 2 s), beside a memcpy of the same 84 MB; and the main
// thread's share per tick, taking up a tick's worth of handed-over blocks (goal: under
// 1 ms).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "games/lottery_groups.h"

namespace {

qc::LotteryBundle WholeDraw() {
    qc::LotteryBundle b;
    b.Kind = 2;
    for (uint8_t v = 1; v <= 49; ++v) b.A.push_back(v);
    return b;
}

void BM_LotteryExpandWholeDraw(benchmark::State& state) {
    for (auto _ : state) {
        qc::TB_AddComposeNums gen;
        gen.Bundle = WholeDraw();
        gen.Execute();  // on this thread: one core
        std::vector<qc::LotteryGroupStore::Block> blocks;
        gen.TakeGroups(blocks);
        qc::LotteryGroupStore store;
        store.Reserve(13983816);
        for (auto& b : blocks) store.AppendBlock(std::move(b));
        if (store.Count() != 13983816) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(store.Count());
    }
    state.SetItemsProcessed(state.iterations() * 13983816);
}
BENCHMARK(BM_LotteryExpandWholeDraw)->Unit(benchmark::kMillisecond);

// Reference: copying the 83.9 MB the store ends up holding.
void BM_LotteryMemcpyReference(benchmark::State& state) {
    const std::size_t bytes = std::size_t{13983816} * 6;
    std::vector<uint8_t> from(bytes, 7), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_LotteryMemcpyReference)->Unit(benchmark::kMillisecond);

// One tick's drain: `blocks` full blocks of 16,384 groups queued by the worker (128
// blocks are about 2.1 million groups, more than the worker makes in a 20 ms tick), taken
// from the locked queue and appended to the store, and the row texts of one view.
void BM_LotteryDrainOneTick(benchmark::State& state) {
    const auto blocks = static_cast<int>(state.range(0));
    qc::LotteryGroupStore store;
    for (auto _ : state) {
        state.PauseTiming();
        qc::LotteryHandOver handOver;
        for (int i = 0; i < blocks; ++i)
            handOver.Push(qc::LotteryGroupStore::Block(qc::LotteryGroupStore::kBlockGroups * 6, 1));
        if (store.Count() > 4000000) store.Clear();
        state.ResumeTiming();
        std::vector<qc::LotteryGroupStore::Block> taken;
        handOver.TakeAll(taken);
        for (auto& b : taken) store.AppendBlock(std::move(b));
        for (int64_t r = 0; r < 18; ++r) benchmark::DoNotOptimize(store.LineText(store.Count() - 1 - r));
        state.PauseTiming();
        taken.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LotteryDrainOneTick)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace
