#include "games/lottery/ticket_lines.h"

#include <algorithm>
#include <string>

namespace qc {

namespace {

// Record sizes of the kinds 1 to 5.
constexpr std::size_t kRecordSize[] = {6, 6, 49, 53, 98};

// The numbers of a list field: up to its first zero byte.
ByteString FieldNumbers(const ByteString& field) { return field.substr(0, field.find('\0')); }

// Appends the number with two digits ("07"; 100 and more with three).
void AppendTwoDigits(ByteString& s, uint8_t n) {
    if (n >= 100) s.push_back(static_cast<char>('0' + n / 100));
    s.push_back(static_cast<char>('0' + n / 10 % 10));
    s.push_back(static_cast<char>('0' + n % 10));
}

// Hands the lines on and counts them.
struct LineOut {
    const TicketLineSink& add;
    std::size_t made = 0;
    ByteString line;  // the line being made, its room kept from line to line
    void Put(const ByteString& text) {
        add(text);
        ++made;
    }
    void PutLine() { Put(line); }
};

// The number lines of a field: `first` numbers on the first line, eight on each later
// one, each followed by ","; the last line drops its final ",". None for an empty field.
void FieldLines(const ByteString& numbers, std::size_t first, LineOut& out) {
    std::size_t i = 0;
    std::size_t perLine = first;
    while (i < numbers.size()) {
        out.line.clear();
        for (std::size_t k = 0; k < perLine && i < numbers.size(); ++k, ++i) {
            AppendTwoDigits(out.line, static_cast<uint8_t>(numbers[i]));
            out.line.push_back(',');
        }
        if (i == numbers.size()) out.line.pop_back();
        out.PutLine();
        perLine = 8;
    }
}

}  // namespace

std::size_t TicketListRoom(const TB_ListBox& list) {
    return list.Count < kTicketListMostLines ? static_cast<std::size_t>(kTicketListMostLines - list.Count) : 0;
}

void ReserveTicketList(TB_ListBox& list, uint16_t count) {
    constexpr uint16_t kLongRecord = 1024;
    if (count > kLongRecord && TicketListRoom(list) > 0)
        list.Items.reserve(static_cast<std::size_t>(kTicketListMostLines));
}

ByteString LotteryTwoDigits(uint8_t n) {
    ByteString s;
    AppendTwoDigits(s, n);
    return s;
}

ByteString TicketHeader(uint8_t kind, uint16_t count) {
    static constexpr const char* kNames[] = {"玩家选号", "电脑选号", "连碰包牌", "聪明包牌", "组合包牌"};
    if (kind < 1 || kind > 5) return {};
    return ByteString("您所购买的") + kNames[kind - 1] + "共有" + std::to_string(count) + "组_";
}

bool AppendTicketRecords(uint8_t kind, uint16_t count, ByteReader& r, const TicketLineSink& add,
                         std::size_t most) {
    if (kind < 1 || kind > 5) return false;
    const std::size_t size = kRecordSize[kind - 1];
    LineOut out{add, 0, {}};
    for (uint32_t n = 1; n <= count; ++n) {
        if (out.made >= most) {
            // No room for more lines: the rest of the records are only passed over.
            const std::size_t rest = count - n + 1;
            const std::size_t whole = std::min(rest, r.Remaining() / size);
            r.Skip(whole * size);
            return whole == rest;
        }
        if (r.Remaining() < size) return false;
        const ByteString record = r.Bytes(size);
        const std::string rec = std::to_string(n);
        switch (kind) {
        case 1:
        case 2:
            out.line.clear();
            for (std::size_t i = 0; i < 6; ++i) {
                if (i > 0) out.line.push_back(',');
                AppendTwoDigits(out.line, static_cast<uint8_t>(record[i]));
            }
            out.PutLine();
            break;
        case 3: {
            const ByteString numbers = FieldNumbers(record);
            out.Put("第" + rec + "组有" + std::to_string(numbers.size()) + "个数字：");
            FieldLines(numbers, 8, out);
            break;
        }
        case 4: {
            const ByteString fixed = FieldNumbers(record.substr(0, 5));
            const ByteString further = FieldNumbers(record.substr(5, 48));
            out.Put("第" + rec + "组号码：");
            out.Put("优先使用的号码数：" + std::to_string(fixed.size()));
            FieldLines(fixed, 5, out);
            out.Put("其他可使用的号码数：" + std::to_string(further.size()));
            FieldLines(further, 9, out);
            out.Put({});
            break;
        }
        default: {
            const ByteString first = FieldNumbers(record.substr(2, 48));
            const ByteString second = FieldNumbers(record.substr(50, 48));
            out.Put("第" + rec + "组号码：");
            out.Put("第一组数字数:" + std::to_string(first.size()) + "个:");
            out.Put("第一组数字使用数:" + std::to_string(static_cast<uint8_t>(record[0])));
            FieldLines(first, 9, out);
            out.Put("第二组数字数:" + std::to_string(second.size()) + "个:");
            FieldLines(second, 9, out);
            out.Put({});
            break;
        }
        }
    }
    return true;
}

}  // namespace qc
