// The demo's inventory items: their item-table records, their icons and pictures (the
// entries of "pic\items.mrg") and the inventory window's menu pictures.
#pragma once

#include <vector>

#include "engine/tables/item_table.h"
#include "support/archive_writer.h"

namespace qc::demo {

std::vector<ItemRd> DemoItemRecords();
std::vector<test::ArchiveEntry> DemoItemPictures();
std::vector<test::ArchiveEntry> InventoryMenuPictures();

}  // namespace qc::demo
