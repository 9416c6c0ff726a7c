/*
 * Turns a click on a campaign NPC into messages for the server. The installed link hands the click
 * to RunCampaignNpcClick, which checks the event, the map and the carried item, queues the NPC
 * request and may go on to SendContestNpcAction, where the own side and the NPC's kind choose the
 * action. The event state is read from the control bar's counters and is not changed here.
 */
#include "windows/control_contest.h"

#include "base/random.h"
#include "core/campaign_npc_link.h"
#include "net/out_codes_028_049.h"
#include "net/out_message.h"
#include "net/qo_msgsender.h"
#include "windows/qo_controlform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// The golden-pig event's move token and the campaign pass.
constexpr uint16_t kPigToken = 64548, kCampaignPass = 51955;

int32_t OwnMapId() {
    // Without a manager or an avatar the map is 0, which is neither a contest ground nor a
    // campaign map, so the callers refuse it.
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    return own ? own->MapId : 0;
}

bool Within(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// Narrower than the grounds of ContestGroundOfMap: map 1300 belongs to ground 2 but is no campaign
// map.
bool IsCampaignMap(int32_t map) {
    return Within(map, 1301, 1306) || Within(map, 2801, 2803) || Within(map, 3301, 3305) || map == 3307 ||
           Within(map, 8101, 8106);
}

bool Carries(uint16_t item) { return OwnRole() != nullptr && OwnRole()->CompareItemCount(item, 0, 1); }

// The campaign action of a kind for a side; 0 for none. `r` is the drawn 0 or 1.
int32_t CampaignAction(uint8_t side, uint16_t kind, int32_t r) {
    if (side == 2) {
        if (kind == 60028) return 18003;
        if (kind == 60029) return 18004;
        // The draw picks one of two neighbouring actions: kind 60033 with r = 1 gives 18012. A
        // kind of the other side, such as 60030 here, falls through to 0.
        if (Within(kind, 60032, 60034)) return 18011 + r;
        if (Within(kind, 60035, 60037)) return 18014 + r;
        if (Within(kind, 60044, 60053)) return 18018;
    } else if (side == 1) {
        if (kind == 60030) return 18001;
        if (kind == 60031) return 18002;
        if (Within(kind, 60038, 60040)) return 18005 + r;
        if (Within(kind, 60041, 60043)) return 18008 + r;
        if (Within(kind, 60054, 60063)) return 18017;
    }
    return 0;
}

struct ControlBarCampaign final : CampaignNpcLink {
    void CampaignNpcClicked(uint16_t npcId, int32_t homeX, int32_t homeY, uint8_t inBattle) override {
        RunCampaignNpcClick(npcId, homeX, homeY, inBattle);
    }
};

}  // namespace

int32_t ContestGroundOfMap(int32_t map) {
    if (Within(map, 1300, 1306) || Within(map, 1309, 1317)) return 2;
    if (Within(map, 2800, 2805) || Within(map, 2822, 2829)) return 3;
    if (Within(map, 3300, 3305) || map == 3307 || Within(map, 3309, 3317) || map == 3320 || map == 3321) return 1;
    if (Within(map, 8100, 8107) || Within(map, 8115, 8117) || Within(map, 8120, 8124)) return 4;
    return 0;
}

bool IsOnContestGround() {
    const int32_t ground = ContestGroundOfMap(OwnMapId());
    // Ground 0 is refused first, since an EventPhase of 0 would otherwise match a map of no
    // ground.
    return ground != 0 && ControlForm() != nullptr && ControlForm()->Counters.EventPhase == ground;
}

void SendContestNpcAction(uint16_t kind, uint16_t firstValue, uint16_t secondValue, uint8_t option) {
    const int32_t r = Random().Next(2);
    // Without a bar the side is 0, for which CampaignAction has no action, so nothing is sent.
    const uint8_t side = ControlForm() ? ControlForm()->Counters.EventSecondByte : 0;
    const int32_t action = CampaignAction(side, kind, r);
    if (action == 0 || MsgSender() == nullptr) return;
    ActionValues v;
    // The kind travels as two bytes, low in p4 and high in p6: 60028 (0xEA7C) gives 124 and 234.
    v.p2 = 1, v.p3 = 1, v.p4 = kind & 0xFF, v.p5 = 3, v.p6 = kind >> 8, v.p7 = option;
    v.p8 = action;
    v.p9 = Random().Next(99999);
    v.p10 = firstValue, v.p11 = secondValue;
    SendAction(*MsgSender(), v);
}

void RunCampaignNpcClick(uint16_t npcId, int32_t homeX, int32_t homeY, uint8_t inBattle) {
    const Tqo_ControlForm* bar = ControlForm();
    if (bar == nullptr || !bar->Counters.EventRunning || !Within(npcId, 60028, 60063) || !IsCampaignMap(OwnMapId()) ||
        MsgSender() == nullptr)
        return;
    const uint16_t x = static_cast<uint16_t>(homeX), y = static_cast<uint16_t>(homeY);
    if (bar->Counters.EventKind == 3) {
        // In event kind 3 the click ends here with or without the token; the campaign pass is not
        // looked at.
        if (Carries(kPigToken) && inBattle == 0) OutMessage(49, 123).Word(npcId).Word(x).Word(y).Queue(*MsgSender());
        return;
    }
    if (!Carries(kCampaignPass)) return;
    // NPCs 60028 to 60031 skip this request and can only lead to the action below.
    if (npcId >= 60032)
        OutMessage(49, 51).Word(static_cast<uint16_t>(OwnMapId())).Word(x).Word(y).Word(npcId).Queue(*MsgSender());
    // With a battle fought at it, NPCs 60028-60031 start one with option 5; without, every
    // campaign NPC starts one with option 0. (The pass is needed for both: the battle
    // follows the request in the same rule.)
    if (inBattle == 1 && npcId <= 60031) SendContestNpcAction(npcId, x, y, 5);
    else if (inBattle == 0) SendContestNpcAction(npcId, x, y, 0);
}

void InstallCampaignNpcClick() {
    // Static because the slot is given its address, and clicks come after this function has
    // returned.
    static ControlBarCampaign link;
    CampaignNpcLinks().Set(&link);
}

}  // namespace qc
