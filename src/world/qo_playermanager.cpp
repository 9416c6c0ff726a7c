/*
 * Keeps the directory of player records in a fixed array addressed by place, with an id-to-place
 * index beside it that changes on every add and removal. An id is first turned into a place, and
 * the record found there then reads its own fields from a message. Faction and organisation names
 * are not part of that record; they are looked up from the ids as these arrive. Titles and list
 * marks come by separate routes and touch only records that already exist. Work over the whole
 * directory walks the places below `Top` and has to step over holes.
 */
#include "world/children.h"
#include "world/qo_playermanager.h"

#include <algorithm>
#include <string>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/not_built.h"
#include "base/payload_reader.h"
#include "base/single_state.h"
#include "world/qo_manmanager.h"
#include "world/sect_gang_tables.h"
#include "world/world_utils.h"
#include "world/child_ids.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct WorldQoPlayermanagerInstances {
    Tqo_PlayerManager* PlayerManager = nullptr;
};

// Hands out the pointer itself by reference, so the same call serves to read, set and clear the
// directory of the context in use.
Tqo_PlayerManager*& PlayerManager() { return Instance<WorldQoPlayermanagerInstances>().PlayerManager; }

namespace {

// The limit counts bytes, not characters, so a cut can fall between the two bytes of a GBK
// character and leave a lone lead byte at the end.
ByteString CutTo(const ByteString& text, size_t capacity) { return text.substr(0, capacity); }

// Without a manager the name is empty, so a record can be read before the faction table exists.
// The name is not filled in later by itself.
ByteString FactionNameOf(uint16_t factionId) { return FactionManager() ? FactionManager()->NameOf(factionId) : ByteString(); }

ByteString OrgNameOf(uint16_t orgId) { return OrgManager() ? OrgManager()->NameOf(orgId) : ByteString(); }

}  // namespace

void Tqo_Player::SetName(const ByteString& text) { Name = CutTo(text, 16); }
void Tqo_Player::SetNickname(const ByteString& text) { Nickname = CutTo(text, 16); }
void Tqo_Player::SetFactionName(const ByteString& text) { FactionName = CutTo(text, 8); }
void Tqo_Player::SetFactionTitle(const ByteString& text) { FactionTitle = CutTo(text, 8); }
void Tqo_Player::SetOrgName(const ByteString& text) { OrgName = CutTo(text, 20); }

// Steps over two-byte characters as whole pairs, so A1 40 is replaced only where it really is one
// character. In the bytes B0 A1 40 the pair is B0 A1 and the 40 stands alone, so nothing changes.
// A name ending in half a character gives an empty result, not a partial one.
ByteString Tqo_Player::GetDisplayName() const {
    ByteString out = Name;
    size_t i = 0;
    while (i < out.size()) {
        if (static_cast<uint8_t>(out[i]) & 0x80) {
            if (i + 1 >= out.size()) return {};  // a lone lead byte at the end
            if (static_cast<uint8_t>(out[i]) == 0xA1 && static_cast<uint8_t>(out[i + 1]) == 0x40) {
                out[i + 1] = static_cast<char>(0xB7);
            }
            i += 2;
        } else {
            ++i;
        }
    }
    return out;
}

void Tqo_Player::ReadFromMessage(ByteString& text) {
    PayloadReader in(text);
    // What was consumed is removed from the text in every case.
    struct Consume {
        ByteString& text;
        PayloadReader& in;
        // Doing this in a destructor covers the exit by a range error as well, and the erase waits
        // until reading is over.
        ~Consume() { text.erase(0, in.Position()); }
    } consume{text, in};
    ReadFromMessage(in);
}

void Tqo_Player::ReadFromMessage(PayloadReader& in) {
    // Each field is stored as soon as it is read, so a record cut short keeps the fields
    // before the cut.
    SetName(in.ShortString());
    // Cut a second time after sanitising, so the 16-byte limit holds whatever length the sanitised
    // text has.
    SetName(SanitizeName(Name));
    SetNickname(in.ShortString());
    BaseFigure = in.Byte();
    ShownFigure = in.Byte();
    FactionId = in.UInt16();
    OrgId = in.UInt16();
    PartyId = in.Int16();
    // These two must follow the reads of the ids they depend on. `FactionTitle` is left alone
    // here; `ReadFactionTitles` supplies it.
    SetFactionName(FactionNameOf(FactionId));
    SetOrgName(OrgNameOf(OrgId));
}

int32_t Tqo_PlayerManager::IndexOfId(int32_t id) const { return places_.Find(id); }

// A linear search over the occupied places. Names need not be unique here: the lowest place with
// the name wins.
int32_t Tqo_PlayerManager::IndexOfName(const ByteString& name) const {
    const ByteString wanted = UpperAscii(name);
    for (int32_t i = 0; i < Top; ++i) {
        if (players_[i] && UpperAscii(players_[i]->Name) == wanted) return i;
    }
    return -1;
}

Tqo_Player* Tqo_PlayerManager::GetPlayer(int32_t index) const {
    if (index < 0 || index >= Top) return nullptr;
    return players_[index].get();
}

// Does not check whether the id is already present. With `Top` 5 and a hole at 2 the record goes
// to 2 and `Top` stays 5; without a hole it goes to 5 and `Top` becomes 6.
int32_t Tqo_PlayerManager::AddPlayer(int32_t id) {
    // The lowest free place below Top, else Top.
    int32_t place = places_.HolesFrom();
    while (place < Top && players_[place]) ++place;
    places_.TakenBelow(place);
    if (place >= kCapacity) {
        // The table's size is the game's; a full table refuses the new player.
        if (!fullLogged_) LogError("player directory full: player " + std::to_string(id) + " not added");
        // Never reset, so only the first refusal of this directory is logged.
        fullLogged_ = true;
        return -1;
    }
    players_[place] = std::make_unique<Tqo_Player>(id);
    places_.Add(id, place);
    ++Count;
    if (place == Top) ++Top;
    return place;
}

int32_t Tqo_PlayerManager::IndexOrAdd(int32_t id) {
    const int32_t i = IndexOfId(id);
    return i >= 0 ? i : AddPlayer(id);
}

void Tqo_PlayerManager::RemovePlayer(int32_t id) {
    const int32_t place = IndexOfId(id);
    if (place < 0) return;
    Context().MessageLog().AnnounceFriendOnline(id, 2);
    --Count;
    players_[place].reset();
    // The place is emptied before this call, so the search can only find another record with the
    // same id, which `AddPlayer` does not rule out.
    places_.Remove(id, place, [this, id] {
        for (int32_t i = 0; i < Top; ++i)
            if (players_[i] && players_[i]->Id == id) return i;
        return -1;
    });
    while (Top > 0 && !players_[Top - 1]) --Top;
    // The player's child companion and child record go with the player.
    if (const auto childId = ChildIdOf(id)) {
        if (ChildManager()) ChildManager()->RemoveChild(*childId);
        if (KidManager()) KidManager()->RemoveKid(*childId);
    }
}

// When the place holds no record nothing is read and `text` keeps its bytes. A caller walking
// through consecutive records has to have a valid place first, or its next read starts at the same
// record.
void Tqo_PlayerManager::ReadRecordAt(int32_t index, ByteString& text) {
    if (Tqo_Player* p = GetPlayer(index)) p->ReadFromMessage(text);
}

void Tqo_PlayerManager::ReadRecordAt(int32_t index, PayloadReader& in) {
    if (Tqo_Player* p = GetPlayer(index)) p->ReadFromMessage(in);
}

void Tqo_PlayerManager::ClearOrganisation(uint16_t orgId) {
    for (int32_t i = 0; i < Top; ++i) {
        if (players_[i] && players_[i]->OrgId == orgId) players_[i]->OrgId = 0;
    }
}

void Tqo_PlayerManager::ReplaceOrganisation(uint16_t oldId, uint16_t newId) {
    for (int32_t i = 0; i < Top; ++i) {
        if (players_[i] && players_[i]->OrgId == oldId) players_[i]->OrgId = newId;
    }
}

// The two arguments select independently and 0 switches either off. A player named by id is
// cleared whatever faction it is in; a faction id clears all its members.
void Tqo_PlayerManager::ClearFaction(int32_t playerId, uint16_t factionId) {
    auto clear = [](Tqo_Player& p) {
        p.FactionId = 0;
        p.FactionName.clear();
        p.FactionTitle.clear();
    };
    if (playerId != 0) {
        if (Tqo_Player* p = Find(playerId)) clear(*p);
    }
    if (factionId != 0) {
        for (int32_t i = 0; i < Top; ++i) {
            if (players_[i] && players_[i]->FactionId == factionId) clear(*players_[i]);
        }
    }
}

void Tqo_PlayerManager::ReadFactionTitles(const ByteString& text) {
    PayloadReader in(text);
    in.Skip(2);
    // Whole 13-byte records only: a shorter tail is ignored.
    while (in.Remaining() >= 13) {
        const int32_t id = in.Int32();
        ByteString block = in.Bytes(9);
        // Each record is a 4-byte id and a 9-byte block, whose first byte is the text length.
        // Capping it at 8 keeps the text inside the block: a length byte of 200 takes 8 bytes.
        // Records of unknown ids are still consumed, so the next one starts in the right position.
        const size_t len = std::min<size_t>(static_cast<uint8_t>(block[0]), 8);
        if (Tqo_Player* p = Find(id)) p->SetFactionTitle(block.substr(1, len));
    }
}

void Tqo_PlayerManager::MarkTitled(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
        if (Tqo_Player* p = Find(id)) p->Titled = 1;
        // A character in view starts its title effect whether its record is known or not.
        if (ManManager()) ManManager()->StartTitleEffect(id);
    }
}

void Tqo_PlayerManager::UnmarkTitled(const std::vector<int32_t>& ids) {
    for (int32_t id : ids) {
        if (Tqo_Player* p = Find(id)) p->Titled = 0;
        if (ManManager()) {
            // Stopping an effect takes a character's place while starting one takes its id, hence
            // the lookup here.
            const int32_t place = ManManager()->IndexOfId(id);
            if (place >= 0) ManManager()->StopTitleEffect(place);
        }
    }
}

void Tqo_PlayerManager::RefreshTitleMark(int32_t id) {
    const Tqo_Player* p = Find(id);
    if (p && p->Titled && ManManager()) ManManager()->StartTitleEffect(id);
}

// Both marks are recomputed for each record, so one whose id has left a list drops back to 0. A
// record added afterwards has marks of 0 until the next run.
void Tqo_PlayerManager::MarkListedPlayers() {
    auto listed = [](const std::vector<int32_t>& list, int32_t id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    for (int32_t i = 0; i < Top; ++i) {
        if (!players_[i]) continue;
        players_[i]->ListMarkA = listed(IdListA, players_[i]->Id) ? 1 : 0;
        players_[i]->ListMarkB = listed(IdListB, players_[i]->Id) ? 1 : 0;
    }
}

}  // namespace qc
