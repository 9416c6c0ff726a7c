// The money-house state: what the player is doing at the bank (money or items), the
// stored items as the server last listed them and the item being stored; beside it the
// bank's values that outlive one visit. This is its least form: what the server's bank
// answers write; the bank windows grow it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"

namespace qc {

struct TBankStoredItem {
    uint16_t ItemId = 0;
    int32_t Count = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
};

// One bag entry a store click collected for the deposit.
struct TBankDepositEntry {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
};

class TVy_BankHandle {
public:
    static constexpr size_t kMaxStoredItems = 1001;
    static constexpr size_t kMaxPendingDeposit = 255;

    int8_t Mode = -1;  // -1 at creation, 0 money, 1 items
    // The record a right click on the take-out list chose for a count.
    int32_t SelectedRecord = -1;
    std::vector<TBankStoredItem> Items;
    // The item being stored.
    uint16_t StoreItemId = 0;
    uint16_t StoreVariant = 0;
    uint8_t StoreItemByte = 0;

    // The entries collected by store clicks, the lowest item byte in front: they leave in
    // runs of one item byte each when a storing is agreed.
    std::vector<TBankDepositEntry> PendingDeposit;

    // Collects one click's entries of the clicked item id and variant: the first is added,
    // each further one goes in front when its item byte is lower than the front's and to
    // the second place otherwise. Gives how many this click collected (at most 255 are
    // kept in all).
    int32_t CollectDeposit(const std::vector<TBankDepositEntry>& entries) {
        int32_t collected = 0;
        for (const TBankDepositEntry& e : entries) {
            if (PendingDeposit.size() >= kMaxPendingDeposit) break;
            if (collected == 0 || PendingDeposit.empty()) PendingDeposit.push_back(e);
            else if (e.ItemByte < PendingDeposit.front().ItemByte) PendingDeposit.insert(PendingDeposit.begin(), e);
            else PendingDeposit.insert(PendingDeposit.begin() + 1, e);
            ++collected;
        }
        return collected;
    }
    void ClearPendingDeposit() { PendingDeposit.clear(); }

    void ClearSelection() {
        StoreItemId = 0;
        StoreVariant = 0;
        StoreItemByte = 0;
    }
};

// The text a stored record sorts by: id@variant@@byte@@@count.
ByteString BankRecordText(uint16_t itemId, uint16_t variant, uint8_t itemByte, uint16_t count);
// The bank list's order: case-insensitive, '@' before the digits (the order the list
// has always been shown in, so it is not numeric: 10001 comes before 9999).
bool BankTextLess(const ByteString& a, const ByteString& b);

struct BankState {
    std::unique_ptr<TVy_BankHandle> Handle;  // null while the player is not at the bank
    int32_t BankMoney = 0;
    int32_t FeePerUnit = 0;
    bool SingleItemStorage = false;  // set by the storage windows when no count is asked
    int32_t CarriedCount = 0;        // how many of the item being stored are carried
    ByteString StoreItemName;
    ByteString RemitReceiver;  // the name the remittance goes to
    // The own avatar's portable-bank mark: set when the portable-bank item opens the bank
    // (bag 3, this index); while set, each money or item operation uses that item once.
    // Kept with the bank's state: only the bank reads and clears it.
    uint8_t PortableBank = 0;
    int32_t PortableBankIndex = 0;

    TVy_BankHandle& HandleOrNew() {
        if (!Handle) Handle = std::make_unique<TVy_BankHandle>();
        return *Handle;
    }
};

}  // namespace qc
