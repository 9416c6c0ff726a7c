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
// One warning line for a file that was read and found empty or too short for its
// format where the game goes on without it (or with what it holds): DataFaultText of a
// damaged file.
void WarnDataFault(std::string_view name, std::string_view why);

// Why a file of `size` bytes cannot hold whole records of `recordSize` bytes (at least
// `minRecords` of them); empty when it can.
std::string RecordSizeFault(uint64_t size, std::size_t recordSize, std::size_t minRecords = 1);
// Why the bytes of a file laid out as an int32 record count and then records of
// `recordSize` bytes are damaged: no count, a negative one, or fewer records than it
// gives; empty when they are whole (bytes after the counted records are not a fault).
std::string CountedRecordsFault(std::string_view bytes, std::size_t recordSize);
// Why a file of `size` bytes is shorter than the `minSize` its format needs; empty when
// it is not.
std::string MinimumSizeFault(uint64_t size, uint64_t minSize);

}  // namespace qc
