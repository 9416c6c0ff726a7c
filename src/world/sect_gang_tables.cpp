/*
 * Holds the sect and gang tables, the holders of sect titles and the headquarters ranking, fills
 * them from server messages and answers rank, name and ownership queries. Both tables work alike:
 * records sit in numbered places, an id index finds the place, and Top bounds every scan, so
 * adding and removing must keep records, index, Count and Top in step. Player records carry their
 * own sect and gang name, which the two refresh functions set again from the tables. Either
 * manager pointer can be null, and the free functions then give empty names, 0 or false.
 */
#include "world/sect_gang_tables.h"
#include "world/headquarters_owners.h"

#include <algorithm>

#include "base/diag.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "core/client_context.h"
#include "engine/texts/game_texts.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WorldSectGangTablesInstances {
    Tqo_FactionManager* FactionManager = nullptr;
    Tqo_OrgManager* OrgManager = nullptr;
};

// Returns the pointer by reference, so the same call serves to install the manager and to read it.
// Nothing in this unit creates or deletes the object.
Tqo_FactionManager*& FactionManager() { return Instance<WorldSectGangTablesInstances>().FactionManager; }
Tqo_OrgManager*& OrgManager() { return Instance<WorldSectGangTablesInstances>().OrgManager; }

namespace {

// The sect ids whose ranked disciples the title table holds, in row order.
constexpr std::array<uint16_t, Tqo_FactionManager::kKinds> kSectKinds{25, 36, 32, 26, 33, 21, 22, 10, 11,
                                                                       12, 15, 19, 23, 27, 14, 13, 101};
// The sects with an entry flag, entries 1 to 12.
constexpr std::array<uint16_t, 12> kFlaggedSects{10, 11, 12, 15, 19, 23, 25, 26, 32, 33, 36, 101};

// Indexed by sect id less 10, so the order is fixed: id 10 is the first name and id 37 the last.
const char* const kClassicSects[28] = {
    "少林派", "武当派", "峨嵋派", "逍遥派", "昆仑派",   "华山派", "衡山派",   "嵩山派",   "泰山派", "恒山派",
    "崆峒派", "桃花岛", "明教",   "全真教", "青城派",   "古墓派", "丐帮",     "大理段氏", "白驼山", "姑苏慕容",
    "日月神教", "红花会", "血刀门", "星宿派", "大轮寺", "雪山派", "灵鹫宫", "神龙教"};

// The lowest free place of the table, -1 when it is full; the search starts where the
// index knows every place below to be taken.
template <typename T, size_t N>
int32_t LowestHole(const std::array<std::unique_ptr<T>, N>& table, IdPlaces<int16_t>& places) {
    // Holes can lie below Top, so the scan looks at the places themselves and reuses the lowest
    // free one before the table grows.
    for (size_t i = static_cast<size_t>(places.HolesFrom()); i < N; ++i) {
        if (!table[i]) {
            places.TakenBelow(static_cast<int32_t>(i));
            return static_cast<int32_t>(i);
        }
    }
    // Records the full table as well, so that the next search starts at the end and has nothing to
    // scan.
    places.TakenBelow(static_cast<int32_t>(N));
    return -1;
}

// Every character in view's record, then every record of the directory.
template <typename F>
void ForEachShownPlayer(F&& f) {
    // A record reached through both managers is passed to f twice, so f must give the same result
    // when repeated.
    if (ManManager())
        for (int32_t i = 0; i < ManManager()->Top; ++i)
            if (const Tqo_Man* man = ManManager()->GetMan(i))
                if (Tqo_Player* p = man->Player()) f(*p);
    if (PlayerManager())
        for (int32_t i = 0; i < PlayerManager()->Top; ++i)
            if (Tqo_Player* p = PlayerManager()->GetPlayer(i)) f(*p);
}

}  // namespace

// ---- sects -------------------------------------------------------------------------

int32_t Tqo_Faction::FindMemberRank(int32_t charId) const {
    for (const MemberRank& m : MemberRanks)
        if (m.CharId == charId) return m.Rank;
    return -1;
}

Tqo_FactionManager::Tqo_FactionManager() {
    // Ids 1 to 42 all get a record, but only 10 to 37 get a built-in name; the others stay
    // nameless until a sect record arrives.
    for (int16_t id = 1; id <= 42; ++id) {
        const int32_t place = AddFaction(id);
        if (id >= 10 && id <= 37) sects_[static_cast<size_t>(place)]->Name = kClassicSects[id - 10];
    }
    // Entry 0 is left alone, since the flag entries count from 1.
    for (size_t i = 0; i < kFlaggedSects.size(); ++i) SectFlags[i + 1].SectId = kFlaggedSects[i];
}

int32_t Tqo_FactionManager::IndexOfId(int16_t id) const {
    return places_.Find(id);
}

// Accepts -1, so the results of IndexOfId and AddFaction can be passed in unchecked. The table
// keeps ownership, and the pointer ends with RemoveFaction.
Tqo_Faction* Tqo_FactionManager::GetFaction(int32_t index) const {
    return index >= 0 && index < Top ? sects_[static_cast<size_t>(index)].get() : nullptr;
}

// Does not look for an existing record of the same id; FindOrAdd does that first. A full table
// gives -1 and is logged once only, however many sects follow.
int32_t Tqo_FactionManager::AddFaction(int16_t id) {
    const int32_t place = LowestHole(sects_, places_);
    if (place < 0) {
        if (!fullLogged_) LogWarning("sect table full: a sect was not added");
        fullLogged_ = true;
        return -1;
    }
    sects_[static_cast<size_t>(place)] = std::make_unique<Tqo_Faction>();
    sects_[static_cast<size_t>(place)]->Id = id;
    places_.Add(id, place);
    ++Count;
    Top = std::max(Top, place + 1);
    return place;
}

// Resets the record in place and files it under id 0. The place stays taken, so Count and Top do
// not change, unlike in RemoveFaction.
void Tqo_FactionManager::BlankFaction(int16_t id) {
    const int32_t place = IndexOfId(id);
    if (place < 0) return;
    *sects_[static_cast<size_t>(place)] = Tqo_Faction{};
    // The callback finds the next higher place that holds the same id, or -1, in case the id was
    // added more than once.
    places_.Remove(id, place, [this, id, place] {
        for (int32_t i = place + 1; i < Top; ++i)
            if (sects_[static_cast<size_t>(i)] && sects_[static_cast<size_t>(i)]->Id == id) return i;
        return -1;
    });
    places_.Add(0, place);
}

// The record is released before the index entry goes and before Top shrinks, because the shrinking
// loop recognises free places by their null pointer. With places 0, 1, 2 and 4 in use, removing 4
// brings Top from 5 to 3.
void Tqo_FactionManager::RemoveFaction(int16_t id) {
    const int32_t place = IndexOfId(id);
    if (place < 0) return;
    --Count;
    sects_[static_cast<size_t>(place)].reset();
    places_.Remove(id, place, [this, id, place] {
        for (int32_t i = place + 1; i < Top; ++i)
            if (sects_[static_cast<size_t>(i)] && sects_[static_cast<size_t>(i)]->Id == id) return i;
        return -1;
    });
    while (Top > 0 && !sects_[static_cast<size_t>(Top - 1)]) --Top;
    // Players must not keep pointing at a sect that is gone; without a player directory this step
    // is skipped.
    if (PlayerManager()) PlayerManager()->ClearFaction(0, static_cast<uint16_t>(id));
}

// Null comes back only when the id is new and the table is full.
Tqo_Faction* Tqo_FactionManager::FindOrAdd(int16_t id) {
    const int32_t held = IndexOfId(id);
    return GetFaction(held >= 0 ? held : AddFaction(id));
}

void Tqo_FactionManager::ReadSectRecord(PayloadReader& r) {
    // The record has a fixed size: 4 bytes head, 2 id, 1 name length, 8 name and 32 for eight rank
    // places. Taking all 47 at once leaves the outer reader at the next record even when this sect
    // finds no room.
    const ByteString bytes = r.Bytes(47);
    PayloadReader rec(bytes);
    const int32_t head = rec.Int32();
    const auto id = static_cast<int16_t>(rec.UInt16());
    // The name field always takes 8 bytes; the length byte only says how many count, and a larger
    // value is held to 8.
    const size_t length = std::min<size_t>(rec.Byte(), 8);
    const ByteString name = rec.Bytes(8).substr(0, length);
    std::array<int32_t, 8> places{};
    for (int32_t& p : places) p = rec.Int32();
    Tqo_Faction* sect = FindOrAdd(id);
    if (!sect) return;
    sect->Name = name.substr(0, 20);
    sect->HeadId = head;
    sect->RankPlaces = places;
}

bool Tqo_FactionManager::IsFactionHead(uint16_t sect, int32_t id) const {
    const Tqo_Faction* f = Find(static_cast<int16_t>(sect));
    // Id 0 is refused, so a sect whose head id is 0 has no head instead of matching an unset
    // character.
    return f != nullptr && id != 0 && f->HeadId == id;
}

bool Tqo_FactionManager::HoldsRank(uint16_t sect, int32_t id, int32_t rank) const {
    const Tqo_Faction* f = Find(static_cast<int16_t>(sect));
    if (f == nullptr || rank < 1 || rank > 4 || id == 0) return false;
    // Each rank owns two neighbouring places: rank 1 uses indexes 0 and 1, rank 3 uses 4 and 5.
    const size_t first = static_cast<size_t>(rank - 1) * 2;
    return f->RankPlaces[first] == id || f->RankPlaces[first + 1] == id;
}

// Rows of TitleHolders follow the order of kSectKinds, and the leader is the first place of the
// row. The position argument has no effect.
bool Tqo_FactionManager::IsListedLeader(uint16_t sect, int32_t id, int32_t /*position*/) const {
    const auto row = std::find(kSectKinds.begin(), kSectKinds.end(), sect);
    if (row == kSectKinds.end() || id == 0) return false;
    return TitleHolders[static_cast<size_t>(row - kSectKinds.begin())][0] == id;
}

void Tqo_FactionManager::ReadSectList(PayloadReader& r) {
    // Missing integers read as 0, as the shared message reader gives them.
    auto readInt = [&r] { return r.Remaining() >= 4 ? r.Int32() : 0; };
    const uint8_t n = r.Remaining() ? r.Byte() : 0;
    for (uint8_t e = 0; e < n && r.Remaining() >= 2; ++e) {
        const uint8_t kind = r.Byte(), k = r.Byte();
        // A kind above 100 is not a title list: one integer follows, and the message ends there.
        if (kind > 100) {
            if (PlayerManager()) PlayerManager()->SelfArtFirstId = readInt();
            return;
        }
        const auto row = std::find(kSectKinds.begin(), kSectKinds.end(), kind);
        // An unknown kind ends the reading; lists stored before it stay in force.
        if (row == kSectKinds.end()) return;
        auto& places = TitleHolders[static_cast<size_t>(row - kSectKinds.begin())];
        // More than seven ids are read and dropped.
        for (uint8_t i = 0; i < k; ++i) {
            const int32_t id = readInt();
            if (i < places.size()) places[i] = id;
        }
    }
}

namespace {
// Title lists by sect kind, places 1 to 7; a list of 14 holds the titles of female figures
// at places 8 to 14, a list of 7 serves both.
struct TitleList {
    // Titles points into the text tables and owns nothing, so those tables must outlive the list.
    uint16_t Kind;
    const std::string_view* Titles;
    size_t Count;
};
template <size_t N>
TitleList Titles(uint16_t kind, const TextArray<N>& titles) {
    // TitleText relies on these two sizes: it adds 7 for female figures only when the list has 14
    // entries, and other sizes fail to compile.
    static_assert(N == 7 || N == 14);
    return {kind, titles.items.data(), N};
}
const std::array<TitleList, 16> kTitleLists{
    Titles(10, SectRanksH), Titles(11, SectRanksI), Titles(12, SectRanksJ), Titles(13, SectRanksP),
    Titles(14, SectRanksO), Titles(15, SectRanksK), Titles(19, SectRanksL), Titles(21, SectRanksF),
    Titles(22, SectRanksG), Titles(23, SectRanksM), Titles(25, SectRanksA), Titles(26, SectRanksD),
    Titles(27, SectRanksN), Titles(32, SectRanksC), Titles(33, SectRanksE), Titles(36, SectRanksB),
};
}  // namespace

ByteString Tqo_FactionManager::TitleText(uint16_t kind, int32_t place, bool female) {
    if (place < 1 || place > 7) return {};
    for (const TitleList& list : kTitleLists) {
        if (list.Kind != kind) continue;
        // Place 3 reads index 2, or index 9 for a female figure with a list of 14.
        const auto i = static_cast<size_t>(place - 1) + (female && list.Count == 14 ? 7 : 0);
        return ByteString(list.Titles[i]);
    }
    return {};
}

// Rows are searched in the order of kSectKinds and the first match wins, so someone listed in two
// sects shows the title of the earlier row. Bit 0x80 of the figure byte selects the female titles.
ByteString Tqo_FactionManager::GetTitle(int32_t charId, uint8_t figure) const {
    if (charId == 0 || Context().StageFlags().IsTitleHidden(charId)) return {};
    for (size_t row = 0; row < kKinds; ++row)
        for (size_t place = 0; place < TitleHolders[row].size(); ++place)
            if (TitleHolders[row][place] == charId)
                return TitleText(kSectKinds[row], static_cast<int32_t>(place) + 1, (figure & 0x80) != 0);
    return {};
}

ByteString Tqo_FactionManager::NameOf(uint16_t id) const {
    const Tqo_Faction* sect = Find(static_cast<int16_t>(id));
    return sect ? sect->Name : ByteString();
}

// ---- gangs -------------------------------------------------------------------------

void Tqo_Organization::ReadRecord(PayloadReader& r) {
    for (size_t i = 0; i < Officers.size(); ++i) {
        Officers[i].Id = r.Int32();
        // The grade comes from the position alone: the first officer is grade 1, the next two
        // grade 2, the next four grade 3 and the rest grade 4.
        Officers[i].Grade = i == 0 ? 1 : i < 3 ? 2 : i < 7 ? 3 : 4;
    }
    Name = r.ShortString().substr(0, 20);
}

int32_t Tqo_OrgManager::IndexOfId(int16_t id) const {
    return places_.Find(id);
}

Tqo_Organization* Tqo_OrgManager::GetOrg(int32_t index) const {
    return index >= 0 && index < Top ? orgs_[static_cast<size_t>(index)].get() : nullptr;
}

// Adds without checking for the id, as AddFaction does, so callers that may already hold the gang
// go through FindOrAdd.
int32_t Tqo_OrgManager::AddGang(int16_t id) {
    const int32_t place = LowestHole(orgs_, places_);
    if (place < 0) {
        if (!fullLogged_) LogWarning("gang table full: a gang was not added");
        fullLogged_ = true;
        return -1;
    }
    orgs_[static_cast<size_t>(place)] = std::make_unique<Tqo_Organization>();
    orgs_[static_cast<size_t>(place)]->Id = id;
    places_.Add(id, place);
    ++Count;
    Top = std::max(Top, place + 1);
    return place;
}

Tqo_Organization* Tqo_OrgManager::FindOrAdd(int16_t id) {
    const int32_t held = IndexOfId(id);
    return GetOrg(held >= 0 ? held : AddGang(id));
}

// Follows the same order as RemoveFaction but leaves the player records untouched; their gang
// names change with the next RefreshGangNames.
void Tqo_OrgManager::RemoveGang(int16_t id) {
    const int32_t place = IndexOfId(id);
    if (place < 0) return;
    orgs_[static_cast<size_t>(place)].reset();
    places_.Remove(id, place, [this, id, place] {
        for (int32_t i = place + 1; i < Top; ++i)
            if (orgs_[static_cast<size_t>(i)] && orgs_[static_cast<size_t>(i)]->Id == id) return i;
        return -1;
    });
    --Count;
    while (Top > 0 && !orgs_[static_cast<size_t>(Top - 1)]) --Top;
}

// Gives the officer grade 1 to 4, or -1 for an unknown gang or a member without office. An own id
// of 0 never matches an empty officer place.
int32_t Tqo_OrgManager::GetOwnRank(int32_t ownId, uint16_t ownOrgId) const {
    const Tqo_Organization* org = Find(static_cast<int16_t>(ownOrgId));
    if (!org) return -1;
    for (const auto& officer : org->Officers)
        if (officer.Id == ownId && ownId != 0) return officer.Grade;
    return -1;
}

int32_t Tqo_OrgManager::RankedPlaces(uint16_t orgId, int32_t last) const {
    if (orgId == 0) return 0;
    int32_t j = 0;
    // Counting starts at 1 because place 0 holds the current headquarters number, not a gang. The
    // ids are stored signed, so the cast is needed: 40000 is kept as -25536 and compares equal
    // only after it.
    for (int32_t place = 1; place <= last && place < static_cast<int32_t>(OrgRanking.size()); ++place)
        if (static_cast<uint16_t>(OrgRanking[static_cast<size_t>(place)]) == orgId) ++j;
    return j;
}

ByteString Tqo_OrgManager::NameOf(uint16_t id) const {
    const Tqo_Organization* org = Find(static_cast<int16_t>(id));
    return org ? org->Name : ByteString();
}

void Tqo_OrgManager::ReadRanking(PayloadReader& r) {
    const uint8_t count = r.Byte();
    // The wide counter lets the loop end even for a count of 255. Ids beyond the table are still
    // read, which keeps the reader in position, and places past the count keep their old gang.
    for (size_t i = 1; i <= count; ++i) {
        const auto id = static_cast<int16_t>(r.UInt16());
        if (i < OrgRanking.size()) OrgRanking[i] = id;
    }
}

// Has to run after sect names change, because players hold the name themselves. Without a manager
// the names become empty.
void RefreshSectNames() {
    ForEachShownPlayer([](Tqo_Player& p) {
        p.SetFactionName(FactionManager() ? FactionManager()->NameOf(p.FactionId) : ByteString());
    });
}

void RefreshGangNames() {
    ForEachShownPlayer([](Tqo_Player& p) { p.SetOrgName(OrgManager() ? OrgManager()->NameOf(p.OrgId) : ByteString()); });
}

uint16_t HeadquartersOwner(int32_t n) {
    // Only places 1 to 9 are headquarters; 0 stands for no owner as well as for a number out of
    // range.
    if (OrgManager() == nullptr || n < 1 || n > 9) return 0;
    return static_cast<uint16_t>(OrgManager()->OrgRanking[static_cast<size_t>(n)]);
}

uint8_t CurrentHeadquartersNumber() {
    return OrgManager() != nullptr ? static_cast<uint8_t>(OrgManager()->OrgRanking[0] & 0xFF) : 0;
}

bool OwnGangHoldsHeadquarters(int32_t n) {
    const uint16_t owner = HeadquartersOwner(n);
    // The test for 0 comes first because a character without a gang would otherwise match a
    // headquarters that nobody holds.
    return owner != 0 && OwnRole() != nullptr && OwnRole()->GetOrgId() == owner;
}

}  // namespace qc
