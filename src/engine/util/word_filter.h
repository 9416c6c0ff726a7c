// The list of forbidden words ("Dat\DirtyWord.Dat"): whether a text contains one, and
// the text with the first listed word that occurs in it replaced by "**".
//
// The word file holds one word per line (CR LF line ends). Every byte of a line's text
// is XORed with one one-byte key (setting "word_line_key_hex", shared with the agreement
// texts); line ends are not scrambled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

// The one-byte line key of this run's settings; raises a PlainError when it is missing
// or not one byte.
uint8_t WordLineKey();
// Unscrambles (and, being its own inverse, scrambles) one line; the length is unchanged.
ByteString UnscrambleLine(const ByteString& line, uint8_t key);
// The same with the key of this run's settings.
ByteString UnscrambleLine(const ByteString& line);

struct DirtyWordRecord {
    ByteString word;
};

class DGL_DirtyWord {
public:
    // Appends the words of the file; a missing file leaves the list as it was. Returns
    // false only when the file exists but cannot be read (the list is then unchanged).
    bool LoadFromFile(const std::filesystem::path& path);
    // Appends the words of a file's bytes (split into lines, each unscrambled).
    void LoadFromBytes(std::string_view bytes, uint8_t key);
    void AddWord(const ByteString& word);

    // True when some listed word occurs in the text as a plain byte substring.
    bool ContainsWord(std::string_view text) const;
    // The text with every character-aligned occurrence of the first listed word that
    // occurs in it replaced by "**"; later words are not tried.
    ByteString FilterText(std::string_view text) const;

    int32_t WordCount() const { return static_cast<int32_t>(words_.size()); }
    // Index outside 0..WordCount()-1 raises RangeError.
    const ByteString& WordAt(int32_t index) const;

private:
    std::vector<std::unique_ptr<DirtyWordRecord>> words_;
};

// The single instance, created by the main unit at start-up.
std::unique_ptr<DGL_DirtyWord>& DirtyWord();

}  // namespace qc
