// The real program, headless on the demo data against the scripted test server: an arena
// battle runs, an NPC joins camp 2 without a cell of its own (233 at row and column 0):
// the client puts it on the first start cell of camp 2 (column 31 of the demo's fight
// area) and reports that with its position report (227, side-2 form, the planned cell
// masked); the server's echo request (237) is answered at once with the client's own 237.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "demo_battle.h"
#include "demo_battle_view.h"
#include "demo_ground.h"
#include "demo_items.h"
#include "battle_view_offset.h"
#include "support/coded_font.h"
#include "platform/files.h"
#include "support/demo_client_fixture.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

using G = demo::DemoGround;
using B = demo::DemoBattle;
using V = demo::DemoBattleView;

constexpr int kJeOwnId = 4321, kJeRandomOffset = 5;

// A battle mask of this battle: the shared settings file's key ("battle_mask_<name> =
// 0x..") mixed with the own id and the battle's random offset, low byte; -1 without key.
int JeMask(const std::string& name) {
    const std::string keys = platform::ReadWholeFile(SourceDir() / "config" / "keys.ini").value_or("");
    const std::string key = "battle_mask_" + name + " = ";
    const size_t at = keys.find(key);
    if (at == std::string::npos) return -1;
    const long value = std::strtol(keys.c_str() + at + key.size(), nullptr, 0);
    return static_cast<int>((static_cast<unsigned long>(value) ^ static_cast<unsigned long>(kJeOwnId + kJeRandomOffset)) &
                            0xFF);
}

int JeInt32(const std::string& p) {
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint8_t>(p[0])) | static_cast<uint32_t>(static_cast<uint8_t>(p[1])) << 8 |
                            static_cast<uint32_t>(static_cast<uint8_t>(p[2])) << 16 |
                            static_cast<uint32_t>(static_cast<uint8_t>(p[3])) << 24);
}

std::string JeHex(const std::string& p) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : p) out += std::string{digits[c >> 4], digits[c & 15]};
    return out;
}

class JoinEndToEnd : public DemoClientTest {};

TEST_F(JoinEndToEnd, AnNpcJoiningWithoutACellIsPlacedOnItsCampsStartAndTheEchoIsAnswered) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                   std::to_string(G::kAvatarX) + " --y " +
                                                                   std::to_string(G::kAvatarY));
    ASSERT_FALSE(entry.empty());
    const int dummy = 100000000 + V::kDummyNpc, joining = 100400000 + V::kDummyNpc;
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 2000\n"
                               "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) +
                               " " + std::to_string(kJeOwnId) + " " + std::to_string(kJeRandomOffset) + " 1 1\n"
                               "roster 26 4321:1:20:17:0:500 " + std::to_string(dummy) + ":2:10:31:4:300\n"
                               "expect 219 8000\n"
                               "fightnpcjoin " + std::to_string(joining) + " 2 0 0 6 5 3 0 300\n"
                               "expect 227 8000\n"
                               "fightecho\n"
                               "expect 237 8000\n"
                               "wait 1000\n";
    const PngImage frame = RunDemo(script, "", "code237+20", 20000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_GT(frame.width, 0u) << out_;

    // The position report of the joined NPC (the own fighter reports its own cell too):
    // its id, its planned cell masked, its facing and the check byte.
    std::vector<std::string> reports;
    std::string seen;
    for (const std::string& p : Sent(227)) {
        seen += JeHex(p) + " ";
        if (p.size() == 8 && JeInt32(p) == joining) reports.push_back(p);
    }
    ASSERT_EQ(reports.size(), 1u) << seen << "\n" << out_;
    const std::string& p = reports[0];
    const int maskX = JeMask("move_to_x");
    ASSERT_GE(maskX, 0);
    EXPECT_EQ(static_cast<uint8_t>(p[5]) ^ maskX, 31) << "a start cell of camp 2: " << seen;
    EXPECT_EQ(static_cast<uint8_t>(p[6]), 6) << "the facing the server gave: " << seen;

    // The echo: one answer carrying the battle's step limit, after the request.
    const std::vector<std::string> echoes = Sent(237);
    ASSERT_EQ(echoes.size(), 1u) << out_;
    EXPECT_EQ(echoes[0].size(), 1u);
    EXPECT_GT(FirstIndex(237), FirstIndex(227));
    for (const char* code : {"233", "237"})
        EXPECT_EQ(out_.find(std::string("not built: battle: battle message ") + code), std::string::npos) << out_;
}

// The server lays the demo's food item on a cell (228); with the mouse over that cell the
// cursor names the item in yellow, centred above the cell. The view takes up the local
// fighter once it stands: a first run finds where the view settles, and the second points
// at the cell there. The pointer moves count from the item's record: on fixed ticks they
// missed the 40 ticks the frame is taken after it whenever the record came early.
TEST_F(JoinEndToEnd, AnItemLaidOnACellIsNamedByTheCursor) {
    UseCodedFont();
    const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                   std::to_string(G::kAvatarX) + " --y " +
                                                                   std::to_string(G::kAvatarY));
    ASSERT_FALSE(entry.empty());
    // A cell that the view, once on the fighter, still shows.
    const int ownRow = 18, ownColumn = 26, row = 18, column = 20;
    const int dummyA = 100000000 + V::kDummyNpc, dummyB = 100100000 + V::kDummyNpc;
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 2000\n"
                               "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) +
                               " 4321 5 1 1\n"
                               "roster 26 4321:1:20:17:0:500 " + std::to_string(dummyA) + ":2:10:31:4:300\n"
                               "expect 219 8000\n"
                               "roster 26 " + std::to_string(dummyB) + ":2:24:22:4:300 4321:1:" +
                               std::to_string(ownRow) + ":" + std::to_string(ownColumn) + ":0:500\n"
                               "fightobjects " + std::to_string(row) + ":" + std::to_string(column) + ":" +
                               std::to_string(demo::kDemoGroundItemId) + "\n"
                               "wait 1500\n";
    const int mapW = B::kAreaRight - B::kAreaLeft + 100, mapH = B::kAreaBottom - B::kAreaTop + 100;
    const int sx0 = mapW / 2 - 96 + 48 * column - 48 * row, sy0 = -(mapH / 2) + 16 * column + 16 * row;
    auto run = [&](int sx, int sy, int& vx, int& vy) {
        std::string input;
        for (int tick = 2; tick < 40; tick += 10)
            input += std::to_string(tick) + " move " + std::to_string(sx + 48) + " " + std::to_string(sy + 16) + "\n";
        const PngImage frame =
            RunDemo(script, input, "code228+40", 20000, "QCLIENT_INPUT_AFTER=code228 QCLIENT_EXIT_AFTER_DUMP=1");
        vx = vy = 0;
        if (frame.width > 0 && !BattleViewOffset(frame, vx, vy)) vx = vy = -100000;
        return frame;
    };
    int vx = 0, vy = 0;
    const PngImage first = run(sx0, sy0, vx, vy);
    ASSERT_GT(first.width, 0u) << out_;
    ASSERT_GT(vx, -100000) << out_;
    const int sx = sx0 + vx, sy = sy0 + vy;
    int vx2 = 0, vy2 = 0;
    const PngImage frame = run(sx, sy, vx2, vy2);
    ASSERT_GT(frame.width, 0u) << out_;
    ASSERT_EQ(vx2, vx) << "the view settles the same way each run\n" << out_;
    ASSERT_EQ(vy2, vy) << out_;

    const ByteString name = "馒头";
    const auto at = FindShownText(frame, name, 0xFFE0, sx - 20, sy - 40, sx + 116, sy + 20);
    ASSERT_TRUE(at.has_value()) << out_;
    EXPECT_EQ(at->first, sx + 48 - 4 * static_cast<int>(name.size()));
    EXPECT_EQ(at->second, sy - 15);
    EXPECT_EQ(out_.find("not built: battle: battle message 228"), std::string::npos) << out_;
}

}  // namespace
}  // namespace qc::test
