// The sect table and the gang (organisation) table: what the client knows of each sect
// and gang, as the server describes them during the game stage. Player records carry a
// sect id and a gang id; the names shown with them come from here. Both tables exist in
// the game stage only (the scene controller's world creates them).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/bytestring.h"
#include "world/id_places.h"

namespace qc {

class ByteReader;
using PayloadReader = ByteReader;
class ClientContext;

class Tqo_Faction {
public:
    int16_t Id = 0;
    ByteString Name;  // at most 20 bytes
    int32_t HeadId = 0;
    std::array<int32_t, 8> RankPlaces{};  // grade 1 places 1 and 2, then grades 2 to 4
    struct MemberRank {
        int32_t CharId = 0;
        int32_t Rank = 0;
    };
    // Five members with their rank numbers; no message fills them, so they stay 0.
    std::array<MemberRank, 5> MemberRanks{};

    // The rank number paired with charId among the five members (the first match), -1
    // when none.
    int32_t FindMemberRank(int32_t charId) const;
};

class Tqo_FactionManager {
public:
    static constexpr int32_t kCapacity = 700;
    static constexpr size_t kKinds = 17;

    // The 42 built-in sects (ids 1 to 42, the classic names on 10 to 37) and the sect ids
    // of the entry flags.
    Tqo_FactionManager();

    int32_t Top = 0;
    int32_t Count = 0;
    // The own character's sect flags (code 191, sub-code 36): a trainee of its sect, and
    // it founded a sect once.
    uint8_t Trainee = 0;
    uint8_t HasFounded = 0;
    // Ranked disciples per sect kind (the kind table's order), seven places each.
    std::array<std::array<int32_t, 7>, kKinds> TitleHolders{};
    struct SectFlag {
        uint16_t SectId = 0;
        uint8_t EntryFlag = 0;
        uint8_t TableFlag = 0;
    };
    // Entry 0 holds the general table flag only; entries 1 to 12 the listed sects.
    std::array<SectFlag, 13> SectFlags{};
    // The own sect's state for the sect windows; the first byte is the own-sect marker,
    // cleared when the own character leaves its sect.
    std::array<uint8_t, 3> OwnSectState{};

    int32_t IndexOfId(int16_t id) const;
    Tqo_Faction* GetFaction(int32_t index) const;
    Tqo_Faction* Find(int16_t id) const { return GetFaction(IndexOfId(id)); }
    // Whether `id` (not 0) heads the sect, and whether it holds one of the two places of
    // grade 1 to 4 (false for a sect the table does not hold).
    bool IsFactionHead(uint16_t sect, int32_t id) const;
    bool HoldsRank(uint16_t sect, int32_t id, int32_t rank) const;
    // Whether `id` (not 0) leads the ranked disciples of the sect kind `sect`: the first
    // place of that kind's row. The place asked for is not looked at, as the map-event
    // conditions expect; a sect without a row has no leader.
    bool IsListedLeader(uint16_t sect, int32_t id, int32_t position) const;
    // A new sect in the lowest hole or appended; -1 (one log line) when the table is full.
    int32_t AddFaction(int16_t id);
    // The held sect of that id, else a new one (null when the table is full).
    Tqo_Faction* FindOrAdd(int16_t id);
    // Blanks the sect of that id in its place (id 0, everything cleared); the place stays
    // taken, as a dissolved sect's does. Nothing when the table does not hold the id.
    void BlankFaction(int16_t id);
    // Frees the sect of that id (a dissolved sect): its place becomes a hole, Top falls to
    // 1 + the highest place still taken, and no player record keeps the sect. Nothing when
    // the table does not hold the id.
    void RemoveFaction(int16_t id);
    // One 47-byte sect record from the front of the reader.
    void ReadSectRecord(PayloadReader& r);
    // The ranked-disciple list: byte N, then N entries (byte kind, byte k, k int32 ids; a
    // kind above 100 carries the one id of the self-created-art title and ends the list).
    void ReadSectList(PayloadReader& r);
    ByteString NameOf(uint16_t id) const;
    // The rank title shown above a character: the first row (in kind order) that lists the
    // id, its place's text (the second list when bit 7 of the shown figure is set); empty
    // for id 0, hidden titles, unlisted ids and kinds without titles.
    ByteString GetTitle(int32_t charId, uint8_t figure) const;
    // The title text of a sect kind and place 1 to 7 (empty when there is none).
    static ByteString TitleText(uint16_t kind, int32_t place, bool female);

private:
    std::array<std::unique_ptr<Tqo_Faction>, kCapacity> sects_{};
    // The places by id (an entry's id is set when it is added and changes only through
    // BlankFaction; entries are never removed).
    IdPlaces<int16_t> places_;
    bool fullLogged_ = false;
};

class Tqo_Organization {
public:
    int16_t Id = 0;
    ByteString Name;  // at most 20 bytes
    struct Officer {
        int32_t Id = 0;
        int32_t Grade = 0;
    };
    std::array<Officer, 15> Officers{};  // places 1 to 15

    // Fifteen int32 officer ids (grades fixed by place: 1; 2, 2; 3 x 4; 4 x 8), then a
    // length byte and the name.
    void ReadRecord(PayloadReader& r);
};

class Tqo_OrgManager {
public:
    static constexpr int32_t kCapacity = 700;

    int32_t Top = 0;
    int32_t Count = 0;
    int16_t TopOrgId = 0;  // the gang whose members bear the first-gang title
    // Entry 0's low byte: the kind of the bid in progress; entries 1 to 9: the ranked gangs
    // (entry 9's members show the "god006" emblem).
    std::array<int16_t, 10> OrgRanking{};
    // The menu-picture names of the nine ranking emblems, entry by entry.
    static constexpr std::array<const char*, 9> kEmblemNames{"god004", "god003", "god002", "god005", "god001",
                                                             "xztg001", "xztd001", "xztw001", "god006"};
    // The member last chosen in the organisation's member list: the name an organisation
    // notice uses for a member the player directory does not hold.
    ByteString ChosenMemberName;

    int32_t IndexOfId(int16_t id) const;
    Tqo_Organization* GetOrg(int32_t index) const;
    Tqo_Organization* Find(int16_t id) const { return GetOrg(IndexOfId(id)); }
    // A new record in the lowest hole or appended; -1 (one log line) when the table is full.
    int32_t AddGang(int16_t id);
    // The held gang of that id (updated in place by a new record), else a new one; null
    // when the table is full.
    Tqo_Organization* FindOrAdd(int16_t id);
    // The gang leaves the table (dissolved or absorbed); its place becomes free.
    void RemoveGang(int16_t id);
    ByteString NameOf(uint16_t id) const;
    // The organisation data message after its sub-code: count n, then n LE16 ids that go
    // into entries 1 to n of the ranking (ids past entry 9 are read and dropped).
    void ReadRanking(PayloadReader& r);
    // The own character's officer grade in its own gang; -1 when the gang is not held or
    // the character holds no officer place.
    int32_t GetOwnRank(int32_t ownId, uint16_t ownOrgId) const;
    // The number of ranking places 1 to `last` that hold the gang (0 never matches).
    int32_t RankedPlaces(uint16_t orgId, int32_t last) const;

    // Full-width spaces become spaces, then the spaces at both ends go.
    static ByteString NormalizeName(const ByteString& text);

    // The answers of the organisation prompts and windows: each checks the answer against
    // the player directory and sends the organisation message, or says in a note why not.
    // Nothing happens for a cancelled prompt unless said otherwise.
    void OnRecommendName(ClientContext& context, bool ok, const ByteString& name);
    void OnCreateName(ClientContext& context, bool ok, const ByteString& name);
    void OnHandOverName(ClientContext& context, bool ok, const ByteString& name);
    void OnWithdrawAmount(ClientContext& context, bool ok, int64_t amount);
    void OnDonateAmount(ClientContext& context, bool ok, int64_t amount);
    void OnRecruitName(ClientContext& context, bool ok, const ByteString& name);
    // OK accepts, Cancel refuses; nothing is sent for an inviter the directory lost.
    void OnJoinAnswer(ClientContext& context, bool ok, const ByteString& inviterName);
    // The rank window's answer: the name's byte length, "@#@", the name, then the grade
    // (OnGradeAnswer) or the title (OnTitleAnswer).
    void OnGradeAnswer(ClientContext& context, bool ok, const ByteString& answer);
    void OnTitleAnswer(ClientContext& context, bool ok, const ByteString& answer);
    void OnRuleMenu(ClientContext& context, const ByteString& choice);
    void OnRankViewMenu(ClientContext& context, const ByteString& choice);
    void OnBidAmount(ClientContext& context, bool ok, int64_t amount);

private:
    std::array<std::unique_ptr<Tqo_Organization>, kCapacity> orgs_{};
    // The places by id (an entry's id is set when it is added; entries are never removed).
    IdPlaces<int16_t> places_;
    bool fullLogged_ = false;
};

// The sect and gang names on every visible character's player record and on every
// record of the directory, read again from the tables.
void RefreshSectNames();
void RefreshGangNames();

Tqo_FactionManager*& FactionManager();
Tqo_OrgManager*& OrgManager();

}  // namespace qc
