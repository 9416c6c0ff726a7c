// Unframing a recorded stream of 100,000 small server records (outer frames, descramble,
// split into the received lists), read in 64 KiB pieces as the socket delivers them;
// beside it, copying the same stream with memcpy as the reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "net/qo_comm.h"
#include "net/wire.h"

namespace {

constexpr int kRecords = 100000;

const std::string& RecordedStream() {
    static const std::string stream = [] {
        std::string out;
        const qc::WireTables& t = qc::CurrentWireTables();
        for (int i = 0; i < kRecords; ++i) {
            std::string payload(static_cast<size_t>(4 + i % 24), static_cast<char>('a' + i % 26));
            std::string rec = std::string("\x8E\x63", 2) + static_cast<char>(payload.size() + 4) +
                              static_cast<char>(1 + i % 250) + payload;
            qc::ScrambleVariant(rec, 0, t.k1, t.k2, t.k3);
            out += static_cast<char>(rec.size() & 0xFF);
            out += static_cast<char>(rec.size() >> 8);
            out += rec;
        }
        return out;
    }();
    return stream;
}

void BM_Unframe(benchmark::State& state) {
    const std::string& stream = RecordedStream();
    for (auto _ : state) {
        qc::Tqo_Commute comm([] { return std::make_unique<qc::platform::ScriptedClientSocket>(); });
        comm.FirstRecordFlag = 0;
        for (size_t pos = 0; pos < stream.size(); pos += 65536) {
            comm.ReceiveBytes(std::string_view(stream).substr(pos, 65536));
        }
        if (comm.ReceivedCodes.size() != static_cast<size_t>(kRecords)) state.SkipWithError("records lost");
        benchmark::DoNotOptimize(comm.ReceivedPayloads.back().data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_Unframe)->Unit(benchmark::kMillisecond);

void BM_MemcpyReference(benchmark::State& state) {
    const std::string& stream = RecordedStream();
    std::string copy(stream.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_MemcpyReference)->Unit(benchmark::kMillisecond);

}  // namespace
