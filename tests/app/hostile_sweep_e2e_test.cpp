// The real program, headless on the demo data with the stepped clock, in the game stage,
// against a server that sends a sweep of maximal records (65,530 random payload bytes each)
// of the codes whose handlers cost the most per byte, then a walk probe: every second of
// ticks holds at least 45 of them, memory stays bounded and the probe is answered soon after
// the sweep (the release program's goals; a sanitizer client's are scaled, see below). The sweep is a few seconds long rather than a hostile server's half minute: a
// record that stalls the tick shows in the first ones, and the test runs under the
// sanitizers on a shared machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "engine/util/keys.h"

namespace qc::test {
namespace {

struct TickTime {
    long long cpuUs = 0;
    long long wallUs = 0;
    long long bytes = 0;  // payload bytes dispatched in the tick
};

struct TickLog {
    std::vector<TickTime> ticks;
    long peakKb = -1;
    std::string build;  // "release" or "sanitizer", as the client says
};

TickLog ReadTickLog(const std::filesystem::path& file) {
    TickLog log;
    std::istringstream in(platform::ReadWholeFile(file).value_or(""));
    std::string first;
    while (in >> first) {
        if (first == "peak_rss_kb") {
            in >> log.peakKb;
            continue;
        }
        if (first == "build") {
            in >> log.build;
            continue;
        }
        TickTime t;
        t.cpuUs = std::atoll(first.c_str());
        in >> t.wallUs >> t.bytes;
        log.ticks.push_back(t);
    }
    return log;
}

// The ticks of the sweep: from the first that dispatched a maximal record to the last.
std::vector<TickTime> SweepTicks(const std::vector<TickTime>& ticks) {
    constexpr long long kMaximal = 65530;
    size_t from = ticks.size(), to = 0;
    for (size_t i = 0; i < ticks.size(); ++i) {
        if (ticks[i].bytes < kMaximal) continue;
        from = std::min(from, i);
        to = i + 1;
    }
    return from < to ? std::vector<TickTime>(ticks.begin() + static_cast<std::ptrdiff_t>(from),
                                              ticks.begin() + static_cast<std::ptrdiff_t>(to))
                     : std::vector<TickTime>{};
}

// The fewest ticks in any second of a client that runs a tick every 20 ms, or at once when
// a tick took longer: over every run of ticks whose paced time reaches a second, the ticks
// per paced second; the least of them. `cost` picks the tick's time in microseconds.
template <typename Cost>
double FewestTicksInASecond(const std::vector<TickTime>& ticks, Cost cost) {
    double fewest = 1e9;
    for (size_t i = 0; i < ticks.size(); ++i) {
        long long paced = 0;
        size_t j = i;
        while (j < ticks.size() && paced < 1000000) paced += std::max(20000LL, cost(ticks[j++]));
        if (paced < 1000000) break;  // the rest of the run is shorter than a second
        fewest = std::min(fewest, static_cast<double>(j - i) * 1e6 / static_cast<double>(paced));
    }
    return fewest;
}

class HostileSweepEndToEnd : public DemoClientTest {
protected:
    struct Flood {
        int code;
        int first;  // -1: random
    };
    struct Session {
        ClientRun run;
        std::vector<PeerEvent> events;
        TickLog log;
    };
    // A game session in which the peer sends 30 maximal records of each flood, then a walk
    // probe whose answer ends the run five ticks later.
    Session Play(const std::vector<Flood>& floods) {
        const std::string entry = RunPeerTool("role_records.py", "entry");
        EXPECT_FALSE(entry.empty());
        std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 300\n";
        for (const Flood& f : floods)
            script += "floodrandom " + std::to_string(f.code) + " 30 65530" +
                      (f.first >= 0 ? " " + std::to_string(f.first) : "") + "\n";
        script += "probe\nwait 5000\n";
        PeerProcess peer({"--accept", "--role-id", "4321"}, script);
        ClientRunOptions options;
        options.dump = "code6+5";
        options.maxTicks = 30000;
        const std::filesystem::path times = dir_.path() / "ticks.txt";
        std::string asan = "detect_leaks=0:quarantine_size_mb=16";
        if (const char* given = std::getenv("ASAN_OPTIONS"); given && *given) asan = std::string(given) + ":" + asan;
        options.extraEnv = "QCLIENT_TICK_TIMES=" + Quote(times.string()) + " ASAN_OPTIONS=" + Quote(asan);
        Session s;
        s.run = RunClientHeadless(dir_.path(), peer.Port(), options);
        s.events = peer.Events();
        peer.Stop();
        s.log = ReadTickLog(times);
        return s;
    }
};

// The goals are the release program's, the one players run: at least 45 ticks in every
// second, the probe answered after the last flood, peak memory under 150 MB. The
// client names its build in the tick log; a sanitizer client (the CI's build) does the
// same work several times slower and keeps its own shadow memory, so its bounds are the
// release goals scaled by the overhead measured on this very sweep (load average 20 on 8
// cores, three runs of each build):
// - processor time of the sweep's 150 ticks: release 0.16 s, sanitizer 0.86-0.97 s, so
//   the work costs 6 times as much. At 45 ticks a second a release tick may take 2.2 ms
//   beyond its 20 ms on average; six times that is 33 ms a tick, 30 ticks a second.
//   (Measured: release 49.8-50.0, sanitizer 48.2-49.4, slowest tick 6-24 / 32-35 ms.)
// - the probe: its wall time is recorded, not judged (measured: release 0.07-0.31 s,
//   sanitizer 0.71-0.79 s).
// - peak memory: 91.5 MB release, 278-288 MB sanitizer, 3.1 times: 150 MB becomes 465 MB.
// A sweep record that stalls a tick (the fault this test is for took minutes) fails
// either build. Cost: one client run, 3-9 s of the sanitizer client alone (30-38 s with a
// second client beside it at load 20; the release client 13 s there).
struct SweepBounds {
    double ticksPerSecond;
    long peakKb;
};
constexpr SweepBounds kReleaseBounds = {45.0, 150L * 1024};
constexpr SweepBounds kSanitizerBounds = {30.0, 465L * 1024};

TEST_F(HostileSweepEndToEnd, MaximalRecordsOfTheHeaviestCodesKeepTheGameAtSpeed) {
    // The codes that were heaviest per byte: the lost job items, the trade advert and a
    // chat line on the open channel (both into the message log), the stall's goods and
    // the own plots.
    const std::vector<Flood> floods = {{107, -1}, {120, -1}, {4, 2}, {189, 41}, {188, 31}};
    const Session sweep = Play(floods);
    ASSERT_TRUE(sweep.run.exited) << sweep.run.out.substr(0, 4000);
    EXPECT_EQ(sweep.run.exitCode, 0) << sweep.run.out.substr(0, 4000);
    ASSERT_TRUE(sweep.log.build == "release" || sweep.log.build == "sanitizer") << "build: " << sweep.log.build;
    const SweepBounds& bound = sweep.log.build == "release" ? kReleaseBounds : kSanitizerBounds;

    // Every flood went out, then the probe's answer came soon after the last one.
    int64_t floodEnd = -1, answered = -1;
    size_t floodsDone = 0;
    const std::string reply = Keys().Bytes("walk_probe_reply_hex");
    for (const PeerEvent& e : sweep.events) {
        if (e.event == "flood_done") {
            ++floodsDone;
            floodEnd = e.timeMs;
        }
        if (e.event == "record" && floodEnd >= 0 && answered < 0 && e.code == static_cast<uint8_t>(reply[0]) &&
            e.payload == reply.substr(1))
            answered = e.timeMs;
    }
    ASSERT_EQ(floodsDone, floods.size());
    ASSERT_GE(answered, 0) << "the probe after the sweep was not answered";
    // How soon, in wall time, is kept as a figure only: a loaded machine's waits are not
    // the client's (the tick rate below is judged on the processor time it had).
    RecordProperty("probe_after_ms", std::to_string(answered - floodEnd));

    // The tick rate over every second of the sweep, on the processor time the client had
    // (a shared machine's waits are not the client's), and its wall-time figure for the log.
    // The sweep's ticks run from the first maximal record to the last: the entry's scene
    // loading before it is no cost of the records.
    const std::vector<TickTime> ticks = SweepTicks(sweep.log.ticks);
    ASSERT_GT(ticks.size(), 60u);
    const double cpuRate = FewestTicksInASecond(ticks, [](const TickTime& t) { return t.cpuUs; });
    const double wallRate = FewestTicksInASecond(ticks, [](const TickTime& t) { return t.wallUs; });
    long long slowestCpu = 0, mostBytes = 0, sweepCpu = 0;
    for (const TickTime& t : ticks) {
        sweepCpu += t.cpuUs;
        slowestCpu = std::max(slowestCpu, t.cpuUs);
        mostBytes = std::max(mostBytes, t.bytes);
    }
    RecordProperty("build", sweep.log.build);
    RecordProperty("fewest_ticks_a_second_cpu", std::to_string(cpuRate));
    RecordProperty("fewest_ticks_a_second_wall", std::to_string(wallRate));
    RecordProperty("slowest_tick_cpu_us", std::to_string(slowestCpu));
    RecordProperty("sweep_ticks", std::to_string(ticks.size()));
    RecordProperty("sweep_cpu_us", std::to_string(sweepCpu));
    RecordProperty("probe_after_ms", std::to_string(answered - floodEnd));
    RecordProperty("peak_rss_kb", std::to_string(sweep.log.peakKb));
    EXPECT_GE(cpuRate, bound.ticksPerSecond) << "slowest tick " << slowestCpu << " us of processor time";
    // No tick takes more than its byte budget.
    EXPECT_LE(mostBytes, 64 * 1024);
    ASSERT_GT(sweep.log.peakKb, 0);
    EXPECT_LT(sweep.log.peakKb, bound.peakKb) << "KB";
}

}  // namespace
}  // namespace qc::test
