/*
 * Plays a dice round between a group leader and the members, with the server told of each choice
 * through numbered requests. The leader sets a stake, members confirm it, and throws follow; State
 * decides what the buttons do, which prompt blinks and what the draw call animates.
 * TeamDiceRunAndDraw also runs the timers, so the forced throw and the return to a new round
 * depend on frames being drawn. Members holds the leader at place 0 and the others after, and both
 * the texts and the checks rely on that order.
 */
#include "games/board/vy_multidicehandle.h"

#include <array>
#include <memory>
#include <string>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/archive/mrg_file.h"
#include "engine/picture/mem8bit.h"
#include "engine/picture/plain_pic.h"
#include "games/arcade/arcade_pictures.h"
#include "games/board/dice_drawing.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "text/locale_flag.h"
#include "windows/qo_textinputform.h"
#include "world/dice_games.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

struct TeamDiceRect {
    int32_t left, top, right, bottom;
    // Left and top edges count as inside, right and bottom edges do not.
    bool Holds(int32_t x, int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }
};
constexpr TeamDiceRect kTeamStakeButton{140, 400, 278, 443}, kTeamThrowButton{340, 400, 478, 443},
    kTeamLeaveButton{540, 400, 678, 443};

struct TeamDicePictures {
    Tqo_PlainPic background;
    std::array<std::array<Tqo_Mem8bit, 2>, 3> buttons;  // stake, throw, leave: normal, pressed
    std::array<Tqo_Mem8bit, 13> frames;
    std::array<Tqo_Mem8bit, 6> faces;
    std::array<Tqo_Mem8bit, 3> labels;
    Tqo_Mem8bit space;
};

struct TeamDiceInstances {
    std::unique_ptr<TeamDicePictures> pictures;
    const TVy_MultiDiceHandle* owner = nullptr;  // the table the pictures were loaded for
};

TeamDiceInstances& TeamDice() { return Instance<TeamDiceInstances>(); }

void LoadTeamDicePictures(TeamDicePictures& p);

TeamDicePictures& TeamDicePics(const TVy_MultiDiceHandle& table) {
    TeamDiceInstances& inst = TeamDice();
    // The cache is keyed by the table's address. A later table may be given the same address, so
    // LeaveTeamDice has to clear both the pictures and the owner.
    if (inst.pictures && inst.owner == &table) return *inst.pictures;
    inst.pictures = std::make_unique<TeamDicePictures>();
    // Set before loading, so a failed load is kept and not repeated on each frame.
    inst.owner = &table;
    // A table without its archives still plays; it is drawn without pictures.
    try {
        LoadTeamDicePictures(*inst.pictures);
    } catch (const GameError& e) {
        LogWarning(std::string("team dice pictures: ") + e.what(), "mini-game");
    }
    return *inst.pictures;
}

void LoadTeamDicePictures(TeamDicePictures& p) {
    const bool s = IsSimplifiedChinese(false);
    LoadArcadeBackground("pic\\GambleB2.mrg", "BG2", 800, 600, p.background);
    Tqo_MrgFile archive("pic\\Gamble2.mrg");
    LoadArcadeSprite(archive, s ? "Con1s" : "Con1", p.buttons[0][0]);
    LoadArcadeSprite(archive, s ? "Con2s" : "Con2", p.buttons[0][1]);
    LoadArcadeSprite(archive, s ? "Throw1s" : "Throw1", p.buttons[1][0]);
    LoadArcadeSprite(archive, s ? "Throw2s" : "Throw2", p.buttons[1][1]);
    for (size_t i = 0; i < p.frames.size(); ++i) LoadArcadeSprite(archive, std::to_string(100 + i).c_str(), p.frames[i]);
    for (size_t i = 0; i < p.faces.size(); ++i) LoadArcadeSprite(archive, std::to_string(i + 1).c_str(), p.faces[i]);
    LoadArcadeSprite(archive, s ? "Bets" : "Bet", p.labels[0]);
    LoadArcadeSprite(archive, s ? "Totals" : "Total", p.labels[1]);
    LoadArcadeSprite(archive, s ? "Moneys" : "Money", p.labels[2]);
    LoadArcadeSprite(archive, "Space", p.space);
    // The leave button comes from a second archive, opened last; a GameError in the first one
    // therefore leaves this button without its pictures too.
    Tqo_MrgFile leave("pic\\Gamble1.mrg");
    LoadArcadeSprite(leave, s ? "Leaveas" : "Leavea", p.buttons[2][0]);
    LoadArcadeSprite(leave, s ? "Leavebs" : "Leaveb", p.buttons[2][1]);
}

int32_t TeamOwnId() { return OwnRole() != nullptr ? OwnRole()->CharacterId : 0; }
int64_t TeamOwnMoney() { return OwnRole() != nullptr ? int64_t{OwnRole()->Money} : 0; }
Tqo_Man* TeamOwnMan() { return ManManager() != nullptr ? ManManager()->OwnAvatar() : nullptr; }
const Tqo_Group* TeamOwnGroup() {
    const Tqo_Man* own = TeamOwnMan();
    return own != nullptr ? own->Group.get() : nullptr;
}
bool TeamOwnIsLeader() {
    const Tqo_Man* own = TeamOwnMan();
    return own != nullptr && own->IsGroupLeader != 0;
}
void TeamNote(const char* text) { Context().MessageLog().AddNote(text, 0); }

// Starts at place 1 because place 0 is the leader, whose own confirmation must not count as a
// member's.
bool TeamAnyMemberAccepted(const TVy_MultiDiceHandle& t) {
    for (int i = 1; i < TVy_MultiDiceHandle::kPlaces; ++i)
        if (t.Members[static_cast<size_t>(i)].Confirmed) return true;
    return false;
}

// Dice values run from 1 to 6 and map to pictures 0 to 5; anything else raises before the array is
// touched.
const Tqo_Mem8bit& TeamFace(const TeamDicePictures& p, int32_t die) {
    if (die < 1 || die > 6) throw RangeError();
    return p.faces[static_cast<size_t>(die - 1)];
}

void LeaveTeamDice() {
    TVy_MultiDiceHandle& t = *MultiDiceHandle();
    const bool leader = TeamOwnIsLeader();
    // A leader may go before the throws begin (states 0 and 3) or once the result is up (state 8);
    // otherwise the table stays and the note explains why. Members may go at any time.
    if (leader && t.State != 0 && t.State != 3 && t.State != 8) {
        TeamNote("队长于赌局开始后不得离开赌局");
        return;
    }
    t.Pressed[2] = true;
    if (SceneCtrl() != nullptr) SceneCtrl()->SceneMode = t.SavedSceneMode;
    if (MsgSender()) {
        SendDiceJoin(*MsgSender(), 0);
        // A member who leaves the table also leaves the group, while a leader keeps it.
        if (!leader) SendPartyLeave(*MsgSender());
    }
    Context().SmallGames().SetHudShown(true);
    // Ends the life of t, so nothing after this line may use it.
    MultiDiceHandle().reset();
    TeamDice().pictures.reset();
    TeamDice().owner = nullptr;
}

void PromptTeamStake() {
    if (TextInputForm() == nullptr) return;
    TextInputForm()->PromptNumber("请输入下注金额", 0, [](bool ok, int32_t amount) { TeamDiceStakeEntered(ok, amount); });
}

// The leader's stake button in states 0 and 3.
void LeaderStake(const TVy_MultiDiceHandle& t) {
    // Once a member has agreed to the stake it is fixed, because that agreement was to the amount
    // shown at the time.
    if (TeamAnyMemberAccepted(t)) TeamNote("队员已确认赌注,不可变更赌注");
    else PromptTeamStake();
}

void SendTeamThrow(TVy_MultiDiceHandle& t) {
    t.Pressed[1] = true;
    if (MsgSender()) SendMultiDiceRequest(*MsgSender(), 3);
    // The state moves on without waiting for a reply, so neither another click nor the 15-second
    // limit can send the same throw twice.
    t.State = 7;
}

void DrawTeamTexts(const TVy_MultiDiceHandle& t, Tqo_PlainPic& work) {
    const Tqo_Group* group = TeamOwnGroup();
    // Without a group none of the texts are drawn, the money figures included.
    if (group == nullptr) return;
    DiceText(work, 655, 90, 200, 0xFFE0, std::to_string(t.Stake), false);
    DiceText(work, 655, 190, 200, 0xFFE0, std::to_string(t.Pot), false);
    DiceText(work, 655, 290, 200, 0xFFE0, std::to_string(TeamOwnMoney()), false);
    const auto points = [&](const DiceMember& m, int32_t x) {
        DiceText(work, x, 40, 200, m.Confirmed ? 0xFFE0 : 0xF800, std::to_string(m.Value) + "点", false);
    };
    points(t.Members[0], 8);
    for (size_t n = 0; n < group->MemberIds.size() && n < 6; ++n) {
        // Columns follow the group's present order while the points are looked up by id, so a
        // change in the group during a round does not show one member's points under another.
        // Columns are 38 apart: the leader stands at 8, the first member at 46, the third at 122.
        const int place = t.PlaceOf(group->MemberIds[n], 1);
        if (place > 0) points(t.Members[static_cast<size_t>(place)], 46 + 38 * static_cast<int32_t>(n));
    }
    struct StateText {
        const char* text;
        int32_t x, wrap;
    };
    static constexpr std::array<StateText, 6> kTexts{{{"确认赌注后请掷骰子", 295, 350},
                                                      {"等待队长输入赌注", 300, 300},
                                                      {"请先确认赌注", 330, 300},
                                                      {"等待赌局开始", 330, 300},
                                                      {"等待他人掷骰子", 325, 300},
                                                      {"请 掷 骰 子", 330, 200}}};
    // The texts are indexed by State, so states 6 to 8 have none. The rest blink, hidden for 500
    // ms of every 2000.
    if (t.State < kTexts.size() && (TickNow() - t.BlinkTick) % 2000 >= 500)
        DiceText(work, kTexts[t.State].x, 90, kTexts[t.State].wrap, 0xFFE0, kTexts[t.State].text, true);
    // Seconds runs from 1 to 15, so the display goes from 14 down to 0.
    if (t.State == 5) DiceText(work, 330, 130, 200, 0xFFE0, "剩余时间: " + std::to_string(15 - t.Seconds), true);
    if (t.State == 8) {
        const int own = t.PlaceOf(TeamOwnId());
        ByteString text;
        // Someone who did not confirm the stake had no part in the round and sees a neutral ending
        // in place of a win or loss. Equal money before and after leaves the text empty, and
        // nothing is drawn.
        if (own >= 0 && !t.Members[static_cast<size_t>(own)].Confirmed) text = "此赌局结束";
        else if (t.MoneyAfter > t.StartMoney) text = "你赢了" + std::to_string(t.MoneyAfter - t.StartMoney) + "元";
        else if (t.MoneyAfter < t.StartMoney) text = "你输了" + std::to_string(t.Stake < 0 ? -int64_t{t.Stake} : t.Stake) + "元";
        if (!text.empty()) DiceText(work, 330, 90, 300, 0xFFE0, text, true);
    }
}

}  // namespace

// Prepares the data of a round but leaves State to the caller. The purse is recorded here as the
// base that the final win or loss is measured against, so this must run before any stake of the
// new round is taken.
void ResetTeamDiceRound(TVy_MultiDiceHandle& t) {
    t.StartMoney = TeamOwnMoney();
    t.ThrowShown = false;
    t.AnimFrame = 1;
    t.Seconds = 1;
    // All places are blanked before the group is read again, so points and confirmations of the
    // last round, or of someone who has left, cannot carry over.
    for (DiceMember& m : t.Members) m = DiceMember{};
    t.MoneyAfter = 0;
    // A valid face, so drawing the dice before a throw arrives does not raise in TeamFace.
    t.Die1 = 1;
    t.Die2 = 1;
    t.Pot = 0;
    t.Stake = 0;
    if (const Tqo_Group* group = TeamOwnGroup()) {
        t.Members[0].Id = group->LeaderId;
        // Member n goes to place n + 1, behind the leader; members beyond the last place are
        // dropped.
        for (size_t n = 0; n < group->MemberIds.size() && n + 1 < t.Members.size(); ++n) t.Members[n + 1].Id = group->MemberIds[n];
    }
}

void InitTeamDiceTable(TVy_MultiDiceHandle& t) {
    ResetTeamDiceRound(t);
    t.IntervalStart = TickNow();
    t.BlinkTick = TickNow();
    // The test for 0 keeps a client without a role from passing as leader when the leader's id is
    // also 0.
    t.State = TeamOwnId() != 0 && TeamOwnId() == t.Members[0].Id ? 0 : 1;
}

void TeamDiceRunAndDraw(Tqo_PlainPic& work) {
    if (!MultiDiceHandle()) return;
    TVy_MultiDiceHandle& t = *MultiDiceHandle();
    TeamDicePictures& p = TeamDicePics(t);
    if (p.background.Width() > 0) work.Blit(0, 0, p.background, 0);
    DiceBlit(work, kTeamStakeButton.left, kTeamStakeButton.top, p.buttons[0][t.Pressed[0] ? 1 : 0]);
    DiceBlit(work, kTeamThrowButton.left, kTeamThrowButton.top, p.buttons[1][t.Pressed[1] ? 1 : 0]);
    DiceBlit(work, kTeamLeaveButton.left, kTeamLeaveButton.top, p.buttons[2][t.Pressed[2] ? 1 : 0]);
    for (size_t i = 0; i < 3; ++i) {
        DiceBlit(work, 640, 50 + 100 * static_cast<int32_t>(i), p.labels[i]);
        DiceBlit(work, 640, 80 + 100 * static_cast<int32_t>(i), p.space);
    }
    const uint32_t now = TickNow();
    switch (t.State) {
        case 4:
        case 8:
            DiceBlit(work, 332, 207, TeamFace(p, t.Die1));
            DiceBlit(work, 394, 221, TeamFace(p, t.Die2));
            // The result stays up for five seconds, then the table readies itself for another
            // round. Leadership is asked for again, as it may have changed meanwhile.
            if (t.State == 8 && now - t.ResultTick >= 5000) {
                ResetTeamDiceRound(t);
                t.State = TeamOwnIsLeader() ? 0 : 1;
            }
            break;
        case 5: {
            DiceBlit(work, 332, 207, TeamFace(p, t.Die1));
            DiceBlit(work, 394, 221, TeamFace(p, t.Die2));
            const uint32_t ran = now - t.IntervalStart;
            // Rises by at most one per frame and catches up after a pause: with Seconds at 1 and
            // 3500 ms gone, three frames bring it to 4.
            if (ran >= static_cast<uint32_t>(t.Seconds) * 1000u && t.Seconds < 15) ++t.Seconds;
            // A player who does not throw within 15 seconds has the throw made for them.
            if (ran >= 15000) SendTeamThrow(t);
            break;
        }
        case 6:
        case 7:
            DiceBlit(work, 265, 0, p.frames[static_cast<size_t>(t.AnimFrame)]);
            if (now - t.AnimTick < 50) break;
            t.AnimTick = now;
            // Frames 0 to 11 at 50 ms or more each make a full pass take about 600 ms.
            if (++t.AnimFrame < 12) break;
            t.AnimFrame = 0;
            if (t.State == 6) {
                t.State = 4;
            } else if (const int own = t.PlaceOf(TeamOwnId()); own >= 0 && t.Members[static_cast<size_t>(own)].Value > 0) {
                t.State = 4;
                // Request 4 goes out once per round, since ThrowShown is cleared only by
                // ResetTeamDiceRound.
                if (!t.ThrowShown) {
                    t.ThrowShown = true;
                    if (MsgSender()) SendMultiDiceRequest(*MsgSender(), 4);
                }
            }
            break;
        default: break;
    }
    DrawTeamTexts(t, work);
}

void TeamDiceMouseDown(int32_t x, int32_t y) {
    if (!MultiDiceHandle()) return;
    TVy_MultiDiceHandle& t = *MultiDiceHandle();
    // Handled first and left at once, because the table may no longer exist after the call.
    if (kTeamLeaveButton.Holds(x, y)) {
        LeaveTeamDice();
        return;
    }
    const bool leader = TeamOwnIsLeader();
    if (kTeamStakeButton.Holds(x, y)) {
        switch (t.State) {
            case 0: t.Pressed[0] = true; LeaderStake(t); break;
            case 1: TeamNote("等待队长输入赌注"); break;
            case 2:
                t.Pressed[0] = true;
                // The purse is checked before the confirmation is sent; too little money leaves
                // the member unconfirmed and able to try again.
                if (TeamOwnMoney() < int64_t{t.Stake}) {
                    TeamNote("钱不够");
                    break;
                }
                if (MsgSender()) SendMultiDiceRequest(*MsgSender(), 2);
                break;
            case 3:
                t.Pressed[0] = true;
                // For a member who is waiting in state 3 the button goes down but does nothing
                // else.
                if (leader) LeaderStake(t);
                break;
            case 4:
            case 6: t.Pressed[0] = true; TeamNote("赌局已开始"); break;
            default: break;
        }
        return;
    }
    if (!kTeamThrowButton.Holds(x, y)) return;
    switch (t.State) {
        case 0: TeamNote("请先设定赌注"); break;
        case 1: TeamNote("等待队长输入赌注"); break;
        case 2: TeamNote("请先确认赌注"); break;
        case 3:
            if (!leader) break;
            // The leader's throw opens the game, so at least one other player must have agreed to
            // the stake.
            if (!TeamAnyMemberAccepted(t)) TeamNote("需有队员确认赌注");
            else SendTeamThrow(t);
            break;
        case 5: SendTeamThrow(t); break;
        default: break;
    }
}

void TeamDiceMouseUp() {
    if (MultiDiceHandle()) MultiDiceHandle()->Pressed = {};
}

// Works from the state at the time of the answer, not at the time the prompt opened; if the round
// has moved on, the entry is refused with a note. A cancelled prompt is dropped silently. The
// table's own Stake is not changed here, the amount is just sent.
void TeamDiceStakeEntered(bool ok, int64_t amount) {
    if (!ok || !MultiDiceHandle()) return;
    TVy_MultiDiceHandle& t = *MultiDiceHandle();
    if (t.State == 0 && amount > 0 && amount <= TeamOwnMoney()) {
        if (MsgSender()) SendMultiDiceStake(*MsgSender(), 1, amount);
    } else if (t.State == 3 && amount > 0 && amount <= TeamOwnMoney() + t.Stake) {
        if (MsgSender()) SendMultiDiceStake(*MsgSender(), 5, amount);
    } else {
        TeamNote("设定赌注失败");
    }
}

}  // namespace qc
