// File access for the whole client. Every file name of the game is a Windows-style
// relative name ("Dat\Item3.dat"); ResolveName maps it under a root folder of the host:
// backslashes and slashes both separate components, each component is matched
// case-insensitively against what exists, and GBK bytes become UTF-8 on the host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qc::platform {

namespace fs = std::filesystem;

// Where a name comes from. Names from outside (server, command line, data files) may
// not leave the root: "..", absolute names and drive letters are refused for them.
enum class NameOrigin { Game, Outside };

// Maps `name` under `root`. Components that exist are matched case-insensitively;
// the first component that does not exist and all after it are kept as written, so a
// file can be created. Returns nullopt when the name is refused.
std::optional<fs::path> ResolveName(const fs::path& root, std::string_view name,
                                    NameOrigin origin = NameOrigin::Game);

bool FileExists(const fs::path& p);
bool DirExists(const fs::path& p);
// Creates the folder and its parents; false on failure.
bool CreateDirs(const fs::path& p);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const fs::path& p);

// Writes a whole file so that a crash or a full disk never destroys the previous
// content: the bytes go to a temporary file beside it, which is flushed to the disk
// (fsync) and then renamed over it; the folder is flushed after the rename, so a power
// loss cannot leave an empty or missing file either.
bool WriteFileReplacing(const fs::path& p, std::string_view bytes);

// Writes to a file that only its owner may read or write: made so when it is created, and
// an older file is narrowed to that before anything is written. `append`: the bytes are
// added at its end, else the file is emptied and holds them alone. False on failure.
bool WriteOwnerOnlyFile(const fs::path& p, std::string_view bytes, bool append);

// Names (host encoding) of the entries of a folder; empty when it cannot be listed.
std::vector<std::string> ListDir(const fs::path& dir);

bool CopyFileReplacing(const fs::path& from, const fs::path& to);
bool RemoveFile(const fs::path& p);
bool RemoveEmptyDir(const fs::path& p);

// The folder that holds the running program (with no trailing separator).
fs::path ExecutableDir();

}  // namespace qc::platform
