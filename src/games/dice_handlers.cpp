#include "games/dice_handlers.h"

#include <array>
#include <memory>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "core/client_context.h"
#include "games/board/vy_dicehandle.h"
#include "games/board/vy_multidicehandle.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"
#include "world/dice_games.h"
#include "world/qo_role.h"

namespace qc {
namespace {

constexpr int32_t kDiceSceneMode = 4;

int32_t DiceOwnId() { return OwnRole() != nullptr ? OwnRole()->CharacterId : 0; }

// A die outside 1-6 drops the whole record before anything changes: every later frame
// would draw a face that does not exist.
uint8_t ReadDie(PayloadReader& r) {
    const uint8_t die = r.Byte();
    if (die < 1 || die > 6) throw RangeError();
    return die;
}

void DiceNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

// The team table's ids, stakes and money are never negative; one that is ends the record.
int32_t ReadNonNegative(PayloadReader& r) {
    const int32_t value = r.Int32();
    if (value < 0) throw RangeError();
    return value;
}

// Opening a game: the scene's mode is kept in the game and becomes the dice mode; the
// system buttons and the important notice hide at the end of the tick.
template <typename Game>
bool OpenDiceGame(std::unique_ptr<Game>& game, int32_t diceKind) {
    if (game) return false;
    game = std::make_unique<Game>();
    if (SceneCtrl() != nullptr) {
        game->SavedSceneMode = SceneCtrl()->SceneMode;
        SceneCtrl()->SceneMode = kDiceSceneMode;
        SceneCtrl()->DiceKind = diceKind;
    }
    Context().SmallGames().SetHudShown(false);
    return true;
}

void HandleDiceGameOpen(ClientContext&, PayloadReader& r) {
    if (r.Byte() == 1) {
        if (OpenDiceGame(DiceHandle(), 0)) InitHouseDiceTable(*DiceHandle());
    } else {
        if (OpenDiceGame(MultiDiceHandle(), 1)) InitTeamDiceTable(*MultiDiceHandle());
    }
}

void HandleDiceRolled(ClientContext&, PayloadReader& r) {
    TVy_DiceHandle* game = DiceHandle().get();
    if (game == nullptr) return;
    std::array<uint8_t, 3> dice{};
    for (uint8_t& die : dice) die = ReadDie(r);
    // The purse is unsigned 32-bit: the new money is read as such.
    const uint32_t money = r.UInt32();
    const int64_t before = OwnRole() != nullptr ? int64_t{OwnRole()->Money} : 0;
    game->State = TVy_DiceHandle::kThrown;
    game->Dice = dice;
    game->Won = int64_t{money} - before - game->Stake;
    game->MoneyAfter = money;
    if (OwnRole() != nullptr) OwnRole()->SetAttribute(60, money);
}

// The table ends: its note, the scene's mode back, the buttons shown again.
void EndDiceTable(const char* note) {
    DiceNote(note);
    if (SceneCtrl() != nullptr) SceneCtrl()->SceneMode = MultiDiceHandle()->SavedSceneMode;
    Context().SmallGames().SetHudShown(true);
    MultiDiceHandle().reset();
}

void HandleDiceTableMessage(ClientContext&, PayloadReader& r) {
    TVy_MultiDiceHandle* table = MultiDiceHandle().get();
    if (table == nullptr) return;
    DiceMember& captain = table->Members[0];
    switch (r.Byte()) {
        case 1: {
            const int32_t id = ReadNonNegative(r);
            if (id == DiceOwnId() && table->State == 2) table->State = 3;
            if (const int place = table->PlaceOf(id); place >= 0) table->Members[static_cast<size_t>(place)].Confirmed = true;
            table->Pot += table->Stake;
            return;
        }
        case 2: {
            const int32_t id = ReadNonNegative(r);
            if (id == captain.Id) {
                EndDiceTable("队长结束赌局");
                return;
            }
            table->RemovePlace(table->PlaceOf(id, 1));
            return;
        }
        case 3: {
            const int32_t id = ReadNonNegative(r);
            const uint8_t die1 = ReadDie(r);
            const uint8_t die2 = ReadDie(r);
            table->State = id == DiceOwnId() ? 7 : 6;
            if (const int place = table->PlaceOf(id); place >= 0) {
                table->Die1 = die1;
                table->Die2 = die2;
                table->Members[static_cast<size_t>(place)].Value = die1 + die2;
            }
            return;
        }
        case 4:
            table->Stake = ReadNonNegative(r);
            if (table->State == 1) table->State = 2;
            else if (table->State == 0) table->State = 3;
            table->Pot = table->Stake;
            captain.Confirmed = true;
            return;
        case 5:
            table->MoneyAfter = ReadNonNegative(r);
            if (OwnRole() != nullptr) OwnRole()->SetAttribute(60, static_cast<uint32_t>(table->MoneyAfter));
            return;
        case 6:
            // Every turn starts a fresh 15 s, whatever the last turn's countdown did.
            table->State = 5;
            table->IntervalStart = TickNow();
            table->Seconds = 1;
            return;
        case 7: EndDiceTable("赌局取消"); return;
        case 8: table->State = 4; return;
        case 9:
            table->State = 8;
            table->ResultTick = TickNow();
            return;
        case 10:
            if (r.Byte() == 1) {
                table->Stake = ReadNonNegative(r);
                table->Pot = table->Stake;
                captain.Confirmed = true;
            } else {
                DiceNote("已有人确认赌注不可变更赌注");
            }
            return;
        default: return;
    }
}

}  // namespace

void RegisterDiceHandlers(MessageRegistry& m) {
    // 154/4 is the game master's list of locked accounts (the events feature's); the
    // other sub-codes are nobody's and are ignored.
    m.Register(154, 1, 1, "Tqo_StageCtrl.OnDiceGameOpen", HandleDiceGameOpen);
    m.Register(154, 3, 3, "Tqo_StageCtrl.OnMultiDiceGameOpen", HandleDiceGameOpen);
    m.Register(155, "Tqo_StageCtrl.OnDiceRolled", HandleDiceRolled);
    m.Register(171, "Tqo_StageCtrl.OnDiceTableMessage", HandleDiceTableMessage);
}

}  // namespace qc
