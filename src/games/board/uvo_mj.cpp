/*
 * Keeps the player's view of a four-seat mahjong table in step with the server's messages and
 * sends the player's answers back. HandleMessage routes each sub-code to a handler that reads its
 * bytes in order and updates the hand, the discard pile and the meld rows. Handlers that may open
 * a choice then run Offers and Win, which evaluate the shared state in `own`. Messages name seats
 * from 1; rows, hands and seat records are indexed by position, with the own seat at 1, while ids,
 * scores and changes are indexed by seat - 1. ResetTable fills seatIds, on which BindSeats and the
 * dealer lookup depend.
 */
#include "games/board/uvo_mj.h"

#include <algorithm>
#include <string>

#include "base/byte_io.h"
#include "base/game_tick.h"
#include "core/client_context.h"
#include "net/out_code_152.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/table_settings.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {

namespace {

// Value of actionPicture while no action is shown; 0, 1 and 2 are set by a chow, a pong and a
// kong.
constexpr uint8_t kNoPicture = 255;
constexpr size_t kScratchSlots = 30;

bool IsFlowerTile(uint8_t t) { return t >= 41 && t <= 49; }
int32_t OwnId() { return Context().OwnCharacter().OwnId(); }

}  // namespace

// Counts seats on from the own one, which gets position 1. The extra + 4 keeps a negative
// remainder in range: seat 1 seen from seat 3 gives -2, then 2, so position 3.
int32_t MjPositionOfSeat(int32_t seat, int32_t ownSeat) { return ((seat - ownSeat) % 4 + 4) % 4 + 1; }

// Several bodies share a portrait, and an unlisted body falls back to portrait 1.
uint8_t MjPortraitOfBody(int32_t body) {
    switch (body) {
    case 2: case 3: case 12: return 3;
    case 4: return 4;
    case 128: case 138: return 5;
    case 129: case 139: return 6;
    case 130: return 7;
    case 131: return 8;
    case 132: return 9;
    default: return 1;
    }
}

bool TUVO_Mj::IsOwner() const { return !seatIds.empty() && seatIds[0] == OwnId(); }

// turnSeat is 1-based, and 0 means that no seat is known, so the range is checked before indexing
// seatIds.
bool TUVO_Mj::OwnTurn() const {
    return turnSeat >= 1 && turnSeat <= seatIds.size() && seatIds[static_cast<size_t>(turnSeat - 1)] == OwnId();
}

// Shifts the hand right past the own concealed kongs: 63 pixels, three tile widths of 21, for
// each, plus a gap of 10. Two kongs give 136, so the first hand tile sits at x = 520.
int32_t TUVO_Mj::HandOffset() const {
    const int32_t c = static_cast<int32_t>(concealedKongs[1].size());
    return c > 0 ? 63 * c + 10 : 0;
}

int32_t TUVO_Mj::HandX(int32_t i) const { return 384 + HandOffset() + 21 * i; }

// Clears what belongs to one hand. Dealer id, state, seat ids and scores are left alone, so the
// next hand keeps them. The rows have five entries because positions run from 1 to 4.
void TUVO_Mj::ResetCommon() {
    own = MjHandState{};
    kongPending = false;
    for (MjSeatRecord& s : seats) {
        s.blinkStamp = TickNow();
        s.blinkFrame = 0;
    }
    for (size_t p = 0; p < 5; ++p) exposed[p].clear(), concealedKongs[p].clear(), hands[p].clear();
    chowPicks.clear();
    raised.fill(false);
    startCounter = 0;
    BindSeats();
    table = TableGameSettings().table;
    secondsPerMove = TableGameSettings().moveTime;
    secondsLeft = secondsPerMove;
    tilesLeft = 70;
    diceRolling = true;
    startClicked = false;
}

void TUVO_Mj::ResetTable() {
    // The seat ids must be in place before ResetCommon, which calls BindSeats to find the own seat
    // among them.
    seatIds = TableGameSettings().seatIds;
    ResetCommon();
    dealerId = 0;
    own.prevailingWind = 0;
    startWatch_ = std::make_unique<UVOTime>();
    state = kStart;
    nextHandRequested = false;
}

void TUVO_Mj::ResetForNextHand() { ResetCommon(); }

// Finds the own seat and fills the records by position. It is called again whenever scores or
// changes arrive, because the records hold copies of them. A seat whose player is not found keeps
// its previous record.
void TUVO_Mj::BindSeats() {
    const int32_t me = OwnId();
    for (size_t i = 0; i < 4 && i < seatIds.size(); ++i)
        if (seatIds[i] == me) ownSeat = static_cast<uint8_t>(i + 1);
    for (int32_t k = 1; k <= 4; ++k) {
        // Inverse of MjPositionOfSeat, as a 0-based seat: with own seat 3, positions 1 to 4 read
        // indexes 2, 3, 0 and 1.
        const size_t seat = static_cast<size_t>((ownSeat - 1 + k - 1) % 4);
        if (seat >= seatIds.size() || !PlayerManager()) continue;
        const Tqo_Player* p = PlayerManager()->Find(seatIds[seat]);
        if (!p) continue;
        MjSeatRecord& r = seats[static_cast<size_t>(k)];
        r.playerId = p->Id;
        r.score = seatScores[seat];
        r.handChange = seatChanges[seat];
        r.portrait = MjPortraitOfBody(p->BaseFigure);
        r.name = p->GetName();
    }
}

// The rule functions see only `own`, so the table's rows, turn and dealer are copied into it
// before each evaluation. A change to exposed[1] or concealedKongs[1] does not reach the rules
// until this runs.
void TUVO_Mj::SyncRules() {
    own.exposed = exposed[1];
    own.concealedKongs = concealedKongs[1];
    own.ownTurn = turnSeat == ownSeat;
    own.turnPlayerIsOwn = OwnTurn();
    own.dealer = dealerId != 0 && dealerId == OwnId();
}

void TUVO_Mj::Send(int64_t sub, const ByteString& payload) {
    if (MsgSender()) SendMahjongRequest(*MsgSender(), sub, table, payload);
}

// The payload is the own seat followed by one or more tiles; declared flowers go out by this same
// request.
void TUVO_Mj::SendDiscard(const ByteString& tiles) { Send(43, ByteString(1, static_cast<char>(ownSeat)) + tiles); }

// The flag makes the next deal reset the table first; see OnDeal.
void TUVO_Mj::RequestNextHand() {
    nextHandRequested = true;
    Send(51, ByteString{static_cast<char>(ownSeat), 1});
}

// Clears only these entries. Offer 1, among others, stays as it was until Offers or ClearAllOffers
// changes it.
void TUVO_Mj::ClearOffersAfterMeld() {
    for (size_t i : {2, 3, 4, 5, 8}) own.offers[i] = false;
}

void TUVO_Mj::ClearAllOffers() {
    own.offers.fill(false);
    own.pressed.fill(false);
    kongPending = false;
    own.addedKongPending = false;
}

// Rebuilds the hand sorted, skipping 0, which stands for no tile. Tiles already held are taken
// first, so at the limit it is the new ones that are lost.
void TUVO_Mj::MergeIntoHand(const std::vector<uint8_t>& tiles) {
    // The scratch holds 30 tiles; what does not fit is dropped.
    std::vector<uint8_t> all;
    for (uint8_t t : own.hand)
        if (t != 0 && all.size() < kScratchSlots) all.push_back(t);
    for (uint8_t t : tiles)
        if (t != 0 && all.size() < kScratchSlots) all.push_back(t);
    std::sort(all.begin(), all.end());
    own.hand = std::move(all);
}

// Removes a single copy. The drawn tile is kept apart in own.drawn, so false tells the caller to
// look there too.
bool TUVO_Mj::RemoveFromHand(uint8_t tile) {
    auto it = std::find(own.hand.begin(), own.hand.end(), tile);
    if (it == own.hand.end()) return false;
    own.hand.erase(it);
    return true;
}

void TUVO_Mj::RemoveFromPile(uint8_t tile) {
    // Searches from the end, so that of several equal tiles the latest one is taken, which is the
    // one just claimed.
    for (int32_t i = kMjPileSlots - 1; i >= 0; --i) {
        MjPileSlot& p = own.pile[static_cast<size_t>(i)];
        if (p.rank == 0 || p.rank + 10 * p.suit != tile) continue;
        p = MjPileSlot{};
        own.latestDiscard = 0;
        // The slot before becomes the latest discard; with the first slot emptied, 0 remains.
        if (i > 0) {
            const MjPileSlot& before = own.pile[static_cast<size_t>(i - 1)];
            own.latestDiscard = before.rank + 10 * before.suit;
        }
        return;
    }
}

void TUVO_Mj::StorePile(uint8_t tile) {
    // A discard beyond the 70 slots is not stored.
    for (MjPileSlot& p : own.pile) {
        if (p.rank != 0) continue;
        // Splits a code into rank and suit: 23 becomes rank 3, suit 2. Code 10 is kept whole as
        // rank 10, because 10 % 10 would give rank 0, the mark of a free slot.
        p = tile < 11 ? MjPileSlot{tile, 0} : MjPileSlot{tile % 10, tile / 10};
        return;
    }
}

// The handlers pass mode 1 for the dealer's opening hand, 2 for another seat's discard and 3 after
// the own hand may have gained a tile.
void TUVO_Mj::Offers(int32_t mode) {
    SyncRules();
    ComputeOffers(own, mode);
    kongPending = false;
}

void TUVO_Mj::Win() {
    SyncRules();
    if (CheckWin(own) == MjWinTest::NoTai) LogLine("无台数");
}

void TUVO_Mj::LogLine(const ByteString& text) { Context().MessageLog().AddNote(text, 2); }

// Takes all flowers out of the hand and declares them in one message. They leave the hand before
// the server answers, so the next check does not find them again. Without flowers nothing changes,
// and standing offers survive.
void TUVO_Mj::DeclareFlowers() {
    ByteString found;
    std::vector<uint8_t> kept;
    for (uint8_t t : own.hand) {
        if (IsFlowerTile(t)) found.push_back(static_cast<char>(t));
        else kept.push_back(t);
    }
    if (found.empty()) return;
    own.hand = std::move(kept);
    SendDiscard(found);
    ClearAllOffers();
}

// ---- server messages --------------------------------------------------------------------

void TUVO_Mj::HandleMessage(uint8_t sub, PayloadReader& r) {
    switch (sub) {
    case 51:
        for (uint8_t& d : dice) d = r.Byte();
        diceRolling = false;
        break;
    case 52: OnDeal(r); break;
    case 53: OnFlowers(r); break;
    case 54: OnResult(r); break;
    case 55: OnKong(r, false); break;
    case 56: OnKong(r, true); break;
    case 57: OnPong(r); break;
    case 58: OnDraw(r); break;
    case 59: OnDiscarded(r); break;
    case 60: OnChowMade(r); break;
    case 61:
        turnSeat = r.Byte();
        ClearOffersAfterMeld();
        tilesLeft = r.Byte();
        break;
    case 62: {
        const uint8_t v = r.Byte();
        if (v == 1) {
            // Value 1 asks for the next hand, while 2 and 3 end the table, and only in scene mode
            // 3.
            RequestNextHand();
        } else if ((v == 2 || v == 3) && SceneCtrl() && SceneCtrl()->SceneMode == 3) {
            // The handler ends the table once this call has returned: nothing of the table
            // runs on a freed object.
            SmallGameResult() = 0;
            endRequested = true;
        }
        break;
    }
    case 63: OnFlowerReplaced(r); break;
    case 64:
        // Amounts travel with 60000 added, so 59500 means -500. BindSeats then copies them into
        // the seat records.
        for (int32_t& c : seatChanges) c = r.Int32() - 60000;
        BindSeats();
        break;
    case 65:
        // The same reply that OnDiscarded sends when nothing can be claimed.
        if (state != kResult) Send(52, ByteString(1, static_cast<char>(ownSeat)));
        break;
    default:
        break;
    }
}

void TUVO_Mj::OnDeal(PayloadReader& r) {
    // Reset before reading: ResetCommon empties `own`, so running it later would wipe the wind and
    // the tiles taken from this message.
    if (nextHandRequested) {
        nextHandRequested = false;
        ResetForNextHand();
        state = kPlay;
        startWatch_ = std::make_unique<UVOTime>();
    }
    dealerId = r.Int32();
    auto it = std::find(seatIds.begin(), seatIds.end(), dealerId);
    // A dealer missing from seatIds gives seat 0, for which OwnTurn is false.
    dealerSeat = turnSeat = it == seatIds.end() ? 0 : static_cast<uint8_t>(it - seatIds.begin() + 1);
    own.prevailingWind = r.Byte();
    r.Int32();  // not used by the client
    for (int32_t& s : seatScores) s = r.Int32() - 60000;
    BindSeats();
    // The hand has no count of its own; it is everything left in the message, so it must be read
    // last.
    const ByteString rest = r.Rest();
    own.hand.clear();
    MergeIntoHand(std::vector<uint8_t>(rest.begin(), rest.end()));
    own.evaluatingDiscard = false;
    own.discardUnderEvaluation = 0;
    own.drawsAtTable = own.pongsAtTable = 0;
    if (dealerId == OwnId()) Offers(1);
    Win();
}

void TUVO_Mj::OnFlowers(PayloadReader& r) {
    const uint8_t seat = r.Byte();
    const uint8_t n = r.Byte();
    const int32_t pos = MjPositionOfSeat(seat, ownSeat);
    if (n > 0) {
        // Both lists have n entries. The tiles given are read for every seat, because the flowers
        // follow them, but only the own seat adds them to its hand.
        const ByteString given = r.Bytes(n);
        const ByteString flowers = r.Bytes(n);
        if (seat == ownSeat) MergeIntoHand(std::vector<uint8_t>(given.begin(), given.end()));
        for (char f : flowers) exposed[static_cast<size_t>(pos)].push_back(static_cast<uint8_t>(f));
    }
    own.evaluatingDiscard = false;
    own.discardUnderEvaluation = 0;
    Offers(3);
    Win();
}

void TUVO_Mj::OnResult(PayloadReader& r) {
    own.patterns.clear();
    ClearOffersAfterMeld();
    actionPicture = kNoPicture;
    actionPosition = 1;
    const uint8_t winner = r.Byte();
    // Winner 0 is a drawn hand: no tai, patterns or hands are read, and pattern 37 alone is set.
    if (winner == 0) {
        own.patterns = {37};
        LogLine("流  局");
        state = kResult;
        return;
    }
    const uint8_t tai = r.Byte();
    const uint8_t n = r.Byte();
    const ByteString codes = r.Bytes(n);
    own.patterns.assign(codes.begin(), codes.end());
    for (int32_t seat = 1; seat <= 4; ++seat) {
        std::vector<uint8_t> tiles;
        const uint8_t k = r.Byte();
        // The first list names each triple by one tile, the second lists single tiles. Two triples
        // and five singles thus make 11 tiles to show.
        for (char t : r.Bytes(k)) tiles.insert(tiles.end(), 3, static_cast<uint8_t>(t));
        const uint8_t m = r.Byte();
        for (char t : r.Bytes(m)) tiles.push_back(static_cast<uint8_t>(t));
        if (tiles.size() > kScratchSlots) tiles.resize(kScratchSlots);
        std::sort(tiles.begin(), tiles.end());
        hands[static_cast<size_t>(MjPositionOfSeat(seat, ownSeat))] = std::move(tiles);
    }
    if (winner <= seatIds.size() && ManManager()) {
        if (const Tqo_Man* man = ManManager()->Find(seatIds[winner - 1u]))
            LogLine(man->GetName() + "胡牌,合计台数" + std::to_string(tai) + "台");
    }
    state = kResult;
}

// The replacement tile is present only when the own seat made the kong, so it must not be read for
// the others.
void TUVO_Mj::OnKong(PayloadReader& r, bool concealed) {
    if (r.Byte() != 1) return;
    const uint8_t seat = r.Byte();
    const uint8_t tile = r.Byte();
    const bool mine = seat == ownSeat;
    const uint8_t replacement = mine ? r.Byte() : 0;
    const int32_t pos = MjPositionOfSeat(seat, ownSeat);
    actionPicture = 2;
    actionPosition = pos;
    // Codes 51 to 54 mark a kong in a row and carry the position of its maker: position 3 gives
    // 53.
    const auto marker = static_cast<uint8_t>(50 + pos);
    if (!concealed) {
        if (mine) {
            ClearOffersAfterMeld();
            own.melds.push_back({4, tile});
            // Three copies leave the hand, as the fourth is the claimed discard, removed from the
            // pile below.
            for (int32_t i = 0; i < 3; ++i) RemoveFromHand(tile);
            MergeIntoHand({replacement});
        }
        exposed[static_cast<size_t>(pos)].insert(exposed[static_cast<size_t>(pos)].end(), {tile, marker, tile});
        RemoveFromPile(tile);
    } else {
        concealedKongs[static_cast<size_t>(pos)].push_back(tile);
        if (mine) {
            ClearOffersAfterMeld();
            own.melds.push_back({5, tile});
            // All four copies are the player's own, and one may still be the drawn tile outside
            // the hand. When the hand runs out of copies, that one is cleared instead.
            for (int32_t i = 0; i < 4; ++i)
                if (!RemoveFromHand(tile) && own.drawn == tile) own.drawn = 0;
            MergeIntoHand({replacement});
        }
    }
    ClearOffersAfterMeld();
    chowPicks.clear();
}

void TUVO_Mj::OnPong(PayloadReader& r) {
    if (r.Byte() != 1) return;
    const uint8_t seat = r.Byte();
    const uint8_t tile = r.Byte();
    const int32_t pos = MjPositionOfSeat(seat, ownSeat);
    // Counts pongs of all seats, not just the own.
    ++own.pongsAtTable;
    actionPicture = 1;
    actionPosition = pos;
    exposed[static_cast<size_t>(pos)].insert(exposed[static_cast<size_t>(pos)].end(), 3, tile);
    if (seat == ownSeat) {
        // Only two copies come from the hand; the third is the discard taken from the pile.
        RemoveFromHand(tile);
        RemoveFromHand(tile);
        own.melds.push_back({2, tile});
    }
    RemoveFromPile(tile);
    ClearOffersAfterMeld();
    chowPicks.clear();
}

void TUVO_Mj::OnDraw(PayloadReader& r) {
    if (state == kResult || r.Byte() != 1) return;
    const uint8_t seat = r.Byte();
    ++own.drawsAtTable;
    ClearOffersAfterMeld();
    // Another seat's draw carries no tile byte; the own drawn tile and pending win are dropped.
    if (seat != ownSeat) {
        own.drawn = 0;
        own.winPending = false;
    } else {
        const uint8_t tile = r.Byte();
        // A drawn flower is declared at once and never becomes the drawn tile.
        if (IsFlowerTile(tile)) SendDiscard(ByteString(1, static_cast<char>(tile)));
        else own.drawn = tile;
        own.evaluatingDiscard = false;
        own.discardUnderEvaluation = 0;
        Offers(3);
        Win();
        LogLine("已摸牌");
    }
    chowPicks.clear();
    raised.fill(false);
}

void TUVO_Mj::OnDiscarded(PayloadReader& r) {
    if (state == kResult || r.Byte() != 1) return;
    const uint8_t seat = r.Byte();
    const uint8_t tile = r.Byte();
    secondsLeft = secondsPerMove;
    actionPicture = kNoPicture;
    own.lastDiscarderPosition = static_cast<uint8_t>(MjPositionOfSeat(seat, ownSeat));
    const bool mine = seat == ownSeat;
    if (mine) {
        own.ownLastDiscard = tile;
        if (own.drawn == tile) {
            own.drawn = 0;
        } else {
            // When a hand tile was discarded instead of the drawn one, the drawn tile joins the
            // hand before the discard leaves it.
            if (own.drawn != 0) MergeIntoHand({own.drawn});
            own.drawn = 0;
            RemoveFromHand(tile);
        }
    }
    StorePile(tile);
    chowPicks.clear();
    raised.fill(false);
    if (mine) ClearOffersAfterMeld();
    own.discardUnderEvaluation = tile;
    if (!mine) {
        own.ownLastDiscard = 0;
        own.evaluatingDiscard = true;
        Offers(2);
        Win();
        const auto& o = own.offers;
        // With none of these offers open there is nothing to ask the player, so the answer goes
        // out at once and the table need not wait.
        if (!o[1] && !o[2] && !o[3] && !o[4] && !o[8]) Send(52, ByteString(1, static_cast<char>(ownSeat)));
    }
}

void TUVO_Mj::OnChowMade(PayloadReader& r) {
    if (r.Byte() != 1) return;
    const uint8_t seat = r.Byte();
    const uint8_t claimed = r.Byte();
    const uint8_t first = r.Byte();
    const uint8_t second = r.Byte();
    const int32_t pos = MjPositionOfSeat(seat, ownSeat);
    actionPicture = 0;
    actionPosition = pos;
    if (seat == ownSeat) {
        // The meld is recorded by its lowest tile, while the row below shows the claimed tile in
        // the middle. Claiming 5 with 3 and 4 records 3 and shows 3, 5, 4.
        own.melds.push_back({3, std::min({claimed, first, second})});
        RemoveFromHand(first);
        RemoveFromHand(second);
    }
    exposed[static_cast<size_t>(pos)].insert(exposed[static_cast<size_t>(pos)].end(), {first, claimed, second});
    RemoveFromPile(claimed);
    raised.fill(false);
    ClearOffersAfterMeld();
    chowPicks.clear();
}

void TUVO_Mj::OnFlowerReplaced(PayloadReader& r) {
    if (state == kResult) return;
    const uint8_t seat = r.Byte();
    const uint8_t flower = r.Byte();
    const uint8_t replacement = r.Byte();
    const int32_t pos = MjPositionOfSeat(seat, ownSeat);
    if (seat == ownSeat) {
        // The tile may lie in the hand or still be the drawn one.
        if (!RemoveFromHand(flower) && own.drawn == flower) own.drawn = 0;
        // A flower as the replacement is declared at once and not kept: kept in the hand,
        // the next frame's flower check would declare it a second time.
        if (IsFlowerTile(replacement)) SendDiscard(ByteString(1, static_cast<char>(replacement)));
        else MergeIntoHand({replacement});
    }
    std::vector<uint8_t>& row = exposed[static_cast<size_t>(pos)];
    for (size_t i = 0; i + 1 < row.size(); ++i) {
        // Marks the second of the first two equal neighbours. A pong's t, t, t becomes t, marker,
        // t, the same form OnKong stores; a tile standing alone is left as it is.
        if (row[i] == flower && row[i + 1] == flower) {
            row[i + 1] = static_cast<uint8_t>(50 + pos);
            break;
        }
    }
    ClearOffersAfterMeld();
    // Only the own seat's hand has changed here, so only then are the offers computed anew.
    if (seat == ownSeat) Offers(3);
    Win();
}

}  // namespace qc
