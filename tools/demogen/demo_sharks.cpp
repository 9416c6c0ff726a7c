#include "demo_sharks.h"

#include <cstdio>
#include <vector>

#include "demo_arcade_games.h"
#include "demo_art.h"
#include "support/archive_writer.h"
#include "support/item_table_writer.h"
#include "support/picture_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

// A horizontal strip of `frames` frames of w x h: a filled body of colour index 1 on a
// transparent ground (index 0), with a notch that moves along the top from frame to frame.
std::string SharkStrip(int w, int h, int frames, uint16_t colour) {
    const int width = w * frames;
    std::vector<uint8_t> idx(static_cast<size_t>(width) * h, 0);
    for (int f = 0; f < frames; ++f)
        for (int y = 2; y < h - 2; ++y)
            for (int x = 2; x < w - 2; ++x)
                if (!(y < 6 && x >= 2 + 3 * f && x < 6 + 3 * f)) idx[static_cast<size_t>(y * width + f * w + x)] = 1;
    return test::RlePictureEntry(width, h, {0x0000, colour}, test::PackRleRows(width, h, idx));
}

// A water layer of three 630 x 470 frames: the whole frame in one colour with a lighter
// wave band that moves down from frame to frame.
std::string WaterStrip(uint16_t water, uint16_t wave) {
    const int w = 630, h = 470, frames = 3, width = w * frames;
    std::vector<uint8_t> idx(static_cast<size_t>(width) * h, 1);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            if ((y + 20 * f) % 120 < 6)
                for (int x = 0; x < w; ++x) idx[static_cast<size_t>(y * width + f * w + x)] = 2;
    return test::RlePictureEntry(width, h, {0x0000, water, wave}, test::PackRleRows(width, h, idx));
}

// The race's frame: a 12-pixel border round a transparent 630 x 470 middle.
std::string RaceFrame() {
    const int w = 630, h = 470;
    std::vector<uint8_t> idx(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < 12 || y < 12 || x >= w - 12 || y >= h - 12) idx[static_cast<size_t>(y * w + x)] = 1;
    return test::RlePictureEntry(w, h, {0x0000, 0x6B4D}, test::PackRleRows(w, h, idx));
}

// The shark items in id order: their names (the game names only the reset and cross pills;
// the others are named after the refusals that mention them), icon shapes and colours.
struct SharkItem {
    const char* name;
    IconShape shape;
    uint16_t colour;
};
constexpr SharkItem kSharkItems[kDemoSharkItemCount] = {
    {"鲨鱼饲料", IconShape::Feed, 0x4A7F},   {"属性重整丹", IconShape::Pill, 0xB81F},
    {"强化丹", IconShape::Pill, 0xF9E0},     {"大补丸", IconShape::Pill, 0x8800},
    {"敏捷丹", IconShape::Pill, 0x07F0},     {"鲨鱼乾坤丹", IconShape::Pill, 0x041F},
};
// Picture numbers after the inventory's items.
constexpr uint16_t kFirstSharkItemPicture = 41;

}  // namespace

void AppendSharkItems(std::vector<ItemRd>& items) {
    for (uint16_t k = 0; k < kDemoSharkItemCount; ++k) {
        ItemRd r = test::MakeItem(static_cast<uint16_t>(kDemoFirstSharkItem + k), kSharkItems[k].name);
        r.Kind = 20;  // bag 3, where the pet shark window looks for them
        r.PictureNo = static_cast<uint16_t>(kFirstSharkItemPicture + k);
        r.Weight = 1;
        r.Price = 50;
        r.Description.Set(kSharkItems[k].name);
        items.push_back(r);
    }
}

void AppendSharkItemPictures(std::vector<test::ArchiveEntry>& pictures) {
    for (uint16_t k = 0; k < kDemoSharkItemCount; ++k) {
        char no[8];
        std::snprintf(no, sizeof no, "%05u", static_cast<unsigned>(kFirstSharkItemPicture + k));
        pictures.emplace_back(std::string("bm") + no,
                              test::RawPicture8(36, 36, ItemIcon(kSharkItems[k].shape, kSharkItems[k].colour, 36).Pixels()));
    }
}

DemoGameAreas DemoRaceHallArea(uint16_t slot, uint16_t id, int32_t eventIndex, int32_t effectIndex) {
    test::ObjectSpec area;
    area.slot = slot;
    area.x = kDemoRaceHallCellX;
    area.y = kDemoRaceHallCellY;
    area.id = id;
    area.name = "斗鱼场";
    area.width = 100;
    area.height = 100;
    area.events = {eventIndex};
    // NPC service 148 (effect kind 19): with a shark, the hall asks the server and opens
    // the race room list; then the avatar steps out below the hall, or the list would open
    // again in every frame.
    return {{area},
            {{"racehall", 1, {}, {effectIndex, effectIndex + 1}}},
            {test::ParamEffect(19, 148), test::MoveEffect(0, kDemoRaceHallCellX + 2, kDemoRaceHallCellY + 6, 4)}};
}

bool WriteDemoSharks(const fs::path& share, std::string& error) {
    std::error_code ec;
    fs::create_directories(share / "pic", ec);
    std::vector<test::ArchiveEntry> entries{
        {"F_S_BF", RaceFrame()},
        {"F_S_AniF", SharkStrip(200, 150, 1, 0x4208)},
        {"F_S_Threshold", WaterStrip(0x2B3F, 0x5D7F)},
        {"F_S_Deep", WaterStrip(0x0010, 0x2118)},
        {"F_S_Shoal", WaterStrip(0x35B9, 0x7E3F)},
        {"F_S_destination", WaterStrip(0x2C7A, 0xFFE0)},
        {"F_S_GetBack", WaterStrip(0x35B9, 0x7E3F)},
        {"A_S_Paling", SharkStrip(148, 296, 8, 0x9A60)},
        {"A_S_EndBall", SharkStrip(62, 61, 8, 0xFD20)},
        {"A_S_Atk", SharkStrip(200, 150, 16, 0xF800)},
        {"F_S_Branch1", SharkStrip(20, 20, 1, 0x8200)},
        {"F_S_Branch2", SharkStrip(113, 40, 1, 0x8200)},
        {"F_S_Branch3", SharkStrip(40, 113, 1, 0x8200)},
        {"A_S_Get", SharkStrip(116, 136, 8, 0xC618)},
        {"A_S_Win", SharkStrip(234, 100, 8, 0xFFE0)},
        {"A_S_Lost", SharkStrip(234, 100, 1, 0x8410)},
        {"f_S_Bomb", SharkStrip(28, 25, 1, 0x2104)},
        {"F_S_Leg", SharkStrip(43, 95, 1, 0xFBE0)},
        {"F_S_Fish", SharkStrip(26, 73, 1, 0x07FF)},
        {"F_S_Meet", SharkStrip(40, 40, 1, 0xF810)},
        {"F_S_BombB", SharkStrip(42, 37, 1, 0x2104)},
    };
    // The four shark colours, 8 frames of 123 x 50, and their bite strips (16 frames).
    const std::pair<const char*, uint16_t> sharks[] = {
        {"A_S_Black", 0x2104}, {"A_S_Blue", 0x001F}, {"A_S_Green", 0x07E0}, {"A_S_Red", 0xF800}};
    for (const auto& [name, colour] : sharks) {
        entries.push_back({name, SharkStrip(123, 50, 8, colour)});
        entries.push_back({std::string(name) + "J", SharkStrip(123, 50, 16, colour)});
    }
    // The table games put their pictures into the same archive: keep them.
    return MergeIntoArchive(share / "pic" / "LixGame.mrg", entries, error);
}

}  // namespace qc::demo
