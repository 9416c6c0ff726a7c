// Small item services of the inventory unit for other windows: the exchange list that an
// exchange item opens in the shared list pop-up and the answer that sends the chosen
// line; the tips file that the command panel lists.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_MsgSender;

// The exchange list's lines of an item: "<component name>x<count>" per component of its
// record, up to 15, ending at the first component id 0.
std::vector<ByteString> ItemExchangeLines(uint16_t itemId);
// The list pop-up for the exchange item (remembered as the list's item), in `mode`.
void ShowItemExchangeList(int mode, uint16_t itemId);
// The choose procedure of the exchange list: code 162 sub-code 51, the remembered item
// id (LE16) and the chosen line as the list pop-up reports it (one byte).
void SendItemExchangeChoice(Tqo_MsgSender& sender, uint16_t itemId, uint8_t line);

// One record of "\dat\tip.dat" (559 bytes): number text (short string at 0, at most 5
// bytes), title (at 6, at most 40), body (from 47, at most 255).
struct TipRecord {
    ByteString Number;
    ByteString Title;
    ByteString Body;
};
constexpr size_t kTipRecordSize = 559;

// The tips file: 2 unused bytes, a LE16 count, then the records. A file shorter than
// its count says raises a read error; the records read before it are not kept.
std::vector<TipRecord> ParseTips(const ByteString& file);

// The command panel's tips: loaded from the data folder on first use while none are
// held (a missing file leaves the list empty, and the next call tries again).
class TipsList {
public:
    int LoadTips();
    const std::vector<TipRecord>& Tips() const { return tips_; }
    // The list line of tip `n` (1-based): "%s.%-35s" of number and title.
    ByteString TipLine(int n) const;

private:
    std::vector<TipRecord> tips_;
};

}  // namespace qc
