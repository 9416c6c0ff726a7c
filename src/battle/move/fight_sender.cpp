#include "battle/move/fight_sender.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/client_context.h"
#include "core/debug_account.h"
#include "core/event_rule_links.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "battle/jq_main.h"
#include "battle/link/battle_packers.h"
#include "battle/record/jq_fight.h"
#include "battle/marks/grid_links.h"
#include "battle/rules/battle_grid.h"
#include "battle/rules/fight_command.h"
#include "battle/rules/weapon_rules.h"
#include "battle/move/hit_reports.h"
#include "battle/move/war_target_commands.h"
#include "engine/util/stopwatch.h"
#include "net/fight_masks.h"
#include "net/out_codes_153_155.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "platform/clock.h"
#include "scene/rud_event.h"
#include "ui/key_routing.h"
#include "world/qo_role.h"

namespace qc {
namespace {

using fightlink::PackInt16;
using fightlink::PackInt32;

void PutByte(ByteString& s, int64_t v) { s.push_back(static_cast<char>(Narrow<uint8_t>(v))); }

uint8_t SenderCheck(const char* name, std::initializer_list<int64_t> fields) {
    return MessageCheckByte(*MsgSender(), name, FightCheckSelector(fields));
}

int32_t SenderOwnId() { return Context().OwnCharacter().OwnId(); }

bool SenderInWarScene() { return FightInWarScene(); }

uint8_t Masked(const TJq_Fight& f, const char* field, uint8_t v) {
    return static_cast<uint8_t>(v ^ FightMask8(field, SenderOwnId(), f.RandomOffset));
}


// The speed restore and the war-turn rule of the local move, attack, art attack and escape.
bool LocalTurnAllows(TJq_Fight& f) {
    Human& h = f.S1(0);
    const bool war = SenderInWarScene();
    if (war && h.Speed == 1) h.Speed = h.SavedSpeed;
    const bool send = !war || h.WarTurnReady;
    h.WarTurnReady = 0;
    return send;
}

ByteString WarBattleMove(const Human& h, int32_t id) {
    if (id < 0) throw RangeError("war battle move of a negative id");
    ByteString m;
    PutByte(m, 209);
    PutByte(m, 9);
    m += PackInt32(id);
    m += PackInt16(h.CellY);
    m += PackInt16(h.CellX);
    PutByte(m, h.Facing);
    return m;
}

uint32_t TickCount32() { return ElapsedMs(); }

// The result class of a 229 or 230 report by the last digit of the result.
int32_t ResultClass(uint8_t code, int32_t result) {
    const int32_t d = result % 10;
    auto rnd = [](int32_t from) { return from + Context().Random().Next(4); };
    if (code == 229) {
        if (d == 1 || d == 6) return 0;
        if (d == 2) return 1;
        return rnd(4);
    }
    if (d == 1) return 2;
    if (d == 2 || d == 3) return 0;
    if (d == 6) return 1;
    return rnd(3);
}

// The fighters report (218): byte N, its check byte, N entries of 10 bytes; in front
// the 32-bit sum of the body's bytes.
ByteString FightersReport(TJq_Fight& f) {
    const int32_t count = std::min<int32_t>(f.Side2Count, TJq_Fight::kSideSlots);
    int32_t n = 0;
    uint32_t cellSum = 0;
    for (int32_t i = 0; i < count; ++i)
        if (f.S2(i).Present) {
            ++n;
            cellSum += static_cast<uint32_t>(f.S2(i).CellY) * 256 + f.S2(i).CellX;
        }
    const int32_t own = SenderOwnId();
    const uint8_t proof1 = FightProofValue(1, f.ReportValue, own, cellSum);
    const uint8_t proof2 = FightProofValue(2, f.ReportValue, own, cellSum);
    int32_t firstSlot = -1;
    if (count == 1) {
        firstSlot = 0;
    } else if (count > 1) {
        const bool none = f.FightKind == 9 || (f.ViewMode >= 1 && f.ViewMode <= 3 && f.BattleStartByte9 == 1);
        // The slot of the first proof value: 1 up to the last slot in use (at most 249).
        if (!none) firstSlot = 1 + Context().Random().Next(std::min(count - 1, 249));
    }
    ByteString body;
    PutByte(body, n);
    PutByte(body, SenderCheck("BattleCommand218", {n}));
    for (int32_t i = 0; i < count; ++i) {
        const Human& h = f.S2(i);
        if (!h.Present) continue;
        body += PackInt32(h.FighterId);
        PutByte(body, h.Camp);
        PutByte(body, Masked(f, "move_to_y", h.MoveToY));
        PutByte(body, Masked(f, "move_to_x", h.MoveToX));
        uint8_t proof = static_cast<uint8_t>(Context().Random().Next(128));
        if (i == firstSlot) proof = proof1;
        else if (i == 0 && count > 1) proof = proof2;
        PutByte(body, proof);
        body += PackInt16(h.MapObjectIndex);
    }
    uint32_t sum = 0;
    for (char c : body) sum += static_cast<uint8_t>(c);
    return PackInt32(static_cast<int32_t>(sum)) + body;
}

bool SpectatorMode(const TJq_Fight& f) { return f.ViewMode == 5 || f.ViewMode == 6 || f.ViewMode == 8; }

// The arts that are sent as the special action 16.
bool IsSpecialActionArt(int32_t art) {
    switch (art) {
        case 101901: case 111301: case 121201: case 190701: case 212301: case 223301: case 230601: case 261501:
        case 361101: return true;
        default: return false;
    }
}

bool OwnKnowsArt(int32_t art) {
    if (!OwnRole()) return false;
    for (const TMartialArt& a : OwnRole()->MartialArts)
        if (a.ArtId == art) return true;
    return false;
}

// The pace factor of an art's power for a character who knows art 3004.
int32_t ArtPaceFactor(int32_t power) {
    if (power >= 20 && power <= 39) return 9;
    if (power >= 40 && power <= 59) return 8;
    if (power >= 60 && power <= 79) return 6;
    if (power >= 80 && power <= 99) return 4;
    if (power >= 100 && power <= 299) return 2;
    if (power >= 300 && power <= 600) return 0;
    return 10;
}

// A pill taken with an art starts its timer on the own character unless it runs (28202
// for 1,200 s, the two training pills for 7,200 s).
void StartBattlePillTimer(Tqo_Role& role, uint16_t item) {
    const size_t timer = static_cast<size_t>(item - 28202);
    Tqo_Role::PillTimer& t = role.PillTimers[timer];
    if (t.Active) return;
    t.Start = static_cast<double>(NowMs64()) / 86'400'000.0;
    t.Duration = item == 28202 ? 1200 : 7200;
    t.Active = true;
    static const char* const kStarted[] = {"「煞气不减丹」药效开始", "「练功丹」药效开始", "「内力练功丹」药效开始"};
    Context().MessageLog().AddNote(kStarted[timer], 0);
    // A training pill whose automatic re-use is on (its shortcut use switched it on; the
    // own character keeps the option and its running flag as one) goes on being re-used.
    if (item == 28202) return;
    uint8_t& autoUse = item == 28203 ? role.TrainingPill28203 : role.TrainingPill28204;
    if (autoUse == 0) return;
    autoUse = 1;
    Context().MessageLog().AddNote(item == 28203 ? "开始,自动使用「练功丹」" : "开始,自动使用「内力练功丹」", 0);
}

// Clears the item used with an art, and the command's reserved item.
void ClearArtItem(TJq_Fight& f, Human& h) {
    h.UseItemId = 0;
    h.UseItemArg = 0;
    h.UseItemByte = 0;
    h.UseItemIndex = 0;
    h.UseItemClass = 0;
    h.UseItemCount = 0;
    f.CommandItemId = 0;
}

// The local fighter's art attack (215) in every fight kind but 15 and 19: the rules of
// the moment of attacking, then the 28-byte message. The action state is the one sent;
// the fighter keeps its own afterwards.
void SendLocalArtAttack(TJq_Fight& f, Tqo_MsgSender& out) {
    Human& h = f.S1(0);
    const uint8_t kept = h.ActionState;
    if (IsSpecialActionArt(h.ArtId)) h.ActionState = 16;
    if (kept == 27) h.ActionState = 3;
    // A whole hundred stands for the default art of the weapon in hand.
    if (h.ArtId % 100 == 0) h.ArtId = NormalAttackArt(false, OwnWeaponItem());
    if (h.ArtId == 1) {
        h.ArtId = 390201;
        return;
    }
    const int32_t own = SenderOwnId();
    const bool ranged = own == h.FighterId && own < 100000000 && h.StatusClock && h.StatusClock->Running;
    if (ranged && h.FaceCode >= 14901 && h.FaceCode <= 14908) {
        // A gun: the shot restarts the reload (ending the turn keeps an armed gun's command
        // 3, by that rule's own test); the server decides what an empty gun does, so the
        // art is still sent.
        EndLocalTurn(f, true);
        const int32_t shots = ShotsLeft(OwnAmmunitionWord());
        const uint8_t byte = OwnAmmunitionByte();
        if (shots == 0) Context().MessageLog().AddNote("已无弹药,请装填..", 0);
        h.StatusClock->Running = 0;
        h.StatusClock->TimerStart = TickNow();
        ArtTimes().ReloadCount = 0;
        if ((h.FaceCode == 14905 && shots >= 2 && byte <= 2) || byte <= 1) {
            // The gun's ranges are shown again; the second hit report after this clears them.
            ShowGunReloadRanges(f);
            ++ArtTimes().ReloadCount;
        }
        if (h.ArtId == 398001) {
            h.ArtStyle = 4;
            h.ArtPower = 1;
        }
    } else if (ranged && h.FaceCode >= 14909 && h.FaceCode <= 14911) {
        // These weapons take no ammunition: the shot ends the turn and restarts the reload.
        EndLocalTurn(f, true);
        h.StatusClock->Running = 0;
        h.StatusClock->TimerStart = TickNow();
        ArtTimes().ReloadCount = 0;
        if (h.ArtId == 398001) {
            h.ArtStyle = 4;
            h.ArtPower = 1;
        }
    }
    const uint32_t now = TickNow();
    const int32_t interval = ArtIntervalMs(f);
    ArtTimes().LastArtStartTime = now;
    if (!ArtTimes().SentOnce) {
        ArtTimes().SentOnce = true;
        ArtTimes().LastArtSendTime = now;
    } else if (now - ArtTimes().LastArtSendTime < static_cast<uint32_t>(std::max(interval, 0))) {
        // Too soon after the previous art: dropped, and the hit report waits for the next.
        ArtTimes().ArtRefused = 1;
        return;
    } else {
        ArtTimes().LastArtSendTime = now;
    }
    ArtTimes().ArtRefused = 0;
    const bool war = SenderInWarScene();
    if (war && h.Speed == 1) h.Speed = h.SavedSpeed;
    if ((h.UseItemId == 58179 || h.UseItemId == 58031) && h.ArtId != 800901) ClearArtItem(f, h);
    const int32_t artNumber = h.ArtId / 100;
    if (h.UseItemId == 16020 && artNumber != 3607 && artNumber != 3613 && artNumber != 3616) ClearArtItem(f, h);
    if (h.UseItemId >= 28202 && h.UseItemId <= 28204 && OwnRole() != nullptr) StartBattlePillTimer(*OwnRole(), h.UseItemId);
    const int32_t warMap = f.WarMapId / 100;
    if (f.FightKind == 14 && (warMap == 3802 || warMap == 3803 || warMap == 3809)) ++h.ActionCount;
    if (!war || h.WarTurnReady) {
        // The 28 effect words are the own character's status-effect slots 0-27, the ones
        // the same item clears outside a battle (all but slot 17).
        if (h.UseItemId == 28172 && h.TargetY == h.CellY && h.TargetX == h.CellX && OwnRole() != nullptr)
            for (size_t w = 0; w < OwnRole()->StatusSlots.size(); ++w)
                if (w != 17) OwnRole()->StatusSlots[w] = 0;
        if (f.FightKind == 5 && (h.FormIndex == 1 || h.FormIndex == 2) && h.ActionState == 3) {
            h.ActionState = 2;
            h.ArtId = 801201;
            h.ArtStyle = 0;
            h.ArtPower = 0;
        }
        switch (h.UseItemId) {
            case 28267: case 28268: case 28271: case 28272: case 28331: case 30004:
                h.ArtId = 801001;
                h.ActionState = 6;
                f.Command.PendingCommand = 12;
                break;
            default: break;
        }
        // The own character's test flag is the debug flag of its record (the one the
        // developer displays test): it shows the art sent.
        if (DebugDisplayFlag() != 0)
            Context().MessageLog().AddNote(" ID: " + std::to_string(h.ArtId) + " Style: " + std::to_string(h.ArtStyle), 0);
        SendArtAttackRecord(out, h, h.FighterId, Masked(f, "aim_y", h.AimY), Masked(f, "aim_x", h.AimX));
    }
    h.WarTurnReady = 0;
    h.ActionState = kept;
}

// The own art of a war battle: the plain attack (801201) goes as the war attack (209/10)
// in a war scene with the turn granted, any other art as its request (209/7). Without an
// art chosen the plain attack is taken; unless the action repeats, the choice is dropped
// by the right button's field click.
void SendWarArtAttack(TJq_Fight& f, Tqo_MsgSender& out) {
    Human& h = f.S1(0);
    if (h.ArtId == 0) {
        h.ArtId = 801201;
        h.ArtStyle = 8;
        if (!f.ContinuousAction) return HandleFightClick(f, 0, 0, 1);
    }
    if (h.FighterId < 0) throw RangeError("war art of a negative id");
    if (h.ActionState == 3 && h.ArtId == 801201) {
        if (SenderInWarScene() && h.WarTurnReady == 1)
            OutMessage(209, 10).SignedInt(h.FighterId).Word(h.AreaY).Word(h.AreaX).Byte(h.Facing).Queue(out);
        return;
    }
    if (h.ArtId == 801201) return HandleFightClick(f, 0, 0, 1);
    OutMessage(209, 7)
        .SignedInt(h.FighterId)
        .Word(static_cast<uint16_t>(h.ArtId / 100))
        .Word(h.TargetY)
        .Word(h.TargetX)
        .Word(h.AreaY)
        .Word(h.AreaX)
        .Queue(out);
}

// The art attack (215) by fight kind and selector.
void SendArtAttack(TJq_Fight& f, Tqo_MsgSender& out, uint8_t selector, int32_t argument) {
    Human& local = f.S1(0);
    if (f.FightKind == 15) {
        if (gridlink::IsInSafeZone(local.CellY)) {
            Context().MessageLog().AddNote("安全区域范围攻击无效", 0);
        } else if (local.ArtId == 800901 && local.WarTurnReady == 1) {
            SendContestRequest(out, 38, ByteString{static_cast<char>(local.TargetY), static_cast<char>(local.TargetX)});
            local.WarTurnReady = 0;
        }
        return;
    }
    if (selector != 0) {
        SendSide2ArtAttack(f, out, argument);
        return;
    }
    if (f.FightKind == 19) {
        SendWarArtAttack(f, out);
        return;
    }
    SendLocalArtAttack(f, out);
}

}  // namespace

// The single instances of this unit, owned by the state store of the context in use.
struct BattleMoveFightSenderInstances {
    ArtAttackTimes ArtTimes;
};

ArtAttackTimes& ArtTimes() { return Instance<BattleMoveFightSenderInstances>().ArtTimes; }

int32_t ArtIntervalMs(TJq_Fight& f) {
    const Human& h = f.S1(0);
    if (f.LastArtId != h.ArtId) return 0;
    const bool knows3004 = OwnKnowsArt(3004);
    EventRuleLinks& timing = EventRuleSlot().Get();
    int32_t pace = knows3004 ? ArtPaceFactor(h.ArtPower) : 10;
    if (timing.IsPaceFreeArt(h.ArtId)) pace = 0;
    ArtTimes().ArtAnimMs = timing.ArtAnimLength(h.ArtId, pace);
    return ArtTimes().ArtAnimMs + (knows3004 || pace == 0 ? 500 / (11 - pace) : 500);
}

int64_t FightCheckSelector(std::initializer_list<int64_t> fields) {
    uint32_t sum = 0;
    for (int64_t v : fields) sum += static_cast<uint32_t>(v);
    return sum % 65536;
}

bool CanPickUpBattleItem() {
    const TJq_Fight* f = Context().Battle().FightRecord();
    if (!f) return false;
    // On that map nothing is picked up while the own character carries item 58994.
    return !(f->FightKind == 14 && f->WarMapId == 1739700 && OwnRole() != nullptr && OwnRole()->CountItem(58994) > 0);
}

void SendArtAttackRecord(Tqo_MsgSender& out, const Human& h, int32_t senderId, uint8_t cellY, uint8_t cellX) {
    const int32_t seq = out.NextSequence();
    ByteString p;
    p += PackInt32(senderId);
    PutByte(p, h.ActionState);
    PutByte(p, h.ArtPhase);
    p += PackInt32(h.ArtId);
    PutByte(p, h.ArtStyle & 0xFF);
    PutByte(p, h.TargetY);
    PutByte(p, h.TargetX);
    PutByte(p, cellY);
    PutByte(p, cellX);
    PutByte(p, h.Facing);
    p += PackInt16(h.UseItemId);
    p += PackInt16(h.UseItemArg);
    PutByte(p, h.UseItemByte);
    p += PackInt32(seq);
    p += PackInt16(static_cast<uint16_t>(h.ArtPower));
    PutByte(p, SenderCheck("BattleArtAttack", {h.ActionState, h.ArtPhase, h.ArtId, cellY, cellX}));
    out.SendWithCode(215, p);
}

bool FightInWarScene() { return EventRuleSlot().Get().IsInWarScene(); }

void WriteFightTrace(std::string_view text, const std::string& path) {
    // Only while the own character's test flag and the main window's inspection switch are
    // set, for a developer's local fighter.
    TJq_Fight* f = Context().Battle().FightRecord();
    if (!f || DebugDisplayFlag() == 0 || BattleInspectionFlag() == 0 || !IsDeveloperFighterId(f->S1(0).FighterId)) return;
    const platform::LocalDateTime t = platform::CurrentClock().LocalNow();
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text << ' ' << time << "\r\n";
}

void SendFightCommand(uint8_t code, uint8_t selector, int32_t argument) {
    TJq_Fight* fp = Context().Battle().FightRecord();
    if (!fp) return;
    TJq_Fight& f = *fp;
    Tqo_MsgSender& out = Required(MsgSender());
    const uint8_t k = f.FightKind;
    Human& local = f.S1(0);
    const int32_t battleNumber = Jq() ? Jq()->BattleKind : 0;
    ByteString p;
    switch (code) {
        case 210:
            p += PackInt32(battleNumber);
            PutByte(p, f.GridSize + 1);
            break;
        case 211: {
            if (k == 6 || k == 10) return;
            if (k == 19) {
                if (SenderInWarScene() && local.WarTurnReady) {
                    out.Queue(WarBattleMove(local, local.CharId));
                    local.WarTurnReady = 0;
                }
                return;
            }
            uint8_t row = selector, column = static_cast<uint8_t>(argument & 0xFF);
            if (local.Status[10] != 0) row = local.CellY, column = local.CellX;
            PutByte(p, row);
            PutByte(p, column);
            PutByte(p, SenderCheck("BattleCommand211", {row, column}));
            p += PackInt32(static_cast<int32_t>(TickCount32()));
            if (local.JumpKind != 0) PutByte(p, local.JumpKind);
            if (!LocalTurnAllows(f)) return;
            break;
        }
        case 212: {
            Human& h = f.S2(argument);
            if (k == 19) {
                out.Queue(WarBattleMove(h, h.FighterId));
                return;
            }
            p += PackInt32(h.FighterId);
            PutByte(p, Masked(f, "move_to_y", h.MoveToY));
            PutByte(p, Masked(f, "move_to_x", h.MoveToX));
            PutByte(p, SenderCheck("BattleCommand212", {h.FighterId, h.CellY, h.CellX}));
            p += PackInt32(static_cast<int32_t>(TickCount32()));
            if (h.JumpKind != 0) PutByte(p, h.JumpKind);
            break;
        }
        case 214:
            p += PackInt32(local.FighterId);
            PutByte(p, local.Camp);
            PutByte(p, SenderCheck("BattleCommand214", {local.FighterId, local.Camp}));
            break;
        case 215:
            SendArtAttack(f, out, selector, argument);
            return;
        case 241: case 242: case 243: case 246:
            if (!BuildWarTargetCommand(f, out, code, selector, argument, p)) return;
            break;
        case 216: case 223:
            SendHitReport(f, out, code, selector, argument);
            return;
        case 217:
            if (k == 14 && f.WarMapId == 1739700) return;
            p += PackInt16(static_cast<uint16_t>(battleNumber));
            PutByte(p, SenderCheck("BattleCommand217", {battleNumber}));
            for (int32_t x = 0; x <= f.GridSize; ++x)
                for (int32_t y = 0; y <= f.GridSize; ++y) {
                    const CellFlagWord& w = f.Flags(x, y);
                    if (w.Passable && w.ExitCell == 1 && IsStartCell(f, y, x)) {
                        PutByte(p, y);
                        PutByte(p, x);
                    }
                }
            break;
        case 218:
            if (k == 28) return;
            p = FightersReport(f);
            break;
        case 219:
            if (k == 19 || k == 28) return;
            PutByte(p, f.LimitFlag);
            break;
        case 222: {
            Human& h = selector == 0 ? local : f.S2(argument);
            if (selector != 0) {
                const int32_t npc = h.FighterId % 100000;
                if ((npc == 58120 && h.Condition == 9 && k == 14) || (npc >= 60882 && npc <= 60891)) return;
            }
            const int32_t seq = out.NextSequence();
            p += PackInt32(h.FighterId);
            PutByte(p, h.Condition);
            p += PackInt32(seq);
            PutByte(p, SenderCheck("BattleAttack", {seq, h.Condition}));
            if (selector == 0 && !LocalTurnAllows(f)) return;
            break;
        }
        case 226:
            break;
        case 227: {
            if (f.ViewMode == 6) return;
            if (k == 19 || k == 23 || k == 24 || k == 25 || k == 26 || k == 28 || k == 31) return;
            if (selector == 0) {
                p += PackInt32(local.FighterId);
                PutByte(p, local.CellY);
                PutByte(p, local.CellX);
                PutByte(p, local.Facing);
                PutByte(p, SenderCheck("BattleCommand227", {local.FighterId, local.CellY, local.CellX, local.Facing}));
            } else {
                const Human& h = f.S2(argument);
                p += PackInt32(h.FighterId);
                PutByte(p, Masked(f, "move_to_y", h.MoveToY));
                PutByte(p, Masked(f, "move_to_x", h.MoveToX));
                PutByte(p, h.Facing);
                PutByte(p, SenderCheck("BattleCommand227", {h.FighterId, h.CellY, h.CellX, h.Facing}));
            }
            break;
        }
        case 228:
            if (k == 12 && f.WarMapId >= 9601 && f.WarMapId <= 9603) return;
            if (!CanPickUpBattleItem()) return;
            PutByte(p, local.CellY);
            PutByte(p, local.CellX);
            break;
        case 229: case 230: {
            int32_t c = ResultClass(code, f.Result);
            // Byte 16 (counted from 1) of the first limit record.
            const bool keepEvents = f.Limits[0][15] == 1;
            if (code == 230 && keepEvents && c == 2) c = 0;
            // The map events' pending effects and their two waits (the battle answer and the
            // server's) end with such a report, unless the limit record keeps them.
            if (((code == 229 && c == 0) || (code == 230 && c == 1)) && !keepEvents)
                if (TRud_EventPack* pack = RudEventPack()) pack->ClearWait();
            const int32_t seq = out.NextSequence();
            PutByte(p, Masked(f, "result_class", static_cast<uint8_t>(c)));
            p += PackInt32(seq);
            PutByte(p, SenderCheck(code == 229 ? "BattleCommand229" : "BattleCommand230", {seq}));
            break;
        }
        case 231:
            p += PackInt32(local.FighterId);
            PutByte(p, local.Facing);
            break;
        case 232: {
            PutByte(p, selector);
            PutByte(p, SenderCheck("BattleCommand232", {selector}));
            if (selector == 1) {
                const Human& me = f.S1(argument);
                for (int32_t j = 0; j < f.Side1Count && j < TJq_Fight::kSideSlots; ++j) {
                    if (j == argument) continue;
                    const Human& h = f.S1(j);
                    if (h.Camp == me.Camp && h.FormationGroup == me.FormationGroup && f.Cell(h.CellX, h.CellY).PulseMark)
                        p += PackInt32(h.FighterId);
                }
            }
            break;
        }
        case 236:
            p += PackInt32(local.FormationValue);
            PutByte(p, SenderCheck("BattleFormationState", {local.FormationValue}));
            break;
        case 237:
            PutByte(p, f.MaxSteps);
            break;
        case 238:
            PutByte(p, SenderCheck("BattleCommand238", {local.FighterId}));
            break;
        case 245:
            PutByte(p, selector);
            break;
        case 249: {
            const int32_t map = Context().Scene().CurrentMapId();
            bool send = map != 1750 && map != 1751;
            if (send && k == 15 && local.CellY != 93) {
                Context().MessageLog().AddNote("此处非逃离点", 0);
                send = false;
            }
            if (send) send = LocalTurnAllows(f);
            f.Escaped = 0;
            if (!send) return;
            break;
        }
        default:
            return;
    }
    out.SendWithCode(code, p);
}

void SendBattleReady(TJq_Fight& f) {
    const uint8_t v = f.ViewMode;
    if (f.NpcHost != 0 && v != 5 && v != 6 && v != 8 && v != 14 && v != 20) {
        SendFightCommand(217, 0, 0);
        SendFightCommand(210, 0, 0);
        SendFightCommand(218, 0, 0);
        SendFightCommand(219, 0, 0);
    }
    if (SpectatorMode(f)) SendFightCommand(238, 0, 0);
    const uint8_t k = f.FightKind;
    if (k == 11 || k == 13 || k == 15 || k == 29) SendFightCommand(227, 0, 0);
}

}  // namespace qc
