// The whole demo, headless: the real program on the demo data against the test server
// running the demo's own script (tests/peer/demo-script, the one scripts/run-demo runs)
// with the demo's command switch, as `QCLIENT_HEADLESS=1 scripts/run-demo` runs it with
// nobody at the controls. Every distinct "not built" line the client logs must be in
// tests/e2e/demo_not_built.txt: a new gap on the demo's path fails here, and a line of
// the list that is no longer logged is only reported, so the list may only shrink
// (remove the line once its operation is built).
//
// QCLIENT_WRITE_DEMO_NOT_BUILT=<file> writes the lines of the run to that file, sorted,
// to refresh the list from a real run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

// The demo's script waits about 40 s in all (in the client's time here, in wall time in
// the demo's window); the waits are shortened by this factor, keeping their order, so
// the whole demo stays a few seconds of the client's time long.
constexpr int kWaitDivisor = 20;

// The demo's command switch opens the table-game chooser this many ticks after the item
// mall's goods (172/52, the last thing the server opens by itself) arrived, and the run
// ends a little later: anchored on the record, not on a tick count, since the ticks
// between the server's records follow its waits and its answers to the client.
constexpr const char* kMallArrived = "code172.52";
constexpr int kChooserAfterMall = 100;
constexpr int kEndAfterMall = 300;

std::string DemoScript() {
    const std::string command = Quote((qc::test::SourceDir() / "tests" / "peer" / "demo-script").string());
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    if (pclose(pipe) != 0) return {};
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("wait ", 0) == 0) line = "wait " + std::to_string(std::stoi(line.substr(5)) / kWaitDivisor);
        out += line + "\n";
    }
    return out;
}

// The distinct "not built" lines of a run's output, in UTF-8, without the prefix.
std::set<std::string> NotBuiltLines(const std::string& out) {
    static const std::string kPrefix = "not built: ";
    std::set<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(kPrefix);
        if (at == std::string::npos) continue;
        std::string what = line.substr(at + kPrefix.size());
        while (!what.empty() && (what.back() == '\r' || what.back() == ' ')) what.pop_back();
        lines.insert(platform::GbkToUtf8(what));
    }
    return lines;
}

// The list file: one line each, '#' starts a comment line.
std::set<std::string> ListedLines(const fs::path& file) {
    std::set<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines.insert(line);
    }
    return lines;
}

// Whether the client sent a record of `code` (with `subCode` as its first payload byte,
// unless that is -1).
bool Received(const std::vector<PeerEvent>& events, int code, int subCode = -1) {
    for (const PeerEvent& e : events)
        if (e.event == "record" && e.code == code &&
            (subCode < 0 || (!e.payload.empty() && static_cast<uint8_t>(e.payload[0]) == subCode)))
            return true;
    return false;
}

class DemoNotBuilt : public DemoClientTest {};

TEST_F(DemoNotBuilt, TheWholeDemoLogsOnlyListedGaps) {
    const std::string script = DemoScript();
    ASSERT_FALSE(script.empty()) << "tests/peer/demo-script failed";
    PeerProcess peer({"--accept", "--role-name", "demo", "--role-id", "1001"}, script);
    ClientRunOptions options;
    // A bound only: the run ends at its dump after the mall.
    options.maxTicks = 20000;
    options.dump = std::string(kMallArrived) + "+" + std::to_string(kEndAfterMall);
    options.extraEnv = "QCLIENT_COMMAND=2021@" + std::string(kMallArrived) + "+" + std::to_string(kChooserAfterMall);
    // The server's script waits for the dice round the demo's input plays.
    options.input = DemoDiceRoundInput();
    const ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    peer.Stop();

    const std::vector<PeerEvent> events = peer.Events();
    // The demo ran past its scene map (whose entrance area asks the server, 107) and the
    // item mall (which asks for its bulletin, 49/119) before the chooser opened.
    EXPECT_TRUE(Received(events, 107)) << run.out;
    EXPECT_TRUE(Received(events, 49, 119)) << run.out;

    const std::set<std::string> logged = NotBuiltLines(run.out);
    if (const char* write = std::getenv("QCLIENT_WRITE_DEMO_NOT_BUILT")) {
        std::ofstream out(write);
        out << "# The distinct \"not built\" lines of the headless demo run (owner: operation).\n"
               "# The demo end-to-end test fails on a line that is not here; remove a line once\n"
               "# its operation is built.\n";
        for (const std::string& l : logged) out << l << "\n";
    }
    const fs::path listFile = qc::test::SourceDir() / "tests" / "e2e" / "demo_not_built.txt";
    const std::set<std::string> listed = ListedLines(listFile);
    ASSERT_FALSE(listed.empty()) << listFile << " is missing or empty";
    for (const std::string& l : logged) {
        EXPECT_TRUE(listed.count(l) == 1) << "new not-built line on the demo's path: \"" << l
                                          << "\" (build the operation, or add the line to " << listFile << ")";
    }
    std::vector<std::string> gone;
    for (const std::string& l : listed)
        if (logged.count(l) == 0) gone.push_back(l);
    if (!gone.empty()) {
        std::cout << gone.size() << " lines of " << listFile << " are no longer logged; remove them:\n";
        for (const std::string& l : gone) std::cout << "  " << l << "\n";
    }
}

}  // namespace
}  // namespace qc::test
