/*
 * Holds the shared campaign tables and turns wire bytes into their records. Room numbers run from
 * 1, with 0 meaning none, and a CreatorId of 0 marks a free room. History records stay as raw
 * bytes and are decoded at each access.
 */
#include "features/events/campaign_tables.h"

#include <algorithm>
#include <string_view>

#include "base/byte_io.h"
#include "base/single_state.h"

namespace qc {
namespace {

struct EventsCampaignInstances {
    CampaignTables Tables;
};

// A record too short for the field gives 0 instead of reading past its end.
int32_t HistoryInt(const ByteString& raw, size_t at) {
    if (raw.size() < at + 4) return 0;
    return static_cast<int32_t>(LoadLE32(raw.data() + at));
}

ByteString HistoryText(const ByteString& raw, size_t at, size_t width) {
    if (raw.size() < at + 1 + width) return {};
    const size_t n = std::min<size_t>(static_cast<uint8_t>(raw[at]), width);
    return raw.substr(at + 1, n);
}

}  // namespace

CampaignTables& Campaigns() { return Instance<EventsCampaignInstances>().Tables; }

// Always uses up the length byte and the full width, so the next field stays aligned: width 8 with
// length 3 reads 9 bytes and returns 3, while length 200 is cut to 8.
ByteString ReadFixedString(ByteReader& r, size_t width) {
    const uint8_t n = r.Byte();
    const std::string_view bytes = r.BytesView(width);
    return ByteString(bytes.substr(0, std::min<size_t>(n, width)));
}

CampaignRoom CampaignRoom::Parse(ByteReader& r) {
    CampaignRoom room;
    room.First = r.Byte();
    room.Mode = r.Byte();
    room.CreatorId = r.Int32();
    room.CreatorServer = ReadFixedString(r, 15);
    room.GameName = ReadFixedString(r, 16);
    room.PlayerCount = r.Byte();
    room.MaxPlayers = r.Byte();
    // Each seat takes 7 bytes, a 4-byte id and three single bytes, in this order.
    for (CampaignSeat& s : room.Seats) {
        s.PlayerId = r.Int32();
        s.Camp = r.Byte();
        s.Confirmed = r.Byte();
        s.Closed = r.Byte();
    }
    return room;
}

int32_t CampaignHistoryRecord::First() const { return HistoryInt(Raw, 0); }
// Text fields start with a length byte, so this one fills bytes 6 to 21 and the rank follows at
// 22.
ByteString CampaignHistoryRecord::Server() const { return HistoryText(Raw, 6, 15); }
int32_t CampaignHistoryRecord::Rank() const { return HistoryInt(Raw, 22); }
ByteString CampaignHistoryRecord::PlayerName() const { return HistoryText(Raw, 26, 16); }
int32_t CampaignHistoryRecord::Wins() const { return HistoryInt(Raw, 43); }
int32_t CampaignHistoryRecord::Losses() const { return HistoryInt(Raw, 47); }

CampaignRoom* CampaignTables::Room(int32_t number) {
    if (number < 1 || number > kRooms) return nullptr;
    return &Rooms[static_cast<size_t>(number - 1)];
}

int32_t CampaignTables::RoomOfId(int32_t id) const {
    // Without this test, id 0 would match the first free room.
    if (id == 0) return 0;
    for (size_t i = 0; i < Rooms.size(); ++i)
        if (Rooms[i].CreatorId == id) return static_cast<int32_t>(i + 1);
    return 0;
}

int32_t CampaignTables::FreeRoom() const {
    for (size_t i = 0; i < Rooms.size(); ++i)
        if (Rooms[i].CreatorId == 0) return static_cast<int32_t>(i + 1);
    return 0;
}

const CampaignFighter* CampaignTables::Fighter(int32_t id) const {
    const auto it = Fighters.find(id);
    return it == Fighters.end() ? nullptr : &it->second;
}

}  // namespace qc
