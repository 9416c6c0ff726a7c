// TB_GoBang: the five-in-a-row table of the game-table lobby (mini-game kind 39). It plays on
// the Go table's board with a move timer per seat; unlike Go the client finds the winning
// row itself after every stone, reports its own win and makes the five stones blink. The
// server confirms the moves, names the winner and handles resigning, draws and leaving.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "core/services/small_game_service.h"
#include "games/board/tb_gogame.h"
#include "ui/b_sgame.h"

namespace qc {

class TB_GoBang final : public LobbyBoard {
public:
    static constexpr int32_t kSize = 19;
    enum Reason : uint8_t { kNone = 0, kResigned, kDraw, kAgain, kTimeOut };
    static constexpr uint32_t kWinDelayMs = 3000;

    TB_GoBang();
    ~TB_GoBang() override;

    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;

    // One code-184 message of sub-codes 110-114, the reader just after the sub-code. A
    // message that leaves the table sets endRequested; the caller then ends the game.
    void HandleMessage(uint8_t sub, PayloadReader& r);
    const ByteString& SideName(int side) const override { return panels.at(static_cast<std::size_t>(side))[0].Text; }

    void NewGame(uint8_t first, int32_t points0, int32_t points1) override;
    void StonePlaced(uint8_t seat, uint8_t colour, uint8_t column, uint8_t row) override;
    void StoneTimeUsed(uint8_t seat, uint16_t seconds) override { SetTimeUsed(seat, seconds); }
    void SetTimeUsed(uint8_t seat, uint16_t seconds);
    void Won(uint8_t seat);
    void GameEvent(uint8_t seat, uint8_t kind, uint8_t answer);
    void GameOver();
    void OnAnswer(int32_t ok, uint32_t tag) override;
    // Timers, blinking stones and the win delay: the first steps of each frame.
    void RunTimers();

    bool OwnTurn() const { return moveTimers[ownSeat].Running; }
    bool StoneShown(int32_t column, int32_t row) const;
    // "剩余" with the seconds field of the seat's timer and "秒".
    ByteString TimeLeftText(uint8_t seat) const;

    // ---- state (read by tests) ----
    uint8_t moveSeconds = 0;
    std::array<int32_t, 2> movesMade{};
    std::array<TB_Timer, 2> moveTimers;
    bool winDelay = false;
    uint32_t winDelayStart = 0;
    uint8_t winnerSeat = 0;
    std::array<uint8_t, kLobbyBoardCells> cells{};
    std::array<uint8_t, kLobbyBoardCells> shown{};
    std::array<std::array<GoPanelItem, 6>, 2> panels;
    std::unique_ptr<TB_SGameBtn> resignButton, drawButton;

private:
    // A blinking stone: its timer is tagged column x 100 + row; a free slot is reused.
    struct BlinkSlot {
        bool used = false, ended = false;
        TB_Timer timer;
    };

    void PressBoard(uint32_t shift, int32_t x, int32_t y) override;
    void StopPlay() override { SetPlaying(false); }
    void SetTurn(uint8_t seat);
    void SetPlaying(bool on);
    void CountMove(uint8_t seat);
    void MoveTimeOut(int32_t seat);
    int32_t FindFiveAndBlink(int32_t column, int32_t row, uint8_t colour);
    void UpdateBlink();
    void CheckWinDelay();
    void SendControl(uint8_t kind, uint8_t answer);
    void LayoutPanels();
    void DrawPanels(Tqo_PlainPic& work);
    uint8_t& Cell(int32_t column, int32_t row);

    std::vector<BlinkSlot> blinks_;
    struct Pictures;
    std::unique_ptr<Pictures> pics_;
};

}  // namespace qc
