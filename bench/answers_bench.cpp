// The server's everyday answers through the message registry: 10,000 recorded records of
// the bank, auction, training, skill-use and notice codes replayed on a built client
// (goal: under 100 ms), and one bank contents message of 1,001 stored items sorted into
// the bank's list (goal: under 2 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "features/economy/economy_module.h"
#include "root/composition_root.h"
#include "world/qo_role.h"

namespace {

// Builds byte strings laid out like server answers and times their dispatch through the message
// registry. Le writes the numbers, RecordedAnswers repeats a small table of payloads, and
// AnswerClient holds the context and role they are replayed on. Both benchmarks make that context
// current before dispatching. They also set the bank's mode to 1 on every pass, since module state
// carries over from one pass to the next.
std::string Le(int64_t v, int width) {
    std::string s;
    // Lowest byte first: Le(300, 4) gives 2C 01 00 00. width must stay at 8 or below, because a
    // ninth byte would shift by 64 bits.
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

struct Record {
    uint8_t code;
    std::string payload;
};

std::vector<Record> RecordedAnswers() {
    const std::vector<Record> kinds = {
        {38, Le(0, 1) + Le(300, 4) + Le(1200, 4)},
        {40, Le(900, 4) + Le(11001, 2) + Le(0, 2) + Le(1, 1) + Le(3, 2) + Le(9999, 2) + Le(1, 2) + Le(1, 1) + Le(2, 2)},
        {39, Le(2, 1) + Le(11001, 2) + Le(0, 2) + Le(1, 2) + Le(500, 4) + Le(1, 1)},
        {55, Le(2, 1) + Le(11001, 2) + Le(0, 2) + Le(7, 1) + Le(1, 1) + Le(77, 4) + Le(3, 1) + Le(5000, 4)},
        {58, Le(77, 4) + Le(2, 1) + Le(6000, 4)},
        {60, Le(2, 1) + Le(4, 1)},
        {56, Le(11, 1) + Le(2, 1) + Le(11001, 2) + Le(0, 2) + Le(7, 1) + Le(1, 1) + Le(700, 4)},
        {99, Le(300, 2) + Le(70000, 4) + Le(120, 2) + Le(1, 1)},
        {128, Le(1203, 2) + Le(5, 2) + Le(95, 4)},
        {143, Le(10, 2) + Le(20, 4) + Le(30, 2) + Le(777, 4) + Le(60, 4) + Le(4, 2)},
        {111, Le(5, 4) + Le(400, 4) + Le(900, 4)},
        {145, Le(7, 4) + Le(8, 4)},
        {126, Le(20, 4)},
        {152, Le(3, 1) + Le(12, 4)},
        {57, Le(3, 1) + Le(3, 1) + "Ann" + Le(5, 8)},
    };
    std::vector<Record> records;
    records.reserve(10000);
    // With 15 kinds, the first ten occur 667 times and the last five 666 times.
    for (size_t i = 0; i < 10000; ++i) records.push_back(kinds[i % kinds.size()]);
    return records;
}

struct AnswerClient {
    qc::ScopedLogSink quiet{[](qc::LogLevel, std::string_view) {}};
    qc::ClientContext context;
    qc::Tqo_Role role;
    AnswerClient() {
        qc::RegisterAllHandlers(context);
        qc::OwnRole() = &role;
    }
    // The global role pointer refers to a member, so it is cleared before that member is
    // destroyed.
    ~AnswerClient() { qc::OwnRole() = nullptr; }
};

void BM_AnswersReplay(benchmark::State& state) {
    AnswerClient client;
    qc::ScopedContext scope(client.context);
    const std::vector<Record> records = RecordedAnswers();
    qc::BankState& bank = client.context.Module<qc::EconomyModule>().Bank();
    qc::AuctionState& auction = client.context.Module<qc::EconomyModule>().Auction();
    for (auto _ : state) {
        bank.HandleOrNew().Mode = 1;
        auction.Handle = std::make_unique<qc::TVy_SellsHandle>();
        for (const Record& r : records) client.context.Messages().Dispatch(client.context, r.code, r.payload);
        benchmark::DoNotOptimize(client.role.Money);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_AnswersReplay)->Unit(benchmark::kMillisecond);

void BM_BankContentsSorted(benchmark::State& state) {
    AnswerClient client;
    qc::ScopedContext scope(client.context);
    std::string payload = Le(900, 4);
    // 7919 shares no factor with 20000, so the 1,001 ids are distinct and arrive out of order:
    // 10000, 17919, 25838, 13757. Each item takes 7 bytes after the 4-byte head.
    for (int i = 0; i < 1001; ++i) payload += Le(10000 + (i * 7919) % 20000, 2) + Le(i % 3, 2) + Le(1, 1) + Le(1 + i % 50, 2);
    qc::BankState& bank = client.context.Module<qc::EconomyModule>().Bank();
    for (auto _ : state) {
        bank.HandleOrNew().Mode = 1;
        client.context.Messages().Dispatch(client.context, 40, payload);
        // The handle outlives the passes, so this also shows that a message replaces the list:
        // appending would give 2,002 items on the second pass.
        if (bank.Handle->Items.size() != 1001) state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_BankContentsSorted)->Unit(benchmark::kMicrosecond);

}  // namespace
