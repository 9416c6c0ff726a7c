// TMav_Casino: the game-table lobby: the tables of one game kind, the eight tables of the
// current page, the players present, the own table, the requests of code 152 (page,
// leave, configure, join, start, close), and its window (layout, clicks, drawing).
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "ui/qo_button.h"
#include "ui/qo_form.h"

namespace qc {

class Tqo_ScrollButton;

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
    void MouseDown(uint32_t shift, int32_t x, int32_t y) override;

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
    // The requests: join (with the password, cut or padded to 6 bytes, for a private
    // table), start, close, page.
    void SendJoin(int32_t table, const ByteString& password = {});
    void SendStart();
    void SendCloseTable();
    void SendPage(uint8_t page);

    // The window's buttons and the per-frame blinking.
    void PreviousPage();
    void NextPage();
    void Join();
    void Leave();
    void Start();
    void Animate();
    // The slot (1..8) whose table cell holds the screen point, 0 for none.
    int32_t CellAt(int32_t x, int32_t y) const;
    // The shown row of the player list at the screen point, -1 for none.
    int32_t PlayerRowAt(int32_t x, int32_t y, int32_t right) const;
    bool OwnsTable(int32_t n) const;

    bool OnPage(int32_t n) const { return n >= 8 * Page - 7 && n <= 8 * Page; }
    static int32_t SlotOf(int32_t n) { return n % 8 == 0 ? 8 : n % 8; }
    // The stake prefix of a table's text (22 bytes; none for kind 3).
    ByteString StakePrefix(int32_t chipAmount, uint8_t level) const;
    static int32_t MiniGameKind(uint8_t kind);
    // The stake text of a level 1..4 for kinds 5 and 6 by chip kind; empty otherwise.
    static ByteString StakeLevelText(uint8_t kind, uint8_t chipKind, uint8_t level);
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
    uint32_t StartBlinkTime = 0, JoinBlinkTime = 0;
    uint8_t BlinkPhase = 0;

    int32_t TableTwoPic = -1, TableFourPic = -1, TablePic = -1, HoverPic = -1, OwnTableMarkPic = -1,
            InfoPanelPic = -1, JoinPic = -1, StartPic = -1, JoinLitPic = -1, StartLitPic = -1, ScrollTrackPic = -1,
            ThumbPic = -1;
    std::array<int32_t, 5> FigurePics{};         // codes 1..4
    std::array<int32_t, 5> SpecialFigurePics{};  // codes 128..132 at 0..4
    // The figure position of each seat 1..4 of each slot 1..8, relative to the window.
    std::array<std::array<std::pair<int16_t, int16_t>, 5>, 9> SeatPositions{};
    Tqo_Button* PrevPageButton = nullptr;
    Tqo_Button* NextPageButton = nullptr;
    Tqo_Button* JoinButton = nullptr;
    Tqo_Button* LeaveButton = nullptr;
    Tqo_Button* StartButton = nullptr;
    // The player list's thumb: dragged, it picks the top row; the top row places it.
    Tqo_ScrollButton* PlayerThumb = nullptr;
    void PlacePlayerThumb();

private:
    void DrawOwnTablePanel(int32_t mx, int32_t my);
    void DrawPlayerList(int32_t mx, int32_t my);
    void DrawInfoPanel(int32_t slot, int32_t ox, int32_t oy);
    bool SameKind(PayloadReader& r) const { return r.Byte() == GameKind; }
    void ParseTableBody(PayloadReader& r, int32_t n, bool apply);
    void FillSlotSeat(CasinoSlot& slot, int32_t seat, int32_t id);
    int32_t OwnId() const;
};

TMav_Casino*& Casino();

// Code 184 sub-codes 32 to 42 as the feature handler hands them on (the reader at the
// sub-code byte).
void HandleTableGameMessage(PayloadReader& r);
// A player left a table (184/38): the running table game (mahjong, the board games, the
// card game) he plays in ends, unless he is the own character.
void EndTableGameLeftBy(int32_t playerId);

// Gives back the cursor mode the command panel's table-game command interrupted and clears
// its record; `plainWork` (the chooser closed without a choice) shows the work cursor
// without testing or restarting the automatic work.
void RestoreInterruptedCursor(bool plainWork);

}  // namespace qc
