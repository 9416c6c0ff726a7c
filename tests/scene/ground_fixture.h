// A data root of its own with tile-map archives, textures, pieces and the object
// catalogue, written by the tests' own writers; the ground is created over it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "scene/rud_draw.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "support/tile_map_writer.h"

namespace qc::test {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)); }

// Flat texture colours (red, green, blue), each well inside its RGB565 step so that the
// JPEG round trip keeps the 16-bit value.
struct Colour {
    int r, g, b;
    uint16_t Rgb565() const { return Rgb(r, g, b); }
};
inline const Colour kGrass{36, 161, 36};    // "Grass1", code 44
inline const Colour kDirt{164, 117, 68};    // "Dirt1", the default texture
inline const Colour kDirt2{124, 97, 60};    // "Dirt2", code 4
inline const Colour kWater1{20, 69, 196};   // "Water1", frame 0 of 80
inline const Colour kWater2{28, 77, 204};   // "Water2"
inline const Colour kWater3{36, 85, 212};   // "Water3"
inline const Colour kSeaWater{12, 53, 172}; // "water7" .. "water9" on sea-coast maps

class GroundTest : public ::testing::Test {
protected:
    GroundTest() : random_(7) {
        oldData_ = DataRoot();
        oldClient_ = ClientRoot();
        SetDataRoots(dir_.path(), dir_.path());
        SetTickNow(1000);
    }
    ~GroundTest() override {
        delete ground_;
        SetDataRoots(oldData_, oldClient_);
        ClearTickNow();
    }

    // Writes every archive of the ground: the maps given so far, their sea grids, the
    // textures, the edge mask, the coast and mountain pictures and the objects.
    void WriteData() {
        ASSERT_TRUE(platform::CreateDirs(dir_.path() / "pic"));
        ASSERT_TRUE(platform::CreateDirs(dir_.path() / "dat"));
        std::vector<ArchiveEntry> maps, sea;
        for (const auto& [id, entry] : maps_) maps.emplace_back(id, entry);
        for (const auto& [id, grid] : sea_) sea.emplace_back(id, grid);
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "MapMrg5.mrg", maps));
        ASSERT_TRUE(WriteArchive(dir_.path() / "dat" / "SeaBK.mrg", sea));
        auto tex = [](const Colour& c) { return FlatTexture(uint8_t(c.b), uint8_t(c.g), uint8_t(c.r)); };
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "Rud_J5.mrg",
                                 {{"Grass1", tex(kGrass)}, {"Dirt2", tex(kDirt2)}, {"Water1", tex(kWater1)},
                                  {"Water2", tex(kWater2)}, {"Water3", tex(kWater3)}, {"water7", tex(kSeaWater)},
                                  {"water8", tex(kSeaWater)}, {"water9", tex(kSeaWater)}}));
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "Rud_J.mrg", {{"Dirt1", tex(kDirt)}}));
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "Rud_Com5.mrg", {{"Mask3", MaskPicture()}}));
        std::vector<ArchiveEntry> com = {{"Coast", CoastPicture()}, {"Mt1", MountainPicture()}};
        for (const auto& [name, pic] : objectPictures_) com.emplace_back(name, pic);
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "Rud_Com.mrg", com));
        ASSERT_TRUE(WriteObjectCatalogue(dir_.path(), catalogue_));
    }

    void AddMap(const std::string& id, const TileMap& map) { maps_[id] = LzssLiterals(TileMapEntry(map)); }
    void AddRawMap(const std::string& id, const std::string& packed) { maps_[id] = packed; }
    void AddSea(const std::string& id, const std::string& grid) { sea_[id] = grid; }

    TRud_Draw& Ground() {
        if (!ground_) ground_ = new TRud_Draw();
        return *ground_;
    }

    // Edge mask column 0: row d (direction) is white (the neighbour shows) in its top
    // 8 pixel rows and black below; column 1 is all white.
    static std::string MaskPicture() {
        std::vector<uint16_t> px(size_t(96) * 384, 0);
        for (int y = 0; y < 384; ++y)
            for (int x = 0; x < 96; ++x)
                if (x >= 48 || y % 48 < 8) px[size_t(y) * 96 + size_t(x)] = 0xFFFF;
        return Picture8(96, 384, px);
    }
    static constexpr uint16_t kCoastColour = Rgb(200, 180, 40);
    static constexpr uint16_t kMountainColour = Rgb(96, 64, 32);
    // Coast group 1, variant 0: a 144 x 144 piece, filled in its top-left 48 x 48 only.
    static std::string CoastPicture() {
        std::vector<uint16_t> px(size_t(144) * 144, 0);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) px[size_t(y) * 144 + size_t(x)] = kCoastColour;
        return Picture8(144, 144, px);
    }
    // Mountain group 1, variant 0: 144 wide, 240 high; rows 144 and below are a second
    // colour so that the cut shows.
    static constexpr uint16_t kMountainLow = Rgb(40, 40, 40);
    static std::string MountainPicture() {
        std::vector<uint16_t> px(size_t(144) * 240, 0);
        for (int y = 0; y < 240; ++y)
            for (int x = 48; x < 96; ++x) px[size_t(y) * 144 + size_t(x)] = y < 144 ? kMountainColour : kMountainLow;
        return Picture8(144, 240, px);
    }

    TempDir dir_;
    ScopedRandom random_;
    std::string oldData_, oldClient_;
    std::map<std::string, std::string> maps_, sea_;
    std::vector<CatalogueObject> catalogue_;
    std::map<std::string, std::string> objectPictures_;
    TRud_Draw* ground_ = nullptr;
};

}  // namespace qc::test
