// Code 180: the organisations' bids for the eight headquarters, donations, the work-zone
// window, laying out a headquarters, its store and its cabinet (storage box).
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

void RegisterHeadquartersHandlers(MessageRegistry& m);

// The name of headquarters 1-8 (a range error for any other number).
ByteString HeadquartersCityName(int32_t n);

// What the headquarters store window lists: kind, item id, count.
struct HeadquartersStoreEntry {
    uint8_t Kind = 0;
    uint16_t ItemId = 0;
    uint16_t Count = 0;
};

// One cabinet record as received, and one single item of the expanded list.
struct CabinetRecord {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    uint16_t Count = 0;
};
struct CabinetItem {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    bool operator==(const CabinetItem&) const = default;
};

// The headquarters state this client keeps between the messages: the store list (made
// once per opening), the cabinet's records as received and as single items, and the
// cabinet menu (the bank's handle keeps the stored records and the item being stored).
struct HeadquartersState {
    static constexpr size_t kStoreEntries = 71;
    static constexpr size_t kCabinetRecords = 1001;
    bool StoreOpen = false;
    std::vector<HeadquartersStoreEntry> Store;
    bool CabinetMenuOpen = false;
    bool ReceiveListShown = false;
    std::vector<CabinetRecord> CabinetRecords;
    std::vector<CabinetItem> CabinetItems;
};
HeadquartersState& Headquarters180();

}  // namespace qc
