#include "games/lottery/ticket_lines.h"

#include <string>

namespace qc {

namespace {

// Record sizes of the kinds 1 to 5.
constexpr std::size_t kRecordSize[] = {6, 6, 49, 53, 98};

// The numbers of a list field: up to its first zero byte.
ByteString FieldNumbers(const ByteString& field) { return field.substr(0, field.find('\0')); }

// The number lines of a field: `first` numbers on the first line, eight on each later
// one, each followed by ","; the last line drops its final ",". None for an empty field.
void FieldLines(const ByteString& numbers, std::size_t first, std::vector<ByteString>& lines) {
    std::size_t i = 0;
    std::size_t perLine = first;
    while (i < numbers.size()) {
        ByteString line;
        for (std::size_t k = 0; k < perLine && i < numbers.size(); ++k, ++i)
            line += LotteryTwoDigits(static_cast<uint8_t>(numbers[i])) + ",";
        if (i == numbers.size()) line.pop_back();
        lines.push_back(line);
        perLine = 8;
    }
}

}  // namespace

ByteString LotteryTwoDigits(uint8_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

ByteString TicketHeader(uint8_t kind, uint16_t count) {
    static constexpr const char* kNames[] = {"玩家选号", "电脑选号", "连碰包牌", "聪明包牌", "组合包牌"};
    if (kind < 1 || kind > 5) return {};
    return ByteString("您所购买的") + kNames[kind - 1] + "共有" + std::to_string(count) + "组_";
}

bool AppendTicketRecords(uint8_t kind, uint16_t count, ByteReader& r, std::vector<ByteString>& lines) {
    if (kind < 1 || kind > 5) return false;
    const std::size_t size = kRecordSize[kind - 1];
    for (uint32_t n = 1; n <= count; ++n) {
        if (r.Remaining() < size) return false;
        const ByteString record = r.Bytes(size);
        const std::string rec = std::to_string(n);
        switch (kind) {
        case 1:
        case 2: {
            ByteString line;
            for (std::size_t i = 0; i < 6; ++i)
                line += (i > 0 ? "," : "") + LotteryTwoDigits(static_cast<uint8_t>(record[i]));
            lines.push_back(line);
            break;
        }
        case 3: {
            const ByteString numbers = FieldNumbers(record);
            lines.push_back("第" + rec + "组有" + std::to_string(numbers.size()) + "个数字：");
            FieldLines(numbers, 8, lines);
            break;
        }
        case 4: {
            const ByteString fixed = FieldNumbers(record.substr(0, 5));
            const ByteString further = FieldNumbers(record.substr(5, 48));
            lines.push_back("第" + rec + "组号码：");
            lines.push_back("优先使用的号码数：" + std::to_string(fixed.size()));
            FieldLines(fixed, 5, lines);
            lines.push_back("其他可使用的号码数：" + std::to_string(further.size()));
            FieldLines(further, 9, lines);
            lines.emplace_back();
            break;
        }
        default: {
            const ByteString first = FieldNumbers(record.substr(2, 48));
            const ByteString second = FieldNumbers(record.substr(50, 48));
            lines.push_back("第" + rec + "组号码：");
            lines.push_back("第一组数字数:" + std::to_string(first.size()) + "个:");
            lines.push_back("第一组数字使用数:" + std::to_string(static_cast<uint8_t>(record[0])));
            FieldLines(first, 9, lines);
            lines.push_back("第二组数字数:" + std::to_string(second.size()) + "个:");
            FieldLines(second, 9, lines);
            lines.emplace_back();
            break;
        }
        }
    }
    return true;
}

}  // namespace qc
