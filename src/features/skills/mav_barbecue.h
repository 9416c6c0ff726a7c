// TMav_Barbecue: the campfire's roasting window. It shows the grill's ten places with the
// items the server says are on it and twenty cells of the roastable food in the own bag 4;
// dropping a cell on a grill place or the fire asks the server to roast it, a click on a
// grill item takes it back. The window is made by the server's grill list, lives while it
// is open and tells the server when it closes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"
#include "windows/vy_itemcell.h"

namespace qc {

class ClientContext;
class Tqo_PlainPic;
class Tqo_ScrollBar;
class TMav_Barbecue;

struct BarbecueEntry {
    uint16_t ItemId = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
    uint8_t State = 0;
    uint8_t Mark = 0;  // 1 shown, 2 put on the grill, 3 not usable
};

class TMav_BarbeImage : public TVy_ItemCell {
public:
    TMav_BarbeImage(TMav_Barbecue* form, int32_t column, int32_t row);
    Shown What() const override;
    // The bag entry the cell shows: (scroll position + row) x 5 + column.
    int32_t Index() const;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(uint32_t shift, int32_t x, int32_t y) override;

private:
    TMav_Barbecue* form_;
};

class TMav_Barbecue : public Tqo_Form {
public:
    static constexpr int32_t kEntries = 310;
    static constexpr std::size_t kGrillPlaces = 10;
    static constexpr int32_t kPlaceSize = 44;
    static constexpr std::array<std::array<int32_t, 2>, kGrillPlaces> kPlaces{
        {{132, 92}, {192, 92}, {237, 136}, {253, 186}, {237, 235}, {192, 280}, {132, 280}, {87, 235}, {70, 186},
         {87, 136}}};

    TMav_Barbecue();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    // The campfire's current fire and food frames at their fixed screen places.
    void DrawFire(Tqo_PlainPic& target) const;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Takes the grill, the campfire the command panel chose and the bag's food, then
    // becomes focused and modal.
    void Open(const std::vector<uint16_t>& itemIds);
    // Tells the server (152/19), leaves the modal state and frees the window.
    void Close();
    void SetGrill(const std::vector<uint16_t>& itemIds);
    void AddToGrill(uint16_t itemId);
    void RemoveFromGrill(uint16_t itemId);
    void FillBagCells();
    void UpdateScroll();
    // The grill place (1 to 10) whose square holds the screen point, -1 none.
    int32_t SlotAt(int32_t px, int32_t py) const;
    // Marks the entry as gone onto the grill and asks the server to roast it; nothing
    // when the grill is full.
    void PutOnGrill(int32_t entry);
    // Whether a cell released at the screen point is a roast: on a grill place or in the
    // fire square (241, 186) to (347, 329), right and bottom edges outside.
    bool IsRoastDrop(int32_t px, int32_t py) const;

    std::array<BarbecueEntry, kEntries> Entries{};
    int32_t EntryCount = 0;
    int32_t ScrollPosition = 0;
    int32_t ScrollMax = 0;
    std::vector<uint16_t> Grill;
    std::vector<ByteString> GrillNames;
    int32_t CampfireId = 0;
    int32_t CampfireSlot = -1;
    int32_t TooltipIndex = -1;
    Tqo_ScrollBar* ScrollBar = nullptr;

private:
    // The grill item whose place square holds the screen point, -1 none.
    int32_t GrillItemAt(int32_t px, int32_t py) const;
    bool closing_ = false;
};

TMav_Barbecue*& Barbecue();
// Installs the window as the record handlers' grill link.
void InstallBarbecueWindow(ClientContext& context);

}  // namespace qc
