// Per-role and per-account files under "prlfile" in DataRoot: names and the record forms
// of the block and friend lists. The role file itself is read and written by
// Tqo_GameSet::LoadFromFile / SaveToFile (prlfile.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/bytestring.h"

namespace qc {

// Names relative to the prlfile folder's parent, e.g. "prlfile\vk30000001234.prl".
std::string RoleFileName(int32_t id);           // "prlfile\vk3" + %.10d + ".prl"
std::string BlockListName(int32_t id);          // "prlfile\qv" + %.10d + ".stp"
std::string BlockListTextName(int32_t id);      // "prlfile\qv" + %.10d + ".txt"
std::string FriendListName(int32_t id);         // "prlfile\qv" + %.11d + ".frd"
std::string FriendListTextName(int32_t id);     // "prlfile\qv" + %.11d + ".txt"
std::string TextListName(int32_t id);           // "prlfile\bk" + %.10d + ".txt"
std::string DeathLogName(int32_t id);           // "prlfile\Die" + %.10d + ".note"
std::string KillerLogName(int32_t id);          // "prlfile\Killer" + %.10d + ".note"
std::string MusicChoiceName(int32_t id);        // "prlfile\music" + id + ".set"
std::string ControlBarLayoutName(int32_t id);   // "prlfile\Menu" + id + ".set"
std::string LoginMarkerName();                  // "prlfile\login.dat"
// The same name without its "prlfile\" prefix (the current-folder form).
std::string WithoutPrlFolder(const std::string& name);

// True when DataRoot holds the folder "prlfile".
bool PrlFolderExists();
// The host path of a prlfile name under DataRoot (nullopt when it cannot be mapped).
std::optional<std::filesystem::path> PrlPath(const std::string& name);
// The host path of a name in the current folder.
std::optional<std::filesystem::path> CurrentFolderPath(const std::string& name);
// The host path to read a list from: prlfile when the folder exists, else the current
// folder under the name without "prlfile\".
std::optional<std::filesystem::path> ListReadPath(const std::string& name);

// Writes the block list in record form (count, then id + 16-byte short name per entry).
bool WriteBlockListFile(int32_t id, const std::vector<int32_t>& ids, const std::vector<ByteString>& names);
// Writes the friend list in record form (tag, name, id, 21 zero bytes per entry).
bool WriteFriendListFile(int32_t id, const std::vector<ByteString>& tags, const std::vector<ByteString>& names,
                         const std::vector<int32_t>& ids);

// A short text of `n`: one length byte then n bytes (the text is cut to n).
ByteString ShortText(const ByteString& text, size_t n);
// Reads a short text of `n` at `at` from `data` (the length is capped at n).
ByteString ReadShortText(const ByteString& data, size_t at, size_t n);

// The login marker object, owner of "prlfile\login.dat". The login window calls it when
// it is built (kind 1: an existing file is only opened and closed again) and after a
// login has been sent (kind 2: the file is created or emptied). Nothing is ever read or
// written: the account and the password never reach the disk, and are left unchanged.
class TLix_ForTeststr {
public:
    void LoginFile(uint8_t kind, const ByteString& account, const ByteString& password);
};
TLix_ForTeststr*& LoginMarker();

}  // namespace qc
