/*
 * Runs the party commands and emotes in two stages. RunPartyCommand checks the own avatar and the
 * scene, then sends a request at once, opens the name prompt or arms the cursor with a pick. A
 * pick runs at a later click, when the situation may have changed, so it looks up the avatar and
 * the target again before sending. Most refusals about the player's situation write a note, while
 * reserved ids and a missing sender end silently.
 */
#include "windows/command_party.h"

#include <array>
#include <vector>

#include "core/client_context.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/out_codes_090_150.h"
#include "net/qo_msgsender.h"
#include "scene/qo_scenectrl.h"
#include "scene/scene_run_rules.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/command_daily.h"
#include "windows/command_gates.h"
#include "windows/command_panel_fields.h"
#include "windows/command_common.h"
#include "windows/qo_textinputform.h"
#include "world/dice_games.h"
#include "world/followers.h"
#include "world/qo_manmanager.h"
#include "world/qo_mapctrl.h"
#include "world/role_actions.h"

namespace qc {

namespace {

// TargetTextCommand: the target, the emote and the ids of the characters in view.
void SendEmote(int32_t targetId, uint8_t emote, const int32_t* ids, int32_t count) {
    // Only the first count entries of the fixed-size array are sent, widened to 64 bits; the
    // places after them hold no ids.
    if (MsgSender() == nullptr) return;
    SendTargetTextCommand(*MsgSender(), targetId, emote, std::vector<int64_t>(ids, ids + count));
}

// The party dice game of the members: while it runs, leaving and dismissing wait.
bool PartyDiceRuns() { return MultiDiceHandle() != nullptr; }

// Recruits the clicked character if it is someone else, has no party, can be reached and stands on
// the same map. Without an own avatar the map comparison is skipped.
void PickRecruitTarget() {
    ClientContext& context = Context();
    Tqo_Man* target = CharacterUnderMouse();
    // Empty ground and ids 100 to 400 end the pick without a note; other unsuitable targets get
    // one.
    if (target == nullptr || (target->Id >= 100 && target->Id <= 400)) return;
    Tqo_Man* own = CommandOwnAvatar();
    if (target != own && target->GroupId == 0 && ManManager()->CanReachMan(*target) &&
        (own == nullptr || target->MapId == own->MapId)) {
        if (MsgSender() != nullptr) SendPartyInviteByName(*MsgSender(), target->Id);
        return;
    }
    CommandNote(context, "所选对象无法加入队伍");
}

void PickExpelTarget() {
    ClientContext& context = Context();
    Tqo_Man* target = CharacterUnderMouse();
    if (target == nullptr) return;
    Tqo_Man* own = CommandOwnAvatar();
    // The party is compared at the click, so a member who left after the cursor was armed is
    // turned down here.
    if (target == own || own == nullptr || target->GroupId != own->GroupId) {
        CommandNote(context, "所选对象无法加入队伍");
        return;
    }
    if (MsgSender() != nullptr) SendPartyInviteById(*MsgSender(), target->Id);
}

void PickEmoteTarget(uint8_t emote) {
    ClientContext& context = Context();
    Tqo_Man* target = CharacterUnderMouse();
    // A click on empty ground still performs the emote, with target id 0.
    const int32_t targetId = target != nullptr ? target->Id : 0;
    uint8_t count = 0;
    std::array<int32_t, Tqo_ManManager::kNearbyPlaces> ids{};
    if (ManManager() != nullptr) ManManager()->CollectNearbyIds(count, ids);
    // Clicking the own character skips the local display, but the message below is still sent.
    if (targetId != context.OwnCharacter().OwnId())
        if (Tqo_Man* own = CommandOwnAvatar()) own->ShowEmote(emote, targetId);
    SendEmote(targetId, emote, ids.data(), count);
}

// Without an own avatar the three flags are false, so the commands that need a leader or a party
// stop at those checks.
void RunPartyCommand(ClientContext& context, int32_t id) {
    Tqo_Man* own = CommandOwnAvatar();
    const int32_t ownId = context.OwnCharacter().OwnId();
    const bool riding = own != nullptr && own->Riding != 0;
    const bool leader = own != nullptr && own->IsGroupLeader != 0;
    const bool inParty = own != nullptr && own->GroupId != 0;
    switch (id) {
    case 2008:
        if (riding) return CommandNote(context, "骑马不可组队");
        if (IsClosedScene(CurrentSceneNumber())) return CommandNote(context, "此场景不能使用此指令");
        // In a home scene only an avatar with a group object is stopped here; one without it goes
        // on to the checks below.
        if (IsHomeScene(CurrentSceneNumber()) && own != nullptr && own->Group != nullptr) return CommandNote(context, "玩家的家无法组队");
        if (IsActionBannedOnMap(0) || (ownId >= 100 && ownId <= 300)) return;
        if (inParty) return CommandNote(context, "无法组队");
        if (TextInputForm() == nullptr) return;
        // The answer arrives after this function has returned, so the callback captures nothing
        // and fetches the context, the vehicle and the sender anew.
        TextInputForm()->PromptText("请输入队伍名称", [](bool answered, const ByteString& name) {
            // The name goes out only while the own character is on no vehicle.
            if (answered && ProbesOf(Context()).VehicleNumber() == 0) {
                if (MsgSender() != nullptr) SendPartyText(*MsgSender(), name);
            }
        });
        return;
    case 2009:
        if (IsReservedCharacterId(ownId)) return;
        if (riding) return CommandNote(context, "骑马不可组队");
        if (IsClosedScene(CurrentSceneNumber())) return CommandNote(context, "此场景不能使用此指令");
        if (!leader) return CommandNote(context, "你不是队长");
        if (IsActionBannedOnMap(0)) return;
        // Recruiting and expelling share cursor 6; the function passed along is what tells the two
        // clicks apart.
        return ArmCommandPick(6, PickRecruitTarget);
    // Unlike recruiting, expelling has no closed-scene or map-ban check, so a leader can remove
    // members there as well.
    case 2010:
        if (IsReservedCharacterId(ownId)) return;
        if (riding) return CommandNote(context, "骑马不可组队");
        if (!leader) return CommandNote(context, "你不是队长");
        return ArmCommandPick(6, PickExpelTarget);
    case 2011:
        if (IsReservedCharacterId(ownId) || PartyDiceRuns() || !inParty) return;
        if (MsgSender() == nullptr) return;
        // A leader cannot simply leave: the request sent is the one command 2012 uses to dismiss
        // the party. Other members send a plain leave.
        return leader ? SendCode39Request(*MsgSender()) : SendPartyLeave(*MsgSender());
    case 2012:
        if (IsReservedCharacterId(ownId) || PartyDiceRuns()) return;
        if ((SceneCtrl() != nullptr && SceneCtrl()->SceneMode == 4) || !leader) return;
        if (MsgSender() != nullptr) SendCode39Request(*MsgSender());
        return;
    case 2016: {
        if (IsReservedCharacterId(ownId)) return;
        const bool members = own != nullptr && own->Group != nullptr && !own->Group->MemberIds.empty();
        if (!leader || !members) return CommandNote(context, "非队长或无队员");
        // Reading own is valid here because leader is true only when the avatar exists. The low
        // six bits of the action state must be 0, so an avatar in the middle of an action is
        // refused.
        if (context.Battle().InBattle() || (own->ActionState & 0x3F) != 0) return CommandNote(context, "目前无法进行康乐活动");
        if (MsgSender() != nullptr) SendDiceJoin(*MsgSender(), 2);
        return;
    }
    default:
        break;
    }
    if (id >= 4000 && id <= 4025) {
        if (id == 4023) return;  // "耍狠" never runs
        // The offset from 4000 is the emote number, so 4007 gives 7 and 4025 gives 25. The lambda
        // copies it, since the pick runs after this function has ended.
        const auto emote = static_cast<uint8_t>(id - 4000);
        ArmCommandPick(7, [emote] { PickEmoteTarget(emote); });
    }
}

}  // namespace

Tqo_Man* CharacterAt(int32_t x, int32_t y) { return CharacterUnderPoint(x, y); }

// Works like an emote pick with a fixed target, but with number 27, beyond the 0 to 25 that the
// commands reach. The flag is set even if no avatar or sender was there. It is not tested here, so
// a caller that wants a single greeting must check it first.
void GreetMaster(int32_t masterId) {
    constexpr uint8_t kMasterGreeting = 27;
    uint8_t count = 0;
    std::array<int32_t, Tqo_ManManager::kNearbyPlaces> ids{};
    if (ManManager() != nullptr) ManManager()->CollectNearbyIds(count, ids);
    if (Tqo_Man* own = CommandOwnAvatar()) own->ShowEmote(kMasterGreeting, masterId);
    SendEmote(masterId, kMasterGreeting, ids.data(), count);
    CommandPanel().MasterGreeted = 1;
}

// 2013 to 2015 are left out because they are not handled here. Widening the range over an id that
// another unit registers would make Register throw at start-up.
void RegisterPartyCommands(CommandFamilies& families) {
    families.Register(2008, 2012, RunPartyCommand);
    families.Register(2016, 2016, RunPartyCommand);
    families.Register(4000, 4025, RunPartyCommand);
}

}  // namespace qc
