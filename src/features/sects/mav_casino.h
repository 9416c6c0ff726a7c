// TMav_Casino: the game-table lobby's data and messages: the tables of one game kind,
// the eight tables of the current page, the players present, the own table, and the
// requests of code 152 (page, leave, configure, join, start, close). The lobby's window
// (layout, clicks, drawing) comes with its own part.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "ui/qo_form.h"

namespace qc {

struct CasinoTable {
    uint8_t State = 0;
    uint8_t SeatCount = 0;
    ByteString OwnerName;
    std::array<int32_t, 5> SeatIds{};  // seats 1..4
    uint8_t MoveTime = 0;
    uint8_t ChipKind = 0;
    ByteString Text;
};

struct CasinoSlot {
    uint8_t State = 0, SeatCount = 0;
    std::array<ByteString, 5> Names;
    std::array<int32_t, 5> Ids{};
    std::array<uint8_t, 5> Figures{};
    struct Blink {
        uint32_t StartTime = 0;
        uint8_t Frame = 0;
        uint16_t Delay = 0;
    };
    std::array<Blink, 5> Blinks{};
};

class TMav_Casino : public Tqo_Form {
public:
    static constexpr int32_t kTables = 96;

    TMav_Casino();

    void Paint() override;
    void Draw(Tqo_MenuHandler& handler) override;

    void Open();
    void LoadTables(PayloadReader& r);
    void UpdateTable(PayloadReader& r);
    void SeatTaken(PayloadReader& r);
    void SeatLeft(PayloadReader& r);
    void StartGame(PayloadReader& r);
    void TableClosed(PayloadReader& r);
    void AddLobbyPlayers(PayloadReader& r);
    void LobbyPlayerChanged(PayloadReader& r);
    void Dispose();
    void CloseForm();

    void RefreshPage();
    void ClearPage();
    void ResetPlayerList();
    void SetOwnTable(int32_t n);
    void SelectSlot(int32_t s);
    bool HasFreeSeat() const;
    void LeaveSeat();
    void SendTableSettings();
    // The requests: join (with the password for a private table), start, close, page.
    void SendJoin(int32_t table);
    void SendStart();
    void SendCloseTable();
    void SendPage(uint8_t page);

    bool OnPage(int32_t n) const { return n >= 8 * Page - 7 && n <= 8 * Page; }
    static int32_t SlotOf(int32_t n) { return n % 8 == 0 ? 8 : n % 8; }
    // The stake prefix of a table's text (22 bytes; none for kind 3).
    ByteString StakePrefix(int32_t chipAmount, uint8_t level) const;
    static int32_t MiniGameKind(uint8_t kind);
    static uint8_t FigureCode(uint8_t firstFigure);

    uint8_t GameKind = 0, TableCount = 16, Page = 1;
    std::array<CasinoTable, kTables + 1> Tables;  // 1..96
    std::array<CasinoSlot, 9> Slots;              // 1..8
    int32_t SelectedRow = -1;
    std::vector<ByteString> PlayerNames;
    int32_t PlayerTopRow = 0, PlayerRowCount = 0, PlayerRowsShown = 0;
    uint8_t OwnTable = 0;
    std::array<ByteString, 5> SeatNames;  // 2..4
    uint8_t TableAccess = 1;
    ByteString Password;
    uint8_t MoveTimeSetting = 0;
    int32_t ChipAmount = 0;
    uint8_t ChipKind = 0;
    ByteString Description;
    bool Configured = false;
    ByteString Title;
    bool CanStart = false;
    bool Joinable = false;
    bool Idle = true;
    uint16_t JoinedTable = 0;

private:
    bool SameKind(PayloadReader& r) const { return r.Byte() == GameKind; }
    void ParseTableBody(PayloadReader& r, int32_t n, bool apply);
    void FillSlotSeat(CasinoSlot& slot, int32_t seat, int32_t id);
    int32_t OwnId() const;
};

extern TMav_Casino* Casino;

// Code 184 sub-codes 32 to 42 as the feature handler hands them on (the reader at the
// sub-code byte).
void HandleTableGameMessage(PayloadReader& r);

}  // namespace qc
