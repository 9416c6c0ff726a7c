/*
 * Moves the player into the siege and campaign maps and resets a mercenary's AI during a battle.
 * An entry first picks a landing point, then LandingJumpAndAct changes the scene and sends the
 * matching action request. An attacker with a war token takes a detour: EnterHqWar only opens the
 * question, and the answer comes back through the BattleSiegeEntry link to EnterSiegeWithChoice.
 * The points and the request share one random source, so the order of the draws is part of the
 * behaviour.
 */
#include "battle/jq_landing.h"

#include <algorithm>
#include <array>

#include "base/errors.h"
#include "base/random.h"
#include "base/single_state.h"
#include "battle/ai/fight_ai.h"
#include "battle/jq_main.h"
#include "battle/record/jq_fight.h"
#include "core/client_context.h"
#include "core/event_rule_links.h"
#include "core/siege_entry_link.h"
#include "core/stage_session.h"
#include "net/out_codes_001_027.h"
#include "net/out_codes_028_049.h"
#include "net/qo_msgsender.h"
#include "world/qo_role.h"

namespace qc {

namespace {

int32_t LandingDraw(int32_t n) { return Context().Random().Next(n); }

bool LandingIsHqWarTarget(int32_t map) { return map >= 9601 && map <= 9613; }

// The low-memory check every entry makes first (with its note); no controller, no check.
bool LandingMemoryLow() { return Jq() != nullptr && Jq()->IsMemoryLow(1); }

// The jump to the map at the point, then the action request with its option bytes (the
// siege entry's way goes in the last 16-bit value).
void LandingJumpAndAct(int32_t map, int32_t x, int32_t y, std::array<uint8_t, 6> options, int32_t mapValue,
                       int32_t way = 0) {
    // The sender is checked ahead of the scene change because it is dereferenced after it.
    Required(MsgSender());
    if (CurrentSession() != nullptr) CurrentSession()->Sd_ChangeScene(map, x, y, 7);
    ActionValues v;
    v.target = 0;
    v.p2 = options[0], v.p3 = options[1], v.p4 = options[2], v.p5 = options[3], v.p6 = options[4], v.p7 = options[5];
    v.p8 = mapValue;
    v.p9 = LandingDraw(65535);
    v.p11 = way;
    SendAction(*MsgSender(), v);
    // The jump takes the player onto a map it may not hold: the scene's owner check stops.
    Context().Scene().SkipHqOwnerCheck();
}

}  // namespace

void GetRandomLanding(int32_t hqWarMapId, uint8_t type, int32_t& x, int32_t& y) {
    if (hqWarMapId >= 9601 && hqWarMapId <= 9606) {
        if (type == 0) x = 700 + LandingDraw(500);
        else if (type == 1) x = 1200 + LandingDraw(550);
        else if (type == 2) x = 150 + LandingDraw(550);
        // This y follows the x just drawn, rising by one for every three: with a y draw of 0, x
        // 150 gives 1185 and x 1200 gives 1535. So x must be drawn first.
        y = LandingDraw(80) + (x - 150) / 3 + 1185;
    } else if (type == 0) {
        x = 700 + LandingDraw(500);
    } else if (type == 1) {
        x = 3800 + LandingDraw(350);
        y = 1250 + LandingDraw(80);
    } else if (type == 2) {
        x = 90 + LandingDraw(350);
        y = LandingDraw(80) + (x - 150) / 3 + 2700;
    }
    // The division comes first and drops the remainder, which puts the point on a 48-unit grid:
    // 1200 to 1219 all become 60 * 48 = 2880.
    x = x / 20 * 48;
    y = y / 20 * 48;
    CheckRange(x, -65535, 65535);
    CheckRange(y, -65535, 65535);
}

void EnterHqWar(int32_t hqWarMapId, HqWarEntry entry) {
    if (LandingMemoryLow() || !LandingIsHqWarTarget(hqWarMapId)) return;
    // These start values are the attacker's; the region entries replace them below.
    uint8_t type = 2, second = 2, kind = 5;
    if (entry == HqWarEntry::Attacker) {
        const Tqo_Role* role = OwnRole();
        const bool tokenA = role && role->CompareItemCount(48038, 0, 1);
        const bool tokenB = role && role->CompareItemCount(48039, 0, 1);
        if (tokenA || tokenB) {
            // With a siege vehicle the war-entry question decides the way in.
            const uint8_t kind = tokenA && tokenB ? 11 : tokenA ? 12 : 13;
            // The question's kind is 11 for both tokens, 12 or 13 for one. No jump is made here,
            // since the landing waits for the answer.
            EventRuleSlot().Get().OpenSiegeEntryQuery(hqWarMapId, kind, kind == 11 ? 3 : 2);
            return;
        }
    } else {
        type = entry == HqWarEntry::Region1 ? 1 : 0;
        second = 1;
        kind = entry == HqWarEntry::Region1 ? 5 : 6;
    }
    int32_t x = 0, y = 0;
    GetRandomLanding(hqWarMapId, type, x, y);
    LandingJumpAndAct(hqWarMapId, x, y, {1, second, 1, 5, 0, kind}, hqWarMapId);
}

void EnterSiegeWithChoice(int32_t siegeMap, uint8_t choice) {
    int32_t x = 0, y = 0;
    GetRandomLanding(siegeMap, 2, x, y);
    // The same option bytes as an attacker without a token in EnterHqWar. Choice 1 becomes way 0,
    // the default, so going in directly sends the same kind of request.
    LandingJumpAndAct(siegeMap, x, y, {1, 2, 1, 5, 0, 5}, siegeMap, choice - 1);
}

namespace {

class BattleSiegeEntry final : public SiegeEntryLinks {
public:
    void EnterWithChoice(int32_t siegeMap, uint8_t choice) override { EnterSiegeWithChoice(siegeMap, choice); }
    void JoinSiege(int32_t siegeMap, Side side) override {
        EnterHqWar(siegeMap, side == Side::Attack    ? HqWarEntry::Attacker
                             : side == Side::Defence ? HqWarEntry::Region1
                                                     : HqWarEntry::Region0);
    }
    void EnterCampaign(bool watch) override { EnterCampaignMap(watch ? 6 : 8); }
    // Nothing sets the controller's campaign state: it keeps a new controller's 0.
    int32_t CampaignState() override { return 0; }
};

struct BattleSiegeEntryInstances {
    BattleSiegeEntry Link;
};

}  // namespace

void InstallSiegeEntryLink() { SiegeEntrySlot().Set(&Instance<BattleSiegeEntryInstances>().Link); }

void EnterCampaignMap(uint8_t kindByte) {
    if (LandingMemoryLow()) return;
    // y is drawn before x; swapping the two lines would give each coordinate the other's draw.
    const int32_t y = 2600 + LandingDraw(200);
    const int32_t x = 820 + LandingDraw(200);
    LandingJumpAndAct(6111, x, y, {1, 1, 1, 7, 0, kindByte}, 611100);
}

void ApplyMercenaryAi(uint8_t kind) {
    TJq_Fight* f = Context().Battle().FightRecord();
    if (!f) return;
    const int32_t local = f->S1(0).FighterId;
    const int32_t n = std::min<int32_t>(f->Side2Count, TJq_Fight::kSideSlots);
    for (int32_t i = 0; i < n; ++i) {
        Human& h = f->S2(i);
        // Skips empty slots and fighters of other owners; the return below ends the search at the
        // first match, so further mercenaries keep their AI.
        if (!h.Present || h.OwnerId != local) continue;
        h.AiKind = kind;
        InitFighterAi(*f, i);
        // Copied after InitFighterAi, which rebuilds the slot's record; copied earlier, the
        // fighter would keep the old one.
        h.AiRecord = f->AiRecords[static_cast<size_t>(i)];
        return;
    }
}

}  // namespace qc
