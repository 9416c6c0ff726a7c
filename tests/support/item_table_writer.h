// Writes item and suit-stone tables for tests and the fuzz seeds: each item record
// encoded field by field at its file offsets and scrambled as the installed data is
// (reversed name and description runs, each masked field XORed with its constant of
// keys.ini).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tables/item_table.h"

namespace qc::test {

// A record with the given id and name, every other field 0.
ItemRd MakeItem(uint16_t id, std::string_view name);
// The 566 plain bytes of a record.
std::string EncodeItemRecord(const ItemRd& r);
// The stored (scrambled) form of 566 plain bytes.
std::string ScrambleItemRecord(std::string plain);
// A whole item file: every record scrambled.
std::string ItemFileBytes(const std::vector<ItemRd>& records);
bool WriteItemFile(const std::filesystem::path& file, const std::vector<ItemRd>& records,
                   const std::string& trailing = "");
// A suit-stone file of 65-byte records.
std::string SuitStoneFileBytes(const std::vector<SuitStoneRd>& records);

}  // namespace qc::test
