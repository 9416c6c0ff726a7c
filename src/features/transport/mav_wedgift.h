// The wedding gift window (TMav_WedGift): the couple picks three items of their bags as
// the prizes of the wedding's draw. Four pages show the four bags; items are clicked or
// dragged into the three gift slots, and OK sends the prizes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"
#include "windows/vy_itemcell.h"

namespace qc {

class TMav_WedGift;
class Tqo_ScrollBar;
class Tqo_TabButton;

struct WedGiftEntry {
    uint16_t ItemId = 0;
    uint16_t ItemValue = 0;
    uint8_t ItemFlags = 0;
    uint8_t ItemStatus = 0;
    uint8_t EntryState = 0;  // 1 offered, 2 placed in a gift slot, 3 never offered
};

class TMav_WedImage : public TVy_ItemCell {
public:
    TMav_WedImage(TMav_WedGift* form, int32_t column, int32_t row);
    Shown What() const override;
    int32_t Index() const;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;

private:
    TMav_WedGift* form_;
};

class TMav_WedGiftImage : public TVy_ItemCell {
public:
    TMav_WedGiftImage(TMav_WedGift* form, int32_t slot);
    Shown What() const override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;

    uint16_t GiftId = 0, GiftValue = 0;
    uint8_t GiftPage = 0, GiftFlags = 0;

private:
    TMav_WedGift* form_;
};

class TMav_WedGift : public Tqo_Form {
public:
    static constexpr uint8_t kNone = 255;
    TMav_WedGift();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    // Prize data: up to three 5-byte records; it must be checked first (CheckPrizes).
    void Open(uint8_t mode, const ByteString& prizeData);
    static bool CheckPrizes(const ByteString& prizeData);
    // The page (1..4) of an item by its record's bag kind.
    static int32_t PageOf(uint16_t itemId);
    void FillFromBags();
    bool IsOffered(int32_t page, int32_t index) const;
    bool IsFree(int32_t page, int32_t index) const;
    void PlaceGift(int32_t slot, int32_t page, int32_t index);
    void ReturnGift(uint16_t itemId, uint16_t value, uint8_t flags, int32_t page);
    // A grid cell was clicked or dropped: the entry goes to the dropped-on or first free slot.
    void TakeEntry(int32_t index);
    void OkClick();
    void CancelClick();
    void NoGiftAnswer(bool ok);
    void TabClick(int32_t page);
    void UpdateScrollRange();
    void CloseWindow();
    const WedGiftEntry* Entry(int32_t page, int32_t index) const;

    uint8_t PendingSlot = kNone;
    uint8_t Mode = 1;
    int32_t CurrentPage = 1;
    std::array<int32_t, 4> PageScroll{}, PageMaxScroll{};
    std::array<Tqo_TabButton*, 4> Tabs{};
    std::array<TMav_WedImage*, 20> Cells{};
    std::array<TMav_WedGiftImage*, 3> GiftSlots{};
    // Each page is as large as its bag plus the prizes put into it.
    std::array<std::vector<WedGiftEntry>, 4> Pages;
    std::array<uint16_t, 3> ServerPrizeIds{}, ServerPrizeValues{};
    std::array<uint8_t, 3> ServerPrizeFlags{};
    Tqo_ScrollBar* ScrollBar = nullptr;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
};

TMav_WedGift*& WedGiftWindow();
// The gift window of a first booking (mode 1) or of the server's prizes (mode 2); bad
// prize data is logged and dropped before a window is made.
void OpenWedGiftWindow(uint8_t mode, const ByteString& prizeData);

}  // namespace qc
