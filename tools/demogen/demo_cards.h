// The demo's card sets: three card items (kind 44, used from bag 3 they open the card-set
// window), the set file "dat\Qvcard1.dat" (a set of all three, a set without cards and a
// set holding one card twice), the bonus file "dat\Qvcard2.dat" and the window's pictures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tables/item_table.h"
#include "support/archive_writer.h"

namespace qc::demo {

void AppendCardItems(std::vector<ItemRd>& items);
void AppendCardMenuPictures(std::vector<test::ArchiveEntry>& menu);
bool WriteDemoCardFiles(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
