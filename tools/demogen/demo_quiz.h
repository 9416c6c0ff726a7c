// The demo's event windows: the riddle lanterns' two pictures ("glt001", "glt002"), the
// slot machine's window and lever frames ("Laba01", "Laba02" and their variant-9 forms),
// its ticket item, and the seven quiz files, masked with the quiz keys of the settings;
// also the pictures of the world objects on the map (stall signs, the wish tree, sand
// castles and their finishing effect).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tables/item_table.h"
#include "support/archive_writer.h"

namespace qc::demo {

struct DemoQuiz {
    // The slot-machine ticket: its record lists the nine prizes and the no-line prize.
    static constexpr uint16_t kTicket = 58991;
    static constexpr int kStitchRecords = 60;
};

void AppendQuizItems(std::vector<ItemRd>& items);
void AppendQuizMenuPictures(std::vector<test::ArchiveEntry>& menu);
bool WriteQuizFiles(const std::filesystem::path& share, std::string& error);

}  // namespace qc::demo
