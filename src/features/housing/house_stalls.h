// What a house's two stalls hold for their windows: the buy-order window's orders and
// item catalogue, and the sell stall's entries as the keeper's and the visitor's windows
// list them. The server's stall messages (code 188, 17-30) write it; the windows read it
// from the house handler.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class ByteReader;
class MessageRegistry;

// One buy order as the buy-order window lists it.
struct BuyOrder {
    ByteString Name;  // at most 10 bytes
    uint16_t ItemId = 0;
    uint16_t Word = 0;  // copied from the catalogue entry of the item
    uint8_t Byte = 0;
    uint32_t Value = 0;
    uint32_t Count = 0;
    uint32_t Price = 0;
    uint8_t Slot = 0;
};

// One item the buy-order window offers to order.
struct BuyOrderCatalogueEntry {
    uint16_t ItemId = 0;
    ByteString Name;
    uint16_t Word = 0;
    uint8_t Byte = 0;
    uint32_t Value = 0;
    uint32_t Ordered = 0;  // the ordered count
    uint32_t Paid = 0;     // the amount paid in advance
    uint8_t OrderedFlag = 0;
};

struct BuyOrderBook {
    static constexpr int32_t kOrders = 12;
    static constexpr size_t kCatalogue = 2500;
    std::array<BuyOrder, kOrders> Orders{};
    uint8_t OrderCount = 0;
    // A request for slot s (1..12) is pending in Pending[s - 1].
    std::array<uint8_t, kOrders> Pending{};
    std::vector<BuyOrderCatalogueEntry> Catalogue;  // filled by the window, at most 2,500
    int32_t Selected = -1;                          // index into Catalogue
};

// One sale of the sell stall.
struct StallEntry {
    ByteString Name;  // at most 10 bytes
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    int32_t TablePrice = 0;  // the item record's price; set only by a single sale
    int32_t Price = 0;
    uint8_t Used = 0;
    uint8_t Selected = 0;  // the visitor's basket mark
    uint8_t Sequence = 0;  // the number by which the server knows the sale
};

// The sale list of one of the two stall windows.
struct StallList {
    static constexpr int32_t kEntries = 30;
    static constexpr int32_t kRows = 10;
    std::array<StallEntry, kEntries> Entries{};
    int32_t First = 0, DrawnRows = 0, EntryCount = 0, ScrollStep = 0;
    int32_t PurchaseTotal = 0;  // the visitor's window only

    void Clear() { Entries = {}; }
    // The visitor's whole purchase selection goes: the marks and the total.
    void ClearSelection();
};

struct HouseStalls {
    BuyOrderBook Orders;
    StallList Keeper;   // the keeper's window (owner, or the renter when there is one)
    StallList Visitor;  // every other player's view
    // The entry counter of the stall, the place (1-30) of the sale the keeper takes back
    // and the item of the buy order being withdrawn; the windows set the last two.
    uint8_t StallEntryCount = 0;
    uint8_t RemovedPlace = 0;
    uint16_t WithdrawnOrderItem = 0;
    // The visitor's basket: the chosen sales in list order, at most twelve.
    static constexpr int32_t kBasket = 12;
    std::array<StallEntry, kBasket> Basket{};
    uint8_t BasketCount = 0;
    // The keeper's sell-stall window is open (its bag cells take presses only then).
    uint8_t SellStallOpen = 0;
    // The sale the keeper pressed last (its name and item; the place is RemovedPlace), or
    // the bag item a bag cell offers for sale.
    ByteString ChosenSaleName;
    uint16_t ChosenSaleItem = 0;
    uint16_t ChosenSaleVariant = 0;
    uint8_t ChosenSaleByte = 0;
    // The buy order a cell press chose: sold into by a visitor, withdrawn by the keeper.
    BuyOrder ChosenOrder;
};

void RegisterStallHandlers(MessageRegistry& messages);

}  // namespace qc
