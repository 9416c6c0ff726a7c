// The demo's inventory items: their item-table records, their icons and pictures (the
// entries of "pic\items.mrg") and the inventory window's menu pictures.
#pragma once

#include <string>
#include <vector>

#include "engine/tables/item_table.h"
#include "support/archive_writer.h"

namespace qc::demo {

// The item that lies on the ground in the demo (the food, 馒头): its ground picture is a
// flat colour of its own, so a pixel tells where the map shows it.
constexpr uint16_t kDemoGroundItemId = 28601;
constexpr uint16_t kDemoGroundItemColour = 0xFD20;
// The item whose name is as long as the storage and safe-box lists keep (20 bytes,
// "天山雪莲九转还魂金丹"); the bun (28601, "馒头") has a 4-byte name.
constexpr uint16_t kDemoLongNameItemId = 28604;
// The storage boxes 37122-37124 are items of bag 3 like the rest.
constexpr uint16_t kDemoFirstStorageBoxId = 37122;
// The item tooltip's ground ("add014"), inside its frame (demo_art.h TooltipPanel).
constexpr uint16_t kDemoTooltipGround = 0x2124;

std::vector<ItemRd> DemoItemRecords();
// Gives the items that other parts of the demo add (the crafting tool, its ore and
// products, the house-tax item) their picture numbers, whose icons DemoItemPictures
// writes: every item the demo hands out shows what it is.
void AssignLaterItemPictures(std::vector<ItemRd>& items);
// "dat\tip.dat": two unused bytes, a LE16 count and 559-byte records (number, title and
// body as length-prefixed texts at 0, 6 and 47).
std::string DemoTipsFile();
std::vector<test::ArchiveEntry> DemoItemPictures();
std::vector<test::ArchiveEntry> InventoryMenuPictures();

}  // namespace qc::demo
