#include "demo_puzzles.h"

#include <array>
#include <utility>
#include <vector>

#include "demo_arcade_games.h"
#include "demo_tables.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "demo_mahjong.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

// A w x h figure of colour index 1 on a transparent ground, with a darker band across its
// top third so that people can be told apart from the raft.
std::string PuzzleFigure(int w, int h, uint16_t colour) {
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) idx[static_cast<size_t>(y * w + x)] = y < h / 3 ? 2 : 1;
    return test::RlePictureEntry(w, h, {0x0000, colour, 0x2104}, test::PackRleRows(w, h, idx));
}

std::string PuzzleJpeg(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
    std::vector<uint8_t> bgr(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bgr[static_cast<size_t>((y * w + x) * 3)];
            // The river runs as a lighter band through the middle of the picture.
            const bool water = y > h / 5 && y < h * 3 / 5;
            p[0] = water ? 220 : b, p[1] = water ? 150 : g, p[2] = water ? 60 : r;
        }
    return test::MakeJpegBgr(w, h, bgr, 80);
}

}  // namespace

test::ObjectSpec DemoRiverArea(int32_t eventIndex) {
    test::ObjectSpec area;
    area.slot = 5;
    area.x = 30;
    area.y = 5;
    area.id = 4;
    area.name = "渡口";
    area.width = 100;
    area.height = 100;
    area.events = {eventIndex};
    return area;
}

test::EventSpec DemoRiverEvent(int32_t effectIndex, int32_t moveOutEffect) {
    return {"river", 1, {}, {effectIndex, moveOutEffect}};
}

std::string DemoRiverMoveOut() { return test::MoveEffect(0, 32, 11, 4); }

// Game number 31, with no event of its own after a success or a failure (-1 each).
std::string DemoRiverEffect() { return test::ParamEffect(26, 31) + std::string(8, '\xFF'); }

DemoGameAreas DemoPuzzleAreas(uint16_t firstSlot, uint16_t firstId, int32_t firstEvent, int32_t firstEffect) {
    struct Puzzle {
        int32_t cellX, game;
        const char* name;
        const char* event;
    };
    static constexpr Puzzle kPuzzles[] = {{2, 21, "骰子摊", "oddeven"},
                                          {8, 22, "蛋糕铺", "cake"},
                                          {22, 23, "泥娃娃", "dolls"},
                                          {28, 29, "练功房", "force"},
                                          {34, 30, "刺客林", "assassin"}};
    DemoGameAreas out;
    for (int i = 0; i < 5; ++i) {
        const Puzzle& p = kPuzzles[i];
        test::ObjectSpec area;
        area.slot = static_cast<uint16_t>(firstSlot + i);
        area.x = p.cellX;
        area.y = 25;
        area.id = static_cast<uint16_t>(firstId + i);
        area.name = p.name;
        area.width = 100;
        area.height = 100;
        area.events = {firstEvent + i};
        out.areas.push_back(area);
        out.events.push_back({p.event, 1, {}, {firstEffect + 2 * i, firstEffect + 2 * i + 1}});
        // Like the ferry's: no event of its own after a success or a failure.
        out.effects.push_back(test::ParamEffect(26, p.game) + std::string(8, '\xFF'));
        out.effects.push_back(test::MoveEffect(0, p.cellX + 2, 22, 4));
    }
    return out;
}

void AppendPuzzleMenuPictures(std::vector<test::ArchiveEntry>& menu) {
    menu.emplace_back("RPBtns", test::RawPicture12(42, 42, std::vector<uint16_t>(42 * 42, 0xF800)));
    // The odd and even choices, plain and chosen, of both scripts.
    for (const char* name : {"gbl001", "gbl002", "gbl003", "gbl004", "gbl001s", "gbl002s", "gbl003s", "gbl004s"}) {
        const bool chosen = name[5] == '2' || name[5] == '4';
        menu.emplace_back(name, test::RawPicture12(70, 45, std::vector<uint16_t>(70 * 45, chosen ? 0xFFE0 : 0x8410)));
    }
}

bool WriteDemoPuzzles(const fs::path& share, std::string& error) {
    std::error_code ec;
    fs::create_directories(share / "pic", ec);
    auto write = [&share, &error](const char* name, const std::vector<test::ArchiveEntry>& entries) {
        // Other generators put their entries into the same archives: keep them.
        return MergeIntoArchive(share / "pic" / name, entries, error);
    };
    // The backgrounds: one picture a game (the doll levels and the road strips share theirs).
    const std::string wide = PuzzleJpeg(800, 600, 40, 120, 60), small = PuzzleJpeg(640, 480, 60, 60, 60);
    std::vector<test::ArchiveEntry> backgrounds{{"RBG", wide},  {"GMIST", small}, {"cakebg", small},
                                                {"IFBG", wide}, {"KABG", wide},   {"BGMove1", wide},
                                                {"BGMove2", wide}, {"BGMove3", wide}};
    for (int i = 1; i <= 18; ++i) backgrounds.push_back({"DDBG" + std::to_string(i), small});
    // The falling-ball game's ground (a dark blue below the band).
    backgrounds.push_back({"MB000", PuzzleJpeg(640, 480, 90, 30, 30)});
    if (!write("MavGB3.mrg", backgrounds)) return false;
    if (!write("GambleB2.mrg", {{"BG2", wide}})) return false;

    static constexpr uint16_t kPeopleColours[8] = {0xFFE0, 0x8410, 0x07FF, 0xF81F, 0xFC1F, 0xFD20, 0x07E0, 0x051F};
    std::vector<test::ArchiveEntry> sprites;
    for (int i = 0; i < 8; ++i) {
        sprites.push_back({"LRole" + std::to_string(i + 1), PuzzleFigure(50, 100, kPeopleColours[i])});
        sprites.push_back({"RRole" + std::to_string(i + 1), PuzzleFigure(50, 100, kPeopleColours[i])});
    }
    sprites.push_back({"RBoat", PuzzleFigure(200, 60, 0x9A60)});
    sprites.push_back({"RPButton", PuzzleFigure(42, 42, 0xF800)});
    sprites.push_back({"Hit1", PuzzleFigure(148, 111, 0xF800)});
    sprites.push_back({"Hit2", PuzzleFigure(156, 128, 0xF800)});
    sprites.push_back({"Hit3", PuzzleFigure(160, 116, 0xF800)});
    sprites.push_back({"RFight", PuzzleFigure(40, 40, 0xFFFF)});
    // Find the cake.
    for (int i = 1; i <= 6; ++i) sprites.push_back({"cake" + std::to_string(i), PuzzleFigure(80, 60, 0xFD20)});
    sprites.push_back({"cakeopen", PuzzleFigure(120, 60, 0xFFE0)});
    sprites.push_back({"未命中", PuzzleFigure(120, 40, 0x8410)});
    sprites.push_back({"start", PuzzleFigure(200, 60, 0x07E0)});
    sprites.push_back({"tokenGB", PuzzleFigure(60, 60, 0x001F)});
    sprites.push_back({"token", PuzzleFigure(60, 60, 0x001F)});
    // The clay dolls.
    for (int i = 1; i <= 3; ++i) sprites.push_back({"DDoll" + std::to_string(i), PuzzleFigure(6, 10, 0xC618)});
    // Inner force: the fighters, their circles (17 frames of 35 x 35) and the player.
    for (int i = 1; i <= 6; ++i) {
        sprites.push_back({"IFMana" + std::to_string(i), PuzzleFigure(108, 150, kPeopleColours[i])});
        sprites.push_back({"IFManb" + std::to_string(i), PuzzleFigure(108, 150, 0x8410)});
    }
    sprites.push_back({"IFLife", PuzzleFigure(35 * 17, 35, 0x07FF)});
    sprites.push_back({"IFMan", PuzzleFigure(108, 150, 0xFFFF)});
    sprites.push_back({"IFRound", PuzzleFigure(126, 63, 0xFFE0)});
    // The assassin run: the swordsman's strips, three assassins of five frames (the fifth
    // holds the wind-up and the strike side by side), the hidden weapon and the blood.
    sprites.push_back({"Killer1", PuzzleFigure(528, 265, 0xFFFF)});
    sprites.push_back({"Killer2", PuzzleFigure(264, 265, 0xFFFF)});
    sprites.push_back({"Killer3", PuzzleFigure(976, 478, 0xFFFF)});
    sprites.push_back({"Killer4", PuzzleFigure(1176, 350, 0xFFFF)});
    sprites.push_back({"Killer5", PuzzleFigure(1236, 228, 0xFFFF)});
    static constexpr std::array<std::pair<int, int>, 3> kStrikes{{{842, 215}, {808, 266}, {646, 264}}};
    for (int k = 0; k < 3; ++k) {
        const std::string name = std::string("Ass") + static_cast<char>('a' + k);
        for (int f = 1; f <= 4; ++f) sprites.push_back({name + std::to_string(f), PuzzleFigure(120, 200, 0x4208)});
        sprites.push_back({name + "5", PuzzleFigure(kStrikes[k].first, kStrikes[k].second, 0x4208)});
    }
    sprites.push_back({"HideW", PuzzleFigure(132, 32, 0xC618)});
    sprites.push_back({"Blooding", PuzzleFigure(288, 94, 0xF800)});
    AppendMahjongPictures(sprites);
    AppendBoardTablePictures(sprites);
    if (!write("MavGame4.mrg", sprites)) return false;

    // Odd-even dice: the roll and the buttons (the faces, "1"-"6", are written with the
    // team dice table's pictures, which share this archive).
    std::vector<test::ArchiveEntry> dice;
    for (int i = 100; i <= 112; ++i) dice.push_back({std::to_string(i), PuzzleFigure(200, 200, 0xC618)});
    for (const char* b : {"Throw1", "Throw1s", "Throw2", "Throw2s"}) dice.push_back({b, PuzzleFigure(138, 43, 0x03E0)});
    if (!write("Gamble2.mrg", dice)) return false;
    std::vector<test::ArchiveEntry> leave;
    for (const char* b : {"Leavea", "Leaveas", "Leaveb", "Leavebs"}) leave.push_back({b, PuzzleFigure(138, 43, 0x7800)});
    return write("Gamble1.mrg", leave);
}

}  // namespace qc::demo
