// The chess-mahjong table (mini-game kind 55): four seats, the own one always seat 1, a
// wall of 32 face-down pieces, four pieces in a hand and a fifth taken or drawn. The
// server deals, names the mover and settles wins; the table keeps what it sends, answers
// every discard, claims a win as soon as the own five pieces make one, and sends the own
// moves. The drawing (pictures, buttons, countdown, score window, emotes, leave box) lives in
// lix_chessmj_draw.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "core/services/small_game_service.h"
#include "games/tables/chess_mj_rules.h"
#include "games/tables/lix_game_panels.h"

namespace qc {

struct ChessMjRect {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Holds(int32_t x, int32_t y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
};

struct ChessMjSeat {
    int32_t Id = 0;
    ByteString Chips;
    int32_t Portrait = 0;  // 0 none, else 1-18
    ByteString Name;
    ChessMjHand Hand{};
    uint8_t Fifth = 0;  // own seat: the fifth piece; others: a fifth piece is held
    std::array<ChessMjRect, 5> Places{};  // hand places 1-4, then the fifth place
    uint8_t Emote = 0;                    // the last emote shown at the seat
    SeatHover Hover;
};

// The score window over the board: the win and discard marks (or the drawn-game mark),
// the winner's and the discarder's names as its lines, the scoring patterns and the total,
// its again and over buttons and its 15 s countdown, which stops the game.
class TLix_ScoreForm final : public TLix_MsgForm {
public:
    void DrawPanel() override;
    void Draw(Tqo_MenuHandler& handler) override;

    uint8_t Kind = 0;  // 1 self-drawn win, 2 win on a discard, 3 drawn deal
    std::vector<ByteString> Patterns;
    ByteString Total;
    uint32_t Shown = 0;  // when it opened
    std::unique_ptr<Tqo_Mem8bit> WinPicture, GunPicture, DrawnPicture;
    std::unique_ptr<TLix_Num> Countdown;
};

// The portrait of a base figure code: 1-4 -> 1-4, 11-14 -> 10-13, 128-132 -> 5-9,
// 138-142 -> 14-18, any other code as it is.
int32_t ChessMjPortrait(int32_t figure);
// The scoring patterns of a mask (bit 0 first).
std::vector<ByteString> ChessMjPatternTexts(uint8_t mask);

class TLix_ChessMJ final : public SmallGame {
public:
    static constexpr int32_t X = 265, Y = 0;

    TLix_ChessMJ();
    ~TLix_ChessMJ() override;

    // The host's per-tick step and frame; both run Tick, and either ends the game when
    // a button or a countdown asked for it.
    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseMove(uint32_t shift, int32_t x, int32_t y) override;

    // One code-184 message (186-197), the reader after the sub-code. A message that ends
    // the table sets endRequested; the caller ends the game after this returns.
    void HandleMessage(uint8_t sub, PayloadReader& r);
    bool endRequested = false;
    // The server told the player to leave: after the end the table-game leave goes out.
    bool leaveAfterEnd = false;

    // The per-frame step: the dealing, the countdowns.
    void Tick();

    // The own moves and the panels' events.
    void TakeDiscard();
    void DrawFromWall();
    void Discard(uint8_t place);
    void AutoMove();
    void AskLeave();
    void ConfirmLeave();
    void CancelLeave();
    void PlayAgain();
    void StopPlaying();
    void SendEmote(uint8_t emote);
    // The end of the shuffle: the wall of 32 starts to be dealt.
    void StartDealing();

    // The seat 1-4 holding the player, -1 when none.
    int32_t SeatOfPlayer(int32_t id) const;

    // ---- state (read by the panels and tests) ----
    std::array<ChessMjSeat, 5> seats{};  // 1-4
    uint8_t state = 0;
    int32_t dealerSeat = 0;
    uint8_t table = 0;
    bool myTurn = false, drewFromWall = false, claimSent = false;
    uint8_t selectedPlace = 0, arrowSeat = 0, discardingSeat = 0;
    bool largeDiscardShown = false;
    uint32_t timeStamp = 0;
    int32_t turnSeconds = 0;
    ChessMjPile pile;
    int32_t lastDiscard = 0;
    uint8_t wallCount = 16;
    uint8_t raisedPlace = 0;  // 0 none, 1-5
    uint8_t currency = 0;
    int32_t baseStake = 0, stakePerPoint = 0;
    uint8_t winnerSeat = 0, discarderSeat = 0;
    // The leave confirmation ("F_Confirm" with its yes and no) and the score window.
    TLix_MsgForm confirm;
    TLix_ScoreForm score;
    // The take, draw and leave buttons; the leave box's yes and no; the score window's
    // again and over.
    std::array<std::unique_ptr<TB_SGameBtn>, 3> buttons;
    std::unique_ptr<TB_SGameBtn> yesButton, noButton, againButton, overButton;
    // The turn countdown.
    bool countdownRunning = false;
    uint32_t countdownStart = 0;
    int32_t countdownSeconds = 0;
    // The shuffle (its end starts the dealing), the turn arrows of seats 1-4 and the
    // winner's and the discarder's marks, which play until the next deal.
    std::unique_ptr<TLix_Ani> shuffleAni, winAni, gunAni;
    std::array<std::unique_ptr<TLix_Ani>, 5> arrowAnis;
    std::unique_ptr<TLix_Feeling> feeling;

private:
    struct Pictures;
    void LoadPictures();
    void MakeButtons();
    // The turn arrow of `seat` and the result marks, at their spots by the seats' heads.
    void PlayArrow(uint8_t seat);
    void PlayMarks(uint8_t winner, uint8_t discarder);
    // Ends the game once an own action asked for it, as the last step of a host call.
    void EndIfLeft();
    void DrawPieces(Tqo_PlainPic& work);
    void DrawPanels(Tqo_PlainPic& work, uint32_t now);
    std::unique_ptr<Pictures> pics_;

    void ResetDeal();
    void LayoutHands();
    void SortHand(int32_t seat);
    void Send184(uint8_t action);
    void StartCountdown();
    void ShowScore(uint8_t kind, int32_t points, uint8_t mask);
    void SetSeats(PayloadReader& r);
    void HandleNotice(PayloadReader& r);
    void ReceivePiece(uint8_t piece);
    void HandleDiscard(PayloadReader& r);
    void ShowResult(PayloadReader& r);
    void RevealHands(PayloadReader& r);
};

}  // namespace qc
