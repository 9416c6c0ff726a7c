/*
 * Walks text from the front and takes a byte above 0x7F together with the one after it, so a trail
 * byte is not judged as a single character. The strip, the marking and the clean test share this
 * walk but answer a lead byte in the last place differently. The marking and the clean test both
 * consult the forbidden table and the Big5 check; the strip consults the blank table alone.
 */
#include "core/stage_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/name_escape.h"
#include "text/gb_big5.h"

namespace qc {
namespace {

// Searched linearly, so the entries need no order; the last four stand out of sequence.
constexpr std::array<uint16_t, 60> kForbiddenPairs = {
    0xA0FF, 0xA140, 0xA144, 0xA14E, 0xA14F, 0xA152, 0xA1A3, 0xA1AB, 0xA1C6, 0xA1C8, 0xA1C9, 0xA1DF,
    0xA207, 0xA209, 0xA20A, 0xA220, 0xA258, 0xA3BB, 0xA3BC, 0xA3DE, 0xA3F8, 0xC6BF, 0xC6D9, 0xC73E,
    0xC73F, 0xC761, 0xC77B, 0xC803, 0xC81D, 0xF9FF, 0xFA40, 0xFA44, 0xFA4E, 0xFA4F, 0xFA52, 0xFAA3,
    0xFAAB, 0xFAC6, 0xFAC8, 0xFAC9, 0xFADF, 0xFB07, 0xFB09, 0xFB0A, 0xFB20, 0xFB58, 0xFCBB, 0xFCBC,
    0xFCDE, 0xFCF8, 0xFD1F, 0xFD39, 0xFFC4, 0xFFF9, 0xFFFA, 0xFFFF, 0xC858, 0xFD74, 0xFCAB, 0xFC61};

constexpr std::array<uint16_t, 8> kBlankPairs = {0xA0FF, 0xA140, 0xA3BC, 0xC73F, 0xF9FF, 0xFA40, 0xFCBC, 0xFFFF};

constexpr const char* kRefusedSymbols = "!#$%&()+/<=?[\\]{}";

uint16_t Pair(uint8_t lead, uint8_t trail) { return static_cast<uint16_t>(lead << 8 | trail); }

bool IsBig5Pair(uint8_t lead, uint8_t trail) {
    // The length is given explicitly, so a zero trail byte still counts as part of the pair.
    const char both[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    return IsBig5Char(std::string_view(both, 2));
}

}  // namespace

bool IsForbiddenNamePair(uint8_t lead, uint8_t trail) {
    const uint16_t p = Pair(lead, trail);
    return std::find(kForbiddenPairs.begin(), kForbiddenPairs.end(), p) != kForbiddenPairs.end();
}

ByteString StripBlanks(const ByteString& text) {
    ByteString out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b > 0x7F) {
            if (i + 1 >= text.size()) break;
            const auto t = static_cast<uint8_t>(text[i + 1]);
            // A blank pair is dropped whole: 41 20 A1 40 42 comes out as 41 42.
            if (std::find(kBlankPairs.begin(), kBlankPairs.end(), Pair(b, t)) == kBlankPairs.end()) {
                out.push_back(text[i]);
                out.push_back(text[i + 1]);
            }
            i += 2;
        } else {
            if (b != 0 && b != ' ') out.push_back(text[i]);
            ++i;
        }
    }
    // Control characters inside the text survive; just those at either end go.
    auto trimmed = [](char c) { return static_cast<uint8_t>(c) <= ' '; };
    size_t first = 0, last = out.size();
    while (first < last && trimmed(out[first])) ++first;
    while (last > first && trimmed(out[last - 1])) --last;
    return out.substr(first, last - first);
}

ByteString EscapeSymbols(uint8_t lead, uint8_t trail) { return MakeEscapePair(lead, trail); }

ByteString MarkHiddenCharacters(const ByteString& text) {
    ByteString out = text;
    size_t i = 0;
    while (i < out.size()) {
        const auto b = static_cast<uint8_t>(out[i]);
        if (b > 0x7F) {
            // Symbols already placed are discarded too, so a caller sees either the whole text
            // marked or nothing.
            if (i + 1 >= out.size()) return {};
            const auto t = static_cast<uint8_t>(out[i + 1]);
            // The walk steps on by two, which relies on the replacement being two bytes long.
            if (IsForbiddenNamePair(b, t) || !IsBig5Pair(b, t)) out.replace(i, 2, EscapeSymbols(b, t));
            i += 2;
        } else {
            // One byte replaces one byte, so the second symbol of the pair for lead 0 is used
            // alone.
            if (b == 0 || b == ' ') out[i] = EscapeSymbols(0, b)[1];
            ++i;
        }
    }
    return out;
}

bool IsCleanText(const ByteString& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        if (b > 0x7F) {
            if (i + 1 >= text.size()) return false;
            const auto t = static_cast<uint8_t>(text[i + 1]);
            if (IsForbiddenNamePair(b, t) || !IsBig5Pair(b, t)) return false;
            if (b == 0xC7 && t >= 0x89) return false;
            if (b == 0xC8 && t >= 0x2B && t <= 0xD3) return false;
            if ((b == 0xA1 || b == 0xFA) && t >= 0x1E) return false;
            i += 2;
        } else {
            if (b == 0 || b == ' ' || std::strchr(kRefusedSymbols, static_cast<char>(b)) != nullptr) return false;
            ++i;
        }
    }
    return true;
}

}  // namespace qc
