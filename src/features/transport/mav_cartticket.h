// The coach and ferry ticket window (TMav_CartTicket) with its three drop-down lists:
// lines, destinations and ticket kinds. The player picks all three, sees the price and
// buys; the server makes the sale.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

// The rows of the cart windows' drop-down lists: row r at Top + 10 + 20r, 16 pixels
// high, clickable from `fromX` to Left + 132. The row under a point, -1 for none.
int32_t CartPopRowAt(const Tqo_GrBasic& pop, int32_t x, int32_t y, int32_t fromX, int32_t rows);
// Draws `count` names from `first` at Left + textX, the row under the mouse highlighted.
void DrawCartPopRows(const Tqo_GrBasic& pop, const Tqo_MenuHandler& handler, const std::vector<ByteString>& names,
                     int32_t first, int32_t count, int32_t textX, int32_t fromX);
// Unregisters a window's drop-down list (closing it when it is the open pop-up) and frees it.
void FreeCartPop(Tqo_GrBasic* pop);
// The skinned scroll parts of a cart destination list.
void SkinCartDestinationList(TMav_PopForm& pop);
void DrawCartDestinationTrack(const TMav_PopForm& pop);

class TMav_CartTicket;

class TMav_CartTicketPop1 : public Tqo_PopForm {
public:
    explicit TMav_CartTicketPop1(TMav_CartTicket& owner);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    std::vector<ByteString> Names;
    std::vector<int32_t> Lines;  // the line each row names

private:
    TMav_CartTicket& owner_;
};

class TMav_CartTicketPop2 : public TMav_PopForm {
public:
    explicit TMav_CartTicketPop2(TMav_CartTicket& owner);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

private:
    TMav_CartTicket& owner_;
};

class TMav_CartTicketPop3 : public Tqo_PopForm {
public:
    explicit TMav_CartTicketPop3(TMav_CartTicket& owner);
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;
    std::vector<ByteString> Names;

private:
    TMav_CartTicket& owner_;
};

class TMav_CartTicket : public Tqo_Form {
public:
    TMav_CartTicket();
    ~TMav_CartTicket() override;
    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open(int32_t stationId);
    void SelectLine(int32_t stationId);
    void UpdatePrice();
    void Buy();
    void Close();
    // The line the chosen row names, 0 for none.
    int32_t ChosenLine() const;

    ByteString StationCaption;
    int32_t CaptionOffset = 0;
    Tqo_Button* BuyButton = nullptr;
    Tqo_Button* CancelButton = nullptr;
    Tqo_Button* LineButton = nullptr;
    Tqo_Button* DestinationButton = nullptr;
    Tqo_Button* KindButton = nullptr;
    uint8_t Station = 0;
    std::vector<ByteString> Destinations;
    // Kept wide: the group price of a long trip can pass what 32 bits hold.
    int64_t Price = 0;
    TMav_CartTicketPop1* LinePop = nullptr;
    TMav_CartTicketPop2* DestinationPop = nullptr;
    TMav_CartTicketPop3* KindPop = nullptr;
    int32_t LineKind = 0;
};

TMav_CartTicket*& CartTicketWindow();
// The NPC ticket service: creates, registers and opens the window unless one exists.
void OpenCartTicketWindow(int32_t stationId);

}  // namespace qc
