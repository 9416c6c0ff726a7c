// The real program, headless on the demo data against the scripted test server: the game
// entry carries two feed items in bag 3; the pet command opens the pet status window
// (151/25 goes out); the back surface shows the window and the two feed icons; a right
// press on the first feed cell sends 151/13 with its id; the rename button's prompt,
// answered with a name, sends 151/8 with the name's bytes. The peer decodes every request
// independently (pet_records.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "demo_pets.h"
#include "support/demo_copy.h"
#include "support/client_run.h"
#include "support/peer_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

std::string PetsE2eHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) s += {digits[c >> 4], digits[c & 15]};
    return s;
}

uint16_t PetsE2eAt(const PngImage& img, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * img.width + static_cast<size_t>(x)) * 3;
    return static_cast<uint16_t>((img.rgb[i] >> 3) << 11 | (img.rgb[i + 1] >> 2) << 5 | (img.rgb[i + 2] >> 3));
}

TEST(PetsEndToEnd, ThePetCommandOpensTheStatusWindowAndFeedingAndRenamingGoOut) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");

    const std::string entry = RunPeerTool("role_records.py", "entry --item 54001,0,1 --item 54002,0,1");
    ASSERT_FALSE(entry.empty());
    const std::string script =
        "expect 25 5000\nsend 30 " + entry +
        // The pet command needs a pet following the avatar: 183/14 makes place 1 the active one.
        "\nwait 200\nsend 183 0e01\nexpect 151 30000\nexpect 151 8000\nexpect 151 8000\nwait 200\n";
    // The ticks count from the pet's arrival (183/14): the command at 10 opens the window;
    // it stands at (135, 58) without a frame: feed cell (0, 0) at (193, 283), the rename
    // button at (415, 422). The frame of the window is kept at 40, before the renaming.
    // (The script's typed text is UTF-8: "小白".)
    const std::string input = "20 move 200 290\n30 rclick 200 290\n50 click 425 430\n70 type \xe5\xb0\x8f\xe7\x99\xbd\n"
                              "80 key RETURN\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.dump = "code183.14+160";
    options.input = input;
    options.maxTicks = 5000;
    options.stepDumps = {40};
    options.stepAnchor = "code183.14";
    options.extraEnv = "QCLIENT_COMMAND=2017@code183.14+10 QCLIENT_INPUT_AFTER=code183.14";
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.out;
    peer.WaitClosed();

    std::vector<std::string> pets;
    for (const PeerEvent& e : peer.Events())
        if (e.event == "record" && e.code == 151)
            pets.push_back(RunPeerTool("pet_records.py", "decode " + PetsE2eHex(e.payload)));
    EXPECT_EQ(pets, (std::vector<std::string>{
                        R"({"name": "PetRequest25"})",
                        R"({"item": 54001, "name": "PetFeed"})",
                        R"({"bytes": 4, "name": "PetRename", "text": "\u5c0f\u767d"})",
                    }))
        << run.out;

    ASSERT_EQ(run.steps.count(40), 1u) << run.out;
    const PngImage& f = run.steps.at(40);
    EXPECT_EQ(PetsE2eAt(f, 140, 150), demo::DemoPets::kWindowColour);   // "pad001" inside the window
    EXPECT_NE(PetsE2eAt(f, 130, 150), demo::DemoPets::kWindowColour);   // not left of it
    EXPECT_EQ(PetsE2eAt(f, 195, 300), demo::DemoPets::FeedIconColour(0));  // feed cell 0: 54001
    EXPECT_EQ(PetsE2eAt(f, 235, 300), demo::DemoPets::FeedIconColour(1));  // feed cell 1: 54002
    EXPECT_EQ(PetsE2eAt(f, 275, 300), demo::DemoPets::kWindowColour);      // feed cell 2: empty
    // (The attribute lines' glyphs carry no ink in the demo's tiny font; their colours are
    // checked by the value-colour tests.)
}

}  // namespace
}  // namespace qc::test
