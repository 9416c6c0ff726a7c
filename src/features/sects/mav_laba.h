// The event slot machine: three reels spin to the prize the server decides.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_CloseButton;
class Tqo_PlainPic;

class TMav_Laba : public Tqo_Form {
public:
    static constexpr uint8_t kNoSymbol = 255;

    TMav_Laba();
    ~TMav_Laba() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // v 1..9: a fixed event; any other value is the ticket item of variant 10.
    void Open(int32_t v);
    void SetVariant(uint16_t ticket);
    void LoadPrizeTable();
    void ShuffleReels();
    bool IsNoLinePrize(uint16_t prize) const;
    // 1-based strip position of the item's symbol on the reel (0..2), kNoSymbol when none.
    uint8_t FindSymbol(int32_t reel, uint16_t item);
    void SpinToPrize(uint16_t prize);
    void SetPendingBonus(uint16_t prize) { PendingBonus = prize; }
    void StepReels(uint32_t now);
    void Refresh();
    void Close();

    struct Reel {
        std::array<uint8_t, 9> Strip{};
        uint8_t Offset = 5, Interval = 40, Symbol = 0, Target = 0, Speed = 5;
        uint16_t Count = 1;
        uint32_t LastStep = 0;
        bool Stopped = false;
    };
    struct Prize {
        uint16_t Id = 0;  // ids above 32767 are in use: kept unsigned
        uint8_t ItemByte = 0;
        ByteString Name;
    };

    uint8_t Variant = 0;
    uint8_t LeverCounter = 0, LeverReturn = 4;
    uint16_t ChosenSymbol = 0;
    uint16_t TicketId = 0, PendingRefresh = 0, PendingBonus = 0;
    uint32_t LeverTime = 0;
    int32_t HoveredPrize = -1;
    int32_t LeverPic = -1;
    uint32_t NoLinePrize = 0;
    bool Spinning = false, Idle = true, Announced = false, PullDone = false;
    ByteString Title, StatusText, PrizeName;
    Tqo_CloseButton* CloseButton = nullptr;
    std::array<Prize, 9> PrizeTable{};
    std::array<Reel, 3> Reels{};
    // The nine prizes' 120 x 120 pictures, in prize-table order (empty without the item
    // picture database).
    std::array<std::unique_ptr<Tqo_PlainPic>, 9> ReelPics;

    // Each reel's current symbol, and above it the next one rolling in, at its offset.
    void DrawReels();

private:
    void ResetForPull();
    void PullOnLever();
    void DrawLever(uint32_t now);
    void UseTicket();
};

TMav_Laba*& Mav_Laba();
// Creates the window when none exists, registers it and opens it (a variant 1..9 or a
// ticket item id).
void OpenSlotMachine(int32_t variantOrTicket);

}  // namespace qc
