/*
 * Keeps parties, and the teams that show them on the map, in two sparse tables: a freed place
 * stays null and Top bounds the scans. Entries are not moved, so an index holds until its entry is
 * removed. Removing a party or a member clears PartyId on the player records, while setting it is
 * left to the caller. RebuildFromParties goes from visible characters through their player records
 * to parties and then teams, so the party table and those ids must be filled before it runs.
 */
#include "world/parties.h"

#include <algorithm>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/single_state.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WorldPartiesInstances {
    Tqo_PartyManager* PartyManager = nullptr;
    Tqo_GroupManager* GroupManager = nullptr;
};

// Returned by reference so that the pointer itself can be set; it starts as null, which users have
// to test for.
Tqo_PartyManager*& PartyManager() { return Instance<WorldPartiesInstances>().PartyManager; }
Tqo_GroupManager*& GroupManager() { return Instance<WorldPartiesInstances>().GroupManager; }

namespace {

void ClearPartyIdOf(int32_t playerId) {
    if (Tqo_Player* p = PlayerManager() && playerId != 0 ? PlayerManager()->Find(playerId) : nullptr) p->PartyId = 0;
}

Tqo_Man* ManOf(int32_t id) { return ManManager() ? ManManager()->Find(id) : nullptr; }

}  // namespace

// ---- parties ---------------------------------------------------------------------

void Tqo_Party::SetLeader(int32_t leaderId, const ByteString& name) {
    LeaderId = leaderId;
    Name = name.substr(0, 20);
}

void Tqo_Party::AddMember(int32_t playerId) {
    // The leader is held apart in LeaderId, so a full party is seven players.
    if (MemberIds.size() < kMaxMembers) MemberIds.push_back(playerId);
}

void Tqo_Party::RemoveMember(int32_t playerId) {
    const auto it = std::find(MemberIds.begin(), MemberIds.end(), playerId);
    if (it == MemberIds.end()) return;
    ClearPartyIdOf(playerId);
    MemberIds.erase(it);
}

void Tqo_Party::ClearMemberships() const {
    ClearPartyIdOf(LeaderId);
    for (int32_t id : MemberIds) ClearPartyIdOf(id);
}

int32_t Tqo_PartyManager::IndexOfId(int16_t id) const {
    for (int32_t i = 0; i < Top; ++i)
        if (parties_[static_cast<size_t>(i)] && parties_[static_cast<size_t>(i)]->Id == id) return i;
    return -1;
}

// Accepts the -1 of a failed IndexOfId, which lets Find chain the two. The table keeps ownership:
// the pointer ends with RemoveParty, or with AddParty for the same id.
Tqo_Party* Tqo_PartyManager::GetParty(int32_t index) const {
    return index >= 0 && index < Top ? parties_[static_cast<size_t>(index)].get() : nullptr;
}

int32_t Tqo_PartyManager::AddParty(int16_t id) {
    // This also sets PartyId to 0 on the old party's players, so a caller must write the new party
    // id to a player record after AddParty, not before.
    RemoveParty(id);
    int32_t place = 0;
    while (place < kCapacity && parties_[static_cast<size_t>(place)]) ++place;
    if (place == kCapacity) {
        if (!fullLogged_) LogWarning("party table full: a party was not added");
        fullLogged_ = true;
        return -1;
    }
    auto party = std::make_unique<Tqo_Party>();
    party->Id = id;
    parties_[static_cast<size_t>(place)] = std::move(party);
    ++Count;
    Top = std::max(Top, place + 1);
    return place;
}

// With places 0, 1 and 2 held, removing the party at 1 leaves Top at 3; removing the one at 2 then
// lowers Top past both holes to 1.
void Tqo_PartyManager::RemoveParty(int16_t id) {
    const int32_t place = IndexOfId(id);
    if (place >= 0) {
        parties_[static_cast<size_t>(place)]->ClearMemberships();
        parties_[static_cast<size_t>(place)].reset();
        --Count;
    }
    while (Top > 0 && !parties_[static_cast<size_t>(Top - 1)]) --Top;
}

// ---- teams on the map ------------------------------------------------------------

std::shared_ptr<Tqo_Group> Tqo_GroupManager::GetGroup(int32_t index) const {
    return index >= 0 && index < Top ? groups_[static_cast<size_t>(index)] : nullptr;
}

int32_t Tqo_GroupManager::IndexOfGroup(int32_t leaderId) const {
    for (int32_t i = 0; i < Top; ++i)
        if (groups_[static_cast<size_t>(i)] && groups_[static_cast<size_t>(i)]->Id == leaderId) return i;
    return -1;
}

int32_t Tqo_GroupManager::AddGroup(int32_t leaderId, const ByteString& name) {
    int32_t slot = Top;
    // Equal values mean there is no hole, so the team is appended without a scan. With Top 5 and
    // Count 4 one place below 5 is free, and the scan finds it. A team already held for this
    // leader is not looked for: callers check or remove it first.
    if (Top != Count) {
        slot = 0;
        while (slot < Top && groups_[static_cast<size_t>(slot)]) ++slot;
    }
    if (slot >= kCapacity) {
        if (!fullLogged_) LogWarning("team table full: a team was not added");
        fullLogged_ = true;
        return -1;
    }
    if (slot == Top) ++Top;
    ++Count;
    auto group = std::make_shared<Tqo_Group>();
    group->Name = name;
    group->Id = leaderId;
    group->LeaderId = leaderId;
    groups_[static_cast<size_t>(slot)] = group;
    // A team always has a character for its leader.
    if (ManManager()) {
        // The leader is added before the lookup, so that the links below can be set even for a
        // character not yet in view.
        if (ManManager()->IndexOfId(leaderId) < 0) ManManager()->AddMan(leaderId);
        if (Tqo_Man* leader = ManOf(leaderId)) {
            leader->Group = group;
            leader->IsGroupLeader = 1;
            leader->GroupId = leaderId;
            if (leader->IsOwnAvatar()) OwnGroup = group;
        }
    }
    return slot;
}

void Tqo_GroupManager::AddMember(const std::shared_ptr<Tqo_Group>& group, Tqo_Man& man) {
    if (!group || group->MemberIds.size() >= 6) return;
    if (std::find(group->MemberIds.begin(), group->MemberIds.end(), man.Id) != group->MemberIds.end()) return;
    group->MemberIds.push_back(man.Id);
    man.Group = group;
    man.GroupId = group->Id;
    if (man.IsOwnAvatar()) OwnGroup = group;
}

int32_t Tqo_GroupManager::AddMemberToGroup(int32_t leaderId, Tqo_Man& man) {
    const int32_t slot = IndexOfGroup(leaderId);
    // Fullness is tested here because AddMember returns nothing. A character who is already a
    // member still yields the slot.
    if (slot < 0 || groups_[static_cast<size_t>(slot)]->MemberIds.size() >= 6) return -1;
    AddMember(groups_[static_cast<size_t>(slot)], man);
    return slot;
}

// The team is taken by value on purpose: callers pass the character's own Group link, which is
// reset below, and the copy keeps the team alive until the end.
void Tqo_GroupManager::RemoveMember(std::shared_ptr<Tqo_Group> group, int32_t id) {
    if (!group) return;
    if (id == group->LeaderId) {
        RemoveGroup(group->Id);
        return;
    }
    const auto it = std::find(group->MemberIds.begin(), group->MemberIds.end(), id);
    if (it != group->MemberIds.end()) {
        group->MemberIds.erase(it);
        // A character who has since been linked to another team keeps that link and its id.
        if (Tqo_Man* man = ManOf(id); man && man->Group == group) {
            man->Group.reset();
            man->GroupId = 0;
        }
    }
    // Compared by id rather than through the avatar, so OwnGroup goes even when the own character
    // has no entry on the map.
    if (id == Context().OwnCharacter().OwnId()) OwnGroup.reset();
}

void Tqo_GroupManager::Unlink(const Tqo_Group& group) const {
    // Comparing the team itself, not its id, spares a character who already links a newer team of
    // the same leader.
    if (Tqo_Man* leader = ManOf(group.LeaderId); leader && leader->Group.get() == &group) {
        leader->Group.reset();
        leader->GroupId = 0;
        leader->IsGroupLeader = 0;
    }
    // The members keep their team id; only the link goes.
    for (int32_t id : group.MemberIds)
        if (Tqo_Man* man = ManOf(id); man && man->Group.get() == &group) man->Group.reset();
}

void Tqo_GroupManager::RemoveGroup(int32_t leaderId) {
    const int32_t slot = IndexOfGroup(leaderId);
    if (slot < 0) return;
    std::shared_ptr<Tqo_Group>& group = groups_[static_cast<size_t>(slot)];
    --Count;
    if (OwnGroup == group) OwnGroup.reset();
    // Unlink needs the team, so it runs before the slot is emptied. Top stays, and the resulting
    // difference from Count tells AddGroup to look for the hole.
    Unlink(*group);
    group.reset();
}

void Tqo_GroupManager::Clear() {
    for (int32_t i = 0; i < Top; ++i) {
        if (!groups_[static_cast<size_t>(i)]) continue;
        Unlink(*groups_[static_cast<size_t>(i)]);
        groups_[static_cast<size_t>(i)].reset();
    }
    // Only the teams and counters are reset; fullLogged_ stays, so a full table is still logged
    // once per manager.
    Count = 0;
    Top = 0;
    OwnGroup.reset();
}

void Tqo_GroupManager::RebuildFromParties() {
    if (!ManManager() || !PartyManager()) return;
    std::vector<bool> seen(Tqo_PartyManager::kCapacity, false);
    // Top is read again on each pass because AddGroup may add a leader's character during the
    // walk.
    for (int32_t i = 0; i < ManManager()->Top; ++i) {
        Tqo_Man* man = ManManager()->GetMan(i);
        const Tqo_Player* player = man ? man->Player() : nullptr;
        if (!player || player->PartyId == 0) continue;
        const int32_t p = PartyManager()->IndexOfId(player->PartyId);
        if (p < 0) continue;
        const Tqo_Party& party = *PartyManager()->GetParty(p);
        // A party whose leader the directory does not know has no team to show.
        if (party.LeaderId == 0) continue;
        const bool isLeader = man->Id == party.LeaderId;
        if (!seen[static_cast<size_t>(p)]) {
            // Marked before the team is made, so a full team table is tried once per party; its
            // later members then get -1 from AddMemberToGroup and stay without a team.
            seen[static_cast<size_t>(p)] = true;
            // A team kept for the same leader is reused, so that the leader's link and
            // the lookups by leader id name the same team.
            if (IndexOfGroup(party.LeaderId) < 0 && AddGroup(party.LeaderId, party.Name) < 0) continue;
            if (!isLeader) AddMember(FindGroup(party.LeaderId), *man);
        } else if (!isLeader) {
            AddMemberToGroup(party.LeaderId, *man);
        }
    }
    const Tqo_Man* own = ManManager()->OwnAvatar();
    // Taken from the avatar's link at the end, so OwnGroup matches it, and is null without an
    // avatar.
    OwnGroup = own ? own->Group : nullptr;
}

}  // namespace qc
