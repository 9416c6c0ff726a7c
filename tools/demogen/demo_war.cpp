/*
 * Builds the war-mode data in memory as byte strings and saves it as six files under the share
 * folder. The tables start as zero-filled blocks of fixed-size records, and the small put helpers
 * patch fields at byte offsets, so a field left unset reads as zero. The two war grounds go
 * through one template that takes its sizes from a constants struct, and they end up together in
 * one archive. Writing stops at the first file that fails, with the error text naming its path.
 * The hero sprites take another way: they are only appended to a list of entries that the caller
 * owns.
 */
#include "demo_war.h"
#include "demo_battle.h"

#include <cstdint>
#include <algorithm>
#include <fstream>
#include <string>

#include "support/picture_writer.h"
#include "support/scene_writers.h"
#include "support/sprite_writer.h"

namespace qc::demo {

namespace {

void PutWarLE(std::string& s, size_t at, uint32_t v, int n) {
    // Lowest byte first: 28601 (0x6FB9) in two bytes becomes B9 6F. Indexing does not grow the
    // string, so it must already reach at + n.
    for (int i = 0; i < n; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A short string: a length byte and at most `most` bytes.
void PutWarShort(std::string& s, size_t at, const std::string& text, size_t most) {
    // The cut counts bytes, not characters. The length has one byte, so `most` may not pass 255,
    // and the field takes up most + 1 bytes.
    const size_t n = std::min(text.size(), most);
    s[at] = static_cast<char>(n);
    // Replacing n bytes by n bytes keeps the string's size, so the offsets of later records stay
    // valid.
    s.replace(at + 1, n, text.substr(0, n));
}

bool WriteWarFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps a 0x0A inside a record from being expanded to two bytes on Windows, which
    // would shift what follows.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (out) return true;
    error = "cannot write " + path.string();
    return false;
}

// A ground's scene map: the arena's flagstones at (groundX, groundY), the low-layer
// elements given, and one fight area of open cells (passable, step cost 1), G::kSide
// cells a side, over G's pixel bounds.
template <class G>
std::string OpenGroundEntry(const std::string& ground, int groundX, int groundY,
                            std::vector<test::SceneElementSpec> elements) {
    test::FightAreaSpec area;
    area.left = G::kAreaLeft, area.top = G::kAreaTop, area.right = G::kAreaRight, area.bottom = G::kAreaBottom;
    area.side = G::kSide;
    area.cellByte = 0;
    test::SceneMapSpec map;
    map.ground = ground;
    map.width = G::kWidth;
    map.height = G::kHeight;
    map.rows = 30;
    map.columns = 50;
    map.groups[0] = {{0, "70001", DemoBattle::kGroundW, DemoBattle::kGroundH, static_cast<uint16_t>(groundX),
                      static_cast<uint16_t>(groundY), 0, 0, 1, 0, 0}};
    map.groups[1] = std::move(elements);
    map.areas = {area};
    std::string entry = test::BuildSceneMap(map);
    // The area is the entry's last part: cell (x, y) at (x * side + y) * 4.
    const std::size_t cells = entry.size() - std::size_t{G::kSide} * G::kSide * 4;
    // Counting back from the end works only while the map has this single area. With 82 cells a
    // side the loop covers the last 26,896 bytes, four to a cell, and sets the first and fourth of
    // each.
    for (std::size_t at = cells; at < entry.size(); at += 4) {
        entry[at] = 1;
        entry[at + 3] = 1;
    }
    return entry;
}

// The war object's picture: its colour inside a one-pixel border.
std::string WarObjectPicture() {
    using O = DemoWarObjectGround;
    std::vector<uint8_t> idx(std::size_t{O::kObjectW} * O::kObjectH);
    for (int y = 0; y < O::kObjectH; ++y)
        for (int x = 0; x < O::kObjectW; ++x)
            idx[std::size_t(y) * O::kObjectW + std::size_t(x)] =
                x == 0 || y == 0 || x == O::kObjectW - 1 || y == O::kObjectH - 1 ? 2 : 1;
    // The indices above pick from this palette: of the 60 x 50 pixels, 216 on the border are 2 and
    // the 2,784 inside are 1. Index 0 is not used.
    return test::RlePictureEntry(O::kObjectW, O::kObjectH, {0x0000, O::kObjectColour, O::kObjectEdge},
                                 test::PackRleRows(O::kObjectW, O::kObjectH, idx));
}

}  // namespace

void AppendWarHeroSprites(std::vector<test::ArchiveEntry>& entries) {
    using F = DemoWarFigure;
    test::SpriteFrameSpec pose{F::kDx, F::kDy, F::kW, F::kH, {}};
    for (int y = 0; y < F::kH; ++y)
        for (int x = 0; x < F::kW; ++x) pose.pixels.push_back(F::Index(x, y));
    // Eight frames in each direction: the standing frames run 0 to 3, the walk 0 to 7.
    const std::vector<test::SpriteFrameSpec> frames(8 * 8, pose);
    // The heroes share the same frames and differ only in palette entry 1, the robe. The indices
    // come from DemoWarFigure::Index, so entries 1 to 3 must keep its order.
    for (const DemoWarHero& h : kDemoWarHeroes) {
        std::vector<uint16_t> palette(256, 0);
        palette[1] = h.robe;
        palette[2] = F::kHeadColour;
        palette[3] = F::kBeltColour;
        const std::string sprite = test::SpriteEntry(palette, frames);
        const std::string base = "role\\" + std::to_string(h.figure);
        // The three actions share one sprite, so figure 10690 gets "role\10690s.cp",
        // "role\10690w.cp" and "role\10690a.cp" with equal data.
        for (const char* action : {"s.cp", "w.cp", "a.cp"}) entries.emplace_back(base + action, sprite);
    }
}

std::string DemoWarHeroName(int hero) { return "英雄" + std::to_string(hero); }

// Four ids in a row for each hero, wrapping after 48: hero 3's skill 2 is 4079 + 9 = 4088, hero
// 12's skill 4 is 4126, and hero 13's skill 1 is 4079 again. Heroes twelve apart therefore share
// their ids.
int DemoWarSkillId(int hero, int skill) { return 4079 + ((hero - 1) * 4 + skill - 1) % 48; }

// The damage stands only in this text; WriteDemoWar sets no field from it. Skill 4 at level 5
// reads 20 * 5 + 5 * 4 = 120.
std::string DemoWarNote(int hero, int skill, int level) {
    return DemoWarHeroName(hero) + "的第" + std::to_string(skill) + "式，第" + std::to_string(level) +
           "重：伤害" + std::to_string(20 * level + 5 * skill) + "点";
}

bool WriteDemoWar(const std::filesystem::path& share, std::string& error) {
    using O = DemoWarObjectGround;
    // A hero's record is two leading bytes, four skills of 360 bytes (five levels of 72), the name
    // at 1442 and one byte at 1459, right after the name's 17 bytes.
    std::string heroes(51 * 1473, '\0');
    for (int h = 1; h <= 51; ++h) {
        const size_t base = static_cast<size_t>(h - 1) * 1473;
        heroes[base + 1] = static_cast<char>((h - 1) % 3 + 1);
        for (int s = 1; s <= 4; ++s)
            for (int l = 1; l <= 5; ++l) {
                // Hero 2, skill 3, level 4 lies at 1473 + 2 + 720 + 216 = 2411.
                const size_t at = base + 2 + static_cast<size_t>(s - 1) * 360 + static_cast<size_t>(l - 1) * 72;
                PutWarLE(heroes, at, static_cast<uint32_t>(DemoWarSkillId(h, s)), 4);
                // The length byte and 18 bytes of text fill offsets 4 to 22, just short of the
                // byte at 23.
                PutWarShort(heroes, at + 4, "第" + std::to_string(s) + "式", 18);
                heroes[at + 23] = static_cast<char>(s == 1 ? 1 : 2);     // the first is passive
                PutWarLE(heroes, at + 24, static_cast<uint32_t>(10 * l), 2);  // force cost
                heroes[at + 27] = static_cast<char>(3 + s);                // range
                PutWarLE(heroes, at + 28, static_cast<uint32_t>(5 * s), 2);   // cooldown
                // Levels 1 to 4 give 1, 3, 5 and 7; the top level gives 0.
                heroes[at + 30] = static_cast<char>(l == 5 ? 0 : 2 * l - 1);  // level needed
                heroes[at + 31] = 2;
                PutWarLE(heroes, at + 40, s == 4 ? 1u : 0u, 4);            // area
            }
        PutWarShort(heroes, base + 1442, DemoWarHeroName(h), 16);
        heroes[base + 1459] = static_cast<char>(1 + h % 3);
    }
    std::string notes(1020 * 101, '\0');
    // The notes run by hero, then skill, then level, 20 to a hero: hero 2, skill 3, level 4 is
    // record 20 + 10 + 3 = 33, at byte 3333. Each is a length byte and up to 100 bytes of text.
    for (int h = 1; h <= 51; ++h)
        for (int s = 1; s <= 4; ++s)
            for (int l = 1; l <= 5; ++l)
                PutWarShort(notes, static_cast<size_t>((h - 1) * 20 + (s - 1) * 5 + l - 1) * 101, DemoWarNote(h, s, l), 100);
    // The war shop's goods: 500 records of 96 bytes (item id, a byte, the shown byte, the
    // price); record 2 is left empty, so the shop lists the goods after a gap as well.
    std::string goods(500 * 96, '\0');
    const struct {
        size_t record;
        uint32_t item, price;
    } kGoods[] = {{0, 28601, 100}, {1, 28010, 50}, {3, 45010, 0xFFFFFFFF}};
    for (const auto& g : kGoods) {
        // Only two bytes hold the id, so an item must stay below 65536. The bytes at 2 and 3
        // remain zero, and the price starts at 4.
        PutWarLE(goods, g.record * 96, g.item, 2);
        PutWarLE(goods, g.record * 96 + 4, g.price, 4);
    }
    // Both goods tables get the same bytes. The element "990203" on the second ground must match
    // the picture's entry name in Scene6.mrg, and both take their size from the same constants.
    // Battle 990400 / 100 gives that ground's name, "9904". Files written before a failure stay on
    // disk.
    return WriteWarFile(share / "dat" / "Dota.dat", heroes, error) &&
           WriteWarFile(share / "dat" / "Dota_Note.DAT", notes, error) &&
           WriteWarFile(share / "dat" / "dthing.tbl", goods, error) &&
           WriteWarFile(share / "dat" / "dthing2.tbl", goods, error) &&
           WriteWarFile(share / "dat" / "WSG6.dat",
                        test::BuildArchive(
                            {{std::to_string(DemoWarGround::kMap),
                              OpenGroundEntry<DemoWarGround>("g" + std::to_string(DemoWarGround::kMap),
                                                             DemoWarGround::kGroundX, DemoWarGround::kGroundY, {})},
                             {std::to_string(O::kBattleNumber / 100),
                              OpenGroundEntry<O>(std::to_string(O::kBattleNumber / 100), O::kGroundX, O::kGroundY,
                                                 {{0, "990203", O::kObjectW, O::kObjectH, O::kObjectLeft, O::kObjectTop,
                                                   0, 0, 1, 0, 0}})}}),
                        error) &&
           WriteWarFile(share / "pic" / "Scene6.mrg", test::BuildArchive({{"990203", WarObjectPicture()}}), error);
}

}  // namespace qc::demo
