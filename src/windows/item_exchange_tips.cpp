/*
 * Builds the text lines of an exchange item from its table record, opens them in the shared list
 * pop-up and sends the chosen line; separately, it reads the tips file into records.
 * ShowItemExchangeList leaves the item id in PendingItem of Mav_Form. TipsList loads through
 * ParseTips and keeps the result, so LoadTips must run before TipLine can find a tip.
 */
#include "windows/item_exchange_tips.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/byte_io.h"
#include "base/errors.h"
#include "engine/archive/data_root.h"
#include "engine/tables/item_table.h"
#include "net/out_message.h"
#include "windows/mav_form.h"

namespace qc {
namespace {

constexpr int kExchangeComponents = 15;
constexpr size_t kExchangeIds = 0;     // within the use data (record byte 472)
constexpr size_t kExchangeCounts = 30; // record byte 502

ByteString TipShortText(const ByteString& record, size_t at, size_t capacity) {
    // The length byte is capped at the field's capacity, so a wrong length cannot pull in the next
    // field.
    const size_t n = std::min<size_t>(static_cast<uint8_t>(record[at]), capacity);
    return record.substr(at + 1, n);
}

}  // namespace

std::vector<ByteString> ItemExchangeLines(uint16_t itemId) {
    const ItemRd& item = ItemRecordOfId(itemId);
    std::vector<ByteString> lines;
    for (int i = 0; i < kExchangeComponents; ++i) {
        // Ids take two bytes and counts one: component 2 has its id at offset 4 and its count at
        // 32.
        const uint16_t component = LoadLE16(item.UseData.data() + kExchangeIds + i * 2);
        if (component == 0) break;
        const int count = item.UseData[kExchangeCounts + i];
        lines.push_back(ItemRecordOfId(component).Name.Str() + "x" + std::to_string(count));
    }
    return lines;
}

void ShowItemExchangeList(int mode, uint16_t itemId) {
    Required(Mav_Form());
    Mav_Form()->PendingItem = itemId;
    for (const ByteString& line : ItemExchangeLines(itemId)) Mav_Form()->AddListLine(line);
    Mav_Form()->ShowListPopup(static_cast<uint8_t>(mode));
}

void SendItemExchangeChoice(Tqo_MsgSender& sender, uint16_t itemId, uint8_t line) {
    OutMessage(162, 51).Word(itemId).Byte(line).Queue(sender);
}

std::vector<TipRecord> ParseTips(const ByteString& file) {
    ByteReader r(file);
    r.Skip(2);
    const uint16_t count = r.UInt16();
    // Counts whole records before reserving: 1117 bytes left give 1117 / 559 = 1, so a count of 2
    // throws.
    if (r.Remaining() / kTipRecordSize < count) throw ReadError("tips file shorter than its count");
    std::vector<TipRecord> tips;
    tips.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        const ByteString record = r.Bytes(kTipRecordSize);
        // Offsets follow from length byte plus capacity: 0 + 1 + 5 = 6 and 6 + 1 + 40 = 47.
        tips.push_back({TipShortText(record, 0, 5), TipShortText(record, 6, 40), TipShortText(record, 47, 255)});
    }
    return tips;
}

int TipsList::LoadTips() {
    if (tips_.empty()) {
        const auto path = DataPath("dat\\tip.dat");
        if (path && platform::FileExists(*path)) {
            const auto file = platform::ReadWholeFile(*path);
            if (!file) throw ReadError("tips file cannot be read");
            tips_ = ParseTips(*file);
        }
    }
    return static_cast<int>(tips_.size());
}

ByteString TipsList::TipLine(int n) const {
    const TipRecord& tip = tips_.at(CheckIndex(n - 1, tips_.size()));
    ByteString title = tip.Title;
    // Padding counts bytes and cuts nothing, so a title of 36 to 40 bytes makes a longer line.
    if (title.size() < 35) title.append(35 - title.size(), ' ');
    return tip.Number + "." + title;
}

}  // namespace qc
