// The portable storage boxes and the raw-material store in the shared list pop-up: the
// box menu, the contents list the server sends (take one piece with a left click, a
// counted amount with a right click, each checked against the room and the weight the
// own character has left), the raw-material store menu and the list of materials to
// store with their counts.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"

namespace qc {

// One record of the last opened box, in ascending item-id order.
struct StoredItem {
    uint16_t ItemId = 0;
    uint16_t Value = 0;
    uint8_t SlotFlags = 0;
    uint16_t Count = 0;
    ByteString Name;
};

inline constexpr std::size_t kStoredItemsMax = 100;
// Entries the own character may hold (equipment and bags).
inline constexpr int32_t kHeldEntriesMax = 300;

const std::vector<StoredItem>& StoredItems();
uint8_t StorageBoxKind();

// The box's contents from the server: a box-kind byte (1-3), then 7-byte records (LE16
// id, LE16 value word, flags, LE16 count); at most 100 records are kept. Shows the list.
void ShowStorageBoxContents(const ByteString& text);
// The server's answers to a take (items added, the chosen line lowered) and to a deposit
// (items removed from the bags); both start with the box kind byte, not used.
void StorageBoxWithdrawn(const ByteString& text);
void StorageBoxStored(const ByteString& text);
void TakeOneFromBox(int32_t line);
void AskAmountFromBox(int32_t line);
void ConfirmAmountFromBox(bool ok, int32_t n);
void ShowBoxItemTip(int32_t index);
// The box menu (PurposeValue the box kind): 1 lists the contents (49/122), 2 deposits, 3 leaves.
void ChooseStorageBoxAction(int32_t line);

// The raw-material store: 1 lists the materials carried, 2 asks the store (49/105).
void ChooseMaterialStoreAction(int32_t line);
void ShowMaterialStoreList();
void ChooseMaterialToStore(int32_t line);
void ConfirmMaterialAmount(bool ok, int32_t n);

}  // namespace qc
