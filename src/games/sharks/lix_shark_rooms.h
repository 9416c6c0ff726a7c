// The shark race's two waiting windows. TLix_SharkRaceMenu ("斗鱼场比赛") lists the five
// race tables the server reports; a player joins a waiting room or opens one at an empty
// table with a player limit, currency and stake. TLix_SmallMenu is the room itself: seats
// with names, sharks, records and ready marks; guests get ready, the host starts the race
// or removes a guest. The server decides everything; both windows mirror its records.
#pragma once

#include <array>
#include <cstdint>

#include "base/bytestring.h"
#include "games/lix_unit.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_Button;

// One race table as the list messages carry it (14 bytes, little-endian).
struct TLix_SharkRoom {
    static constexpr std::size_t kBytes = 14;
    uint16_t Table = 0;  // 1 to 5; 0 = no room
    uint8_t Status = 0;  // 1 = racing
    int32_t HostId = 0;  // 0 = the room is closed
    uint8_t Players = 0;
    uint8_t Limit = 0;
    uint8_t Currency = 0;  // 0 none, 1 money, 2 entertainment coins
    int32_t Stake = 0;

    static TLix_SharkRoom Read(const uint8_t* bytes);
};

class TLix_SmallMenu;

class TLix_SharkRaceMenu : public Tqo_Form {
public:
    static constexpr int kSlots = 5;

    TLix_SharkRaceMenu();
    ~TLix_SharkRaceMenu() override;

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

    // Shows the list; a payload (count, then room records) fills it.
    void ShowList(const ByteString& payload);
    // A race-room message without a running race (payload after the sub-code).
    void HandleMessage(uint8_t subCode, const ByteString& payload);
    void Close();
    void UpdateRoom(const TLix_SharkRoom& room);
    int32_t FindRoom(uint16_t table) const;
    void SelectRow(uint8_t row);
    void JoinOrCreate();
    void ResetLines();
    void MaxPlayersEntered(bool ok, int32_t number);
    void CurrencyChosen(bool ok, int32_t line);
    void StakeEntered(bool ok, int32_t amount);
    // The room window closed: the list shows again with a dark join button.
    void ShowAgain();

    uint32_t BlinkTime = 0;
    uint8_t BlinkPhase = 0;
    int32_t JoinPicture = -1, JoinLitPicture = -1;
    uint8_t Armed = 0;
    uint16_t NewTable = 0;
    uint8_t NewLimit = 0, NewCurrency = 0;
    int32_t NewStake = 0;
    std::array<TLix_SharkRoom, kSlots> Rooms{};
    int32_t RoomCount = 0;
    int32_t ChosenSlot = -1;
    Tqo_Button* JoinButton = nullptr;
    Tqo_Button* LeaveButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    TLix_SmallMenu* RoomWindow = nullptr;  // a registered window of its own once created
    std::array<std::array<TLix_StrList, 4>, 6> Lines{};
    uint8_t HoveredRow = 0, SelectedRow = 0;
    uint8_t RaceStarting = 0;

private:
    void WriteRow(const TLix_SharkRoom& room, bool fromList);
    void PromptStake();
    TLix_SmallMenu& Room();
    int32_t background_ = -1;
    bool closing_ = false;
};

class TLix_SmallMenu : public Tqo_Form {
public:
    static constexpr std::size_t kRecordBytes = 144;
    static constexpr int kSeats = 5;

    TLix_SmallMenu();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;
    void RightMouseDown(uint32_t shift, int32_t x, int32_t y) override;

    void ShowRoom(const ByteString& record);
    void Leave();
    void Act();
    void TestAllReady();
    void ResetRows();
    void KickAnswer(bool ok);

    uint16_t Table() const;
    uint8_t Limit() const { return Record[8]; }
    int32_t SeatPlayer(int seat) const;  // seat 1 to 5
    uint8_t SeatReady(int seat) const;

    uint32_t BlinkTime = 0;
    uint8_t BlinkPhase = 0;
    int32_t HostPicture = -1, HostBlinkPicture = -1, GuestPicture = -1, GuestBlinkPicture = -1;
    uint8_t AllReady = 0, ReadyPending = 0, Host = 0;
    int32_t HoveredRow = -1, KickRow = 0, LastSeat = 0;
    Tqo_Button* ActButton = nullptr;
    Tqo_Button* LeaveButton = nullptr;
    Tqo_Button* CloseButton = nullptr;
    uint8_t SilentClose = 0;
    std::array<std::array<TLix_StrList, 3>, kSeats> Rows{};
    std::array<uint8_t, kRecordBytes> Record{};

private:
    int32_t background_ = -1;
};

// The one race list (created on first use and kept).
TLix_SharkRaceMenu*& Lix_SharkRaceMenu();
// Creates and registers the list when needed.
TLix_SharkRaceMenu& SharkRaceMenu();
// Installs the links through which the code-172 handlers and map changes reach the list.
void InstallSharkWindowLinks();

}  // namespace qc
