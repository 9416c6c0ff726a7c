// A fixture for the end-to-end tests that run the real program on a fresh demo folder
// against the scripted test server: it writes the demo data, copies the program in, runs
// it headless for one peer script and keeps what the peer recorded. The program's path
// comes from the environment (support/test_paths.h), as in every end-to-end test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "demo_data.h"
#include "demo_scene.h"
#include "platform/files.h"
#include "support/demo_copy.h"
#include "support/client_run.h"
#include "support/coded_font.h"
#include "support/peer_process.h"
#include "support/png_reader.h"
#include "support/scene_light.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {

// The RGB565 colour of a frame's pixel (the dump holds the 565 colours widened to 8 bits).
inline uint16_t Rgb565At(const PngImage& frame, int32_t x, int32_t y) {
    const FrameRgb p = FramePixel(frame, x, y);
    return static_cast<uint16_t>((p.r >> 3) << 11 | (p.g >> 2) << 5 | (p.b >> 3));
}

// Whether one of the demo tile map's strollers (the wanderer and the actor, who walk around
// their homes on the right of the map on their own) is drawn in the box [x0, x1] x [y0, y1]:
// where one stands in front, what is behind it cannot be checked in that frame. Their
// colours are looked for as they are and as the tests' clocks light them.
inline bool DemoStrollerIn(const PngImage& frame, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    uint16_t colours[8] = {};
    size_t n = 0;
    for (const uint16_t c : {demo::kDemoWanderer.colour, demo::kDemoActor.colour})
        for (const uint16_t lit : {c, EntryNightLit(c), NightLit(c), NoonLit(c)}) colours[n++] = lit;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            if (std::find(std::begin(colours), std::end(colours), Rgb565At(frame, x, y)) != std::end(colours)) return true;
    return false;
}

// The steps of the demo's server script (tests/peer/demo-script, its `echo "..."` lines)
// from the first that starts with `first` through the first from there that starts with
// `last`: a block of the demo a test plays as the demo does (empty when it is missing).
inline std::string DemoScriptSteps(const std::string& first, const std::string& last) {
    std::ifstream in(SourceDir() / "tests" / "peer" / "demo-script");
    std::string out;
    bool on = false;
    for (std::string line; std::getline(in, line);) {
        const size_t open = line.find("echo \""), close = line.rfind('"');
        if (open == std::string::npos || close <= open + 6) continue;
        const std::string step = line.substr(open + 6, close - open - 6);
        on = on || step.rfind(first, 0) == 0;
        if (!on) continue;
        out += step + "\n";
        if (step.rfind(last, 0) == 0) return out;
    }
    return {};
}

// The lines of the demo's input (tests/peer/demo-input), comments left out, from the
// anchor line `first` up to the next anchor that starts with none of `alsoAnchors`, or the
// game sections: the clicks of one block of the demo.
inline std::string DemoInputLines(const std::string& first, std::initializer_list<const char*> alsoAnchors = {}) {
    std::ifstream in(SourceDir() / "tests" / "peer" / "demo-input");
    std::string out;
    bool on = false;
    for (std::string line; std::getline(in, line);) {
        if (on && line.rfind("game ", 0) == 0) break;
        if (on && line.rfind("after ", 0) == 0 &&
            std::none_of(alsoAnchors.begin(), alsoAnchors.end(), [&line](const char* a) { return line.rfind(a, 0) == 0; }))
            break;
        on = on || line == first;
        if (on && !line.empty() && line[0] != '#') out += line + "\n";
    }
    return out;
}

// The lines of the demo's input script (tests/peer/demo-input) from its first game
// section on: the rounds it plays at tables the server opens, which any run of the demo's
// server script needs (an empty text when the file cannot be read).
inline std::string DemoDiceRoundInput() {
    std::ifstream in(SourceDir() / "tests" / "peer" / "demo-input");
    std::string out;
    bool section = false;
    for (std::string line; std::getline(in, line);) {
        section = section || line.rfind("game ", 0) == 0;
        if (section) out += line + "\n";
    }
    return out;
}

class DemoClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(qc::test::WriteDemoCopy(dir_.path(), error)) << error;
        qc::test::PlaceClientBinary(dir_.path() / "maina" / "qclient");
    }

    // The role file of the role the peer logs in (4321), in the copy's share folder.
    std::filesystem::path RoleFile() const {
        char name[32];
        std::snprintf(name, sizeof name, "vk3%010d.prl", 4321);
        return dir_.path() / "share" / "prlfile" / name;
    }
    // Writes that role file (its hot slots and switches) before the run.
    void WriteRoleFile(const std::string& record) {
        std::filesystem::create_directories(RoleFile().parent_path());
        ASSERT_TRUE(platform::WriteFileReplacing(RoleFile(), record));
    }

    // Replaces the demo's tiny font with the coded font, which inks every glyph, for a
    // test that finds texts on the screen (support/coded_font.h).
    void UseCodedFont() { WriteCodedFont(dir_.path() / "share"); }

    // Runs the client against a peer with `script` (the peer logs in role 4321), `input` as
    // the scripted input and `dump` as when the frame is written; the client keeps running
    // up to `maxTicks`. Returns the frame (an empty image, with a failure, when none was
    // written) and keeps the peer's events, and the frames after the ticks `stepDumps`
    // (counted from the arrival of the record `stepAnchor` names, "code<c>[.<s>]", if any).
    // Step frames each taken a number of ticks after its own anchor, besides stepDumps
    // (which all count from stepAnchor); set before RunDemo.
    std::vector<std::pair<std::string, int>> anchoredSteps_;
    // The account the client logs in with; set before RunDemo.
    std::string account_ = "demo";

    PngImage RunDemo(const std::string& script, const std::string& input, const std::string& dump, int maxTicks,
                     const std::string& extraEnv = "", const std::vector<int>& stepDumps = {},
                     const std::string& stepAnchor = "") {
        PeerProcess peer({"--accept", "--role-id", "4321"}, script);
        ClientRunOptions options;
        options.dump = dump;
        options.input = input;
        options.maxTicks = maxTicks;
        options.keepRunning = true;
        options.extraEnv = extraEnv;
        options.stepDumps = stepDumps;
        options.stepAnchor = stepAnchor;
        options.anchoredSteps = anchoredSteps_;
        options.account = account_;
        ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
        EXPECT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.out;
        peer.WaitClosed();
        events_ = peer.Events();
        out_ = run.out;
        steps_ = std::move(run.steps);
        if (!run.frame) {
            ADD_FAILURE() << "no frame written\n" << run.out;
            return {};
        }
        return *run.frame;
    }

    // RunDemo with the input's ticks, the frame's, the step frames' and the run's end
    // (`endTick`) counted from the game entry (30): for cases whose clicks act on what the
    // entry brings. The tick limit is only a bound for a run that never gets there.
    PngImage RunFromEntry(const std::string& script, const std::string& input, int dumpTick, int endTick,
                          const std::string& extraEnv = "", const std::vector<int>& stepDumps = {}) {
        return RunDemo(script, input, "code30+" + std::to_string(dumpTick), endTick + kEntryBoundTicks,
                       "QCLIENT_INPUT_AFTER=code30 QCLIENT_END_AT=code30+" + std::to_string(endTick) +
                           (extraEnv.empty() ? "" : " " + extraEnv),
                       stepDumps, "code30");
    }
    // How far a run counted from the game entry may go before the entry came.
    static constexpr int kEntryBoundTicks = 3000;

    // The payloads the client sent with `code`, in order.
    std::vector<std::string> Sent(int code) const {
        std::vector<std::string> out;
        for (const PeerEvent& e : events_)
            if (e.event == "record" && e.code == code) out.push_back(e.payload);
        return out;
    }
    // The index among the events of the first record with `code` (-1 for none).
    int FirstIndex(int code) const {
        for (size_t i = 0; i < events_.size(); ++i)
            if (events_[i].event == "record" && events_[i].code == code) return static_cast<int>(i);
        return -1;
    }
    // How many events of kind `name` the peer recorded.
    size_t EventCount(const std::string& name) const {
        size_t n = 0;
        for (const PeerEvent& e : events_) n += e.event == name;
        return n;
    }

    TempDir dir_;
    std::vector<PeerEvent> events_;
    std::string out_;  // what the client printed in the last run
    std::map<int, PngImage> steps_;  // the frames of the last run's step dumps, by tick
};

}  // namespace qc::test
