// The boarding destination window (TMav_CartGoal): where to get off, the cheapest ticket
// in the bag that covers the trip (or a pass), and the boarding request, alone or for
// the whole team.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class TMav_CartGoal;

class TMav_CartGoalPop : public TMav_PopForm {
public:
    explicit TMav_CartGoalPop(TMav_CartGoal& owner);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

private:
    TMav_CartGoal& owner_;
};

class TMav_CartGoal : public Tqo_Form {
public:
    TMav_CartGoal();
    ~TMav_CartGoal() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open(int32_t cartId, int32_t line, int32_t stationId);
    void Confirm();
    void Close();
    bool FindTicket(int32_t destination, int32_t travellers);

    int32_t BoxPicture = -1;
    Tqo_Button* OkButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_Button* LookUpButton = nullptr;
    ByteString CurrentStop;
    std::vector<ByteString> DestinationNames;
    std::vector<int32_t> DestinationPositions;
    uint8_t Line = 0;
    uint8_t Position = 0;
    uint8_t Station = 0;
    int32_t CartId = 0;
    uint16_t TicketItem = 0;
    uint16_t TicketVariant = 0;
    uint8_t TicketByte = 0;
    uint8_t PassDestination = 0;
    TMav_CartGoalPop* DestinationPop = nullptr;
};

TMav_CartGoal*& CartGoalWindow();
// Creates, registers and opens the window unless one is open.
void OpenCartGoalWindow(int32_t cartId, int32_t line, int32_t stationId);
// Whether an item id is a pass valid on every line.
inline bool IsCartPass(int32_t itemId) { return itemId >= 38101 && itemId <= 38105; }

}  // namespace qc
