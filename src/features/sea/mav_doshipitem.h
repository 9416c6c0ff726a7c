// TMav_DoShipItem: the window in which the captain orders a ship part. It lists the parts
// that can be built, shows the chosen part's durability, materials, skills, power and load,
// and gives the order to the captain himself or to a character near the dock for a salary.
// Its background and the chosen part's large picture belong to the building screen under it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "features/sea/mav_boatmanager.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

class TMav_DoShipItem : public Tqo_Form {
public:
    static constexpr int32_t kRows = 13;

    TMav_DoShipItem();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void Open();
    void Close();
    // The building state's parts that can be built: neither id 0 nor 66, durability not 0.
    void FillParts();
    // The shown row (0..12) whose name box holds the point, the last one that does; -1 when none.
    int32_t RowAt(int32_t x, int32_t y) const;
    void PageUp();
    void PageDown();
    void BuildSelfClicked();
    void HireClicked();
    void BuilderChosen(bool ok, const ByteString& name);
    void SalaryEntered(bool ok, int32_t number);
    const ShipItemRecord* Chosen() const;

    std::vector<ShipItemRecord> Parts;
    int32_t LastIndex = -1;
    int32_t FirstRow = 0;
    int32_t ChosenIndex = -1;
    ByteString BuilderName;
    Tqo_Button* HireButton = nullptr;
    Tqo_Button* BuildButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    Tqo_Button* UpButton = nullptr;
    Tqo_Button* DownButton = nullptr;

private:
    void SendOrder(int32_t builderId, int32_t salary);
};

// The one part order window (null while closed).
TMav_DoShipItem*& DoShipItem();
// Creates, registers and opens the window unless it exists.
void OpenDoShipItem();
// Closes the window when it is open (leaving the building screen).
void CloseDoShipItem();

}  // namespace qc
