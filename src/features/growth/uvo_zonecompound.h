// The headquarters service menu that a click on a work building opens, its dispatch of
// the five choices, and the attribute-upgrade window of its second choice (a necklace and
// an attribute stone dragged into two slots and sent together).
#pragma once

#include <cstdint>

#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

class TMav_Grid;
class Tqo_CloseButton;

class Tuvo_ZoneCompound_Pop final : public Tqo_Form {
public:
    Tuvo_ZoneCompound_Pop();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    void ShowModal();
    void Close();
    // The choice under a screen point: the last one whose click area holds it, else -1.
    int32_t ChoiceAt(int32_t x, int32_t y) const;

    Tqo_CloseButton* CloseButton = nullptr;
    int32_t BuildingKind = 0;
};

// One slot's item: id (0 none), variant and item byte.
struct ZoneCompoundItem {
    uint16_t Id = 0;
    uint16_t Variant = 0;
    uint8_t ItemByte = 0;
};

class Tuvo_ZoneCompound final : public Tqo_Form {
public:
    Tuvo_ZoneCompound();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void Open();
    void Close();
    void Apply();
    void FillGrid();
    // The slots' drop answers: true takes the dragged entry.
    bool NecklaceDropped(uint16_t id, uint16_t variant, uint8_t itemByte);
    bool StoneDropped(uint16_t id, uint16_t variant, uint8_t itemByte);
    bool ItemReturned(uint16_t id);

    ZoneCompoundItem Necklace;
    ZoneCompoundItem Stone;
    Tqo_Button* ApplyButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    TMav_Grid* ItemGrid = nullptr;
    TMav_Grid* NecklaceSlot = nullptr;
    TMav_Grid* StoneSlot = nullptr;
};

Tuvo_ZoneCompound_Pop*& ZoneCompoundMenu();
Tuvo_ZoneCompound*& ZoneCompoundWindow();

// The necklace and stone a headquarters map offers; false off the maps 9601-9613.
bool ZoneCompoundPair(int32_t mapId, uint16_t& necklace, uint16_t& stone);
// A click on a headquarters work building of kind 93-97 or 160-162: the menu opens unless
// it or the holy-beast feeding window is already open.
void OpenHeadquartersServiceMenu(int32_t buildingKind);
// The menu's choice (-1: none) runs its service, then the menu closes.
void OpenGangHolyBeast(Tuvo_ZoneCompound_Pop& menu, int32_t choice);

}  // namespace qc
