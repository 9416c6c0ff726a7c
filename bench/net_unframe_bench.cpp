// Unframing a recorded stream of 1,000,000 small server records (outer frames, descramble,
// split into the received lists), read in 64 KiB pieces as the socket delivers them, the
// records taken off after each read as the stage controller's tick does (while the
// backlog is full the connection leaves the bytes for later polls); beside it, copying
// the same stream with memcpy as the reference, round by round in processor time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <span>
#include <string>

#include "net/qo_comm.h"
#include "net/wire.h"
#include "side_by_side.h"

namespace {

constexpr int kRecords = 1000000;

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

// Every record of the stream through one connection; the number of records taken.
int UnframeAll(const std::string& stream) {
    qc::Tqo_Commute comm([] { return std::make_unique<qc::platform::ScriptedClientSocket>(); });
    comm.FirstRecordFlag = 0;
    int taken = 0;
    uint8_t code = 0;
    // Taken as the stage controller's tick takes them: a view of the payload on the list.
    std::string_view payload;
    const auto takeAll = [&] {
        while (comm.TakeRecord(code, payload)) {
            benchmark::DoNotOptimize(payload.data());
            ++taken;
        }
    };
    for (size_t pos = 0; pos < stream.size(); pos += 65536) {
        comm.ReceiveBytes(std::string_view(stream).substr(pos, 65536));
        takeAll();
    }
    while (!comm.RawBuffer.empty()) {
        const size_t before = comm.RawBuffer.size();
        comm.PollSocket();
        takeAll();
        if (comm.RawBuffer.size() == before) break;
    }
    return taken;
}

void BM_UnframeVsMemcpy(benchmark::State& state) {
    const std::string& stream = RecordedStream();
    std::string copy(stream.size(), '\0');
    bool lost = false;
    qc::bench::SideBySide(
        state, 1, [&] { lost |= UnframeAll(stream) != kRecords; },
        [&] {
            std::memcpy(copy.data(), stream.data(), stream.size());
            benchmark::DoNotOptimize(copy.data());
        },
        qc::bench::ThreadCpuClock{});
    if (lost) state.SkipWithError("records lost");
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_UnframeVsMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor of any unframing under this protocol: the stream copied once and every frame
// descrambled where it stands with the variant and keys looked up once, as the unframing
// does, nothing split or kept. Beside memcpy as above.
void BM_DescrambleFloorVsMemcpy(benchmark::State& state) {
    const std::string& stream = RecordedStream();
    std::string work(stream.size(), '\0');
    std::string copy(stream.size(), '\0');
    const qc::WireTables& t = qc::CurrentWireTables();
    const int variant = qc::Session().variant;
    qc::bench::SideBySide(
        state, 1,
        [&] {
            std::memcpy(work.data(), stream.data(), stream.size());
            for (size_t pos = 0; pos + 2 <= work.size();) {
                const size_t n = static_cast<uint8_t>(work[pos]) | (static_cast<size_t>(static_cast<uint8_t>(work[pos + 1])) << 8);
                qc::DescrambleVariant(std::span<char>(work.data() + pos + 2, n), variant, t.k1, t.k2, t.k3);
                pos += n + 2;
            }
            benchmark::DoNotOptimize(work.data());
        },
        [&] {
            std::memcpy(copy.data(), stream.data(), stream.size());
            benchmark::DoNotOptimize(copy.data());
        },
        qc::bench::ThreadCpuClock{});
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_DescrambleFloorVsMemcpy)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
