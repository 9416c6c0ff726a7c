#include "engine/util/word_filter.h"

#include "engine/util/errors.h"
#include "engine/util/keys.h"
#include "platform/files.h"

namespace qc {

std::unique_ptr<DGL_DirtyWord> DirtyWord;

ByteString UnscrambleLine(const ByteString& line, std::string_view key) {
    ByteString out = line;
    ScrambleInPlace(out, key);
    return out;
}

ByteString UnscrambleLine(const ByteString& line) {
    return UnscrambleLine(line, Keys().Text("data_scramble_key"));
}

bool DGL_DirtyWord::LoadFromFile(const std::filesystem::path& path) {
    if (!platform::FileExists(path)) return true;
    const auto bytes = platform::ReadWholeFile(path);
    if (!bytes) return false;
    LoadFromBytes(*bytes, Keys().Text("data_scramble_key"));
    return true;
}

void DGL_DirtyWord::LoadFromBytes(std::string_view bytes, std::string_view key) {
    // A line ends at LF (a CR before it belongs to the line end); a last line without a
    // line end still counts, an empty rest after the last line end does not.
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        AddWord(UnscrambleLine(ByteString(line), key));
        pos = next;
    }
}

void DGL_DirtyWord::AddWord(const ByteString& word) {
    words_.push_back(std::make_unique<DirtyWordRecord>(DirtyWordRecord{word}));
}

bool DGL_DirtyWord::ContainsWord(std::string_view text) const {
    for (const auto& w : words_) {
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
            if (text.compare(i, word.size(), word) == 0) {
                out += "**";
                i += word.size();
                continue;
            }
            const auto b = static_cast<unsigned char>(text[i]);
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
