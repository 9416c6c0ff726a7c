// Tzil_TradeAnsForm: the answer to another player's offer of a house to rent (TradeMode
// 0) or a plot of land to buy (TradeMode 1): the offer's owner, address and price, and the
// agree and refuse buttons. Agreeing pays the price from the money carried and, for a
// house, makes the own character its renter in the plot list; the server has the last
// word on both.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tzil_TradeAnsForm : public Tqo_Form {
public:
    Tzil_TradeAnsForm();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open(int32_t houseMap, int32_t ownerId, uint8_t plot, int32_t price);
    // Agree (answer 1); then the money is lowered by the price and a rented house's plot
    // records take the own character as renter, unless the price is above the money.
    void Accept();
    void Refuse();

    uint8_t TradeMode = 0;
    int16_t HouseMap = 0;
    int32_t Price = 0;
    int32_t OwnerId = 0;
    uint8_t Plot = 0;
    ByteString OwnerName;
    ByteString Address;
};

// The one answer window (null while none is open).
Tzil_TradeAnsForm*& TradeAnsForm();

// An offer arrived (0 a house to rent, 1 a plot to buy): the window is made when missing,
// then shows the offer, focused and modal.
void OpenTradeAnswer(uint8_t mode, int32_t map, int32_t ownerId, uint8_t plot, int32_t price);
void CloseTradeAnswer();
// Sends the answer of a mode (1 agree, 2 refuse): 158/12 for a house, 158/27 for a plot.
void SendTradeAnswer(uint8_t mode, int32_t map, uint8_t plot, int32_t ownerId, int32_t price, uint8_t answer);

}  // namespace qc
