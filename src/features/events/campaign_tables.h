// The cross-server campaign tables the stage controller keeps from start-up to shutdown:
// the rooms of the campaign lobby, the battle history, the organisation names and
// self-made arts of every home server, the campaign values of the characters in view,
// the own room and the input block of a server move. Zero at start.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/bytestring.h"
#include "kungfu/vy_kfmanager.h"

namespace qc {

class ByteReader;

struct CampaignSeat {
    int32_t PlayerId = 0;  // 0: empty
    uint8_t Camp = 0;      // 1 or 2
    uint8_t Confirmed = 0;
    uint8_t Closed = 0;  // 1: closed
};

// One room (campaign); the wire carries the same 153 bytes.
struct CampaignRoom {
    static constexpr size_t kBytes = 153;
    uint8_t First = 0;
    uint8_t Mode = 0;  // units: map size 0-2; +10: the state rule
    int32_t CreatorId = 0;  // the room id; 0: a free record
    ByteString CreatorServer;
    ByteString GameName;
    uint8_t PlayerCount = 0;
    uint8_t MaxPlayers = 0;
    std::array<CampaignSeat, 16> Seats{};

    static CampaignRoom Parse(ByteReader& r);
};

// One history record (59 bytes); the bytes the windows do not read are kept as they came.
struct CampaignHistoryRecord {
    static constexpr size_t kBytes = 59;
    ByteString Raw;  // empty: a free record
    int32_t First() const;
    ByteString Server() const;
    int32_t Rank() const;
    ByteString PlayerName() const;
    int32_t Wins() const;
    int32_t Losses() const;
    bool Empty() const { return Raw.size() < kBytes || First() == 0; }
};

// The campaign values of a character in view.
struct CampaignFighter {
    int32_t Wins = 0, Losses = 0, Rank = 0;
    uint16_t HomeServer = 0;
    ByteString ServerName;
};

struct CampaignTables {
    static constexpr int32_t kRooms = 500, kHistory = 1000, kServers = 200;
    static constexpr int32_t kOrgNames = 140, kFirstOrg = 101;
    static constexpr int32_t kArts = 2400, kFirstArt = 10001;
    std::vector<CampaignRoom> Rooms = std::vector<CampaignRoom>(kRooms);  // room n at n - 1
    std::vector<CampaignHistoryRecord> History = std::vector<CampaignHistoryRecord>(kHistory);
    // Per home server 1..200: organisation names 101..240 and self-made arts 10001..12400.
    std::unordered_map<int32_t, std::vector<ByteString>> OrgNames;
    std::unordered_map<int32_t, std::vector<ByteString>> Arts;
    // The same arts read into the catalogue's record, in id order (empty records left
    // out): what the catalogue names and draws for a character of that home server.
    std::unordered_map<int32_t, std::vector<TVy_KFManager::OwnArt>> OwnerArts;
    std::unordered_map<int32_t, CampaignFighter> Fighters;  // by character id
    uint16_t OwnRoom = 0;  // the own avatar's room number, 0: none
    int32_t ServerMoveValue = 0;
    ByteString ServerAddress;

    CampaignRoom* Room(int32_t number);  // null outside 1..500
    CampaignRoom* OwnRoomRecord() { return Room(OwnRoom); }
    // The number of the room with this id (not 0), 0 when none.
    int32_t RoomOfId(int32_t id) const;
    // The first free record's number, 0 when all are used.
    int32_t FreeRoom() const;
    const CampaignFighter* Fighter(int32_t id) const;
};

CampaignTables& Campaigns();

// A fixed string field: a length byte and `width` bytes; the text is the length's first
// bytes (at most the width).
ByteString ReadFixedString(ByteReader& r, size_t width);

}  // namespace qc
