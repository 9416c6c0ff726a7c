/*
 * Reads lists of two-letter prefixes from the key settings and compares the start of an account or
 * answer with them. Both sides are put in upper case first, so the comparisons can be plain
 * equality. The lists are parsed again at each use, so a malformed setting throws when a prefix is
 * needed.
 */
#include "core/introducer_prefix.h"

#include <cctype>
#include <string>
#include <vector>

#include "base/errors.h"
#include "engine/util/keys.h"

namespace qc {
namespace {

// The prefixes of the setting `key` in its order, in upper case; a setting that does not
// hold `count` two-letter prefixes is refused without showing its value.
std::vector<ByteString> TwoLetterPrefixes(const char* key, size_t count) {
    const std::string& text = Keys().Text(key);
    std::vector<ByteString> out;
    size_t at = 0;
    // The end position itself is still visited, so a trailing comma adds an empty prefix: "ab,"
    // gives "AB" and "", which the count or length check then refuses. Only spaces are dropped; a
    // tab counts as a letter.
    while (at <= text.size()) {
        const size_t comma = text.find(',', at);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        ByteString prefix;
        for (size_t i = at; i < end; ++i)
            if (text[i] != ' ') prefix.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
        out.push_back(prefix);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    if (out.size() != count) throw PlainError(std::string(key) + " must hold " + std::to_string(count) + " prefixes");
    for (const ByteString& p : out)
        if (p.size() != 2) throw PlainError(std::string(key) + " must hold two-letter prefixes");
    return out;
}

std::vector<ByteString> IntroducerPrefixes() { return TwoLetterPrefixes("introducer_prefixes", 5); }

// The first two bytes of a text in upper case (fewer when it is shorter).
ByteString UpperHead(const ByteString& text) {
    ByteString head;
    for (size_t i = 0; i < 2 && i < text.size(); ++i)
        head.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i]))));
    return head;
}

}  // namespace

ByteString IntroducerAccountPrefix(const std::array<bool, 4>& variantFlags) {
    const std::vector<ByteString> prefixes = IntroducerPrefixes();
    // Place i here belongs to prefix i of the setting. With flags 0 and 2 both set, index 2 is
    // tested first and the first prefix is returned.
    constexpr std::array<size_t, 4> kFlagOrder{2, 3, 0, 1};
    for (size_t i = 0; i < kFlagOrder.size(); ++i)
        if (variantFlags[kFlagOrder[i]]) return prefixes[i];
    return prefixes[4];
}

bool HasIntroducerAccountPrefix(const ByteString& account) {
    if (account.size() < 2) return false;
    const ByteString head = UpperHead(account);
    for (const ByteString& p : IntroducerPrefixes())
        if (p == head) return true;
    return false;
}

ByteString WithoutReferralPrefix(const ByteString& answer) {
    // A shorter answer cannot hold a prefix and returns before the setting is read.
    if (answer.size() < 2) return answer;
    const ByteString head = UpperHead(answer);
    for (const ByteString& p : TwoLetterPrefixes("referral_prefixes", 7))
        if (p == head) return answer.substr(2);
    return answer;
}

}  // namespace qc
