// TB_GoGame: the Go table of the game-table lobby (mini-game kind 36). The server referees:
// it confirms each stone, removes captured stones, names the ko point and ends the game;
// the table shows the board, the clocks and counts, places the own stone on the own turn,
// asks before each request and answers the opponent's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "ui/b_sgame.h"

namespace qc {

class Tqo_MenuHandler;

// The picture name of a player's figure code at a table ("man01" .. "bwoman05"); empty
// for a code without a portrait.
std::string TablePortraitName(uint8_t figureCode);
// The 8-bit picture of that name from the table games' archive; null when none.
std::unique_ptr<Tqo_Mem8bit> LoadTablePortrait(uint8_t figureCode);

// One side's panel: name, "目前积分", points, moves (or moves left), clock, captures and
// the portrait area.
struct GoPanelItem {
    ByteString Text;
    int32_t X = 0, Y = 0, Width = 80, LineHeight = 16;
    bool Holds(int32_t x, int32_t y) const { return x >= X && x < X + Width && y >= Y && y < Y + LineHeight; }
};

// The board both lobby boards (Go, five in a row) share: cell (c, r) is the 21 x 21 square
// at (285 + 21c, 45 + 21r); stones are kept column x 19 + row (0 empty, 1 black, 2 white).
inline constexpr int32_t kLobbyBoardCells = 19 * 19;
int32_t GoCellLeft(int32_t column);
int32_t GoCellTop(int32_t row);
// The first cell (columns outer, rows inner) whose square holds (x, y), empty ones only
// when asked.
bool GoCellAtPoint(const std::array<uint8_t, kLobbyBoardCells>& cells, int32_t x, int32_t y, int32_t& column,
                   int32_t& row, bool emptyOnly);
// Where a w x h picture sits centred on a cell (halves to even).
void GoCentreOn(int32_t w, int32_t h, int32_t column, int32_t row, int32_t& x, int32_t& y);
// The stones of the cells whose `shown` entry is set (all when null): black the left half
// of the stone picture, white the right half.
void DrawGoStones(Tqo_PlainPic& work, const Tqo_Mem8bit& stones, const std::array<uint8_t, kLobbyBoardCells>& cells,
                  const std::array<uint8_t, kLobbyBoardCells>* shown);
// The seat of a "seat + 1" byte (1 or 2); anything else raises.
uint8_t BoardSeatOf(uint8_t seatPlusOne);
// A stone record: seat + 1, colour, column, row, LE16 seconds used; a point above 18 raises.
struct BoardStone {
    uint8_t seat = 0, colour = 0, column = 0, row = 0;
    uint16_t seconds = 0;
};
BoardStone ReadBoardStone(PayloadReader& r);
// A press on the small-game button or the message box under the mouse goes to it (true).
bool PressBoardWidget(TB_SGameMsgForm& box, uint32_t shift, int32_t x, int32_t y);
// An 8-bit picture of the board archive, keyed on 0; null (logged) when missing.
class Tqo_MrgFile;
std::unique_ptr<Tqo_Mem8bit> LoadBoardPicture(Tqo_MrgFile& archive, const char* name);
// The names and portraits of a lobby board's two sides: the own from the player list,
// the other seat's when the list holds it, else "对方" and no portrait.
struct BoardPlayers {
    ByteString OwnName, OtherName;
    std::unique_ptr<Tqo_Mem8bit> OwnPortrait, OtherPortrait;
};
BoardPlayers LoadBoardPlayers(const std::array<int32_t, 2>& seatIds, uint8_t ownSeat);
// One side's panel: the panel background, the texts of the items before the portrait
// item in white, "F_status" at the name and the portrait at the portrait item.
void DrawBoardPanel(Tqo_PlainPic& work, const GoPanelItem* items, std::size_t portraitItem, int32_t panelY,
                    const Tqo_Mem8bit* background, const Tqo_Mem8bit* status, const Tqo_Mem8bit* portrait);
// Leaving a lobby board: the replay answer 3 for the table, then the lobby's leave.
void SendBoardTableLeave(uint8_t table);

// What the two lobby boards (Go, five in a row) share: the table's settings, the message box
// and its questions, the turn label, the last-move marker, leaving, the panels' hover flags
// and the note of a player who left.
class LobbyBoard : public SmallGame {
public:
    // The answer (OK or not) to the box's question of `tag`.
    virtual void OnAnswer(int32_t ok, uint32_t tag) = 0;
    // The name on the own (0) or the opponent's (1) panel.
    virtual const ByteString& SideName(int side) const = 0;
    // 184/198 for this board: a player left (reason 1 lacks chips, 2 left); then leave.
    void PlayerLeft(int32_t id, uint8_t reason);
    // The note of a player leaving, also when no table exists.
    static ByteString PlayerLeftText(const LobbyBoard* table, int32_t id, uint8_t reason);

    bool endRequested = false;

    // ---- state (read by tests) ----
    uint8_t table = 0, chipKind = 0, ownSeat = 0, ownColour = 1, playing = 0;
    std::array<int32_t, 2> seatIds{};
    TB_SGameMsgForm box;
    TB_SGameLabel turnLabel;
    bool markerShown = false;
    int32_t markerX = 0, markerY = 0;
    // Per panel: the mouse over the portrait, over the points (set after each frame).
    std::array<std::array<bool, 2>, 2> hover{};

protected:
    // Takes the table number, the seats and the chip kind from the lobby's settings.
    LobbyBoard();
    void Ask(const ByteString& text, uint8_t style, uint32_t tag);
    // The replay answer 3 and the lobby's leave; the host frees the table afterwards.
    void Leave();
    // Inside the host's own call the host frees the table after the call returns.
    void EndIfLeft();
    // A hover button (86 x 48) at (705, y), its picture by the display type.
    std::unique_ptr<TB_SGameBtn> MakeButton(Tqo_MrgFile* archive, const char* plain, const char* simple, uint16_t y,
                                            std::function<void()> click);
    // The blinking "该你啦" at (x, y), hidden.
    void SetUpTurnLabel(uint16_t x, uint16_t y);
};

class TB_GoGame final : public LobbyBoard {
public:
    static constexpr int32_t kSize = 19;
    enum Reason : uint8_t { kNone = 0, kResigned, kDraw, kPassed, kStop, kAgain, kTimeOut, kStones181 };

    TB_GoGame();
    ~TB_GoGame() override;

    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    // One code-184 message of sub-codes 100-106, the reader just after the sub-code. A
    // message that leaves the table sets endRequested; the caller then ends the game.
    void HandleMessage(uint8_t sub, PayloadReader& r);
    const ByteString& SideName(int side) const override { return panels.at(static_cast<std::size_t>(side))[0].Text; }

    void NewGame(uint8_t first, int32_t points0, int32_t points1);
    void StonePlaced(uint8_t seat, uint8_t colour, uint8_t column, uint8_t row);
    void SetClock(uint8_t seat, uint16_t seconds);
    void Passed(uint8_t seat);
    void GameEvent(uint8_t seat, uint8_t kind, uint8_t answer);
    void GameOver();
    void SetKoPoint(PayloadReader& r);
    void OnAnswer(int32_t ok, uint32_t tag) override;
    void AskResign();
    void AskDraw();
    void AskPass();
    void AskStop();
    void UpdateClocks();

    bool OwnTurn() const { return toMove[ownSeat] != 0; }
    static ByteString ClockText(int32_t remainingMs);
    uint8_t& Cell(int32_t column, int32_t row);
    // The first cell (columns outer, rows inner) whose rectangle holds (x, y).
    bool CellAt(int32_t x, int32_t y, int32_t& column, int32_t& row, bool emptyOnly) const;

    // ---- state (read by tests) ----
    uint8_t drawOffers = 0, stopRequests = 0;
    uint8_t periodMinutes = 0;
    std::array<int32_t, 2> captures{}, movesLeft{};
    std::array<uint8_t, 2> reason{}, toMove{};
    std::array<int32_t, 2> remainingMs{};
    std::array<uint32_t, 2> lastUpdate{};
    std::array<uint8_t, kSize * kSize> cells{};
    uint8_t koFlag = 0, koColumn = 0, koRow = 0;
    std::array<std::array<GoPanelItem, 7>, 2> panels;
    std::unique_ptr<TB_SGameBtn> resignButton, drawButton, passButton, stopButton;

private:
    void PressBoard(uint32_t shift, int32_t x, int32_t y);
    void SetTurn(uint8_t seat);
    void CountMove(uint8_t seat);
    void SendControl(uint8_t kind, uint8_t answer);
    void LayoutPanels();
    void LoadPlayers();
    void SetCapturesTexts();
    void LoadPictures();
    void DrawPanels(Tqo_PlainPic& work);
    void DrawTips(Tqo_PlainPic& work);
    void CentreOn(int32_t column, int32_t row, int32_t& x, int32_t& y) const;

    struct Pictures;
    std::unique_ptr<Pictures> pics_;
};

}  // namespace qc
