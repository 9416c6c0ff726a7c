/*
 * Turns falls, living counts, limit records and timers into one battle result and decides when it
 * is due for a report. MarkFighterFallen clears a fallen fighter and raises the request flags;
 * EvaluateFightResult then counts the living, lets the rules write f.Result one after another, so
 * that a later rule overrides an earlier one, and checks the wait before it answers a report
 * number. The display list must be up to date before an evaluation, because the living are counted
 * from it. What lasts between calls is kept in TJq_Fight: Result, LastResult, ResultTimer and
 * ResultAcknowledged.
 */
#include "battle/rules/fight_result.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/rule_links.h"
#include "core/client_context.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"

namespace qc {

namespace {

bool KindIn(uint8_t kind, std::initializer_list<int> kinds) {
    return std::find(kinds.begin(), kinds.end(), int{kind}) != kinds.end();
}

bool KindInRange(uint8_t kind, int lo, int hi) { return kind >= lo && kind <= hi; }

// The war and contest kinds whose end the server decides: the living counts stay empty
// there, so no rule that reads them may fire (a sweep or a loss would be false).
bool ServerDecided(uint8_t kind) { return KindIn(kind, {5, 7, 11, 13, 15}); }

// The low byte comes first: the bytes 0x2C, 0x01 give 0x012C, which is 300.
uint16_t LimitWord(const TJq_Fight& f, int record, int offset) {
    const auto& r = f.Limits[static_cast<size_t>(record)];
    return static_cast<uint16_t>(r[static_cast<size_t>(offset)] | (r[static_cast<size_t>(offset) + 1] << 8));
}

// Starts at the highest offset because the low byte is stored first. The value is signed: four
// bytes of 0xFF give -1.
int32_t LimitInt(const TJq_Fight& f, int record, int offset) {
    const auto& r = f.Limits[static_cast<size_t>(record)];
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | r[static_cast<size_t>(offset + i)];
    return static_cast<int32_t>(v);
}

uint8_t CountByte(int32_t n) {
    CheckRange(n, 0, 255);
    return static_cast<uint8_t>(n);
}

// For a local camp 1 or 2 its own living are not looked at, so counts that are all zero also read
// as a sweep. Where LossRule runs afterwards it can overwrite that 22 with 11.
bool CampSwept(const LivingCounts& c, uint8_t localCamp) {
    return (c.others == 0 && c.camp1 == 0 && localCamp == 2) || (c.others == 0 && c.camp2 == 0 && localCamp == 1) ||
           (c.camp1 == 0 && c.camp2 == 0 && c.others == 0 && c.own > 0);
}

// The limit rules of one record: kill a character, a time limit, a goal cell, a life
// threshold. A zero value switches its rule off: every battle without limits carries
// zeroed records, and a time limit of 0 seconds would end it at once.
bool KillRule(TJq_Fight& f, int record) {
    const uint16_t id = LimitWord(f, record, 2);
    if (id == 0) return false;
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        const Human& h = f.S2(i);
        if (h.Present && h.Fallen && h.CharId == id) return true;
    }
    return false;
}

bool TimeRule(TJq_Fight& f, int record) {
    const uint16_t seconds = LimitWord(f, record, 5);
    // The limit must be passed, not just met: 300 seconds fires once more than 300,000 ms have
    // elapsed.
    return seconds != 0 && f.BattleTimer.ElapsedMs() > uint32_t{seconds} * 1000u;
}

bool GoalRule(TJq_Fight& f, int record) {
    const auto& r = f.Limits[static_cast<size_t>(record)];
    const uint8_t column = r[7], row = r[8];
    // Only both bytes at zero switch the goal off; column 0 with row 5 is still a goal.
    if (column == 0 && row == 0) return false;
    const Human& own = f.S1(0);
    return own.Arrived && own.CellX == column && own.CellY == row;
}

bool LifeRule(TJq_Fight& f, int record) {
    const uint16_t id = LimitWord(f, record, 10);
    if (id == 0) return false;
    const int32_t threshold = LimitInt(f, record, 12);
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        const Human& h = f.S2(i);
        // MarkFighterFallen zeroes OverlayFrameA, so a fallen fighter no longer meets this rule;
        // KillRule covers that case.
        if (h.Present && h.OverlayFrameA != 0 && h.CharId == id && h.Life <= threshold) return true;
    }
    return false;
}

// Record 0 leads to 11 and record 1 to 22, and the last rule that fires wins. If record 1's time
// has passed (22) and record 0's goal is reached, the result is 11. The time rules alone are
// exclusive, with record 0 first.
void LimitRules(TJq_Fight& f) {
    if (KillRule(f, 0)) f.Result = 11;
    if (KillRule(f, 1)) f.Result = 22;
    if (TimeRule(f, 0)) f.Result = 11;
    else if (TimeRule(f, 1)) f.Result = 22;
    if (GoalRule(f, 0)) f.Result = 11;
    if (GoalRule(f, 1)) f.Result = 22;
    if (LifeRule(f, 0)) f.Result = 11;
    if (LifeRule(f, 1)) f.Result = 22;
}

// The local camp has nobody left (on the two war maps a standing local fighter keeps its
// camp alive), or a local fighter of a camp above 2 fell.
void LossRule(TJq_Fight& f, LivingCounts c) {
    const Human& own = f.S1(0);
    // The counts came in by value, so raising them here leaves the caller's counts as they were.
    if ((f.WarMapId == 16013 || f.WarMapId == 16014) && !own.Fallen) {
        if (own.Camp == 1) c.camp1 = std::max(c.camp1, 1);
        if (own.Camp == 2) c.camp2 = std::max(c.camp2, 1);
    }
    if ((c.camp1 == 0 && own.Camp == 1) || (c.camp2 == 0 && own.Camp == 2) || (own.Fallen && own.Camp > 2)) f.Result = 11;
}

bool OnKind19QuietMap() {
    const int32_t map = Context().OwnCharacter().MapId();
    return map == 17128 || map == 17129 || (map >= 17164 && map <= 17172) || map == 17174 ||
           map == 17175 || (map >= 17316 && map <= 17333) || (map >= 17339 && map <= 17341);
}

}  // namespace

void MarkFighterFallen(TJq_Fight& f, int32_t n, int32_t side) {
    if (side == 1) {
        Human& h = f.S1(n);
        // This return makes a repeated call for the same fighter do nothing.
        if (!h.Present || h.Life > 0 || h.Fallen) return;
        if (h.FormationValue != 0) RuleLinks().ClearCampFormation(f, n);
        if (h.Camp == f.S1(0).Camp) RuleLinks().ClearFighterFormation(f, n);
        h.Life = 0;
        h.Fallen = 1;
        h.ActionState = 0;
        h.Gauge = 0;
        h.TargetX = h.TargetY = 0;
        h.OverlayFrameA = h.OverlayFrameB = 0;
        h.ArtPhase = 0;
        h.HoldsTally = 0;
        h.TallyAux = 0;
        h.SkillMark1Ticks = h.SkillMark2Ticks = 0;
        h.SkillMark1Value = h.SkillMark2Value = 0;
        h.FormIndex = 0;
        // Slot 0 of side 1 is the local fighter.
        if (n == 0) {
            // The command in work is closed with its bar and its entry list.
            f.Command.PendingCommand = 0;
            f.Command.MenuLevel = 0;
            f.Command.CommandEntryState = 0;
        }
        RemoveFighterFootprint(f, 1, h.CellY, h.CellX, h.Camp, 0);
        // Only the life of the bound fighter drops here. It is marked fallen by a call for its own
        // slot on side 2, whose life test it now passes.
        if (h.BoundIndex != -1 && f.S2(h.BoundIndex).CharId == 38179) f.S2(h.BoundIndex).Life = 0;
        // This flag lifts the 5-second hold in EvaluateFightResult and stays set until an
        // evaluation gets past that hold; ResultCheckDue is cleared at the end of each
        // FinishFightersTick.
        f.ResultCheckRequested = 1;
        f.LocalMoved = 1;
        f.FightersChanged = 1;
        f.ResultCheckDue = 1;
        return;
    }
    Human& h = f.S2(n);
    if (!h.Present || h.Life > 0 || h.Fallen) return;
    h.Fallen = 1;
    h.Life = 0;
    h.ActionState = 0;
    h.Gauge = 0;
    h.TargetX = h.TargetY = 0;
    h.OverlayFrameA = h.OverlayFrameB = 0;
    h.ArtPhase = 0;
    h.TargetIndex = -1;
    if ((f.FightKind == 14 && f.WarMapId == 1736603) || f.FightKind == 29) h.FootVariant = 2;
    // The Fallen test above keeps one enemy from being subtracted twice.
    if (f.FightKind == 29 && Jq() != nullptr) Jq()->EnemiesLeft -= 1;
    if (h.CharId >= 50001 && h.CharId <= 50005) f.WoodRunning = 0;
    h.Status.fill(0);
    RemoveFighterFootprint(f, 1, h.CellY, h.CellX, h.Camp, h.FootShape);
    // The last fallen enemy is kept only while a deciding value of the own character is
    // above 500; the client keeps no such value, so it keeps no last fallen enemy and the
    // side-2 names stay those of the NPC table.
    if (!ServerDecided(f.FightKind) && ((h.CharId >= 39035 && h.CharId <= 39037) || h.CharId == 42102) &&
        h.OwnerId == f.S1(0).FighterId) {
        f.Result = 11;
        // The wait has to restart here: the next evaluation copies 11 into LastResult first, so
        // its own restart, which needs LastResult 0, does not happen.
        f.ResultTimer.Reset();
    }
    f.ResultCheckRequested = 1;
    f.Side2Moved = 1;
    f.FightersChanged = 1;
    f.ResultCheckDue = 1;
}

void HandleEnemyFighterFallen(TJq_Fight& f, int32_t camp) {
    // Results already raised by 1000 are dropped as well, which lets EvaluateFightResult work
    // again.
    if (f.Result == 0 || camp == f.S1(0).Camp) return;
    f.LastResult = 0;
    f.Result = 0;
    f.ResultTimer.Reset();
}

void CountFightersByCamp(TJq_Fight& f) {
    if (KindIn(f.FightKind, {5, 11, 13, 15})) return;
    int32_t c1 = 0, c2 = 0, other = 0;
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        const Human& h = f.S1(i);
        // Fallen fighters still count while present, so a fallen comrade keeps IsLocalFighterAlone
        // false.
        if (!h.Present) continue;
        if (h.Camp == 1) ++c1;
        else if (h.Camp == 2) ++c2;
        else if (h.Camp > 2) ++other;
    }
    f.Camp1Count = CountByte(c1);
    f.Camp2Count = CountByte(c2);
    f.OtherCampCount = CountByte(other);
}

LivingCounts CountLivingByCamp(TJq_Fight& f) {
    LivingCounts c;
    if (ServerDecided(f.FightKind)) return c;
    const bool ruleSet1 = f.Limits[0][16] == 1;
    const uint8_t localCamp = f.S1(0).Camp;
    const int32_t n = std::min<int32_t>(int32_t{f.Side1Count} + f.Side2Count, TJq_Fight::kDisplaySlots);
    for (int32_t i = 0; i < n; ++i) {
        const Human& d = f.Display(i);
        if (!d.Present || (d.Hidden != 0 && d.Hidden != 2)) continue;
        // Under rule set 1 a fighter with 1 life left already counts as out; otherwise the Fallen
        // mark decides.
        if (ruleSet1 ? d.Life <= 1 : d.Fallen != 0) continue;
        if (d.Camp == 1) ++c.camp1;
        else if (d.Camp == 2) ++c.camp2;
        else if (d.Camp > 2) (d.Camp == localCamp ? c.own : c.others)++;
    }
    return c;
}

bool IsLocalFighterAlone(const TJq_Fight& f) {
    TJq_Fight& m = const_cast<TJq_Fight&>(f);
    const uint8_t camp = m.S1(0).Camp;
    if (camp == 1) return f.Camp1Count == 1 && f.Camp2Count == 0 && f.OtherCampCount == 0;
    if (camp == 2) return f.Camp2Count == 1 && f.Camp1Count == 0 && f.OtherCampCount == 0;
    if (camp >= 3) return f.OtherCampCount == 1 && f.Camp1Count == 0 && f.Camp2Count == 0;
    return false;
}

uint8_t EvaluateFightResult(TJq_Fight& f) {
    // A result of 1000 or more has been reported, and this keeps it from being reported again.
    if (f.Result >= 1000) return 0;
    if (!f.ResultCheckRequested && f.BattleTimer.ElapsedMs() <= 5000) return 0;
    f.ResultCheckRequested = 0;
    const uint8_t k = f.FightKind;
    const LivingCounts c = CountLivingByCamp(f);
    f.LastResult = static_cast<uint8_t>(f.Result);
    const Human& own = f.S1(0);
    if (!ServerDecided(k) && f.ViewMode == 6 && c.others == 0 && (c.camp1 == 0 || c.camp2 == 0)) f.Result = 3;
    // The order matters: in kind 29 a 1 or 11 becomes 33 first and so never reaches 101 or 111. An
    // acknowledged 22, 1 or 11 becomes 222, 101 or 111.
    const auto convert = [&f](bool kind29) {
        if (f.Result == 22 && f.ResultAcknowledged) f.Result = 222;
        if (kind29 && (f.Result == 1 || f.Result == 11)) f.Result = 33;
        if (f.Result == 1 && f.ResultAcknowledged) f.Result = 101;
        if (f.Result == 11 && f.ResultAcknowledged) f.Result = 111;
    };
    // Byte 16 of record 0 picks the rule set, 0 or 1; with another value neither block runs.
    if (f.Limits[0][16] == 0) {
        const bool noSweep = ServerDecided(k) || KindInRange(k, 19, 21) || KindInRange(k, 23, 29) || k == 31;
        if (!noSweep && f.Limits[1][0] != 0 && CampSwept(c, own.Camp)) f.Result = 22;
        if (own.Arrived && ((own.Camp == 1 && own.CellX == 66 && own.CellY == 26 && own.FighterId == f.Camp1ClaimId) ||
                            (own.Camp == 2 && own.CellX == 66 && own.CellY == 83 && own.FighterId == f.Camp2ClaimId))) {
            if (MsgSender()) SendContestRequest(*MsgSender(), 17, {});  // ContestGoalReached
            f.Result = 11;
        }
        if (!ServerDecided(k) && k != 28 && k != 29) LimitRules(f);
        if (f.Limits[0][1] != 0 && own.Fallen) f.Result = 1;
        // Kind 25 needs no outside acknowledgement: the result turns into 101 or 111 in this same
        // pass, and the wait shortens to 1 second.
        if (k == 25 && (f.Result == 1 || f.Result == 11)) f.ResultAcknowledged = 1;
        if (!ServerDecided(k) && k != 28 && k != 29) LossRule(f, c);
        convert(k == 29);
    } else if (f.Limits[0][16] == 1) {
        const bool skip = ServerDecided(k) || k == 19 || KindInRange(k, 22, 26) || k == 31;
        if (!skip) {
            if (CampSwept(c, own.Camp)) f.Result = 22;
            LimitRules(f);
            if (own.Life <= 1) f.Result = 1;
            if (k != 28 && k != 29) LossRule(f, c);
            convert(false);
        }
    }
    // The wait starts when a result first appears; a later change, such as 11 to 22, does not
    // restart it.
    if (f.LastResult == 0 && f.Result != 0) {
        f.ResultTimer.Reset();
        LogInfo("battle: result " + std::to_string(f.Result) + " found", "battle: result found");
    }

    const uint16_t r = f.Result;
    const uint32_t waited = f.ResultTimer.ElapsedMs();
    // Results 6 and 33 go at once, an acknowledged one after 1 second, others after 15. A 22
    // acknowledged 4 seconds after it appeared has become 222 above and passes here.
    if (r == 0 || !(waited > 15000 || (f.ResultAcknowledged && waited > 1000) || r == 6 || r == 33)) return 0;
    if (k == 19 && OnKind19QuietMap()) return 0;
    const bool alone = !ServerDecided(k) && !KindInRange(k, 20, 29) && k != 31 && IsLocalFighterAlone(f);
    if (alone && (r == 6 || r == 11 || r == 22 || r == 101 || r == 111 || r == 222)) {
        f.Result = static_cast<uint16_t>(r + 1000);
        LogInfo("battle: result " + std::to_string(r) + " reported with 229", "battle: result reported");
        return 229;
    }
    // Plain 1 and 11 are missing on purpose of the flow above: they get here as 101 or 111 once
    // acknowledged, while an 11 of a lone fighter may already have left with 229.
    if (r == 3 || r == 6 || r == 22 || r == 33 || r == 101 || r == 111 || r == 222) {
        // Cleared before the kind tests below, so the acknowledgement is used up even when they
        // hold the report back.
        f.ResultAcknowledged = 0;
        if (k == 13 && r == 222) return 0;
        if ((k == 14 || k == 20 || k == 27) && (r == 22 || r == 222)) return 0;
        // For example 222 becomes 1222, which the first test of this function then stops at.
        f.Result = static_cast<uint16_t>(r + 1000);
        LogInfo("battle: result " + std::to_string(r) + " reported with 230", "battle: result reported");
        return 230;
    }
    return 0;
}

}  // namespace qc
