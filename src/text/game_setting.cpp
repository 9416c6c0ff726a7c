#include "text/game_setting.h"

#include <algorithm>

#include "base/single_state.h"
#include "engine/archive/data_root.h"
#include "base/diag.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "text/qo_tpu_chin.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct TextGameSettingInstances {
    int32_t ChineseType = 0;
    ByteString LaunchAccount;
    ByteString LaunchPassword;
};

int32_t& ChineseType() { return Instance<TextGameSettingInstances>().ChineseType; }
ByteString& LaunchAccount() { return Instance<TextGameSettingInstances>().LaunchAccount; }
ByteString& LaunchPassword() { return Instance<TextGameSettingInstances>().LaunchPassword; }

namespace {
constexpr const char* kSection = "ChineseTranslate";
constexpr const char* kKey = "ChineseType";
}  // namespace

std::optional<std::filesystem::path> GameSettingIniPath() { return ClientPath("GameSetting.ini"); }

void ReadGameSettingIni() {
    const auto path = GameSettingIniPath();
    if (!path) return;
    if (platform::FileExists(*path)) {
        ChineseType() = platform::IniFile(*path).ReadInteger(kSection, kKey, 0);
        return;
    }
    // Created empty, so that later writes find it.
    if (!platform::WriteFileReplacing(*path, "")) LogWarning("GameSetting.ini cannot be created");
}

void WriteGameSettingIni() {
    const auto path = GameSettingIniPath();
    if (!path || !platform::FileExists(*path)) return;
    platform::IniFile(*path).WriteInteger(kSection, kKey, ChineseType());
}

void SaveChineseType(int32_t value) {
    const auto path = GameSettingIniPath();
    if (!path) return;
    platform::WriteIniInteger(*path, kSection, kKey, value);
}

void SetChineseType(uint16_t value) {
    // The loader and the renderer know two glyph sets; every non-zero value is the
    // traditional one, as the renderer's start-up reads it.
    const uint16_t set = value != 0 ? 1 : 0;
    const uint16_t previous = FontChineseType();
    FontChineseType() = set;
    try {
        LoadFontFiles();
    } catch (...) {
        FontChineseType() = previous;  // the previous set's data is still loaded
        throw;
    }
    SaveChineseType(set);
}

namespace {
void Wipe(ByteString& s) {
    std::fill(s.begin(), s.end(), '\0');
    s.clear();
    s.shrink_to_fit();
}
}  // namespace

void InitGameSettingUnit() {
    Wipe(LaunchAccount());
    Wipe(LaunchPassword());
    ChineseType() = 0;
    ReadGameSettingIni();
}

void ClearLaunchCredentials() {
    Wipe(LaunchAccount());
    Wipe(LaunchPassword());
}

}  // namespace qc
