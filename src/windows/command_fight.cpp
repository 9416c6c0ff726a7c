/*
 * Turns the fight commands into a two-step action: the command handler checks the scene, the own
 * character id and the role, then arms a cursor pick, and the later click finds the target under
 * the mouse and sends the request. Attacks on players, escort carts and NPCs of the own sect first
 * ask an OK/Cancel question, whose answer looks the target up again by number before anything is
 * sent. Sparring runs beside this with its own waiting box: the panel's spar mark must be set
 * before the box opens, because it becomes the tag that decides which withdrawal a cancel sends.
 * Most refusals tell the player a line and leave, while some return silently.
 */
#include "windows/command_fight.h"

#include <array>

#include "base/errors.h"
#include "core/client_context.h"
#include "core/dirty_words.h"
#include "core/services/text_prompt_service.h"
#include "core/stage_session.h"
#include "base/game_tick.h"
#include "base/packers.h"
#include "engine/tables/item_table.h"
#include "engine/texts/game_texts.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_153_155.h"
#include "net/out_topup.h"
#include "net/qo_msgsender.h"
#include "scene/fight_place.h"
#include "scene/scene_run_rules.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_common.h"
#include "windows/qo_commandform.h"
#include "windows/command_target_picks.h"
#include "windows/command_daily.h"
#include "windows/command_gates.h"
#include "windows/command_panel_fields.h"
#include "windows/mav_form.h"
#include "windows/qo_okcancelform.h"
#include "world/battle_experience.h"
#include "world/followers.h"
#include "world/hunters.h"
#include "world/npcs.h"
#include "world/own_art_handlers.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

namespace {

// The fight kinds of the requests (the last option byte of the action request).
constexpr uint8_t kFightAttack = 1;
constexpr uint8_t kFightChallenge = 2;
constexpr uint8_t kFightJoin = 5;
constexpr uint8_t kFightWatch = 6;
constexpr uint8_t kFightJoinMany = 8;

constexpr int32_t kHarbourScene = 66;
constexpr int32_t kSeaFightScene = 1801;
constexpr int32_t kLifeAndDeathScene = 2807;
constexpr uint16_t kLifeAndDeathTicket = 37840;
// The bound itself is enough: 99999 is refused with a note and 100000 may rob.
constexpr int32_t kRobberyExperience = 100000;
// The smallest tick difference that lets a second help call through: after a call at tick 1000,
// tick 3000 (difference 2000) is still refused and tick 3001 passes.
constexpr uint32_t kHelpCallGap = 2001;
constexpr int32_t kGhostShipKind = 7;
constexpr int32_t kThreatSect = 32;
// NPCs with a smaller id can be clicked, but no fight request leaves for them; the click only ends
// the cursor action.
constexpr uint16_t kNpcIdBase = 10000;

// Both ends belong to the band. It is narrower than the reserved ids 71..400, so own id 350 passes
// here but is stopped by the commands that ask IsReservedCharacterId.
bool OwnIdInFightBand(int32_t id) { return id >= 100 && id <= 300; }

bool IsInnScene(int32_t s) {
    return SceneIn(s, {{1309, 1310}, {2822, 2823}, {3309, 3310}, {3320, 3321}});
}
bool IsNoAttackScene(int32_t s) {
    return SceneIn(s, {{1312, 1312}, {1315, 1315}, {2804, 2804}, {2827, 2827}, {3312, 3312}, {3315, 3315},
                       {8107, 8107}, {8116, 8117}, {8122, 8122}, {10710, 10713}});
}
// Carts of other classes are ignored by a robbery click, and escorting one does not bring the
// experience bound into an attack on its owner.
bool IsRobbableCart(const Tqo_Car& cart) { return cart.Class == 0 || cart.Class == 6; }

// Without a role the experience counts as 0, which makes the robbery bound refuse.
int64_t OwnBattleExperience() { return OwnRole() != nullptr ? BattleExperience(*OwnRole()) : 0; }
bool ContestRunning() { return CurrentSession() != nullptr && CurrentSession()->InMatch != 0; }
int32_t CursorNumber() { return GameCursor() != nullptr ? GameCursor()->CursorNumber : 0; }
Tqo_Element* HoveredThing() { return MenuHandler() != nullptr ? MenuHandler()->Hovered : nullptr; }
Tqo_NPC* HoveredNpc() { return NpcManager() != nullptr ? NpcManager()->AsHeldNpc(HoveredThing()) : nullptr; }

void StopOwnAvatar() {
    if (Tqo_Man* own = CommandOwnAvatar()) own->StopWalking();
}
void CancelCursorAction() {
    if (GameCursor() != nullptr) GameCursor()->CancelAction();
}

// The request's parameters as the fight table gives them: the first goes to the first
// side flag, the second is option B (0 marks an NPC target), the third option A; the
// fight kind is the last option byte.
void RequestFight(int32_t target, uint8_t fightKind, uint8_t first, uint8_t second, uint8_t third, int32_t word2) {
    // The three middle values go over in reverse order. Watching calls with 2, 1, 0 and kind 6, so
    // FillFightPlace gets (target, 1, 0, 1, 2, 6); swapping arguments compiles without complaint,
    // as all of them are uint8_t.
    SendFightRequest(FillFightPlace(target, 1, third, second, first, fightKind), 0, word2);
}

// The visible character an attack id names: the character itself, or the leader of the
// party whose id it is.
Tqo_Man* VisibleFightTarget(int32_t id) {
    // A direct match wins over a party match. The caller must have checked ManManager() for null,
    // since it is used here without a test.
    if (Tqo_Man* man = ManManager()->Find(id)) return man;
    for (int32_t i = 0; i < ManManager()->Count; ++i) {
        Tqo_Man* man = ManManager()->GetMan(i);
        // An attack id may be a party's id, which no single character need carry; the leader then
        // stands in for the whole party, so that the marks and the merchant figure can be checked
        // on somebody.
        if (man != nullptr && man->Group != nullptr && man->GroupId == id && man->IsGroupLeader != 0) return man;
    }
    return nullptr;
}

// Runs after a confirmed question, or directly in the sea-fight scene. The question carries only
// the id, so the target is looked up again: it may have left the view while the box was open, and
// then nothing is sent.
void AttackPlayerAnswer(bool ok, int32_t targetId) {
    if (!ok || ManManager() == nullptr) return;
    ClientContext& context = Context();
    Tqo_Man* target = VisibleFightTarget(targetId);
    if (target == nullptr || target->MarkA != 0 || target->MarkB != 0) return;
    if (IsMerchantFigure(target->GetBaseFigure())) return CommandNote(context, "无法攻击商人");
    // The two PK-blocking potion timers ("药效期间内，不得PK其他玩家") are started by no
    // item, message or effect of the game, so they never run and never refuse.
    StopOwnAvatar();
    CancelCursorAction();
    // The request names the id that was asked for, not the character found, so a party id stays a
    // party id. Option B is 1 because the target is a player.
    RequestFight(targetId, kFightAttack, 0, 1, 1, 0);
}

// The tag is the NPC's Number, not its NpcId. It is translated back to the id here, and -1 at
// either stage means there is no NPC left to attack.
void AttackSectNpcAnswer(bool ok, int32_t tag) {
    if (!ok || tag == -1 || NpcManager() == nullptr) return;
    const int32_t npcId = NpcManager()->IdOfNumber(tag);
    if (npcId == -1) return;
    CancelCursorAction();
    if (npcId < kNpcIdBase) return;
    StopOwnAvatar();
    // Option B is 0 for an NPC, and the Number goes along as the second word beside the id.
    RequestFight(npcId, kFightAttack, 0, 0, 1, tag);
}

void AttackNpc(ClientContext& context, Tqo_NPC& npc, int32_t cursor) {
    // NPC ids 60028 to 60063, both included, cannot be attacked with any cursor, and the click is
    // dropped without a note.
    if (npc.NpcId >= 60028 && npc.NpcId <= 60063) return;
    const uint16_t ownSect = OwnRole() != nullptr ? OwnRole()->GetFactionId() : 0;
    // Sect 0 means no match even when the own role is missing and its sect therefore also reads 0;
    // without this test, sectless NPCs would count as fellow members.
    if (npc.Sect != 0 && npc.Sect == ownSect) {
        // Attacking a fellow member takes cursor 2 and a confirmation; with cursor 10 the click
        // does nothing, although cursor 10 is enough for NPCs of other sects.
        if (cursor != 2) return;
        StopOwnAvatar();
        context.Questions().AskOkCancel(npc.Number, "PK同门派NPC会有严重后果，确定要攻击吗？", AttackSectNpcAnswer);
        return;
    }
    if (cursor != 2 && cursor != 10) return;
    // SceneIn serves here as a plain range test on the sect number. Sects 10..40 and 56..64 can be
    // attacked: 40 passes, 41 is dropped silently, and so is sect 0.
    if (!SceneIn(npc.Sect, {{10, 40}, {56, 64}})) return;
    CancelCursorAction();
    if (npc.NpcId < kNpcIdBase) return;
    StopOwnAvatar();
    RequestFight(npc.NpcId, kFightAttack, 0, 0, 1, npc.Number);
}

void RobCart(ClientContext& context, const Tqo_Car& cart) {
    if (!IsRobbableCart(cart)) return;
    if (OwnBattleExperience() < kRobberyExperience) return CommandNote(context, "实战经验不足100000,无法劫镖");
    const int32_t scene = CurrentSceneNumber();
    if (scene == 1309 || scene == 3309 || scene == 3320) return CommandNote(context, "客栈内无法攻击");
    if (ContestRunning()) return CommandNote(context, "比赛中无法PK其他玩家");
    // The fight is with the cart's owner, not with the cart. The owner's attack id becomes the
    // question's tag, so the same answer handler serves robbery and ordinary attacks.
    const int32_t owner = cart.GetOwnerAttackTargetId();
    if (owner == -1) return;
    StopOwnAvatar();
    CancelCursorAction();
    context.Questions().AskOkCancel(owner, "是否要劫走玩家的镖?", AttackPlayerAnswer);
}

void AttackCharacter(ClientContext& context, const Tqo_Man& target, int32_t cursor) {
    if (cursor != 2 || ServerKind() == 3) return;
    // Attacking the escort would be a way to the cart, so the robbery bound also applies here.
    // Characters without a cart, or with one of another class, are not held to it.
    if (target.EscortCart != nullptr && IsRobbableCart(*target.EscortCart) && OwnBattleExperience() < kRobberyExperience)
        return CommandNote(context, "实战经验不足100000,无法劫镖");
    const int32_t scene = CurrentSceneNumber();
    if (IsInnScene(scene)) return CommandNote(context, "客栈内无法攻击");
    if (IsNoAttackScene(scene)) return CommandNote(context, "该场景无法攻击");
    if (ContestRunning()) return CommandNote(context, "比赛中无法PK其他玩家");
    const int32_t id = target.GetAttackTargetId();
    if (id == -1) return;
    // This scene asks no question. The answer handler is called as if OK had been pressed, and it
    // stops the avatar and cancels the cursor itself, so neither is done before the call.
    if (scene == kSeaFightScene) return AttackPlayerAnswer(true, id);
    StopOwnAvatar();
    CancelCursorAction();
    context.Questions().AskOkCancel(id, "PK其它玩家会有严重后果，确定要攻击吗？", AttackPlayerAnswer);
}

void PickAttackTarget() {
    ClientContext& context = Context();
    Tqo_Element* hovered = HoveredThing();
    Tqo_NPC* npc = HoveredNpc();
    const bool hunter = HunterManager().AsHeldHunter(hovered) != nullptr;
    const auto* cart = dynamic_cast<const Tqo_Car*>(hovered);
    Tqo_Man* character = CharacterUnderMouse();
    // Past this line at least one of the four is set, which is what makes the final dereference of
    // character valid once the other three are ruled out. It also keeps the harbour note from
    // appearing for clicks on empty ground.
    if (npc == nullptr && !hunter && cart == nullptr && character == nullptr) return;
    if (CurrentSceneNumber() == kHarbourScene) return CommandNote(context, "港口禁止战斗");
    const int32_t cursor = CursorNumber();
    // The order decides when several lookups match: NPC, hunter, cart, then character. A hunter is
    // pressed without regard to the cursor number.
    if (npc != nullptr) return AttackNpc(context, *npc, cursor);
    if (hunter) {
        PressHunter(hovered);
        return;
    }
    if (cart != nullptr) return RobCart(context, *cart);
    AttackCharacter(context, *character, cursor);
}

// Unlike an attack, a challenge asks no confirmation: the request goes out on the click. The
// harbour note comes before the target test, so it appears even when nothing is under the mouse.
void PickChallengeTarget() {
    ClientContext& context = Context();
    if (CurrentSceneNumber() == kHarbourScene) return CommandNote(context, "港口禁止战斗");
    Tqo_Man* target = CharacterUnderMouse();
    if (target == nullptr) return;
    if (IsInnScene(CurrentSceneNumber())) return CommandNote(context, "客栈内无法攻击");
    const int32_t id = target->GetAttackTargetId();
    if (id == -1) return;
    if (IsMerchantFigure(target->GetBaseFigure())) return CommandNote(context, "无法对商人进行叫战");
    StopOwnAvatar();
    CancelCursorAction();
    RequestFight(id, kFightChallenge, 0, 1, 1, 0);
}

// Join (cursor 6), join many (31) and watch (12) share their pick.
void PickJoinOrWatch(uint8_t fightKind, uint8_t first, uint8_t second, uint8_t third) {
    Tqo_Man* target = CharacterUnderMouse();
    if (target == nullptr) return;
    // The id with which to join or watch: the fighter's own, or its party's.
    const int32_t id = target->GetBattleTargetId();
    if (id == -1) return;
    StopOwnAvatar();
    CancelCursorAction();
    RequestFight(id, fightKind, first, second, third, 0);
}

void PickEvaluateTarget() {
    Tqo_Man* character = CharacterUnderMouse();
    if (character != nullptr) {
        if (character == CommandOwnAvatar()) return;
        if (PlayerManager() != nullptr) {
            // The name is kept on the client because the request carries just the id. It comes
            // from the player list, where a visible character may be absent; the request is sent
            // all the same.
            const int32_t index = PlayerManager()->IndexOfId(character->Id);
            if (index >= 0) EvaluatedTargetName() = PlayerManager()->GetPlayer(index)->GetName();
        }
        if (MsgSender() != nullptr) SendCommandValue102(*MsgSender(), character->Id);
        return;
    }
    if (Tqo_NPC* npc = HoveredNpc()) {
        EvaluatedTargetName() = npc->Name;
        // NPC ids share one number space with character ids in this request, so they are shifted:
        // NPC 12345 is sent as 100012345. The sum is made in 64 bits.
        if (MsgSender() != nullptr) SendCommandValue102(*MsgSender(), int64_t{npc->NpcId} + 100000000);
    }
}

void PickThreatenTarget() {
    Tqo_NPC* npc = HoveredNpc();
    if (npc == nullptr) return;
    // Both values are stored before the id bound is tested, so a click on NPC 40001 replaces the
    // remembered target although no request follows; 40000 is still sent.
    CommandPanel().ThreatTargetId = npc->NpcId;
    CommandPanel().ThreatActionValue = npc->Number;
    if (npc->NpcId > 40000) return;
    if (MsgSender() != nullptr) SendCommandValue104(*MsgSender(), npc->NpcId);
}

}  // namespace

// The countdown box's end: Cancel (pressed by the countdown at zero) withdraws the
// invitation of its kind.
void DuelInviteAnswered(bool ok, int32_t tag) {
    // A box that ran out withdrew the invitation: no answer is awaited any more (else the
    // own character could not walk again until the server answered).
    if (!ok) Context().StageFlags().CountdownQuestionPending = false;
    if (ok || MsgSender() == nullptr) return;
    // The tag is the spar mark the box was opened with: 0 withdraws a single invitation (code 22)
    // and 1 a party's (code 25).
    if (tag == 0) SendContestRequest(*MsgSender(), 22, "");
    else if (tag == 1) SendContestRequest(*MsgSender(), 25, "");
    // The duel ticket's withdrawal (answer 101) carries the box's kind, 2, in the place
    // where an invitation's answer carries the inviter's id, as the server reads it.
    else if (tag == 2)
        SendDuelTicketAnswer(*MsgSender(), 2, 101);
}

void ShowSparWaitingBox(ClientContext& context, const ByteString& text, int32_t cancelLeft) {
    // Read once, when the box opens, and handed over as the tag. Callers must set SparMark first;
    // a change made afterwards is not taken up by this function.
    const int32_t mark = CommandPanel().SparMark;
    TMav_OKCancelForm* box = Mav_OKCancelForm();
    if (box == nullptr) {
        context.Questions().AskWithCountdown(mark, text, 60, DuelInviteAnswered);
        return;
    }
    box->ShowSeconds = true;
    box->AskWithCountdown(mark, text, 60, DuelInviteAnswered);
    // With OK hidden, the player can only cancel or let the count of 60 run out. The Cancel button
    // is then moved to the caller's position.
    box->OkButton->SetVisible(false);
    box->CancelButton->SetLeft(cancelLeft);
}

namespace {

// The numbers follow the order in which ShowSparChoice adds its lines: 1 arms a click on a nearby
// character, 2 asks for a name. Reordering the list means changing this too.
void SparWayChosen(int32_t line) {
    if (line == 1) {
        CommandPanel().SparMark = 0;
        ArmCommandPick(1, PickSparTarget);
    } else if (line == 2) {
        Context().TextPrompt().Prompt(2, "请输入对方姓名", RequestSparring);
    }
}

void ShowSparChoice() {
    // The form must exist, as the next line dereferences it.
    Required(Mav_Form());
    TMav_Form& list = *Mav_Form();
    list.ResetPopup();
    list.BackPicture = "add009";
    // The "add009" ground is 194 wide and 133 high (the question box's): the list takes
    // its size, as the list's own layout gives it.
    list.SetBounds(300, 200, 194, 133);
    list.Title = "请选择要切磋的方式";
    list.TitleColor = 31;
    list.LineColor = 2113;
    list.LineX = 25;
    list.AddListLine("1.近距离切磋");
    list.AddListLine("2.远距离切磋");
    list.OnChoose = SparWayChosen;
    list.ShowListPopup(1);
    list.SetLineSpacing(30);
    list.SetListTop(56);
}

void CallForHelp(ClientContext& context) {
    Tqo_Man* own = CommandOwnAvatar();
    if (IsReservedCharacterId(context.OwnCharacter().OwnId())) return;
    if (!context.Battle().InBattle()) return CommandNote(context, "非战斗中，不得执行本指令");
    if (own != nullptr && own->GroupId != 0) return CommandNote(context, "组队无法求救");
    // The last help call is the panel's stamp while the panel exists (it starts with the
    // panel's creation); without the panel, the first call goes at once.
    CommandPanelFields& panel = CommandPanel();
    const uint32_t now = TickNow();
    // The subtraction is unsigned, so with 32-bit stamps it still gives the right distance after
    // the tick counter wraps: from 0xFFFFFF00 to 0x100 it is 512, which is refused.
    if (CommandForm() != nullptr) {
        if (now - CommandForm()->LastHelpTick < kHelpCallGap) return;
    } else if (panel.HelpCalled && now - panel.LastHelpCall < kHelpCallGap) {
        return;
    }
    uint8_t count = 0;
    std::array<int32_t, Tqo_ManManager::kNearbyPlaces> ids{};
    if (ManManager() != nullptr) ManManager()->CollectNearbyIds(count, ids);
    // Only the first count places of the array were filled, so only those are sent. With nobody
    // near, the list is empty but the call still goes out and starts the waiting time.
    if (StageSession* stage = CurrentSession()) stage->SendCharacterIdList(count, {ids.begin(), ids.begin() + count});
    panel.HelpCalled = true;
    panel.LastHelpCall = now;
    // Both stamps are written when the panel exists, so the gap holds even if the next call finds
    // no panel.
    if (CommandForm() != nullptr) CommandForm()->LastHelpTick = now;
}

// The scene refusals that the attack commands share, in their order; true when one
// refused (its line, if any, already told).
bool FightSceneRefuses(ClientContext& context, int32_t id) {
    const int32_t s = CurrentSceneNumber();
    if (s == kArenaScene) return CommandNote(context, "比武场内只能切磋"), true;
    if (id == 2000) {
        if (s == kPrisonScene) return CommandNote(context, "监狱内无法战斗"), true;
        if (IsContestScene(s)) return CommandNote(context, "武林大会中无法PK"), true;
        if (IsClosedScene(s)) return CommandNote(context, "此场景不能使用此指令"), true;
        if (IsHeadquartersScene(s) || s == 2885 || s == 9141) return CommandNote(context, "总坛内无法战斗"), true;
    } else {  // 2003
        if (IsClosedScene(s)) return CommandNote(context, "此场景不能使用此指令"), true;
        if (IsContestScene(s)) return CommandNote(context, "武林大会中无法叫战"), true;
        if (s == kPrisonScene) return CommandNote(context, "监狱内无法战斗"), true;
        if (IsHeadquartersScene(s)) return CommandNote(context, "总坛内无法战斗"), true;
    }
    if (IsHomeScene(s)) return CommandNote(context, "玩家的家内无法战斗"), true;
    if (IsPrivateFightFreeScene(s)) return CommandNote(context, "此处不能私自战斗"), true;
    return false;
}

bool OwnCannotFight(ClientContext& context) {
    const Tqo_Man* own = CommandOwnAvatar();
    // A missing avatar does not refuse; only an existing one that cannot start a fight does.
    if (own != nullptr && !own->CanStartFight()) return CommandNote(context, "目前无法攻击别人"), true;
    return false;
}

void RunFightCommand(ClientContext& context, int32_t id) {
    const int32_t ownId = context.OwnCharacter().OwnId();
    const int32_t scene = CurrentSceneNumber();
    const Tqo_Man* own = CommandOwnAvatar();
    // Each case runs its refusals from top to bottom and arms the pick last, so a refused command
    // leaves the cursor as it was.
    switch (id) {
    case 2000: {
        if (OwnIdInFightBand(ownId) || FightSceneRefuses(context, id)) return;
        if (IsActionBannedOnMap(1) || OwnCannotFight(context)) return;
        if (ProbesOf(context).CurrentShipKind() == kGhostShipKind) return CommandNote(context, "幽灵船不能肉搏");
        if (OwnRole() != nullptr)
            if (const uint16_t item = PkBlockingItem(*OwnRole(), BattleExperience(*OwnRole())))
                return CommandNote(context, "你身上有" + ItemRecordOfId(item).Name.Str() + " 无法攻击别人");
        return ArmCommandPick(10, PickAttackTarget);
    }
    case 2001:
        return ArmCommandPick(6, PickEvaluateTarget);
    case 2002:
        return CallForHelp(context);
    case 2003:
        if (OwnIdInFightBand(ownId) || FightSceneRefuses(context, id) || OwnCannotFight(context)) return;
        if (IsActionBannedOnMap(7)) return;
        return ArmCommandPick(1, PickChallengeTarget);
    case 2004:
        if (IsContestScene(scene)) return CommandNote(context, "武林大会中无法切磋");
        if (IsClosedScene(scene)) return CommandNote(context, "此场景不能使用此指令");
        if (IsActionBannedOnMap(2) || OwnIdInFightBand(ownId)) return;
        return ShowSparChoice();
    case 2005:
    case 2006:
        if (IsReservedCharacterId(ownId)) return;
        // The two commands share everything except the note and the cursor: 2005 takes note 0 and
        // cursor 31, 2006 takes note 1 and cursor 6.
        if (IsContestScene(scene)) return CommandNote(context, ByteString(ContestBattleNotes[id == 2005 ? 0 : 1]));
        if (IsHeadquartersScene(scene)) return CommandNote(context, "总坛内无法战斗");
        if (IsHomeScene(scene)) return CommandNote(context, "玩家的家内无法战斗");
        return ArmCommandPick(id == 2005 ? 31 : 6, PickFightTarget);
    case 2007:
        // Own ids up to 400 skip these two scene checks and may watch in headquarters and homes,
        // while the closed-scene check below holds for everybody.
        if (ownId > 400) {
            if (IsHeadquartersScene(scene)) return CommandNote(context, "总坛内无法战斗");
            if (IsHomeScene(scene)) return CommandNote(context, "玩家的家内无法战斗");
        }
        if (IsClosedScene(scene)) return CommandNote(context, "此场景不能使用此指令");
        return ArmCommandPick(12, PickFightTarget);
    case 2013: {
        if (IsReservedCharacterId(ownId)) return;
        if (IsHeadquartersScene(scene)) return CommandNote(context, "总坛内无法威吓");
        if (IsHomeScene(scene)) return CommandNote(context, "玩家的家内无法威吓");
        const Tqo_Role* role = OwnRole();
        if (role == nullptr || role->GetFactionId() != kThreatSect) return CommandNote(context, "你不具备此项技能");
        // Both values must reach a fifth of their maximum: with JingMax 500, a Jing of 99 is
        // refused and 100 passes.
        if (role->Jing < role->JingMax / 5) return CommandNote(context, "精不足");
        if (role->Shen < role->ShenMax / 5) return CommandNote(context, "神不足");
        if (own != nullptr && own->GroupId != 0) return CommandNote(context, "组队不能威吓");
        return ArmCommandPick(6, PickThreatenTarget);
    }
    case 2014:
        if (OwnIdInFightBand(ownId)) return;
        if (scene == kArenaScene) return CommandNote(context, "比武场内只能切磋");
        if (SceneIn(scene, {{64, 64}, {1706, 1721}, {1744, 1744}, {6460, 6462}, {17108, 17108}}))
            return CommandNote(context, "特殊场景不能使用此指令");
        if (scene == kPrisonScene) return CommandNote(context, "监狱内无法战斗");
        if (OwnCannotFight(context) || IsActionBannedOnMap(6)) return;
        return ArmCommandPick(10, CatchSectEnemyClick);
    default:
        return;
    }
}

}  // namespace

// Returns the first item carried whose experience minimum the role misses, or 0 when nothing
// blocks. With 20000000 experience, item 58528 no longer blocks (minimum 10000000), but item 37714
// (minimum 300000000) does and is returned.
uint16_t PkBlockingItem(const Tqo_Role& role, int64_t experience) {
    struct Rule {
        uint16_t item;
        int64_t minimum;
    };
    static constexpr Rule kRules[] = {{58528, 10000000}, {37714, 300000000}, {37715, 500000000}};
    for (const Rule& r : kRules)
        if (role.CompareItemCount(r.item, 0, 1) && experience < r.minimum) return r.item;
    return 0;
}

void PickSparTarget() {
    ClientContext& context = Context();
    Tqo_Man* target = CharacterUnderMouse();
    if (target == nullptr) return;
    const int32_t id = target->GetAttackTargetId();
    // The own id is refused here because the own character can also be under the mouse.
    if (id == -1 || id == context.OwnCharacter().OwnId()) return;
    if (IsMerchantFigure(target->GetBaseFigure())) return CommandNote(context, "无法与商人进行切磋");
    CommandPanelFields& panel = CommandPanel();
    panel.SparMark = 0;
    const Tqo_Man* own = CommandOwnAvatar();
    const bool inParty = own != nullptr && own->GroupId != 0;
    // The ticket invitation is for single players: a party member with cursor 105 falls through to
    // the party branch. Mark 2 is set before the box opens, so that a cancel withdraws the ticket.
    if (CursorNumber() == 105 && !inParty) {
        panel.SparMark = 2;
        ShowSparWaitingBox(context, "等待对方回应中，需扣除一张比武帖", 70);
        if (MsgSender() != nullptr) SendDuelTicketInvite(*MsgSender(), id);
    } else if (inParty) {
        // own cannot be null here, since inParty already includes that test.
        if (own->IsGroupLeader == 0) return CommandNote(context, "你不是队长");
        if (own->Group == nullptr || own->Group->MemberIds.empty()) return CommandNote(context, "人数不对");
        ShowSparWaitingBox(context, "等待对方回应中", 100);
        if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 23, PackInt32(static_cast<uint32_t>(id)));
    } else {
        if (CurrentSceneNumber() == kLifeAndDeathScene) {
            if (OwnRole() == nullptr || !OwnRole()->CompareItemCount(kLifeAndDeathTicket, 0, 1)) {
                // The box waits for an answer to an invitation that is never sent; its
                // end still withdraws one.
                ShowSparWaitingBox(context, "没有生死帖，无法进行生死擂台赛", 70);
                return;
            }
            ShowSparWaitingBox(context, "等待对方回应中，需扣除一张生死帖", 70);
        } else {
            ShowSparWaitingBox(context, "等待对方回应中", 70);
        }
        if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 20, PackInt32(static_cast<uint32_t>(id)));
    }
    // Set only once an invitation is on its way. The refusals above return before it, so they
    // leave no pending state that no answer would clear; DuelInviteAnswered clears it on a cancel
    // or a timeout.
    context.StageFlags().CountdownQuestionPending = true;
}

void RequestSparring(bool ok, const ByteString& name) {
    if (!ok) return;
    ClientContext& context = Context();
    if (name.empty()) return CommandNote(context, "姓名不可为空白");
    const Tqo_Player* player = PlayerManager() != nullptr ? PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name))
                                                          : nullptr;
    // Covers both a missing player list and a name that is not in it, so both get the same note.
    if (player == nullptr) return CommandNote(context, "输入名称错误或玩家不在线上");
    const int32_t id = player->Id;
    if (id == context.OwnCharacter().OwnId()) return CommandNote(context, "切磋对象不能是自己");
    // The figure is known only for characters in view. A player found by name may be far away, and
    // then this check is passed over.
    if (const Tqo_Man* seen = ManManager() != nullptr ? ManManager()->Find(id) : nullptr)
        if (IsMerchantFigure(seen->GetBaseFigure())) return CommandNote(context, "无法与商人进行切磋");
    CommandPanelFields& panel = CommandPanel();
    const Tqo_Man* own = CommandOwnAvatar();
    if (own != nullptr && own->GroupId != 0) {
        if (own->IsGroupLeader == 0) return CommandNote(context, "你不是队长");
        if (own->Group == nullptr || own->Group->MemberIds.empty()) return CommandNote(context, "人数不对");
        panel.SparMark = 1;  // the box's end withdraws a party request
        ShowSparWaitingBox(context, "等待对方回应中", 100);
        if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 23, PackInt32(static_cast<uint32_t>(id)));
    } else {
        panel.SparMark = 0;
        ShowSparWaitingBox(
            context, CurrentSceneNumber() == kLifeAndDeathScene ? "等待对方回应中，需扣除一张生死帖" : "等待对方回应中",
            70);
        if (MsgSender() != nullptr) SendContestRequest(*MsgSender(), 20, PackInt32(static_cast<uint32_t>(id)));
    }
    // The box already has its tag, so the mark goes back to 0 for the next request.
    panel.SparMark = 0;
    context.StageFlags().CountdownQuestionPending = true;
}

// One handler is armed for several commands, so the cursor number at the moment of the click, not
// the command id, decides what happens. A cursor without a case makes the click do nothing.
void PickFightTarget() {
    switch (CursorNumber()) {
    case 1: return PickChallengeTarget();
    case 2: return PickAttackTarget();
    case 6: return PickJoinOrWatch(kFightJoin, 0, 1, 1);
    case 12: return PickJoinOrWatch(kFightWatch, 2, 1, 0);
    case 31: return PickJoinOrWatch(kFightJoinMany, 0, 1, 1);
    default: return;
    }
}

void RegisterFightCommands(CommandFamilies& families) {
    // The ids 2008 to 2012 between the two ranges are not claimed here. An id added to a range
    // also needs a case in RunFightCommand, whose default ignores it silently.
    families.Register(2000, 2007, RunFightCommand);
    families.Register(2013, 2014, RunFightCommand);
}

}  // namespace qc
