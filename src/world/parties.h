// Parties and their pictures on the map. A party lives in the party table under its
// 16-bit id with a leader and up to six members, all named by player id (a player record
// that leaves the directory is simply not found); each member's player record carries
// the party id. A team (`Tqo_Group`) is the party's picture on the map, keyed by the
// leader's character id; the characters it links hold it, the team names them by id.
// Both tables exist in the game stage only (the scene controller's world creates them).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class Tqo_Group;
class Tqo_Man;

class Tqo_Party {
public:
    static constexpr size_t kMaxMembers = 6;

    int16_t Id = 0;
    ByteString Name;        // at most 20 bytes
    int32_t LeaderId = 0;   // 0: no leader record
    std::vector<int32_t> MemberIds;  // the other members in joining order

    // The leader (0 for none) and the name, cut to 20 bytes.
    void SetLeader(int32_t leaderId, const ByteString& name);
    // A seventh member is ignored.
    void AddMember(int32_t playerId);
    // The member leaves with its party id cleared; a player who is no member changes nothing.
    void RemoveMember(int32_t playerId);
    // Party id 0 on the leader's and every member's player record.
    void ClearMemberships() const;
};

class Tqo_PartyManager {
public:
    static constexpr int32_t kCapacity = 2000;

    int32_t Top = 0;
    int32_t Count = 0;

    int32_t IndexOfId(int16_t id) const;
    Tqo_Party* GetParty(int32_t index) const;
    Tqo_Party* Find(int16_t id) const { return GetParty(IndexOfId(id)); }
    // A held party of that id goes first; the new empty party takes the lowest hole or is
    // appended. -1 (one log line) when all places are taken.
    int32_t AddParty(int16_t id);
    // Clears the memberships, frees the party and lowers Top past trailing holes.
    void RemoveParty(int16_t id);

private:
    std::array<std::unique_ptr<Tqo_Party>, kCapacity> parties_{};
    bool fullLogged_ = false;
};

class Tqo_GroupManager {
public:
    static constexpr int32_t kCapacity = 2800;

    int32_t Count = 0;
    int32_t Top = 0;
    std::shared_ptr<Tqo_Group> OwnGroup;

    std::shared_ptr<Tqo_Group> GetGroup(int32_t index) const;
    int32_t IndexOfGroup(int32_t leaderId) const;
    std::shared_ptr<Tqo_Group> FindGroup(int32_t leaderId) const { return GetGroup(IndexOfGroup(leaderId)); }
    // A team for the leader (its character is added when not in view); -1 (one log line)
    // when all places are taken.
    int32_t AddGroup(int32_t leaderId, const ByteString& name);
    // -1 when the leader has no team or the team holds six members already.
    int32_t AddMemberToGroup(int32_t leaderId, Tqo_Man& man);
    // The character joins the team (at most six, no duplicates).
    void AddMember(const std::shared_ptr<Tqo_Group>& group, Tqo_Man& man);
    // The character leaves its team; the leader leaving takes the whole team.
    void RemoveMember(std::shared_ptr<Tqo_Group> group, int32_t id);
    // Frees the team and unlinks its characters. Top is not lowered.
    void RemoveGroup(int32_t leaderId);
    void Clear();
    // Teams for the parties of the visible characters.
    void RebuildFromParties();

private:
    void Unlink(const Tqo_Group& group) const;
    std::array<std::shared_ptr<Tqo_Group>, kCapacity> groups_{};
    bool fullLogged_ = false;
};

Tqo_PartyManager*& PartyManager();
Tqo_GroupManager*& GroupManager();

}  // namespace qc
