// Runs the real client program headless on a demo folder (the game's layout: <dir>/maina
// holds the program, <dir>/share the data) against a test peer already listening, with the
// stepped clock and the demo account, and reads back what it printed and the frame it
// dumped. The end-to-end tests share it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/png_reader.h"

namespace qc::test {

struct ClientRunOptions {
    std::string dump;            // when to dump the back surface (QCLIENT_DUMP after '@'); empty: never
    std::string input;           // the scripted input's text; empty: none
    int maxTicks = 20000;        // the run also ends at its dump unless keepRunning
    bool keepRunning = false;    // false: end right after the dump
    std::string extraEnv;        // more VAR=value words for the run
    std::vector<int> stepDumps;  // more ticks after which the frame is kept (QCLIENT_DUMP_STEPS)
    std::string stepAnchor;      // "code<c>[.<s>]": `stepDumps` count from that record's arrival
    // More frames, each counted from its own record's arrival: (anchor, offset); kept in
    // `steps` by offset, so offsets must differ from each other and from `stepDumps`.
    std::vector<std::pair<std::string, int>> anchoredSteps;
    std::string account = "demo";  // the account on the command line (GBK bytes as typed)
};

struct ClientRun {
    bool exited = false;         // ended normally (not by a signal)
    int exitCode = -1;
    std::string out;             // standard output and error, then the program's log files
    std::optional<PngImage> frame;  // the dumped frame, when one was written and reads
    std::map<int, PngImage> steps;  // the frames of `stepDumps` that were written and read, by tick
};

ClientRun RunClientHeadless(const std::filesystem::path& dir, uint16_t peerPort, const ClientRunOptions& options);

// The pixel (x, y) of a frame as 8-bit RGB.
struct FrameRgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const FrameRgb&) const = default;
};
FrameRgb FramePixel(const PngImage& frame, int x, int y);
// The 8-bit RGB a RGB565 colour shows as in a frame.
FrameRgb FrameColour(uint16_t rgb565);

}  // namespace qc::test
