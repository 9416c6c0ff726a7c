// The tile-map benchmarks' data root: a full-size map "9001" (mixed ground, coast and
// mountain pieces, 3,600 objects in every list), a flowing-ground map "9130" and the
// pictures they use, written once per program into a temporary folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/archive/data_root.h"
#include "platform/files.h"
#include "support/archive_writer.h"
#include "support/temp_dir.h"
#include "support/tile_map_writer.h"

namespace qc::bench {

// The constructor points both data roots at its own temporary folder, builds the maps in memory
// and writes them there with the textures, mask, pieces, object pictures and catalogue they draw
// on. A benchmark calls GroundMapData() before it loads a map, because that first call is what
// creates the files. The ids and picture names must agree across the archives.
struct GroundData {
    GroundData() {
        SetDataRoots(dir.path(), dir.path());
        platform::CreateDirs(dir.path() / "pic");
        platform::CreateDirs(dir.path() / "dat");
        test::TileMap m(640, 480);
        for (int c = 0; c < 640; ++c) {
            for (int r = 0; r < 480; ++r) {
                auto& cell = m.Cell(c, r);
                // The first test wins where both hold: column 0, row 0 gives 4, column 7, row 0
                // gives 80, and column 11, row 0 gives 44.
                cell[0] = (c / 7 + r / 5) % 3 == 0 ? 4 : (c / 11) % 4 == 0 ? 80 : 44;
                cell[1] = static_cast<uint8_t>(c % 2);
                if ((c + r) % 13 == 0) cell[4] = 4;
                if ((c * 3 + r) % 17 == 0) cell[3] = 4;
            }
        }
        // Ids cycle through 10, 11 and 12, the catalogue's entries; i = 100 gives id 11 at (60,
        // 340). Positions repeat after 1,920 entries, so later objects stack on earlier ones.
        for (auto& list : m.lists)
            for (int i = 0; i < 3600; ++i) list.push_back({uint32_t(10 + i % 3), (i * 7) % 640, (i * 13) % 480});
        test::TileMap flow(40, 30, 1);
        const std::string entry = test::TileMapEntry(m);
        test::WriteArchive(dir.path() / "pic" / "MapMrg5.mrg",
                           {{"9001", test::LzssLiterals(entry)}, {"9130", test::LzssLiterals(test::TileMapEntry(flow))}});
        const std::string tex = test::FlatTexture(40, 160, 40);
        test::WriteArchive(dir.path() / "pic" / "Rud_J5.mrg", {{"Dirt2", tex}, {"Grass1", tex}, {"Water1", tex},
                                                               {"Water2", tex}, {"Water3", tex}, {"Poison", tex}});
        test::WriteArchive(dir.path() / "pic" / "Rud_J.mrg", {{"Dirt1", tex}});
        std::vector<uint16_t> mask(size_t(96) * 384, 0);
        // The width of 96 divides by 3, so the marked pixels form straight columns.
        for (size_t i = 0; i < mask.size(); i += 3) mask[i] = 0xFFFF;
        test::WriteArchive(dir.path() / "pic" / "Rud_Com5.mrg", {{"Mask3", test::Picture8(96, 384, mask)}});
        std::vector<uint16_t> piece(size_t(144) * 240, 0x1234);
        std::vector<uint16_t> obj(size_t(96) * 144, 0x4321);
        test::WriteArchive(dir.path() / "pic" / "Rud_Com.mrg", {{"Coast", test::Picture8(144, 240, piece)},
                                                                {"Mt1", test::Picture8(144, 240, piece)},
                                                                {"A", test::Picture8(96, 144, obj)},
                                                                {"B", test::Picture8(96, 144, obj)},
                                                                {"C", test::Picture8(96, 144, obj)}});
        test::WriteObjectCatalogue(dir.path(), {{10, "A", 96, 144, 48, 96}, {11, "B", 96, 144, 48, 96, 4, 1},
                                                {12, "C", 96, 144, 48, 96}});
    }
    test::TempDir dir;
};

// The static is built on the first call only; later calls return the same object, so benchmarks
// can run in any order.
inline GroundData& GroundMapData() {
    static GroundData data;
    return data;
}

}  // namespace qc::bench
