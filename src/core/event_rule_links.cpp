/*
 * Gives the rule calls neutral answers (no, zero, empty text or list) until a derived object in
 * the slot overrides them. Callers reach that object through EventRuleSlot, whose slot belongs to
 * the state store of the context in use.
 */
#include "core/event_rule_links.h"

#include "base/single_state.h"

namespace qc {

struct CoreEventRuleLinkInstances {
    LinksSlot<EventRuleLinks> Slot;
};

LinksSlot<EventRuleLinks>& EventRuleSlot() { return Instance<CoreEventRuleLinkInstances>().Slot; }

bool EventRuleLinks::IsPaceFreeArt(int32_t) {
    return false;
}

// The battle asks IsPaceFreeArt first, which has logged the pair.
int32_t EventRuleLinks::ArtAnimLength(int32_t, int32_t) { return 0; }

bool EventRuleLinks::IsRestrictedItem(uint16_t) {
    return false;
}

bool EventRuleLinks::IsInWarScene() {
    return false;
}

int32_t EventRuleLinks::ManualLevel(uint16_t) {
    return 0;
}
// The comma operator drops the level and returns the empty text. ManualLevel is virtual, so a
// derived object's own version runs here with item 0.
ByteString EventRuleLinks::CheckArtListFull() { return ManualLevel(0), ByteString(); }
ByteString EventRuleLinks::CheckSpecialArtItem(uint16_t) { return ManualLevel(0), ByteString(); }
ByteString EventRuleLinks::CheckArtScroll(int32_t) { return ManualLevel(0), ByteString(); }
ByteString EventRuleLinks::CheckBattleArtItem(uint16_t) { return ManualLevel(0), ByteString(); }
bool EventRuleLinks::IsSpecialBattle() { return ManualLevel(0), false; }
OwnKillList EventRuleLinks::KillList() {
    return {};
}

void EventRuleLinks::OpenSiegeEntryQuery(int32_t, uint8_t, uint8_t) {
}

}  // namespace qc
