// The demo's whole tour as `QCLIENT_HEADLESS=1 scripts/run-demo` plays it with nobody at the
// controls: the demo's server script (tests/peer/demo-script), the headless input that takes
// every player step after the record it answers (tests/peer/demo-input-headless) and the
// harness switches of tests/peer/demo-headless.env. The end-to-end tests of the tour share it.
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/client_run.h"
#include "support/demo_copy.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {

// The demo's server script with every `expect` bounded by `expectCapMs` of wall time (a
// safety bound: the headless input takes each step a few hundred ticks after the record
// before it; the script's own bound of ten minutes is a player's) and `more(line)` appended
// after each line. An empty text when the script cannot run.
inline std::string DemoTourScript(int expectCapMs, const std::function<std::string(const std::string&)>& more = {}) {
    const std::string command = Quote((SourceDir() / "tests" / "peer" / "demo-script").string());
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    if (pclose(pipe) != 0) return {};
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("expect", 0) == 0) {
            std::istringstream words(line);
            std::string op, what;
            long bound = 0;
            words >> op >> what >> bound;
            if (bound > expectCapMs) line = op + " " + what + " " + std::to_string(expectCapMs);
        }
        out += line + "\n";
        if (more) out += more(line);
    }
    return out;
}

// The `expect` steps of a script, as the peer's "code[.sub[.sub]]" words, in order.
inline std::vector<std::string> ScriptExpects(const std::string& script) {
    std::vector<std::string> out;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("expect ", 0) != 0 && line.rfind("expectnew ", 0) != 0) continue;
        std::istringstream words(line);
        std::string op, what;
        words >> op >> what;
        out.push_back(what);
    }
    return out;
}

// The headless input, comments left out (an empty text when the file cannot be read).
inline std::string DemoTourInput() {
    std::ifstream in(SourceDir() / "tests" / "peer" / "demo-input-headless");
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out += line + "\n";
    return out;
}

// The harness switches of the headless tour as VAR=value words for the run.
inline std::string DemoTourEnv() {
    std::ifstream in(SourceDir() / "tests" / "peer" / "demo-headless.env");
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out += (out.empty() ? "" : " ") + line;
    return out;
}

// The probe round trips the server waits after the voyage's start (more than the ship's
// frame offset below; 6.165 is the probe's answer): the frame kept there shows no record
// that a slower or a faster run would bring sooner or later.
constexpr int kDemoTourHoldTicks = 8;
// The frames the tour keeps, each counted from its record's arrival: the inventory on tab 3
// a few ticks after the headless input opened it (184/62 ends the mahjong table, then
// system button 2 and tab 3), and the ship at sea (186/25).
constexpr const char* kDemoTourInventoryAnchor = "code184.62";
constexpr int kDemoTourInventoryStep = 31;
constexpr const char* kDemoTourVoyageAnchor = "code186.25";
constexpr int kDemoTourAtSea = 5;
// The run ends this many ticks after the house data of the last step (187/3): past the
// script's last waits (5 s, 250 ticks), so its end is recorded.
constexpr const char* kDemoTourLastRecord = "code187.3";
constexpr int kDemoTourEndAfterLast = 400;

struct DemoTourRun {
    std::string error;  // why the tour could not run (empty when it ran)
    std::string script;
    ClientRun run;
    std::vector<PeerEvent> events;
};

// The whole tour, run once per test program (the tests of its steps and of its gaps read
// the same run): the real client on a demo copy, against the demo's script without the
// campaign server (a peer without a second listener skips the move).
inline const DemoTourRun& WholeDemoTour() {
    static TempDir dir;
    static const DemoTourRun tour = [] {
        DemoTourRun t;
        if (!WriteDemoCopy(dir.path(), t.error)) return t;
        PlaceClientBinary(dir.path() / "maina" / "qclient");
        t.script = DemoTourScript(300000, [](const std::string& line) {
            std::string hold;
            if (line.rfind("voyage ", 0) == 0 && line != "voyage 0")
                for (int i = 0; i < kDemoTourHoldTicks; ++i) hold += "probe\nexpectnew 6.165 60000\n";
            return hold;
        });
        const std::string input = DemoTourInput();
        if (t.script.empty() || input.empty()) {
            t.error = "tests/peer/demo-script or tests/peer/demo-input-headless unreadable";
            return t;
        }
        PeerProcess peer({"--accept", "--role-name", "demo", "--role-id", "1001"}, t.script);
        ClientRunOptions options;
        options.maxTicks = 60000;  // a bound only: the run ends at its dump after the last step
        options.dump = std::string(kDemoTourLastRecord) + "+" + std::to_string(kDemoTourEndAfterLast);
        options.extraEnv = "QCLIENT_NOTES=1 " + DemoTourEnv();
        options.input = input;
        options.anchoredSteps = {{kDemoTourInventoryAnchor, kDemoTourInventoryStep},
                                 {kDemoTourVoyageAnchor, kDemoTourAtSea}};
        t.run = RunClientHeadless(dir.path(), peer.Port(), options);
        peer.Stop();
        t.events = peer.Events();
        return t;
    }();
    return tour;
}

}  // namespace qc::test
