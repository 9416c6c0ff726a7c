// The goods rows that the own stall's list and its price list both keep: one line per
// goods kind, found by item id and variant, its price refreshed from the oldest pending
// price change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "features/economy/stall_ctrl.h"

namespace qc {

// The price as the own-stall window and the price list show it on hover: the price item's
// name and count, then the money; empty for goods without a price.
ByteString PriceListPriceText(const TStallGoods& g);

// The first steps of a hover over a line of goods (-1: over none): nothing for the line
// already hovered; otherwise the price label and text are emptied and the line is
// remembered, and leaving the lines closes the open pop-up. True when `line` is one of
// the `lineCount` lines, whose tooltip and price are then to be shown.
bool BeginStallRowHover(int32_t line, size_t lineCount, int32_t& lastHovered, ByteString& label, ByteString& text);

// The row of the goods (itemId, variant), or -1.
template <typename Line>
int32_t StallRowOf(const std::vector<Line>& lines, int16_t itemId, int16_t variant) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].goods.ItemId == itemId && lines[i].goods.Variant == variant) return static_cast<int32_t>(i);
    return -1;
}

// Gives the row of (itemId, variant) the price of its oldest pending change, red once
// it has one; nothing without the row or a pending change.
template <typename Line>
void RefreshStallRowPrice(std::vector<Line>& lines, int16_t itemId, int16_t variant,
                          const TPendingStallPrices& pending) {
    const int32_t row = StallRowOf(lines, itemId, variant);
    const TPendingStallPrice* p = pending.First(itemId, variant);
    if (row < 0 || p == nullptr) return;
    Line& line = lines[static_cast<size_t>(row)];
    line.goods.PriceItemId = p->PriceItemId;
    line.goods.PriceItemCount = p->PriceItemCount;
    line.goods.Money = p->Money;
    line.colour = line.goods.HasPrice() ? 0xF800 : 0;
}

}  // namespace qc
