// The tile-map entry after expansion: any header, cells and object lists (the reserved
// bytes and the block image are appended, so that short inputs reach every field) must
// be refused or taken in whole, and the taken-in ground must answer its queries and draw.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/picture/plain_pic.h"
#include "scene/rud_draw.h"
#include "support/tile_map_writer.h"

namespace {

std::string WithoutTail(const qc::test::TileMap& m) {
    const std::string e = qc::test::TileMapEntry(m);
    return e.substr(0, e.size() - 8 - m.block.size());
}

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    qc::test::TileMap m(3, 2, 80);
    m.Cell(1, 1) = {44, 1, 0, 4, 4};
    m.lists[0] = {{3290, 1, 1}};
    m.lists[1] = {{10, 0, 0}, {9999, -5, 700}};
    seeds.push_back(WithoutTail(m));
    seeds.push_back(WithoutTail(qc::test::TileMap(1, 1, 7)));
    seeds.push_back(std::string("\x80\x02\xe0\x01\x80\x80", 6));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    static qc::TRud_Draw* ground = new qc::TRud_Draw();
    static qc::Tqo_PlainPic* frame = [] {
        auto* p = new qc::Tqo_PlainPic();
        p->SetSize(800, 600);
        return p;
    }();
    std::string entry(reinterpret_cast<const char*>(data), size);
    entry.append(8 + qc::TRud_Draw::kBlockGridBytes, '\0');
    if (!ground->ApplyGroundEntry(entry, "9001", std::string())) return 0;
    ground->ComputeBattleGround(ground->MapWidth * 24, ground->MapHeight * 24, 1);
    (void)ground->IsCellBlocked(ground->MapWidth, ground->MapHeight);
    std::vector<int32_t> standing;
    ground->DrawGround(0, 0, *frame, standing);
    for (int32_t i : standing) ground->DrawStandingObject(0, 0, i, 0, *frame);
    ground->DrawUpperObjects(*frame);
    ground->DrawTopObjects(*frame);
    return 0;
}
