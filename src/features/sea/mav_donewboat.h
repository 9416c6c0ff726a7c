// TMav_DoNewBoat: the modal window in which the player picks the kind of a new ship at the
// shipyard, sees what it needs (money, materials, fishing and craftsman levels) and what
// it gives (durability, crew limit), and names it.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_CloseButton;

// What a new ship of kind 1..6 costs and gives: the price in units of 10,000 money, three
// materials (item id, count; id 0 for none), the fishing and craftsman levels it needs,
// its durability and crew limit.
struct NewShipRecipe {
    uint16_t Price;
    std::array<std::pair<uint16_t, uint8_t>, 3> Materials;  // wood, second material, iron
    uint8_t Fishing, Craftsman, Durability, Crew;
};
const std::array<NewShipRecipe, 6>& NewShipRecipes();

class TMav_DoNewBoat : public Tqo_Form {
public:
    TMav_DoNewBoat();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void FillChoices();
    // The line 0..5 under a point, -1 when none.
    int32_t LineAt(int32_t x, int32_t y) const;
    // Whether the own character meets every need of kind 1..6; notes the first lack.
    bool CanBuild(int32_t kind) const;
    void NameAnswered(bool ok, const ByteString& name);
    void Close();

    int32_t Chosen = -1;
    uint8_t Shown = 255;
    std::vector<ByteString> Lines;
    std::vector<int32_t> Offsets;
    Tqo_CloseButton* CloseButton = nullptr;

private:
    void MakeModal();
    int32_t picShips_ = -1;
};

TMav_DoNewBoat*& DoNewBoat();
// Creates, registers and fills the window unless one exists.
void OpenDoNewBoat();

}  // namespace qc
