// The war screen's input: the command, skill and item buttons, the learning panel, the
// drop question, the war hot keys and the per-frame refresh of the chosen command. Every
// command acts on the own hero only; the battle field's click (the battle rules) runs the
// rest.
#include <string>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "battle/jq_main.h"
#include "battle/move/move_messages.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/fight_command.h"
#include "battle/war/war_screen.h"
#include "battle/war/war_shop.h"
#include "battle/war/war_tables.h"
#include "core/client_context.h"
#include "core/services/battle_service.h"
#include "core/services/message_log_service.h"
#include "core/services/question_service.h"
#include "engine/tables/item_table.h"
#include "net/qo_msgsender.h"

namespace qc {

namespace {

// Turns clicks and hot keys on the war screen into either a request to the server under code 209
// or a change of CursorMode, which decides what the battle field does next. Mode 0 moves, 1 holds
// the plain attack, 2 has nothing armed and 3 aims PendingSkill. A new order clears the field's
// marks, drops the old command with a right click and only then sets its own mode.
// RefreshFieldCommand afterwards rebuilds and reruns the command that fits the mode. LearnMode
// switches the same buttons and keys from fighting to learning.
bool WcIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Left and top edges belong to the rectangle, right and bottom do not, so neighbouring buttons
// share no pixel: with buttons 38 wide from 643, x = 681 is already the second one.
bool WcInRect(int32_t x, int32_t y, int32_t l, int32_t t, int32_t r, int32_t b) { return x >= l && x < r && y >= t && y < b; }

TJq_Fight* WcFight() { return Context().Battle().FightRecord(); }

void WcNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }

void WcSend(std::string_view payload) {
    if (MsgSender()) MsgSender()->SendWithCode(209, payload);
}

bool WcTeamMap(int32_t map) { return WcIn(map, 17011, 17090); }

// The battle field's click as the war screen gives it: the right button's, which drops
// the pending command (the point is not used by it).
void WcFieldClick(TJq_Fight& f, int32_t x, int32_t y) { HandleFightClick(f, x, y, 1); }

// The item slot under a point (1..6), 0 none.
int32_t WcItemSlotAt(int32_t x, int32_t y) {
    for (int32_t j = 1; j <= 6; ++j) {
        // Three columns of 36 pixels in two rows. Slot 5 has column (5 - 1) % 3 = 1, so it covers
        // x 553..588 and y 532..567.
        const int32_t l = 517 + 36 * ((j - 1) % 3), t = j <= 3 ? 486 : 532;
        if (WcInRect(x, y, l, t, l + 36, t + 36)) return j;
    }
    return 0;
}

// Puts a small fraction on a whole number: value 5 with r = 12 gives 5.13. The whole part stays
// the value as long as r is below 99.
double WcSpread(int32_t value, int32_t r) { return value + 0.01 + r * 0.01; }

}  // namespace

bool Tuvo_Warkind_19_Form::OwnHeroShown() const { return ShownSlot != 0 && ShowsOwnHero(); }

// Tests the cell of side-1 slot 0, which is where the own hero is built. It differs from
// InKeySafeZone on map 17339, where it takes in everything from column 98 on: cell (100, 40) stops
// the mouse but not the keys. Without a fight record nothing is a safe zone.
bool Tuvo_Warkind_19_Form::InMouseSafeZone() const {
    TJq_Fight* f = WcFight();
    if (!f) return false;
    const int32_t x = f->S1(0).CellX, y = f->S1(0).CellY;
    switch (WarOwnMap()) {
        case 17128: return x == 27 && WcIn(y, 59, 63);
        case 17129: return x == 88 && WcIn(y, 54, 58);
        case 17339: return x >= 98;
        default: return false;
    }
}

bool Tuvo_Warkind_19_Form::InKeySafeZone() const {
    TJq_Fight* f = WcFight();
    if (!f || f->FightKind != 19) return false;
    const int32_t x = f->S1(0).CellX, y = f->S1(0).CellY;
    switch (WarOwnMap()) {
        case 17128: return x == 27 && WcIn(y, 59, 63);
        case 17129: return x == 88 && WcIn(y, 54, 58);
        case 17339: return (x == 112 && WcIn(y, 63, 69)) || (WcIn(x, 106, 112) && WcIn(y, 57, 75));
        default: return false;
    }
}

// Not a pure test: a refusal also writes a note to the message log, so ask only when the player
// really tries the skill. Force equal to the cost is enough.
bool Tuvo_Warkind_19_Form::HasForceForSkill(int32_t slot) {
    const WarSkillSlot& s = SkillSlots[CheckIndex(slot, SkillSlots.size())];
    const WarPlayer* p = Shown();
    if (p && static_cast<uint32_t>(p->Force) >= s.ForceCost) return true;
    WcNote("内力不足,无法使用");
    return false;
}

bool Tuvo_Warkind_19_Form::IsSkillReady(int32_t slot) const {
    const WarSkillSlot& s = SkillSlots[CheckIndex(slot, SkillSlots.size())];
    // Cooldown is in seconds and the ticks in milliseconds; LastUse 0 means no use to wait for.
    // With a cooldown of 5 and a use at tick 10000, tick 15000 is still refused and 15001 is
    // ready.
    if (s.LastUse != 0 && TickNow() - s.LastUse <= uint32_t{s.Cooldown} * 1000) return false;
    const TJq_Fight* f = WcFight();
    return f && f->FightKind == 19 && InWarSceneNow() && Jq() && Jq()->BattleStarted;
}

// Only fills FieldCommand; the caller still has to copy State into the fight's command and run it,
// as ArmPlainAttack and RefreshFieldCommand do.
void Tuvo_Warkind_19_Form::SetPlainAttackFields() {
    const WarPlayer* p = Shown();
    const int32_t hero = p ? p->HeroIndex : 0;
    // A hero number outside 1..kWarHeroes is not looked up in the range table and gets range 0.
    const int32_t range = hero >= 1 && hero <= kWarHeroes ? WarHeroAttackRange(hero) : 0;
    // One draw serves both values: range 6 with r = 10 gives RangeValue 6.11 and AreaValue 1.11.
    const int32_t r = Context().Random().Next(30);
    FieldCommand.State = 3;
    FieldCommand.Code = 801201;
    FieldCommand.TargetMode = 8;
    FieldCommand.Range = static_cast<uint8_t>(range);
    FieldCommand.RangeValue = WcSpread(range, r);
    FieldCommand.Area = 1;
    FieldCommand.AreaValue = WcSpread(1, r);
}

void Tuvo_Warkind_19_Form::ArmPlainAttack(int32_t x, int32_t y) {
    TJq_Fight* f = WcFight();
    if (!f) return;
    ClearFieldMarks();
    // The right click drops the pending command, so it has to come before the attack is armed, or
    // it would drop the new one.
    WcFieldClick(*f, x, y);
    SetPlainAttackFields();
    f->Command.CommandState = FieldCommand.State;
    CursorMode = 1;
    RunFightCommand(*f, true);
}

// Only chooses the slot and the mode; the command itself is built from that slot by
// RefreshFieldCommand while mode 3 lasts. Nothing is sent to the server here.
void Tuvo_Warkind_19_Form::AimSkill(int32_t slot, bool mouse) {
    TJq_Fight* f = WcFight();
    const WarPlayer* p = Shown();
    if (!f || !p) return;
    const WarSkillSlot& s = SkillSlots[CheckIndex(slot, SkillSlots.size())];
    if (s.Kind != 2 || p->SkillLevels[static_cast<size_t>(slot)] == 0) return;
    // Force is checked before the cooldown, so a slot that is still cooling down can also give the
    // note about too little force.
    if (!HasForceForSkill(slot) || !IsSkillReady(slot)) return;
    // The safe zone refuses the button between the checks and the arming (on 17339 with
    // an empty note).
    if (mouse && InMouseSafeZone()) {
        if (WarOwnMap() == 17339) WcNote("");
        return;
    }
    ClearFieldMarks();
    PendingSkill = static_cast<uint8_t>(slot);
    CursorMode = 2;
    if (f->Command.CommandState != 0) WcFieldClick(*f, 0, 0);
    // Set after the click, because a right press on the war field (WarFieldRightPress) leaves the
    // screen in mode 2.
    CursorMode = 3;
}

void Tuvo_Warkind_19_Form::MoveOrder(int32_t x, int32_t y) {
    TJq_Fight* f = WcFight();
    if (!f) return;
    ClearFieldMarks();
    CursorMode = 2;
    WcFieldClick(*f, x, y);
    // Mode 0 is what WarScreenAllowsMove asks for before a move mark may move the hero, and it
    // makes RefreshFieldCommand give command state 1. It follows the click for the same reason as
    // in AimSkill.
    CursorMode = 0;
}

void Tuvo_Warkind_19_Form::StopOrder(int32_t x, int32_t y) {
    TJq_Fight* f = WcFight();
    // In mode 2 no command is armed, so there is nothing to stop. RefreshFieldCommand has no
    // branch for that mode and therefore arms nothing again.
    if (!f || CursorMode == 2) return;
    ClearFieldMarks();
    WcFieldClick(*f, x, y);
    CursorMode = 2;
}

void Tuvo_Warkind_19_Form::OpenLearning(bool mouse) {
    const WarPlayer* p = Shown();
    if (!p || p->FreePoints == 0) return;
    const int32_t map = WarOwnMap();
    // On these two maps a hero inside the zone gets the panel at once, without the skill levels
    // being set up again below.
    if ((map == 17128 || map == 17129) && InMouseSafeZone()) {
        LearnMode = 1;
        return;
    }
    if (mouse && map == 17339 && InMouseSafeZone()) return WcNote("");
    for (int32_t s = 1; s <= 4; ++s) {
        const int32_t level = p->SkillLevels[static_cast<size_t>(s)];
        // A skill not yet learned is passed as level 1, the others with their own level: 0 becomes
        // 1, 3 stays 3.
        SetSkillLevel(s, level == 0 ? 1 : level);
    }
    LearnMode = 1;
}

void Tuvo_Warkind_19_Form::UseItemSlot(int32_t j, int32_t x, int32_t y) {
    const WarPlayer* p = Shown();
    if (!p) return;
    const WarItemEntry& it = p->Items[CheckIndex(j, p->Items.size())];
    if (it.ItemId == 0 || it.Count >= 199) return;
    if (it.ItemId == 32229) {
        // The item is used on the minimap: the battle field takes the next minimap click.
        TJq_Fight* f = WcFight();
        if (!f) return;
        ClearFieldMarks();
        WcFieldClick(*f, x, y);
        CursorMode = 2;
        // Has to follow the click, since WarFieldRightPress clears the waiting slot. WarFieldClick
        // later hands the point to UseMinimapArt, which sends the item's use and empties the slot
        // again.
        MinimapItemSlot = static_cast<uint8_t>(j);
        WcNote("请点选「小地图」");
        return;
    }
    const int32_t own = WarOwnId();
    // Sub-code 6, the slot, the item id in two bytes and the own id in four, low bytes first: item
    // 300 goes out as 0x2C 0x01. UseMinimapArt writes the same layout.
    const char payload[] = {0x06,
                            static_cast<char>(j),
                            static_cast<char>(it.ItemId & 0xFF),
                            static_cast<char>(it.ItemId >> 8),
                            static_cast<char>(own & 0xFF),
                            static_cast<char>((own >> 8) & 0xFF),
                            static_cast<char>((own >> 16) & 0xFF),
                            static_cast<char>((own >> 24) & 0xFF)};
    // The length is given explicitly because the payload may hold zero bytes, at which a plain
    // character string would end.
    WcSend(std::string_view(payload, sizeof payload));
}

// The skill and command buttons are tried first and the item slots last, in both modes. A button
// that was hit counts as acted even when its command is refused, so the click goes no further.
void Tuvo_Warkind_19_Form::MouseDown(uint32_t shift, int32_t x, int32_t y) {
    (void)shift;
    if (!OwnHeroShown()) return;
    TJq_Fight* f = WcFight();
    const int32_t map = WarOwnMap();
    bool acted = false;
    if (LearnMode == 0) {
        if (WcTeamMap(map) && !f) return;
        for (int32_t i = 1; i <= 4 && !acted && f; ++i) {
            // Four columns in two rows: commands at y 482..519, skills at y 530..567. Column 3
            // starts at 643 + 38 * 2 = 719.
            const int32_t l = 643 + 38 * (i - 1);
            if (WcInRect(x, y, l, 482, l + 38, 520)) {
                acted = true;
                switch (i) {
                    case 1:
                        if (CursorMode == 1 || WcTeamMap(map)) break;
                        if (InMouseSafeZone()) {
                            if (map == 17339) WcNote("安全区域范围攻击无效");
                            break;
                        }
                        ArmPlainAttack(x, y);
                        break;
                    case 2: MoveOrder(x, y); break;
                    case 3: StopOrder(x, y); break;
                    default: OpenLearning(true); break;
                }
            } else if (WcInRect(x, y, l, 530, l + 38, 568)) {
                acted = true;
                AimSkill(i, true);
            }
        }
    } else {
        if (WcTeamMap(map) && !f) return;
        if (InMouseSafeZone()) {
            if (map == 17339) WcNote("");
            return;
        }
        for (int32_t s = 1; s <= 4 && !acted; ++s) {
            const int32_t l = 643 + 38 * (s - 1);
            if (WcInRect(x, y, l, 482, l + 38, 520)) {
                acted = true;
                LearnSkill(s);
            }
        }
        // While learning, the lower row keeps only its outer columns: the first learns all
        // attributes, the fourth (643 + 38 * 3 = 757) closes the panel.
        if (!acted && WcInRect(x, y, 643, 530, 681, 568)) {
            acted = true;
            LearnAllAttributes(true);
        } else if (!acted && WcInRect(x, y, 757, 530, 795, 568)) {
            acted = true;
            LearnMode = 0;
        }
    }
    if (acted) return;
    if (const int32_t j = WcItemSlotAt(x, y)) UseItemSlot(j, x, y);
}

void Tuvo_Warkind_19_Form::RightMouseDown(uint32_t shift, int32_t x, int32_t y) {
    (void)shift;
    if (!OwnHeroShown()) return;
    TJq_Fight* f = WcFight();
    if (!f || f->FightKind != 19 || !WcInRect(x, y, 516, 484, 621, 559)) return;
    const int32_t j = WcItemSlotAt(x, y);
    if (j == 0) return;
    const WarItemEntry& it = Shown()->Items[static_cast<size_t>(j)];
    if (it.ItemId == 0) return;
    // Kept until the question is answered, so that DropItemAnswer can tell this stack from another
    // one of the same item by its count.
    DropCount = it.Count;
    const ByteString text = "确定丢弃『" + ItemRecordOfId(it.ItemId).Name.Str() + "』？";
    // The answer comes later, so the callback looks the form up again instead of holding on to
    // this one, and carries the item id as the question's tag.
    Context().Questions().AskOkCancel(it.ItemId, text, [](bool ok, int32_t tag) {
        if (WarkindForm()) WarkindForm()->DropItemAnswer(ok, static_cast<uint16_t>(tag));
    });
}

void Tuvo_Warkind_19_Form::DropItemAnswer(bool ok, uint16_t itemId) {
    TJq_Fight* f = WcFight();
    // Everything is checked again, since the battle may have ended or another hero may be shown by
    // the time the question is answered.
    if (!ok || !f || f->FightKind != 19 || !OwnHeroShown()) return;
    const WarPlayer* p = Shown();
    uint8_t slot = 0;
    for (size_t j = 1; j <= 6 && slot == 0; ++j)
        if (p->Items[j].ItemId == itemId && p->Items[j].Count == DropCount) slot = static_cast<uint8_t>(j);
    const int32_t x = f->S1(0).CellX, y = f->S1(0).CellY;
    auto send = [&](int32_t cx, int32_t cy) {
        // Sub-code 5, the slot, the item id, then column and row, each of these three in two bytes
        // with the low one first.
        const char payload[] = {0x05,
                                static_cast<char>(slot),
                                static_cast<char>(itemId & 0xFF),
                                static_cast<char>(itemId >> 8),
                                static_cast<char>(cx & 0xFF),
                                static_cast<char>((cx >> 8) & 0xFF),
                                static_cast<char>(cy & 0xFF),
                                static_cast<char>((cy >> 8) & 0xFF)};
        WcSend(std::string_view(payload, sizeof payload));
    };
    if (WarMode().GroundItem(x, y).ItemId == 0) return send(x, y);
    // With an item already on the own cell, up to five cells are tried diagonally towards smaller
    // coordinates: from (40, 60) they are (39, 59) to (35, 55). The first one on the grid, with a
    // usable flag and no item, is taken; if there is none, nothing is sent.
    for (int32_t k = 1; k <= 5; ++k) {
        const int32_t cx = x - k, cy = y - k;
        if (!WcIn(cx, 0, 250) || !WcIn(cy, 0, 250)) continue;
        const CellFlagWord& w = f->Flags(cx, cy);
        if (!(w.Passable || w.StartSide || w.ExitCell || w.StepCost)) continue;
        if (WarMode().GroundItem(cx, cy).ItemId == 0) return send(cx, cy);
    }
}

void Tuvo_Warkind_19_Form::HotKey(uint16_t key) {
    if (!OwnHeroShown()) return;
    TJq_Fight* f = WcFight();
    const bool guarded = key == 'A' || key == 'D' || key == 'F' || key == 'G' || key == 'O' || key == 'S';
    if (guarded && InKeySafeZone()) return;
    const int32_t map = WarOwnMap();
    const int32_t skill = key == 'S' ? 1 : key == 'D' ? 2 : key == 'F' ? 3 : key == 'G' ? 4 : 0;
    if (LearnMode == 0) {
        if (!f) return;
        if (key == 'A') {
            if (CursorMode != 1 && !WcTeamMap(map)) ArmPlainAttack(0, 0);
        } else if (key == 'B') {
            StopOrder(0, 0);
        } else if (key == 'O') {
            if (!InMouseSafeZone()) OpenLearning(false);
        } else if (key == 'W') {
            MoveOrder(0, 0);
        } else if (skill != 0) {
            AimSkill(skill, false);
        }
    } else if (skill != 0) {
        LearnSkill(skill);
    } else if (key == 'I') {
        LearnAllAttributes(false);
    }
}

void Tuvo_Warkind_19_Form::CancelLearnMode() { LearnMode = 0; }

void Tuvo_Warkind_19_Form::RefreshFieldCommand() {
    TJq_Fight* f = WcFight();
    if (!f || !OwnHeroShown()) return;
    // A move is rerun on each refresh, whereas the plain attack and the aimed skill wait until the
    // fight is no longer busy with a command.
    if (CursorMode == 0) {
        f->Command.CommandState = 1;
        RunFightCommand(*f, true);
    } else if (CursorMode == 1 && f->CommandBusy == 0) {
        FieldCommand.FromWarScreen = 1;
        SetPlainAttackFields();
        f->Command.CommandState = FieldCommand.State;
        RunFightCommand(*f, true);
    } else if (CursorMode == 3 && WcIn(PendingSkill, 1, 4) && f->CommandBusy == 0) {
        const WarSkillSlot& s = SkillSlots[PendingSkill];
        const WarPlayer* p = Shown();
        // Without this mark ApplyWarScreenRanges ignores the aimed skill and leaves the own
        // fighter's art, reach and area as they were.
        FieldCommand.FromWarScreen = 1;
        FieldCommand.State = 3;
        // A skill's code is its id times 100 plus 1, so 4090 gives 409001. WarFieldClick divides
        // the fighter's ArtId by 100 to get the id back.
        FieldCommand.Code = s.SkillId * 100 + 1;
        FieldCommand.TargetMode = s.TargetKind == 2 ? 1 : s.TargetKind == 3 ? 8 : 4;
        const int32_t r = Context().Random().Next(30);
        FieldCommand.Range = s.Range;
        FieldCommand.RangeValue = WcSpread(s.Range, r);
        int32_t area = 0;
        const int32_t id = s.SkillId;
        // The listed skills and heroes outside the table keep area 0. For the rest the level is
        // held within 1..5 for the table, so 0 reads level 1 and 7 reads level 5, and the result
        // is held within 0..255 to fit the byte it is stored in.
        if (id != 4062 && id != 4089 && id != 4091 && id != 4110 && id != 4126 && p && p->HeroIndex >= 1 &&
            p->HeroIndex <= kWarHeroes) {
            const int32_t level = std::max<int32_t>(1, s.Level);
            area = std::clamp<int32_t>(WarHeroSkill(p->HeroIndex, PendingSkill, std::min(level, 5)).Area, 0, 255);
        }
        FieldCommand.Area = static_cast<uint8_t>(area);
        FieldCommand.AreaValue = WcSpread(area, r);
        f->Command.CommandState = 3;
        RunFightCommand(*f, true);
    }
}

}  // namespace qc
