// The set-up the arcade hall's end-to-end runs share: the real program, headless on the
// demo data (with the coded font) against the scripted test server, the clock stepped 20 ms
// a tick and the random source seeded. The avatar enters the demo map beside the hall, in
// no area; once the map is ready the peer moves it into one game's area after another as
// each game ends. The run ends a few ticks after the peer's last record, and what the run
// logged, reported and drew is read back for the checks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "demo_arcade.h"
#include "platform/files.h"
#include "support/demo_client_fixture.h"

namespace qc::test {

class ArcadeHallRun : public DemoClientTest {
protected:
    // The hall's success and failure events (tools/demogen): after the map's own eight
    // events and the hall's one a game.
    static constexpr int kWonEvent = 8 + demo::kDemoHallAreas, kLostEvent = kWonEvent + 1;
    static int OutcomeEvent(int result) { return result == 1 ? kWonEvent : kLostEvent; }

    // Runs the hall: `script` goes on from the map's readiness (the peer answers every 107);
    // `input` is timed from each game's start; `seed` seeds the random source; each game's
    // frame is kept at the ticks `gameDumps` ("40" or "40,2600") of the game.
    void RunHall(const std::string& script, const std::string& input, int seed, const std::string& gameDumps) {
        UseCodedFont();
        const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 800 --y 400");
        ASSERT_FALSE(entry.empty());
        // The last record, a lifted mute, is sent nowhere else in a hall script.
        PeerProcess peer({"--accept", "--role-id", "4321"}, "expect 25 5000\nsend 30 " + entry +
                                                               "\nanswer107 -\nexpect 36.5.1 60000\n" + script +
                                                               "wait 300\nmute 2\nwait 5000\n");
        ClientRunOptions options;
        options.dump = "code140+5";
        // The peer's waits are wall time while the client's clock is stepped, so how many
        // ticks a run takes follows the machine's speed: the cap only stops a hung run, the
        // peer's last record ends it.
        options.maxTicks = 200000;
        options.input = input;
        options.extraEnv = "QCLIENT_RANDOM_SEED=" + std::to_string(seed) +
                           " QCLIENT_DUMP_GAMES=" + Frames().string() + "@" + gameDumps;
        const ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.out;
        events_ = peer.Events();
        out_ = run.out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path() / "maina" / "log", ec))
            logs_ += platform::ReadWholeFile(e.path()).value_or("");
        // A debugging aid: QCLIENT_TEST_KEEP_LOG=<file> keeps the run's log.
        if (const char* keep = std::getenv("QCLIENT_TEST_KEEP_LOG")) platform::WriteFileReplacing(keep, logs_);
    }

    // How often `what` stands in the run's log.
    size_t LogCount(const std::string& what) const {
        size_t n = 0;
        for (size_t at = logs_.find(what); at != std::string::npos; at = logs_.find(what, at + 1)) ++n;
        return n;
    }
    // The result a game's end logged ("mini-game <kind> ended: result <r>"), -1 when none.
    int Result(int kind) const {
        const std::string line = "mini-game " + std::to_string(kind) + " ended: result ";
        const size_t at = logs_.find(line);
        return at == std::string::npos ? -1 : std::atoi(logs_.c_str() + at + line.size());
    }
    // The practice reports (110) as (kind byte, value), in order.
    std::vector<std::pair<int, int>> PracticeReports() const {
        std::vector<std::pair<int, int>> out;
        for (const std::string& p : Sent(110))
            if (p.size() == 7) out.push_back({static_cast<uint8_t>(p[4]), static_cast<uint8_t>(p[5])});
        return out;
    }
    // The practice reports whose check byte the peer found right.
    size_t PracticeChecksOk() const { return EventCount("practice_report_ok"); }
    // The hall's outcome events asked of the server (107 naming one), and the order of
    // those asks (107) and of the end notices 138/19 (19).
    struct Outcomes {
        std::vector<int> asked, order;
    };
    Outcomes EventOutcomes() const {
        Outcomes o;
        for (const PeerEvent& r : events_) {
            if (r.event != "record") continue;
            if (r.code == 107 && r.payload.size() >= 12) {
                uint16_t event = 0;
                std::memcpy(&event, r.payload.data() + 10, 2);
                if (event == kWonEvent || event == kLostEvent) o.asked.push_back(event), o.order.push_back(107);
            }
            if (r.code == 138 && r.payload == std::string("\x13", 1)) o.order.push_back(19);
        }
        return o;
    }
    // The prefix of the games' kept frames (`<prefix><kind>.png`, `<prefix><kind>@<tick>.png`).
    std::filesystem::path Frames() const { return dir_.path() / "game"; }
    // A kept frame by its name after the prefix ("9", "27@2600"); a failure when unread.
    std::optional<PngImage> GameFrame(const std::string& name) const {
        std::string error;
        auto frame = ReadRgbPng(platform::ReadWholeFile(Frames().string() + name + ".png").value_or(""), error);
        if (!frame) ADD_FAILURE() << "frame " << name << ": " << error;
        return frame;
    }

    std::string logs_;  // the run's log files
};

}  // namespace qc::test
