/*
 * Turns lines of text into their stored bytes and writes them, refusing the whole text when one
 * line would not survive.
 */
#include "support/agreement_writer.h"

#include "engine/util/word_filter.h"
#include "platform/files.h"

namespace qc::test {

std::optional<std::string> AgreementBytes(const std::vector<std::string>& lines, uint8_t key) {
    std::string out;
    for (const auto& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos) return std::nullopt;
        // XOR undoes itself, so the unscrambling function also scrambles.
        const std::string stored = UnscrambleLine(line, key);
        // Scrambling can create a line end: with key 0x20 a '-' (0x2D) becomes CR (0x0D).
        if (stored.find_first_of("\r\n") != std::string::npos) return std::nullopt;
        out += stored;
        out += "\r\n";
    }
    return out;
}

std::optional<std::string> AgreementBytes(const std::vector<std::string>& lines) {
    return AgreementBytes(lines, WordLineKey());
}

bool WriteAgreement(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    const auto bytes = AgreementBytes(lines);
    return bytes && platform::WriteFileReplacing(file, *bytes);
}

}  // namespace qc::test
