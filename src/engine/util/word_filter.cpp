/*
 * Keeps a list of byte strings read from a file and tests or masks text against it. LoadFromFile
 * fetches the key and hands the bytes to LoadFromBytes, which splits, unscrambles and appends
 * through AddWord. ContainsWord and FilterText then walk that list in insertion order, so in
 * FilterText an earlier line wins over a later one.
 */
#include "engine/util/word_filter.h"

#include "base/errors.h"
#include "base/single_state.h"
#include "engine/util/data_fault.h"
#include "engine/util/keys.h"
#include "platform/files.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct EngineUtilWordFilterInstances {
    std::unique_ptr<DGL_DirtyWord> DirtyWord;
};

std::unique_ptr<DGL_DirtyWord>& DirtyWord() { return Instance<EngineUtilWordFilterInstances>().DirtyWord; }

uint8_t WordLineKey() {
    const std::string key = Keys().Bytes("word_line_key_hex");
    if (key.size() != 1) throw PlainError("setting word_line_key_hex is not one byte");
    return static_cast<uint8_t>(key[0]);
}

ByteString UnscrambleLine(const ByteString& line, uint8_t key) {
    ByteString out = line;
    for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ key);
    return out;
}

ByteString UnscrambleLine(const ByteString& line) { return UnscrambleLine(line, WordLineKey()); }

bool DGL_DirtyWord::LoadFromFile(const std::filesystem::path& path) {
    if (!platform::FileExists(path)) return true;
    const auto bytes = platform::ReadWholeFile(path);
    if (!bytes) return false;
    if (bytes->empty()) WarnDataFault(path.string(), "empty, no word is filtered");
    LoadFromBytes(*bytes, WordLineKey());
    return true;
}

void DGL_DirtyWord::LoadFromBytes(std::string_view bytes, uint8_t key) {
    // Splitting comes first because line ends are stored plain; XORing the whole buffer could
    // change them into other bytes.
    ForEachTextLine(bytes, [this, key](std::string_view line) { AddWord(UnscrambleLine(ByteString(line), key)); });
}

void DGL_DirtyWord::AddWord(const ByteString& word) {
    words_.push_back(std::make_unique<DirtyWordRecord>(DirtyWordRecord{word}));
}

bool DGL_DirtyWord::ContainsWord(std::string_view text) const {
    for (const auto& w : words_) {
        // An empty word, as from a blank line, would be found at position 0 of every text, so it
        // is skipped.
        if (!w->word.empty() && text.find(w->word) != std::string_view::npos) return true;
    }
    return false;
}

ByteString DGL_DirtyWord::FilterText(std::string_view text) const {
    for (const auto& w : words_) {
        const std::string_view word = w->word;
        if (word.empty() || text.find(word) == std::string_view::npos) continue;
        // Replace every occurrence that begins at a character start, left to right,
        // without overlap; a byte 0x81..0xFE starts a two-byte GBK character.
        ByteString out;
        out.reserve(text.size());
        std::size_t i = 0;
        while (i < text.size()) {
            // With the bytes B0 A1 B0 A2 and the word A1 B0, i takes the values 0, 2 and 4; offset
            // 1 is never compared and both characters stay whole.
            if (text.compare(i, word.size(), word) == 0) {
                out += "**";
                i += word.size();
                continue;
            }
            const auto b = static_cast<unsigned char>(text[i]);
            // A lead byte that ends the text has no partner and is copied alone, so i stops
            // exactly at the end.
            const std::size_t n = (b >= 0x81 && b <= 0xFE && i + 1 < text.size()) ? 2 : 1;
            out.append(text.substr(i, n));
            i += n;
        }
        return out;
    }
    return ByteString(text);
}

const ByteString& DGL_DirtyWord::WordAt(int32_t index) const {
    return words_[CheckIndex(index, words_.size())]->word;
}

}  // namespace qc
