/*
 * Turns server messages into table state and the player's actions into requests. HandleMessage
 * passes each sub-code's data on, and lists are read as fixed-size records until less than one
 * record remains. SetSeats has to fill the seats first, because later messages name players by id
 * and SeatOfPlayer searches those seats. Own moves are only sent: the pieces change when the
 * server's answer reaches ReceivePiece or HandleDiscard. Tick drives the clocks for the deal, the
 * large discard, the turn and the score window, and leaving merely sets endRequested, which
 * EndIfLeft acts on.
 */
#include "games/tables/lix_chessmj.h"

#include <algorithm>
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "ui/menu_handler.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct ChessMjHead {
    int32_t x, y;
};
// Offsets from the table's X and Y, indexed by seat; entry 0 is a filler because seats count from
// 1.
constexpr std::array<ChessMjHead, 5> kChessMjHeads{{{0, 0}, {83, 383}, {453, 320}, {381, 11}, {9, 39}}};

// Without a message sender the request is dropped silently, while the callers still change their
// local state.
void SendChessMj(uint8_t sub, const ByteString& payload) {
    if (MsgSender()) SendMiscRequest(*MsgSender(), sub, payload);
}

ByteString ChessMjBytes(std::initializer_list<uint8_t> bytes) { return ByteString(bytes.begin(), bytes.end()); }

int32_t ChessMjOwnId() { return OwnRole() != nullptr ? OwnRole()->CharacterId : 0; }

void ChessMjNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

}  // namespace

int32_t ChessMjPortrait(int32_t f) {
    if (f >= 1 && f <= 4) return f;
    if (f >= 11 && f <= 14) return f - 1;
    if (f >= 128 && f <= 132) return f - 123;
    if (f >= 138 && f <= 142) return f - 124;
    return f;
}

// Bit b picks name b, so mask 5 gives the first and third names; bits beyond the name list are
// ignored.
std::vector<ByteString> ChessMjPatternTexts(uint8_t mask) {
    static const auto kPatterns = TextPointers(ChessMahjongScoreNames);
    std::vector<ByteString> lines;
    for (size_t b = 0; b < kPatterns.size(); ++b)
        if ((mask >> b) & 1) lines.emplace_back(kPatterns[b]);
    return lines;
}

// Clears what belongs to one deal; player ids, names, chips, stakes and the dealer mark stay for
// the next one.
void TLix_ChessMJ::ResetDeal() {
    raisedPlace = 0;
    selectedPlace = 0;
    myTurn = false;
    largeDiscardShown = false;
    state = 0;
    claimSent = false;
    winnerSeat = 0;
    discarderSeat = 0;
    if (winAni) winAni->Running = 0;
    if (gunAni) gunAni->Running = 0;
    pile.Clear();
    wallCount = 16;
    if (arrowSeat >= 1 && arrowSeat <= 4 && arrowAnis[arrowSeat]) arrowAnis[arrowSeat]->Running = 0;
    arrowSeat = 0;
    lastDiscard = 0;
    // Rebuilding the places also undoes the shift of a raised piece, which has to go together with
    // raisedPlace = 0 above; otherwise MouseMove would lower a place that is not raised.
    LayoutHands();
    confirm.Visible = 0;
}

// Empties the hands of all four seats as well as placing them. Seat 1 runs to the right, seat 2
// upwards, seat 3 to the left and seat 4 downwards. For seat 1 the first place starts at x = 265 +
// 83 + 80 = 428 and y = 383 + 3 = 386.
void TLix_ChessMJ::LayoutHands() {
    for (int32_t s = 1; s <= 4; ++s) {
        ChessMjSeat& seat = seats[static_cast<size_t>(s)];
        seat.Hand = {};
        seat.Fifth = 0;
        const auto [hx, hy] = kChessMjHeads[static_cast<size_t>(s)];
        for (int32_t j = 0; j <= 4; ++j) {
            int32_t x = 0, y = 0;
            switch (s) {
                case 1: x = hx + 80 + 45 * j, y = hy + 3; break;
                case 2: x = hx, y = hy - 56 - 47 * j; break;
                case 3: x = hx - 71 - 45 * j, y = hy + 27; break;
                default: x = hx + 28, y = hy + 108 + 47 * j; break;
            }
            // The fifth piece stands 18 pixels apart from the hand, further along the seat's own
            // direction.
            if (j == 4) {
                if (s == 1) x += 18;
                else if (s == 2) y -= 18;
                else if (s == 3) x -= 18;
                else y += 18;
            }
            seat.Places[static_cast<size_t>(j)] = ChessMjRect{X + x, Y + y, X + x + 45, Y + y + 47};
        }
    }
}

void TLix_ChessMJ::SortHand(int32_t seat) { SortChessMjHand(seats[static_cast<size_t>(seat)].Hand); }

int32_t TLix_ChessMJ::SeatOfPlayer(int32_t id) const {
    for (int32_t s = 1; s <= 4; ++s)
        if (seats[static_cast<size_t>(s)].Id == id) return s;
    return -1;
}

void TLix_ChessMJ::Send184(uint8_t action) { SendChessMj(184, ChessMjBytes({table, action})); }

void TLix_ChessMJ::StartCountdown() {
    // A running countdown is not restarted, so a repeated turn message grants no extra time.
    // Taking or drawing stops it, which lets ReceivePiece start a fresh one for the discard.
    if (countdownRunning) return;
    countdownRunning = true;
    countdownStart = TickNow();
    countdownSeconds = turnSeconds;
}

void TLix_ChessMJ::Tick() {
    const uint32_t now = TickNow();
    // One piece leaves the wall per step of just over 150 ms. From 32 it takes 16 steps to reach
    // 16, and the step after that sends request 183 and ends the dealing. The unsigned difference
    // stays right when the tick counter wraps.
    if (state == 2 && now - timeStamp > 150) {
        timeStamp = now;
        if (wallCount == 16) {
            SendChessMj(183, ChessMjBytes({table}));
            state = 3;
        } else {
            --wallCount;
        }
    }
    // Shares timeStamp with the dealing; HandleDiscard sets it, so the large picture lasts about a
    // second after the latest discard.
    if (largeDiscardShown && now - timeStamp > 1000) largeDiscardShown = false;
    // A negative number of seconds counts as 0 and runs out at once, instead of becoming a huge
    // unsigned span.
    if (countdownRunning && now - countdownStart >= static_cast<uint32_t>(std::max(countdownSeconds, 0)) * 1000u) {
        // Cleared before the move so that one expiry causes one automatic move.
        countdownRunning = false;
        AutoMove();
    }
    if (score.Visible && score.Kind != 0 && now - score.Shown >= 15000) StopPlaying();
}

void TLix_ChessMJ::StartDealing() {
    state = 2;
    wallCount = 32;
    timeStamp = TickNow();
}

void TLix_ChessMJ::TakeDiscard() {
    // A fifth piece already in hand means the next step is a discard, so taking is refused;
    // DrawFromWall has the same condition.
    if (!myTurn || seats[1].Fifth != 0) return;
    Send184(1);
    countdownRunning = false;
}

void TLix_ChessMJ::DrawFromWall() {
    if (!myTurn || seats[1].Fifth != 0) return;
    Send184(2);
    countdownRunning = false;
}

// Sends the chosen piece but leaves the hand as it is; HandleDiscard removes the piece when the
// server reports it.
void TLix_ChessMJ::Discard(uint8_t place) {
    if (!myTurn || place < 1 || place > 5) return;
    // Stored even if no fifth piece is held yet. HandleDiscard later reads it to know which place
    // the fifth piece fills.
    selectedPlace = place;
    if (seats[1].Fifth == 0) return;
    const uint8_t piece = place == 5 ? seats[1].Fifth : seats[1].Hand[place - 1u];
    SendChessMj(185, ChessMjBytes({table, piece}));
    // Ends the own turn locally, so a further press cannot send a second piece before the server
    // answers.
    myTurn = false;
    countdownRunning = false;
}

// A timeout with four pieces draws one. The piece that arrives starts a new countdown if it does
// not win, and when that runs out the fifth piece is discarded.
void TLix_ChessMJ::AutoMove() {
    if (!myTurn) return;
    if (seats[1].Fifth != 0) Discard(5);
    else DrawFromWall();
}

void TLix_ChessMJ::AskLeave() {
    confirm.Show();
    ChessMjNote("现在离开会损失一底筹码，选择离开则扣除一底筹码");
}

void TLix_ChessMJ::ConfirmLeave() {
    Send184(3);
    SendChessMj(22, ChessMjBytes({5, 0}));
    endRequested = true;
}

void TLix_ChessMJ::CancelLeave() { confirm.Visible = 0; }

// The comparison with the running game keeps this table from ending another one that has taken its
// place.
void TLix_ChessMJ::EndIfLeft() {
    // The host frees the table only after its current call has returned.
    if (endRequested && SceneCtrl() != nullptr && SceneCtrl()->RunningSmallGame() == this) SceneCtrl()->EndSmallGame();
}

void TLix_ChessMJ::PlayAgain() {
    SendChessMj(186, ChessMjBytes({table, 2}));
    // Hiding the window also stops its 15 s limit in Tick, which would otherwise call StopPlaying
    // after the player chose to go on.
    score.Visible = 0;
    state = 5;
}

void TLix_ChessMJ::StopPlaying() {
    SendChessMj(186, ChessMjBytes({table, 1}));
    SendChessMj(22, ChessMjBytes({5, 0}));
    score.Visible = 0;
    endRequested = true;
}

void TLix_ChessMJ::SendEmote(uint8_t emote) {
    SendChessMj(187, ChessMjBytes({table, emote}));
    // Shown at once, because HandleMessage does not show the own seat's emote when the server
    // reports it.
    seats[1].Emote = emote;
    if (feeling) feeling->Show(1, emote);
}

void TLix_ChessMJ::ShowScore(uint8_t kind, int32_t points, uint8_t mask) {
    score.Show();
    score.Kind = kind;
    score.Shown = TickNow();
    score.Patterns.clear();
    score.Total.clear();
    // A drawn deal has neither patterns nor a total, so both stay cleared.
    if (kind == 3) return;
    score.Patterns = ChessMjPatternTexts(mask);
    // The product is widened to 64 bits before it can overflow. With 3 points, 100 per point and a
    // base of 50 the total is 350.
    score.Total = "总计:" + std::to_string(points) + "台" + " " +
                  std::to_string(int64_t{points} * stakePerPoint + baseStake) + "两";
}

void TLix_ChessMJ::SetSeats(PayloadReader& r) {
    // A record is 30 bytes: four ids (16), turn seconds (4), currency (1), base stake (4), stake
    // per point (4) and table (1).
    while (r.Remaining() >= 30) {
        std::array<int32_t, 4> ids{};
        int32_t k = 0;
        for (int32_t i = 0; i < 4; ++i) {
            ids[static_cast<size_t>(i)] = r.Int32();
            if (ids[static_cast<size_t>(i)] < 0) throw RangeError();
            if (k == 0 && ids[static_cast<size_t>(i)] == ChessMjOwnId()) k = i + 1;
        }
        if (k == 0) return;  // a record without the own character: the seats stay
        // Rotates the ids so that the own one lands on seat 1 and the order round the table is
        // kept. If it is third (k = 3), seats 1 to 4 take entries 2, 3, 0 and 1.
        for (int32_t i = 1; i <= 4; ++i) seats[static_cast<size_t>(i)].Id = ids[static_cast<size_t>((k + i - 2) % 4)];
        turnSeconds = r.Int32();
        currency = r.Byte();
        baseStake = r.Int32();
        stakePerPoint = r.Int32();
        table = r.Byte();
    }
    for (int32_t s = 1; s <= 4; ++s) {
        const Tqo_Player* p = PlayerManager() != nullptr ? PlayerManager()->Find(seats[static_cast<size_t>(s)].Id) : nullptr;
        // The first player not found ends the loop, so that seat and the ones after it keep their
        // former portrait and name.
        if (p == nullptr) break;
        seats[static_cast<size_t>(s)].Portrait = ChessMjPortrait(p->BaseFigure);
        seats[static_cast<size_t>(s)].Name = p->GetName();
    }
}

void TLix_ChessMJ::HandleNotice(PayloadReader& r) {
    // Set again only by an own draw in this message, so ReceivePiece can tell a drawn piece from a
    // taken discard.
    drewFromWall = false;
    while (r.Remaining() >= 5) {
        const int32_t seat = SeatOfPlayer(r.Int32());
        const uint8_t kind = r.Byte();
        // Kinds 1 and 2 index the seats, so an unknown player's record is skipped; kinds 3 and 4
        // need no seat.
        if ((kind == 1 || kind == 2) && seat < 0) continue;
        switch (kind) {
            case 1:
                lastDiscard = 0;
                pile.TakeNewest();
                // For the other seats 1 only marks that a fifth piece is held, not which one; the
                // own piece arrives with sub-code 194.
                if (seat >= 2) seats[static_cast<size_t>(seat)].Fifth = 1;
                break;
            case 2:
                if (wallCount > 0) --wallCount;
                if (seat == 1) drewFromWall = true;
                else seats[static_cast<size_t>(seat)].Fifth = 1;
                break;
            case 3: ShowScore(3, 0, 0); return;
            case 4:
                // The game ends first, then the lobby hears of the leave (the caller sends
                // it once the table is gone).
                endRequested = true;
                leaveAfterEnd = true;
                return;
            default: break;
        }
    }
}

// Stores the piece first, then either claims the win or starts the countdown for the discard.
// After a claim it does neither until ResetDeal clears claimSent.
void TLix_ChessMJ::ReceivePiece(uint8_t piece) {
    seats[1].Fifth = piece;
    if (claimSent) return;
    if (!IsWinningHand(seats[1].Hand, piece)) {
        StartCountdown();
        return;
    }
    // Action 5 claims a win on a piece from the wall, action 4 one on another player's discard.
    Send184(drewFromWall ? 5 : 4);
    claimSent = true;
}

void TLix_ChessMJ::HandleDiscard(PayloadReader& r) {
    drewFromWall = false;
    while (r.Remaining() >= 5) {
        const int32_t id = r.Int32();
        const uint8_t piece = r.Byte();
        lastDiscard = piece;
        const int32_t seat = SeatOfPlayer(id);
        if (seat < 0) return;
        discardingSeat = static_cast<uint8_t>(seat);
        ChessMjSeat& own = seats[1];
        if (seat == 1) {
            // The fifth piece fills the gap before it is cleared. With hand 2 5 9 12, fifth piece
            // 4 and place 2 selected, the 5 goes and the sorted hand is 2 4 9 12. If place 5 was
            // discarded, the hand stays and only the fifth piece goes.
            if (selectedPlace >= 1 && selectedPlace <= 4) own.Hand[selectedPlace - 1u] = own.Fifth;
            own.Fifth = 0;
            SortHand(1);
            countdownRunning = false;
        }
        selectedPlace = 0;
        largeDiscardShown = true;
        pile.Add(piece);
        timeStamp = TickNow();
        if (seat != 1) {
            seats[static_cast<size_t>(seat)].Fifth = 0;
            // The hand still has four pieces here, so the discard is tested as the fifth without
            // being stored.
            if (IsWinningHand(own.Hand, piece)) {
                Send184(4);
                claimSent = true;
                return;
            }
        }
        // Action 6 answers a discard that is not claimed, the own one included.
        Send184(6);
    }
}

void TLix_ChessMJ::ShowResult(PayloadReader& r) {
    int32_t points = 0;
    uint8_t mask = 0;
    bool any = false;
    while (r.Remaining() >= 10) {
        const int32_t winner = SeatOfPlayer(r.Int32());
        const int32_t discarder = SeatOfPlayer(r.Int32());
        mask = r.Byte();
        points = r.Byte();
        // An id not at the table gives -1, stored as 0 for no seat; a discarder of 0 makes
        // ShowScore show a self-drawn win.
        winnerSeat = static_cast<uint8_t>(std::max(winner, 0));
        discarderSeat = static_cast<uint8_t>(std::max(discarder, 0));
        PlayMarks(winnerSeat, discarderSeat);
        any = true;
    }
    // Without a complete record the score window and the turn stay untouched. With several
    // records, the last one supplies the window's values.
    if (!any) return;
    score.ClearLines();
    if (winnerSeat != 0) score.AddLine(seats[winnerSeat].Name, ByteString(), 1);
    if (discarderSeat != 0) score.AddLine(seats[discarderSeat].Name, ByteString(), 1);
    ShowScore(discarderSeat == 0 ? 1 : 2, points, mask);
    // Ends the turn and its clock, so no automatic move goes out behind the score window.
    myTurn = false;
    countdownRunning = false;
}

// Replaces the markers of the other seats with their real pieces, nine bytes a record: an id, four
// hand pieces and the fifth. An unknown id stops the reading before state becomes 4.
void TLix_ChessMJ::RevealHands(PayloadReader& r) {
    while (r.Remaining() >= 9) {
        const int32_t seat = SeatOfPlayer(r.Int32());
        if (seat < 0) return;
        ChessMjSeat& s = seats[static_cast<size_t>(seat)];
        for (uint8_t& p : s.Hand) p = r.Byte();
        s.Fifth = r.Byte();
    }
    state = 4;
}

void TLix_ChessMJ::HandleMessage(uint8_t sub, PayloadReader& r) {
    switch (sub) {
        case 186: SetSeats(r); return;
        case 187:
            ResetDeal();
            state = 1;
            if (shuffleAni && !shuffleAni->Running) shuffleAni->Play(X + 82, Y + 108, 150, 900);
            return;
        case 188: {
            // The last id counts; one not at the table leaves no dealer mark.
            while (r.Remaining() >= 4) dealerSeat = std::max(SeatOfPlayer(r.Int32()), 0);
            return;
        }
        case 189:
            while (r.Remaining() >= 8) {
                const int32_t seat = SeatOfPlayer(r.Int32());
                const int32_t chips = r.Int32();
                if (seat > 0) seats[static_cast<size_t>(seat)].Chips = std::to_string(chips);
            }
            return;
        case 190: {
            // Leaving state 2 stops the wall animation in Tick, so request 183 no longer goes out
            // once the hand has arrived.
            state = 3;
            if (shuffleAni) shuffleAni->Running = 0;
            wallCount = 16;
            for (size_t i = 0; i < 4 && r.Remaining() > 0; ++i) seats[1].Hand[i] = r.Byte();
            SortHand(1);
            return;
        }
        case 191:
            while (r.Remaining() >= 4) {
                const int32_t seat = SeatOfPlayer(r.Int32());
                if (seat < 0) return;
                // The previous arrow is stopped before arrowSeat changes, since afterwards nothing
                // would tell which one was playing.
                if (arrowSeat >= 1 && arrowSeat <= 4) arrowAnis[arrowSeat]->Running = 0;
                arrowSeat = static_cast<uint8_t>(seat);
                PlayArrow(arrowSeat);
                myTurn = seat == 1;
                if (myTurn) StartCountdown();
            }
            return;
        case 192: ShowResult(r); return;
        case 193: HandleNotice(r); return;
        case 194: ReceivePiece(r.Byte()); return;
        case 195: HandleDiscard(r); return;
        case 196: RevealHands(r); return;
        case 197:
            while (r.Remaining() >= 5) {
                const int32_t seat = SeatOfPlayer(r.Int32());
                const uint8_t emote = r.Byte();
                // Seat 1 is left out because SendEmote has already shown the own emote; -1 for an
                // unknown player also ends here.
                if (seat < 2) return;
                seats[static_cast<size_t>(seat)].Emote = emote;
                if (feeling) feeling->Show(seat, emote);
            }
            return;
        default: return;
    }
}

void TLix_ChessMJ::MouseDown(int32_t button, uint32_t shift, int32_t x, int32_t y) {
    if (button != 0) return;
    // The press goes to the button under the mouse (the table's take, draw and leave, the
    // leave box's and the score window's buttons, the emote buttons): they click on a
    // later frame. Then, on the own turn, to the own hand.
    if (MenuHandler() != nullptr) {
        if (auto* b = dynamic_cast<TB_SGameBtn*>(MenuHandler()->Hovered)) b->MouseDown(shift, x, y);
        else if (auto* g = dynamic_cast<TLix_GameBtn*>(MenuHandler()->Hovered)) g->MouseDown(shift, x, y);
    }
    if (myTurn) {
        for (uint8_t place = 1; place <= 4; ++place)
            if (seats[1].Places[place - 1u].Holds(x, y)) {
                Discard(place);
                break;
            }
        // Tests myTurn again because a discard from places 1 to 4 clears it, so one press sends at
        // most one piece.
        if (myTurn && seats[1].Places[4].Holds(x, y)) Discard(5);
    }
    EndIfLeft();
}

void TLix_ChessMJ::MouseMove(uint32_t, int32_t x, int32_t y) {
    ChessMjSeat& own = seats[1];
    // While a piece is raised, only leaving it is handled; a neighbour under the mouse rises on
    // the next move.
    if (raisedPlace != 0) {
        ChessMjRect& r = own.Places[raisedPlace - 1u];
        if (r.Holds(x, y)) return;
        r.Top += 10;
        raisedPlace = 0;
        return;
    }
    for (uint8_t place = 1; place <= 5; ++place) {
        ChessMjRect& r = own.Places[place - 1u];
        if (!r.Holds(x, y)) continue;
        // Only the top edge moves, so the place grows upwards by 10 and still holds a pointer near
        // its bottom edge. Lowering it adds the same 10 back.
        r.Top -= 10;
        raisedPlace = place;
        return;
    }
}

}  // namespace qc
