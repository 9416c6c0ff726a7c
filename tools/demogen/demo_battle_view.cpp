#include "demo_battle_view.h"
#include "demo_art.h"
#include "demo_battle.h"
#include "demo_mahjong.h"
#include "demo_war.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/sprite_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

// A small sheet of w x h in two colours (a border of `edge`, the inside `fill`).
std::string DbvSheet(int w, int h, uint16_t fill, uint16_t edge) {
    std::vector<uint8_t> idx(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            idx[static_cast<size_t>(y * w + x)] = (x == 0 || y == 0 || x == w - 1 || y == h - 1) ? 2 : 1;
    return test::RlePictureEntry(w, h, {0x0000, fill, edge}, test::PackRleRows(w, h, idx));
}

// A small battle sheet of w x h drawn as an enamel token: the border of `edge`, inside it a
// bevel lit at the top left and shaded at the bottom right, a lit diamond in the middle
// and the rest `fill`.
std::string DbvToken(int w, int h, uint16_t fill, uint16_t edge) {
    std::vector<uint8_t> idx(static_cast<size_t>(w) * static_cast<size_t>(h), 1);
    const int cx2 = w - 1, cy2 = h - 1, r = std::min(w, h) - 6;  // doubled centre and radius
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t& v = idx[static_cast<size_t>(y * w + x)];
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) v = 2;
            else if (x == 1 || y == 1) v = 3;
            else if (x == w - 2 || y == h - 2) v = 4;
            else if (std::abs(2 * x - cx2) + std::abs(2 * y - cy2) <= r) v = 3;
        }
    return test::RlePictureEntry(w, h, {0x0000, fill, edge, Lighter(fill), std::max<uint16_t>(Darker(fill), kDarkLine)},
                                 test::PackRleRows(w, h, idx));
}

// "Chip2": besides its cells, the two 35-pixel strips at x 799 that the action gauge (rows
// 11 to 13) and the life bar (rows 15 to 17) are cut from.
std::string DbvChip2(uint16_t fill) {
    using V = DemoBattleView;
    const int w = V::kChip2W, h = V::kChip2H;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * static_cast<size_t>(h), 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t& v = idx[static_cast<size_t>(y * w + x)];
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) v = 2;
            if (x >= V::kBarX && x < V::kBarX + 35 && y >= 11 && y <= 13) v = 3;
            if (x >= V::kBarX && x < V::kBarX + 35 && y >= 15 && y <= 17) v = 4;
        }
    return test::RlePictureEntry(w, h, {0x0000, fill, 0xFFFF, V::kGaugeColour, V::kLifeColour},
                                 test::PackRleRows(w, h, idx));
}

// "Table2": a column of 48 pixels per button, row 0 empty, row 1 normal, row 2 hovered (the
// frames are 50 wide, so two more columns close the sheet).
std::string DbvTable2() {
    using V = DemoBattleView;
    const int w = 34 * 48 + 2, h = 144;
    std::vector<uint16_t> px(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 48; y < h; ++y)
        for (int x = 0; x < 34 * 48; ++x) px[static_cast<size_t>(y * w + x)] = V::ButtonColour(x / 48 + 1, y >= 96);
    return test::RawPicture12(w, h, px);
}

// "FightDat\BtDefine.dat": 35 records of two LE int32 (x, y), record 0 unused.
std::string DbvButtonLayout() {
    using V = DemoBattleView;
    std::string out;
    auto put = [&out](int32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    };
    for (int n = 0; n < 35; ++n) {
        const bool placed = n >= 1 && n <= 21;
        put(placed ? V::ButtonX(n) : 0);
        put(placed ? V::ButtonY(n) : 0);
    }
    return out;
}

bool DbvWrite(const fs::path& file, const std::vector<test::ArchiveEntry>& entries, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (test::WriteArchive(file, entries)) return true;
    error = "cannot write " + file.string();
    return false;
}

}  // namespace

void AppendBattleBarMenuPictures(std::vector<test::ArchiveEntry>& menu) { menu.emplace_back("Table2", DbvTable2()); }

bool WriteDemoBattleView(const fs::path& share, std::string& error) {
    using V = DemoBattleView;
    // Every key of the set in the first battle archive; each sheet 16 x 16 in its own hue.
    static const char* const kKeys[] = {
        "Chip2", "Table2", "bone", "Obj0", "092", "048", "110", "TalkWin2", "T010", "arrow1", "aBone", "B10200",
        "B11200", "Table4", "217", "Chip2g", "Table5a", "Table6a", "Tiger", "Bk916", "Beast1", "Bar1", "Break3",
        "Table7", "003", "Table8", "Table9", "LifeBtn1", "Life05", "Life06", "Life07", "Table10", "KBut28",
        "cwugon29", "Status9", "t00920", "t00921", "t00922", "Table30s", "t00923", "nBArt1", "nBArt2", "nBArt3",
        "nBArt4", "nBArt5", "nBArt6", "Twelve1", "Twelve2", "Twelve12", "Twelve13", "Twelve14", "Twelve15",
        "Twelve16", "Twelve17", "Twelve18", "Twelve19", "Twelve20", "Twelve21", "Twelve22", "Twelve23",
        "Twelve24", "Twelve25", "m9_004"};
    std::vector<test::ArchiveEntry> sheets;
    uint16_t hue = 0x0841;
    for (const char* key : kKeys) {
        // "arrow1" is also the mahjong table's pointer: six 28 x 27 frames, two rows.
        if (std::string(key) == "arrow1") sheets.emplace_back(key, DbvSheet(168, 54, DemoMahjong::kPointer, 0xFFFF));
        else sheets.emplace_back(key, std::string(key) == "Chip2" ? DbvChip2(hue) : DbvToken(16, 16, hue, 0xFFFF));
        hue = static_cast<uint16_t>(hue + 0x0823);
    }
    if (!DbvWrite(share / "FightPic" / "FightPic.mrg", sheets, error)) return false;
    std::vector<test::ArchiveEntry> creatures;
    for (const char* key : {"Dinosaur", "Taco", "Taco1", "Taco2", "Taco3", "Lizard", "Wood", "Smoke", "Fire"})
        creatures.emplace_back(key, DbvToken(24, 24, 0x7BEF, 0xF800));
    if (!DbvWrite(share / "FightPic" / "FightM.mrg", creatures, error)) return false;

    // The random table: a known diagonal, a constant elsewhere (never read).
    std::string table(65536, '\x5A');
    for (int k = 0; k < 256; ++k) table[static_cast<size_t>(k * 257)] = static_cast<char>(V::RandomDiagonal(k));
    std::error_code ec;
    fs::create_directories(share / "FightDat", ec);
    {
        std::ofstream out(share / "FightDat" / "RandomTab.Dat", std::ios::binary | std::ios::trunc);
        out.write(table.data(), static_cast<std::streamsize>(table.size()));
        if (!out) {
            error = "cannot write FightDat/RandomTab.Dat";
            return false;
        }
    }
    {
        const std::string layout = DbvButtonLayout();
        std::ofstream out(share / "FightDat" / "BtDefine.dat", std::ios::binary | std::ios::trunc);
        out.write(layout.data(), static_cast<std::streamsize>(layout.size()));
        if (!out) {
            error = "cannot write FightDat/BtDefine.dat";
            return false;
        }
    }

    // The prepared battle on map 301: two cell NPCs, a two-line story, one AI record and
    // the scene "g107" in slot 0 (the arena ground of the demo). A prepared battle on the
    // arena's map 107 has the same ground and nothing else.
    const std::string entry = std::to_string(V::kPreparedMap);
    std::string npcs = std::string("\x0A\x14", 2) + std::string("\x05\x00\x02\0\0\0", 6) +
                       std::string("\x0C\x16", 2) + std::string("\x05\x00\x02\0\0\0", 6) + std::string(8, '\0');
    std::string story = std::string("\x05\x00", 2) + std::string("\x01\x00\x00\x00", 4) + std::string(2, '\0') +
                        std::string(8, '\0');
    std::string ai(32, '\0');
    ai[0] = 1;
    std::string scene(12, '\0');
    scene[0] = 4;
    scene.replace(1, 4, "g107");
    if (!DbvWrite(share / "rol" / "Rol.mrg", {{entry, npcs}}, error) ||
        !DbvWrite(share / "rol" / "Tlk.mrg", {{entry, story}}, error) ||
        !DbvWrite(share / "rol" / "Beh.mrg", {{entry, ai}}, error) ||
        !DbvWrite(share / "rol" / "Sce.mrg", {{entry, scene}, {std::to_string(DemoBattle::kBattleMap), scene}}, error))
        return false;

    // The training dummy's sprite: eight frames per direction, all the same post, the
    // walking and attacking actions the same. Every frame the animation can reach exists
    // (the standing frames run 0 to 3, the walk 0 to 7), so the dummy shows in every frame.
    test::SpriteFrameSpec post{V::kDummyDx, V::kDummyDy, V::kDummyW, V::kDummyH, {}};
    for (int y = 0; y < V::kDummyH; ++y)
        for (int x = 0; x < V::kDummyW; ++x) post.pixels.push_back(V::DummyIndex(x, y));
    const std::vector<test::SpriteFrameSpec> frames(8 * V::kDummyFrames, post);
    std::vector<uint16_t> palette(256, 0);
    palette[1] = V::kDummyColour;
    palette[2] = V::kDummyGrainColour;
    palette[3] = V::kDummyRopeColour;
    const std::string sprite = test::SpriteEntry(palette, frames);
    const std::string base = "role\\" + std::to_string(V::kDummySprite);
    std::vector<test::ArchiveEntry> npcSprites{{base + "s.cp", sprite}, {base + "w.cp", sprite}, {base + "a.cp", sprite}};
    AppendWarHeroSprites(npcSprites);
    return DbvWrite(share / "role" / "NPC.mrg", npcSprites, error);
}

}  // namespace qc::demo
