#include "core/introducer_prefix.h"

#include <cctype>
#include <vector>

#include "base/errors.h"
#include "engine/util/keys.h"

namespace qc {
namespace {

// The five prefixes in the order of the setting; a setting that does not hold five
// two-letter prefixes is refused without showing its value.
std::vector<ByteString> IntroducerPrefixes() {
    const std::string& text = Keys().Text("introducer_prefixes");
    std::vector<ByteString> out;
    size_t at = 0;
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
    if (out.size() != 5) throw PlainError("introducer_prefixes must hold five prefixes");
    for (const ByteString& p : out)
        if (p.size() != 2) throw PlainError("introducer_prefixes must hold two-letter prefixes");
    return out;
}

}  // namespace

ByteString IntroducerAccountPrefix(const std::array<bool, 4>& variantFlags) {
    const std::vector<ByteString> prefixes = IntroducerPrefixes();
    constexpr std::array<size_t, 4> kFlagOrder{2, 3, 0, 1};
    for (size_t i = 0; i < kFlagOrder.size(); ++i)
        if (variantFlags[kFlagOrder[i]]) return prefixes[i];
    return prefixes[4];
}

bool HasIntroducerAccountPrefix(const ByteString& account) {
    if (account.size() < 2) return false;
    ByteString head;
    for (size_t i = 0; i < 2; ++i) head.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(account[i]))));
    for (const ByteString& p : IntroducerPrefixes())
        if (p == head) return true;
    return false;
}

}  // namespace qc
