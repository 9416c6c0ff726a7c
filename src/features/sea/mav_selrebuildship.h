// TMav_SelReBuildShip: the list of the player's ships for one purpose (rebuild, set sail,
// supply, sell, repair, load thunder bombs, consign). The server opens it with the list;
// the window refuses what it can judge itself (ghost and explosive ships, money, class)
// and sends one ship request for the ship the player clicks.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_CloseButton;

class TMav_SelReBuildShip : public Tqo_Form {
public:
    enum Kind : uint8_t { Rebuild = 1, SetSail, Supply, Sell, Repair, Bombs, Consign };
    static constexpr uint32_t kRebuildFee = 10000;
    static constexpr int32_t kConsignLimit = 12000000;

    struct Row {
        ByteString ClassName, Name, ValueText;
        uint8_t Class = 0;
        uint8_t ShipId = 0;
        int32_t Fee = 0;
        uint8_t State = 0;  // 1: waits for repair
    };

    TMav_SelReBuildShip();
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Reads the entries of the opening payload; a bad entry stops the reading (the rows
    // read so far stay) and raises.
    void Open(uint8_t kind, PayloadReader& r);
    void Close();
    // The 0-based row whose box holds the point, -1 when none.
    int32_t RowAt(int32_t x, int32_t y) const;
    void Choose(int32_t row);
    void SaleAnswered(bool ok);
    void PriceEntered(bool ok, int32_t price);

    uint8_t Purpose = 0;
    int32_t RowNumber = -1;  // 1-based
    ByteString Title;
    std::vector<Row> Rows;
    // A row's top in the window: rows of 25 pixels from 80.
    static constexpr int32_t RowTop(int32_t row) { return 80 + 25 * row; }
    Tqo_CloseButton* CloseButton = nullptr;

private:
    void MakeModal();
    void Send(int32_t subCode, const ByteString& payload);
};

// The one ship choice window (null while closed).
TMav_SelReBuildShip*& SelReBuildShip();
// The server's list for a purpose (186/14, 15, 44, 47, 49, 83).
void OpenShipChoice(uint8_t sub, PayloadReader& r);

}  // namespace qc
