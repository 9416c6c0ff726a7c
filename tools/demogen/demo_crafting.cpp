/*
 * Writes the recipe table and two crafting cursors, and supplies the item records for the tools,
 * the material and the products. Recipes and items share their ids through the DemoCrafting
 * constants, which keeps the two tables in step. The item records are only appended here; the
 * caller writes that table.
 */
#include "demo_crafting.h"

#include <fstream>
#include <utility>

#include "base/byte_io.h"
#include "support/cursor_writer.h"
#include "support/item_table_writer.h"

namespace qc::demo {

namespace fs = std::filesystem;

namespace {

// The folder error is not examined: if the folder is missing, the open fails, the write does
// nothing and the stream check reports it.
bool PutCraftFile(const fs::path& file, const std::string& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

// A record is 55 bytes with little-endian fields at fixed offsets; bytes not stored to, such as 8
// to 31, stay zero. A count of 2 puts 02 00 00 00 at offset 4.
std::string Recipe(uint16_t product, uint16_t material, int32_t count, uint8_t grade, int32_t skill, uint16_t level) {
    std::string b(55, '\0');
    auto* p = reinterpret_cast<uint8_t*>(b.data());
    StoreLE16(p, product);
    StoreLE16(p + 2, material);
    StoreLE32(p + 4, static_cast<uint32_t>(count));
    p[32] = grade;
    StoreLE32(p + 34, static_cast<uint32_t>(skill));
    StoreLE16(p + 38, level);
    return b;
}

ItemRd CraftItem(uint16_t id, const char* name, uint8_t kind, uint8_t full) {
    ItemRd r = test::MakeItem(id, name);
    r.Kind = kind;
    r.MaxUses = full;
    return r;
}

}  // namespace

void AppendCraftingItems(std::vector<ItemRd>& items) {
    items.push_back(CraftItem(DemoCrafting::kTool, "锻造锤", 20, 50));        // bag 3: used
    items.push_back(CraftItem(DemoCrafting::kMaterial, "玄铁矿", 34, 0));     // bag 4: materials
    items.push_back(CraftItem(DemoCrafting::kBlade, "青锋刀", 5, 40));        // bag 1: weapons
    items.push_back(CraftItem(DemoCrafting::kSword, "赤霄剑", 5, 40));
    items.push_back(CraftItem(DemoCrafting::kPractice, "练习刀胚", 20, 0));
    items.push_back(CraftItem(DemoCrafting::kHeadquarters, "圣兽饲料", 20, 0));
    items.push_back(CraftItem(DemoCrafting::kProspectTool, "日木探勘器", 20, 50));
}

bool WriteDemoCrafting(const fs::path& share, std::string& error) {
    std::string table;
    // The table has no header: four records end to end make 220 bytes, in the order DemoCrafting
    // numbers them.
    table += Recipe(DemoCrafting::kBlade, DemoCrafting::kMaterial, 2, 1, 190071, 0);
    table += Recipe(DemoCrafting::kSword, DemoCrafting::kMaterial, 1, 2, 190071, 0);
    table += Recipe(DemoCrafting::kPractice, DemoCrafting::kMaterial, 1, 1, 210071, 1);
    table += Recipe(DemoCrafting::kHeadquarters, 44156, 5, 1, 0, 0);
    if (!PutCraftFile(share / "dat" / "cmpnent.dat", table, error)) return false;
    // The crafting cursors of the weapon and the garment sets: two 16 x 16 frames each.
    const std::vector<uint32_t> a(256, 0xFFE0A020u), b(256, 0xFF20A0E0u);
    const std::string ani = test::AniFile({test::CurFile32(16, 16, 0, 0, a), test::CurFile32(16, 16, 0, 0, b)}, 8, {}, {});
    // Both files get the same bytes; a failed first write skips the second, so `error` names the
    // first.
    return PutCraftFile(share / "cursor" / "cur11_02.ani", ani, error) &&
           PutCraftFile(share / "cursor" / "cur04_02.ani", ani, error);
}

}  // namespace qc::demo
