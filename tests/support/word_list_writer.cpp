/*
 * Builds the whole list in memory before writing, so one word that cannot be stored leaves the
 * file untouched.
 */
#include "support/word_list_writer.h"

#include "engine/util/word_filter.h"
#include "platform/files.h"

namespace qc::test {

std::optional<std::string> WordListBytes(const std::vector<std::string>& words,
                                         uint8_t key) {
    std::string out;
    for (const auto& w : words) {
        // XOR is its own inverse, so unscrambling a plain word scrambles it; with key 0x6C, "a"
        // (0x61) becomes 0x0D, a CR.
        const std::string stored = UnscrambleLine(w, key);
        if (stored.find_first_of("\r\n") != std::string::npos ||
            w.find_first_of("\r\n") != std::string::npos) {
            return std::nullopt;
        }
        out += stored;
        out += "\r\n";
    }
    return out;
}

std::optional<std::string> WordListBytes(const std::vector<std::string>& words) {
    return WordListBytes(words, WordLineKey());
}

bool WriteWordList(const std::filesystem::path& file, const std::vector<std::string>& words) {
    const auto bytes = WordListBytes(words);
    // Tests presence, not length: an empty list still goes on to write zero bytes.
    return bytes && platform::WriteFileReplacing(file, *bytes);
}

}  // namespace qc::test
