// The confession board as the server fills it: a ranking message of 100 records and a
// confessor message of 1,000 records (code 189, sub-code 63, kinds 1 and 2) through the
// message registry (goal: under 2 ms for the pair).
#include <benchmark/benchmark.h>

#include <string>

#include "core/client_context.h"
#include "core/confession_board.h"
#include "net/msg_registry.h"
#include "support/test_client.h"

namespace {

using namespace qc;

ByteString ConfessionRecords(uint8_t kind, size_t count, size_t size) {
    ByteString payload{63, static_cast<char>(kind)};
    for (size_t i = 0; i < count; ++i) {
        ByteString record(size, '\0');
        for (size_t b = 0; b < size; ++b) record[b] = static_cast<char>((i * 31 + b * 7) & 0x7F);
        payload += record;
    }
    return payload;
}

void BM_ConfessionBoardFill(benchmark::State& state) {
    test::TestClient client;
    const ByteString ranking =
        ConfessionRecords(1, ConfessionBoardState::kRankingRecords, ConfessionBoardState::kRankingRecord);
    const ByteString confessors =
        ConfessionRecords(2, ConfessionBoardState::kConfessorRecords, ConfessionBoardState::kConfessorRecord);
    MessageRegistry& messages = client.Context().Messages();
    for (auto _ : state) {
        messages.Dispatch(client.Context(), 189, ranking);
        messages.Dispatch(client.Context(), 189, confessors);
        benchmark::DoNotOptimize(ConfessionBoard().Confessors.data());
    }
    if (ConfessionBoard().Ranking.size() != ConfessionBoardState::kRankingRecords ||
        ConfessionBoard().ConfessorCount != ConfessionBoardState::kConfessorRecords)
        state.SkipWithError("the board was not filled");
}
BENCHMARK(BM_ConfessionBoardFill)->Unit(benchmark::kMillisecond);

}  // namespace
