#include "battle/view/fight_overlays.h"
#include "battle/record/fight_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/client_context.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "battle/jq_main.h"
#include "battle/record/fight_server_state.h"
#include "battle/record/jq_fight.h"
#include "battle/rules/battle_grid.h"
#include "battle/view/battle_frame.h"
#include "battle/view/battle_pictures.h"
#include "battle/view/fight_numbers.h"
#include "battle/view/fighter_labels.h"
#include "battle/war/war_state.h"
#include "engine/picture/plain_pic.h"
#include "engine/tables/npc_table.h"
#include "engine/texts/game_records.h"
#include "engine/texts/game_texts.h"
#include "text/qo_tpu_chin.h"
#include "ui/qo_element.h"
#include "world/qo_playermanager.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct BattleViewFightOverlaysInstances {
    OverlayCallObserver OverlayObserver = nullptr;
    GainRiseLabel Rise;
};

GainRiseLabel& GainRise() { return Instance<BattleViewFightOverlaysInstances>().Rise; }

void StartGainRise(int32_t targetId, const ByteString& text, uint32_t now) {
    GainRiseLabel& r = GainRise();
    r.Active = true;
    r.TargetId = targetId;
    r.Text = text;
    r.Start = now;
    r.Step = 0;
}

OverlayCallObserver& OverlayObserver() { return Instance<BattleViewFightOverlaysInstances>().OverlayObserver; }

namespace {

constexpr uint16_t kFoGreen = 0x07E0, kFoBlue = 0x001F, kFoRed = 0xF800, kFoYellow = 0xFFE0, kFoOrange = 0xFC00,
                   kFoWhite = 0xFFFF, kFoGrey = 0x8410, kFoCyan = 0x07FF, kFoBlack = 0x0000;

bool FoIn(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }
bool FoNpc(const Human& d) { return d.FighterId > 100000000; }
bool FoBound(const Human& d) { return FoNpc(d) && (d.CharId == 38179 || d.CharId == 38520); }
int32_t FoLen(const ByteString& s) { return static_cast<int32_t>(s.size()); }

// A label and its report.
void FoLabel(Tqo_PlainPic& t, int32_t entry, int32_t kind, int32_t x, int32_t y, uint16_t colour,
             const ByteString& text) {
    if (OverlayObserver()) OverlayObserver()(OverlayCall{OverlayCall::Kind::Label, entry, text, x, y, colour, kind, 0});
    DrawFightLabel(t, kind, x, y, colour, text);
}
// A small-font text on a filled ground.
void FoGroundLabel(Tqo_PlainPic& t, int32_t entry, int32_t x, int32_t y, uint16_t colour, uint16_t ground,
                   const ByteString& text) {
    if (OverlayObserver()) OverlayObserver()(OverlayCall{OverlayCall::Kind::Label, entry, text, x, y, colour, 1, ground});
    if (ChineseRenderer()) ChineseRenderer()->DrawTextOnPic(x, y, 0, colour, ground, 468, 15, text, t, false);
}
void FoCentred(Tqo_PlainPic& t, int32_t entry, int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
    FoLabel(t, entry, 1, x - 4 * FoLen(text), y, colour, text);
}

void FoSheet(TMyImage* pic, const char* name, Tqo_PlainPic& t, int32_t entry, int32_t row, int32_t column,
             int32_t w, int32_t h, int32_t x, int32_t y) {
    if (OverlayObserver()) OverlayObserver()(OverlayCall{OverlayCall::Kind::Sheet, entry, name, x, y, 0, row, column});
    if (pic) pic->DrawFrame(t, 0, row, column, 0, 0, w, h, x, y, 1, 0);
}

void FoNumber(Tqo_PlainPic& t, int32_t entry, int32_t x, int32_t y, int32_t mode, const ByteString& text,
              int32_t colour) {
    if (OverlayObserver()) OverlayObserver()(OverlayCall{OverlayCall::Kind::Number, entry, text, x, y, colour, mode, 0});
    DrawFightNumber(t, x, y, mode, text, colour);
}

void FoTiger(TJq& jq, TJq_Fight& f, Tqo_PlainPic& t, int32_t entry, int32_t x, int32_t y) {
    FoSheet(jq.Pictures.Tiger.get(), "Tiger", t, entry, 0, f.AnimStepCount % 3, 29, 33, x, y);
}

// Icon n of "Beast1" (36 x 36 icons side by side in one row).
void FoBeastIcon(TJq& jq, Tqo_PlainPic& t, int32_t entry, int32_t icon, int32_t x, int32_t y) {
    FoSheet(jq.Pictures.Beast1.get(), "Beast1", t, entry, 0, icon, 36, 36, x, y);
}

// The display entry of a fighter's owner (its side-1 slot), or null.
Human* FoOwner(TJq_Fight& f, const Human& d) {
    if (d.OwnerId == 0) return nullptr;
    const int32_t slot = FindSide1FighterById(f, d.OwnerId);
    return slot < 0 ? nullptr : &f.Display(slot);
}

// The colour of a message text by its step (cycles of 12; a step above 36 keeps the
// colour of 36).
uint16_t FoMessageColour(int32_t message, int32_t step) {
    static constexpr uint16_t kAbc[4] = {kFoRed, kFoBlack, kFoWhite, kFoYellow};
    static constexpr uint16_t kD[4] = {kFoOrange, kFoGrey, kFoGreen, kFoCyan};
    const uint16_t* set = message == 3 ? kD : kAbc;
    if (step >= 36) return message == 3 ? kFoGreen : kFoWhite;
    return set[(step % 12) / 3];
}

struct FoPlace {
    int32_t X, Y, LY;
};

FoPlace FoAnchor(const TJq_Fight& f, const Human& d) {
    int32_t y0 = d.PixelY + f.ViewY;
    if (d.JumpKind) y0 -= d.JumpHeight;  // a raised fighter's labels rise with it
    const bool warUnit = FoNpc(d) && d.CharId / 1000 == 40 && d.CharId != 40022;
    const int32_t y = y0 + (warUnit ? 120 : 100);
    // The cell-height test of a high cell is left out: the grid keeps no cell heights.
    return FoPlace{d.PixelX + f.ViewX + 130, y, warUnit ? y + 30 : y};
}

void FoNumbers(TJq_Fight& f, Tqo_PlainPic& t, int32_t i, Human& d, const FoPlace& p) {
    if (d.Overlay.Absent) return;
    const bool pictureDigits = CurrentFightNumberOptions().PictureDigits;
    auto showList = [&](const FighterOverlayState& o, bool split) {
        if (!o.NumberShown) return;
        for (int32_t j = 0; j < 29; ++j) {
            const int32_t v = o.Numbers[static_cast<size_t>(j)];
            const int32_t y = p.LY - 3 * j - 65;
            if (v > 0 && split && o.SplitNumbers == 20) {
                FoNumber(t, i, p.X - 27, y, 0, std::to_string(v / 2), 4);
                FoNumber(t, i, p.X - 27, p.LY - 3 * j - 40, 0, std::to_string(v - v / 2), 4);
            } else if (v > 0) {
                FoNumber(t, i, p.X - 30, y, 0, std::to_string(v), 4);
            } else if (v < 0) {
                const ByteString text = std::to_string(v);
                const int32_t sx = (pictureDigits || !split) ? p.X - 30 : p.X - 4 * FoLen(text) - 30;
                FoNumber(t, i, sx, y, 1, "", 3);
                FoNumber(t, i, p.X - 30, y, 0, text, 3);
            }
        }
    };
    if (FoNpc(d) && d.CharId == 38179) {
        if (Human* owner = FoOwner(f, d)) showList(owner->Overlay, false);
        return;
    }
    static constexpr int32_t kSlotDy[4] = {45, 30, 10, 10};
    static constexpr int32_t kSlotColour[4] = {5, 12, 6, 12};
    for (size_t k = 0; k < 4; ++k) {
        FighterOverlayState::NumberSlot& s = d.Overlay.NumberSlots[k];
        if (s.Step == 0 && s.Value == 0) continue;
        if (s.Step >= 28) {
            // A finished slot is cleared in the entry and in the fighter it was copied
            // from, so that the next copy does not bring it back.
            s = {};
            Human& src = f.Side(d.Side == 2 ? 2 : 1, d.SideIndex);
            src.Overlay.NumberSlots[k] = {};
            continue;
        }
        FoNumber(t, i, p.X - 30, p.LY - 3 * s.Step - kSlotDy[k], 0, std::to_string(s.Value), kSlotColour[k]);
    }
    showList(d.Overlay, true);
}

void FoResultMarks(TJq_Fight& f, Tqo_PlainPic& t, int32_t i, const Human& d, const FoPlace& p, int32_t ownId) {
    const FightCommandState& c = f.Command;
    if (c.ResultMode != 1 || f.AnimStepCount % 7 > 4) return;
    const uint16_t code = c.ResultCode;
    const uint8_t ownCamp = f.S1(0).Camp;
    const bool own = d.FighterId == ownId;
    const bool sameCamp = d.Camp == ownCamp;
    const char* mark = nullptr;
    if (d.Life <= 1) {
        mark = "负";
    } else if ((code == 1 && own) || ((code == 11 || code == 111) && sameCamp) ||
               ((code == 22 || code == 222) && !sameCamp)) {
        mark = "负";
    } else if (((code == 11 || code == 111) && !sameCamp) || ((code == 22 || code == 222) && sameCamp)) {
        mark = "胜";
    }
    if (mark) FoLabel(t, i, 1, p.X - 8, p.LY - 115, kFoWhite, mark);
}

void FoEntry(TJq& jq, TJq_Fight& f, Tqo_PlainPic& t, int32_t i, int32_t ownId) {
    Human& d = f.Display(i);
    if (!d.Present) return;
    const int32_t sx = d.PixelX + f.ViewX, sy = d.PixelY + f.ViewY;
    if (!FoIn(sx, -200, 999) || !FoIn(sy, -200, 799)) return;
    const FoPlace p = FoAnchor(f, d);
    const FightCommandState& c = f.Command;
    const FighterOverlayState& o = d.Overlay;
    const uint8_t k = f.FightKind;
    const bool gm = FoIn(f.OwnFighterId, 90, 400);
    const bool filteredIn = c.TargetIdFilter < 2 || c.TargetIdFilter == d.FighterId;
    const bool hidden = d.Hidden != 0 || o.Hidden2 != 0;
    const bool visible = !hidden || d.CharId == ownId || c.ShowHidden == 1;
    const bool npc = FoNpc(d);
    const bool masked = npc && d.MaskFlag == 1 && c.ShowMasked != 1;
    const bool standing = !d.Fallen && d.FighterId != 0 && !o.Absent;

    // 2 to 5: identity, stealth note, name lines.
    if (standing) {
        if (gm && filteredIn && (!npc || FoBound(d))) {
            const int32_t shown = FoBound(d) ? d.OwnerId : d.FighterId;
            FoCentred(t, i, p.X, p.LY - 73, kFoGreen, "ID:" + std::to_string(shown));
        }
        if (filteredIn) {
            if ((d.Hidden == 1 || o.Hidden2 == 1) && d.CharId == ownId)
                FoLabel(t, i, 1, p.X - 20, p.LY - 35, kFoBlue, "隐身中");
            static constexpr int32_t kOwned[] = {44001, 44002, 44008, 40027, 40035, 38286, 45030};
            const bool ownedCode = std::find(std::begin(kOwned), std::end(kOwned), d.CharId) != std::end(kOwned);
            Human* owner = npc ? FoOwner(f, d) : nullptr;
            if (FoBound(d)) {
                if (owner) FoCentred(t, i, p.X, p.LY - 131, CampColor(f, owner->Camp), owner->Name);
            } else if (npc && owner && ownedCode) {
                const ByteString text = owner->Name + "的" + (d.CharId == 45030 ? ByteString("小鬼") : d.Name);
                FoCentred(t, i, p.X, p.LY - 131, CampColor(f, d.Camp), text);
            } else if (visible) {
                const uint16_t camp = CampColor(f, d.Camp);
                if (k == 11) {
                    // The title is the name of the fighter's hero role; a fighter without a
                    // role (0 or above 36) has none and shows nothing here.
                    if (const NpcMartialRecord* hero = NpcMartialOf(d.CostumeIndex)) {
                        const bool guardian = (f.Camp1ClaimId != 0 && d.CharId == f.Camp1ClaimId) ||
                                              (f.Camp2ClaimId != 0 && d.CharId == f.Camp2ClaimId);
                        FoCentred(t, i, p.X, p.LY - (guardian ? 71 : 146), camp, ByteString(hero->name));
                    }
                } else if (k == 13 && !npc) {
                    // The duel character the player plays (1..23; none without a role), in
                    // the camp colour as every name line.
                    if (const EminentFightRecord* hero = EminentFightOf(d.CostumeIndex))
                        FoCentred(t, i, p.X, p.LY - 146, camp, ByteString(hero->name));
                    if (FoIn(f.WarMapId, 9601, 9613) && (d.Camp == 1 || d.Camp == 2)) {
                        // The kills left are the class value the player's role entry gave
                        // (169/37, taken at joining).
                        const std::string left = std::to_string(d.ClassValue);
                        FoGroundLabel(t, i, p.X - 4 * FoLen(left) - 40, p.LY - 164, d.Camp == 1 ? kFoBlue : kFoRed,
                                      kFoGreen, "剩余人斩量:" + left);
                        FoBeastIcon(jq, t, i, d.Camp == 1 ? 0 : 1, p.X - 18, p.LY - 75);
                    }
                } else if ((d.CharId == 60236 || d.CharId == 60237) && d.OwnerId > 0) {
                    // A rider's mount carries its rider's name, higher than a name line; the
                    // colour is the camp's, as every name line's.
                    if (Human* rider = FoOwner(f, d)) FoCentred(t, i, p.X, p.LY - 148, camp, rider->Name);
                } else if (k == 19 && npc) {
                    if (FoIn(d.CharId, 60328, 60332))
                        FoLabel(t, i, 1, p.X - 4 * FoLen(d.Name) - 48, p.LY - 151, camp, d.Name);
                    else if (!masked)
                        FoCentred(t, i, p.X, p.LY - 131, camp, d.Name);
                } else if (k == 26 && !npc) {
                    // The masked players of the cross-server grounds show the tag of their
                    // server group (the player list's bracketed tag) instead of a name. A
                    // player whose record carries no tag shows no line: empty brackets
                    // would name nothing.
                    const Tqo_Player* player = PlayerManager() ? PlayerManager()->Find(d.CharId) : nullptr;
                    if (player && !player->ServerTag.empty())
                        FoCentred(t, i, p.X, p.LY - 151, camp, "[" + player->ServerTag + "]");
                    FoLabel(t, i, 1, p.X - 24, p.LY - 131, camp, "蒙面人");
                } else if (!masked) {
                    // A masked NPC shows no name (as in kind 19). Kind 19 players hide their
                    // name while the war's invisibility is on them.
                    if (k != 19 || !WarHidesFighter(d.FighterId)) FoCentred(t, i, p.X, p.LY - 131, camp, d.Name);
                }
                if (d.PetNpcId != 0 && d.PetLife > 0) {
                    const uint16_t row = FindNpcRecord(d.PetNpcId);
                    if (row < NpcTable().size())
                        FoCentred(t, i, p.X + 10, p.LY - 41, kFoYellow, NpcTable()[row].NpcName());
                }
                const int32_t sceneMap = Context().Scene().CurrentMapId();
                if ((sceneMap == 1750 || sceneMap == 1751) && d.Camp != 0)
                    FoBeastIcon(jq, t, i, d.Camp == 1 ? 0 : d.Camp == 2 ? 1 : 2, p.X - 18, p.LY - 75);
                GainRiseLabel& rise = GainRise();
                if (rise.Active && !npc && rise.TargetId >= 0 && d.CharId == rise.TargetId) {
                    const ByteString text = "+" + rise.Text;
                    FoLabel(t, i, 4, p.X - 4 * FoLen(rise.Text) - 10, p.LY - 5 * rise.Step - 50, kFoWhite, text);
                    if (static_cast<uint32_t>(TickNow() - rise.Start) >= 200 && ++rise.Step > 24) rise.Active = false;
                }
            }
        }
    }
    // 6: tally and guardian marks.
    if (!d.Fallen) {
        if ((k == 5 || k == 7) && (d.HoldsTally || (npc && d.CharId == 22074))) {
            if (k == 5) {
                FoLabel(t, i, 1, p.X - 35, p.LY - 147, kFoBlue, "虎");
                FoLabel(t, i, 1, p.X + 17, p.LY - 147, kFoBlue, "符");
            }
            FoTiger(jq, f, t, i, p.X - 16, p.LY - 166);
        }
        if (k == 28) {
            // The leaders the server named carry the mark: those the leader list (207/1) held
            // when they joined, and those it names while they fight. A hidden one shows it
            // only to itself.
            const bool leader = d.TallyAux != 0 || (d.Side == 1 && FightServer(f).S1(d.SideIndex).LeaderMark != 0);
            if (leader && (d.CharId == ownId || o.Absent || d.Hidden != 1)) FoTiger(jq, f, t, i, p.X - 16, p.LY - 166);
            // The timed effects the server started (207/4) end after 30 seconds.
            std::array<uint32_t, 6>& timers = BattleContestValues().EffectTimers;
            for (size_t b = 0; b < timers.size(); ++b) {
                if (timers[b] == 0 || static_cast<uint32_t>(TickNow() - timers[b]) <= 30000) continue;
                timers[b] = 0;
                Context().MessageLog().AddNote(ByteString(BuffNames[b]) + ByteString(BuffNames[6]), 0);
            }
        }
        if (k == 3 && FoIn(f.WarMapId, 5601, 5603) && npc && FoIn(d.CharId, 57039, 57072))
            FoTiger(jq, f, t, i, p.X - 16, p.LY - 166);
        // A fallen-down mount (life below 2) shows the stunned stars.
        if (npc && (d.CharId == 60236 || d.CharId == 60237) && d.Life < 2) {
            TMyImage* stars = jq.Pictures.Status9.get();
            const int32_t frame = stars ? stars->FrameCounter : 0;
            if (OverlayObserver())
                OverlayObserver()(OverlayCall{OverlayCall::Kind::Sheet, i, "Status9", p.X - 32, p.LY - 120, 0, 0, frame / 2});
            if (stars) stars->DrawFrame(t, 0, 0, 0, frame / 2 * 80, 0, 80, 60, p.X - 32, p.LY - 120, 1, 0);
        }
        // The tally holder of maps 19002 and 19003 shows its banner; both run on the first
        // banner's counter, as frames of one row.
        if (d.HoldsTally && (f.WarMapId == 19002 || f.WarMapId == 19003)) {
            const auto& status = jq.Pictures.StatusPictures;
            const int32_t frame = status[7] ? status[7]->FrameCounter : 0;
            const bool second = f.WarMapId == 19002;
            FoSheet((second ? status[8] : status[7]).get(), second ? "Twelve2" : "Twelve1", t, i, 0, frame, 64, 58,
                    p.X - 32, p.LY - 180);
        }
        if (k == 11) {
            // A camp's guardian is the one fighter that may claim its banner's cell.
            const bool g1 = f.Camp1ClaimId != 0 && d.CharId == f.Camp1ClaimId;
            const bool g2 = f.Camp2ClaimId != 0 && d.CharId == f.Camp2ClaimId;
            if (g1 && g2) {
                FoLabel(t, i, 1, p.X - 52, p.LY - 187, kFoRed, "守 护 神");
                FoTiger(jq, f, t, i, p.X - 36, p.LY - 166);
                FoLabel(t, i, 1, p.X - 12, p.LY - 187, kFoGreen, "守 护 神");
                FoTiger(jq, f, t, i, p.X + 4, p.LY - 166);
            } else if (g1 || g2) {
                FoLabel(t, i, 1, p.X - 32, p.LY - 187, g1 ? kFoRed : kFoGreen, "守 护 神");
                FoTiger(jq, f, t, i, p.X - 16, p.LY - 166);
            }
        }
    }
    // 7: the score panel (30-pixel lines, 600 wide).
    if (k == 6 || k == 10 || k == 18 || k == 32) {
        const ByteString score = std::to_string(d.Score) + " " + "分";
        const auto panel = [&](int32_t x, int32_t y, uint16_t colour, const ByteString& text) {
            if (OverlayObserver()) OverlayObserver()(OverlayCall{OverlayCall::Kind::Label, i, text, x, y, colour, 1, 0});
            if (ChineseRenderer()) ChineseRenderer()->DrawTextOnPic(x, y, 0, colour, 0, 600, 30, text, t, true);
        };
        if (d.Camp == 1) {
            panel(650, 10, kFoYellow, d.Name);
            panel(650, 22, kFoWhite, score);
        } else if (d.Camp == 2) {
            panel(30, 10, kFoOrange, d.Name);
            panel(30, 22, kFoWhite, score);
        }
    }
    // 8: information lines (the controller's line routines).
    if (!d.Fallen && (f.CtrlHeld || k == 6 || k == 18 || k == 32 || k == 5 || k == 11 || k == 13 || k == 15))
        DrawFighterInfoLines(jq, f, t, i, p.X, p.LY);
    // 9: gauges and the life bar.
    const bool gaugeCode = !npc || (d.CharId != 42102 && !FoIn(d.CharId, 60028, 60043));
    if (filteredIn && gaugeCode) {
        const bool tower = npc && FoIn(d.CharId, 60328, 60332);
        const int32_t gx = tower ? p.X - 48 : p.X, gy = tower ? p.LY - 20 : p.LY;
        const bool warHidden = f.FightKind == 19 && !npc && WarHidesFighter(d.FighterId);
        if (!o.Absent && visible && !(npc && !tower && masked) && !warHidden)
            DrawFightGauge(jq, t, 43, 0, d.Gauge, gx, gy);
        if (!FoBound(d) || d.CharId == 38520 || d.CharId == 38179) {
            int32_t life = d.Life, maximum = d.MaxLife;
            Human* owner = FoBound(d) ? FoOwner(f, d) : nullptr;
            // An NPC's bar stays while it is fallen or absent, but a stealthed enemy shows
            // no bars at all.
            bool draw = npc ? ((tower || !masked) && visible) : (!o.Absent && visible);
            if (FoBound(d)) {
                draw = !o.Absent && owner != nullptr;
                if (owner && d.CharId == 38520) maximum = owner->MaxLife;
                if (owner && d.CharId == 38179) life = owner->Life, maximum = owner->MaxLife;
            }
            if (draw) DrawFightGauge(jq, t, maximum, 1, life, gx, gy);
        }
    }
    // 10: the state timer of the own fighter.
    // The state is the firearm the fighter shows, its timer the reload clock since the last
    // shot.
    if (d.FighterId == ownId && !o.Absent && visible && FoIn(d.FaceCode, 14901, 14911) && d.StatusClock) {
        const uint32_t ms = TickNow() - d.StatusClock->TimerStart;
        const int32_t s = static_cast<int32_t>((ms + 500) / 1000);
        const int32_t w = StateTimerBarWidth(s);
        if (OverlayObserver())
            OverlayObserver()(OverlayCall{OverlayCall::Kind::Sheet, i, "TalkWin2", p.X - 18, p.Y - 108, 0, 0, w});
        if (TMyImage* pic = jq.Pictures.TalkWin2.get()) pic->DrawFrame(t, 0, 0, 0, 5, 0, w - 5, 4, p.X - 18, p.Y - 108, 1, 0);
    }
    // 11: ready arrows.
    if (!o.Absent && !d.Fallen && (o.Ready1 || o.Ready2)) {
        if (!f.CtrlHeld) DrawFighterInfoLines(jq, f, t, i, p.X, p.LY);
        if (visible && !(npc && masked)) {
            const bool ownCamp = d.Camp == f.S1(0).Camp;
            const int32_t col = f.AnimStepCount % 6;
            if (ownCamp && npc && FoIn(d.CharId, 60328, 60332))
                FoSheet(jq.Pictures.Arrow1.get(), "arrow1", t, i, 0, col, 28, 27, p.X - 63, p.LY - 132);
            else
                FoSheet(jq.Pictures.Arrow1.get(), "arrow1", t, i, ownCamp ? 0 : 1, col, 28, 27, p.X - 15, p.LY - 112);
        }
    }
    // 12: the kind-5 building tally icon.
    if (k == 5 && d.Camp == 1 && !d.Fallen && visible &&
        (!npc || !(FoIn(d.CharId, 44003, 44007) || FoIn(d.CharId, 44009, 44999) || FoIn(d.CharId, 41391, 41399) ||
                   FoIn(d.CharId, 45023, 45029) || d.CharId == 45010)))
    {
        int32_t icon = 0;
        switch (f.TallyBuildingKind) {
            case 44003: icon = 3; break;
            case 44004: icon = 2; break;
            case 44005: icon = 1; break;
            case 44007: icon = 4; break;
            case 41391: icon = 5; break;
            case 41392: icon = 7; break;
            case 41393: icon = 6; break;
            default: break;
        }
        FoBeastIcon(jq, t, i, icon, p.X - 18, p.LY - 75);
    }
    if (!o.Absent && !d.Fallen) {
        FighterOverlayState& w = d.Overlay;
        // 13: pet hit.
        if (d.PetNpcId != 0 && d.PetLife > 0 && w.PetHit > 0) {
            FoLabel(t, i, 1, sx + 126, sy - w.PetHitStep + 60, kFoYellow, "-" + std::to_string(w.PetHit));
            if (w.PetHitStep > 29) w.PetHit = 0, w.PetHitStep = 0;
        }
        // 14: counter label.
        if (w.CounterStep != 0) {
            if (w.Counter < 1) FoLabel(t, i, 5, sx + 120, sy - w.CounterStep + 60, kFoWhite, "反击");
            else FoLabel(t, i, 5, sx + 120, sy - w.CounterStep + 60, kFoGreen, "-" + std::to_string(w.Counter));
            if (w.CounterStep > 29) w.Counter = 0, w.CounterStep = 0;
        }
        // 15: hit text: the miss label of the hit results (and of the war's misses).
        if (d.MissShown && !d.MissText.empty()) {
            const int32_t hx = d.MissX + f.ViewX, hy = d.MissY + f.ViewY;
            if (d.MissText == "未命中") FoNumber(t, i, hx, hy - 20, 2, "", 13);
            else FoLabel(t, i, 1, hx, hy, kFoWhite, d.MissText);
        }
        // 16: message texts A..D.
        for (int32_t m = 0; m < 4; ++m) {
            const auto& msg = w.Messages[static_cast<size_t>(m)];
            if (msg.Step == 0 || msg.Text.empty()) continue;
            const int32_t mx = msg.X + f.ViewX - (m >= 2 ? 30 : 0), my = msg.Y + f.ViewY - (m >= 2 ? 30 : 0);
            FoLabel(t, i, 1, mx, my, FoMessageColour(m, msg.Step), msg.Text);
        }
        // 17: title.
        if (w.TitleOn && !w.Title.empty()) {
            ByteString title = w.Title;
            const int32_t map = Context().Scene().CurrentMapId();
            // On the kill-count maps an NPC shows the titled art its title code names.
            if (npc && (map == 1750 || map == 1751)) {
                for (const FamousNpcRecord& r : Famous_NpcMartial)
                    if (r.artId != 0 && r.artId == w.TitleCode / 100) {
                        title = ByteString(r.art);
                        break;
                    }
            }
            if (!(npc && d.CharId == 44008) && !FoIn(w.TitleCode, 800000, 900000))
                FoLabel(t, i, 1, w.TitleX + f.ViewX, w.TitleY + f.ViewY, BlinkColor(f), title);
        }
    }
    // 18: rising numbers.
    FoNumbers(f, t, i, d, p);
    // 19: effect icon.
    if (FoIn(o.Effect, 1, 7) && (o.EffectRise != 0 || o.Effect == 6))
        if (const Tqo_Mem8bit* icon = EffectPicture(124 + o.Effect))
            t.Blit(p.X - 30, p.LY - (o.Effect == 6 ? 0 : o.EffectRise) - 67, *icon, 1);
    // 20: result marks.
    FoResultMarks(f, t, i, d, p, ownId);
}

}  // namespace

void DrawFightLabel(Tqo_PlainPic& target, int32_t kind, int32_t x, int32_t y, uint16_t colour,
                    const ByteString& text) {
    // The renderer is made at start-up; without it the font failed to load (logged then).
    if (!ChineseRenderer()) return;
    // Most fighters of a large battle stand off the screen: a label that cannot reach the
    // target is not walked glyph by glyph. The bounds are generous (16 pixels a byte, its
    // wrapped lines 15 apart, a glyph cell under 32 pixels), so nothing visible is left out.
    const int64_t wrap = kind == 5 ? 600 : 468, wide = std::min<int64_t>(16 * static_cast<int64_t>(text.size()), wrap);
    const int64_t lines = 1 + 16 * static_cast<int64_t>(text.size()) / wrap;
    if (x >= target.Width() || y >= target.Height() || x + wide + 32 <= 0 || y + 15 * lines + 32 <= 0) return;
    if (kind == 1) ChineseRenderer()->DrawTextOnPic(x, y, 0, colour, 0, 468, 15, text, target, true);
    else if (kind == 4) ChineseRenderer()->DrawLargeTextOnPic(x, y, 0, kFoWhite, 0, 468, 15, text, target, true);
    else if (kind == 5) ChineseRenderer()->DrawLargeTextOnPic(x, y, 0, colour, 0, 600, 15, text, target, true);
}

void DrawBattleText(int32_t style, int32_t x, int32_t y, const ByteString& text, int32_t size, int32_t colour) {
    if (colour < 0) throw RangeError("battle text colour");
    if (style != 2 && style != 3) return;
    if (!ChineseRenderer() || !UiSurface() || text.empty()) return;
    if (style == 2) ChineseRenderer()->DrawText(x, y, 0, colour, 0, 448, size, text, *UiSurface(), true);
    else ChineseRenderer()->DrawText(x, y, 0, colour, 0xF800, 468, size, text, *UiSurface(), false);
}

int32_t GaugeBarLength(int32_t maximum, int32_t style, int32_t value) {
    const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(std::nearbyint(maximum / 35.0)));
    const int32_t len = std::min<int32_t>(35, std::max<int32_t>(0, value) / n);
    return style == 2 ? len + 1 : len;
}

void DrawFightGauge(TJq& jq, Tqo_PlainPic& target, int32_t maximum, int32_t style, int32_t value, int32_t x,
                    int32_t y) {
    const int32_t len = GaugeBarLength(maximum, style, value);
    if (OverlayObserver()) OverlayObserver()(OverlayCall{OverlayCall::Kind::Gauge, -1, {}, x, y, 0, style, len});
    if (style == 0 || style == 1) {
        if (len <= 0) return;
        if (TMyImage* pic = jq.Pictures.Chip2.get())
            pic->DrawFrame(target, 0, 0, 0, 799, style == 0 ? 11 : 15, len, 3, x - 18, y - (style == 0 ? 116 : 112), 1, 0);
        return;
    }
    TMyImage* pic = jq.Pictures.Bar1.get();
    if (!pic) return;
    pic->DrawFrame(target, 0, 0, 0, 0, 9, 46, 10, x - 22, y - 115, 1, 0);
    pic->DrawFrame(target, 0, 0, 0, 5, 0, len, 6, x - 17, y - 113, 1, 0);
}

int32_t StateTimerBarWidth(int32_t seconds) {
    const int64_t w = int64_t{7} * seconds + 5;
    return w < 41 ? static_cast<int32_t>(w) : 40;
}

void DrawFighterOverlays(TJq& jq, TJq_Fight& f, Tqo_PlainPic& target) {
    const int32_t count = std::min<int32_t>(int32_t{f.Side1Count} + f.Side2Count, TJq_Fight::kDisplaySlots);
    const int32_t ownId = Context().OwnCharacter().OwnId();
    if (!f.Command.HideOverlays) {
        for (int32_t i = 0; i < count; ++i) FoEntry(jq, f, target, i, ownId);
    }
    // After the fighters: the markers over the flag cells.
    auto marker = [&](uint8_t column, uint8_t row) {
        if (column == 0 && row == 0) return;
        if (column > f.GridSize || row > f.GridSize || !FightCellExists(f, column, row)) return;
        const GridCell& cell = f.Cell(column, row);
        if (cell.ObjectId == 0) return;
        FoTiger(jq, f, target, -1, cell.BaseX + f.ViewX + 33, cell.BaseY + f.ViewY - 50);
    };
    // Kinds 5 and 7 mark the flag cell, kind 11 its two marker cells.
    if (f.FightKind == 5 || f.FightKind == 7) marker(f.FlagColumn, f.FlagRow);
    if (f.FightKind == 11) {
        marker(f.Banner1Column, f.Banner1Row);
        marker(f.Banner2Column, f.Banner2Row);
    }
}

}  // namespace qc
