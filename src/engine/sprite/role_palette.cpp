/*
 * Reads character palettes from a fixed list of files into one numbered set of records, and
 * separately supplies tint tables for 16-bit colours. Load parses the files in list order, sets
 * the count and upper-cases the names, after which IndexOfName can turn a name into a record
 * number. The tint side has its own switch: RoleColorTable gives null until BuildRoleColorTables
 * has run, then fills a table on first request and keeps it for later calls.
 */
#include "engine/sprite/role_palette.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "base/byte_io.h"
#include "engine/archive/data_root.h"
#include "engine/util/data_fault.h"
#include "base/errors.h"
#include "platform/files.h"

namespace qc {

namespace {

// The 40 tables (5 MB in all), so that tinting costs one look-up. Each is computed the
// first time it is asked for: a session uses a few, and computing them all took a good
// part of the start-up.
bool gTablesOn = false;
// Indexed by code - 1. A filled table is not replaced, so the pointers handed out by
// RoleColorTable stay valid while the program runs.
std::array<std::unique_ptr<uint16_t[]>, kRoleColorTableCount> gTables;

// Nearest integer of num / den for non-negative values; the callers' quotients never tie.
constexpr int32_t RoundDiv(int32_t num, int32_t den) { return (2 * num + den) / (2 * den); }

// Nothing is masked, so red and blue must be at most 31 and green at most 63; a larger value would
// spill into the neighbouring field.
constexpr uint16_t Pack(int32_t r, int32_t g, int32_t b) {
    return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

}  // namespace

ByteString RolePaletteRd::NameStr() const {
    // The stored length comes from the file and may exceed the name field, hence the cap.
    return ByteString(Name.data(), std::min<std::size_t>(NameLength, Name.size()));
}

void RolePaletteRd::Parse(const uint8_t* bytes, std::size_t count) {
    *this = RolePaletteRd{};
    count = std::min<std::size_t>(count, kSize);
    if (count >= 1) NameLength = bytes[0];
    for (std::size_t i = 0; i < Name.size() && 1 + i < count; ++i) Name[i] = static_cast<char>(bytes[1 + i]);
    for (int32_t v = 0; v < kVariants; ++v) {
        for (int32_t c = 0; c < 256; ++c) {
            // Colours start at byte 7, with 512 bytes per variant: variant 1, colour 3 is at 7 +
            // 512 + 6 = 525.
            const std::size_t at = 7 + static_cast<std::size_t>(v) * 512 + static_cast<std::size_t>(c) * 2;
            // Offsets only grow, so the first colour without both its bytes ends the record; the
            // rest keep their default values.
            if (at + 1 >= count) return;
            Variants[v][c] = LoadLE16(bytes + at);
        }
    }
}

uint16_t RoleColorTransform(int32_t code, uint16_t colour) {
    const int32_t r = colour >> 11, g = (colour >> 5) & 63, b = colour & 31;
    // Green has six bits, so it is halved to weigh the same as red and blue. Full red alone gives
    // s = 31, hence l6 = 21, l5 = 10, g2 = 14 and b2 = 7.
    const int32_t s = r + g / 2 + b;           // brightness 0 .. 93
    const int32_t l6 = RoundDiv(s * 63, 93);   // 0 .. 63
    const int32_t l5 = RoundDiv(s * 31, 93);   // 0 .. 31
    const int32_t g2 = RoundDiv(2 * l6, 3);
    const int32_t b2 = RoundDiv(2 * l5, 3);
    switch (code) {
        case 1: return Pack(l5, 0, 0);
        case 2: return Pack(0, l6, 0);
        case 3: return Pack(0, g2, l5);
        case 4: return Pack(l5, l6, 0);
        case 5: return Pack(l5, 0, l5);
        case 6: return Pack(0, l6, l5);
        case 7: return Pack(l5, l6, l5);
        case 8: return Pack(l5, g2, b2);
        // Truncates where g2 rounds: an l6 of 22 gives 14 here, while g2 would be 15.
        case 9: return Pack(l5, (2 * l6) / 3, 0);
        // The cap keeps red within five bits: 24 gives 216 / 7 = 30, but 25 would give 32.
        case 21: return Pack(l5 > 24 ? 31 : (9 * l5) / 7, (3 * l6) / 7, (6 * l5) / 7);
        case 22: return Pack(l5, l6, (2 * l5) / 3);
        case 23: return Pack(0, g2, (2 * l5) / 3);
        case 24: return Pack(l5, (3 * l6) / 7, 0);
        case 25: return Pack(0, g2, (3 * l5) / 7);
        case 26: return Pack(b2, 0, 0);
        case 27: return Pack(0, g2, 0);
        case 28: return Pack(0, l6, l5);
        default: return 0;
    }
}

void BuildRoleColorTables() { gTablesOn = true; }

const uint16_t* RoleColorTable(int32_t code) {
    if (!gTablesOn || code < 1 || code > kRoleColorTableCount) return nullptr;
    std::unique_ptr<uint16_t[]>& table = gTables[static_cast<std::size_t>(code - 1)];
    if (!table) {
        // Every entry is written here, so the block needs no clearing first.
        std::unique_ptr<uint16_t[]> t(new uint16_t[65536]);
        // The counter is wider than 16 bits because a uint16_t would wrap to 0 after 65535 and the
        // loop would never end.
        for (int32_t c = 0; c < 65536; ++c) t[static_cast<std::size_t>(c)] = RoleColorTransform(code, static_cast<uint16_t>(c));
        table = std::move(t);
    }
    return table.get();
}

// ---- RolePalettes ----------------------------------------------------------

RolePalettes::RolePalettes() : records_(kCapacity) {}

const RolePaletteRd& RolePalettes::Record(int32_t index) const { return At(records_, index); }

std::vector<RolePalettes::PaletteFile> RolePalettes::FileList() {
    static const char* const kNames[] = {
        "role\\girl.pal",   "role\\girl2.pal",  "role\\girl3.pal",  "role\\girl04.pal", "role\\girl05.pal",
        "role\\girl06.pal", "role\\girl07.pal", "role\\girl08.pal", "role\\boy01.pal",  "role\\boy02.pal",
        "role\\boy03.pal",  "role\\boy04.pal",  "role\\boy05.pal",  "role\\boy06.pal",  "role\\boy07.pal",
        "role\\boy08.pal",  "role\\boy09.pal",  "role\\boy10.pal",  "role\\boy11.pal",  "role\\boy12.pal",
        "role\\boy13.pal",  "role\\boy14.pal",  "role\\boy15.pal",  "role\\girl09.pal", "role\\girl10.pal",
        "role\\girl11.pal", "role\\girl12.pal", "role\\girl13.pal", "role\\girl14.pal"};
    std::vector<PaletteFile> list;
    for (const char* n : kNames) {
        const std::string_view s(n);
        // Load throws if one of these three cannot be read and skips other missing files. The
        // order of the list fixes the record numbers, so inserting a file shifts the records after
        // it.
        const bool required = s == "role\\girl.pal" || s == "role\\boy01.pal" || s == "role\\boy02.pal";
        list.push_back({n, required});
    }
    return list;
}

int32_t RolePalettes::LoadBytes(int32_t start, std::string_view bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    std::size_t at = 0;
    int32_t complete = 0;
    // A trailing partial record is read but not counted, so the next file overwrites it.
    for (int32_t rec = start; rec < kCapacity && at < bytes.size(); ++rec) {
        const std::size_t n = std::min<std::size_t>(RolePaletteRd::kSize, bytes.size() - at);
        records_[static_cast<std::size_t>(rec)].Parse(p + at, n);
        if (n == RolePaletteRd::kSize) ++complete;
        at += n;
    }
    return complete;
}

void RolePalettes::Load() {
    for (auto& r : records_) r.NameLength = 0;
    int32_t n = 0;
    for (const PaletteFile& f : FileList()) {
        const auto path = DataPath(f.Name);
        std::optional<std::string> bytes;
        if (path && platform::FileExists(*path)) bytes = platform::ReadWholeFile(*path);
        if (!bytes) {
            if (f.Required) throw ReadError(std::string("cannot open ") + f.Name);
            continue;
        }
        // A file without records is a valid palette set (no recolouring); one that ends
        // inside a record is cut, and named.
        if (bytes->size() % RolePaletteRd::kSize != 0)
            WarnDataFault(f.Name, RecordSizeFault(bytes->size(), RolePaletteRd::kSize));
        // Advances by complete records only, so the next file starts right after the last whole
        // one. Once the set is full, later files are still read and checked but add nothing.
        if (n < kCapacity) n += LoadBytes(n, *bytes);
    }
    count_ = n;
    for (auto& r : records_) {
        const ByteString upper = UpperAscii(r.NameStr());
        r.NameLength = static_cast<uint8_t>(std::min<std::size_t>(upper.size(), r.Name.size()));
        std::copy_n(upper.begin(), r.NameLength, r.Name.begin());
    }
}

// The comparison is exact and stored names are in upper case, so the name must be passed in upper
// case. The first of several equal names wins, and an unknown name gives 0, the same result as a
// match on record 0.
int32_t RolePalettes::IndexOfName(std::string_view name) const {
    for (int32_t i = 0; i < count_; ++i)
        if (records_[static_cast<std::size_t>(i)].NameStr() == name) return i;
    return 0;
}

}  // namespace qc
