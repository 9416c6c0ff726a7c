#include "core/event_rule_links.h"

#include "base/not_built.h"
#include "base/single_state.h"

namespace qc {

struct CoreEventRuleLinkInstances {
    LinksSlot<EventRuleLinks> Slot;
};

LinksSlot<EventRuleLinks>& EventRuleSlot() { return Instance<CoreEventRuleLinkInstances>().Slot; }

bool EventRuleLinks::IsPaceFreeArt(int32_t) {
    LogNotBuilt("events", "IsPaceFreeArt and ArtAnimLength");
    return false;
}

// The battle asks IsPaceFreeArt first, which has logged the pair.
int32_t EventRuleLinks::ArtAnimLength(int32_t, int32_t) { return 0; }

bool EventRuleLinks::IsRestrictedItem(uint16_t) {
    LogNotBuilt("server events", "IsRestrictedItem");
    return false;
}

bool EventRuleLinks::IsInWarScene() {
    LogNotBuilt("events", "IsInWarScene for the battle");
    return false;
}

int32_t EventRuleLinks::ManualLevel(uint16_t) {
    LogNotBuilt("server events", "the item-use rules");
    return 0;
}
ByteString EventRuleLinks::CheckArtListFull() { return ManualLevel(0), ByteString(); }
ByteString EventRuleLinks::CheckSpecialArtItem(uint16_t) { return ManualLevel(0), ByteString(); }
ByteString EventRuleLinks::CheckArtScroll(int32_t) { return ManualLevel(0), ByteString(); }
ByteString EventRuleLinks::CheckBattleArtItem(uint16_t) { return ManualLevel(0), ByteString(); }
bool EventRuleLinks::IsSpecialBattle() { return ManualLevel(0), false; }
OwnKillList EventRuleLinks::KillList() {
    LogNotBuilt("events", "the kill roster for the battle");
    return {};
}

void EventRuleLinks::OpenSiegeEntryQuery(int32_t, uint8_t, uint8_t) {
    LogNotBuilt("events", "the war-entry query pop-up (Tuvo_Pop_5)");
}

}  // namespace qc
