// Ini writing of the battle settings unit, also used by other units for their own files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace qc {

// When the file exists, writes the integer under section and key (ini profile rules);
// when it does not exist, does nothing. True when the value was written.
bool WriteIniInteger(const std::filesystem::path& hostPath, std::string_view section, std::string_view key,
                     int32_t value);

}  // namespace qc
