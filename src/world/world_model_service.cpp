/*
 * Turns requests from lower layers into calls on the managers of characters, players, ground
 * items, NPCs and children. The class adds no fields: the methods fetch their manager at each call
 * and test it for null, so without a world they give a neutral answer (0, false, empty) or do
 * nothing. A 0 can therefore mean a missing manager as well as a real value.
 */
#include "world/world_model_service.h"

#include <array>

#include "world/ground_items.h"
#include "world/qo_manmanager.h"
#include "world/sect_gang_tables.h"
#include "world/qo_playermanager.h"
#include "world/children.h"
#include "world/npcs.h"

namespace qc {

// The managers are tested apart, so a missing one does not keep the id in the other.
void WorldModelService::RemoveCharacter(int32_t id) {
    if (ManManager()) ManManager()->RemoveMan(id);
    if (PlayerManager()) PlayerManager()->RemovePlayer(id);
}

std::optional<int32_t> WorldModelService::PlayerIdOfName(const ByteString& name) {
    if (!PlayerManager() || name.empty()) return std::nullopt;
    // The null test below is the sole check for an unknown name, so GetPlayer has to answer null
    // for the index IndexOfName gives on a miss.
    const Tqo_Player* p = PlayerManager()->GetPlayer(PlayerManager()->IndexOfName(name));
    if (!p) return std::nullopt;
    return p->Id;
}

bool WorldModelService::PlayerName(int32_t id, ByteString& name) {
    const Tqo_Player* p = PlayerManager() ? PlayerManager()->Find(id) : nullptr;
    if (!p) return false;
    name = p->GetName();
    return true;
}

void WorldModelService::ApplyOwnEnterInfo(const ByteString& block) {
    if (!ManManager()) return;
    if (Tqo_Man* own = ManManager()->GetMan(0)) own->ApplyEnterInfo(block);
}

std::vector<int32_t> WorldModelService::NearbyIds() {
    if (!ManManager()) return {};
    uint8_t count = 0;
    std::array<int32_t, Tqo_ManManager::kNearbyPlaces> ids{};
    ManManager()->CollectNearbyIds(count, ids);
    // Copies just the filled front of the array: a count of 3 returns ids[0] to ids[2]. The count
    // must not exceed kNearbyPlaces, or the copy runs past the end.
    return {ids.begin(), ids.begin() + count};
}

int32_t WorldModelService::GroundItemCount() { return GdItemManager() ? GdItemManager()->Count() : 0; }

int32_t WorldModelService::VisibleCharacterCount() { return ManManager() ? ManManager()->Count : 0; }

int32_t WorldModelService::PlayerRecordCount() { return PlayerManager() ? PlayerManager()->Count : 0; }

int32_t WorldModelService::OwnAvatarMapId() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    return own ? own->MapId : 0;
}

void WorldModelService::ShowOwnSpeech(const ByteString& text) {
    if (Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr) own->ShowSpeech(text, true);
}

bool WorldModelService::SectSignUpOpen() {
    // The sect table's general flag (the server's 47/6: 1 on, 2 off) opens the sign-up.
    return FactionManager() && FactionManager()->SectFlags[0].TableFlag == 1;
}

std::optional<WorldService::Point> WorldModelService::OwnAvatarPosition() {
    const Tqo_Man* own = ManManager() ? ManManager()->OwnAvatar() : nullptr;
    if (!own) return std::nullopt;
    return Point{own->GetX(), own->GetY()};
}

void WorldModelService::UpdateNpcsByHour(int32_t doubleHour) {
    // Without a table the hour change is dropped, not kept for later.
    if (Tqo_NPCManager* table = NpcManager()) table->OnHourChanged(doubleHour);
}

void WorldModelService::UpdateNpcsByQuarter() {
    if (Tqo_NPCManager* table = NpcManager()) table->OnQuarterChanged();
}

bool WorldModelService::OwnChildPresent() { return ChildManager() && ChildManager()->OwnChild; }

int32_t WorldModelService::OwnChildNeiliThreshold() { return ChildManager() ? ChildManager()->RefillThreshold : 0; }

// The threshold is the caller's; RefillThreshold, which OwnChildNeiliThreshold reports, is not
// read here.
void WorldModelService::RestoreFromChildItems(int32_t attribute, int64_t current, int32_t threshold) {
    if (ChildManager()) ChildManager()->RefillInternalForce(attribute, current, threshold);
}

int32_t WorldModelService::OwnChildWorkByte() { return ChildManager() ? ChildManager()->WorkSkill : 0; }

}  // namespace qc
