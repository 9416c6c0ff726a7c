// One frame of 100 moving carts: their motion and the draw-list entries of the visible
// ones (the goal: under 0.2 ms on one core), beside the bare formula over the same carts.
// A frame of 100 carts waiting at stations with their labels and departure countdowns
// drawn (goal: under 0.2 ms), and a frame of the headquarters ranking board holding 700
// ranks (goal: under 1 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "base/diag.h"
#include "base/game_tick.h"
#include "features/transport/mav_cartmanager.h"
#include "features/transport/mav_hqboards.h"
#include "support/cart_file_writer.h"
#include "ui/qo_form.h"
#include "window_scene.h"

namespace {

// Times cart motion and labels on one shared manager, filled from generated stations, routes and
// paths. The two cart benchmarks set the global tick first and then refill the manager, because
// each cart is stamped with the current tick; every frame then advances the tick by 20 before
// RunCarts. The formula loop keeps its own time and touches no carts, and the ranking board is fed
// from a byte string instead.
qc::TMav_CartManager& Manager() {
    // Built on the first call and kept for the whole process, so a later benchmark finds the carts
    // of the earlier one until it resets them.
    static qc::TMav_CartManager* m = [] {
        std::vector<std::pair<int16_t, int16_t>> points;
        for (int i = 1; i <= 49; ++i) points.push_back({static_cast<int16_t>(10 * i), static_cast<int16_t>(7 * i)});
        std::vector<qc::test::CartPathSpec> paths;
        for (uint8_t line = 1; line <= 4; ++line) paths.push_back({line, 1, points});
        auto* mgr = new qc::TMav_CartManager(qc::test::BuildCartStations({{1, 0, 0, 0, 0}}),
                                             qc::test::BuildCartRoutes({{{{1, 0, 0}}, {}}}),
                                             qc::test::BuildCartPaths(paths));
        return mgr;
    }();
    return *m;
}

void ResetCarts(qc::TMav_CartManager& m) {
    m.ClearCarts();
    for (int i = 0; i < 100; ++i) {
        // Gives 100 distinct ids, 25 in each of four hundreds: i = 5 gives 201 and i = 99 gives
        // 424.
        const int32_t slot = m.SetUpCart(100 * (1 + i % 4) + i / 4);
        qc::TMav_Cart& c = *m.GetCart(slot);
        c.FromNode = 1;
        c.ToNode = 2;
        c.Moving = 1;
        c.StepStart = qc::TickNow();
    }
}

void BM_CartFrame(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count; the sink is installed once and stays.
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    auto& m = Manager();
    uint32_t tick = 1000;
    qc::SetTickNow(tick);
    ResetCarts(m);
    std::vector<qc::CartService::VisibleCart> visible;
    // Room for all 100 carts up front, and clear() keeps it, so the timed loop does not allocate
    // for this list.
    visible.reserve(100);
    for (auto _ : state) {
        tick += 20;
        qc::SetTickNow(tick);
        m.RunCarts();
        visible.clear();
        for (int32_t s = 0; s < m.SlotTop; ++s)
            if (const qc::TMav_Cart* c = m.GetCart(s)) visible.push_back({c->Id, c->X, c->Y});
        benchmark::DoNotOptimize(visible.data());
        // Sends the carts back to node 1 at tick 20000 and then every 1000 frames; the cost falls
        // inside the timed loop but is spread thin.
        if (tick % 20000 == 0) ResetCarts(m);
    }
}
BENCHMARK(BM_CartFrame);

void BM_FormulaOnly(benchmark::State& state) {
    uint32_t t = 0;
    for (auto _ : state) {
        t += 20;
        int32_t sum = 0;
        for (int i = 0; i < 100; ++i) {
            int32_t x = 0, y = 0;
            qc::StepToward(i, i, 400 + i, 300, 700, t % 2000, x, y);
            sum += x + y;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FormulaOnly);

void WaitAtStations(qc::TMav_CartManager& m) {
    ResetCarts(m);
    for (int32_t s = 0; s < m.SlotTop; ++s)
        if (qc::TMav_Cart* c = m.GetCart(s)) {
            c->Moving = 0;
            c->AtStation = 1;
            c->InService = 1;
            c->StationId = 1;
            // Counting starts from the current tick, so the tick must be set before this runs.
            c->Countdown = 60;
            c->CountdownTick = qc::TickNow();
        }
}

void BM_CartLabelsFrame(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::bench::WindowBenchScene scene;
    auto& m = Manager();
    uint32_t tick = 1000;
    qc::SetTickNow(tick);
    WaitAtStations(m);
    for (auto _ : state) {
        tick += 20;
        qc::SetTickNow(tick);
        m.RunCarts();
        for (int32_t s = 0; s < m.SlotTop; ++s)
            if (const qc::TMav_Cart* c = m.GetCart(s)) m.DrawLabel(c->Id, 0, 0);
        // The countdowns run out after a minute: the carts wait again.
        if (tick % 40000 == 0) WaitAtStations(m);
    }
}
BENCHMARK(BM_CartLabelsFrame);

void BM_RankingBoardFrame700(benchmark::State& state) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::bench::WindowBenchScene scene;
    std::string ranks;
    // Each rank is two 32-bit numbers, low byte first: rank 1 gives 01 00 00 00, then 99999 as 9F
    // 86 01 00.
    for (int32_t i = 1; i <= qc::TMav_IntegrationRankOrg::kRanks; ++i)
        for (const int32_t v : {i, 100000 - i})
            for (int k = 0; k < 4; ++k) ranks.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    qc::OpenIntegrationRank(ranks);
    qc::TMav_IntegrationRankOrg* board = qc::IntegrationRankWindow();
    if (board != nullptr) board->SetVisible(true);
    scene.Settle();
    // A missing or partly filled board would draw faster and give a misleading time, so the run is
    // skipped instead.
    if (board == nullptr || board->FilledRanks() != qc::TMav_IntegrationRankOrg::kRanks) {
        state.SkipWithError("no full board");
        return;
    }
    for (auto _ : state) scene.Frame();
    qc::CloseAndFreeLater(qc::IntegrationRankWindow());
    scene.Settle();
}
BENCHMARK(BM_RankingBoardFrame700)->Unit(benchmark::kMicrosecond);

}  // namespace


