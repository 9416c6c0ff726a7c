#include "text/gb_big5.h"

#include <algorithm>

#include "base/errors.h"
#include "base/single_state.h"

namespace qc {

namespace gbbig5_builtin {
// gb_big5_tables.cpp, made by tools/gbbig5gen.
extern const uint16_t kGbToBig5[kGbToBig5Count];
extern const uint16_t kBig5ToGb[kBig5ToGbCount];
}  // namespace gbbig5_builtin

namespace {

template <size_t N>
std::array<uint16_t, N> BuiltIn(const uint16_t (&codes)[N]) {
    std::array<uint16_t, N> t;
    std::copy(std::begin(codes), std::end(codes), t.begin());
    return t;
}

uint8_t Byte(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

bool IsGbkTrail(uint8_t b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// The pair test of the GB-to-Big5 direction: the 94 x 94 grid that the table covers
// (lead and trail 0xA1 to 0xFE). Pairs with other trail bytes would land on cells of
// unrelated characters, so they are not looked up.
bool IsGbGridPair(uint8_t lead, uint8_t trail) { return lead >= 0xA1 && lead <= 0xFE && trail >= 0xA1 && trail <= 0xFE; }

// Runs the shared conversion loop; `lookup` gets the lead and trail bytes at p (a blank
// standing in for a missing second byte) and gives the code when the pair converts.
// Every step writes as many bytes as it reads, so the result starts as a copy of the
// text and only the converted pairs are written over.
template <typename Lookup, typename Unconverted>
ByteString ConvertLoop(std::string_view text, Lookup lookup, Unconverted unconverted) {
    const size_t n = text.size();
    ByteString out(text);
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    char* o = out.data();
    size_t p = 0;
    while (p < n) {
        const uint8_t lead = in[p];
        if (lead < 0x80) {
            // A NUL and the five bytes after it stay unconverted; any other ASCII byte
            // never starts a converted pair.
            p += lead == 0x00 ? std::min<size_t>(6, n - p) : 1;
            continue;
        }
        const uint8_t trail = p + 1 < n ? in[p + 1] : uint8_t{' '};
        uint16_t code;
        if (lookup(lead, trail, code)) {
            o[p] = static_cast<char>(code >> 8);
            o[p + 1] = static_cast<char>(code & 0xFF);
            p += 2;
            continue;
        }
        p += unconverted(text, p);
    }
    return out;
}

}  // namespace

// The single instances of this unit, owned by the state store of the context in use.
struct TextGbBig5Instances {
    std::array<uint16_t, kGbToBig5Count> GbToBig5Table = BuiltIn(gbbig5_builtin::kGbToBig5);
    std::array<uint16_t, kBig5ToGbCount> Big5ToGbTable = BuiltIn(gbbig5_builtin::kBig5ToGb);
};

std::array<uint16_t, kGbToBig5Count>& GbToBig5Table() { return Instance<TextGbBig5Instances>().GbToBig5Table; }
std::array<uint16_t, kBig5ToGbCount>& Big5ToGbTable() { return Instance<TextGbBig5Instances>().Big5ToGbTable; }

// 薰 (0xDE 0xB9) takes the slot beyond the grid that the glyph-order file fills.
const std::array<GbIndexException, 1> GbIndexExceptions = {{{0xDE, 0xB9, 13000}}};

void InitGbBig5Tables() {
    Big5ToGbTable() = BuiltIn(gbbig5_builtin::kBig5ToGb);
    GbToBig5Table() = BuiltIn(gbbig5_builtin::kGbToBig5);
}

bool IsBig5Char(std::string_view text) {
    if (text.size() < 2) return false;
    const uint8_t b2 = Byte(text, 1);
    return Byte(text, 0) >= 0xA1 && ((b2 >= 0x40 && b2 <= 0x7E) || (b2 >= 0xA1 && b2 <= 0xFE));
}

int32_t GbCharIndex(std::string_view text) {
    if (text.size() < 2) return -1;
    const uint8_t lead = Byte(text, 0);
    const uint8_t trail = Byte(text, 1);
    int32_t index = (static_cast<int32_t>(lead) - 0xA1) * 94 + (static_cast<int32_t>(trail) - 0xA1);
    for (const auto& e : GbIndexExceptions) {
        if (e.lead == lead && e.trail == trail) index = e.index;
    }
    return index;
}

int32_t Big5CharIndex(std::string_view text) {
    if (text.size() < 2) return -1;
    const int32_t lead = Byte(text, 0);
    const int32_t trail = Byte(text, 1);
    if (trail >= 0x40 && trail <= 0x7E) return (lead - 0xA1) * 157 + (trail - 0x40);
    if (trail >= 0xA1 && trail <= 0xFE) return (lead - 0xA1) * 157 + 63 + (trail - 0xA1);
    return -1;
}

ByteString CodeToCharPair(uint16_t code) {
    return ByteString{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

namespace {

// The Big5 code of one GB grid pair through the table; false for any other pair.
bool LookUpGbPair(const uint16_t* table, uint8_t lead, uint8_t trail, uint16_t& code) {
    if (!IsGbGridPair(lead, trail)) return false;
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const int32_t index = GbCharIndex(std::string_view(pair, 2));
    if (index < 0 || index >= kGbToBig5Count) return false;
    code = table[index];
    return true;
}

}  // namespace

uint16_t ConvertGbPairToBig5(uint8_t lead, uint8_t trail) {
    uint16_t code = 0;
    // A first byte below 0x80 never starts a converted pair, and a pair that is not
    // converted stays as it is (ConvertGbToBig5 on the two bytes).
    if (lead >= 0x80 && LookUpGbPair(GbToBig5Table().data(), lead, trail, code)) return code;
    return static_cast<uint16_t>(lead << 8 | trail);
}

ByteString ConvertGbToBig5(std::string_view text, bool enabled) {
    if (!enabled || text.empty()) return ByteString(text);
    const uint16_t* table = GbToBig5Table().data();
    return ConvertLoop(
        text,
        [table](uint8_t lead, uint8_t trail, uint16_t& code) { return LookUpGbPair(table, lead, trail, code); },
        [](std::string_view t, size_t p) -> size_t {
            // A GBK character outside the grid is copied whole, so that its trail byte
            // is not taken for the lead byte of the next character.
            if (p + 1 < t.size() && IsGbkLead(Byte(t, p)) && IsGbkTrail(Byte(t, p + 1))) return 2;
            return 1;
        });
}

ByteString ConvertBig5ToGb(std::string_view text) {
    const uint16_t* table = Big5ToGbTable().data();
    return ConvertLoop(
        text,
        [table](uint8_t lead, uint8_t trail, uint16_t& code) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            if (!IsBig5Char(std::string_view(pair, 2))) return false;
            const int32_t index = Big5CharIndex(std::string_view(pair, 2));
            if (index < 0 || index >= kBig5ToGbCount) return false;
            code = table[index];
            return true;
        },
        [](std::string_view, size_t) -> size_t { return 1; });
}

bool SetGbToBig5Entry(int32_t index, int64_t code) {
    if (index < 0 || index >= kGbToBig5Count || code < 0 || code > 0xFFFF) return false;
    GbToBig5Table()[static_cast<size_t>(index)] = static_cast<uint16_t>(code);
    return true;
}

bool SetBig5ToGbEntry(int32_t index, int64_t code) {
    if (index < 0 || index >= kBig5ToGbCount || code < 0) return false;
    // A code beyond 16 bits marks a character without counterpart: the entry becomes the
    // blank code, which glyph-order files may rely on to blank a cell.
    Big5ToGbTable()[static_cast<size_t>(index)] = code > 0xFFFF ? kGbBig5BlankCode : static_cast<uint16_t>(code);
    return true;
}

int32_t HexTextToInt(std::string_view text) {
    int32_t v = 0;
    for (char c : text) {
        int32_t d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return 0;
        v = CheckedAdd<int32_t>(CheckedMul<int32_t>(v, 16), d);
    }
    return v;
}

bool ParseGlyphOrderLine(std::string_view line, int32_t& index, int32_t& code) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return false;
    int32_t i = 0;
    if (!TryStrToInt(line.substr(0, comma), i)) return false;
    std::string_view hex = line.substr(comma + 1);
    while (!hex.empty() && (hex.front() == ' ' || hex.front() == '\t')) hex.remove_prefix(1);
    while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t' || hex.back() == '\r')) hex.remove_suffix(1);
    // HexTextToInt reads a malformed text as 0; a patch line must not store that 0.
    if (hex.empty() || hex.size() > 8) return false;
    const ByteString upper = UpperAscii(hex);
    for (char c : upper) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    int32_t value;
    try {
        value = HexTextToInt(upper);
    } catch (const IntOverflowError&) {
        return false;
    }
    index = i;
    code = value;
    return true;
}

bool ApplyGlyphOrderLine(GlyphOrderTable table, std::string_view line) {
    int32_t index = 0;
    int32_t code = 0;
    if (!ParseGlyphOrderLine(line, index, code)) return false;
    return table == GlyphOrderTable::GbToBig5 ? SetGbToBig5Entry(index, code) : SetBig5ToGbEntry(index, code);
}

}  // namespace qc
