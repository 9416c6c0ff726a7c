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
    // A new game: who moves first (1 the first seat, 2 the second) and the seats' points.
    virtual void NewGame(uint8_t first, int32_t points0, int32_t points1) = 0;
    virtual void StonePlaced(uint8_t seat, uint8_t colour, uint8_t column, uint8_t row) = 0;
    // The seconds a seat has used, as a confirmed stone reports them.
    virtual void StoneTimeUsed(uint8_t seat, uint16_t seconds) = 0;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void AskResign();
    void AskDraw();
    // The note of a player leaving, also when no table exists.
    static ByteString PlayerLeftText(const LobbyBoard* table, int32_t id, uint8_t reason);

    bool endRequested = false;

    // ---- state (read by tests) ----
    uint8_t table = 0, chipKind = 0, ownSeat = 0, ownColour = 1, playing = 0, drawOffers = 0;
    // Per seat the board's reason code of the game's end or of the offer asked.
    std::array<uint8_t, 2> reason{};
    std::array<int32_t, 2> seatIds{};
    TB_SGameMsgForm box;
    TB_SGameLabel turnLabel;
    // The last-move marker ("BWSel", 24 x 24), hidden until the first stone.
    std::unique_ptr<TB_SGameImage> marker;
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
    // The marker from the board archive (none without it: the picture stays empty).
    void MakeMarker(Tqo_MrgFile* archive);
    void PlaceMarker(int32_t x, int32_t y);
    // A hover button (86 x 48) at (705, y), its picture by the display type.
    std::unique_ptr<TB_SGameBtn> MakeButton(Tqo_MrgFile* archive, const char* plain, const char* simple, uint16_t y,
                                            std::function<void()> click);
    // The blinking "该你啦" at (x, y), hidden.
    void SetUpTurnLabel(uint16_t x, uint16_t y);
    // A press of the left button on the board, after the box and the buttons.
    virtual void PressBoard(uint32_t shift, int32_t x, int32_t y) = 0;
    // The play stops (timers too, where the board has them).
    virtual void StopPlay() { playing = 0; }
    // The new-game record (first mover, two LE32 points) and a confirmed stone.
    void ReadNewGame(PayloadReader& r);
    // The question of a request allowed three times a game, or the note that the three are
    // used (`used` requests so far).
    void AskLimited(uint8_t used, const char* spent, const char* question, uint32_t tag);
    void ReadStone(PayloadReader& r);
    // The own colour by the first mover (1 or 2); the seat to move first, or -1.
    int32_t TakeFirstMover(uint8_t first);
    // The two panels' points texts, the own side first.
    void ShowPoints(ByteString& own, ByteString& other, int32_t points0, int32_t points1) const;
    // The sides' names and portraits, the own side first.
    void TakePlayers(ByteString& ownName, ByteString& otherName, std::array<std::unique_ptr<Tqo_Mem8bit>, 2>& portraits);
    // The other seat's draw (or stop) event: its answer to the own offer `pending`, or its
    // own offer, asked with `question` under `tag`.
    void OfferEvent(uint8_t seat, uint8_t pending, uint8_t answer, const char* question, uint32_t tag);
    // The hover tips over the portraits (item `portraitItem`) and points (item 2) of the two
    // panels, then the hover flags for the next frame.
    void DrawPanelTips(Tqo_PlainPic& work, const std::array<const GoPanelItem*, 2>& panels, std::size_t portraitItem);
    void UpdatePanelHover(const std::array<const GoPanelItem*, 2>& panels, std::size_t portraitItem, int32_t mouseX,
                          int32_t mouseY);
};

class TB_GoGame final : public LobbyBoard {
public:
    static constexpr int32_t kSize = 19;
    enum Reason : uint8_t { kNone = 0, kResigned, kDraw, kPassed, kStop, kAgain, kTimeOut, kStones181 };

    TB_GoGame();
    ~TB_GoGame() override;

    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;

    // One code-184 message of sub-codes 100-106, the reader just after the sub-code. A
    // message that leaves the table sets endRequested; the caller then ends the game.
    void HandleMessage(uint8_t sub, PayloadReader& r);
    const ByteString& SideName(int side) const override { return panels.at(static_cast<std::size_t>(side))[0].Text; }

    void NewGame(uint8_t first, int32_t points0, int32_t points1) override;
    void StonePlaced(uint8_t seat, uint8_t colour, uint8_t column, uint8_t row) override;
    void StoneTimeUsed(uint8_t seat, uint16_t seconds) override { SetClock(seat, seconds); }
    void SetClock(uint8_t seat, uint16_t seconds);
    void Passed(uint8_t seat);
    void GameEvent(uint8_t seat, uint8_t kind, uint8_t answer);
    void GameOver();
    void SetKoPoint(PayloadReader& r);
    void OnAnswer(int32_t ok, uint32_t tag) override;
    void AskPass();
    void AskStop();
    void UpdateClocks();

    bool OwnTurn() const { return toMove[ownSeat] != 0; }
    static ByteString ClockText(int32_t remainingMs);
    uint8_t& Cell(int32_t column, int32_t row);
    // The first cell (columns outer, rows inner) whose rectangle holds (x, y).
    bool CellAt(int32_t x, int32_t y, int32_t& column, int32_t& row, bool emptyOnly) const;

    // ---- state (read by tests) ----
    uint8_t stopRequests = 0;
    uint8_t periodMinutes = 0;
    std::array<int32_t, 2> captures{}, movesLeft{};
    std::array<uint8_t, 2> toMove{};
    std::array<int32_t, 2> remainingMs{};
    std::array<uint32_t, 2> lastUpdate{};
    std::array<uint8_t, kSize * kSize> cells{};
    uint8_t koFlag = 0, koColumn = 0, koRow = 0;
    std::array<std::array<GoPanelItem, 7>, 2> panels;
    std::unique_ptr<TB_SGameBtn> resignButton, drawButton, passButton, stopButton;

private:
    void PressBoard(uint32_t shift, int32_t x, int32_t y) override;
    void SetTurn(uint8_t seat);
    void CountMove(uint8_t seat);
    void SendControl(uint8_t kind, uint8_t answer);
    void LayoutPanels();
    void SetCapturesTexts();
    void LoadPictures();
    void DrawPanels(Tqo_PlainPic& work);
    void CentreOn(int32_t column, int32_t row, int32_t& x, int32_t& y) const;

    struct Pictures;
    std::unique_ptr<Pictures> pics_;
};

}  // namespace qc
