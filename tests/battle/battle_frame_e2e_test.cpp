// The real program, headless on the demo data against the scripted test server, with its
// own id among the developer ids of its settings file: the server starts an arena battle
// (kind 4) and sends the rosters, a training dummy joining on a cell in view. The battle
// keys reach the battle through the one input router: the scripted Insert presses
// (BattleChargeToggle of the developer keys) go out as battle command 245 carrying 1,
// only once the battle runs, which the server records. The frame's depth-list pass then
// shows the dummy's sprite in its box over the cell, computed from the overlays' anchor
// (cell ScreenX + 49, ScreenY + 9).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "battle/battle_view_offset.h"
#include "battle/view/fight_numbers.h"
#include "demo_battle.h"
#include "demo_battle_view.h"
#include "demo_ground.h"
#include "platform/files.h"
#include "support/demo_client_fixture.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;
using G = demo::DemoGround;
using B = demo::DemoBattle;
using V = demo::DemoBattleView;

// Pixels of `colour` in the box [x0, x1) x [y0, y1) (clipped to the frame).
int BfeCount(const PngImage& img, int x0, int y0, int x1, int y1, uint16_t colour) {
    const FrameRgb want = FrameColour(colour);
    int n = 0;
    for (int y = std::max(0, y0); y < std::min<int>(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min<int>(img.width, x1); ++x) n += FramePixel(img, x, y) == want;
    return n;
}

class BattleFrameEndToEnd : public DemoClientTest {
protected:
    static constexpr int kMapW = B::kAreaRight - B::kAreaLeft + 100, kMapH = B::kAreaBottom - B::kAreaTop + 100;
    // Input for a fighter at the fight area's right edge (the view at its left limit,
    // 800 - map width, and at the top): every 12 ticks a right click drops a command in
    // work, Ctrl + `letter` chooses a command and a click lands on the centre of the cell.
    static std::string CommandThenCellClicks(char letter, int row, int column) {
        const int viewX = 800 - kMapW, viewY = 0;
        const int tx = kMapW / 2 - 96 + 48 * column - 48 * row + viewX + 48;
        const int ty = -(kMapH / 2) + 16 * column + 16 * row + viewY + 16;
        std::string input;
        for (int tick = 100; tick < 19900; tick += 12)
            input += std::to_string(tick) + " rclick 400 150\n" + std::to_string(tick + 3) + " keydown 17\n" +
                     std::to_string(tick + 4) + " key ctrl+" + letter + "\n" + std::to_string(tick + 5) +
                     " keyup 17\n" + std::to_string(tick + 6) + " click " + std::to_string(tx) + " " +
                     std::to_string(ty) + "\n";
        return input;
    }
    // The settings file of a run: the shared one with the own id as a developer id, so that
    // the Insert key's BattleChargeToggle (245) shows when the battle takes keys.
    fs::path DeveloperKeys() {
        const auto shared = platform::ReadWholeFile(qc::test::SourceDir() / "config" / "keys.ini");
        EXPECT_TRUE(shared.has_value());
        const fs::path keys = dir_.path() / "keys_dev.ini";
        EXPECT_TRUE(platform::WriteFileReplacing(keys, shared.value_or("") + "\nbattle_developer_ids = 17,4321\n"));
        return keys;
    }
    // The peer's script up to a running arena battle: the map entry, the battle start, the
    // rosters and two training dummies (one joining later on (dummyRow, dummyColumn), with it
    // the own fighter placed on (ownRow, ownColumn): the battle's deployment moves the
    // fighters of the first roster).
    // `entryExtra` adds options of the game entry, `prelude` script lines before the battle.
    static std::string BattleScript(int ownRow, int ownColumn, int dummyRow = 24, int dummyColumn = 22,
                                    int dummyLife = 300, int dummyMaxLife = -1, const std::string& entryExtra = "",
                                    const std::string& prelude = "") {
        const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                       std::to_string(G::kAvatarX) + " --y " +
                                                                       std::to_string(G::kAvatarY) + entryExtra);
        EXPECT_FALSE(entry.empty());
        const int dummyA = 100000000 + V::kDummyNpc, dummyB = 100100000 + V::kDummyNpc;
        return "expect 25 5000\nsend 30 " + entry + "\n" + prelude +
               "wait 2000\n"
               "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) +
               " 4321 5 1 1\n"
               "roster 26 4321:1:20:17:0:500 " + std::to_string(dummyA) + ":2:10:31:4:300\n"
               "expect 219 8000\n"
               "roster 26 " + std::to_string(dummyB) + ":2:" + std::to_string(dummyRow) + ":" +
               std::to_string(dummyColumn) + ":4:" + std::to_string(dummyLife) +
               (dummyMaxLife < 0 ? "" : ":" + std::to_string(dummyMaxLife)) + " 4321:1:" + std::to_string(ownRow) + ":" +
               std::to_string(ownColumn) + ":0:500\n";
    }
    // The overlay anchor of the dummy that joins on (row 24, column 22): the cell's screen
    // point (from the view offset read off the frame) + (49, 9).
    static bool DummyAnchor(const PngImage& frame, int& ax, int& ay) {
        int viewX = 0, viewY = 0;
        if (!BattleViewOffset(frame, viewX, viewY)) return false;
        const int mapW = B::kAreaRight - B::kAreaLeft + 100, mapH = B::kAreaBottom - B::kAreaTop + 100;
        ax = mapW / 2 - 96 + 48 * 22 - 48 * 24 + viewX + 49;
        ay = -(mapH / 2) + 16 * 22 + 16 * 24 + viewY + 9;
        return true;
    }
    // Runs `script` with a click on the result banner every 5 ticks from the 80th after the
    // first life report (216), keeping the frames 54-75 ticks after that report; the run ends
    // 10 ticks after the server's 239.
    PngImage RunWithBannerClicks(const std::string& script) {
        std::string input;
        for (int tick = 80; tick < 1500; tick += 5) input += std::to_string(tick) + " click 400 12\n";
        const std::vector<int> steps = {54, 57, 60, 63, 66, 69, 72, 75};
        return RunDemo(script, input, "code239+10", 20000, "QCLIENT_INPUT_AFTER=code216 QCLIENT_EXIT_AFTER_DUMP=1", steps,
                       "code216");
    }
    // Runs `script`, which ends on the record the test waits for (an "expect"), with the
    // frame `frameAfter` ticks after `anchor` kept, and ends the run `tail` ticks after the
    // peer has read that record: the peer then sends a record of a code no handler takes
    // (151 with first byte 250) for the run's end to count from. Returns the kept frame.
    PngImage RunToExpected(const std::string& script, const std::string& input, const std::string& anchor,
                           int frameAfter, int tail, const std::string& extraEnv = "") {
        RunDemo(script + "send 151 fa\n", input, "code151.250+" + std::to_string(tail), 20000,
                "QCLIENT_EXIT_AFTER_DUMP=1" + (extraEnv.empty() ? "" : " " + extraEnv), {frameAfter}, anchor);
        if (steps_.count(frameAfter) == 0) {
            ADD_FAILURE() << "no frame kept " << frameAfter << " ticks after " << anchor << "\n" << out_;
            return {};
        }
        return steps_.at(frameAfter);
    }
    // How many of the kept frames show `text` (small font) in the box.
    int FramesShowing(const ByteString& text, uint16_t colour, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (const auto& [tick, shot] : steps_) n += FindShownText(shot, text, colour, x0, y0, x1, y1).has_value();
        return n;
    }
    // The own fighter's battle commands all carried the check byte the peer computes.
    void ExpectFightChecksRight(size_t commands) {
        EXPECT_EQ(EventCount("fight_command_bad"), 0u) << out_;
        EXPECT_EQ(EventCount("fight_command_ok"), commands);
    }
};

TEST_F(BattleFrameEndToEnd, DeveloperKeySendsItsCommandAndTheFrameShowsTheFighter) {
    // The settings file of this run: the shared one with the own id as a developer id.
    const auto shared = platform::ReadWholeFile(qc::test::SourceDir() / "config" / "keys.ini");
    ASSERT_TRUE(shared.has_value());
    const fs::path keys = dir_.path() / "keys_dev.ini";
    ASSERT_TRUE(platform::WriteFileReplacing(keys, *shared + "\nbattle_developer_ids = 17,4321\n"));

    const std::string entry = RunPeerTool("ground_records.py", "entry --map " + std::to_string(G::kMapId) + " --x " +
                                                                   std::to_string(G::kAvatarX) + " --y " + std::to_string(G::kAvatarY));
    ASSERT_FALSE(entry.empty());
    const int dummyA = 100000000 + V::kDummyNpc, dummyB = 100100000 + V::kDummyNpc;
    const int row = 24, column = 22;
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 2000\n"
                               "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) +
                               " 4321 5 1 1\n"
                               "roster 26 4321:1:20:17:0:500 " + std::to_string(dummyA) + ":2:10:31:4:300\n"
                               "expect 219 8000\n"
                               "roster 26 " + std::to_string(dummyB) + ":2:" + std::to_string(row) + ":" +
                               std::to_string(column) + ":4:300\n"
                               "expect 245 20000\n"
                               "fightready\n"
                               "wait 2000\n";
    // Insert every 20 ticks, each after a click on the field (which takes the focus off
    // the chat line that a key press gives it): before the battle the key is no battle's;
    // in it each press sends the toggle.
    std::string input;
    for (int tick = 100; tick < 19900; tick += 20)
        input += std::to_string(tick) + " click 400 250\n" + std::to_string(tick + 5) + " key 45\n";
    const PngImage frame =
        RunDemo(script, input, "code198+40", 20000, "QCLIENT_EXIT_AFTER_DUMP=1 QCLIENT_KEYS=" + Quote(keys.string()));
    ASSERT_GT(frame.width, 0u) << out_;

    // The toggle went out with its one byte 1, and only after the battle had started.
    const std::vector<std::string> toggles = Sent(245);
    ASSERT_FALSE(toggles.empty()) << out_;
    for (const std::string& p : toggles) EXPECT_EQ(p, std::string("\x01", 1));
    EXPECT_GT(FirstIndex(245), FirstIndex(219));

    // The dummy's name over its cell, centred at the anchor's x, 131 pixels above it.
    int viewX = 0, viewY = 0;
    ASSERT_TRUE(BattleViewOffset(frame, viewX, viewY));
    const int mapW = B::kAreaRight - B::kAreaLeft + 100, mapH = B::kAreaBottom - B::kAreaTop + 100;
    const int screenX = mapW / 2 - 96 + 48 * column - 48 * row + viewX;
    const int screenY = -(mapH / 2) + 16 * column + 16 * row + viewY;
    const int ax = screenX + 49, ay = screenY + 9;
    SCOPED_TRACE(testing::Message() << "anchor " << ax << "," << ay << " view " << viewX << "," << viewY);
    // The depth-list pass drew the dummy's frame where the fighter drawing puts it: 52
    // pixels above the anchor for the ground shadow's place, then the frame's own offset:
    // all its wood inside its box and none just outside it.
    const int x0 = ax + V::kDummyDx, y0 = ay - 52 + V::kDummyDy;
    EXPECT_EQ(BfeCount(frame, x0, y0, x0 + V::kDummyW, y0 + V::kDummyH, V::kDummyColour), V::DummyWoodPixels());
    EXPECT_EQ(BfeCount(frame, x0 - 4, y0 - 4, x0 + V::kDummyW + 4, y0 + V::kDummyH + 4, V::kDummyColour),
              V::DummyWoodPixels());
}

// Ctrl held under G chooses defend: nothing goes out while the local fighter's gauge is
// empty (the battle runs, its developer key already answers, but no speed has come); once
// the server's ready message gives it a speed the gauge fills, the command entry opens and
// the choice goes out as BattleAttack (222) with the own id and the choice 7, its check
// byte the one the server computes.
TEST_F(BattleFrameEndToEnd, CtrlLetterSendsItsCommandOnlyOnceTheGaugeHasFilled) {
    UseCodedFont();
    const fs::path keys = DeveloperKeys();
    // At least three toggles before the ready message, counted by the server rather than
    // left to how many ticks a wait of 1.5 s holds on a loaded machine.
    const std::string script = BattleScript(20, 17) +
                               "expect 245 20000\n"
                               "expectnew 245 20000\n"
                               "expectnew 245 20000\n"
                               "wait 1500\n"
                               "fightready\n"
                               "expect 222 20000\n";
    // Every 10 ticks: Insert (245 once the battle takes keys), then Ctrl down, G, Ctrl up.
    std::string input;
    for (int tick = 100; tick < 19900; tick += 10)
        input += std::to_string(tick) + " key 45\n" + std::to_string(tick + 2) + " keydown 17\n" +
                 std::to_string(tick + 3) + " key ctrl+G\n" + std::to_string(tick + 4) + " keyup 17\n";
    const PngImage frame = RunToExpected(script, input, "code198", 40, 40, "QCLIENT_KEYS=" + Quote(keys.string()));
    ASSERT_GT(frame.width, 0u) << out_;

    const std::vector<std::string> defends = Sent(222);
    ASSERT_FALSE(defends.empty()) << out_;
    for (const std::string& p : defends) {
        ASSERT_EQ(p.size(), 10u);
        EXPECT_EQ(p.substr(0, 5), std::string("\xE1\x10\x00\x00\x07", 5));  // own id 4321, defend
    }
    ExpectFightChecksRight(defends.size());
    // The presses between the first toggle and the ready message sent nothing.
    int togglesFirst = 0;
    for (size_t i = 0; i < events_.size() && static_cast<int>(i) < FirstIndex(222); ++i)
        togglesFirst += events_[i].event == "record" && events_[i].code == 245;
    EXPECT_GE(togglesFirst, 3);
    EXPECT_TRUE(Sent(211).empty());

    // Over the dummy: its name (coded font) in the camp-2 colour centred on the anchor 131
    // pixels up,
    // and its life bar (the "Chip2" strip at x 799, rows 15 to 17), 3 rows from the anchor
    // less 18 on the line 112 pixels up.
    int ax = 0, ay = 0;
    ASSERT_TRUE(DummyAnchor(frame, ax, ay));
    SCOPED_TRACE(testing::Message() << "anchor " << ax << "," << ay);
    const ByteString name = "木人桩";
    // The name's line: its ink in the camp colour inside the cells of its three glyphs
    // (16 x 16 each), and nowhere around them.
    const int nx = ax - 4 * static_cast<int>(name.size()), ny = ay - 131;
    const int ink = BfeCount(frame, nx, ny, nx + 48, ny + 16, 0xFC00);
    EXPECT_GT(ink, 48);
    EXPECT_EQ(BfeCount(frame, nx - 16, ny - 16, nx + 64, ny + 32, 0xFC00), ink);
    const int bar = BfeCount(frame, ax - 18, ay - 112, ax + 17, ay - 109, V::kLifeColour);
    EXPECT_GT(bar, 0);
    EXPECT_EQ(bar % 3, 0);
    EXPECT_EQ(BfeCount(frame, ax - 22, ay - 116, ax + 22, ay - 105, V::kLifeColour), bar);
}

// Ctrl + W marks the cells the own fighter can walk to; a click on one of them moves it
// there and reports the cell (211: row, column, the check byte, the client's tick). The
// fighter stands near the fight area's right edge, so that centring the view on it takes
// the view to its left limit (800 - map width); the area is not taller than the screen
// with its margin, so the view stays at the top.
TEST_F(BattleFrameEndToEnd, ClickOnAMarkedCellMovesTheFighterThereAndReportsIt) {
    const int ownRow = 18, ownColumn = 26, row = 18, column = 24;
    const std::string script = BattleScript(ownRow, ownColumn) +
                               "fightspeeds 4321:1:3\n"
                               "expect 211 20000\n";
    const int viewX = 800 - kMapW, viewY = 0;
    // The run goes on for 400 ticks (over 30 more clicks on the cell) after the move.
    const PngImage frame = RunToExpected(script, CommandThenCellClicks('W', row, column), "code213", 40, 400);
    ASSERT_GT(frame.width, 0u) << out_;
    int vx = 0, vy = 0;
    ASSERT_TRUE(BattleViewOffset(frame, vx, vy));

    // One move, to the clicked cell; standing there, the fighter has nowhere else to go.
    const std::vector<std::string> moves = Sent(211);
    ASSERT_EQ(moves.size(), 1u) << "view " << vx << "," << vy << " (" << viewX << "," << viewY << " expected)\n" << out_;
    ASSERT_EQ(moves[0].size(), 7u);
    EXPECT_EQ(static_cast<uint8_t>(moves[0][0]), row);
    EXPECT_EQ(static_cast<uint8_t>(moves[0][1]), column);
    ExpectFightChecksRight(1);
    EXPECT_TRUE(Sent(222).empty());
}

// Ctrl + A prepares the ordinary attack and marks the cells in its reach; a click on the
// dummy standing next to the own fighter launches it there: the art attack (215) goes out
// once, and the server decodes it whole: the own id, action 2 in phase 2, the art of an
// ordinary attack without a weapon, the dummy's cell as target and (unmasked) as aim, no
// item, the check byte it computes. The view is the one of the walk test (the fighter
// stands at the area's right edge).
TEST_F(BattleFrameEndToEnd, CtrlAThenAClickOnTheDummySendsTheArtAttack) {
    const int ownRow = 18, ownColumn = 26, row = 18, column = 25;
    const std::string script = BattleScript(ownRow, ownColumn, row, column) +
                               "fightspeeds 4321:1:3\n"
                               "expect 215 20000\n";
    const PngImage frame = RunToExpected(script, CommandThenCellClicks('A', row, column), "code213", 40, 400);
    ASSERT_GT(frame.width, 0u) << out_;

    // Once launched the fighter acts, and launches again each time its gauge is full (the
    // clicks go on): arts, no walk.
    const std::vector<std::string> arts = Sent(215);
    ASSERT_FALSE(arts.empty()) << out_;
    ASSERT_EQ(arts[0].size(), 28u);
    EXPECT_TRUE(Sent(211).empty());
    ExpectFightChecksRight(arts.size() + Sent(216).size());
    // The server's reading, with the aimed cell unmasked.
    std::string plain;
    for (const PeerEvent& e : events_)
        if (e.event == "art_attack" && plain.empty()) plain = e.payload;  // the first art
    ASSERT_EQ(plain.size(), 28u);
    const std::string head = std::string("\xE1\x10\x00\x00", 4) +  // own id 4321
                             std::string("\x02\x02", 2) +              // action 2, phase 2
                             std::string("\xB1\x39\x0C\x00", 4) +    // art 801201
                             std::string("\x00", 1) +                   // style
                             std::string({static_cast<char>(row), static_cast<char>(column)}) +   // target
                             std::string({static_cast<char>(row), static_cast<char>(column)});    // aim
    EXPECT_EQ(plain.substr(0, 15), head);
    EXPECT_EQ(plain.substr(16, 5), std::string(5, '\0'));  // no item
    EXPECT_EQ(plain.substr(25, 2), std::string(2, '\0'));  // art power 0
    // The masked form went out: the aimed bytes differ from the plain ones only by the masks.
    EXPECT_EQ(arts[0].substr(0, 13), plain.substr(0, 13));
    EXPECT_EQ(arts[0].substr(15), plain.substr(15));
}

// The same launch, played out: the art's move runs its course on the field and its end
// reports what it hit (216) before the next art goes out: the own fighter as attacker, and
// the dummy it was aimed at listed by its id (the server reads them unmasked), with the
// check byte it computes.
TEST_F(BattleFrameEndToEnd, TheLaunchedArtPlaysOutAndReportsTheDummyWith216) {
    const int ownRow = 18, ownColumn = 26, row = 18, column = 25;
    const std::string script = BattleScript(ownRow, ownColumn, row, column) +
                               "fightspeeds 4321:1:3\n"
                               "expect 216 20000\n";
    const PngImage frame = RunToExpected(script, CommandThenCellClicks('A', row, column), "code213", 40, 400);
    ASSERT_GT(frame.width, 0u) << out_;

    std::vector<size_t> arts, reports;
    std::vector<std::string> listed;
    for (size_t i = 0; i < events_.size(); ++i) {
        const PeerEvent& e = events_[i];
        if (e.event == "record" && e.code == 215) arts.push_back(i);
        if (e.event == "record" && e.code == 216) reports.push_back(i);
        if (e.event == "hit_report" && e.code == 216) listed.push_back(e.payload);
    }
    ASSERT_FALSE(arts.empty()) << out_;
    ASSERT_FALSE(reports.empty()) << out_;
    EXPECT_GT(reports[0], arts[0]);
    if (arts.size() > 1) {
        EXPECT_LT(reports[0], arts[1]);
    }
    const int dummyB = 100100000 + V::kDummyNpc;
    std::string want = std::string("\xE1\x10\x00\x00", 4) + std::string(1, '\x01');  // own id 4321, one listed
    for (int shift = 0; shift < 32; shift += 8) want.push_back(static_cast<char>((dummyB >> shift) & 0xFF));
    ASSERT_EQ(listed.size(), reports.size());
    for (const std::string& report : listed) EXPECT_EQ(report, want) << out_;
    ExpectFightChecksRight(arts.size() + reports.size());
}

// The server answers the launched art with its hit results and the dummy's new life: the
// dummy missed (state 1) shows the miss mark above it, and, in the frames in which Ctrl
// is held (the information lines of an arena), its life text shows the new life against
// its maximum, in red, over it (coded font).
TEST_F(BattleFrameEndToEnd, TheServersHitResultsAndLifeShowOverTheDummy) {
    UseCodedFont();
    const int ownRow = 18, ownColumn = 26, row = 18, column = 25;
    const int dummyB = 100100000 + V::kDummyNpc;
    const std::string script = BattleScript(ownRow, ownColumn, row, column, 500, 500) +
                               "fightspeeds 4321:1:3\n"
                               "expect 215 20000\n"
                               "fighthits " + std::to_string(dummyB) + ":1 4321:74\n"
                               "fightlives " + std::to_string(dummyB) + ":380\n"
                               "wait 1500\n";
    // Past each command and click Ctrl goes down again and stays until the next command's
    // Ctrl comes up: most frames have it held.
    std::string input;
    std::istringstream lines(CommandThenCellClicks('A', row, column));
    for (std::string line; std::getline(lines, line);) {
        input += line + "\n";
        if (line.find(" click ") != std::string::npos)
            input += std::to_string(std::stoi(line) + 2) + " keydown 17\n";
    }
    std::vector<int> steps;
    for (int k = 1; k <= 13; ++k) steps.push_back(k);
    const PngImage frame = RunDemo(script, input, "code216+20", 20000, "QCLIENT_EXIT_AFTER_DUMP=1", steps, "code216");
    ASSERT_GT(frame.width, 0u) << out_;
    int vx = 0, vy = 0;
    ASSERT_TRUE(BattleViewOffset(frame, vx, vy));
    const int mapW = B::kAreaRight - B::kAreaLeft + 100, mapH = B::kAreaBottom - B::kAreaTop + 100;
    const int cx = mapW / 2 - 96 + 48 * column - 48 * row + vx, cy = -(mapH / 2) + 16 * column + 16 * row + vy;
    SCOPED_TRACE(testing::Message() << "dummy cell " << cx << "," << cy);
    int lives = 0, misses = 0;
    for (const auto& [tick, shot] : steps_) {
        lives += FindShownText(shot, "380/500", 0xF800, cx - 150, cy - 200, cx + 200, cy + 50).has_value();
        EXPECT_FALSE(FindShownText(shot, "500/500", 0xF800, cx - 150, cy - 200, cx + 200, cy + 50)) << tick;
        misses += FindShownText(shot, "未命中", FightNumberColour(13), cx - 100, cy - 200, cx + 250, cy + 50).has_value();
    }
    EXPECT_GT(lives, 0) << out_;
    EXPECT_GT(misses, 0) << out_;
}

// The own fighter falls: the local camp is gone, so the loss is found at once; a second
// later the result banner shows its leave line with the seconds left (coded font), and a
// click on it acknowledges the result: it goes out at once as 229 (one record, the
// server's check byte right) as the acknowledged loss, not after the banner's count.
TEST_F(BattleFrameEndToEnd, AClickOnTheResultBannerReportsTheLossAtOnce) {
    UseCodedFont();
    const int dummyB = 100100000 + V::kDummyNpc;
    const std::string script = BattleScript(20, 17) +
                               "wait 500\n"
                               "fightlives 4321:0\n"
                               "expect 229 40000\n"
                               "fighthits " + std::to_string(dummyB) + ":0\n"
                               "wait 3000\n";
    ASSERT_GT(RunWithBannerClicks(script).width, 0u) << out_;
    EXPECT_GT(FramesShowing("按键盘任何键离开战场", 0xFFFF, 290, 0, 310, 12), 0) << out_;
    const std::vector<std::string> reports = Sent(229);
    ASSERT_EQ(reports.size(), 1u) << out_;
    EXPECT_EQ(reports[0].size(), 6u);
    // The server reads the class unmasked: 0, the loss of a fighter alone (result 111), and
    // checks the record's check byte.
    size_t classes = 0, checked = 0;
    for (const PeerEvent& e : events_) {
        if (e.event == "result_report") {
            EXPECT_EQ(e.Field("result_class"), "0");
            ++classes;
        }
        checked += e.event == "fight_command_ok" && e.code == 229;
    }
    EXPECT_EQ(classes, 1u);
    EXPECT_EQ(checked, 1u);
    EXPECT_EQ(EventCount("fight_command_bad"), 0u);
    EXPECT_TRUE(Sent(230).empty());
    EXPECT_NE(out_.find("battle: result 111 reported with 229"), std::string::npos) << out_;
}

// A prepared battle (kind 3) on the arena's map 107 reads the map's limits, whose record 1
// ends the battle once the other camps are gone: the server's life report takes both
// dummies to 0, the win is found, and a second later the banner's leave line and the study
// panel (its three texts, the combat experience won since the start among them) show
// (coded font); a click on the banner reports the acknowledged win (222) one second later,
// as one 229 whose class (1, a win) and check byte the server reads.
TEST_F(BattleFrameEndToEnd, APreparedBattleEndsWithBannerAndPanelWhenTheDummiesFall) {
    UseCodedFont();
    const int dummyA = 100000000 + V::kDummyNpc, dummyB = 100100000 + V::kDummyNpc;
    // Combat experience (attribute 43, unsigned) 1,000 before the battle and 1,400 in it.
    std::string script = BattleScript(20, 17, 24, 22, 300, -1, "", "send 123 2b01e8030000\n") +
                         "send 123 2b0178050000\n"
                         "wait 500\n"
                         "fightlives " + std::to_string(dummyA) + ":0 " + std::to_string(dummyB) + ":0\n"
                         "expect 229 40000\n"
                         "fighthits 4321:0\n"
                         "wait 3000\n";
    const std::string arena = "fightstart 1 " + std::to_string(B::kFightKind) + " " + std::to_string(B::kBattleMap) + " ";
    const size_t at = script.find(arena);
    ASSERT_NE(at, std::string::npos);
    script.replace(at, arena.size(), "fightstart 1 3 " + std::to_string(B::kBattleMap) + " ");
    ASSERT_GT(RunWithBannerClicks(script).width, 0u) << out_;
    EXPECT_GT(FramesShowing("按键盘任何键离开战场", 0xFFFF, 290, 0, 310, 12), 0) << out_;
    EXPECT_GT(FramesShowing("得到学点: 0", 0xFFE0, 325, 220, 345, 240), 0) << out_;
    EXPECT_GT(FramesShowing("累积学点:", 0xFFE0, 325, 240, 345, 260), 0) << out_;
    EXPECT_GT(FramesShowing("得到实战经验: 400", 0xFFE0, 325, 260, 345, 280), 0) << out_;
    ASSERT_EQ(Sent(229).size(), 1u) << out_;
    size_t classes = 0;
    for (const PeerEvent& e : events_)
        if (e.event == "result_report") {
            EXPECT_EQ(e.Field("result_class"), "1");
            ++classes;
        }
    EXPECT_EQ(classes, 1u);
    EXPECT_EQ(EventCount("fight_command_bad"), 0u);
    EXPECT_TRUE(Sent(230).empty());
    EXPECT_NE(out_.find("battle: result 222 reported with 229"), std::string::npos) << out_;
}

// The whole bar, from the player's side: the own character holds weapon 15905 with an art
// prepared in its slot 3 and another in slot 11, both of which the special attack (button
// 3) lists. Once the gauge has filled, a right-drag of button 1 writes the own layout file
// with the button's new place; button 3 stands where the shipped layout puts it, resting
// on it shows its caption; a click opens the list with both arts; a click on row 2
// prepares that art and marks its reach; a click on the dummy launches it: one 215 (the
// art x 100 + move, the aim masked) and, at the action's step to phase 2, one 223 listing
// the dummy in the art's area, both checked by the server; the fighter does not walk.
// This client hosts the NPCs: the far dummy's own turns walk it toward the enemy (212).
// The deployment stands the far dummy on row 1 of its camp's start column (31), 20 cells
// from the own fighter: within its kind's sight and chase radius (20), so it takes the own
// fighter for its target from its first turn (one cell further, it would wander at random
// until a wander brought it within sight). It walks one cell a turn (move range 2), so it
// comes up beside the own fighter about when the art lands; it never stands in the art's
// area, the other dummy's cell. The run may last well past the peer's pace: the client's
// stepped ticks run ahead of a slow server, so the tick limit is far above the run's length.
TEST_F(BattleFrameEndToEnd, TheCommandBarLaunchesAPreparedArtAtTheDummy) {
    UseCodedFont();
    const int ownRow = 16, ownColumn = 26, row = 16, column = 25;
    const int dummyA = 100000000 + V::kDummyNpc, dummyB = 100100000 + V::kDummyNpc;
    // Slot 3: 太极拳 (1203), slot 11: 降龙十八掌 (1022); the inner force the arts need.
    const std::string prelude = "send 110 03b304\nsend 110 0bfe03\n";
    const std::string script =
        BattleScript(ownRow, ownColumn, row, column, 500, 500,
                     " --equip 6=15905,0,50 --value Neili=1000 --value NeiliMax=1000", prelude) +
        "fightspeeds 4321:1:3 " + std::to_string(dummyB) + ":1:3 " + std::to_string(dummyA) + ":1:2\n"
        "expect 223 20000\n"
        "expect 212 20000\n"
        "fightlives " + std::to_string(dummyB) + ":500\n"
        "wait 1000\n";
    auto at = [](int tick, const std::string& what, int x, int y) {
        return "g" + std::to_string(tick) + " " + what + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    const int b1x = V::ButtonX(1) + 24, b1y = V::ButtonY(1) + 24, bx = V::ButtonX(3) + 24, by = V::ButtonY(3) + 24;
    // The right press centres the view on the own fighter at the area's right edge: the view
    // stands at its left limit (800 - map width) and at the top.
    const int viewX = 800 - kMapW;
    const int tx = kMapW / 2 - 96 + 48 * column - 48 * row + viewX + 48, ty = -(kMapH / 2) + 16 * column + 16 * row + 16;
    // Button 3's list lies 200 pixels up (the button is near the bottom); row 2 from y + 35 to + 55.
    const int listX = V::ButtonX(3), listY = V::ButtonY(3) - 200;
    // Each button is hovered by a move while the bar shows; the gauge fills by tick 45.
    const std::string input = "after code213\n" + at(60, "move", b1x, b1y) + at(62, "move", b1x + 1, b1y) +
                              at(64, "rpress", b1x + 1, b1y) + at(68, "rrelease", 300, 250) +
                              at(76, "move", bx, by) + at(80, "move", bx + 1, by) + at(125, "click", bx + 1, by) +
                              at(135, "click", listX + 80, listY + 45) + at(150, "click", tx, ty);
    const std::vector<int> steps = {115, 130};
    const PngImage frame =
        RunDemo(script, input, "code216+5", 20000, "QCLIENT_EXIT_AFTER_DUMP=1", steps, "code213");
    ASSERT_GT(frame.width, 0u) << out_;
    ASSERT_EQ(steps_.size(), 2u) << out_;

    // Rested on: button 3's hovered frame at its place (its last 10 columns under button
    // 4), the pointer over part of it, and its caption below it, black on yellow.
    const PngImage& hovered = steps_.at(115);
    const int x3 = V::ButtonX(3), y3 = V::ButtonY(3);
    EXPECT_GT(BfeCount(hovered, x3, y3, x3 + V::kButtonStep, y3 + 48, V::ButtonColour(3, true)), 1600);
    EXPECT_EQ(BfeCount(hovered, 0, 0, 800, 600, V::ButtonColour(3, false)), 0);
    EXPECT_EQ(BfeCount(hovered, V::ButtonX(4), y3, V::ButtonX(4) + V::kButtonStep, y3 + 48, V::ButtonColour(4, false)),
              V::kButtonStep * 48);
    const ByteString caption = "特殊攻击(S)";
    const int cx = x3 + 15 - 2 * static_cast<int>(caption.size());
    EXPECT_TRUE(FindShownText(hovered, caption, 0x0000, cx - 2, y3 + 46, cx + 120, y3 + 66)) << out_;
    // The list: both arts, in yellow.
    const PngImage& list = steps_.at(130);
    int vx = 0, vy = 0;
    ASSERT_TRUE(BattleViewOffset(list, vx, vy));
    ASSERT_EQ(vx, viewX);
    ASSERT_EQ(vy, 0);
    EXPECT_TRUE(FindShownText(list, "太极拳", 0xFFE0, listX, listY, listX + 178, listY + 40));
    EXPECT_TRUE(FindShownText(list, "降龙十八掌", 0xFFE0, listX, listY + 30, listX + 178, listY + 60));

    // One art of the own fighter: row 2's art 1022 (move 1), action 3 in phase 1, its target
    // its own cell, aimed at the dummy.
    std::vector<std::string> own;
    for (const PeerEvent& e : events_)
        if (e.event == "art_attack" && e.payload.substr(0, 4) == std::string("\xE1\x10\x00\x00", 4)) own.push_back(e.payload);
    ASSERT_EQ(own.size(), 1u) << out_;
    const std::string head = std::string("\xE1\x10\x00\x00", 4) + std::string("\x03\x01", 2) +
                             std::string("\x39\x8F\x01\x00", 4) +  // art 102201
                             std::string(1, own[0][10]) +         // the art's style
                             std::string({static_cast<char>(ownRow), static_cast<char>(ownColumn)}) +
                             std::string({static_cast<char>(row), static_cast<char>(column)});
    EXPECT_EQ(own[0].substr(0, 15), head);
    // The hit report of its step to phase 2 lists the dummy (the server reads it unmasked).
    // Only the own fighter's count: the far dummy, hosted here, reports its own blows with
    // 223 once it stands beside the own fighter.
    std::vector<std::string> reports;
    for (const PeerEvent& e : events_)
        if (e.event == "hit_report" && e.code == 223 && e.payload.substr(0, 4) == std::string("\xE1\x10\x00\x00", 4))
            reports.push_back(e.payload);
    std::string want = std::string("\xE1\x10\x00\x00", 4) + std::string(1, '\x01');
    for (int shift = 0; shift < 32; shift += 8) want.push_back(static_cast<char>((dummyB >> shift) & 0xFF));
    ASSERT_EQ(reports.size(), 1u) << out_;
    EXPECT_EQ(reports[0], want);
    EXPECT_EQ(EventCount("fight_command_bad"), 0u) << out_;
    EXPECT_TRUE(Sent(211).empty());
    // The far dummy's turns: each 212 names it and (unmasked by the server) walks it toward
    // the own fighter, its last move ending nearer than its first.
    ASSERT_FALSE(Sent(212).empty()) << out_;
    std::vector<int> distances;
    for (const PeerEvent& e : events_) {
        if (e.event != "npc_move") continue;
        EXPECT_EQ(e.Field("fighter"), std::to_string(dummyA));
        distances.push_back(std::abs(std::stoi(e.Field("row")) - ownRow) + std::abs(std::stoi(e.Field("column")) - ownColumn));
    }
    ASSERT_EQ(distances.size(), Sent(212).size());
    if (distances.size() > 1) {
        EXPECT_LT(distances.back(), distances.front());
    }

    // The drag wrote the own layout: 35 records, record 0 the own fighter's id, button 1
    // where the pointer let it go (its centre on the pointer).
    const auto layout = platform::ReadWholeFile(dir_.path() / "share" / "prlfile" / "Btn4321.prl");
    ASSERT_TRUE(layout.has_value());
    ASSERT_EQ(layout->size(), 280u);
    auto word = [&layout](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>((*layout)[at + i])} << (8 * i);
        return static_cast<int32_t>(v);
    };
    EXPECT_EQ(word(0), 4321);
    EXPECT_EQ(word(8), 276);
    EXPECT_EQ(word(12), 226);
    EXPECT_EQ(word(24), x3);  // button 3 kept its place
}

}  // namespace
}  // namespace qc::test
