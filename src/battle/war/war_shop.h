// The war shop (TUvo_DotaStore): a modal window of the war battle with the goods of the
// war map's goods table (the buy zone) and the own hero's six war items (the sell
// zone). A click on a goods cell asks the server to buy it into a free war-item slot, a
// click on an own item asks to sell it; the server decides. One shop at a time, made by
// the war mode when the own hero steps into a shop zone or by the scene's effect on map
// 17011, and freed at the end of the tick in which it closes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;
class Tqo_TabButton;
class TMav_Grid;

constexpr size_t kWarGoodsRecords = 500;
constexpr size_t kWarGoodsRecordSize = 96;
constexpr size_t kWarGoodsFileSize = kWarGoodsRecords * kWarGoodsRecordSize;  // 48,000

struct WarGoodsRecord {
    uint16_t ItemId = 0;  // 0 empty
    uint8_t Shown = 0;
    int32_t Price = 0;    // negative: no gold check
};

// The goods table of the last file read (shared by every shop).
std::array<WarGoodsRecord, kWarGoodsRecords>& WarStoreGoods();
// The goods file of a map and shop kind ("dat\dthing.tbl" .. "dat\dthing6.tbl").
std::string WarGoodsFileName(int32_t ownMap, int32_t kind);
// Reads a goods file into the table. False (table unchanged) when the file is missing;
// a file shorter than the table raises the read error and leaves the table unchanged.
bool LoadWarGoods(const std::string& fileName);

class TUvo_DotaStore : public Tqo_Form {
public:
    explicit TUvo_DotaStore(uint8_t kind = 0);
    ~TUvo_DotaStore() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void ShowStore();
    // Closes and frees the shop at the end of the tick (also from its own close button);
    // off maps 17011..17090 the battle field's command is cancelled as well.
    void CloseStore();
    void BuyTabClick();
    void SellTabClick();
    void BuyItem(uint16_t itemId);
    void SellItem(uint16_t itemId, uint8_t shown);
    // The sell grid follows the own war items: an item that left its slot is taken off,
    // one that came in is listed (a count of 200 as 199, like the listing at creation).
    void DropSellEntry(uint16_t itemId, uint8_t count);
    void AddSellEntry(uint16_t itemId, uint8_t count);

    Tqo_Button* CloseButton = nullptr;
    Tqo_TabButton* BuyTab = nullptr;
    Tqo_TabButton* SellTab = nullptr;
    int32_t ScrollPicture = -1;
    int32_t Background = -1;
    uint8_t EntryCount = 0;
    uint8_t Zone = 0;  // 0 buy, 1 sell
    TMav_Grid* GoodsGrid = nullptr;
    TMav_Grid* SellGrid = nullptr;
};

// The one shop (null while none is open).
TUvo_DotaStore*& DotaStore();
// Makes the shop of a kind when none is open and shows it.
void OpenDotaStore(uint8_t kind);

}  // namespace qc
