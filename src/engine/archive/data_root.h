// The two root folders of the client. Data files and archives are named relative to
// DataRoot ("Dat\Item3.dat", "pic\menu2.mrg"); the client's own files ("server.ini",
// "GameSetting.ini", the updater files) relative to ClientRoot. Both are fixed once at
// start-up and never change afterwards.
//
// The roots are host folder paths held as text that ends in the host separator ('/'),
// so a caller may still form "DataRoot + name" the way the game does; every file is then
// opened through DataPath / ClientPath, which map the Windows-style name under the root
// with the platform resolver.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files.h"

namespace qc {

std::string& DataRoot();
std::string& ClientRoot();

// The pair of roots (data, client) for a program in `exeDir`: when the upper-cased
// folder path contains "MAINA", the text before it + "share/" and + "maina/" (each
// matched case-insensitively against existing folders); otherwise the folder itself.
std::pair<std::string, std::string> ComputeDataRoots(const std::filesystem::path& exeDir);

// Sets DataRoot and ClientRoot from the executable's folder.
void InitDataRoot();
// Sets both roots to the given host folders (tests, tools, explicit start-up).
void SetDataRoots(const std::filesystem::path& data, const std::filesystem::path& client);

// Moves the folders of the old layout from ClientRoot into DataRoot (only when
// ClientRoot contains "MAINA"). A file is deleted from the old folder only after its copy
// succeeded; failures are logged and the file stays where it was.
void MigrateDataFolders();
// Moves the files of `oldFolder` into DataRoot + `folderName` (see MigrateDataFolders).
void MigrateFolder(const std::filesystem::path& oldFolder, std::string_view folderName);

// The host path of a game file name under DataRoot. A name that already contains the
// DataRoot text (as built by "DataRoot + name") is not prefixed again. nullopt when the
// resolver refuses the name.
std::optional<std::filesystem::path> DataPath(std::string_view winName,
                                              platform::NameOrigin origin = platform::NameOrigin::Game);
// The same under ClientRoot.
std::optional<std::filesystem::path> ClientPath(std::string_view winName,
                                                platform::NameOrigin origin = platform::NameOrigin::Game);

}  // namespace qc
