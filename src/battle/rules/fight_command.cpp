#include "battle/rules/fight_command.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/client_context.h"
#include "core/game_set.h"
#include "core/event_rule_links.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "kungfu/vy_kfmanager.h"
#include "battle/jq_main.h"
#include "battle/war/war_field_rules.h"
#include "battle/marks/cell_marks.h"
#include "battle/marks/grid_links.h"
#include "battle/move/fight_sender.h"
#include "battle/move/fighter_move.h"
#include "battle/move/paths.h"
#include "battle/move/reach.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/art_ranges.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/command_bar.h"
#include "battle/rules/fight_result.h"
#include "battle/rules/rule_links.h"
#include "battle/rules/special_cells.h"
#include "battle/rules/war_structures.h"
#include "battle/war_ground.h"
#include "battle/rules/zones.h"
#include "battle/rules/weapon_rules.h"
#include "net/out_code_151.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_153_155.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "ui/qo_cursor.h"
#include "world/role_companions.h"
#include "windows/qo_commandform.h"
#include "world/qo_role.h"

namespace qc {
namespace {

bool FcIn(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

template <typename... T>
bool FcOneOf(int64_t v, T... options) {
    return ((v == options) || ...);
}

void FcNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

bool FcWarBattle(const TJq_Fight& f) {
    return FcOneOf(f.FightKind, 5, 11, 13, 15) || FcIn(f.WarMapId, 9601, 9603);
}

bool FcFirearm(const Human& h) { return FcIn(h.FaceCode, 14901, 14911); }

// The role option "战斗快捷" (battle shortcuts): the last command repeats at the next turn.
constexpr int kBattleShortcutOption = 69;

// The local fighter is the own avatar holding a firearm whose reload clock exists.
bool FcOwnFirearm(const Human& h) {
    return h.CharId == Context().OwnCharacter().OwnId() && FcFirearm(h) && h.FighterId < 100000000 && h.StatusClock;
}

void FcClearAttackAndAreaMarks(TJq_Fight& f) {
    for (int32_t row = 0; row <= f.GridSize; ++row)
        for (int32_t column = 0; column <= f.GridSize; ++column) {
            GridCell& cell = f.Cell(column, row);
            cell.AttackMark = 0;
            cell.AreaMark = 0;
        }
}

// The own character's two codes of a cell of the kind-15 battle (151 x 151 cells; the
// cells beyond have none): a cell holding either code is no walking goal.
bool FcKind15CellMarked(int32_t row, int32_t column) {
    if (row >= OwnTraps::kSize || column >= OwnTraps::kSize) return false;
    const auto& codes = OwnTrapGrid().At(column, row);
    return codes[0] != 0 || codes[1] != 0;
}

// The role types of fight kinds 11 and 13 by role number: 1 attack, 2 defence, 3 to 5
// hidden weapons, 6 medicine; 0 for a role outside the kind's table.
int32_t FcRoleType(uint8_t kind, uint8_t role) {
    if (kind == 11) {
        if (FcIn(role, 1, 12)) return 1;
        if (FcIn(role, 13, 24)) return 2;
        if (FcIn(role, 25, 27)) return 3;
        if (FcOneOf(role, 28, 29, 31, 32)) return 4;
        if (FcOneOf(role, 30, 33)) return 5;
        if (FcIn(role, 34, 36)) return 6;
        return 0;
    }
    if (FcIn(role, 1, 7) || FcIn(role, 13, 17) || role == 19 || FcIn(role, 22, 23)) return 1;
    if (FcOneOf(role, 8, 9, 18)) return 2;
    if (role == 10) return 5;
    if (FcOneOf(role, 11, 12)) return 6;
    if (FcOneOf(role, 20, 21)) return 4;
    return 0;
}

// BattleStanceSet: the next of the command panel's three attack modes (peace, service,
// all), which the server sets and the panel then shows.
void FcSendStance() {
    const int32_t mode = CommandForm() ? CommandForm()->AttackMode : 0;
    const int32_t next = mode + 1 >= 3 ? 0 : mode + 1;
    if (MsgSender()) OutMessage(49, 151).Byte(static_cast<uint8_t>(next)).Queue(*MsgSender());
}

// The kind rules of the check: 1 accept at once, -1 refuse (any note added), 0 go on.
int32_t FcKindRule(TJq_Fight& f, uint8_t c, int32_t map) {
    const Human& own = f.S1(0);
    switch (f.FightKind) {
        case 5: return FcOneOf(own.FormIndex, 1, 2) ? 1 : 0;
        case 19: return 1;
        case 10: return c == 4 && (FcIn(map, 1706, 1715) || map == 1717 || map == 1718) ? -1 : 0;
        case 11: case 13: {
            // A role outside the kind's table (none given yet) has no role rule. It is no
            // range error: the art command that rebuilding the art lists may run would
            // otherwise abandon the battle's set-up with it.
            const int32_t type = FcRoleType(f.FightKind, own.CostumeIndex);
            ByteString text;
            if (c == 3 && FcIn(type, 3, 6)) text = "只有攻击型,防御型角色可以使用";
            else if (c == 4 && FcOneOf(type, 1, 2, 6)) text = "只有暗器型角色可以使用";
            else if (c == 6 && FcIn(type, 1, 5)) text = "只有医疗型角色可以使用";
            else if (FcIn(c, 3, 6) && (f.FightKind == 11 ? own.InnerForce <= 0 : own.InnerForce < 10))
                text = "内力不足,无法使用";
            if (c == 27) text = "无法使用绝学";
            if (text.empty()) return 0;
            FcNote(text);
            return -1;
        }
        case 14:
            if (f.WarMapId != 211400) return 0;
            if (FcIn(c, 2, 13) || FcIn(c, 15, 21) || c == 27) return -1;
            // The control bar's lock byte would refuse the rest; no server message sets it.
            return 0;
        case 23: case 31: return c == 4 || c == 16 ? -1 : 0;
        case 26:
            if (c == 34) {
                FcSendStance();
                return -1;
            }
            // The band of the kind-26 maps: only moves there.
            if (c != 1 && IsNoActionCell(f.WarMapId, own.CellY, own.CellX)) return -1;
            return 0;
        default: return 0;
    }
}

// The text of the command's own rule (step by command), empty when it passes; `now` is
// set for a rule that refuses at once.
ByteString FcCommandRule(TJq_Fight& f, uint8_t c, const OwnCharacterService::HudValues& hud, bool& now) {
    const Human& own = f.S1(0);
    switch (c) {
        case 5:
            if (hud.jing < hud.jingMax / 13 || hud.shen < hud.shenMax / 13 || hud.jing < 20 || hud.shen < 20)
                return "精或神不足,无法使用";
            return {};
        case 6:
            if (hud.jing < hud.jingMax / 6 || hud.shen < hud.shenMax / 6) return "精或神不足,无法使用";
            return {};
        case 8: return FcWarBattle(f) && own.HoldsTally ? ByteString("持有虎符无法闪躲") : ByteString();
        case 9: return own.Status[8] != 0 ? ByteString("流血状态无法使用") : ByteString();
        case 11:
            // The first text is the first entry of the automatic mode's refusal table; the
            // table's later entries are not known, so the other two are written here.
            if (f.FightKind == 5) return ByteString(AutoBattleNotesA[0]);
            if (f.FightKind == 11) return "无法于NPC比武大会中使用自动功能";
            if (f.FightKind == 13) return "无法于此战役中使用自动功能";
            return {};
        case 16: {
            const int32_t index = std::min<int32_t>(f.CommandArtIndex, 16);
            const int64_t chosen = int64_t{f.Button(16).Arts[static_cast<size_t>(index)].ArtId} * 100 + 1;
            if (own.FormationValue == chosen) return "布阵己经完成";
            if (f.FormationLaid && own.FormationValue == 0) {
                const int32_t used = std::min<int32_t>(f.Side1Count, TJq_Fight::kSideSlots);
                for (int32_t i = 0; i < used; ++i) {
                    const Human& h = f.S1(i);
                    if (h.Present && h.Camp == own.Camp && h.FormationValue != 0) return "此阵营己经有人布阵";
                }
            }
            return {};
        }
        case 21:
            // A mercenary is carried while one of the own character's places is active.
            if (ActiveMercenary(OwnCompanions()).Id != 0) return {};
            now = true;
            return "你没有携带佣兵";
        case 26: now = true; return {};
        case 27: {
            // The entry the command takes, as the art list holds it with the own level: the
            // row chosen on the list, else the button's only entry. A button of several
            // entries has none chosen yet when it is pressed: its list opens and the row
            // pressed there is weighed (weighing the last entry would keep a list whose
            // last art is out of reach from ever opening).
            const TableStructure& b = f.Button(27);
            if (f.ListRowChecked == 0 && b.EntryCount > 1) return {};
            const int32_t index = f.ListRowChecked != 0 ? f.ListRowChecked : b.EntryCount;
            const WugonRd& entry = b.Arts[static_cast<size_t>(std::clamp<int32_t>(index, 0, 16))];
            const auto level = static_cast<uint16_t>(std::max<int16_t>(entry.Level, 0));
            return EventRuleSlot().Get().CheckSupremeArtCost(entry.ArtId, level);
        }
        case 30: case 31: case 32: case 33:
            return f.SectEffectRunning[c - 30] ? ByteString("功效尚未结束无法使用") : ByteString();
        default: return {};
    }
}

// The first text is the first entry of the table of these refusals; its later entries are
// not known, so the others are written here.
ByteString FcEmptyListText(uint8_t c) {
    switch (c) {
        case 3: case 19: case 27: return ByteString(AutoBattleNotesB[0]);
        case 4: return "尚未勾选暗器武功";
        case 5: return "尚未学会或未勾选毒术";
        case 6: return "尚未学会或未勾选医术";
        case 16: return "尚未学会或未勾选阵法";
        case 17: return "尚未学会或未勾选内功";
        case 18: return "尚未学会或未勾选轻功";
        default: return {};
    }
}

// Defend, dodge and rest: the choice goes out as the local fighter's condition.
void FcActInPlace(TJq_Fight& f, uint8_t c) {
    f.S1(0).Condition = c;
    SendFightCommand(222, 0, 0);
    EndLocalTurn(f, true);
}

// A ratio of a value to its maximum below 0.2; a maximum of 0 counts as too little.
bool FcBelowFifth(int32_t value, int32_t maximum) {
    return maximum <= 0 || static_cast<double>(value) / maximum < 0.2;
}

// The robbed escort goods: carrying them, an escort robber may not escape.
constexpr uint16_t kEscortRobberGoods = 51323;

// The escape item 26029 in one of the own equipment places lets the fighter leave anywhere.
bool FcEscapeItemWorn() {
    const Tqo_Role* role = OwnRole();
    if (role == nullptr) return false;
    for (const TEquipSlot& slot : role->EquipSlots)
        if (slot.ItemId != 0 && static_cast<uint16_t>(slot.ItemId) == 26029) return true;
    return false;
}

// The art placed for the light-body basic skill (the eighth place), as the jump range
// reads it: its own level lets the fighter leave from any cell once it reaches 20.
uint16_t FcLightSkillArt() {
    const Tqo_Role* role = OwnRole();
    return role != nullptr ? role->EquippedArts[7] : 0;
}

bool FcLightSkillEscapes() {
    const Tqo_Role* role = OwnRole();
    const uint16_t art = FcLightSkillArt();
    return role != nullptr && art != 0 && role->GetMartialArtLevel(art) >= 20;
}

void FcEscape(TJq_Fight& f) {
    Human& own = f.S1(0);
    if (f.EscortRobbery != 0 && OwnRole() != nullptr && OwnRole()->CountItem(kEscortRobberGoods) > 0) {
        FcNote("你太逊了吧,有没有搞错呀,劫镖者还想逃亡,休想!");
        return;
    }
    const bool ownAvatar = own.CharId == Context().OwnCharacter().OwnId();
    if (ownAvatar && f.FightKind == 13 && f.WarMapId != 9601) {
        if ((own.CellY == 27 && own.CellX == 32) || (own.CellY == 26 && own.CellX == 20)) {
            if (MsgSender()) SendContestRequest(*MsgSender(), 27, {});
        } else {
            FcNote("此处非逃离点");
        }
    } else if (ownAvatar && FcOneOf(f.FightKind, 23, 24, 25, 28, 29, 31)) {
        if (IsEscapeCell(f.WarMapId, own.CellY, own.CellX) ||
            IsMapSpecialCell(f.WarMapId, own.CellY, own.CellX, f.FightKind, 2))
            SendFightCommand(249, 0, 0);
        else
            FcNote("此处非逃离点");
    } else if (f.Flags(own.CellX, own.CellY).ExitCell == 1 || FcEscapeItemWorn() || FcLightSkillEscapes()) {
        SendFightCommand(249, 0, 0);
    } else {
        FcNote("此处非逃离点");
    }
    EndLocalTurn(f, true);
    own.Condition = 0;
}

// Fight kind 15's ordinary attack at the selected cell: the gate cells (rows 30..32,
// columns 63..64) aim at (row 32, column 64); true when the cell is an attack target.
bool FcKind15Target(TJq_Fight& f, uint8_t r, uint8_t c) {
    Human& own = f.S1(0);
    if (FcIn(r, 30, 32) && FcIn(c, 63, 64)) {
        own.TargetY = 32;
        own.TargetX = 64;
        own.ArtId = 800901;
        return true;
    }
    if (IsNextToLocalFighter(f, r, c) && SnapTargetToStructure(f, r, c)) {
        own.ArtId = 800901;
        return true;
    }
    return false;
}

// Launches the prepared art at (row r, column c): the fighter's action, aimed, area and
// target cells, its turn ends, it turns toward the cell, and the art goes out (215).
void FcLaunchArt(TJq_Fight& f, uint8_t r, uint8_t c) {
    Human& own = f.S1(0);
    const uint8_t pc = f.Command.PendingCommand;
    if (f.FightKind == 19 && WarScreenAimsOwnSkill() && !CanUseWarArtOn(f, r, c)) return;
    // Continuous action asked for: this art and its cell are what it repeats.
    if (own.ComboMode == 0 && f.ContinuousRequested == 1 && !f.ContinuousAction) {
        f.ContinuousRequested = 0;
        f.ContinuousSavedLevel = f.Command.MenuLevel;
        f.ContinuousSavedCommand.fill(0);
        for (size_t level = 1; level <= f.Command.MenuLevel && level < f.ContinuousSavedCommand.size(); ++level)
            f.ContinuousSavedCommand[level] = level == 1 ? pc : level == 2 ? f.InternalArtChoice : 0;
        f.ContinuousAction = 1;
        f.ContinuousCellY = r;
        f.ContinuousCellX = c;
        FcNote("连续动作开启");
    }
    own.ActionState = pc == 27 ? 3 : pc == 17 ? static_cast<uint8_t>(170 + f.InternalArtChoice) : pc;
    own.AimY = own.AreaY = own.TargetY = r;
    own.AimX = own.AreaX = own.TargetX = c;
    if (pc == 2) {
        own.ArtPhase = 2;
        own.Condition = 0;
        if (f.FightKind == 15 && FcIn(r, 30, 32) && FcIn(c, 63, 64)) own.TargetY = 32, own.TargetX = 64;
    } else if (pc == 3 || pc == 27) {
        own.ArtPhase = 1;
        own.TargetY = own.CellY;
        own.TargetX = own.CellX;
        own.Condition = 0;
    } else if (FcIn(pc, 4, 6) || pc == 17 || pc == 19 || pc == 20) {
        own.ArtPhase = 1;
        own.Condition = 0;
    }
    own.AnimCounter = 0;
    EndLocalTurn(f, true);
    const GridCell& from = f.Cell(own.CellX, own.CellY);
    const GridCell& to = f.Cell(c, r);
    own.Facing = GetFacingToward(to.ScreenX, to.ScreenY, from.ScreenX, from.ScreenY, own.Facing);
    own.ArtItemId = own.UseItemId;
    if (FcIn(own.UseItemId, 58027, 58030)) {
        f.InstantArtFlag = 1;
        // The item launched from the quick slot the cursor holds leaves that slot.
        if (GameCursor() && GameCursor()->QuickSlot != 255 && OwnRole()) OwnRole()->TakeFromQuickSlot(GameCursor()->QuickSlot);
        f.CommandItemId = 0;
        if (MsgSender()) {
            const char item[] = {static_cast<char>(own.UseItemId & 0xFF), static_cast<char>(own.UseItemId >> 8),
                                 static_cast<char>(own.UseItemArg & 0xFF), static_cast<char>(own.UseItemArg >> 8),
                                 static_cast<char>(own.UseItemByte)};
            SendBattleComboAction(*MsgSender(), 45, std::string_view(item, sizeof item), r, c);
        }
    } else {
        if (own.UseItemId == 58031 || own.UseItemId == 58179) {
            f.CommandItemId = 0;
            // The cursor's quick slot shows its bag entry again, and one such item leaves
            // the bags: a free entry first, else the one a quick slot holds.
            if (Tqo_Role* role = OwnRole()) {
                if (GameCursor()) role->RefreshQuickSlot(GameCursor()->QuickSlot);
                const auto variant = static_cast<int16_t>(own.UseItemArg);
                if (!role->RemoveItem(own.UseItemId, variant, own.UseItemByte, entry_state::kFree))
                    role->RemoveItem(own.UseItemId, variant, own.UseItemByte, entry_state::kLinked);
            }
        }
        SendFightCommand(215, 0, 0);
    }
    RuleLinks().AdvanceActionPhases(f, true);
    if (FcOneOf(f.FightKind, 11, 13, 15) || (f.FightKind == 12 && FcIn(f.WarMapId, 9601, 9603))) f.HitReportSent = 0;
    own.UseItemId = 0;
    own.UseItemArg = 0;
    own.UseItemByte = 0;
    own.UseItemIndex = 0;
    own.UseItemClass = 0;
    own.UseItemCount = 0;
}

int32_t FcMoveForOwnLevel(int32_t art) { return KFManager() ? KFManager()->GetOwnMoveNumber(art) : 1; }

// Takes the art of button `b`'s last entry (its only one when the command runs at once).
void FcTakeArt(TJq_Fight& f, uint8_t b) {
    const TableStructure& button = f.Button(b);
    const int32_t a = button.Arts[button.EntryCount].ArtId;
    Human& own = f.S1(0);
    own.ArtId = a * 100 + FcMoveForOwnLevel(a);
    own.ArtPower = OwnRole() && FcIn(a, 0, 0xFFFF) ? static_cast<int16_t>(OwnRole()->GetMartialArtLevel(static_cast<uint16_t>(a))) : 0;
}

// Fixes the art's geometry and marks the cells it reaches and its area.
void FcMarkArt(TJq_Fight& f) {
    PrepareArtRange(f, false, 0);
    Human& own = f.S1(0);
    ComputeRangeCells(f, own.CellY, own.CellX, own.Camp, static_cast<uint8_t>(own.ArtStyle), own.AttackRange);
    MarkRangeCells(f, 2, 0);
    MarkRangeCells(f, 5, 0);
}

// The move of ultimate art `a` at power `p`: a random move of the power's band; 0 keeps
// the move already chosen.
int32_t FcUltimateMove(int32_t a, int32_t p) {
    if (p <= 0) return 0;
    if (a == 5508) return (p <= 179 ? 1 : p <= 199 ? 7 : 4) + Random().Next(3);
    if (FcIn(a, 5500, 5505) || FcOneOf(a, 5507, 5509, 5510) || FcIn(a, 5521, 5529))
        return (p <= 179 ? 1 : p <= 199 ? 11 : 6) + Random().Next(5);
    return 0;
}

// Commands 3 and 27: false when the command ended early.
bool FcArtCommand(TJq_Fight& f, uint8_t c) {
    Human& own = f.S1(0);
    if (f.FightKind == 15) {
        if (gridlink::IsInSafeZone(own.CellY)) {
            FcNote("安全区域范围攻击无效");
        } else if (MsgSender()) {
            const char cell[] = {static_cast<char>(own.CellY), static_cast<char>(own.CellX)};
            SendContestRequest(*MsgSender(), 35, std::string_view(cell, sizeof cell));
            GiveBackActionItems(f);
        }
        return false;
    }
    if (FcOwnFirearm(own)) {
        // The reload: the clock's count is the reload time in seconds (5 from the fighter's
        // placement), measured from the start of the clock's timed state (the last shot).
        KTime& clock = *own.StatusClock;
        if (int64_t{clock.Count} * 1000 >= int64_t{TickNow() - clock.TimerStart}) {
            FcNote("火枪准备中");
            return false;
        }
        clock.Running = 1;
        if (FcIn(own.FaceCode, 14901, 14908) && ShotsLeft(OwnAmmunitionWord()) == 0) {
            FcNote("已无弹药,请装填..");
            return false;
        }
        own.ComboMode = 0;
    }
    if (f.FightKind == 19) {
        if (own.ArtId == 801201) own.ArtStyle = 8, own.ActionArea = 1;
        own.ArtPower = 200;
    } else {
        FcTakeArt(f, c);
    }
    const int32_t a = own.ArtId / 100;
    if (c == 27) {
        const int32_t move = FcUltimateMove(a, own.ArtPower);
        if (move != 0) own.ArtId = a * 100 + move;
    }
    if (f.FightKind == 5 && FcOneOf(own.FormIndex, 1, 2)) own.ArtId = 100601;
    // An established formation of the art's school uses the formation's art.
    RuleLinks().ApplyCellArt(f, a);
    PrepareArtRange(f, false, 0);
    if (FcOneOf(own.UseItemId, 28267, 28268, 28271, 28272, 28331)) {
        own.ArtId = 801001, own.ArtStyle = 8, own.AttackRange = 2, own.ActionArea = 1;
    } else if (own.UseItemId == 30004) {
        own.ArtId = 801001, own.ArtStyle = 5, own.AttackRange = 8, own.ActionArea = 4;
    }
    if (f.FightKind == 19 && own.ArtId == 801201) own.ArtStyle = 8, own.ActionArea = 1, own.ArtPower = 200;
    ComputeRangeCells(f, own.CellY, own.CellX, own.Camp, static_cast<uint8_t>(own.ArtStyle), own.AttackRange);
    MarkRangeCells(f, 2, 0);
    MarkRangeCells(f, 5, 0);
    return true;
}

// Command 4: false when it ended early.
bool FcHiddenWeapon(TJq_Fight& f, uint8_t c) {
    Human& own = f.S1(0);
    if (f.FightKind == 15) {
        if (MsgSender()) SendContestRequest(*MsgSender(), 37, {});
        GiveBackActionItems(f);
        return false;
    }
    own.UseItemCount = 1;
    const TableStructure& button = f.Button(c);
    const int32_t art = button.Arts[button.EntryCount].ArtId;
    if (!FcOneOf(f.FightKind, 11, 13) && !CheckHiddenWeapon(f, art)) {
        CancelContinuousAction(f);
        f.Command.PendingCommand = 0;
        f.Command.RepeatPending = 0;
        return false;
    }
    FcTakeArt(f, c);
    PrepareArtRange(f, false, 0);
    if (FcOneOf(f.FightKind, 5, 11, 13) && (art == 3941 || art == 3942))
        ComputeRingDistances(f, own.CellY, own.CellX, own.AttackRange);
    else
        ComputeRangeCells(f, own.CellY, own.CellX, own.Camp, static_cast<uint8_t>(own.ArtStyle), own.AttackRange);
    MarkRangeCells(f, 2, 0);
    MarkRangeCells(f, 5, 0);
    return true;
}

// The sect commands go out by the own weapon: the sect weapons ask for their skill, the
// special weapons for their stance; any other weapon sends nothing.
void FcSectWeaponRequest(uint8_t c) {
    const int32_t w = OwnWeaponItem();
    int64_t sub = 0;
    if (FcIn(w, 11180, 11184) || FcIn(w, 12181, 12185) || FcIn(w, 13105, 13109) || FcIn(w, 14095, 14099) ||
        FcIn(w, 15119, 15123) || FcIn(w, 18120, 18124))
        sub = 115;
    else if (FcIn(w, 15901, 15906))
        sub = 55;
    if (sub != 0 && MsgSender()) OutMessage(49, sub).Byte(c - 29).Queue(*MsgSender());
}

bool FcAttackCommand(uint8_t c) { return FcIn(c, 2, 6) || c == 17 || c == 19 || c == 20 || FcIn(c, 22, 25) || c == 27; }

}  // namespace

bool IsLocalFighterReady(const TJq_Fight& f) { return const_cast<TJq_Fight&>(f).S1(0).Gauge >= 43; }

void FillLocalActionGauge(TJq_Fight& f, bool online, bool storyShowing) {
    if (!online || storyShowing) return;
    Human& h = f.S1(0);
    if (!h.Present || !h.Timer) return;
    const auto& s = h.Status;
    int64_t d = 10;
    if (FcOneOf(f.FightKind, 11, 13, 15)) {
        // Word 5 follows the poison value the server's poison states keep in these kinds
        // (the own character's copied words may have overwritten it).
        h.Status[5] = Narrow<int16_t>(FightServer(f).S1(0).Poison);
        d = s[5] != 0 ? 40 : 0;
    } else if (f.FightKind == 19) {
        d = 0;
    } else if (s[6]) {
        d = 1400;
    } else if (s[9]) {
        d = 800;
    } else if (s[21] > 50) {
        d = s[21] <= 100 ? 210 : s[21] <= 150 ? 300 : 450;
    } else if (s[3] || s[19]) {
        d = 200;
    } else if (s[5]) {
        d = std::min<int64_t>(std::abs(s[5] / 10) + 100, 200);
    } else if (s[23] > 150) {
        d = 150;
    } else if (FcIn(s[21], 1, 25)) {
        d = 90;
    } else if (FcIn(s[21], 26, 50)) {
        d = 150;
    } else if (s[11] || s[12] || s[13] || s[16] || s[17] || s[18] || s[20] || s[26]) {
        d = 90;
    } else if (h.Condition == 9) {
        d = 40;
    } else if (FcIn(h.ActionState, 2, 6)) {
        d = 20;
    }
    const int64_t t = int64_t{h.Timer->ElapsedMs()} + h.GaugeRemainder;
    if (d + h.Speed >= t) return;
    if (!h.Fallen && h.Speed > 0) {
        const int64_t add = t / (d + h.Speed);
        // An acting fighter stays below ready, also when the gauge would overflow.
        if (h.Gauge + add > 254) {
            h.Gauge = 255;
        } else {
            h.Gauge = static_cast<uint8_t>(h.Gauge + add);
            h.GaugeRemainder = static_cast<int32_t>(t % h.Speed);
        }
        if (h.ActionState != 0) h.Gauge = std::min<uint8_t>(h.Gauge, 42);
    }
    h.Timer->Reset();
}

void RefreshCommandEntry(TJq_Fight& f, bool storyShowing) {
    FightCommandState& c = f.Command;
    const bool ready = IsLocalFighterReady(f);
    if (ready && c.CommandEntryState == 0 && c.PendingCommand == 0 && f.ViewMode != 6 && !storyShowing)
        f.ReopenBarWhenReady = 1;
    // A fighter with a bound unit commands through it: no bar, and an idle unit is reported
    // on every tick while the fighter stands and does not play by itself.
    const Human& own = f.S1(0);
    if (own.Present && !own.Fallen && own.Arrived && FcIn(own.BoundIndex, 0, TJq_Fight::kSideSlots - 1) &&
        f.S2(own.BoundIndex).CharId == 38179) {
        f.ReopenBarWhenReady = 0;
        if (!f.AutoMode && f.S2(own.BoundIndex).ActionState == 0) SendFightCommand(226, 0, 0);
    }
    if (f.ReopenBarWhenReady && ready) {
        f.CtrlHeld = 0;
        c.CommandEntryState = 1;
        c.MenuLevel = 1;
        f.ReopenBarWhenReady = 0;
    }
    // The remembered command runs again as soon as the fighter may choose.
    if (ready && c.CommandEntryState && c.RepeatPending) {
        c.MenuLevel = c.RepeatLevel;
        if (c.MenuLevel == 1) {
            c.HoverButton = c.RepeatCommand;
            c.CommandState = c.RepeatCommand;
            RunFightCommand(f, true);
        } else {
            c.PendingCommand = c.RepeatCommand;
            c.HoverRow = c.RepeatChoice;
            RunFightListEntry(f);
        }
        MarkRangeCells(f, 0, 0);
    }
    // Continuous action runs its saved command again on its saved cell.
    // Only the bar (level 1) and a button's list (level 2) have a choice to run.
    if (ready && c.CommandEntryState && f.ContinuousAction && FcIn(f.ContinuousSavedLevel, 1, 2)) {
        const uint8_t level = f.ContinuousSavedLevel;
        const auto saved = [&f](size_t l) { return l < f.ContinuousSavedCommand.size() ? f.ContinuousSavedCommand[l] : 0; };
        c.MenuLevel = level;
        if (level == 2) c.PendingCommand = saved(1);
        f.SelectedCellY = f.ContinuousCellY;
        f.SelectedCellX = f.ContinuousCellX;
        if (level == 1) {
            c.HoverButton = c.CommandState = saved(1);
            RunFightCommand(f, true);
        } else {
            c.HoverRow = saved(level);
            RunFightListEntry(f);
        }
        MarkRangeCells(f, 3, 0);
        ActOnSelectedCell(f);
    }
}

void ShowGunReloadRanges(TJq_Fight& f) {
    f.Command.PendingCommand = 0;
    BuildCommandArtLists(f);
    MarkRangeCells(f, 3, 0);
}

void EndLocalTurn(TJq_Fight& f, bool remember) {
    Human& h = f.S1(0);
    if (h.CharId == Context().OwnCharacter().OwnId() && FcFirearm(h) && h.FighterId < 100000000 && h.StatusClock &&
        h.StatusClock->Running && f.Command.PendingCommand == 3)
        return;
    if (remember) {
        // The role's battle-shortcut option remembers the command for the next turn.
        FightCommandState& c = f.Command;
        const uint8_t pc = c.PendingCommand;
        const bool repeatable = FcIn(pc, 1, 6) || FcIn(pc, 17, 20) || FcIn(pc, 22, 25) || pc == 27;
        if (GameSet() && GameSet()->Options[kBattleShortcutOption] != 0 && repeatable) {
            c.RepeatLevel = c.MenuLevel;
            c.RepeatCommand = pc;
            // The choice byte of the menu level: the command itself at level 1, the row
            // taken from the button's list at level 2; none at the other levels.
            c.RepeatChoice = c.MenuLevel == 1 ? pc : c.MenuLevel == 2 ? f.InternalArtChoice : 0;
            if (!f.NoRepeatAfterEquip) c.RepeatPending = 1;
        }
        h.Gauge = 0;
        f.LastActionTime = static_cast<int32_t>(f.BattleTimer.ElapsedMs());
    }
    f.Command.PendingCommand = 0;
}

HiddenWeaponChoice FindHiddenWeaponFor(int32_t art) {
    HiddenWeaponChoice out;
    Tqo_Role* role = OwnRole();
    if (role == nullptr) return out;
    uint16_t fixed = 0;
    if (art == 1331 || art == 1337) fixed = 33814;
    else if (art == 2509) fixed = 16016;
    else if (art == 3309) fixed = 16013;
    else if (FcOneOf(art, 3607, 3613, 3616)) fixed = 16020;
    else if (art == 3833) fixed = 16017;
    else if (art == 3941) fixed = 16050;
    else if (art == 3942) fixed = 16051;
    const int32_t skill = role->Skills[14].Level;
    const auto levelIn = [&](int32_t a) -> int32_t {
        return FcIn(a, 1, 0xFFFF) ? role->GetMartialArtLevel(static_cast<uint16_t>(a)) : 0;
    };
    // Every carried entry of the bags, in bag and place order, until `take` takes one.
    const auto search = [&](const auto& take) {
        for (TRoleBag& bag : role->Bags) {
            const int32_t used = std::clamp(bag.Length, 0, TRoleBag::kPlaces);
            for (int32_t i = 0; i < used; ++i) {
                const TRoleItem& e = bag.Places[static_cast<size_t>(i)];
                if (e.ItemId != 0 && e.Occupies() && take(e)) return true;
            }
        }
        return false;
    };
    const auto choose = [&](const TRoleItem& e, uint8_t itemByte, int32_t count) {
        out.result = 0;
        out.itemId = e.Id();
        out.word = static_cast<uint16_t>(e.Variant);
        out.itemByte = itemByte;
        out.count = static_cast<uint8_t>(std::clamp(count, 0, 255));
        return true;
    };
    if (art == 3941 || art == 3942) {
        out.result = 1;
        search([&](const TRoleItem& e) { return e.Id() == fixed && choose(e, e.Durability, 1); });
        return out;
    }
    const int32_t count = (levelIn(art) + skill) / 10 + 1;
    if (fixed != 0) {
        role->CompactBags();
        search([&](const TRoleItem& e) {
            if (e.Id() != fixed) return false;
            const ItemRd& rd = ItemRecordOfId(fixed);
            if (skill < rd.NeedValue) return false;
            if (rd.NeedArtId != 0) {
                int32_t level = levelIn(rd.NeedArtId);
                // The arts of one family stand in for each other.
                if (rd.NeedArtId == 1331) level = std::max(level, levelIn(1337));
                if (rd.NeedArtId == 3607) level = std::max(level, levelIn(3616));
                if (level < rd.NeedArtLevel) return false;
            }
            return choose(e, rd.MaxUses, 1);
        });
        return out;
    }
    search([&](const TRoleItem& e) {
        const uint16_t id = e.Id();
        const bool general = FcIn(id, 16001, 16012) || FcOneOf(id, 16014, 16015, 16018, 16019) || FcIn(id, 16021, 16032);
        return general && ItemRecordOfId(id).NeedValue <= skill && choose(e, e.Durability, count);
    });
    return out;
}

bool CheckHiddenWeapon(TJq_Fight& f, int32_t art) {
    const HiddenWeaponChoice w = FindHiddenWeaponFor(art);
    if (w.result == 1) return false;
    if (w.result == 2) {
        if (art < 8000 && art != 3941 && art != 3942) FcNote("暗器数量不足");
        return false;
    }
    Human& own = f.S1(0);
    uint16_t index = 0;
    const ItemRd& rd = ItemRecordOfId(w.itemId, index);
    own.UseItemId = w.itemId;
    own.UseItemArg = w.word;
    own.UseItemByte = w.itemByte;
    own.UseItemCount = w.count;
    own.UseItemIndex = index;
    own.UseItemClass = rd.Kind;
    return true;
}

bool CheckFightCommand(TJq_Fight& f) {
    const uint8_t c = f.Command.PendingCommand;
    const Human& own = f.S1(0);
    auto refuse = [](const ByteString& note) {
        if (!note.empty()) FcNote(note);
        return false;
    };
    if (f.ViewMode == 6) return refuse("观战中无法使用");
    if (f.ClayDollItem != 0 && FcOneOf(c, 4, 5, 6, 16, 17, 19, 20)) return refuse("绝学泥偶效用仍在,不得使用此指令");
    if (f.Limits[0][16] == 1 && f.Result != 0 && own.Life <= 1 && (FcIn(c, 2, 9) || c == 27))
        return refuse("胜败已定,无法使用此功能");
    const int32_t map = Context().Scene().CurrentMapId();
    if (map == 1750 || map == 1751) {
        if (c == 28) {
            f.KillPanelShown = f.KillPanelShown ? 0 : 1;
            return false;
        }
        if (c == 29) return false;
    }
    // The items that turn the command into their own art are taken at once.
    if (FcOneOf(own.UseItemId, 28267, 28268, 28271, 28272, 28331, 30004)) return true;
    const int32_t kind = FcKindRule(f, c, map);
    if (kind != 0) return kind > 0;
    if (FcWarBattle(f)) {
        if (f.BuildingFallen && (FcIn(c, 2, 5) || c == 10 || c == 12 || FcIn(c, 16, 20) || c == 27))
            return refuse("总坛攻防结束,胜败已定,无法使用此功能");
        if (gridlink::IsInSafeZone(own.CellY)) {
            if (FcIn(c, 2, 5) || c == 19 || c == 20 || c == 27) return refuse("安全区域中无法攻击");
            if (c == 16) return refuse("安全区域内无法布阵");
            if (c == 17 && FcIn(f.InternalArtChoice, 4, 6)) {
                f.InternalArtChoice = 0;
                return refuse("安全区域中无法攻击");
            }
        }
    }
    const OwnCharacterService::HudValues hud = Context().OwnCharacter().Hud();
    bool now = false;
    ByteString text = FcCommandRule(f, c, hud, now);
    if (now) return refuse(text);
    if (FcOneOf(c, 3, 4, 17, 18, 19) && (hud.neili <= 0 || (c == 18 && hud.neili < 5))) text = "内力不足,无法使用";
    if (FcOneOf(c, 3, 4, 5, 6, 16, 17, 18, 19, 27) && f.Button(c).EntryCount == 0) {
        text = FcEmptyListText(c);
        if (f.FightKind == 10 && c != 16) text += ",门派比武须用限用武功";
    }
    if (!text.empty()) {
        bool drop = FcOneOf(c, 3, 4, 6, 19, 27) && FcOneOf(f.FightKind, 11, 13, 15);
        if (FcOneOf(c, 3, 19) && FcFirearm(own)) drop = true;
        if (c == 27 && !HasUltimateArt(f)) drop = true;
        if (!drop) return refuse(text);
    }
    const auto& s = own.Status;
    text.clear();
    if (s[3]) text = "麻痹状态下无法使用";
    else if (s[9]) text = "昏迷状态下无法使用";
    else if (s[10]) text = "混乱状态下无法使用";
    // The own character's quiet flag that would hold these notes back is set by nothing the
    // server sends, so they are always shown.
    if (!text.empty() && (FcIn(c, 2, 9) || FcIn(c, 16, 20) || c == 27)) return refuse(text);
    text.clear();
    if (s[2] && FcOneOf(c, 3, 9, 27)) text = "内伤状态无法使用";
    if (s[4] && FcOneOf(c, 3, 9, 17, 27)) text = "走火入魔状态无法使用";
    if (s[6] && (FcIn(c, 2, 9) || FcOneOf(c, 16, 18, 19, 20, 27))) text = "封穴状态下无法使用";
    if (s[23] > 150 && (FcOneOf(c, 2, 3, 4, 6, 27) || FcIn(c, 16, 19))) text = "骨折状态无法使用";
    if (!text.empty()) return refuse(text);
    return true;
}

void RunFightCommand(TJq_Fight& f, bool notify) {
    FightCommandState& cs = f.Command;
    Human& own = f.S1(0);
    const uint8_t button = cs.CommandState;
    if (button > 34) throw RangeError("battle command " + std::to_string(button));
    // In a war scene only the window commands go before the server grants the turn.
    if (!FcIn(button, 12, 15) && own.WarTurnReady == 0 && EventRuleSlot().Get().IsInWarScene()) return;
    if (own.SectPoints == 50) own.SectAutoCharge = 0;
    bool firearmShot = false;
    if (own.FighterId == Context().OwnCharacter().OwnId() && FcFirearm(own)) {
        if (button == 2) {
            FcNote("火枪,无法用于(一般攻击)");
            return;
        }
        if (button == 3) {
            own.SectAutoCharge = 0;
            firearmShot = true;
        }
    }
    if (own.SectAutoCharge && !firearmShot) {
        FcNote("门技集气状态中..");
        return;
    }
    if (f.FightKind == 19 && FcIn(button, 12, 33)) return;
    cs.PendingCommand = button;
    // A formation button that runs at once lays its only entry.
    if (button == 16) f.CommandArtIndex = f.Button(16).EntryCount;
    if (!CheckFightCommand(f)) {
        CancelContinuousAction(f);
        cs.PendingCommand = 0;
        cs.RepeatPending = 0;
        return;
    }
    if (f.Button(button).EntryCount > 1) {
        // The entry list opens; the row chosen there runs the command.
        ++cs.MenuLevel;
        return;
    }
    cs.CommandEntryState = 0;
    f.NoRepeatAfterEquip = 0;
    const uint8_t c = cs.PendingCommand;
    switch (c) {
        case 1: MarkMoveCells(f); break;
        case 2:
            own.ArtId = NormalAttackArt(false, OwnWeaponItem());
            ComputeRangeCells(f, own.CellY, own.CellX, own.Camp, 7, 2);
            own.AttackRange = 2;
            own.ActionArea = 0;
            MarkRangeCells(f, 2, 0);
            MarkRangeCells(f, 5, 0);
            break;
        case 7: case 8: FcActInPlace(f, c); break;
        case 9: {
            if (f.FightKind == 12 && f.ViewMode == 3 && f.WarMapId == 100) {
                if (notify && Context().Scene().CurrentMapId() == 2807) FcNote("生死擂台无法休息");
                return;
            }
            if (FcOneOf(f.FightKind, 11, 13, 15)) {
                FcActInPlace(f, c);
                break;
            }
            const OwnCharacterService::HudValues hud = Context().OwnCharacter().Hud();
            if (FcBelowFifth(hud.jing, hud.jingMax) || FcBelowFifth(hud.shen, hud.shenMax)) {
                FcNote("精或神不足无法休息");
                return;
            }
            FcActInPlace(f, c);
            break;
        }
        case 10: FcEscape(f); break;
        case 11:
            own.Condition = 11;
            f.AutoMode = 1;
            SendFightCommand(222, 0, 0);
            EndLocalTurn(f, true);
            FcNote("自动功能开启");
            break;
        case 12:
            // Equipment: the inventory's system button, on compacted bags.
            if (OwnRole() != nullptr) OwnRole()->CompactBags();
            Context().Windows().PressSystemButton(2);
            f.NoRepeatAfterEquip = 1;
            break;
        case 13: Context().Windows().PressSystemButton(0); break;  // martial arts
        case 14: Context().Windows().PressSystemButton(4); break;  // the system menu
        case 15: Context().Windows().PressSystemButton(1); break;  // attributes
        case 3: case 27:
            if (!FcArtCommand(f, c)) return;
            break;
        case 4:
            if (!FcHiddenWeapon(f, c)) return;
            break;
        case 5: case 6:
            FcTakeArt(f, c);
            FcMarkArt(f);
            break;
        case 18:
            ComputeJumpRange(f);
            ComputeReachableCells(f, own.CellY, own.CellX, own.Camp, 1, own.MoveRange);
            MarkRangeCells(f, 8, 0);
            break;
        case 19:
            if (FcIn(own.FaceCode, 14901, 14908) && own.FighterId < 100000000) break;
            FcTakeArt(f, c);
            FcMarkArt(f);
            break;
        case 20:
            own.ArtId = 389900 + FcMoveForOwnLevel(3899);
            own.ArtPower = 5;
            FcMarkArt(f);
            break;
        case 16: RuleLinks().LayFormation(f); break;
        case 22: case 23: case 24: case 25: case 17: case 21: break;
        case 30: case 31: case 32: case 33:
            own.Condition = c;
            FcSectWeaponRequest(c);
            EndLocalTurn(f, true);
            break;
        default: break;
    }
    if (FcAttackCommand(c)) UpdateTargetFlags(f);
    if (!cs.RepeatPending) CenterFightView(f, own.PixelX, own.PixelY);
}

void FollowLocalFighterWithView(TJq_Fight& f) {
    Human& own = f.S1(0);
    if (f.ViewState == 1) {
        MarkRangeCells(f, 0, 0);
        ComputeReachableCells(f, own.CellY, own.CellX, own.Camp, 0, own.MoveRange);
        f.ViewState = 2;
    } else if (f.ViewState == 0) {
        if (f.ViewMode != 6) {
            f.MouseX = 400;
            f.MouseY = 300;
        }
        CenterFightView(f, own.PixelX, own.PixelY);
        f.ViewState = 1;
    }
    const bool warView = FcOneOf(f.FightKind, 5, 11, 13, 15) || (f.FightKind == 12 && FcIn(f.WarMapId, 9601, 9603));
    if (warView && f.ViewMode == 6 && !f.ViewReleased) {
        if (f.BattleTimer.ElapsedMs() < 3000) CenterFightView(f, own.PixelX, own.PixelY);
        else f.ViewReleased = 1;
    }
}

void TurnConfusedLocalFighter(TJq_Fight& f) {
    Human& h = f.S1(0);
    h.SavedCamp = h.Camp;
    h.Camp = 3;
    SendFightCommand(214, 0, 0);
    h.Condition = 11;
    f.AutoMode = 1;
    SendFightCommand(222, 0, 0);
    CancelFightCommand(f);
    EndLocalTurn(f, true);
}

void CancelFightCommand(TJq_Fight& f) {
    if (f.ViewMode != 6) f.ReopenBarWhenReady = 1;
    f.Command.PendingCommand = 0;
    f.Command.CommandEntryState = 0;
    f.Command.MenuLevel = 0;
    MarkRangeCells(f, 3, 0);
    f.CommandItemId = 0;
    // The own character's pending-command byte that this also clears is set and read by
    // nothing of the client, so there is nothing to clear.
}

void GiveBackActionItems(TJq_Fight& f) {
    Human& own = f.S1(0);
    if (own.ActionState != 0 || !IsLocalFighterReady(f) || (Jq() != nullptr && Jq()->StoryShowing != 0)) return;
    const uint8_t kind = own.UseItemClass;
    // The medicines and poisons left the bags (or, on the kill-count maps, the shortcut
    // pages) when they were chosen; they go back there.
    if (FcOneOf(kind, 18, 19, 20, 32) && own.UseItemId != 16050 && own.UseItemId != 16051) {
        if (IsKillCountMap()) {
            EventRuleSlot().Get().AddShortcutItem(own.UseItemId, own.UseItemArg, own.UseItemByte);
        } else if (Tqo_Role* role = OwnRole()) {
            // The item goes back as a new entry of its bag: with its item byte and in the
            // normal state 0 (the bag's own order of item byte, then state).
            for (uint8_t k = 0; k < own.UseItemCount; ++k)
                role->AddItem(own.UseItemId, static_cast<int16_t>(own.UseItemArg), own.UseItemByte, 0);
        }
    }
    if (FcOneOf(kind, 6, 18, 19, 20, 32)) {
        own.UseItemId = 0;
        own.UseItemArg = 0;
        own.UseItemByte = 0;
        own.UseItemClass = 0;
        own.UseItemCount = 0;
    }
    if (f.Command.PendingCommand != 0) CancelFightCommand(f);
}

void HandleFightClick(TJq_Fight& f, int32_t x, int32_t y, int32_t button) {
    f.MouseHeld = 1;
    f.ClickButton = static_cast<uint8_t>(button == 1 ? 1 : 0);
    Human& own = f.S1(0);
    if (button == 0) {
        MarkRangeCells(f, 0, 0);
        if (f.ViewMode == 6 && FcIn(f.MouseX, 316, 452) && FcIn(f.MouseY, 6, 21)) {
            f.Result = 33;
            f.ResultCheckRequested = 1;
            if (const uint8_t report = EvaluateFightResult(f)) SendFightCommand(report, 0, 0);
        }
        // The banner under a hovered command button is the button's, unless the fighter is down.
        const bool buttonTakes = HoveredButton(f) != 0 && !own.Fallen;
        if (f.Result != 0 && FcIn(x, 301, 499) && FcIn(y, 6, 21) && !buttonTakes) {
            f.ResultAcknowledged = 1;
            if (const uint8_t report = EvaluateFightResult(f)) SendFightCommand(report, 0, 0);
        }
        if (IsLocalFighterReady(f)) {
            FightCommandState& cs = f.Command;
            if (!cs.CommandEntryState) {
                ActOnSelectedCell(f);
            } else if (cs.MenuLevel == 2) {
                cs.HoverRow = static_cast<uint8_t>(HoveredListRow(f));
                if (cs.HoverRow != 0) RunFightListEntry(f);
            } else if (cs.MenuLevel == 1 && cs.HoverButton != 0) {
                cs.CommandState = cs.HoverButton;
                RunFightCommand(f, true);
            }
        }
        if (f.FightKind == 19) WarFieldClick(f, x, y);
        return;
    }
    CenterFightView(f, own.PixelX, own.PixelY);
    // Automatic play of a fighter bound to the unit 38179 ends with a right press.
    RuleLinks().CancelAutoForPartner(f);
    CancelContinuousAction(f);
    StartButtonDrag(f, y);
    GiveBackActionItems(f);
    UpdateTargetFlags(f);
    UpdateStructureAlerts(f);
    f.Command.RepeatPending = 0;
    // A firearm that is not ready to fire shows its range and area again.
    if (FcOwnFirearm(own) && !own.StatusClock->Running) {
        FcClearAttackAndAreaMarks(f);
        PrepareArtRange(f, false, 0);
        MarkRangeCells(f, 2, 0);
        MarkRangeCells(f, 5, 0);
        own.ComboMode = 0;
    }
    if (f.FightKind == 19) WarFieldRightPress(f);
}

void HandleFightMouseMove(TJq_Fight& f, int32_t x, int32_t y) {
    if (x == f.MouseX && y == f.MouseY) return;
    f.MouseX = x;
    f.MouseY = y;
    FightCommandState& cs = f.Command;
    if (cs.MenuLevel == 1) cs.HoverButton = static_cast<uint8_t>(HoveredButton(f));
    if (cs.ButtonDragging && y < 500 && cs.DraggedButton >= 1 && cs.DraggedButton <= 34) {
        f.Button(cs.DraggedButton).X = x - 24;
        f.Button(cs.DraggedButton).Y = y - 24;
    }
    if (std::abs(int64_t{x} - f.CellMarkerX) <= 15 && std::abs(int64_t{y} - f.CellMarkerY) <= 15) return;
    MarkRangeCells(f, 0, 0);
    if (f.SelectedCellX == f.MarkedCellX && f.SelectedCellY == f.MarkedCellY) return;
    const GridCell& cell = f.Cell(f.SelectedCellX, f.SelectedCellY);
    f.CellMarkerX = cell.BaseX + f.ViewX + 48;
    f.CellMarkerY = cell.BaseY + f.ViewY + 16;
    if (FcAttackCommand(f.Command.PendingCommand)) {
        MarkRangeCells(f, 5, 0);
    }
    UpdateTargetFlags(f);
    MarkHoveredStructures(f);
    RefreshWarObjectHover(f);
}

void HandleFightMouseUp(TJq_Fight& f) {
    f.MouseHeld = 0;
    if (f.Command.ButtonDragging) {
        f.Command.ButtonDragging = 0;
        SaveButtonLayout(f);
    }
    if (!FcOneOf(f.FightKind, 5, 7, 11, 13, 15)) f.ResultCheckDue = 1;
}

void ActOnSelectedCell(TJq_Fight& f) {
    Human& own = f.S1(0);
    if (!((f.MouseHeld && f.ClickButton == 0) || f.ContinuousAction) || own.Status[10] != 0) return;
    const uint8_t r = f.SelectedCellY, c = f.SelectedCellX;
    if (f.FightKind == 5 && IsSiegeClosedCell(f.WarMapId, r, c)) return;
    if (f.FightKind == 19) {
        // The war maps' walls and gates that a press never acts on.
        const int32_t map = Context().OwnCharacter().MapId();
        if ((map == 17128 && r == 27 && FcIn(c, 59, 63)) || (map == 17129 && r == 88 && FcIn(c, 54, 58)) ||
            (map == 17339 && r > 97 && own.CellY < 98))
            return;
    }
    if (f.FightKind == 26) {
        // The combo switches of two maps: a press on their line toggles the combo; the rows
        // beside them are no cells to act on.
        const int32_t map = Context().OwnCharacter().MapId();
        bool toggle = false, ignore = false;
        if (map == 17334) {
            toggle = r == 81 && FcIn(c, 36, 86);
            ignore = FcIn(r, 79, 80) && FcIn(c, 36, 87);
        } else if (map == 17336) {
            toggle = r == 20 && FcIn(c, 38, 69);
            ignore = (r == 22 && FcIn(c, 36, 71)) || (r == 21 && FcIn(c, 37, 70));
        }
        if (toggle) {
            if (MsgSender()) SendBattleComboToggle(*MsgSender());
            return;
        }
        if (ignore) return;
    }
    const GridCell& cell = f.Cell(c, r);
    if (own.ActionState == 0) {
        NoteSafeZoneAttack(f, r);
        if (FcOwnFirearm(own) && f.Command.PendingCommand == 3) {
            // A firearm still reloading shoots nowhere; a ready one marks its range and
            // area again, and takes the four near cells below and beside the diagonal
            // above as well (not the cell down-right).
            if (!own.StatusClock->Running) {
                FcClearAttackAndAreaMarks(f);
                own.ComboMode = 0;
                return;
            }
            own.ComboMode = 1;
            PrepareArtRange(f, false, 0);
            MarkRangeCells(f, 2, 0);
            MarkRangeCells(f, 5, 0);
            const int32_t dr = int32_t{r} - own.CellY, dc = int32_t{c} - own.CellX;
            if ((dr == -1 && (dc == -1 || dc == 1)) || (dr == 1 && (dc == -1 || dc == 0))) {
                GridCell& near = f.Cell(c, r);
                near.AttackMark = 1;
                near.AreaMark = 1;
            }
        }
        if (f.FightKind == 15 && f.Command.PendingCommand == 2 && FcKind15Target(f, r, c)) f.Cell(c, r).AttackMark = 1;
        if (cell.AttackMark) {
            // One action a turn: a launched art does not also move the fighter.
            FcLaunchArt(f, r, c);
            return;
        }
    }
    if (!cell.MoveMark) return;
    if (f.FightKind == 19) {
        // A closed cell's move mark does not count; elsewhere the war screen's mode decides.
        if (Jq() && IsSceneClosedForPlayer(f, *Jq(), Context().OwnCharacter().MapId(), r, c)) return;
        if (!WarScreenAllowsMove()) return;
    }
    if (f.FightKind == 15 && FcKind15CellMarked(r, c)) return;
    if (!(r == own.CellY && c == own.CellX)) OrderLocalMove(f, r, c);
}

void OrderLocalMove(TJq_Fight& f, int32_t row, int32_t column) {
    Human& own = f.S1(0);
    f.MoveOrdered = 1;
    uint8_t kind = 0;
    // A jump: the light-skill art 1005 jumps in the second arc, every other in the first.
    if (f.Command.PendingCommand == 18 || own.JumpKind != 0) kind = FcLightSkillArt() == 1005 ? 2 : 1;
    NoteZoneMove(f, row, column);
    MoveFighterOnGrid(f, 0, row, column, own.CellY, own.CellX, 1, 0);
    const GridCell& to = f.Cell(column, row);
    own.DestX = to.ScreenX - f.ViewX - 81;
    own.DestY = to.ScreenY - f.ViewY - 91;
    own.JumpKind = kind;
    if (kind != 0) {
        own.PathPos = 0;
        const double dx = static_cast<double>(own.DestX) - own.RestX, dy = static_cast<double>(own.DestY) - own.RestY;
        own.JumpLength = static_cast<int32_t>(std::nearbyint(std::sqrt(dx * dx + dy * dy)));
    }
    RuleLinks().DropLocalFormation(f);
    own.Condition = 0;
    EndLocalTurn(f, true);
    own.ActionState = 1;
    MoveLocalFighterToCell(f, row, column);
    SendFightCommand(211, static_cast<uint8_t>(row), column);
}

void SendPendingFightCommand(TJq_Fight& f) {
    FightCommandState& c = f.Command;
    if (c.PendingFightMessage == 0) return;
    const uint32_t now = f.BattleTimer.ElapsedMs();
    if (!c.PendingForced && c.PendingSentOnce && now - c.PendingLastSend <= 5000) return;
    Required(MsgSender());
    const char check[] = {static_cast<char>(c.PendingCheck & 0xFF), static_cast<char>(c.PendingCheck >> 8)};
    MsgSender()->SendWithCode(Narrow<uint8_t>(c.PendingFightMessage), std::string_view(check, sizeof check));
    c.PendingForced = 0;
    c.PendingSentOnce = true;
    c.PendingLastSend = now;
}

void MarkMoveCells(TJq_Fight& f) {
    Human& h = f.S1(0);
    const uint8_t pc = f.Command.PendingCommand;
    if (pc != 1 && pc != 18) return;
    ComputeReachableCells(f, h.CellY, h.CellX, h.Camp, pc == 1 ? 0 : 1, h.MoveRange);
    MarkRangeCells(f, pc == 1 ? 1 : 8, 0);
}

namespace {
// The first side-2 fighter in use that the own avatar owns (its mercenary), -1 none.
int32_t FcOwnMercenarySlot(TJq_Fight& f) {
    const int32_t ownId = Context().OwnCharacter().OwnId();
    const int32_t used = std::min<int32_t>(f.Side2Count, TJq_Fight::kSideSlots);
    for (int32_t i = 0; i < used; ++i)
        if (f.S2(i).Present && f.S2(i).OwnerId == ownId) return i;
    return -1;
}

// The mercenary list's rows: 1..8 give the mercenary that order (its action mode, and its
// fighter the AI kind of it); 9 hands the mercenary's fighter to the NPC controller.
void FcMercenaryOrder(TJq_Fight& f, int32_t row) {
    const int32_t slot = FcOwnMercenarySlot(f);
    if (row <= 8) {
        if (ActiveMercenary(OwnCompanions()).Id == 0) return;
        const auto order = static_cast<uint8_t>(row - 1);
        SetMercenaryValue(OwnCompanions(), MercenaryField::ActionMode, order);
        if (slot < 0) return;
        f.S2(slot).AiKind = order;
        RuleLinks().RefillFighterAi(f, slot);
        return;
    }
    f.NpcCtrl.Active = 1;
    if (slot < 0) return;
    f.S2(slot).AiHeld = 1;
    f.NpcCtrl.FighterSlot = static_cast<uint8_t>(slot);
}
}  // namespace

void RunFightListEntry(TJq_Fight& f) {
    FightCommandState& c = f.Command;
    Human& own = f.S1(0);
    const int32_t row = c.HoverRow;
    if (row < 1 || row > 16) throw RangeError("command list row " + std::to_string(row));
    f.InternalArtChoice = static_cast<uint8_t>(row);
    if (c.PendingCommand == 16) f.CommandArtIndex = static_cast<uint8_t>(row);  // the formation chosen
    f.ListRowChecked = static_cast<uint8_t>(row);
    const bool accepted = CheckFightCommand(f);
    f.ListRowChecked = 0;
    if (!accepted) {
        CancelContinuousAction(f);
        c.MenuLevel = 0;
        if (f.ViewMode != 6) f.ReopenBarWhenReady = 1;
        c.PendingCommand = 0;
        c.RepeatPending = 0;
        return;
    }
    const uint8_t pc = c.PendingCommand;
    TableStructure& b = f.Button(pc);
    if (pc == 21 || pc == 17) {
        if (row >= b.EntryCount) {
            CenterFightView(f, own.PixelX, own.PixelY);
            CancelFightCommand(f);
            return;
        }
    }
    if (pc == 21) {
        // An order ends the turn; the row's entry (the list holds no art) is then taken
        // as any list's is.
        FcMercenaryOrder(f, row);
        EndLocalTurn(f, true);
    }
    // The internal art is the list's first entry; the row is the action asked of it.
    const int32_t a = b.Arts[static_cast<size_t>(pc == 17 ? 1 : row)].ArtId;
    if (pc == 17) {
        const KFAtrRecord* atr = a <= 9998 && KFManager() ? KFManager()->AttributeAt(KFManager()->FindArtIndex(a)) : nullptr;
        const uint16_t mask = atr != nullptr ? static_cast<uint16_t>(atr->BattleWord) : 0;
        if ((mask & (1u << (row - 1))) == 0) return;
        if (row == 4 && Context().OwnCharacter().Hud().neiliMax < 250) {
            FcNote("最大内力须大于250");
            return;
        }
        if (own.Status[6] != 0 && FcOneOf(row, 1, 3, 4, 5, 6)) {
            FcNote("封穴状态下无法使用");
            return;
        }
    }
    c.CommandEntryState = 0;
    own.ArtId = a * 100 + (KFManager() ? KFManager()->GetOwnMoveNumber(a) : 1);
    own.ArtPower = OwnRole() && FcIn(a, 0, 0xFFFF) ? static_cast<int16_t>(OwnRole()->GetMartialArtLevel(static_cast<uint16_t>(a))) : 0;
    FcMarkArt(f);
    CenterFightView(f, own.PixelX, own.PixelY);
    UpdateTargetFlags(f);
}


namespace {
void FcTrigger(TJq_Fight& f, uint8_t command) {
    Human& h = f.S1(0);
    h.UseItemId = 0;
    h.UseItemArg = 0;
    h.UseItemByte = 0;
    h.UseItemIndex = 0;
    h.UseItemClass = 0;
    h.UseItemCount = 0;
    f.CommandItemId = 0;
    f.Command.PendingCommand = 0;
    f.Command.MenuLevel = 0;
    MarkRangeCells(f, 3, 0);
    f.Command.MenuLevel = 1;
    f.Command.PendingCommand = command;
    f.Command.HoverButton = command;
    f.Command.CommandState = command;
    RunFightCommand(f, true);
}
}  // namespace

void TriggerArtCommand(TJq_Fight& f) {
    FcTrigger(f, 3);
    f.AutoArtFlag3 = 0;
}

void TriggerUltimateCommand(TJq_Fight& f) {
    FcTrigger(f, 27);
    f.AutoArtFlag27 = 0;
}

}  // namespace qc
