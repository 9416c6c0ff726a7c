/*
 * Frames and scrambles outgoing messages, descrambles incoming ones and derives the session's
 * check bytes. On the way out FrameMessage must run first: it substitutes the code byte and puts a
 * table prefix and a length in front; ScrambleMessage then applies an XOR variant and adds an
 * outer length. ApplyConnectionSeed sets the prefix cell and the check values in the session
 * state, which framing and SessionCheckByte read later. Keys and tables come from the settings,
 * loaded at first use and shared by all these steps.
 */
#include "net/wire.h"

#include "base/single_state.h"
#include "net/net_world.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "engine/util/keys.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct NetWireInstances {
    SessionValues Session;
};

SessionValues& Session() { return Instance<NetWireInstances>().Session; }

namespace {

// This slot is one for the whole process, whereas the session values belong to the context in use.
std::unique_ptr<WireTables>& TablesSlot() {
    static std::unique_ptr<WireTables> slot;
    return slot;
}

[[noreturn]] void BadSetting(std::string_view name) {
    throw PlainError("setting " + std::string(name) + " is malformed");
}

// The header entry of cell i: (2 + i mod 3) bytes of the pool, cyclically from byte
// (5 * i) mod the pool's length. Table A and B entries of a cell are equally long, so
// the long form's length field equals the record's length.
std::vector<ByteString> CutHeaderTable(const std::string& pool, std::string_view name) {
    // An empty pool would make the modulo below divide by zero.
    if (pool.empty()) BadSetting(name);
    std::vector<ByteString> table;
    table.reserve(kHeaderRows * kHeaderColumns);
    for (size_t i = 0; i < static_cast<size_t>(kHeaderRows * kHeaderColumns); ++i) {
        size_t len = 2 + i % 3;
        // With a pool of 7 bytes, cell 4 has length 2 + 1 = 3 and starts at 20 mod 7 = 6, so it
        // takes bytes 6, 0 and 1.
        size_t start = (5 * i) % pool.size();
        ByteString e;
        for (size_t k = 0; k < len; ++k) e.push_back(pool[(start + k) % pool.size()]);
        table.push_back(std::move(e));
    }
    return table;
}

size_t CellIndex(int row, int column) {
    // Row and column are checked separately, because a column that is too large could otherwise
    // land on a valid cell of a later row.
    CheckIndex(row, kHeaderRows);
    CheckIndex(column, kHeaderColumns);
    return static_cast<size_t>(row) * kHeaderColumns + static_cast<size_t>(column);
}

// A plain char may be signed; without this cast a byte from 0x80 up would widen to a negative
// number and spoil table indexes and lengths.
inline uint8_t U8(char c) { return static_cast<uint8_t>(c); }
inline void XorAt(std::span<char> s, size_t i, uint8_t v) { s[i] = static_cast<char>(U8(s[i]) ^ v); }

}  // namespace

const ByteString& WireTables::A(int row, int column) const {
    return headerA.at(CellIndex(row, column));
}
const ByteString& WireTables::B(int row, int column) const {
    return headerB.at(CellIndex(row, column));
}

// Fills a local object and returns it whole, so a malformed setting throws without touching the
// tables in use.
WireTables LoadWireTables(const KeySettings& keys) {
    WireTables t;
    std::string k = keys.Bytes("wire_keys_hex");
    if (k.size() != 3) BadSetting("wire_keys_hex");
    t.k1 = U8(k[0]);
    t.k2 = U8(k[1]);
    t.k3 = U8(k[2]);
    std::string codes = keys.Bytes("wire_code_table_hex");
    if (codes.size() != 255) BadSetting("wire_code_table_hex");
    // The setting's first byte belongs to code 1. Code 0 has no entry there, and FrameMessage
    // sends it unchanged.
    for (int c = 1; c <= 255; ++c) t.codeSubstitution[c] = U8(codes[c - 1]);
    t.headerA = CutHeaderTable(keys.Bytes("wire_header_a_hex"), "wire_header_a_hex");
    t.headerB = CutHeaderTable(keys.Bytes("wire_header_b_hex"), "wire_header_b_hex");
    std::string fold = keys.Bytes("wire_fold_hex");
    if (fold.size() != 1) BadSetting("wire_fold_hex");
    t.foldKey = U8(fold[0]);
    int64_t mix = keys.Int("wire_seed_mix");
    if (mix < 0 || mix > 0xFFFFFFFFll) BadSetting("wire_seed_mix");
    t.seedMix = static_cast<uint32_t>(mix);
    int64_t scale = keys.Int("wire_check_scale");
    // SessionCheckByte divides by the scale, so 0 must be refused.
    if (scale < 1 || scale > 0xFFFF) BadSetting("wire_check_scale");
    t.checkScale = static_cast<uint32_t>(scale);
    const std::string& moduli = keys.Text("wire_check_moduli");
    size_t pos = 0;
    for (int i = 0; i < 12; ++i) {
        size_t comma = moduli.find(',', pos);
        std::string part = moduli.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        int32_t v = 0;
        // A modulus of 0 would divide by zero, and one above 256 could leave a remainder that does
        // not fit a byte.
        if (!TryStrToInt(part, v) || v < 1 || v > 256) BadSetting("wire_check_moduli");
        t.checkModuli[i] = static_cast<uint32_t>(v);
        if (comma == std::string::npos) {
            // Running out of commas is accepted at the twelfth value alone (i = 11); a shorter
            // list is malformed.
            if (i != 11) BadSetting("wire_check_moduli");
            break;
        }
        pos = comma + 1;
    }
    return t;
}

const WireTables& CurrentWireTables() {
    auto& slot = TablesSlot();
    // If loading throws, the slot stays empty and the next call tries again.
    if (!slot) slot = std::make_unique<WireTables>(LoadWireTables(Keys()));
    return *slot;
}

// The previous tables are destroyed here, so a reference obtained earlier from CurrentWireTables
// must not be used afterwards.
void SetWireTables(WireTables tables) { TablesSlot() = std::make_unique<WireTables>(std::move(tables)); }

// ---- framing ----------------------------------------------------------------

void FrameMessage(ByteString& message) {
    const WireTables& t = CurrentWireTables();
    if (!message.empty()) {
        uint8_t code = U8(message[0]);
        if (code != 0) message[0] = static_cast<char>(t.codeSubstitution[code]);
    }
    const ByteString& a = t.A(Session().prefixRow, Session().prefixColumn);
    size_t len = message.size();
    ByteString record;
    if (len <= kShortRecordMaxMessage) {
        if (a.size() > 254) throw RangeError();
        record.reserve(a.size() + 1 + len);
        record = a;
        // The length counts the prefix, itself and the message: a 3-byte prefix and a 10-byte
        // message give 14.
        record.push_back(static_cast<char>((a.size() + 1 + len) % 256));
    } else {
        const ByteString& b = t.B(Session().prefixRow, Session().prefixColumn);
        if (a.size() > 253) throw RangeError();
        // The total includes the two length bytes, low byte first: a 4-byte prefix and a 300-byte
        // message give 306, written as 50 and 1.
        size_t total = a.size() + 2 + len;
        if (total / 256 > 255) throw RangeError();
        record.reserve(b.size() + 2 + len);
        record = b;
        record.push_back(static_cast<char>(total % 256));
        record.push_back(static_cast<char>(total / 256));
    }
    record += message;
    message.swap(record);
}

void ScrambleMessage(ByteString& record) {
    const WireTables& t = CurrentWireTables();
    ScrambleVariant(record, Session().variant, t.k1, t.k2, t.k3);
    // The outer length is added after scrambling and stays in the clear, so that a receiver can
    // tell where the frame ends before descrambling it. It does not count its own two bytes: 300
    // is written as 2C 01.
    if (record.size() > 65535) throw RangeError();
    ByteString framed;
    framed.reserve(record.size() + 2);
    framed.push_back(static_cast<char>(record.size() & 0xFF));
    framed.push_back(static_cast<char>(record.size() >> 8));
    framed += record;
    record.swap(framed);
}

// Works in place on the frame's content, without the outer length. The variant and keys must match
// those used to scramble; a mismatch raises no error and just yields wrong bytes.
void DescrambleFrame(std::span<char> content) {
    const WireTables& t = CurrentWireTables();
    DescrambleVariant(content, Session().variant, t.k1, t.k2, t.k3);
}

// ---- scrambler variants -------------------------------------------------------
// Positions in the comments count from 1 as in the protocol's description; the code
// indexes from 0. Every variant is a chained XOR; the descramble direction restores the
// partner bytes before it uses them.

namespace {

// Keys of a short string or tail: `keys` in order by position from `from`.
void XorKeysInOrder(std::span<char> s, size_t from, std::initializer_list<uint8_t> keys) {
    size_t i = from;
    for (uint8_t k : keys) {
        // Keys left over when the string ends are dropped: a 2-byte tail uses the first two.
        if (i >= s.size()) break;
        XorAt(s, i++, k);
    }
}

// Odd positions (1-based) get `odd`, even ones `even`, from index `from` on.
void XorOddEven(std::span<char> s, size_t from, uint8_t odd, uint8_t even) {
    // Parity follows the index in the whole string, not the distance from `from`. The callers pass
    // 0 or a multiple of 4, so a tail begins with the odd key.
    for (size_t i = from; i < s.size(); ++i) XorAt(s, i, (i % 2 == 0) ? odd : even);
}

void Variant0(std::span<char> s, bool scramble, uint8_t k1, uint8_t k2) {
    size_t n = s.size();
    if (n <= 2) {
        XorKeysInOrder(s, 0, {k1, k2});
        return;
    }
    if (scramble) {
        // Going upwards, the byte two places on is still plain when it is used. With keys 10 and
        // 20 (hex), 01 02 03 04 becomes 02 06 13 24.
        for (size_t i = 0; i + 2 < n; ++i) XorAt(s, i, U8(s[i + 2]));
        XorAt(s, n - 2, k1);
        XorAt(s, n - 1, k2);
    } else {
        DescrambleVariant0(s.data(), n, k1, k2);
    }
}

void Variant1(std::span<char> s, bool scramble, uint8_t k1, uint8_t k2, uint8_t k3) {
    size_t n = s.size();
    if (n <= 3) {
        XorKeysInOrder(s, 0, {k1, k2, k3});
        return;
    }
    if (scramble) {
        // The same chain as in variant 0 at a distance of three, which leaves the last three bytes
        // for the keys.
        for (size_t i = 0; i + 3 < n; ++i) XorAt(s, i, U8(s[i + 3]));
        XorKeysInOrder(s, n - 3, {k1, k2, k3});
    } else {
        XorKeysInOrder(s, n - 3, {k1, k2, k3});
        // Runs downwards because the byte three places on must already be restored. The decrement
        // inside the condition starts at n - 4 and ends after index 0 without wrapping the
        // unsigned counter.
        for (size_t i = n - 3; i-- > 0;) XorAt(s, i, U8(s[i + 3]));
    }
}

void Variant2(std::span<char> s, bool scramble, uint8_t k1, uint8_t k2, uint8_t k3) {
    size_t n = s.size();
    if (n == 0) return;
    if (n == 1) {
        XorAt(s, 0, k1);
        return;
    }
    bool oddLength = n % 2 == 1;
    size_t chainEnd = oddLength ? n - 1 : n;  // the last position of an odd string is the tail
    // Positions 2, 6, 10 take k1 and positions 4, 8, 12 take k2.
    auto evenKey = [&](size_t i) { return ((i + 1) % 4 == 2) ? k1 : k2; };
    if (scramble) {
        // The odd positions must take their right neighbours while these are still plain;
        // descrambling therefore removes the keys from the even positions first. With 5 bytes the
        // pairs cover 4 and the last byte gets k3.
        for (size_t i = 0; i < chainEnd; i += 2) XorAt(s, i, U8(s[i + 1]));  // odd positions
        for (size_t i = 1; i < chainEnd; i += 2) XorAt(s, i, evenKey(i));
        if (oddLength) XorAt(s, n - 1, k3);
    } else {
        if (oddLength) XorAt(s, n - 1, k3);
        for (size_t i = 1; i < chainEnd; i += 2) XorAt(s, i, evenKey(i));
        for (size_t i = 0; i < chainEnd; i += 2) XorAt(s, i, U8(s[i + 1]));
    }
}

void Variant3(std::span<char> s, bool scramble, uint8_t k1, uint8_t k2, uint8_t k3) {
    size_t n = s.size();
    if (n <= 3) {
        XorKeysInOrder(s, 0, {k1, k2, k3});
        return;
    }
    // Whole blocks of four are chained and the rest is keyed directly: of 10 bytes, 8 lie in
    // blocks and the last 2 get k1 and k2.
    size_t m = n - n % 4;
    if (scramble) {
        // The first three bytes of a block take their right neighbour, still plain in this
        // direction, and the fourth takes k1, so no block depends on the next.
        for (size_t i = 0; i < m; ++i) XorAt(s, i, ((i + 1) % 4 != 0) ? U8(s[i + 1]) : k1);
        XorKeysInOrder(s, m, {k1, k2, k3});
    } else {
        XorKeysInOrder(s, m, {k1, k2, k3});
        // Downwards, the fourth byte of a block is freed from k1 first, and the three before it
        // are then restored from right to left.
        for (size_t i = m; i-- > 0;) XorAt(s, i, ((i + 1) % 4 != 0) ? U8(s[i + 1]) : k1);
    }
}

void Variant4(std::span<char> s, bool scramble, uint8_t k1, uint8_t k2) {
    size_t n = s.size();
    if (n <= 2) {
        XorKeysInOrder(s, 0, {k1, k2});
        return;
    }
    // Blocks of three here: of 8 bytes, 6 are chained and the last 2 get k1 and k2.
    size_t m = n - n % 3;
    for (size_t b = 0; b < m; b += 3) {
        if (scramble) {
            // second and third use the plain bytes before them
            XorAt(s, b + 2, U8(s[b + 1]));
            XorAt(s, b + 1, U8(s[b]));
            XorAt(s, b, k2);
        } else {
            // The order is reversed: the first byte is freed from its key, then the second and
            // third are restored from the byte before them.
            XorAt(s, b, k2);
            XorAt(s, b + 1, U8(s[b]));
            XorAt(s, b + 2, U8(s[b + 1]));
        }
    }
    XorKeysInOrder(s, m, {k1, k2});
}

void Variant5(std::span<char> s, bool scramble, uint8_t k1, uint8_t k2) {
    size_t n = s.size();
    if (n <= 3) {
        XorOddEven(s, 0, k1, k2);
        return;
    }
    size_t m = n - n % 4;
    for (size_t b = 0; b < m; b += 4) {
        // The four bytes are copied first, so the writes below may come in any order.
        uint8_t p1 = U8(s[b]), p2 = U8(s[b + 1]), p3 = U8(s[b + 2]), p4 = U8(s[b + 3]);
        if (scramble) {
            // With k1 = 10 (hex), 01 02 03 04 becomes 02 06 05 14.
            uint8_t q2 = p2 ^ p4;
            s[b] = static_cast<char>(p1 ^ p3);
            s[b + 1] = static_cast<char>(q2);
            s[b + 2] = static_cast<char>(p3 ^ q2);
            s[b + 3] = static_cast<char>(p4 ^ k1);
        } else {
            // Undoes the mixing from the fourth byte, which depends on the key alone: 14 gives 04,
            // 05 ^ 06 gives 03, 06 ^ 04 gives 02 and 02 ^ 03 gives 01.
            uint8_t d = p4 ^ k1;
            uint8_t c = p3 ^ p2;
            s[b + 3] = static_cast<char>(d);
            s[b + 2] = static_cast<char>(c);
            s[b + 1] = static_cast<char>(p2 ^ d);
            s[b] = static_cast<char>(p1 ^ c);
        }
    }
    XorOddEven(s, m, k1, k2);
}

void Variant6(std::span<char> s, bool scramble, uint8_t k2, uint8_t k3) {
    size_t n = s.size();
    if (n <= 3) {
        XorOddEven(s, 0, k2, k3);
        return;
    }
    size_t m = n - n % 4;
    for (size_t b = 0; b < m; b += 4) {
        uint8_t p1 = U8(s[b]), p2 = U8(s[b + 1]), p3 = U8(s[b + 2]), p4 = U8(s[b + 3]);
        if (scramble) {
            // A block mixes its four bytes with one another; the keys enter in the tail and in
            // strings of up to three bytes.
            uint8_t q1 = p1 ^ p4, q2 = p2 ^ p3;
            s[b] = static_cast<char>(q1);
            s[b + 1] = static_cast<char>(q2);
            s[b + 2] = static_cast<char>(p3 ^ q1);
            s[b + 3] = static_cast<char>(p4 ^ q2);
        } else {
            // The third byte was mixed with the finished first and the fourth with the finished
            // second, so these two come back first and then free the other pair.
            uint8_t c = p3 ^ p1, d = p4 ^ p2;
            s[b] = static_cast<char>(p1 ^ d);
            s[b + 1] = static_cast<char>(p2 ^ c);
            s[b + 2] = static_cast<char>(c);
            s[b + 3] = static_cast<char>(d);
        }
    }
    XorOddEven(s, m, k2, k3);
}

// An unknown variant leaves the bytes unchanged in both directions, so scrambling and descrambling
// still agree.
void ApplyVariant(std::span<char> s, int variant, bool scramble, uint8_t k1, uint8_t k2, uint8_t k3) {
    switch (variant) {
        case 0: Variant0(s, scramble, k1, k2); break;
        case 1: Variant1(s, scramble, k1, k2, k3); break;
        case 2: Variant2(s, scramble, k1, k2, k3); break;
        case 3: Variant3(s, scramble, k1, k2, k3); break;
        case 4: Variant4(s, scramble, k1, k2); break;
        case 5: Variant5(s, scramble, k1, k2); break;
        case 6: Variant6(s, scramble, k2, k3); break;
        default: break;  // no scrambling
    }
}

}  // namespace

void ScrambleVariant(std::span<char> s, int variant, uint8_t k1, uint8_t k2, uint8_t k3) {
    ApplyVariant(s, variant, true, k1, k2, k3);
}

void DescrambleOtherVariant(std::span<char> s, int variant, uint8_t k1, uint8_t k2, uint8_t k3) {
    ApplyVariant(s, variant, false, k1, k2, k3);
}

// ---- seed, fold and check bytes ----------------------------------------------

bool ApplyConnectionSeed(std::string_view seed) {
    // A short seed returns false and leaves the session as it was; bytes after the fourth are
    // ignored.
    if (seed.size() < 4) return false;
    const WireTables& t = CurrentWireTables();
    uint32_t s = LoadLE32(seed.data());
    uint32_t x = s ^ t.seedMix;
    Session().prefixRow = static_cast<int32_t>(x % kHeaderRows);
    // The column comes from the quotient left after the row was taken, so seeds that share a row
    // can still differ in column.
    Session().prefixColumn = static_cast<int32_t>((x / kHeaderRows) % kHeaderColumns);
    // 12 to 15: a divisor above 12 lets some selectors pick no check byte.
    Session().checkDivisor = static_cast<int32_t>(12 + (x >> 24) % 4);
    // The 16-bit windows start at bits 0, 5, 10, 15 and 20 and overlap; the last holds the 12 bits
    // that remain. SessionCheckByte truncates the added half away.
    for (int k = 0; k < 5; ++k) Session().checkReals[k] = static_cast<double>((x >> (k * 5)) & 0xFFFF) + 0.5;
    Session().checkInt = static_cast<int64_t>(x ^ (x >> 13));
    return true;
}

uint8_t FoldCode(uint16_t field) {
    // The field 0x1234 folds to 0x12 ^ 0x34 = 0x26, then XOR the fold key.
    return static_cast<uint8_t>((field & 0xFF) ^ (field >> 8) ^ CurrentWireTables().foldKey);
}

// Replaces the two-byte field at `position`, counted from 1, by its folded byte, so the result is
// one byte shorter: position 3 of a 6-byte record folds bytes 3 and 4 and gives 5 bytes. A field
// that does not lie wholly inside the record leaves it unchanged.
ByteString FoldCodeField(const ByteString& record, int position) {
    if (position < 1 || static_cast<size_t>(position) + 1 > record.size()) return record;
    size_t i = static_cast<size_t>(position) - 1;
    uint16_t field = LoadLE16(record.data() + i);
    ByteString out = record.substr(0, i);
    out.push_back(static_cast<char>(FoldCode(field)));
    out.append(record, i + 2, ByteString::npos);
    return out;
}

uint8_t SessionCheckByte(int index) {
    CheckIndex(index, 12);
    const WireTables& t = CurrentWireTables();
    const uint64_t role = NetWorldView().OwnRoleCheckValue();
    // Takes byte k of the upper 32 bits of the role's check value, lowest first.
    auto high = [&](int k) { return static_cast<uint64_t>((role >> (32 + 8 * k)) & 0xFF); };
    auto whole = [&](int k) {
        double v = std::trunc(Session().checkReals[k]);
        // Converting a negative, huge or NaN double to an integer is undefined, so such values
        // count as 0.
        return v >= 0 && v < 1e18 ? static_cast<uint64_t>(v) : 0;
    };
    auto mod = [&](uint64_t v, int k) { return v % t.checkModuli[k]; };
    uint64_t b[12];
    // The first six values come from the session and the role, the last six combine them. The
    // order matters because the later ones read the finished earlier ones.
    b[0] = mod(whole(0) + high(0), 0);
    b[1] = mod(whole(1), 1);
    b[2] = mod(whole(2) / t.checkScale + high(1), 2);
    b[3] = mod(whole(3) + high(2), 3);
    b[4] = mod(whole(4) + high(3), 4);
    // Adding 1 before negating keeps the smallest 64-bit value from overflowing: -1 gives 0 and -5
    // gives 4.
    b[5] = mod(static_cast<uint64_t>(Session().checkInt < 0 ? -(Session().checkInt + 1) : Session().checkInt), 5);
    b[6] = mod(b[0] * b[1] + b[2], 6);
    b[7] = mod(b[3] + b[4] + b[5], 7);
    b[8] = mod(b[1] * b[2] + b[3], 8);
    b[9] = mod(b[0] + b[2] + b[4], 9);
    b[10] = mod(b[4] * b[5] + b[0], 10);
    b[11] = mod(b[1] + b[3] + b[5], 11);
    // Moduli from the settings are at most 256 and keep the value within a byte, but tables given
    // to SetWireTables have not passed that check.
    if (b[index] > 255) throw RangeError();
    return static_cast<uint8_t>(b[index]);
}

}  // namespace qc
