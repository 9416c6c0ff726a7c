// The four-player card game's table (mini-game kind 56): seat 1 is always the own
// character, thirteen cards a hand. The server deals, names the mover and settles every
// play; the table checks the own plays with the card rules, sends plays, passes, emotes
// and the leave, and acknowledges every play the server announces. The table's pictures
// and its panels (buttons, countdowns, banners, score window, emotes, leave box) are drawn
// by the table-game panels; this unit holds the play.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "core/services/small_game_service.h"
#include "games/tables/lix_game_panels.h"

namespace qc {

struct PokerSeat {
    int32_t Id = 0;
    ByteString Score;
    int32_t Head = 0;  // 0 none
    ByteString Name;
    std::array<uint8_t, 13> Cards{};
    std::array<bool, 13> Selected{};
    std::array<uint8_t, 5> LastPlayed{};
    uint8_t LastPlayedCount = 0;
    uint8_t InHand = 13;
    uint8_t Emote = 0;  // the last bubble shown (9 the pass marker)
    SeatHover Hover;
};

// What the score window shows of a game's end.
struct PokerScoreBoard {
    bool Visible = false;
    uint32_t Shown = 0;
    std::array<ByteString, 8> Lines;
    std::array<ByteString, 4> Right;
    std::array<int32_t, 4> Marks{};  // 1-3: the losers' marks
};

// How often the multiplier halves before it reaches 1 (0 for 0 or 1).
int32_t PokerMarkCount(uint8_t multiplier);

class TLix_Poker final : public SmallGame {
public:
    static constexpr int32_t X = 265, Y = 0;

    TLix_Poker();
    ~TLix_Poker() override;

    void Run(int32_t x, int32_t y) override;
    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;

    // One code-184 message (199-206), the reader after the sub-code. A message that ends
    // the table sets endRequested; the caller ends the game after this returns.
    void HandleMessage(uint8_t sub, PayloadReader& r);
    bool endRequested = false;

    void Step();
    // Ends the game through the host once the table has been left (the leave confirmed,
    // the scores left): only while this is the host's running game. True when it ended.
    bool EndIfLeft();
    // The buttons' and panels' events.
    void PlaySelected();
    void Pass();
    void UndoSelection();
    void AskLeave();
    void ConfirmLeave();
    void HideLeaveBox();
    void TurnTimeout();
    void SendEmote(uint8_t emote);
    void PlayAgain();
    void Over();
    // The shuffle animation has played.
    void ShuffleEnded();

    int32_t SeatOf(int32_t id) const;

    // ---- state (read by the panels and tests) ----
    std::array<PokerSeat, 5> seats{};  // 1-4
    uint8_t state = 0;
    int32_t startSeat = 1;
    uint8_t table = 0;
    bool ownTurn = false;
    uint32_t timeStamp = 0;
    int32_t turnTime = 0;
    bool showLastPlay = false;
    int32_t leaderId = 0;
    int32_t pile = 52;
    uint8_t currency = 0;
    int32_t stake = 0;
    bool dealDonePending = true;
    uint8_t tableOrder = 0, tableSuit = 0, tableKind = 0;
    int32_t flippedCard = 0;
    int32_t arrowSeat = 0;
    int32_t lastPlaySeat = 0;
    int32_t winnerSeat = 0;
    uint8_t banner = 0;  // 0 none, 5 four of a kind, 6 straight flush
    bool confirmShown = false;
    PokerScoreBoard score;
    bool countdownRunning = false;
    uint32_t countdownStart = 0;
    uint32_t shuffleEnd = 0;  // the shuffle animation's end (0: not running)
    // The four-of-a-kind or straight-flush banner moving left: large or small, its x and
    // the x it stops past.
    bool bannerLarge = false;
    int32_t bannerX = 0, bannerStopX = 0;
    std::unique_ptr<TLix_Feeling> feeling;
    // The table's buttons click late: the press is kept and its event runs on the first
    // step more than 250 ms after it.
    std::function<void()> pendingClick;
    uint32_t pendingAt = 0;

private:
    struct Pictures;
    void LoadPictures();
    void DrawSeatCards(Tqo_PlainPic& work, uint32_t now);
    void DrawPanels(Tqo_PlainPic& work, uint32_t now);
    void DrawHints(Tqo_PlainPic& work);
    void DrawDebugLines(Tqo_PlainPic& work);
    std::unique_ptr<Pictures> pics_;

    void ResetRound();
    void Send190(std::initializer_list<uint8_t> bytes);
    void ReceiveSeating(PayloadReader& r);
    void ReceiveDeal(PayloadReader& r);
    void ReceiveTurn(PayloadReader& r);
    void ReceivePlay(PayloadReader& r);
    void ReceiveGameOver(PayloadReader& r);
};

}  // namespace qc
