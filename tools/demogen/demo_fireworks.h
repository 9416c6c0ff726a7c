// The demo's fireworks and lanterns: the sky-fireworks item 58424 and the sky lantern 40497
// (the gift window's item) in the item table, the wedding decoration's two menu-picture
// strips ("wbbd001", "wbbd002"), the map bursts' spark sheets ("fre011"-"fre015"), the
// rocket and text-firework sheets ("cfb001"-"cfb006", "cfr001", "cfr002") and the
// lanterns' glow masks in "pic\mask.mrg".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tables/item_table.h"
#include "support/archive_writer.h"

namespace qc::demo {

struct DemoFireworks {
    static constexpr uint16_t kItem = 58424;
    static constexpr uint16_t kLantern = 40497;
};

void AppendFireworkItems(std::vector<ItemRd>& items);
void AppendFireworkMenuPictures(std::vector<test::ArchiveEntry>& menu);
// The money gifts' pictures: envelope, ingot, money bag, three coins and the "ThreeF" gift.
void AppendMoneyGiftPictures(std::vector<test::ArchiveEntry>& menu);
bool WriteDemoFireworks(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
