// One rule for the installation's data files: a file that cannot be read as its format
// says is named, as missing or as damaged, in one wording, so that a broken installation
// never looks like a fault of the game. Formats without a checksum are checked by their
// size before they are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qc {

enum class DataFault { Missing, Damaged };

// "data file <name> missing" or "data file <name> damaged: <why>" (<name> as the game
// names the file, e.g. "dat\Item3.dat").
std::string DataFaultText(std::string_view name, DataFault fault, std::string_view why = {});
// Writes DataFaultText to the error log.
void LogDataFault(std::string_view name, DataFault fault, std::string_view why = {});

// Why a file of `size` bytes cannot hold whole records of `recordSize` bytes (at least
// `minRecords` of them); empty when it can.
std::string RecordSizeFault(uint64_t size, std::size_t recordSize, std::size_t minRecords = 1);
// Why a file of `size` bytes is shorter than the `minSize` its format needs; empty when
// it is not.
std::string MinimumSizeFault(uint64_t size, uint64_t minSize);

}  // namespace qc
