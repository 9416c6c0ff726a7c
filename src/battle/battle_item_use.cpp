/*
 * Turns an item used in battle into a command of the local fighter, and runs the exit and
 * bodyguard items. UseItemInBattle records the item on the fighter, picks the pending command and
 * its art, then either runs the command at once or marks the cells for aiming. The exit item works
 * across ticks through StartMarkFrame: UseSpecialBattleItem starts it and FinishExitAnimation ends
 * the battle once it has run far enough.
 */
#include "battle/battle_item_use.h"

#include <algorithm>
#include <cstdint>

#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "battle/marks/cell_marks.h"
#include "battle/move/reach.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/fight_result.h"
#include "battle/rules/art_ranges.h"
#include "battle/rules/command_bar.h"
#include "battle/rules/fight_command.h"
#include "world/qo_role.h"

namespace qc {
namespace {

bool BiuActsAtOnce(uint16_t id) {
    return id == 28267 || id == 28268 || id == 28271 || id == 28272 || id == 28331 || id == 30004;
}

}  // namespace

bool UseItemInBattle(TJq_Fight& f, uint16_t itemId, uint16_t word, uint8_t itemByte) {
    if (!IsLocalFighterReady(f)) return false;
    f.ContinuousRequested = 0;
    // Both bounds are inclusive, so marks left from an earlier aim are cleared on the last row and
    // column too.
    for (int32_t row = 0; row <= f.GridSize; ++row) {
        for (int32_t column = 0; column <= f.GridSize; ++column) {
            GridCell& c = f.Cell(column, row);
            c.AttackMark = 0;
            c.AreaMark = 0;
        }
    }
    Human& own = f.S1(0);
    const ItemRd& record = ItemRecordOfId(itemId);
    own.UseItemId = itemId;
    own.UseItemArg = word;
    own.UseItemByte = itemByte;
    own.UseItemIndex = ItemIndexOfId(itemId);
    own.UseItemClass = record.Kind;
    own.UseItemCount = 1;
    FightCommandState& cs = f.Command;
    if ((itemId >= 58027 && itemId <= 58031) || itemId == 58179) {
        f.CommandItemId = itemId;
        cs.PendingCommand = 5;
    }
    // Runs after the id test above, so the item's class has the last word: a class 6 item ends as
    // command 4 even if its id had chosen 5.
    if (own.UseItemClass == 6) cs.PendingCommand = 4;
    else if (own.UseItemClass >= 18 && own.UseItemClass <= 20) cs.PendingCommand = 6;
    else if (own.UseItemClass == 32) cs.PendingCommand = 5;
    // The command bar goes away while the item is aimed (its entry closes).
    cs.CommandEntryState = 0;
    const uint8_t pc = cs.PendingCommand;
    if (pc == 4) own.ArtId = 801401;
    if (pc == 5) own.ArtId = 800901;
    if (pc == 6) own.ArtId = 801001;
    if (pc >= 4 && pc <= 6) {
        // The item's art goes out at the own basic skill of its kind: hidden weapons
        // (8015), poison (8009) or medicine (8010).
        const std::size_t skill = pc == 4 ? 14 : pc == 5 ? 8 : 9;
        const uint16_t level = OwnRole() != nullptr ? OwnRole()->Skills[skill].Level : 0;
        // The level is unsigned 16-bit and the power signed; without the cap a level of 40000
        // would turn negative instead of becoming 32767.
        own.ArtPower = static_cast<int16_t>(std::min<uint16_t>(level, INT16_MAX));
    }
    if (BiuActsAtOnce(itemId)) {
        cs.HoverButton = 3;
        cs.CommandState = 3;
        // Replaces whatever art was chosen above; the return below then skips the aiming steps.
        own.ArtId = 801001;
        RunFightCommand(f, true);
        return true;
    }
    PrepareArtRange(f, false, 0);
    const uint8_t least = pc == 4 ? 3 : (pc == 5 || pc == 6) ? 2 : 0;
    // Raises a short range without cutting a long one: command 4 turns 1 into 3 and keeps 5. It
    // must precede ComputeRangeCells, which is handed the result.
    if (own.AttackRange < least) own.AttackRange = least;
    own.ActionArea = record.BattleParam;
    ComputeRangeCells(f, own.CellY, own.CellX, own.Camp, static_cast<uint8_t>(own.ArtStyle), own.AttackRange);
    MarkRangeCells(f, 2, 0);
    MarkRangeCells(f, 5, 0);
    UpdateTargetFlags(f);
    return true;
}

void UseSpecialBattleItem(TJq_Fight& f, uint16_t itemId) {
    // The zero test keeps a second use from restarting an animation already under way.
    if (itemId == 48007 && f.StartMarkFrame == 0) f.StartMarkFrame = 1;
    if (itemId != 48005) return;
    if (f.BodyguardCalled != 0) {
        Context().MessageLog().AddNote("贴身护卫己经被召唤", 0);
        return;
    }
    f.BodyguardCalled = 1;
}

uint8_t FinishExitAnimation(TJq_Fight& f) {
    // Frame 8 is the first to pass; an idle counter of 0 also stops here.
    if (f.StartMarkFrame <= 7) return 0;
    f.Result = 6;
    f.ResultCheckRequested = 1;
    const uint8_t report = EvaluateFightResult(f);
    // Back to 0 so the next tick does not report the result again.
    f.StartMarkFrame = 0;
    return report;
}

}  // namespace qc
