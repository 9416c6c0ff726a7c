/*
 * Writes one integer into an ini file that already exists.
 */
#include "battle/jq_setting.h"

#include "platform/files.h"
#include "platform/inifile.h"

namespace qc {

bool WriteIniInteger(const std::filesystem::path& hostPath, std::string_view section, std::string_view key,
                     int32_t value) {
    // A missing file yields false and is not created here.
    if (!platform::FileExists(hostPath)) return false;
    return platform::IniFile(hostPath).WriteInteger(section, key, value);
}

}  // namespace qc
