/*
 * Runs a drinking contest between the player and a computer opponent in three phases: a challenge
 * of two seconds, the contest itself and a result shown for three seconds. Run pours both cups,
 * starts the drinks and decides the end, while DrawActors plays the drinking frames and books each
 * finished drink on a gauge, so the contest advances only when both are called. Levels are picture
 * rows, so cupTop and gaugeTop get smaller as the wine rises. The mouse handlers only set flags,
 * which Run and DrawActors act on later.
 */
#include "games/arcade/rud_drinkwine.h"

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/mrg_file.h"
#include "engine/sound/sound_player.h"
#include "games/arcade/arcade_pictures.h"
#include "net/out_arcade.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "text/qo_tpu_chin.h"
#include "windows/contest_fields.h"

namespace qc {

namespace {

void DrinkText(Tqo_PlainPic& work, int32_t x, int32_t y, const ByteString& text) {
    if (ChineseRenderer()) ChineseRenderer()->DrawLargeTextOnPic(x, y, 1, 0xFFE0, 0x0000, 640, 24, text, work, true);
}

}  // namespace

TRud_DrinkWine::TRud_DrinkWine(int32_t gameKind) : kind(gameKind) {
    LoadArcadeBackground("pic\\MavGB.mrg", "DrinkBG", 640, 480, background_);
    Tqo_MrgFile archive("pic\\MavGame.mrg");
    LoadArcadeSprite(archive, "Drink01", oppSheet_);
    LoadArcadeSprite(archive, "Drink02", ownSheet_);
    LoadArcadeSprite(archive, "WineQty", gaugeSheet_);
    const uint32_t now = TickNow();
    phaseTime = spillTimer = now;
    for (Side* s : {&opp, &own}) s->pourTimer = s->frameTimer = now;
    opp.cupTop = kOppCupBottom;
    own.cupTop = kCupBottom;
    oppTarget = NewTarget();
}

// Draws again until the value exceeds 240, because it is a row in the opponent's sheet: 263 ends a
// pour early, 241 lets the cup get much fuller.
uint16_t TRud_DrinkWine::NewTarget() {
    int32_t t = 0;
    while (t <= 240) t = Random().Next(264);
    return static_cast<uint16_t>(t);
}

// The pour speeds up: the step grows by 4 on every third tick and the first two ticks move
// nothing. From 53 the player's cupTop goes 53, 53, 49, 45, 41, 33, 25, 17, 5, -7, so the tenth
// tick passes a brim of 0.
void TRud_DrinkWine::Side::PourTick(uint32_t now) {
    ++pourTicks;
    if (pourTicks % 3 == 0) pourStep = static_cast<int8_t>(pourStep + 4);
    cupTop -= pourStep;
    pourTimer = now;
}

// A new press cancels a release that Run has not yet seen, so the pour goes on instead of turning
// into a drink.
void TRud_DrinkWine::MouseDown(int32_t, uint32_t, int32_t, int32_t) {
    buttonHeld = true;
    releasePending = false;
}

void TRud_DrinkWine::MouseUp(int32_t, uint32_t, int32_t, int32_t) {
    buttonHeld = false;
    releasePending = true;
}

void TRud_DrinkWine::Run(int32_t, int32_t) {
    const uint32_t now = TickNow();
    if (phase == 0) {
        if (now - phaseTime > 2000) {
            phase = 1;
            // Drops a release made during the challenge, which would otherwise start a drink from
            // an empty cup at once.
            releasePending = false;
            PlaySoundEffect("sg04", true);
        }
        return;
    }
    if (phase == 1) {
        if (buttonHeld && !own.drinking && now - own.pourTimer > 150 && own.cupTop >= brim) own.PourTick(now);
        // The flag stays set while the drink runs; DrawActors clears it at the end, so a release
        // in mid-drink starts no second one.
        if (releasePending && !own.drinking) {
            own.drinking = true;
            own.frame = 1;
            own.frameTimer = now;
            // The next cup must start at the slow speed again, as PourTick only ever raises the
            // step.
            own.pourTicks = own.pourStep = 0;
        }
        // Waits until more than 5 rows are poured, then plays once per cup; DrawActors sets the
        // flag again after each drink.
        if (own.pourSoundPending && own.cupTop < kCupBottom - 5) {
            PlaySoundEffect("sg04", true);
            own.pourSoundPending = false;
        }
        // The opponent pours until it passes its target, so it can overshoot: with target 241 the
        // row 242 still allows a tick of 12, which ends at 230.
        if (now - opp.pourTimer > 150 && opp.cupTop >= oppTarget) {
            opp.PourTick(now);
        } else if (opp.cupTop < oppTarget && !opp.drinking) {
            opp.drinking = true;
            opp.frame = 1;
            opp.frameTimer = now;
            opp.pourTicks = opp.pourStep = 0;
        }
        if (opp.pourSoundPending && opp.cupTop < kOppCupBottom - 5) {
            PlaySoundEffect("sg04", true);
            opp.pourSoundPending = false;
        }
        // Full() tests for equality, so a gauge that a drink took past the mark must be set back
        // before the test: 12 less 12 gives 0, which becomes 7.
        for (Side* s : {&opp, &own})
            if (s->gaugeTop < s->fullLevel) s->gaugeTop = s->fullLevel;
        if (opp.Full() || own.Full()) {
            phaseTime = now;
            phase = 2;
            PlaySoundEffect(opp.Full() ? "sg01" : "sg17", true);
        }
        return;
    }
    // The opponent's gauge is tested first: a tie is a loss.
    if (opp.Full()) SmallGameResult() = 0;
    else if (own.Full()) SmallGameResult() = 1;
    if (now - phaseTime <= 3000) return;
    if (kind == 62 && ControlBarContest().Mode == 3 && MsgSender()) {
        LogInfo(std::string("drinking contest: result sent, ") + (SmallGameResult() == 1 ? "won" : "lost"));
        SendArcadeGameResult(*MsgSender(), ControlBarContest().Values, SmallGameResult() != 1);
    }
    // The host frees this object in the call: nothing of it is touched afterwards.
    if (SceneCtrl()) SceneCtrl()->EndSmallGame();
}

void TRud_DrinkWine::Sheet(Tqo_PlainPic* work, const Tqo_Mem8bit& pic, const TRect& r, int32_t x, int32_t y) const {
    if (work) BlitArcadeFrame(*work, x, y, pic, r);
}

void TRud_DrinkWine::Resting(Tqo_PlainPic* work) const {
    Sheet(work, ownSheet_, TRect{772, 0, 944, 289}, 446, 184);
    Sheet(work, oppSheet_, TRect{290, 145, 557, 297}, 242, 321);
    Sheet(work, oppSheet_, TRect{145, 145, 290, 290}, 175, 206);
    Sheet(work, ownSheet_, TRect{944, 53, 1005, 106}, 421, 289);
}

// Once a gauge is full both sides are only shown at rest, which freezes the gauges and keeps the
// outcome steady during phase 2.
void TRud_DrinkWine::DrawActors(Tqo_PlainPic* work) {
    if (opp.Full() || own.Full()) {
        Resting(work);
        return;
    }
    const uint32_t now = TickNow();
    if (own.drinking) {
        if (own.cupTop < kCupBottom - 5) {
            if (now - own.frameTimer > 100) {
                ++own.frame;
                own.frameTimer = now;
            }
            const int32_t f = own.frame < 3 ? own.frame : 3;
            Sheet(work, ownSheet_, TRect{193 * (f - 1), 0, 193 * f, 289}, 446, 184);
            if (f == 3) PlaySoundEffect("sg13", true);
        } else {
            // With 5 rows or fewer in the cup there is no drinking animation: one picture stands
            // for half a second, then frame 5 triggers the same ending as a real drink.
            if (now - own.frameTimer > 500) own.frame = 5;
            Sheet(work, ownSheet_, TRect{579, 0, 772, 289}, 446, 184);
        }
        if (own.frame > 4) {
            LogInfo("drinking contest: the player drank " + std::to_string(kCupBottom - own.cupTop));
            // Integer division drops the rest: a cup poured to row 5 holds 48 and moves the gauge
            // by 12, while an empty cup adds nothing.
            own.gaugeTop -= (kCupBottom - own.cupTop) / 4;
            own.drinking = false;
            own.cupTop = kCupBottom;
            releasePending = false;
            own.pourTimer = now;
            own.pourSoundPending = true;
        }
    } else {
        Sheet(work, ownSheet_, TRect{772, 0, 944, 289}, 446, 184);
    }
    if (opp.drinking) {
        if (now - opp.frameTimer > 100) {
            ++opp.frame;
            opp.frameTimer = now;
        }
        const int32_t f = opp.frame < 3 ? opp.frame : 3;
        Sheet(work, oppSheet_, TRect{290, 145, 557, 297}, 242, 321);
        Sheet(work, oppSheet_, TRect{119 * (f - 1), 0, 119 * f, 145}, 175, 206);
        if (f == 3) PlaySoundEffect("sg13", true);
        // Frame 3 is held through frame 4, and the drink is booked on reaching frame 5. Cup,
        // target and flag are reset together so that Run starts a new pour.
        if (opp.frame > 4) {
            opp.gaugeTop -= (kOppCupBottom - opp.cupTop) / 4;
            opp.cupTop = kOppCupBottom;
            opp.pourTimer = now;
            oppTarget = NewTarget();
            opp.drinking = false;
            opp.pourSoundPending = true;
        }
    } else {
        Sheet(work, oppSheet_, TRect{290, 145, 557, 297}, 242, 321);
        Sheet(work, oppSheet_, TRect{145, 145, 290, 290}, 175, 206);
        Sheet(work, oppSheet_, TRect{111, opp.cupTop, 144, kOppCupBottom}, 286, opp.cupTop + 61);
    }
    if (own.drinking) return;
    Sheet(work, ownSheet_, TRect{944, 53, 1005, 106}, 421, 289);
    // Source and destination tops move together, so the surface rises while the bottom of the wine
    // stays at the same screen row.
    if (buttonHeld && own.cupTop >= brim)
        Sheet(work, ownSheet_, TRect{944, own.cupTop, 1005, kCupBottom}, 421, own.cupTop - brim + 289);
    if (buttonHeld && own.cupTop < brim) {
        if (now - spillTimer > 100) {
            ++spillFrame;
            spillTimer = now;
        }
        if (spillFrame == 1) Sheet(work, ownSheet_, TRect{944, 106, 1012, 174}, 403, 275);
        else if (spillFrame == 2) Sheet(work, ownSheet_, TRect{944, 174, 1012, 242}, 403, 275);
        // After two spill pictures the cup falls back to row 29 and pours slowly again, so holding
        // the button on repeats the spill.
        if (spillFrame >= 3) {
            own.cupTop = kCupBottom - 24;
            spillFrame = 0;
            own.pourStep = own.pourTicks = 0;
        }
    }
}

void TRud_DrinkWine::Draw(Tqo_PlainPic& work, int32_t, int32_t) {
    work.Blit(74, 4, background_, 0);
    BlitArcadeFrame(work, 104, 124, gaugeSheet_, TRect{0, 0, 40, 236});
    // The strip is cut from gaugeTop down to 228 and its bottom stays at screen row 352; an empty
    // gauge gives a height of 0.
    BlitArcadeFrame(work, 110, opp.gaugeTop - 7 + 131, gaugeSheet_, TRect{42, opp.gaugeTop, 69, kGaugeEmpty});
    BlitArcadeFrame(work, 644, 124, gaugeSheet_, TRect{0, 0, 40, 236});
    BlitArcadeFrame(work, 650, own.gaugeTop - 7 + 131, gaugeSheet_, TRect{42, own.gaugeTop, 69, kGaugeEmpty});
    if (phase == 0) {
        DrinkText(work, 204, 44, "朋友！敢不敢跟我比试一下酒量呀？");
        Resting(&work);
        return;
    }
    if (phase == 2) {
        if (opp.Full()) DrinkText(work, 104, 44, "不自量力");
        else if (own.Full()) DrinkText(work, 104, 44, "我输了???");
    }
    DrawActors(&work);
}

}  // namespace qc
