// Dispatching a recorded stream of 100,000 small server records through the message
// registry with every subsystem's handlers: directly, and as the stage controller's tick
// drains them from the connection's lists. Goal: at least 1 million records a second on
// one core (the random mix: 10 million). Beside them, streams of well-formed records (goal
// 15 million a second) and of the same records cut short (goal 10 million a second: each
// is refused before its handler runs, with one log line, without raising). The reference
// is copying the same stream's records (the least any consumer of the lists does).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "app/qo_stagectrl.h"
#include "base/diag.h"
#include "net/qo_comm.h"
#include "platform/socket.h"
#include "root/composition_root.h"

namespace {

struct Record {
    uint8_t code;
    std::string payload;
};

// A fixed mix of small records: no-ops, ignored codes, codes whose handlers come later,
// the battle and war receivers and the sub-routes of code 151.
const std::vector<Record>& Stream() {
    static const std::vector<Record> stream = [] {
        const uint8_t codes[] = {3, 0, 2, 4, 6, 7, 48, 98, 151, 198, 215, 252, 12, 130, 150, 3};
        std::mt19937 rng(7);
        std::vector<Record> s;
        s.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            const uint8_t code = codes[rng() % std::size(codes)];
            std::string payload(4 + rng() % 20, '\0');
            for (char& c : payload) c = static_cast<char>(rng());
            if (code == 151) payload[0] = static_cast<char>(1 + rng() % 50);
            s.push_back({code, std::move(payload)});
        }
        return s;
    }();
    return stream;
}

// Well-formed records of codes whose handlers read fixed fields: characters coming into
// view and refreshed, walking, placed, leaving, their action state, a player's value, a
// chat line, and ignored codes. The ids are of characters nobody knows.
std::vector<Record> WellFormed() {
    const auto le32 = [](int32_t v) {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
        return s;
    };
    std::mt19937 rng(11);
    std::vector<Record> s;
    s.reserve(100000);
    while (s.size() < 100000) {
        const std::string id = le32(static_cast<int32_t>(1000000 + rng() % 1000));
        s.push_back({98, id});
        s.push_back({150, id + std::string("\x05\x00", 2)});
        s.push_back({130, id + "\x03\x01"});
        s.push_back({7, id + std::string("\x10\x00\x20\x00\x03", 5)});
        s.push_back({6, id + std::string("\x10\x00\x20\x00\x11\x00\x21\x00", 8)});
        s.push_back({2, id + std::string(2 + 90, '\0')});
        s.push_back({48, id + std::string(2 + 90, '\0')});
        s.push_back({4, std::string("\x02", 1) + id + "hello"});
        s.push_back({0, "abcd"});
        s.push_back({12, "abcd"});
    }
    return s;
}

// The same records cut short, each to a random length below its handler's need.
std::vector<Record> Truncated() {
    std::vector<Record> s = WellFormed();
    std::mt19937 rng(13);
    for (Record& r : s) {
        if (r.code == 0 || r.code == 12) continue;
        r.payload.resize(1 + rng() % std::min<size_t>(r.payload.size() - 1, 4));
    }
    return s;
}

// A context with every handler, in use while it lives, and the stage controller in the
// login stage.
struct Client {
    Client() {
        qc::RegisterAllHandlers(context);
        stage = std::make_unique<qc::Tqo_StageCtrl>(
            [] { return std::make_unique<qc::platform::ScriptedClientSocket>(); });
        qc::CurrentSession() = stage.get();
        stage->LeaveStage();
    }
    ~Client() {
        stage.reset();
        qc::CurrentSession() = nullptr;
    }
    qc::ClientContext context;
    qc::ScopedContext scope{context};
    std::unique_ptr<qc::Tqo_StageCtrl> stage;
};

void BM_DispatchDirect(benchmark::State& state) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    Client client;
    const auto& stream = Stream();
    for (auto _ : state) {
        for (const Record& r : stream) client.context.Messages().Dispatch(client.context, r.code, r.payload);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_DispatchDirect)->Unit(benchmark::kMillisecond);

// The share of one code in the random mix: only that code's records of the same stream,
// through the same client (a breakdown of BM_DispatchDirect, per record of the code).
void BM_DispatchDirectOneCode(benchmark::State& state) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    Client client;
    std::vector<Record> stream;
    for (const Record& r : Stream())
        if (r.code == state.range(0)) stream.push_back(r);
    for (auto _ : state) {
        for (const Record& r : stream) client.context.Messages().Dispatch(client.context, r.code, r.payload);
    }
    state.counters["records"] = static_cast<double>(stream.size());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_DispatchDirectOneCode)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("code")
    ->Arg(0)->Arg(2)->Arg(3)->Arg(4)->Arg(6)->Arg(7)->Arg(12)->Arg(48)->Arg(98)->Arg(130)->Arg(150)
    ->Arg(151)->Arg(198)->Arg(215)->Arg(252);

void DispatchStream(benchmark::State& state, const std::vector<Record>& stream) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    Client client;
    for (auto _ : state) {
        for (const Record& r : stream) client.context.Messages().Dispatch(client.context, r.code, r.payload);
    }
    state.counters["dropped"] = static_cast<double>(client.context.Messages().DroppedRecords());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}

void BM_DispatchWellFormed(benchmark::State& state) { DispatchStream(state, WellFormed()); }
BENCHMARK(BM_DispatchWellFormed)->Unit(benchmark::kMillisecond);

void BM_DispatchTruncated(benchmark::State& state) { DispatchStream(state, Truncated()); }
BENCHMARK(BM_DispatchTruncated)->Unit(benchmark::kMillisecond);

void BM_DispatchThroughTick(benchmark::State& state) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    Client client;
    // The whole stream in one tick: no dispatch budget (flood_bench measures the budget).
    client.stage->DispatchRecordLimit = UINT32_MAX;
    client.stage->DispatchTimeLimitMs = UINT32_MAX;
    const auto& stream = Stream();
    for (auto _ : state) {
        for (const Record& r : stream) {
            qc::Commute()->ReceivedCodes.push_back(r.code);
            qc::Commute()->ReceivedPayloads.push_back(r.payload);
        }
        client.stage->StageTick();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_DispatchThroughTick)->Unit(benchmark::kMillisecond);

void BM_ReferenceCopyRecords(benchmark::State& state) {
    const auto& stream = Stream();
    for (auto _ : state) {
        std::deque<uint8_t> codes;
        std::deque<std::string> payloads;
        for (const Record& r : stream) {
            codes.push_back(r.code);
            payloads.push_back(r.payload);
        }
        benchmark::DoNotOptimize(payloads.back());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_ReferenceCopyRecords)->Unit(benchmark::kMillisecond);

}  // namespace
