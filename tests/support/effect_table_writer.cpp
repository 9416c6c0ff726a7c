/*
 * Builds three binary tables in memory as byte strings: a four-byte record count, then fixed-size
 * records end to end. Each builder zero-fills a record, writes its fields at fixed offsets through
 * the put helpers and appends it, so input order is file order and bytes that no helper touches
 * stay zero. The helpers write in place and never grow the string, so a record needs its full size
 * first.
 */
#include "support/effect_table_writer.h"

#include <cstring>

namespace qc::test {

namespace {

void Put32At(std::string& s, std::size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

void Put16At(std::string& s, std::size_t at, uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

// The field size includes the length byte, so longer text is cut to field - 1 bytes: a 70-byte
// name in a 66-byte field is stored as length 65 and its first 65 bytes. The cut counts bytes and
// can split a two-byte GBK character.
void TextAt(std::string& s, std::size_t at, std::size_t field, const std::string& text) {
    const std::size_t n = std::min(text.size(), field - 1);
    s[at] = static_cast<char>(n);
    std::memcpy(&s[at + 1], text.data(), n);
}

// An override changes only this number; the builders still write every record they were given.
std::string Header(std::size_t n, const int32_t* count) {
    std::string out(4, '\0');
    Put32At(out, 0, count ? *count : static_cast<int32_t>(n));
    return out;
}

}  // namespace

std::string BuildEffectTable(const std::vector<EffectSpec>& records, const int32_t* count) {
    std::string out = Header(records.size(), count);
    for (const EffectSpec& e : records) {
        std::string r(1957, '\0');
        Put32At(r, 0, e.id);
        Put32At(r, 4, e.kind);
        TextAt(r, 8, 66, e.name);
        TextAt(r, 74, 256, e.title);
        TextAt(r, 396, 256, e.notice);
        // The spacing is uneven: the first list ends at 908, and the five bytes up to 913 stay
        // zero.
        static constexpr std::size_t kListAt[4] = {652, 913, 1169, 1425};
        for (std::size_t k = 0; k < 4; ++k) TextAt(r, kListAt[k], 256, e.lists[k]);
        out += r;
    }
    return out;
}

std::string BuildDayLoginTable(const std::vector<DayLoginSpec>& records, const int32_t* count) {
    std::string out = Header(records.size(), count);
    for (const DayLoginSpec& d : records) {
        std::string r(16, '\0');
        Put32At(r, 0, d.day);
        Put16At(r, 4, d.item1);
        Put16At(r, 6, d.count1);
        Put16At(r, 8, d.item2);
        Put16At(r, 10, d.count2);
        Put16At(r, 12, d.item3);
        Put16At(r, 14, d.count3);
        out += r;
    }
    return out;
}

std::string BuildMoveMapTable(const std::vector<MoveMapSpec>& records, const int32_t* count) {
    std::string out = Header(records.size(), count);
    for (const MoveMapSpec& m : records) {
        std::string r(414, '\0');
        r[0] = static_cast<char>(m.isGroup);
        TextAt(r, 5, 256, m.name);
        Put32At(r, 261, m.value1);
        Put32At(r, 265, m.value2);
        Put32At(r, 269, m.value3);
        out += r;
    }
    return out;
}

}  // namespace qc::test
