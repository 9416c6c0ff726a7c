// The auction state: four channels, each showing one offer (a main item, up to five
// extra items, the holder's name, a state byte and a price). Its least form: what the
// server's auction messages write; the auction window grows it.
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
    uint8_t SecondByte = 0;
    ByteString Name;
};

struct TAuctionChannel {
    TAuctionItem Main;
    ByteString Holder;
    uint8_t State = 0;
    int32_t Price = 0;
    std::array<TAuctionItem, 5> Extras{};
};

class TVy_SellsHandle {
public:
    std::array<TAuctionChannel, 4> Channels{};  // channel c at [c - 1]
    TAuctionChannel& Channel(int c) { return Channels[static_cast<size_t>(c - 1)]; }
};

struct AuctionState {
    std::unique_ptr<TVy_SellsHandle> Handle;  // null while the auction is not open
    // Set when the player leaves the auction while an offer is still running: its final
    // result then frees the state, and channel states are no longer taken.
    bool CloseFlag = false;
};

}  // namespace qc
