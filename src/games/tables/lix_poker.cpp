/*
 * Keeps the play of the card table: server messages set its state, the clock moves it on and
 * presses send requests. HandleMessage takes the messages, Step does the timed work from both Run
 * and Draw, and MouseDown stores button presses for Step to run later. A round goes through state
 * 1 (shuffle), 5 (flipped card), 2 (deal), 3 (play) and 4 (scores); messages set 1, 5, 3 and 4,
 * while Step turns 5 into 2. The own hand shrinks when the server announces a play, not when the
 * play is sent. Leaving sets endRequested, which EndIfLeft acts on once the step is done.
 */
#include "games/tables/lix_poker.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "games/tables/card_rules.h"
#include "games/tables/lix_chessmj.h"
#include "games/tables/lix_game_panels.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "engine/texts/game_texts.h"

namespace qc {
namespace {

struct PokerPlace {
    int32_t x, y;
};
// Indexed by seat, with entry 0 a filler. MouseDown reads entry 1 to find the own cards, while the
// drawing takes its places from TableSeatHead, so the two must agree for a press to hit the card
// under it.
constexpr std::array<PokerPlace, 5> kPokerSeatPos{{{0, 0}, {83, 383}, {453, 320}, {381, 11}, {9, 39}}};

// Without a message sender the request is dropped silently, and the callers still make their local
// state changes.
void SendPoker(uint8_t sub, const ByteString& payload) {
    if (MsgSender()) SendMiscRequest(*MsgSender(), sub, payload);
}

int32_t PokerOwnId() { return OwnRole() != nullptr ? OwnRole()->CharacterId : 0; }

const Tqo_Player* PokerPlayer(int32_t id) { return PlayerManager() != nullptr ? PlayerManager()->Find(id) : nullptr; }

// Pads on the left to 12 characters so that the amounts line up at their right end: '+' and 250
// give eight spaces and "+250". The longest int32 with its sign also takes 12 characters and fits
// the buffer.
ByteString PokerRightText(char sign, int32_t amount) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%12s", (std::string(1, sign) + std::to_string(amount)).c_str());
    return buf;
}

}  // namespace

int32_t PokerMarkCount(uint8_t multiplier) {
    int32_t n = 0;
    // Integer halving rounds down: 8 goes 4, 2, 1 and gives 3, while 6 goes 3, 1 and gives 2.
    for (uint32_t m = multiplier; m > 1; m /= 2) ++n;
    return n;
}

// Clears what belongs to one round. The seats' ids, names and scores, the stake, the turn time and
// startSeat stay, because a new round at the same table still needs them.
void TLix_Poker::ResetRound() {
    pile = 52;
    state = 0;
    dealDonePending = true;
    tableKind = tableOrder = tableSuit = 0;
    arrowSeat = 0;
    winnerSeat = 0;
    banner = 0;
    leaderId = 0;
    ownTurn = false;
    for (size_t s = 1; s <= 4; ++s) {
        PokerSeat& seat = seats[s];
        seat.Cards = {};
        seat.Selected = {};
        seat.LastPlayed = {};
        seat.InHand = 13;
    }
}

// Returns 0 for an id not at the table; callers test for that before indexing, since seats[0] is a
// filler and no player.
int32_t TLix_Poker::SeatOf(int32_t id) const {
    for (int32_t s = 1; s <= 4; ++s)
        if (seats[static_cast<size_t>(s)].Id == id) return s;
    return 0;
}

// The table number goes first, then the action byte: 1 a play followed by its kind and cards, 2 a
// pass, 3 leaving, 4 or 5 the acknowledgement of an announced play.
void TLix_Poker::Send190(std::initializer_list<uint8_t> bytes) {
    ByteString payload(1, static_cast<char>(table));
    payload.append(bytes.begin(), bytes.end());
    SendPoker(190, payload);
}

void TLix_Poker::Run(int32_t, int32_t) {
    Step();
    EndIfLeft();
}

bool TLix_Poker::EndIfLeft() {
    // Checks that the host still runs this very game, so that a late call cannot end another one.
    // Draw stops at once when this returns true.
    if (!endRequested || !SceneCtrl() || SceneCtrl()->RunningSmallGame() != this) return false;
    SceneCtrl()->EndSmallGame();
    return true;
}

void TLix_Poker::Step() {
    const uint32_t now = TickNow();
    // The unsigned difference stays right when the tick counter wraps past zero.
    if (pendingClick && now - pendingAt > 250) {
        // The click is taken out and the member cleared before the call, so the event runs once
        // and a later press finds the slot free. A moved-from std::function has no specified
        // content, hence the explicit null.
        const std::function<void()> click = std::move(pendingClick);
        pendingClick = nullptr;
        click();
        if (endRequested) return;
    }
    switch (state) {
        case 1:
            // A wrap-proof test for "the end is reached": one millisecond early the difference is
            // 0xFFFFFFFF and fails, at the end it is 0 and passes.
            if (shuffleEnd != 0 && now - shuffleEnd < 0x80000000u) ShuffleEnded();
            break;
        case 2:
            // One card leaves the pile per step, so the speed of the deal follows how often Step
            // is called. At zero the server is told once, guarded by dealDonePending, and the
            // state stays 2 until message 200 with byte 2 starts the play.
            if (pile > 0) --pile;
            if (pile == 0 && dealDonePending) {
                SendPoker(189, ByteString{static_cast<char>(table), 2});
                dealDonePending = false;
            }
            break;
        case 3:
            // The countdown expires whoever's turn it is; only the own turn plays or passes.
            if (countdownRunning && now - countdownStart >= static_cast<uint32_t>(std::max(turnTime, 0)) * 1000u) {
                countdownRunning = false;
                TurnTimeout();
            }
            break;
        case 4:
            // Leaving the score window unanswered for 15 seconds counts as pressing the over
            // button.
            if (score.Visible && now - score.Shown >= 15000) Over();
            break;
        case 5:
            // The flipped card stays in view for three seconds before the deal begins. timeStamp
            // is shared with the last play's display below.
            if (now - timeStamp > 3000) state = 2;
            break;
        default: break;
    }
    if (showLastPlay && now - timeStamp > 1000) showLastPlay = false;
}

void TLix_Poker::ShuffleEnded() {
    shuffleEnd = 0;
    SendPoker(189, ByteString{static_cast<char>(table), 1});
}

void TLix_Poker::ReceiveSeating(PayloadReader& r) {
    // A record is 26 bytes: four ids (16), turn time (4), currency (1), stake (4) and table number
    // (1). If several arrive, the last one stands.
    while (r.Remaining() >= 26) {
        startSeat = 1;
        std::array<int32_t, 4> ids{};
        int32_t k = -1;
        for (int32_t i = 0; i < 4; ++i) {
            ids[static_cast<size_t>(i)] = r.Int32();
            if (k < 0 && ids[static_cast<size_t>(i)] == PokerOwnId()) k = i;
        }
        const int32_t time = r.Int32();
        const uint8_t kind = r.Byte();
        const int32_t amount = r.Int32();
        const uint8_t number = r.Byte();
        // Thrown before the record's values are stored, so the ids, stake and table number of the
        // previous record remain.
        if (time < 0 || amount < 0) throw RangeError();
        // A record without the own character is not expected; the seats then stay.
        if (k >= 0)
            for (int32_t s = 1; s <= 4; ++s) seats[static_cast<size_t>(s)].Id = ids[static_cast<size_t>((k + s - 1) % 4)];
        turnTime = time;
        currency = kind;
        stake = amount;
        table = number;
    }
    for (int32_t s = 1; s <= 4; ++s) {
        const Tqo_Player* p = PokerPlayer(seats[static_cast<size_t>(s)].Id);
        // The first player not found ends the loop, so that seat and those after it keep their
        // former portrait and name.
        if (p == nullptr) break;
        seats[static_cast<size_t>(s)].Head = ChessMjPortrait(p->BaseFigure);
        seats[static_cast<size_t>(s)].Name = p->GetName();
    }
}

void TLix_Poker::ReceiveDeal(PayloadReader& r) {
    shuffleEnd = 0;
    flippedCard = r.Byte();
    const int32_t rank = flippedCard >= 1 && flippedCard <= 52 ? CardRank(static_cast<uint8_t>(flippedCard)) : 1;
    // Counts on from the present start seat by the flipped card's rank. Start seat 3 and rank 6
    // give (5 % 4 + 2) % 4 + 1 = 4; rank 1, also used for a card outside 1-52, changes nothing.
    startSeat = ((rank - 1) % 4 + startSeat - 1) % 4 + 1;
    std::array<uint8_t, 13> hand{};
    size_t n = 0;
    while (r.Remaining() > 0) {
        if (n == hand.size()) throw RangeError();
        hand[n++] = r.Byte();
    }
    // Sorts just the cards received, so that unfilled slots keep their zeros at the end of the
    // hand.
    SortHandCards(std::span<uint8_t>(hand.data(), n));
    seats[1].Cards = hand;
    seats[1].InHand = 13;
    state = 5;
    timeStamp = TickNow();
}

void TLix_Poker::ReceiveTurn(PayloadReader& r) {
    while (r.Remaining() >= 4) {
        const int32_t id = r.Int32();
        arrowSeat = SeatOf(id);
        ownTurn = arrowSeat == 1;
        if (!ownTurn) continue;
        // The turn has come back to the player who made the last play, so there is nothing left to
        // beat and the kind returns to 0, its value at the start of a round.
        if (leaderId == PokerOwnId()) tableKind = 0;
        // A repeated turn message must not give the own player fresh time, so a running countdown
        // is left alone.
        if (!countdownRunning) {
            countdownRunning = true;
            countdownStart = TickNow();
        }
    }
}

void TLix_Poker::ReceivePlay(PayloadReader& r) {
    const int32_t id = r.Int32();
    const uint8_t kind = r.Byte();
    const uint8_t bannerFlag = r.Byte();
    const uint8_t order = r.Byte();
    const uint8_t suit = r.Byte();
    const int32_t seatNo = SeatOf(id);
    if (seatNo == 0) return;
    PokerSeat& seat = seats[static_cast<size_t>(seatNo)];
    lastPlaySeat = seatNo;
    if (seatNo == 1) countdownRunning = false;
    // Kind 7 is a pass: the leader and the table's combination stay, because the next player still
    // has to beat them. It is acknowledged like a play and shown as bubble 9.
    if (kind == 7) {
        seat.LastPlayed = {};
        Send190({4});
        seat.Emote = 9;
        if (feeling) feeling->Show(seatNo, 9);
        return;
    }
    std::array<uint8_t, 5> cards{};
    size_t n = 0;
    while (r.Remaining() > 0) {
        if (n == cards.size()) throw RangeError();
        cards[n++] = r.Byte();
    }
    leaderId = id;
    tableKind = kind;
    if (kind == 5 || kind == 6) {
        // The large banner runs when the flag is 0, the small one otherwise.
        banner = kind;
        bannerLarge = bannerFlag == 0;
        bannerX = X + (bannerLarge ? 269 : 329);
        bannerStopX = X + (bannerLarge ? -31 : 59);
    }
    tableOrder = order;
    tableSuit = suit;
    seat.LastPlayed = cards;
    if (seatNo == 1) {
        for (size_t c = 0; c < n; ++c) {
            auto& hand = seat.Cards;
            const auto at = std::find(hand.begin(), hand.end(), cards[c]);
            // Zero marks an empty slot and would be found in a partly played hand, so it is
            // skipped along with cards the hand does not hold.
            if (at == hand.end() || cards[c] == 0) continue;
            // Closes the gap so that the cards stay packed at the front, as InHand and the drawing
            // expect: 5, 9, 12 without 5 becomes 9, 12, 0.
            std::copy(at + 1, hand.end(), at);
            // The last used slot is emptied; the selected flags stay with their slots.
            hand.back() = 0;
        }
    }
    seat.LastPlayedCount = static_cast<uint8_t>(n);
    // Stops at 0, since a byte below zero would wrap to a large count.
    seat.InHand = static_cast<uint8_t>(seat.InHand >= n ? seat.InHand - n : 0);
    showLastPlay = true;
    timeStamp = TickNow();
    // The own hand is the one known here, so emptying it is reported with 5 in place of the usual
    // 4.
    const bool emptied = seatNo == 1 && std::all_of(seat.Cards.begin(), seat.Cards.end(), [](uint8_t c) { return c == 0; });
    Send190({static_cast<uint8_t>(emptied ? 5 : 4)});
}

void TLix_Poker::ReceiveGameOver(PayloadReader& r) {
    const int32_t winner = r.Int32();
    const int32_t winnings = r.Int32();
    if (const int32_t seat = SeatOf(winner); seat != 0) {
        // ResetRound keeps startSeat, so the next deal counts its flipped card from this winner.
        startSeat = seat;
        winnerSeat = seat;
    }
    state = 4;
    ownTurn = false;
    countdownRunning = false;
    score.Visible = true;
    score.Shown = TickNow();
    const Tqo_Player* w = PokerPlayer(winner);
    // The window and its 15 seconds are already running here, so an unknown player costs some text
    // but the table can still be left.
    if (w == nullptr) return;
    score.Lines[0] = w->GetName();
    score.Lines[1] = "获胜";
    score.Right[0] = PokerRightText('+', winnings);
    for (size_t k = 1; r.Remaining() > 0; ++k) {
        if (k > 3) throw RangeError();
        const int32_t id = r.Int32();
        const uint8_t left = r.Byte();
        const uint8_t multiplier = r.Byte();
        const int32_t loss = r.Int32();
        const Tqo_Player* p = PokerPlayer(id);
        if (p == nullptr) return;
        score.Lines[2 * k] = p->GetName();
        score.Lines[2 * k + 1] = ByteString(RemainLabels[0]) + std::to_string(left) + ByteString(RemainLabels[1]);
        score.Right[k] = PokerRightText('-', loss);
        score.Marks[k] = PokerMarkCount(multiplier);
    }
}

void TLix_Poker::HandleMessage(uint8_t sub, PayloadReader& r) {
    switch (sub) {
        case 199: ReceiveSeating(r); return;
        case 200:
            switch (r.Byte()) {
                case 1:
                    ResetRound();
                    state = 1;
                    // Twelve frames of 150 ms make 1800 ms. DrawPanels subtracts the same amount
                    // to find the first frame, so both must change together. A repeated start
                    // message does not prolong a running shuffle.
                    if (shuffleEnd == 0) shuffleEnd = TickNow() + 12 * 150;
                    return;
                case 2: state = 3; return;
                case 3:
                    endRequested = true;
                    SendPoker(22, ByteString{5, 0});
                    return;
                default: return;
            }
        case 201:
            while (r.Remaining() >= 8) {
                const int32_t seat = SeatOf(r.Int32());
                const int32_t value = r.Int32();
                if (seat == 0) return;
                if (value < 0) throw RangeError();
                seats[static_cast<size_t>(seat)].Score = std::to_string(value);
            }
            return;
        case 202: ReceiveDeal(r); return;
        case 203: ReceiveTurn(r); return;
        case 204: ReceiveGameOver(r); return;
        case 205: ReceivePlay(r); return;
        case 206:
            while (r.Remaining() >= 5) {
                const int32_t id = r.Int32();
                const uint8_t emote = r.Byte();
                const int32_t seat = SeatOf(id);
                // Skips unknown ids (0) and the own seat (1), whose bubble SendEmote has already
                // started.
                if (seat <= 1) return;
                seats[static_cast<size_t>(seat)].Emote = emote;
                if (feeling) feeling->Show(seat, emote);
            }
            return;
        default: return;
    }
}

void TLix_Poker::PlaySelected() {
    if (!ownTurn) return;
    PokerSeat& own = seats[1];
    std::vector<uint8_t> selected, hand;
    for (size_t i = 0; i < own.Cards.size(); ++i) {
        // Empty slots are left out of both lists, so the card rules see real cards alone.
        if (own.Cards[i] == 0) continue;
        hand.push_back(own.Cards[i]);
        if (own.Selected[i]) selected.push_back(own.Cards[i]);
    }
    const CardSelection check = CheckSelection(selected, hand);
    if (check == CardSelection::Empty) return;
    if (check != CardSelection::Accepted) {
        Context().MessageLog().AddNote(CardSelectionText(check), 0);
        UndoSelection();
        return;
    }
    const CardPlay play = ClassifyPlay(selected);
    // A combination that is unknown or too low sends nothing and leaves the cards selected, unlike
    // a refused selection above.
    if (play.kind == 0 || !PlayBeatsTable(play.kind, CardOrderRank(play.rank), play.suit, tableKind, tableOrder, tableSuit))
        return;
    ByteString payload{static_cast<char>(table), 1, static_cast<char>(play.kind)};
    payload.append(selected.begin(), selected.end());
    SendPoker(190, payload);
    // The flags belong to slots, not cards. They must be cleared before ReceivePlay shifts the
    // hand, or other cards would appear selected.
    UndoSelection();
}

void TLix_Poker::Pass() { Send190({2}); }

void TLix_Poker::UndoSelection() { seats[1].Selected = {}; }

void TLix_Poker::AskLeave() {
    confirmShown = true;
    // Multiplied in 64 bits: a stake of 200000000 times 13 is 2600000000, more than an int32
    // holds.
    Context().MessageLog().AddNote("现在离开会损失" + std::to_string(int64_t{stake} * 13) + "两", 0);
}

void TLix_Poker::ConfirmLeave() {
    Send190({3});
    SendPoker(22, ByteString{5, 0});
    endRequested = true;
}

void TLix_Poker::HideLeaveBox() { confirmShown = false; }

void TLix_Poker::TurnTimeout() {
    if (!ownTurn) return;
    // Someone else leads, so running out of time is a pass. Otherwise the own player has to lead,
    // and a single card (kind 1) is played.
    if (leaderId != 0 && leaderId != PokerOwnId()) {
        Pass();
        return;
    }
    const PokerSeat& own = seats[1];
    const std::optional<size_t> slot = ChooseTimeoutCard(own.Cards);
    if (!slot) return;
    Send190({1, 1, own.Cards[*slot]});
}

// Every emote chosen goes out, whatever marker a bubble shows: the simplest of the
// choices left open (holding one back while a pass marker shows is not asked for).
void TLix_Poker::SendEmote(uint8_t emote) {
    SendPoker(192, ByteString{static_cast<char>(table), static_cast<char>(emote)});
    seats[1].Emote = emote;
    if (feeling) feeling->Show(1, emote);
}

void TLix_Poker::PlayAgain() {
    // Hiding the window also stops the 15-second timer in Step, which would otherwise leave the
    // table.
    SendPoker(191, ByteString{static_cast<char>(table), 2});
    score.Visible = false;
}

void TLix_Poker::Over() {
    SendPoker(191, ByteString{static_cast<char>(table), 1});
    SendPoker(22, ByteString{5, 0});
    score.Visible = false;
    endRequested = true;
}

void TLix_Poker::MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    if (button != 0) return;
    // The emote panel's buttons take their own presses.
    if (MenuHandler() != nullptr)
        if (auto* b = dynamic_cast<TLix_GameBtn*>(MenuHandler()->Hovered)) return b->MouseDown(shift, x, y);
    const auto onButton = [x, y](int32_t bx, int32_t by, int32_t w) {
        return bx <= x && x < bx + w && by <= y && y < by + 34;
    };
    // A button's event runs 250 ms after its press (on the next step past that).
    const auto press = [this](void (TLix_Poker::*event)()) {
        // There is one slot: a second press within the delay replaces the first and starts the
        // wait again.
        pendingClick = [this, event] { (this->*event)(); };
        pendingAt = TickNow();
    };
    if (confirmShown) {
        if (onButton(X + 189, Y + 230, 70)) return press(&TLix_Poker::ConfirmLeave);
        if (onButton(X + 275, Y + 230, 70)) return press(&TLix_Poker::HideLeaveBox);
    }
    if (score.Visible) {
        if (onButton(X + 82 + 100, Y + 108 + 225, 70)) return press(&TLix_Poker::PlayAgain);
        if (onButton(X + 82 + 200, Y + 108 + 225, 70)) return press(&TLix_Poker::Over);
    }
    if (onButton(X + 164, Y + 438, 55)) return press(&TLix_Poker::PlaySelected);
    if (onButton(X + 224, Y + 438, 55)) return press(&TLix_Poker::Pass);
    if (onButton(X + 284, Y + 438, 55)) return press(&TLix_Poker::UndoSelection);
    if (onButton(X + 344, Y + 438, 55)) return press(&TLix_Poker::AskLeave);
    if (state != 3) return;
    // The own cards from the last slot to the first; the last card shows 50 pixels more.
    const PokerPlace s = kPokerSeatPos[1];
    PokerSeat& own = seats[1];
    // Cards overlap with the later one on top, so the search runs from the top card down and stops
    // at the first hit. Slot 1 starts at x 265 + 83 + 60 + 15 = 423, slot 13 at 603.
    for (int32_t j = 13; j >= 1; --j) {
        if (j > own.InHand) continue;
        const int32_t left = X + s.x + 60 + 15 * j, top = Y + s.y - 33;
        const int32_t width = j == own.InHand ? 66 : 16;
        if (left <= x && x < left + width && top <= y && y < top + 90) {
            own.Selected[static_cast<size_t>(j - 1)] = !own.Selected[static_cast<size_t>(j - 1)];
            return;
        }
    }
}

}  // namespace qc
