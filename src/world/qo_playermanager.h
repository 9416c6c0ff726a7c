// The player directory: one record for every player character the server described
// during the game stage (the own character, those around it, party, organisation and sect
// members, players named in lists). Records are looked up by id or by name; a visible
// character refers to its record by the player's id, never by pointer, so removing a
// record can never leave a dangling reference behind.
//
// Places follow the world model's place tables: `Count` records in `Top` places, a new
// record takes the lowest hole below `Top` or is appended, a removal leaves a hole and
// lowers `Top` past trailing holes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/bytestring.h"
#include "base/payload_reader.h"
#include "world/role_companions.h"
#include "world/id_places.h"

namespace qc {

class Tqo_Player {
public:
    explicit Tqo_Player(int32_t id) : Id(id) {}

    int32_t Id;
    ByteString Name;          // at most 16 bytes, sanitised when read from a message
    ByteString Nickname;      // at most 16 bytes
    uint16_t FactionId = 0;
    ByteString FactionName;   // at most 8 bytes
    ByteString FactionTitle;  // at most 8 bytes
    uint16_t OrgId = 0;
    ByteString OrgName;       // at most 20 bytes
    // The own character's attribute 75, kept here for the own avatar beside its sect and
    // gang (0 for every other player).
    uint16_t Attr75 = 0;
    int16_t PartyId = 0;
    uint8_t BaseFigure = 0;
    uint8_t ShownFigure = 0;
    uint32_t Value = 100;
    uint8_t Titled = 0;
    uint8_t HasChild = 0;
    uint8_t EventMark = 0;
    ByteString ServerTag;
    uint8_t ListMarkA = 0;
    uint8_t ListMarkB = 0;
    // The own avatar's record carries a copy of the active mercenary, whose level,
    // experience, qi and action mode the own character's setters keep.
    TRoleMercenary MercenaryBlock;

    const ByteString& GetName() const { return Name; }
    const ByteString& GetFactionName() const { return FactionName; }
    const ByteString& GetFactionTitle() const { return FactionTitle; }
    void SetName(const ByteString& text);
    void SetNickname(const ByteString& text);
    void SetFactionName(const ByteString& text);
    void SetFactionTitle(const ByteString& text);
    void SetOrgName(const ByteString& text);
    // The name for windows: every A1 40 pair shown as A1 B7.
    ByteString GetDisplayName() const;
    // Reads one player record from the front of `text` and removes what it read. A record
    // cut short raises a range error; the fields read before it stay stored.
    void ReadFromMessage(ByteString& text);
    // The same record read from `in`, which is left after it (a message of thousands of
    // records is read once, not moved up after each).
    void ReadFromMessage(PayloadReader& in);
};

class Tqo_PlayerManager {
public:
    static constexpr int32_t kCapacity = 2800;
    static constexpr int32_t kChildIdOffset = 30000000;

    int32_t Count = 0;
    int32_t Top = 0;
    ByteString CurrentServerTag;
    std::vector<int32_t> IdListA;
    std::vector<int32_t> IdListB;
    std::vector<int32_t> IdListCommon;
    uint8_t SavedFigure = 0;
    int32_t SelfArtFirstId = 0;
    int32_t MarkedTitleId = 0;
    int32_t WarGodId = 0;
    std::array<int32_t, 4> TitleIdsC{};
    std::array<int32_t, 3> TitleIds{};
    std::array<int32_t, 3> TitleIdsB{};
    // Indexed from 1 by the server-event handler: the city event NPCs' flags 1-6, then the
    // roaming event NPCs' 19 slots of 14 bytes from entry 7 (the last ends at entry 272).
    std::array<uint8_t, 273> EventFlags{};
    struct EventSlot {
        uint16_t a = 0;
        int32_t b = 0, c = 0, d = 0;
    };
    std::array<EventSlot, 2> EventSlots{};

    int32_t IndexOfId(int32_t id) const;
    // Names compare with Latin letters upper-cased; GBK bytes compare as they are.
    int32_t IndexOfName(const ByteString& name) const;
    // Null below 0, at or above Top, and for a hole.
    Tqo_Player* GetPlayer(int32_t index) const;
    // The record of `id`, or null.
    Tqo_Player* Find(int32_t id) const { return GetPlayer(IndexOfId(id)); }

    // Creates a record and returns its place; -1 (with one log line) when all 2,800 places
    // are taken. Callers look the id up first.
    int32_t AddPlayer(int32_t id);
    // The place of `id`'s record, added when there is none (-1 when the table is full).
    int32_t IndexOrAdd(int32_t id);
    void RemovePlayer(int32_t id);
    void ReadRecordAt(int32_t index, ByteString& text);
    void ReadRecordAt(int32_t index, PayloadReader& in);
    void ClearOrganisation(uint16_t orgId);
    void ReplaceOrganisation(uint16_t oldId, uint16_t newId);
    void ClearFaction(int32_t playerId, uint16_t factionId);
    void ReadFactionTitles(const ByteString& text);
    void MarkTitled(const std::vector<int32_t>& ids);
    void UnmarkTitled(const std::vector<int32_t>& ids);
    void RefreshTitleMark(int32_t id);
    // Every record's `ListMarkA` and `ListMarkB` say whether its id is in `IdListA` and
    // `IdListB` (run when either list arrives).
    void MarkListedPlayers();

private:
    std::array<std::unique_ptr<Tqo_Player>, kCapacity> players_{};
    // The places of the players by id (a player's id is set once, when it is added).
    IdPlaces<int32_t> places_;
    bool fullLogged_ = false;
};

// The one player directory; exists during the game stage only (null otherwise).
Tqo_PlayerManager*& PlayerManager();

}  // namespace qc
