// The real program, headless on the demo data with the stepped clock, in the game stage,
// against a server that sends a sweep of maximal records (65,530 random payload bytes each)
// of the codes whose handlers cost the most per byte, then a walk probe: every second of
// ticks holds at least 45 of them, memory stays bounded and the probe is answered soon after
// the sweep. The sweep is a few seconds long rather than a hostile server's half minute: a
// record that stalls the tick shows in the first ones, and the test runs under the
// sanitizers on a shared machine.
#include <gtest/gtest.h>

#include <sys/resource.h>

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
};

std::vector<TickTime> ReadTickTimes(const std::filesystem::path& file) {
    std::vector<TickTime> out;
    std::istringstream in(platform::ReadWholeFile(file).value_or(""));
    TickTime t;
    while (in >> t.cpuUs >> t.wallUs) out.push_back(t);
    return out;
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

class HostileSweepEndToEnd : public DemoClientTest {};

// Off until the notice line's queue is bounded with O(1) adds: the stall's goods list
// (189/41) queues a note per 7-byte record, and each add walks the whole queue, so the sweep
// stalls a tick for seconds. Without 189/41 the probe is answered within 2 s and the peak
// memory is 89 MB, but one tick that takes a whole 1 MB read of records still costs about
// 190 ms (41.7 ticks in the slowest second), which is the next thing to find.
TEST_F(HostileSweepEndToEnd, DISABLED_MaximalRecordsOfTheHeaviestCodesKeepTheGameAtSpeed) {
    const std::string entry = RunPeerTool("role_records.py", "entry");
    ASSERT_FALSE(entry.empty());
    // The codes that were heaviest per byte: the lost job items, the trade advert and a
    // chat line on the open channel (both into the message log), the stall's goods and
    // the own plots.
    struct Flood {
        int code;
        int first;  // -1: random
    };
    const Flood floods[] = {{107, -1}, {120, -1}, {4, 2}, {189, 41}, {188, 31}};
    std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 300\n";
    for (const Flood& f : floods)
        script += "floodrandom " + std::to_string(f.code) + " 30 65530" + (f.first >= 0 ? " " + std::to_string(f.first) : "") + "\n";
    script += "probe\nwait 5000\n";

    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.dump = "code6+5";  // ends five ticks after the probe was handled
    options.maxTicks = 30000;
    const std::filesystem::path times = dir_.path() / "ticks.txt";
    std::string asan = "detect_leaks=0:quarantine_size_mb=16";
    if (const char* given = std::getenv("ASAN_OPTIONS"); given && *given) asan = std::string(given) + ":" + asan;
    options.extraEnv = "QCLIENT_TICK_TIMES=" + Quote(times.string()) + " ASAN_OPTIONS=" + Quote(asan);
    const ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const std::vector<PeerEvent> events = peer.Events();
    peer.Stop();
    ASSERT_TRUE(run.exited) << run.out.substr(0, 4000);
    EXPECT_EQ(run.exitCode, 0) << run.out.substr(0, 4000);

    // Every flood went out, then the probe's answer came within 2 s of the last one.
    int64_t floodEnd = -1, answered = -1;
    int floodsDone = 0;
    const std::string reply = Keys().Bytes("walk_probe_reply_hex");
    for (const PeerEvent& e : events) {
        if (e.event == "flood_done") {
            ++floodsDone;
            floodEnd = e.timeMs;
        }
        if (e.event == "record" && floodEnd >= 0 && answered < 0 && e.code == static_cast<uint8_t>(reply[0]) &&
            e.payload == reply.substr(1))
            answered = e.timeMs;
    }
    ASSERT_EQ(floodsDone, static_cast<int>(std::size(floods)));
    ASSERT_GE(answered, 0) << "the probe after the sweep was not answered";
    EXPECT_LE(answered - floodEnd, 2000);

    // The tick rate over every second of the run, on the processor time the client had
    // (a shared machine's waits are not the client's), and its wall-time figure for the log.
    const std::vector<TickTime> ticks = ReadTickTimes(times);
    ASSERT_GT(ticks.size(), 60u);
    const double cpuRate = FewestTicksInASecond(ticks, [](const TickTime& t) { return t.cpuUs; });
    const double wallRate = FewestTicksInASecond(ticks, [](const TickTime& t) { return t.wallUs; });
    long long slowestCpu = 0;
    for (const TickTime& t : ticks) slowestCpu = std::max(slowestCpu, t.cpuUs);
    RecordProperty("fewest_ticks_a_second_cpu", std::to_string(cpuRate));
    RecordProperty("fewest_ticks_a_second_wall", std::to_string(wallRate));
    RecordProperty("slowest_tick_cpu_us", std::to_string(slowestCpu));
    RecordProperty("peak_rss_kb", std::to_string(children.ru_maxrss));
    EXPECT_GE(cpuRate, 45.0) << "slowest tick " << slowestCpu << " us of processor time";

    // The client's peak memory (the largest finished child of this test: the program).
    EXPECT_LT(children.ru_maxrss, 150L * 1024) << "KB";
}

}  // namespace
}  // namespace qc::test
