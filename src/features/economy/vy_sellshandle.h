// The auction state: four channels, each showing the batch on offer (its item, how many
// it holds, the top bidder, the calls since the last bid and the price) and the five
// batches waiting in its queue; beside them the selection of items gathered for a new
// batch. One exists while the auction house is open.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"

namespace qc {

struct TAuctionItem {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    // The batch count of the offer; a queue entry's byte from the server.
    uint8_t SecondByte = 0;
    ByteString Name;
};

struct TAuctionChannel {
    TAuctionItem Main;  // item id 0: the channel shows no batch
    ByteString Holder;  // the top bidder's name, empty when unknown
    uint8_t State = 0;  // the calls since the last bid
    int32_t Price = 0;
    std::array<TAuctionItem, 5> Extras{};  // the queue
};

// One cell of the selection: the same item in every filled cell.
struct TAuctionCell {
    uint16_t ItemId = 0;  // 0: empty
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
};

class TVy_SellsHandle {
public:
    static constexpr int32_t kCells = 24;  // 4 columns x 6 rows, column by column

    std::array<TAuctionChannel, 4> Channels{};  // channel c at [c - 1]
    TAuctionChannel& Channel(int c) { return Channels[static_cast<size_t>(c - 1)]; }

    int32_t CurrentChannel = 0;  // 0-3: the channel whose button was pressed last
    std::array<TAuctionCell, kCells> Selection{};  // cell (column k, row l) at [k * 6 + l]
    int32_t SelectedCount = 0;

    // True when the first cell is empty or holds exactly this item.
    bool IsSameBatch(uint16_t itemId, uint16_t variant, uint8_t itemByte) const {
        const TAuctionCell& first = Selection[0];
        return first.ItemId == 0 || (first.ItemId == itemId && first.Variant == variant && first.ItemByte == itemByte);
    }
};

struct AuctionState {
    std::unique_ptr<TVy_SellsHandle> Handle;  // null while the auction is not open
    // Set when a map change or a battle closed the auction window while an own batch may
    // still run: the channel states are no longer taken until a final result clears it.
    bool CloseFlag = false;
};

}  // namespace qc
