/*
 * Small rules shared by the world code: escaping names, sorting item kinds into bags, finding
 * directions and map regions, and expanding item links in text. Most are pure functions of their
 * arguments. The transfer rule and the link expansion also read the item table, and the current
 * region and the link expansion need the client context.
 */
#include "world/world_utils.h"

#include <algorithm>
#include <cstdlib>

#include "core/client_context.h"
#include "core/name_escape.h"
#include "engine/tables/item_table.h"

namespace qc {

// Lead byte high, trail byte low. The list is not in order (0xC858 follows 0xFFFF), so it needs a
// linear search. Keep the array size equal to the entries: a spare place would be zero and make
// the pair 00 00 blank.
const std::array<uint16_t, 60> kBlankCharPairs = {
    0xA0FF, 0xA140, 0xA144, 0xA14E, 0xA14F, 0xA152, 0xA1A3, 0xA1AB, 0xA1C6, 0xA1C8, 0xA1C9, 0xA1DF,
    0xA207, 0xA209, 0xA20A, 0xA220, 0xA258, 0xA3BB, 0xA3BC, 0xA3DE, 0xA3F8, 0xC6BF, 0xC6D9, 0xC73E,
    0xC73F, 0xC761, 0xC77B, 0xC803, 0xC81D, 0xF9FF, 0xFA40, 0xFA44, 0xFA4E, 0xFA4F, 0xFA52, 0xFAA3,
    0xFAAB, 0xFAC6, 0xFAC8, 0xFAC9, 0xFADF, 0xFB07, 0xFB09, 0xFB0A, 0xFB20, 0xFB58, 0xFCBB, 0xFCBC,
    0xFCDE, 0xFCF8, 0xFD1F, 0xFD39, 0xFFC4, 0xFFF9, 0xFFFA, 0xFFFF, 0xC858, 0xFD74, 0xFCAB, 0xFC61};

bool IsBlankPair(uint8_t lead, uint8_t trail) {
    const uint16_t pair = static_cast<uint16_t>(lead << 8 | trail);
    return std::find(kBlankCharPairs.begin(), kBlankCharPairs.end(), pair) != kBlankCharPairs.end();
}

namespace {
bool IsBig5Pair(uint8_t lead, uint8_t trail) {
    return lead > 0xA0 && ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE));
}
}  // namespace

// Copies plain characters and escapes blank or invalid ones. A name broken at its end gives an
// empty result, the same as an empty name, so callers cannot tell the two apart.
ByteString SanitizeName(const ByteString& name) {
    ByteString out;
    size_t i = 0;
    while (i < name.size()) {
        const uint8_t b = static_cast<uint8_t>(name[i]);
        if (b & 0x80) {
            if (i + 1 >= name.size()) return {};  // a lone lead byte at the end
            const uint8_t t = static_cast<uint8_t>(name[i + 1]);
            // Pairs led by 0xFA are escaped even when they pass the Big5 test and are not in the
            // blank list.
            if (IsBlankPair(b, t) || !IsBig5Pair(b, t) || b == 0xFA) {
                out += MakeEscapePair(b, t);
            } else {
                out += name.substr(i, 2);
            }
            i += 2;
        } else {
            if (b == 0x00 || b == 0x20) {
                // Takes just the second byte of the pair, so a one-byte character stays one byte
                // long.
                out += MakeEscapePair(0, b)[1];
            } else {
                out += static_cast<char>(b);
            }
            ++i;
        }
    }
    return out;
}

bool IsBlankChar(int kind, uint8_t lead, uint8_t trail) {
    if (kind == 1) return lead == 0x00 || lead == 0x20;
    if (kind == 2) return IsBlankPair(lead, trail);
    return false;
}

bool IsBag1ItemKind(uint8_t k) { return k <= 9; }
bool IsBag2ItemKind(uint8_t k) { return k >= 10 && k <= 17; }

// Class 9 passes in mode 1 and is refused in mode 0. Other modes return before the table lookup,
// so there the item id is not checked at all.
bool CanTransferItem(uint16_t itemId, int mode) {
    // Only the two modes restrict anything; any other mode lets every item through.
    if (mode != 0 && mode != 1) return true;
    switch (ItemRecordOfId(itemId).TradeClass) {
    case 4: case 5: case 8: case 12:
        return false;
    case 9:
        return mode == 1;
    default:
        return true;
    }
}

bool IsBag3ItemKind(uint8_t k) {
    return (k >= 18 && k <= 33) || (k >= 35 && k <= 39) || k == 44 || k == 46 || k == 47;
}
bool IsBag4ItemKind(uint8_t k) { return k == 34 || k == 45; }
bool IsBag5ItemKind(uint8_t k) { return (k >= 40 && k <= 43) || k == 50; }
bool IsItemKind42(uint8_t k) { return k == 42; }

// The borders fall unevenly: 24 gives 3, 25 and 49 give 4, 50 and 75 give 0, 76 and 100 give 2.
// From 101 on the answer is 0 again.
uint8_t PetValueClass(uint8_t v) {
    if (v < 25) return 3;
    if (v < 50) return 4;
    if (v <= 75) return 0;
    if (v <= 100) return 2;
    return 0;
}

bool IsValueOne(uint8_t v) { return v == 1; }

namespace {
int32_t Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
constexpr double kTan = 0.41421;  // tan 22.5 degrees
}  // namespace

// Each value tells on which side of one of four lines through the origin the point lies; the lines
// bound the eight sectors. 0 means on the line.
std::array<int32_t, 4> SectorSigns(int64_t e, int64_t f) {
    const double x = static_cast<double>(e), y = static_cast<double>(f);
    return {30000 * Sign(kTan * x - y), 30000 * Sign(x - kTan * y), 30000 * Sign(x + kTan * y),
            30000 * Sign(kTan * x + y)};
}

uint8_t DirectionTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // e points from the target back to the start along x, f down the screen toward the
    // target; each later octant test overrides an earlier one, so border lines fall where
    // the original order puts them.
    const int64_t e = static_cast<int64_t>(x1) - x2;
    const int64_t f = static_cast<int64_t>(y2) - y1;
    const auto s = SectorSigns(e, f);
    const int32_t s1 = s[0], s2 = s[1], s3 = s[2], s4 = s[3];
    int o = 0;
    if (s3 >= 0 && s2 < 0) o = 0;
    if (s4 >= 0 && s3 < 0) o = 1;
    if (s1 <= 0 && s4 < 0) o = 2;
    if (s2 <= 0 && s1 > 0) o = 3;
    if (s3 <= 0 && s2 > 0) o = 4;
    if (s4 <= 0 && s3 > 0) o = 5;
    if (s1 >= 0 && s4 > 0) o = 6;
    if (s2 >= 0 && s1 < 0) o = 7;
    // Up is 0, left 2, down 4, right 6. From (0,0) to (10,0), e is -10 and f is 0, all four signs
    // are negative, o becomes 2 and the result 6. Equal points pass no test, so o stays 0 and the
    // result is 4, as for down.
    return static_cast<uint8_t>((o + 4) % 8);
}

// Map 1305 gives 13 by its hundreds, 7000 gives 7, and 9804 shares that region 7. A map without a
// region gives -1.
int32_t MapRegionOf(int32_t m) {
    const int32_t h = m / 100;
    if (h == 13 || h == 28 || h == 33 || h == 81 || h == 107) return h;
    // Only the whole thousands 1000 to 9000 are cities: 21000 and 22000 are house and
    // headquarters maps, and 13000 would take the region of the maps 1300 to 1399.
    if (m % 1000 == 0 && m >= 1000 && m <= 9000) return m / 1000;
    if (m == 9852) return 98;
    if (m == 9804) return 7;
    return -1;
}

int32_t CurrentMapRegion() { return MapRegionOf(Context().Scene().CurrentMapId()); }

// A zero byte starts a six-byte link: the zero, then a five-byte reference whose first two bytes
// are the item id. With onlyKnown, a link the message log does not hold vanishes from the text.
ByteString ExpandItemLinks(const ByteString& text, bool onlyKnown) {
    ByteString out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\0') {
            out += text[i++];
            continue;
        }
        if (text.size() - i < 6) {
            // A link cut short ends the expansion; the rest stays as it is.
            out += text.substr(i);
            break;
        }
        const ByteString reference = text.substr(i + 1, 5);
        // Low byte first: 0x34 0x12 gives 0x1234. The uint8_t casts keep bytes from 0x80 up from
        // being sign-extended into the other half.
        const uint16_t id = static_cast<uint16_t>(static_cast<uint8_t>(reference[0]) |
                                                  static_cast<uint8_t>(reference[1]) << 8);
        if (!onlyKnown || Context().MessageLog().HasItemLink(reference)) {
            out += "【" + ItemTable()[ItemIndexOfId(id)].Name.Str() + "】";
        }
        i += 6;
    }
    return out;
}

}  // namespace qc
