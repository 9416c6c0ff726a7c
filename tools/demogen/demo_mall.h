// The demo's item mall: the mall's menu pictures at their sizes, the goods, the mall
// coupon (63068) and the membership items (62961 to 62968) of the item table, and the
// bulletin file "dat\LixBulletin.dat" in GBK.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tables/item_table.h"
#include "support/archive_writer.h"

namespace qc::demo {

// The demo's goods ids: 30001 to 30006 (weights 1 to 3, default item byte 1).
constexpr uint16_t kDemoGoodsFirst = 30001;
constexpr uint16_t kDemoGoodsLast = 30006;

// Appends the mall pictures that `menu` does not hold yet.
void AppendMallPictures(std::vector<test::ArchiveEntry>& menu);
// Appends the goods, the coupon and the membership items.
void AppendMallItems(std::vector<ItemRd>& items);
// Writes "dat\LixBulletin.dat" under `share`: lines before the "公告项目" line, three
// bulletins (an 80-byte body, a body of twelve lines, a body that a 38-byte cut would
// split inside a character) and a continuation line.
bool WriteMallBulletin(const std::filesystem::path& share, std::string& error);
// The bulletin file's bytes.
std::string MallBulletinText();

}  // namespace qc::demo
