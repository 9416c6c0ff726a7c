// The demo's crafting: the recipe table "dat\cmpnent.dat" (the second weapon set of the
// forging tool 45417, a practice product and a headquarters product), the tool, the
// material and the products in the item table, and the crafting cursors.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/tables/item_table.h"

namespace qc::demo {

struct DemoCrafting {
    static constexpr uint16_t kTool = 45417;      // opens the second weapon set (codes 101..106)
    static constexpr uint16_t kMaterial = 44008;  // 玄铁矿
    static constexpr uint16_t kBlade = 34101;     // record 1: 2 x material
    static constexpr uint16_t kSword = 34102;     // record 2: 1 x material
    static constexpr uint16_t kPractice = 61262;  // record 3
    // The prospecting tool of the sun woods (category 1, series 1): its list needs that
    // advanced skill, which the server's skill list (189/4) brings.
    static constexpr uint16_t kProspectTool = 45206;
    static constexpr uint16_t kHeadquarters = 49060;  // record 4
};

void AppendCraftingItems(std::vector<ItemRd>& items);
bool WriteDemoCrafting(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
