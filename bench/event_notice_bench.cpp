// A recorded stream of 10,000 code-50 (event group) and code-93 (notice and item-effect
// group) records replayed through the message registry with every subsystem's handlers.
// Goal: the whole stream under 50 ms on one core. The reference copies the same records.
// Also: adding a notice to the notice line's queue, empty and full (the cost must not
// grow with the queue), against appending the same text to a plain deque.
// The contests: 10,000 code-50 records of the quiz, the sect war and the battle units
// (goal: under 50 ms), and a frame of the sect war's camp window with 24 names (goal:
// under 1 ms, `drawn_px` counts what it drew).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "engine/tables/timed_effect.h"
#include "features/events/move_timing.h"
#include "features/events/sect_war.h"
#include "root/composition_root.h"
#include "windows/note_scroll.h"
#include "window_scene.h"
#include "world/qo_role.h"

namespace {

struct EventRecord {
    uint8_t code;
    std::string payload;
};

std::string Le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A fixed mix: values, kill rosters, ignored sub-codes, check replies cut short, timed
// effects added and expired, numbered notices, move refusals and kill-board places.
const std::vector<EventRecord>& EventStream() {
    static const std::vector<EventRecord> stream = [] {
        std::mt19937 rng(11);
        std::vector<EventRecord> s;
        s.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            switch (rng() % 8) {
                case 0: s.push_back({50, std::string("\x19", 1) + std::string(2, static_cast<char>(rng()))}); break;
                case 1: s.push_back({50, std::string("\x26", 1) + Le32(rng() % 50) + "\x05\x00" + Le32(rng() % 50) + "\x06\x00"}); break;
                case 2: s.push_back({50, std::string(1, static_cast<char>(126 + rng() % 4))}); break;
                case 3: s.push_back({50, std::string("\x7d", 1) + std::string(1, static_cast<char>(rng() % 3))}); break;
                case 4: {
                    const uint32_t id = 500 + rng() % 60;
                    std::string p("\x02\x02\x02\x01", 4);
                    p += Le32(id) + std::string(1, '\x02') + Le32(5000) + Le32(0) + Le32(1) + Le32(2) + Le32(3);
                    s.push_back({93, p});
                    break;
                }
                case 5: s.push_back({93, std::string("\x02\x02\x03\x01", 4) + Le32(500 + rng() % 60)}); break;
                case 6: s.push_back({93, std::string("\x05", 1) + std::string(1, static_cast<char>(rng() % 250)) + std::string("\x00\x00", 2)}); break;
                default: s.push_back({93, std::string("\x03\x02", 2) + std::string(1, static_cast<char>(rng() % 17))}); break;
            }
        }
        return s;
    }();
    return stream;
}

void BM_EventNoticeReplay(benchmark::State& state) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::ClientContext context;
    qc::ScopedContext scope(context);
    qc::RegisterAllHandlers(context);
    qc::Tqo_Role role;
    qc::TEffectManager effects;
    qc::OwnRole() = &role;
    qc::EffectManager() = &effects;
    const auto& stream = EventStream();
    for (auto _ : state) {
        for (const EventRecord& r : stream) context.Messages().Dispatch(context, r.code, r.payload);
    }
    qc::OwnRole() = nullptr;
    qc::EffectManager() = nullptr;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_EventNoticeReplay)->Unit(benchmark::kMillisecond);

void BM_ReferenceCopyEventRecords(benchmark::State& state) {
    const auto& stream = EventStream();
    for (auto _ : state) {
        std::deque<std::string> payloads;
        for (const EventRecord& r : stream) payloads.push_back(r.payload);
        benchmark::DoNotOptimize(payloads.back());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_ReferenceCopyEventRecords)->Unit(benchmark::kMillisecond);

// Argument: how many notices wait before each add (0: the queue is emptied each time;
// the limit: every add drops the oldest waiting one).
void BM_NoticeAdd(benchmark::State& state) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::NoticeQueue notes;
    int32_t position = 0;
    uint32_t stamp = 0;
    uint8_t step = 100;
    qc::NoticeDrops drops;
    const qc::NoticeTicker ticker{notes, position, stamp, step, 31, drops};
    const auto waiting = static_cast<size_t>(state.range(0));
    const qc::ByteString text = "\xC4\xE3\xBA\xC3 strength assessment";
    for (size_t i = 0; i < waiting; ++i) qc::NoticeAdd(ticker, text, 0, 0);
    uint32_t now = 0;
    for (auto _ : state) {
        qc::NoticeAdd(ticker, text, 0, ++now);
        if (waiting == 0) notes.clear();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_NoticeAdd)->Arg(0)->Arg(static_cast<int64_t>(qc::kNoticeQueueLimit / 2))->Arg(static_cast<int64_t>(qc::kNoticeQueueLimit));

void BM_ReferenceDequeAppend(benchmark::State& state) {
    std::deque<qc::NoticeNote> notes;
    const qc::ByteString text = "\xC4\xE3\xBA\xC3 strength assessment";
    for (auto _ : state) {
        notes.push_back(qc::NoticeNote{text, 0, 6});
        if (notes.size() > qc::kNoticeQueueLimit) notes.pop_front();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ReferenceDequeAppend);

// The move timing lookup over a table of 2,000 rows, every pace step. Goal: under 1 us a
// call. The reference finds the same ids in a hash map.
std::vector<qc::MoveTimingRow> TimingRows() {
    std::vector<qc::MoveTimingRow> rows;
    for (int32_t i = 0; i < 2000; ++i)
        rows.push_back({100601 + 100 * i, static_cast<uint8_t>(10 + i % 60), static_cast<uint8_t>(15 + i % 50), 4});
    return rows;
}

void BM_MoveDuration(benchmark::State& state) {
    const qc::MoveTimingTable table(TimingRows());
    std::mt19937 rng(5);
    int32_t step = 0;
    for (auto _ : state) {
        const int32_t move = 100601 + 100 * static_cast<int32_t>(rng() % 2000);
        benchmark::DoNotOptimize(table.MoveDuration(move, step, 49));
        step = step == 10 ? 0 : step + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_MoveDuration);

void BM_ReferenceHashFind(benchmark::State& state) {
    std::unordered_map<int32_t, qc::MoveTimingRow> table;
    for (const qc::MoveTimingRow& r : TimingRows()) table[r.moveId] = r;
    std::mt19937 rng(5);
    for (auto _ : state) {
        const int32_t move = 100601 + 100 * static_cast<int32_t>(rng() % 2000);
        benchmark::DoNotOptimize(table.find(move)->second.frames);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ReferenceHashFind);

// Quiz verdicts, sect war notes and changes without the camp window, the unit messages
// without a battle record, the tournament's next opponent.
const std::vector<EventRecord>& ContestStream() {
    static const std::vector<EventRecord> stream = [] {
        std::mt19937 rng(13);
        std::vector<EventRecord> s;
        s.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            switch (rng() % 7) {
                case 0: s.push_back({50, std::string("\x0d", 1) + std::string(1, static_cast<char>(1 + rng() % 2))}); break;
                case 1: s.push_back({50, std::string("\x24\xd7\x06", 3)}); break;
                case 2: s.push_back({50, std::string("\x28", 1) + Le32(rng() % 100)}); break;
                case 3: s.push_back({50, std::string("\x2e", 1) + std::string(1, static_cast<char>(1 + rng() % 2))}); break;
                case 4: s.push_back({50, std::string("\x4f", 1) + Le32(rng() % 50) + "\x03\x07\x00" + Le32(900) + "\x09\x00"}); break;
                case 5: s.push_back({50, std::string("\x57", 1) + Le32(rng() % 50) + "\x02"}); break;
                default: s.push_back({50, std::string("\x56\x01", 2) + std::string(8, '\0') + "Bo"}); break;
            }
        }
        return s;
    }();
    return stream;
}

void BM_ContestEventReplay(benchmark::State& state) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::bench::WindowBenchScene scene;
    qc::ClientContext& context = scene.Context();
    const auto& stream = ContestStream();
    for (auto _ : state) {
        for (const EventRecord& r : stream) context.Messages().Dispatch(context, r.code, r.payload);
        scene.Settle();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_ContestEventReplay)->Unit(benchmark::kMillisecond);

void BM_SectWarCampFrame24Names(benchmark::State& state) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    qc::bench::WindowBenchScene scene;
    qc::ClientContext& context = scene.Context();
    // 50/32: the bout opened by this client (bout 4, 120 s); then 24 names in the camps.
    context.Messages().Dispatch(context, 50, std::string("\x20\x01\x04\x78\x00", 5));
    qc::Tuvo_FamousFight* camp = qc::SectWarCampWindow();
    if (camp == nullptr) {
        state.SkipWithError("no camp window");
        return;
    }
    for (auto& places : camp->Members)
        for (size_t p = 0; p < places.size(); ++p) {
            places[p].Id = static_cast<int32_t>(1000 + p);
            places[p].Name = "名门弟子" + std::to_string(p);
        }
    scene.Settle();
    for (auto _ : state) scene.Frame();
    scene.CountDrawn(state);
    camp->Close();
}
BENCHMARK(BM_SectWarCampFrame24Names)->Unit(benchmark::kMicrosecond);

}  // namespace
