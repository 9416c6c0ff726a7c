#include "battle/rules/fighters_tick.h"

#include "core/client_context.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_command.h"
#include "battle/battle_item_use.h"
#include "battle/rules/fight_result.h"
#include "battle/rules/rule_links.h"
#include "core/hero_roles.h"
#include "engine/texts/game_texts.h"
#include "scene/qo_scenectrl.h"
#include "ui/qo_editor.h"
#include "windows/qo_controlform.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// A mark that counts while it is not 0 and goes back to 0 once it passed `last`.
void CountMark(uint8_t& ticks, int last) {
    if (ticks == 0) return;
    ticks = ticks >= last ? 0 : static_cast<uint8_t>(ticks + 1);
}

// A floating text: its y bounces by the counter, and the text goes once the counter
// passed `last`.
void FloatText(uint8_t& shown, int32_t& y, ByteString& text, int last) {
    if (shown == 0) return;
    y += FloatingTextBounce(shown);
    if (shown >= last) {
        shown = 0;
        text.clear();
    } else {
        ++shown;
    }
}

void AdvanceSide1(Human& h) {
    CountMark(h.StateMark2, 29);  // hit marks
    CountMark(h.MarkTimerA, 29);  // buff marks
    CountMark(h.MarkTimerB, 29);  // state marks
    CountMark(h.MarkTimerC, 29);  // life numbers
    if (h.LongMarkTimer != 0 && h.LongMarkGuard != 6)
        h.LongMarkTimer = h.LongMarkTimer + 1 >= 30 ? 0 : static_cast<uint8_t>(h.LongMarkTimer + 1);
    // The first skill mark runs while a living companion stands beside the fighter.
    if (h.PetNpcId != 0 && h.PetLife > 0) {
        if (++h.SkillMark1Ticks >= 30) h.SkillMark1Ticks = 0, h.SkillMark1Value = 0;
    }
    if (h.SkillMark2Ticks != 0 && ++h.SkillMark2Ticks >= 30) h.SkillMark2Ticks = 0, h.SkillMark2Value = 0;
    FloatText(h.InnerArtShown, h.InnerArtY, h.InnerArtText, 54);
    FloatText(h.DualShown, h.DualY, h.DualText, 35);
    FloatText(h.ArtHitShown, h.ArtHitY, h.ArtHitText, 35);
    if (h.UltimateShown != 0) {
        if (h.UltimateShown >= 35) h.UltimateShown = 0, h.UltimateText.clear();
        else ++h.UltimateShown;
    }
}

void AdvanceBothSides(Human& h) {
    if (h.DamageNumberTicks != 0) {
        h.ShownDamage = h.Fallen ? 0 : h.LastDamage;
        h.LastDamage = 0;
        if (++h.DamageNumberTicks >= 30) h.DamageNumberTicks = 0, h.StateMark4 = 0;
    }
    if (h.CaptionShown != 0 && ++h.CaptionShown >= 30) h.CaptionShown = 0, h.Caption.clear();
    FloatText(h.MissShown, h.MissY, h.MissText, 35);
}

}  // namespace

int32_t FloatingTextBounce(int32_t step) {
    if (step >= 1 && step <= 12) return -((13 - step) / 3);
    if (step >= 13 && step <= 22) return step / 7;
    if (step >= 23 && step <= 30) return -((31 - step) / 3);
    if (step >= 31 && step <= 35) return 1;
    return 0;
}

void AdvanceFighterCounters(TJq_Fight& f) {
    for (int32_t i = 0; i < TJq_Fight::kSideSlots; ++i) {
        Human& a = f.S1(i);
        AdvanceBothSides(a);
        AdvanceSide1(a);
        AdvanceBothSides(f.S2(i));
    }
}

void SyncLocalFighterVitals(TJq_Fight& f) {
    const uint8_t k = f.FightKind;
    if (k == 11 || k == 13 || k == 15 || k == 19 || !OwnRole()) return;
    const Tqo_Role& r = *OwnRole();
    Human& h = f.S1(0);
    if (h.Life != r.Qi) h.Life = r.Qi;
    if (r.Neili < h.InnerForce) {
        h.InnerForce = r.Neili;
    } else if (h.OverlayFrameB == 0 && r.Neili > h.InnerForce) {
        h.OverlayFrameB = 1;
        h.InnerForce = r.Neili;
    }
}

void SyncLocalFighterStates(TJq_Fight& f) {
    if (!OwnRole()) return;
    Human& h = f.S1(0);
    for (size_t j = 1; j <= 27; ++j) h.Status[j] = OwnRole()->StatusSlots[j];
    if (h.Status[10] == 0 || f.AutoMode) return;
    // A confused fighter turns to camp 3 and acts by itself; not ready yet, it tries again
    // on the next tick.
    if (!IsLocalFighterReady(f)) {
        f.StatusChanged = 1;
        return;
    }
    TurnConfusedLocalFighter(f);
}

uint8_t FinishFightersTick(TJq_Fight& f) {
    const Human& own = f.S1(0);
    if (own.Present && !own.Fallen && own.Arrived) FollowLocalFighterWithView(f);
    if (f.StatusChanged && own.Present && !own.Fallen && own.Arrived) {
        f.StatusChanged = 0;
        SyncLocalFighterVitals(f);
        SyncLocalFighterStates(f);
    }
    // A laid-out formation counts its members again once the local fighter moved or its
    // art lists changed.
    if (f.FormationLaid && (f.LocalMoved || f.ArtListsChanged)) RuleLinks().RefreshFormations(f);
    // The evaluation counts the living over the display list: the messages' changes first.
    if (f.DisplayListDirty) BuildFighterDisplayList(f);
    uint8_t report = FinishExitAnimation(f);
    if (f.ResultCheckDue || f.ResultCheckRequested || (f.Result != 0 && f.ResultTimer.ElapsedMs() > 15000))
        if (const uint8_t r = EvaluateFightResult(f)) report = r;
    BuildFighterDisplayList(f);
    f.DisplayListDirty = 0;
    f.FightersChanged = 0;
    f.ResultCheckDue = 0;
    f.ArtListsChanged = 0;
    f.LocalMoved = 0;
    f.Side2Moved = 0;
    return report;
}

void EndBattlePills(TJq_Fight& f) {
    const uint8_t k = f.FightKind;
    if (k != 11 && k != 13) return;
    const bool longer = k == 13 && (f.WarMapId < 9601 || f.WarMapId > 9603);
    struct Pill {
        std::unique_ptr<TGTime>& timer;
        std::string_view name;
        uint32_t duration;
    };
    const Pill pills[] = {{f.BerserkPillTimer, BattlePillNames[0], longer ? 60000u : 30000u},
                          {f.IronPillTimer, BattlePillNames[1], longer ? 60000u : 30000u},
                          {f.ShoesTimer, BattlePillNames[7], longer ? 120000u : 30000u}};
    for (const Pill& p : pills) {
        if (!p.timer || p.timer->ElapsedMs() < p.duration) continue;
        Context().MessageLog().AddNote(p.timer->Text + "使用" + ByteString(p.name) + "结束", 0);
        p.timer.reset();
        if (&p.timer != &f.ShoesTimer || k != 13) continue;
        // The role's row of the kind-13 master table; a role outside the table keeps the range.
        Human& own = f.S1(0);
        const HeroRoleEntry* role = HeroRoleEntryOf(own.CharId);
        if (role != nullptr && role->Kind >= 1 && role->Kind <= 23) own.MoveRange = Kind13MasterRow(role->Kind).moveRange;
    }
}

void HandleHorseCapture(TJq_Fight& f, uint8_t state, int32_t index) {
    Human& h = f.S2(index);
    if (h.CharId < 40116 || h.CharId > 40122) return;
    if (state == 14) {
        Context().MessageLog().AddNote("拥有马的数量己达上限,无法再捕捉", 0);
    } else if (state == 13) {
        h.Captured = 1;
        h.CaptureDone = 0;
        int32_t best = 99;
        for (int32_t row = 0; row <= f.GridSize; ++row)
            for (int32_t column = 0; column <= f.GridSize; ++column) {
                const CellFlagWord& c = f.Flags(column, row);
                if (!c.Passable || c.ExitCell != 1) continue;
                const int32_t d = CellDistance(column, row, h.CellX, h.CellY);
                if (d >= best) continue;
                best = d;
                h.FleeCellX = column;
                h.FleeCellY = row;
            }
    }
}

// In the wars 645500, 645600 and 819100 of fight kind 14 the chat bar's input shows the
// place of these wars for the battle: the place name of their maps (the war number
// without its last two digits; no fixed text of these wars is kept, so their place name
// stands for it), which the record puts back on leaving. A roster that
// comes again finds the place already shown and keeps the player's text saved.
void SwapChatTextForBattle(TJq_Fight& f) {
    if (f.FightKind != 14 || (f.WarMapId != 645500 && f.WarMapId != 645600 && f.WarMapId != 819100)) return;
    Tqo_ControlForm* bar = ControlForm();
    if (bar == nullptr || bar->ChatEditor == nullptr) return;
    const ByteString place = Tqo_SceneCtrl::GetPlaceName(static_cast<uint16_t>(f.WarMapId / 100));
    if (bar->ChatEditor->Text == place) return;
    f.SavedChatText = bar->ChatEditor->Text;
    bar->ChatEditor->SetText(place);
}

}  // namespace qc
