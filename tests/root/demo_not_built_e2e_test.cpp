// The whole demo, headless: the real program on the demo data against the test server
// running the demo's own script (tests/peer/demo-script, the one scripts/run-demo runs)
// with the headless input and switches, as `QCLIENT_HEADLESS=1 scripts/run-demo` runs it
// with nobody at the controls (support/demo_tour.h; the tour test reads the same run). Every distinct "not built" line the client logs must be in
// tests/e2e/demo_not_built.txt: a new gap on the demo's path fails here, and a line of
// the list that is no longer logged is only reported, so the list may only shrink
// (remove the line once its operation is built).
//
// QCLIENT_WRITE_DEMO_NOT_BUILT=<file> writes the lines of the run to that file, sorted,
// to refresh the list from a real run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "support/demo_tour.h"
#include "support/peer_process.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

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

TEST(DemoNotBuilt, TheWholeDemoLogsOnlyListedGaps) {
    const DemoTourRun& tour = WholeDemoTour();
    ASSERT_TRUE(tour.error.empty()) << tour.error;
    const ClientRun& run = tour.run;
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;

    const std::set<std::string> logged = NotBuiltLines(run.out);
    if (const char* write = std::getenv("QCLIENT_WRITE_DEMO_NOT_BUILT")) {
        std::ofstream out(write);
        out << "# The distinct \"not built\" lines of the headless demo run (owner: operation).\n"
               "# The demo end-to-end test fails on a line that is not here; remove a line once\n"
               "# its operation is built.\n";
        for (const std::string& l : logged) out << l << "\n";
    }
    const fs::path listFile = qc::test::SourceDir() / "tests" / "e2e" / "demo_not_built.txt";
    // Every gap of the demo's path may be built: the list may be empty, but it is there.
    ASSERT_TRUE(fs::exists(listFile)) << listFile << " is missing";
    const std::set<std::string> listed = ListedLines(listFile);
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
