// The constants that the game leaves to us (the scrambles of private data files, the wire
// scrambler tables, keys, seed derivation, check bytes, tokens, probe replies, built-in
// passwords) live in one settings file, "keys.ini" ("name = value" lines, '#' comments).
// The client, the demo data generator and the test peer all read that file; no other copy
// of the values exists. Values are never logged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qc {

class KeySettings {
public:
    // Parses the text of a settings file; later lines win over earlier ones.
    static KeySettings Parse(std::string_view text);
    // Loads a file; nullopt when it cannot be read.
    static std::optional<KeySettings> LoadFile(const std::filesystem::path& p);

    bool Has(std::string_view name) const;
    // Raises a PlainError naming the missing setting (never its value).
    const std::string& Text(std::string_view name) const;
    int64_t Int(std::string_view name) const;
    // A value written as hexadecimal bytes ("0a ff 13" or "0aff13").
    std::string Bytes(std::string_view name) const;

    // A constant of `bytes` bytes (1, 2 or 4) written as a number ("0x5a3c"); raises a
    // PlainError when it is missing, not a number or wider than the field.
    uint32_t Constant(std::string_view name, int bytes) const;

    void Set(std::string_view name, std::string_view value) { values_[std::string(name)] = value; }

private:
    std::map<std::string, std::string, std::less<>> values_;
};

// The settings of this run. Loaded on first use from $QCLIENT_KEYS, else "keys.ini" beside
// the program, else the source tree's "config/keys.ini" (developer builds and tests).
const KeySettings& Keys();
// Replaces the settings of this run (start-up with an explicit file, tests).
void SetKeys(KeySettings k);

}  // namespace qc
