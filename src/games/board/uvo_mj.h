// TUVO_Mj: the four-seat mahjong table of the game-table lobby (mini-game kind 38). The
// server deals, decides turns and settles the score through code-184 messages (51-65);
// the table keeps the own hand, shows everybody's exposed tiles and the discards, offers
// the claims the rules allow and sends the player's actions as code-152 requests.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "core/services/small_game_service.h"
#include "engine/picture/mem8bit.h"
#include "engine/util/uvo_time.h"
#include "games/board/mj_rules.h"

namespace qc {

// Whether (x, y) lies in the box from (l, t) up to, not including, (r, b).
inline bool InsideBox(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) {
    return x >= l && x < r && y >= t && y < b;
}


class Tqo_MrgFile;

struct MjSeatRecord {
    int32_t playerId = 0;
    ByteString name;
    int32_t score = 0;
    int32_t handChange = 0;
    uint8_t portrait = 1;
    uint32_t blinkStamp = 0;
    uint8_t blinkFrame = 0;
};

// The screen position (1 bottom/own, 2 right, 3 top, 4 left) of table seat `seat`.
int32_t MjPositionOfSeat(int32_t seat, int32_t ownSeat);
// The portrait (1-9) of a player's body kind.
uint8_t MjPortraitOfBody(int32_t body);

class TUVO_Mj final : public SmallGame {
public:
    enum State : uint8_t { kPlay = 0, kStart = 1, kResult = 2 };

    TUVO_Mj();
    ~TUVO_Mj() override;

    void Draw(Tqo_PlainPic& work, int32_t x, int32_t y) override;
    void MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseUp(int32_t button, uint32_t shift, int32_t x, int32_t y) override;
    void MouseMove(uint32_t shift, int32_t x, int32_t y) override;

    // One code-184 message, the reader just after the sub-code. A message that ends the
    // table sets endRequested; the caller then ends the game through the host.
    void HandleMessage(uint8_t sub, PayloadReader& r);
    bool endRequested = false;

    // ---- state (read by tests) ----
    uint8_t state = kStart;
    uint8_t ownSeat = 1;
    int32_t dealerId = 0;
    uint8_t dealerSeat = 0;
    uint8_t turnSeat = 0;
    uint8_t table = 0;
    uint8_t secondsPerMove = 0;
    std::vector<int32_t> seatIds;  // table seats 1-4
    std::array<int32_t, 4> seatScores{}, seatChanges{};
    MjHandState own;
    // By screen position 1-4 (index 0 unused).
    std::array<std::vector<uint8_t>, 5> exposed, concealedKongs, hands;
    std::array<MjSeatRecord, 5> seats;
    uint8_t tilesLeft = 70;
    uint8_t secondsLeft = 0;
    bool kongPending = false;
    std::vector<int32_t> chowPicks;  // hand indexes in the order chosen
    std::array<bool, 17> raised{};
    uint8_t actionPicture = 255;
    int32_t actionPosition = 1;
    std::array<uint8_t, 3> dice{};
    bool diceRolling = true;
    bool startClicked = false;
    int32_t startCounter = 0;
    bool nextHandRequested = false;
    uint8_t resultPage = 0;
    bool upPressed = false, downPressed = false;
    int32_t pointerX = 0, pointerY = 0;
    int32_t arrowFrame = 0;

    // Whether the own character owns the table (seat list entry 1).
    bool IsOwner() const;
    bool OwnTurn() const;
    // x of hand tile i and of the drawn tile.
    int32_t HandX(int32_t i) const;
    int32_t HandOffset() const;

private:
    void ResetCommon();
    void ResetTable();
    void ResetForNextHand();
    void BindSeats();
    void SyncRules();
    void Send(int64_t sub, const ByteString& payload);
    void SendDiscard(const ByteString& tiles);
    void RequestNextHand();
    void ClearOffersAfterMeld();
    void ClearAllOffers();
    void MergeIntoHand(const std::vector<uint8_t>& tiles);
    bool RemoveFromHand(uint8_t tile);
    void RemoveFromPile(uint8_t tile);
    void StorePile(uint8_t tile);
    void Offers(int32_t mode);
    void Win();
    void DeclareFlowers();
    void LogLine(const ByteString& text);

    void OnDeal(PayloadReader& r);
    void OnFlowers(PayloadReader& r);
    void OnResult(PayloadReader& r);
    void OnKong(PayloadReader& r, bool concealed);
    void OnPong(PayloadReader& r);
    void OnDraw(PayloadReader& r);
    void OnDiscarded(PayloadReader& r);
    void OnChowMade(PayloadReader& r);
    void OnFlowerReplaced(PayloadReader& r);

    void ClickPlay();
    void ClickResult();
    bool HandTileAt(int32_t& index) const;

    void LoadPictures();
    void DrawStartScreen(Tqo_PlainPic& work);
    void DrawHands(Tqo_PlainPic& work);
    void DrawDiscards(Tqo_PlainPic& work);
    void DrawSeats(Tqo_PlainPic& work, bool result);
    void DrawButtonBar(Tqo_PlainPic& work);
    void DrawResultPanel(Tqo_PlainPic& work);
    void DrawRevealedHands(Tqo_PlainPic& work);
    void DrawTile(Tqo_PlainPic& work, int32_t x, int32_t y, uint8_t code, int32_t position);
    void DrawRow(Tqo_PlainPic& work, int32_t position, const std::vector<uint8_t>& tiles, bool revealed);

    std::unique_ptr<UVOTime> startWatch_, turnWatch_;
    struct Pictures;
    std::unique_ptr<Pictures> pics_;
};

}  // namespace qc
