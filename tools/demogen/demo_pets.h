// The demo's pets: the feed items 54001-54017 and the pet kinds 52001-52019 in the item
// table, the feed icons, and the pet status window's menu pictures.
#pragma once

#include <vector>

#include "engine/tables/item_table.h"
#include "support/archive_writer.h"

namespace qc::demo {

struct DemoPets {
    // The feed icons' colours: feed item 54001 + k has colour FeedIconColour(k).
    static uint16_t FeedIconColour(int k);
    static constexpr uint16_t kWindowColour = 0x3186;  // the status window's background
};

void AppendPetItems(std::vector<ItemRd>& items);
void AppendPetItemPictures(std::vector<test::ArchiveEntry>& pictures);
void AppendPetMenuPictures(std::vector<test::ArchiveEntry>& menu);

}  // namespace qc::demo
