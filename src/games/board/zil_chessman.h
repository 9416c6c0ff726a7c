// Tzil_ChessMan: the Chinese chess table of the game-table lobby (mini-game kind 37). The
// board and its rules are Tzil_ChessBoard; this is the table around them: the clocks, the
// draw offer, the next-game question, the results, the server's 184 messages (70-78) and
// the own moves and check announcements sent with code 152. Each client sees its own
// pieces at the bottom; points on the wire are in the first player's view.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "engine/util/stopwatch.h"
#include "core/services/small_game_service.h"
#include "games/board/xq_rules.h"
#include "ui/b_sgame.h"

namespace qc {

class Tzil_ChessMan final : public SmallGame, public Tzil_ChessBoard {
public:
    Tzil_ChessMan();
    ~Tzil_ChessMan() override;

    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseMove(uint32_t shift, int32_t x, int32_t y) override;

    // One code-184 message of sub-codes 70-78, the reader just after the sub-code. A
    // message that leaves the table sets endRequested; the caller then ends the game.
    void HandleMessage(uint8_t sub, PayloadReader& r);
    void NewGame(int32_t firstMoverId, int32_t value1, int32_t value2);
    void OpponentMoved(PayloadReader& r);
    void PlayerLeft(int32_t id, uint8_t reason);
    static ByteString PlayerLeftText(const Tzil_ChessMan* game, int32_t id, uint8_t reason);

    // Minutes, "分", seconds, "秒" of what is left of `limitMinutes` after `usedMs`.
    static ByteString FormatClock(int64_t usedMs, int32_t limitMinutes);
    ByteString FormatRunningClock(uint32_t start);
    // A point as sent or read: mirrored for the second player.
    uint8_t WirePoint(int32_t p) const { return FirstPlayer ? static_cast<uint8_t>(p) : MirrorPoint(p); }

    bool endRequested = false;

    // ---- state (read by tests) ----
    uint8_t table = 0, limitMinutes = 0;
    ByteString ownName, opponentName;
    uint8_t ownTurn = 0;
    uint32_t ownStart = 0, opponentStart = 0;
    uint8_t expired = 0;
    ByteString stoppedClock;
    uint8_t ownCount = 0, opponentCount = 0;
    uint8_t drawOffered = 0, nextGameAsked = 0, inCheck = 0, gameLost = 0;
    uint8_t resultReceived = 0;
    uint32_t resultTick = 0;
    int32_t resultPlayer = 0;
    uint8_t resultReason = 0;
    std::array<uint8_t, 8> notices{};  // own reasons 1-4, then the opponent's
    uint8_t drawAccepted = 0, drawRefused = 0;
    uint32_t drawAnswerTick = 0;
    int32_t ownStake = 0, opponentStake = 0;
    uint8_t drawPressed = 0, drawHovered = 0, resignPressed = 0, resignHovered = 0;
    // The mouse over the own avatar, the opponent's, the own stake strip, the opponent's.
    std::array<bool, 4> panelHover{};
    TB_SGameMsgForm box;  // freed with the table

private:
    void Leave();
    void EndIfLeft();
    // 61 (the table alone), 62, 63 and 65 (the table and the answer byte).
    void Send(int64_t sub, const ByteString& fields);
    void LoadPanels();
    void LoadPictures();
    void Press(uint32_t shift, int32_t x, int32_t y);
    void DrawText(Tqo_PlainPic& work, int32_t x, int32_t y, const ByteString& text, uint16_t colour, bool large,
                  int32_t width, bool outlined);
    ByteString NoticeText() const;

    struct Pictures;
    std::unique_ptr<Pictures> pics_;
    int32_t mouseX_ = 0, mouseY_ = 0;
    // The turn text's 500 ms period: shown while a period runs, left out in the frame that
    // closes it.
    TvyTime turnTimer_;
};

}  // namespace qc
