// The player's choice of glyph set, kept in "GameSetting.ini" (section "ChineseTranslate",
// key "ChineseType": 0 the simplified glyph set, 1 the traditional one), and the switch of
// the renderer's glyph set. The unit also holds the account and password given on the
// command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "base/bytestring.h"

namespace qc {

// The setting variable (0 at start, then read from "GameSetting.ini").
int32_t& ChineseType();

// The account and password from the command line (empty at start; the command-line
// parsing fills them). Never log them.
ByteString& LaunchAccount();
ByteString& LaunchPassword();

// The host path of "GameSetting.ini" in the game folder (ClientRoot); nullopt when the
// name cannot be resolved.
std::optional<std::filesystem::path> GameSettingIniPath();

// Reads ChineseType from the file; a missing file is created empty and the value stays as
// it is. When the file can neither be read nor created, the value is left alone.
void ReadGameSettingIni();
// Writes ChineseType back when the file exists.
void WriteGameSettingIni();
// Writes the value as "ChineseType" (only when the file exists).
void SaveChineseType(int32_t value);
// Switches the renderer's glyph set: any non-zero value selects the traditional set (1);
// loads its font files and saves the value. A font file that cannot be loaded raises a
// ReadError (the previous glyph data stays in use and nothing is saved).
void SetChineseType(uint16_t value);

// The unit's start-up: clears the command-line texts, sets ChineseType to 0 and reads the
// file. Runs before the renderer's start-up (InitFontUnit).
void InitGameSettingUnit();
// The end of the program: wipes the command-line texts.
void ClearLaunchCredentials();

}  // namespace qc
