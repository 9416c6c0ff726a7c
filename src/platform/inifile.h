// Ini files with the Windows profile semantics that the game was written against
// (GetPrivateProfileString / WritePrivateProfileString under the VCL's TIniFile):
// sections "[name]" and "key=value" lines, section and key compared case-insensitively
// (ASCII letters only; GBK characters compare byte for byte), keys and values trimmed of
// blanks and tabs, a value in matching single or double quotes read without them, lines
// starting with ';' ignored, the first occurrence of a section or key winning, missing
// values giving the caller's default. Every call goes to the file, as the Windows calls
// did, so a change by another program is seen at once. Bytes are GBK and are not
// converted. Writing creates the file (not its folder), keeps every other line in its
// order and replaces the file as a whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc::platform {

// The text of one ini file, line by line, with the profile rules above. IniFile works
// through it; it is public so that the parser can be tested and fuzzed without files.
class IniText {
public:
    static IniText Parse(std::string_view text);

    // The value of a key, trimmed and unquoted; nullopt when the section or key is absent.
    std::optional<ByteString> Find(std::string_view section, std::string_view key) const;
    // The keys of a section in file order (first occurrence of each).
    std::vector<ByteString> Keys(std::string_view section) const;

    // Replaces the key's line or adds one at the end of the section, adding the section
    // at the end of the text when it is missing.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key's line; false when it was not there.
    bool Remove(std::string_view section, std::string_view key);
    // Removes the section's header and all its lines; false when it was not there.
    bool RemoveSection(std::string_view section);

    // The text with CR LF line ends.
    std::string Render() const;

private:
    // Index of the header line of the first section with this name, or -1.
    long SectionLine(std::string_view section) const;
    // One past the last line that belongs to the section starting at `header`.
    size_t SectionEnd(size_t header) const;
    // Index of the line of the key within the section, or -1.
    long KeyLine(size_t header, std::string_view key) const;

    std::vector<std::string> lines_;
};

class IniFile {
public:
    // `hostPath` is a host path; game names are resolved by the caller first.
    explicit IniFile(std::filesystem::path hostPath) : path_(std::move(hostPath)) {}

    const std::filesystem::path& FileName() const { return path_; }

    ByteString ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // The value read like StrToIntDef: decimal or "$" hexadecimal with an optional sign;
    // anything else, or a value outside int32, gives the default.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t def) const;
    // ReadInteger with 1 or 0 as the default, true when the value is not 0.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    // Writes return false (and log a warning) when the file cannot be written, or when a
    // section or key name could not be read back (empty, a line break, "]" in a
    // section, "=" in a key). A value is cut at its first line break, so that it can
    // never add lines of its own to the file.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, int32_t value);
    // Writes "1" or "0".
    bool WriteBool(std::string_view section, std::string_view key, bool value);

    // Whether the section holds at least one key (as TIniFile answers it).
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // The key names of a section in file order; empty when it is missing.
    std::vector<ByteString> ReadSection(std::string_view section) const;
    // Removes a section or a key; true when the file is as asked afterwards.
    bool EraseSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view key);

private:
    IniText Load() const;
    bool Store(const IniText& text) const;

    std::filesystem::path path_;
};

// When the file exists, writes the integer under section and key (ini profile rules);
// when it does not exist, does nothing. True when the value was written. The battle
// settings and the game settings both keep their values this way.
bool WriteIniInteger(const std::filesystem::path& hostPath, std::string_view section, std::string_view key,
                     int32_t value);

}  // namespace qc::platform
