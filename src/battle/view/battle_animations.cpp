#include "battle/view/battle_animations.h"

#include <algorithm>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "battle/jq_main.h"
#include "battle/move/fight_sender.h"
#include "battle/move/move_messages.h"
#include "battle/record/jq_fight.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/fight_overlays.h"
#include "battle/view/structure_shots.h"
#include "battle/war/war_state.h"
#include "core/event_rule_links.h"
#include "engine/picture/plain_pic.h"
#include "kungfu/vy_kfmanager.h"
#include "scene/qo_scenectrl.h"

namespace qc {
namespace {

bool BaIn(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// The point a move aims at: above the middle of the cell.
void BaCellPoint(TJq_Fight& f, int32_t column, int32_t row, int32_t& x, int32_t& y) {
    const GridCell& c = f.Cell(column, row);
    x = c.ScreenX + 45;
    y = c.ScreenY - 50;
}

uint8_t BaNextPhase(uint8_t phase) {
    if (phase == 255) throw IntOverflowError("move phase");
    return static_cast<uint8_t>(phase + 1);
}

// The move animation shown for a fighter's art: the two shared ones of the art categories
// 10 and 15 (and of side 1's actions 171-173 and 4), else the art's own.
int32_t BaMoveAnimationOf(const TVy_KFManager& kf, const Human& h, int32_t kind) {
    const KFAtrRecord* a = kf.AttributeAt(kf.FindArtIndex(h.ArtId));
    const uint8_t category = a != nullptr ? a->Category : 0;
    if (category == 10) return 801001;
    if (category == 15) return 801401;
    if (kind == 1 && BaIn(h.ActionState, 171, 173)) return 801001;
    if (kind == 1 && h.ActionState == 4) return 801401;
    return h.ArtId;
}

void BaReportSide1(TJq_Fight& f, MoveReportSink send) {
    const uint8_t k = f.FightKind;
    if (k == 11 || k == 15 || (k == 12 && BaIn(f.WarMapId, 9601, 9603))) {
        send(242, 0, 0);
        if (k == 11 || k == 15) f.MoveResultPending = 1;
        return;
    }
    send(216, 0, 0);
    if (k == 5) send(242, 0, 0);
    if (k == 8) send(246, 0, 0);
}

void BaReportSide2(TJq_Fight& f, const Human& h, int32_t index, MoveReportSink send) {
    const int32_t id = h.CharId;
    const bool boundToLocal = id == 38179 && h.OwnerId == f.S1(0).FighterId;
    if (!f.NpcHost && !boundToLocal) return;
    // Buildings and banners of the headquarters battles report no hit of their own.
    if (!BaIn(id, 44003, 44007) && !BaIn(id, 44009, 44999) && !BaIn(id, 41391, 41399)) send(216, 1, index);
    if (f.FightKind == 8) send(246, 1, index);
    if (f.FightKind == 5) {
        if ((BaIn(id, 44003, 44999) && id != 44008) || BaIn(id, 41391, 41399)) send(244, 4, index);
        else send(242, 1, index);
    }
}

void BaComboMove(TJq_Fight& f, Tqo_PlainPic* target, TVy_KFManager& kf, int32_t i) {
    Human& h = f.S1(i);
    int32_t code = 0;
    const int32_t slot = kf.StartMoveAnimation(h.ComboMove, code, i, 0);
    if (target != nullptr) {
        // Centred: four pixels a byte of the small font.
        const int32_t width = 4 * static_cast<int32_t>(h.ComboMoveName.size());
        DrawFightLabel(*target, 1, h.PixelX + f.ViewX + 130 - width, h.PixelY + f.ViewY + 10, BlinkColor(f),
                       h.ComboMoveName);
    }
    int32_t x = 0, y = 0;
    BaCellPoint(f, h.CellX, h.CellY, x, y);
    if (!kf.StepMoveAnimationInto(target, x, y, x, y, slot)) return;
    h.ComboMove = 0;
    h.ComboMoveName.clear();
    h.ComboValue1 = 0;
    h.ComboValue2 = 0;
}

void BaFighters(TJq_Fight& f, Tqo_PlainPic* target, int32_t side, MoveReportSink send) {
    const int32_t count = std::min<int32_t>(side == 1 ? f.Side1Count : f.Side2Count, TJq_Fight::kSideSlots);
    for (int32_t i = 0; i < count; ++i) {
        try {
            Human& h = f.Side(side, i);
            if (h.Present && h.ArtPhase == 2) {
                int32_t tx = 0, ty = 0;
                BaCellPoint(f, h.AreaX, h.AreaY, tx, ty);
                const uint8_t before = h.ArtPhase;
                PlayFighterMoveAnimation(f, target, side, i, ty, tx, h.PixelY + f.ViewY + 50, h.PixelX + f.ViewX + 120,
                                         send);
                if (h.ArtPhase != before) h.AnimCounter = 0;
            }
            if (side == 1 && h.ComboMove != 0 && KFManager()) BaComboMove(f, target, *KFManager(), i);
        } catch (const GameError& e) {
            LogError("battle animations: side " + std::to_string(side) + " slot " + std::to_string(i) + ": " + e.what());
        }
    }
}

// + 1, back to `reset` above `top`.
void BaCycle(int32_t& counter, int32_t top, int32_t reset = 0) {
    ++counter;
    if (counter > top) counter = reset;
}

void BaCycle16(uint16_t& counter, int32_t top, int32_t reset = 0) {
    int32_t c = counter;
    BaCycle(c, top, reset);
    counter = static_cast<uint16_t>(c);
}

}  // namespace

void PlayFighterMoveAnimation(TJq_Fight& f, Tqo_PlainPic* target, int32_t kind, int32_t index, int32_t targetY,
                              int32_t targetX, int32_t y, int32_t x, MoveReportSink send) {
    TVy_KFManager* kf = KFManager();
    if (kf == nullptr) return;  // the catalogue is made at start-up; before it, nothing plays
    Human& h = f.Side(kind, index);
    if (h.FighterId != 0) kf->CurrentAttackerId = h.FighterId;
    int32_t code = 0;
    const int32_t slot = kf->StartMoveAnimation(BaMoveAnimationOf(*kf, h, kind), code, kind == 1 ? index : index + 1000, 0);
    if (h.FighterId != 0) kf->SetMoveSpeedFactor(h.FighterId);
    if (kind == 1) {
        if (EventRuleSlot().Get().IsPaceFreeArt(h.ArtId)) kf->SpeedFactor = 0;
        if (f.InstantArtFlag == 1 && index == 0) {
            f.InstantArtFlag = 0;
            h.ArtPhase = BaNextPhase(h.ArtPhase);
            h.ActionState = 0;
            return;
        }
    }
    bool done = kf->StepMoveAnimationInto(target, x, y, targetX, targetY, slot);
    if (kind == 1 && index == 0 && h.WarTurnReady && InWarSceneNow()) {
        // The war scene's turn cuts the own move short.
        done = true;
        kf->ResetMoveAnimation(slot);
    }
    if (!done) return;
    h.ArtPhase = BaNextPhase(h.ArtPhase);
    if (kind == 1) {
        f.LastArtTime = TickNow();
        f.LastArtId = h.ArtId;
        if (index == 0) BaReportSide1(f, send);
    } else {
        BaReportSide2(f, h, index, send);
    }
}

void AdvanceBattleAnimationCounters(TJq& jq, TJq_Fight& f, uint32_t now) {
    BattleAnimationCounters& c = jq.AnimationCounters;
    auto& fc = c.FrameCounters;
    const uint8_t k = f.FightKind;
    if (now - c.SlowTick > 300) {
        BaCycle(c.SlowCount, 5);
        c.SlowTick = now;
    }
    if (now - c.FastTick > 80) {
        BaCycle(jq.BlinkCount, 10);
        BaCycle(jq.WaveCount, 28);
        BattlePictures& p = jq.Pictures;
        if (p.Status9) BaCycle16(p.Status9->FrameCounter, 11);
        if (p.StatusPictures[1]) BaCycle16(p.StatusPictures[1]->FrameCounter, 5);
        if (p.StatusPictures[7]) BaCycle16(p.StatusPictures[7]->FrameCounter, 7);
        Human& own = f.S1(0);
        if (own.FormationDone && p.StatusPictures[9]) BaCycle16(p.StatusPictures[9]->FrameCounter, 5, 5);
        if (own.LastFormationKind != 0 && p.StatusPictures[10]) {
            uint16_t& frame = p.StatusPictures[10]->FrameCounter;
            ++frame;
            if (frame > 5) {
                frame = 5;
                own.LastFormationKind = 0;
            }
        }
        if (f.Kind44Hidden) ++fc[6];
        if (k == 19) {
            BaCycle(fc[68], 5);
            BaCycle(fc[69], 41);
            BaCycle(fc[73], 41);
            for (int32_t n : {70, 71})
                if (fc[static_cast<size_t>(n)] > 0) BaCycle(fc[static_cast<size_t>(n)], 19);
            if (fc[83] > 0) BaCycle(fc[83], 19, 1);
        }
        if (k == 21 && jq.ScrollFrame > 0) BaCycle(jq.ScrollFrame, 39);
        c.FastTick = now;
    }
    if (now - c.MediumTick > 200) {
        if (f.Kind44Hidden) {
            ++fc[6];
            BaCycle(fc[5], 3);
        }
        if (k == 19) BaCycle(fc[72], 23);
        if (k == 14 && f.WarMapId == 1713200) BaCycle(jq.BombFrame, 12, 5);
        if (k == 14 && f.WarMapId == 1713300) BaCycle(jq.LampFrame, 5);
        c.MediumTick = now;
    }
    // A flash of lightning lasts 3 seconds from the time the war's attack stored.
    Tqo_SceneCtrl* scene = SceneCtrl();
    if (scene != nullptr && scene->LightningOn && now - static_cast<uint32_t>(fc[122]) > 3000) scene->LightningOn = false;
    // The war's mark (its skill 4098) and the effect counter 83 end 20 seconds after the time
    // the attack stored: the counter runs only in that window, whether a mark is shown or not.
    if (now - static_cast<uint32_t>(fc[123]) > 20000) {
        WarMode().WarMarkFlag = 0;
        fc[83] = 0;
    }
}

void DrawFighterShowEffects(TJq_Fight& f, Human& d, int32_t x, int32_t y, Tqo_PlainPic& target) {
    const uint8_t a = d.ShowCodeA, c = d.ShowCodeB;
    const bool skill = BaIn(a, 17, 19) || BaIn(a, 21, 33) || BaIn(a, 59, 62);
    const bool inner = BaIn(c, 34, 43) || c == 73;
    if (!skill && !inner) return;
    TVy_KFManager* kf = KFManager();
    TUVO_PureShow* show = kf != nullptr ? kf->PureShowObject() : nullptr;
    if (show == nullptr) return;  // made by the first move animation
    // The entry is a copy of its fighter, made afresh each tick: the fighter's own bytes are
    // the ones the pop-up reads and clears.
    Human& src = (d.Side == 1 || d.Side == 2) ? f.Side(d.Side, d.SideIndex) : d;
    const PureShowStatus st{d.FighterId, &src.ShowCodeA, &src.StateMark2, &src.ShowCodeB};
    if (skill) show->DrawStatus(2, x, y, st, &target);
    if (inner) show->DrawStatus(3, x, y, st, &target);
    d.ShowCodeA = src.ShowCodeA;
    d.StateMark2 = src.StateMark2;
    d.ShowCodeB = src.ShowCodeB;
}

void StartFigureLight(int32_t x, int32_t y) {
    TVy_KFManager* kf = KFManager();
    if (kf == nullptr) return;
    if (kf->CooperateLight && kf->CooperateLight->Active) return;
    kf->StartCooperateLight(1);
    // The light's 80-pixel frames centred on the figure's foot point.
    kf->CooperateLight->X = x - 40;
    kf->CooperateLight->Y = y - 40;
}

void RunBattleAnimations(TJq& jq, TJq_Fight& f, Tqo_PlainPic* target, MoveReportSink send) {
    if (send == nullptr) send = &SendFightCommand;
    BaFighters(f, target, 1, send);
    BaFighters(f, target, 2, send);
    try {
        PlayStructureShots(f, target);
    } catch (const GameError& e) {
        LogError(std::string("battle animations: tower shots: ") + e.what());
    }
    AdvanceBattleAnimationCounters(jq, f, TickNow());
    if (target != nullptr && KFManager()) KFManager()->DrawCooperateLight(*target);
}

}  // namespace qc
