// A hostile server's flood: 51 MB of short code-22 records (too short for their one byte,
// so every one is a failing record that the registry drops and logs) through the real
// receive path: the socket's reads of at most 1 MB, unframing, descrambling, splitting,
// the stage controller's tick with its dispatch budget, the registry and the daily logs
// with their repeat limit and size cap. Goal: at least 45 ticks a second and under 1 MB of
// log. The reference is the same flood without a dispatch budget (every record received
// is dispatched in the tick that read it).
//
// Counters: ticks, paced_ticks_per_s (the main loop runs a tick every 20 ms, or at once
// when a tick took longer: ticks / sum of max(20 ms, tick time)), tick_ms_max, unpaced
// ticks per second, log_bytes (the three daily log files) and records (dispatched).
// Drawing a frame is not part of the measured tick; it costs the same with or without the
// flood.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <time.h>

#include "core/client_context.h"
#include "app/qo_stagectrl.h"
#include "engine/archive/data_root.h"
#include "engine/util/file_log.h"
#include "net/net_test_util.h"
#include "net/qo_comm.h"
#include "platform/socket.h"
#include "root/composition_root.h"

namespace {

constexpr size_t kFloodBytes = 51u * 1024 * 1024;
constexpr size_t kReadBytes = 1u << 20;  // the socket's most per read event
constexpr double kTickMs = 20.0;

const std::string& Flood() {
    static const std::string flood = [] {
        const std::string frame = qc::test::ServerFrame(qc::test::ServerRecord(22, ""));
        std::string f;
        f.reserve(kFloodBytes + frame.size());
        while (f.size() < kFloodBytes) f += frame;
        return f;
    }();
    return flood;
}

// This thread's processor time in ms: on a loaded machine the wall time of a tick also
// counts the time other programs had the processor.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

uint64_t LogBytes(const std::filesystem::path& dir) {
    uint64_t n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
        if (e.is_regular_file()) n += e.file_size();
    }
    return n;
}

// One flood through a logged-in client; `budget` false gives the dispatch-everything
// reference.
void BM_Flood(benchmark::State& state) {
    const bool budget = state.range(0) != 0;
    const std::string& flood = Flood();
    for (auto _ : state) {
        const auto root = std::filesystem::temp_directory_path() /
                          ("qc_flood_bench_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(root);
        const std::string oldData = qc::DataRoot(), oldClient = qc::ClientRoot();
        qc::SetDataRoots(root, root);
        qc::OpenMainLogs(root);
        uint64_t ticks = 0, records = 0;
        double busyMs = 0, pacedMs = 0, worstMs = 0, cpuPacedMs = 0, cpuWorstMs = 0;
        {
            qc::ClientContext context;
            qc::ScopedContext scope(context);
            qc::RegisterAllHandlers(context);
            qc::platform::ScriptedClientSocket* socket = nullptr;
            auto stage = std::make_unique<qc::Tqo_StageCtrl>([&socket] {
                auto s = std::make_unique<qc::platform::ScriptedClientSocket>();
                if (!socket) socket = s.get();
                return std::unique_ptr<qc::platform::ClientSocket>(std::move(s));
            });
            qc::CurrentSession() = stage.get();
            stage->LeaveStage();
            if (!budget) {
                stage->DispatchRecordLimit = UINT32_MAX;
                stage->DispatchTimeLimitMs = UINT32_MAX;
            }
            stage->ServerAddress = "127.0.0.1";
            stage->ServerPort = 7000;
            stage->ConnectAndLogin("player01", "password1");
            socket->AcceptConnection();
            qc::Commute()->PollSocket();
            qc::Commute()->FirstRecordFlag = 0;  // logged in: the session's records follow
            stage->LoginAnswerWaitFlag = 0;      // and the login was answered
            const uint64_t droppedBefore = context.Messages().DroppedRecords();
            size_t sent = 0;
            // Read bytes still waiting to be unframed count too: without a budget a tick
            // empties the record queue while the backlog limit has left frames behind.
            // A client that closed the connection reads no more: the run ends as failed.
            while (sent < flood.size() || socket->PendingBytes() != 0 || !qc::Commute()->ReceivedCodes.empty() ||
                   qc::Commute()->RawBuffer.size() >= 2) {
                if (!socket->IsConnected()) {
                    state.SkipWithError("the client closed the connection during the flood");
                    break;
                }
                if (socket->PendingBytes() == 0 && sent < flood.size()) {
                    const size_t n = std::min(kReadBytes, flood.size() - sent);
                    socket->Arrive(std::string_view(flood).substr(sent, n));
                    sent += n;
                }
                const auto t0 = std::chrono::steady_clock::now();
                const double c0 = ThreadCpuMs();
                qc::Commute()->PollSocket();
                stage->StageTick();
                const double cpu = ThreadCpuMs() - c0;
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                cpuPacedMs += std::max(kTickMs, cpu);
                cpuWorstMs = std::max(cpuWorstMs, cpu);
                ++ticks;
                busyMs += ms;
                pacedMs += std::max(kTickMs, ms);
                worstMs = std::max(worstMs, ms);
            }
            records = context.Messages().DroppedRecords() - droppedBefore;
            stage.reset();
            qc::CurrentSession() = nullptr;
        }
        qc::CloseMainLogs();
        const uint64_t logBytes = LogBytes(root / "log");
        qc::SetDataRoots(oldData, oldClient);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        state.counters["ticks"] = static_cast<double>(ticks);
        state.counters["records"] = static_cast<double>(records);
        state.counters["paced_ticks_per_s"] = static_cast<double>(ticks) * 1000.0 / pacedMs;
        state.counters["unpaced_ticks_per_s"] = static_cast<double>(ticks) * 1000.0 / busyMs;
        state.counters["tick_ms_max"] = worstMs;
        state.counters["cpu_paced_ticks_per_s"] = static_cast<double>(ticks) * 1000.0 / cpuPacedMs;
        state.counters["cpu_tick_ms_max"] = cpuWorstMs;
        state.counters["log_bytes"] = static_cast<double>(logBytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(flood.size()));
}
BENCHMARK(BM_Flood)->Arg(1)->Arg(0)->ArgNames({"budget"})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
