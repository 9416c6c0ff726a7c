// TMav_MainSelForm: the modal menu of the shipyard (kind 1: build, rebuild, repair) and the
// harbour (kind 2: set sail, buy, sell, supply, consign; or supply and repair), and the
// scrolled list of ships offered for consignment sale (kind 3).
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "features/sea/mav_boatmanager.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_CloseButton;
class TMav_ScrollBar;

// The name of ship kind 1..8 as the shipyard windows show it, empty for another number.
ByteString ShipyardKindName(int32_t kind);

class TMav_MainSelForm : public Tqo_Form {
public:
    static constexpr uint32_t kShipPrice = 200000;

    TMav_MainSelForm(uint8_t kind, uint8_t menuType);
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Fills the lines of the kind and menu type (kind 3: the ship entries of `data`), then
    // focuses the window and makes it modal. A bad entry keeps the lines read so far,
    // leaves the window unfocused and raises.
    void FillChoices(const ByteString& data);
    void AddShipLine(const ByteString& entry);
    void RemoveShipLine(const ByteString& entry);
    ByteString ShipItemName(int32_t partId) const;
    // The answer of the new ship's name prompt (the menu is closed by then).
    static void NameNewShip(bool ok, const ByteString& name);
    // The answer of the bought ship's name prompt: 156/67 with the ship's id and old name
    // and the new name, then back to the list.
    static void NameBoughtShip(bool ok, const ByteString& text);
    void Close();
    // The line under a point, -1 when none.
    int32_t LineAt(int32_t x, int32_t y) const;
    void Choose(int32_t line);

    uint8_t Kind = 1, MenuType = 1;
    int32_t Pitch = 21, FirstLineY = 135;
    uint16_t TextColour = 0x001F;
    int32_t Selected = -1;
    std::vector<ByteString> Lines;
    std::vector<uint8_t> ShipIds;
    std::vector<int32_t> Prices, NameLengths;
    uint8_t ChosenShipId = 0;
    ByteString ChosenShipName;
    std::vector<ShipItemRecord> ShipItems;
    Tqo_CloseButton* CloseButton = nullptr;
    TMav_ScrollBar* ScrollBar = nullptr;

private:
    void ReadShipEntry(PayloadReader& r);
    bool BoardingRefused() const;
};

TMav_MainSelForm*& MainSelForm();
// The shipyard's and harbours' menus (the map events) and the consignment list (186/104).
void OpenMainSelForm(uint8_t kind, uint8_t menuType, const ByteString& data);
// 186/104-106: the consignment list, a ship added to it, a ship gone from it.
void HandleConsignmentList(uint8_t sub, PayloadReader& r);
// The consigned ship's equipment list (a shared list pop-up) names its parts from this
// window's table and buys through it; the chat partner window reaches the building panel.
void InstallShipWindowLinks();

}  // namespace qc
