/*
 * Builds one shell command from the options, runs the client to its end and gathers what it left
 * in the folder: its output, its logs and the frames. Old logs and the old frames of the same
 * names are removed first, so what is read back belongs to this run. The pixel helpers bring
 * frames and RGB565 colours to one form that tests can compare.
 */
#include "support/client_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "platform/files.h"
#include "support/peer_process.h"

namespace qc::test {

namespace fs = std::filesystem;

ClientRun RunClientHeadless(const fs::path& dir, uint16_t peerPort, const ClientRunOptions& options) {
    ClientRun run;
    const fs::path png = dir / "frame.png";
    std::error_code ec;
    fs::remove(png, ec);
    // The peer in the environment keeps the stepped client in step with it
    // (PeerProcess::ClientTicksFile).
    std::string env = "QCLIENT_HEADLESS=1 QCLIENT_STEPPED=1 QCLIENT_AUTOLOGIN=1 QCLIENT_NO_FSYNC=1 "
                      "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy QCLIENT_MAX_TICKS=" +
                      std::to_string(options.maxTicks);
    if (!options.dump.empty()) {
        env += " QCLIENT_DUMP=" + Quote(png.string() + "@" + options.dump);
        if (!options.keepRunning) env += " QCLIENT_EXIT_AFTER_DUMP=1";
    }
    const fs::path stepPrefix = dir / "step-";
    // Holds the ticks of the plain steps and the offsets of the anchored ones; the same list
    // removes old frames and reads the new ones.
    std::vector<int> stepTicks = options.stepDumps;
    if (!options.stepDumps.empty() || !options.anchoredSteps.empty()) {
        std::string groups;
        if (!options.stepDumps.empty()) {
            std::string ticks;
            for (int t : options.stepDumps) {
                ticks += ticks.empty() ? "" : ",";
                ticks += std::to_string(t);
            }
            // Groups are parted by ';': steps 5 and 10 on anchor code3, and offset 30 on code7,
            // give code3:5,10;code7:30.
            groups = (options.stepAnchor.empty() ? "" : options.stepAnchor + ":") + ticks;
        }
        for (const auto& [anchor, offset] : options.anchoredSteps) {
            groups += (groups.empty() ? "" : ";") + anchor + ":" + std::to_string(offset);
            stepTicks.push_back(offset);
        }
        for (int t : stepTicks) fs::remove(stepPrefix.string() + std::to_string(t) + ".png", ec);
        env += " QCLIENT_DUMP_STEPS=" + Quote(stepPrefix.string() + "@" + groups);
    }
    if (!options.input.empty()) {
        // The variable holds a relative name because the command changes to this folder before it
        // starts the client.
        platform::WriteFileReplacing(dir / "input.txt", options.input);
        env += " QCLIENT_INPUT=input.txt";
    }
    // These come last, so a variable named again here wins over the one above. The words go to the
    // shell as they are, so the caller does any quoting.
    if (!options.extraEnv.empty()) env += " " + options.extraEnv;
    const fs::path out = dir / "out.txt";
    const std::string command = "cd " + Quote(dir.string()) + " && env " + env + " " +
                                Quote((dir / "maina" / "qclient").string()) + " -gwsip 127.0.0.1 -gwsport " +
                                std::to_string(peerPort) +
                                " -lsname Demo -gwsname Gate -account " + Quote(options.account) + " -password demo-pass > " +
                                Quote(out.string()) + " 2>&1";
    fs::remove_all(dir / "maina" / "log", ec);
    // Blocks until the command ends. The result is a wait status, not an exit code, so it is taken
    // apart below.
    const int status = std::system(command.c_str());
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.out = platform::ReadWholeFile(out).value_or("");
    // The program's warnings and information lines go to its log folder.
    for (const auto& file : fs::directory_iterator(dir / "maina" / "log", ec))
        run.out += platform::ReadWholeFile(file.path()).value_or("");
    // A debugging aid: QCLIENT_TEST_KEEP_FRAME=<file> keeps a copy of the frame.
    if (const char* keep = std::getenv("QCLIENT_TEST_KEEP_FRAME"); keep != nullptr && fs::exists(png, ec))
        fs::copy_file(png, keep, fs::copy_options::overwrite_existing, ec);
    // A missing frame is no error here and leaves the field empty; one that cannot be decoded adds
    // its reason to the output.
    if (const auto file = platform::ReadWholeFile(png)) {
        std::string error;
        run.frame = ReadRgbPng(*file, error);
        if (!run.frame) run.out += "\nframe unreadable: " + error;
    }
    for (int t : stepTicks) {
        const auto file = platform::ReadWholeFile(stepPrefix.string() + std::to_string(t) + ".png");
        if (!file) continue;
        std::string error;
        if (auto image = ReadRgbPng(*file, error)) run.steps.emplace(t, std::move(*image));
        else run.out += "\nframe of tick " + std::to_string(t) + " unreadable: " + error;
    }
    return run;
}

FrameRgb FramePixel(const PngImage& frame, int x, int y) {
    // Outside the frame the answer is black, the same as for a black pixel inside.
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= frame.width || static_cast<uint32_t>(y) >= frame.height)
        return {};
    // Three bytes a pixel, rows without gaps: in a frame 800 wide, (2, 1) starts at (800 + 2) * 3
    // = 2406.
    const size_t i = (static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 3;
    return {frame.rgb[i], frame.rgb[i + 1], frame.rgb[i + 2]};
}

FrameRgb FrameColour(uint16_t rgb565) {
    FrameRgb c;
    Rgb565ToRgb8(rgb565, c.r, c.g, c.b);
    return c;
}

}  // namespace qc::test
