/*
 * Applies the server's campaign events to the shared tables behind Campaigns() and then to
 * whichever windows are open. HandleCampaignEvent reads the fields and passes them on; seat events
 * act on the room named by OwnRoom, which EnterRoom sets and leaving or closing sets back to 0. A
 * room must already be in the table, from a room list or a creation event, before it can be
 * entered. The list window and the seat window may each be absent, so table changes are made
 * independently of them. Short payloads raise from the reader, and records applied before that
 * point stay.
 */
#include "features/events/campaign_lobby.h"

#include <string>
#include <unordered_map>

#include "base/gbk_cut.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "core/server_move.h"
#include "core/short_name.h"
#include "core/stage_text.h"
#include "features/events/campaign_history.h"
#include "features/events/campaign_tables.h"
#include "features/events/campaign_windows.h"
#include "net/out_message.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "ui/qo_cursor.h"
#include "windows/qo_controlform.h"
#include "windows/qo_noteform_skill_line.h"
#include "windows/qo_selecttalker.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"

namespace qc {
namespace {

// Speaker ids 1 to 400 are treated as game masters in chat. The second limit applies to the
// player's own id and decides whether a game master sees speaker ids before names.
constexpr int32_t kLobbyGmLast = 400, kLobbyOwnIdLimit = 1100;

void LobbyNote(const ByteString& text) { Context().MessageLog().AddNote(text, 0); }
int32_t LobbyOwnId() { return Context().OwnCharacter().OwnId(); }
// Gives null for id 0 and while there is no character manager, so callers need one test only.
Tqo_Man* InView(int32_t id) { return id != 0 && ManManager() != nullptr ? ManManager()->Find(id) : nullptr; }

// Seats are numbered 1 to 16 in the events and stored from 0, so seat 3 is Seats[2]. The result is
// null outside a room or for a number out of range, and callers then ignore the event.
CampaignSeat* OwnSeat(uint8_t seat) {
    CampaignRoom* room = Campaigns().OwnRoomRecord();
    if (room == nullptr || seat < 1 || seat > 16) return nullptr;
    return &room->Seats[seat - 1u];
}

// Closed flags live both in the room record and in the seat window; without a window there is
// nothing to copy to.
void CopyClosedFlags(const CampaignRoom& room) {
    if (WCGSelParty() == nullptr) return;
    for (size_t j = 0; j < room.Seats.size(); ++j) WCGSelParty()->Seats[j].Closed = room.Seats[j].Closed;
}

void ShowRefreshedList() {
    if (WCGForm() == nullptr) return;
    WCGForm()->SetVisible(true);
    WCGForm()->Refresh();
}

void RefreshShownList() {
    if (WCGForm() != nullptr && WCGForm()->Visible) WCGForm()->Refresh();
}

void EnterRoom(ByteReader& r) {
    // The whole record is parsed before the table is touched, so a cut payload raises without
    // leaving a half-written room.
    const CampaignRoom record = CampaignRoom::Parse(r);
    CampaignTables& t = Campaigns();
    // A creator id that is not listed gives 0 and the event is dropped. Otherwise the number is a
    // valid room, so the dereference below needs no null test.
    const int32_t number = t.RoomOfId(record.CreatorId);
    if (number == 0) return;
    t.OwnRoom = static_cast<uint16_t>(number);
    *t.Room(number) = record;
    CopyClosedFlags(record);
    if (WCGForm() != nullptr) WCGForm()->SetVisible(false);
    if (WCGSelParty() == nullptr) {
        if (GameCursor() != nullptr) GameCursor()->CancelAction();
        CreateCampaignLobby();
        // The first copy found no window to write to, so the new one gets its flags here, before
        // Open and LoadSeats.
        CopyClosedFlags(record);
    }
    WCGSelParty()->Open();
    WCGSelParty()->LoadSeats();
}

// The seat record is updated even when the character is not in view. The note and the window entry
// need that character's name, so they are skipped then.
void SeatTaken(int32_t id, uint8_t seat) {
    CampaignSeat* s = OwnSeat(seat);
    if (s == nullptr) return;
    s->PlayerId = id;
    s->Camp = 1;
    const Tqo_Man* man = InView(id);
    if (man == nullptr || WCGSelParty() == nullptr) return;
    LobbyNote(man->GetName() + "加入了此桌");
    TUvo_WCGSelParty::SeatEntry& e = WCGSelParty()->Seats[seat - 1u];
    e.Name = man->GetName();
    // Without stored values the entry shows zeros, and the server name comes from the character
    // itself.
    const CampaignFighter* f = Campaigns().Fighter(id);
    e.Wins = f != nullptr ? f->Wins : 0;
    e.Losses = f != nullptr ? f->Losses : 0;
    e.Rank = f != nullptr ? f->Rank : 0;
    e.Server = ShortenName(f != nullptr ? f->ServerName : man->ServerName);
}

// OwnRoom is cleared before the list is shown, so the refresh already sees the player outside any
// room.
void LeaveOwnRoom() {
    if (WCGSelParty() != nullptr) WCGSelParty()->Close();
    Campaigns().OwnRoom = 0;
    ShowRefreshedList();
}

// 49 (left) and 52 (expelled).
void SeatLeft(int32_t id, uint8_t seat, const char* note) {
    CampaignSeat* s = OwnSeat(seat);
    if (s == nullptr) return;
    s->PlayerId = 0;
    s->Camp = 1;
    s->Confirmed = 0;
    if (WCGSelParty() != nullptr) {
        TUvo_WCGSelParty::SeatEntry& e = WCGSelParty()->Seats[seat - 1u];
        // The note takes the name from the window entry, so it must come before the entry is
        // reset.
        LobbyNote(e.Name + note);
        // The closed flag belongs to the seat, not to the player who left, and is carried over the
        // reset.
        const uint8_t closed = e.Closed;
        e = TUvo_WCGSelParty::SeatEntry{};
        e.Closed = closed;
    }
    // When the player is the one who left, the room is given up too. An own id of 0 never counts
    // as a match.
    if (id == LobbyOwnId() && id != 0) LeaveOwnRoom();
}

void SeatExpelled(int32_t id, uint8_t seat) {
    const CampaignRoom* room = Campaigns().OwnRoomRecord();
    // Both conditions are read before SeatLeft, which may close the seat window and set OwnRoom to
    // 0 when the player's own id is expelled.
    const bool ownCreation = room != nullptr && room->CreatorId == LobbyOwnId() && room->CreatorId != 0;
    const bool shownOpen = WCGSelParty() != nullptr && seat >= 1 && seat <= 16 && WCGSelParty()->Seats[seat - 1u].Closed == 0;
    SeatLeft(id, seat, "已被逐出此桌");
    // The creator closes the freed seat.
    if (ownCreation && shownOpen && MsgSender() != nullptr) OutMessage(49, 36).Byte(2).Byte(seat).Queue(*MsgSender());
}

// Result 2 only shows a failure note, 1 adds the room, and any other value is ignored. The creator
// must be in view, because the server name in the record comes from that character. This lists the
// room but does not enter it.
void RoomCreated(ByteReader& r) {
    const int32_t creator = r.Int32();
    const uint8_t result = r.Byte();
    const ByteString name = r.Rest();
    if (result == 2) return LobbyNote("创立游戏失败...");
    if (result != 1) return;
    const Tqo_Man* man = InView(creator);
    if (man == nullptr) return;
    CampaignTables& t = Campaigns();
    // A full table gives room number 0, for which Room returns null, and the new room is dropped.
    CampaignRoom* room = t.Room(t.FreeRoom());
    if (room == nullptr) return;
    *room = CampaignRoom{};
    room->CreatorId = creator;
    // The cuts to 16 bytes here and 15 for the server match the field widths that
    // CampaignRoom::Parse reads.
    room->GameName = CutGbk(name, 16);
    room->MaxPlayers = 16;
    room->PlayerCount = 1;
    room->CreatorServer = CutGbk(man->ServerName, 15);
    room->Seats[0].PlayerId = creator;
    room->Seats[0].Camp = 1;
    RefreshShownList();
}

void RoomClosed(int32_t id) {
    CampaignTables& t = Campaigns();
    const int32_t number = t.RoomOfId(id);
    if (number == 0) return;
    CampaignRoom& room = *t.Room(number);
    if (number == t.OwnRoom) {
        // The creator is looked up and named while the record still holds the id; clearing the
        // record sets it to 0, which also marks the slot as free.
        const Tqo_Man* creator = InView(room.CreatorId);
        LobbyNote(creator != nullptr ? room.CreatorServer + "-" + creator->GetName() + "关闭了此桌或战役已开始"
                                     : ByteString("此战役已关闭"));
        if (WCGSelParty() != nullptr) WCGSelParty()->Close();
        room = CampaignRoom{};
        t.OwnRoom = 0;
        ShowRefreshedList();
        return;
    }
    room = CampaignRoom{};
}

// The room list updates the record of a room already listed: sent twice it fills one
// record per room, not two.
// A list may hold 1,680 entries against 500 rooms: the rooms' ids are looked up in an index
// made once a list (the first room of an id, as RoomOfId finds it), and the search for a
// free room goes on from the last one taken, as nothing frees a room while it is read.
void RoomList(ByteReader& r) {
    const uint16_t count = r.UInt16();
    CampaignTables& t = Campaigns();
    std::unordered_map<int32_t, int32_t> numbers;
    // Runs downwards so that the lowest room wins: with id 77 in rooms 3 and 9, 9 is stored first
    // and then replaced by 3.
    for (int32_t n = CampaignTables::kRooms; n >= 1; --n)
        if (const int32_t id = t.Room(n)->CreatorId; id != 0) numbers[id] = n;
    int32_t freeFrom = 1;
    // Does not step past the room it returns. The next call moves on because the caller has by
    // then written a non-zero CreatorId there.
    const auto freeRoom = [&t, &freeFrom] {
        for (; freeFrom <= CampaignTables::kRooms; ++freeFrom)
            if (t.Room(freeFrom)->CreatorId == 0) return freeFrom;
        return 0;
    };
    for (uint16_t i = 0; i < count; ++i) {
        // All fields are read before the id is checked, so a skipped entry still uses up its bytes
        // and the next one starts in the right place.
        const int32_t id = r.Int32();
        const ByteString server = ReadFixedString(r, 15);
        const ByteString game = ReadFixedString(r, 16);
        const uint8_t players = r.Byte();
        const uint8_t max = r.Byte();
        if (id == 0) continue;  // no room has id 0
        const auto known = numbers.find(id);
        const int32_t number = known != numbers.end() ? known->second : freeRoom();
        CampaignRoom* room = t.Room(number);
        if (room == nullptr) continue;  // a full table drops new rooms
        // Adding the new id makes a second entry for it in the same list update this room instead
        // of taking another.
        if (known == numbers.end()) numbers.emplace(id, number);
        room->CreatorId = id;
        room->CreatorServer = server;
        room->GameName = game;
        room->PlayerCount = players;
        room->MaxPlayers = max;
    }
}

// Reads two layouts. The full one has a 16-bit count and 34-byte records with a 32-bit rank, home
// server and server name; the short one has no count and 14-byte records with a 16-bit rank, read
// to the end of the payload.
void FighterValues(ByteReader& r, bool full) {
    const uint16_t count = full ? r.UInt16() : 0;
    if (full && count == 0) throw RangeError("campaign values without records");
    const auto one = [&] {
        const int32_t id = r.Int32();
        const int32_t wins = r.Int32(), losses = r.Int32();
        const int32_t rank = full ? r.Int32() : r.UInt16();
        uint16_t home = 0;
        ByteString server;
        if (full) {
            home = r.UInt16();
            server = ReadFixedString(r, 15);
        }
        Tqo_Man* man = InView(id);
        // Values are kept only for characters in view. The test follows the reads, so an unknown
        // id does not shift the records after it.
        if (man == nullptr) return;
        CampaignFighter& f = Campaigns().Fighters[id];
        f.Wins = wins;
        f.Losses = losses;
        f.Rank = rank;
        // The short form leaves the stored home server and server name alone.
        if (!full) return;
        // A home number out of range keeps the previous one, while the server name below is still
        // replaced.
        if (home >= 1 && home <= CampaignTables::kServers) {
            f.HomeServer = home;
            man->ServerNo = home;
        }
        f.ServerName = server;
        man->ServerName = server;
    };
    if (full)
        for (uint16_t i = 0; i < count; ++i) one();
    else
        while (!r.AtEnd()) one();  // a cut record raises after the ones before it
}

void ReadHistory(ByteReader& r) {
    const uint16_t count = r.UInt16();
    if (count > CampaignTables::kHistory) throw RangeError("history above 1000 records");
    CampaignTables& t = Campaigns();
    // Every slot is emptied first, so a shorter history leaves no old records behind its last one.
    for (CampaignHistoryRecord& rec : t.History) rec.Raw.clear();
    for (uint16_t i = 0; i < count; ++i) t.History[i].Raw = r.Bytes(CampaignHistoryRecord::kBytes);
    // 200 records or more open the query page; 199 or fewer open the board with its first 100. The
    // limit of 1000 has no effect in mode 1.
    if (count > 199) CreateCampaignHistory().ShowTable(1, 1000);
    else CreateCampaignHistory().ShowTable(0, 100);
}

void ResultList(ByteReader& r) {
    const uint16_t count = r.UInt16();
    CreateCampaignHistory().ShowRecords(count, r.Rest());
}

// Reads the header shared by names and arts. The second 16-bit value is read only to reach what
// follows, and a bad number raises before a table entry is made for it.
int32_t HomeServer(ByteReader& r) {
    const uint16_t home = r.UInt16();
    r.UInt16();
    if (home < 1 || home > CampaignTables::kServers) throw RangeError("home server outside 1..200");
    return home;
}

void OrganisationNames(ByteReader& r) {
    std::vector<ByteString>& names = Campaigns().OrgNames[HomeServer(r)];
    // From id 101 on; the names past the last one sent stay as they were.
    names.resize(CampaignTables::kOrgNames);
    for (size_t i = 0; r.Remaining() > 0; ++i) {
        // Checked before the write: a 241st name raises, and the 240 before it stay stored.
        if (i >= names.size()) throw RangeError("organisation name past 240");
        names[i] = ReadFixedString(r, 8);
    }
}

// One 24-byte self-made art record: id, kind, a stored byte, the four component codes, the
// sound number and the name (a length byte and 14 bytes).
TVy_KFManager::OwnArt ReadSelfMadeArt(const ByteString& rec) {
    ByteReader r(rec);
    TVy_KFManager::OwnArt a;
    a.ArtId = r.UInt16();
    a.A = r.Byte();
    a.B = r.Byte();
    a.C = r.Bytes(4);
    a.D = r.Byte();
    a.Name = ReadFixedString(r, 14);
    return a;
}

// Raw records are kept by id, so a repeated id replaces the earlier one and arts from previous
// events remain. The decoded list is then rebuilt from all of them in id order. If a record raises
// in the loop, the decoded list is left as it was.
void SelfMadeArts(ByteReader& r) {
    const int32_t home = HomeServer(r);
    std::vector<ByteString>& arts = Campaigns().Arts[home];
    arts.resize(CampaignTables::kArts);
    while (r.Remaining() > 0) {
        const ByteString rec = r.Bytes(24);
        const uint16_t id = LoadLE16(rec.data());
        if (id <= 10000) continue;
        if (id >= CampaignTables::kFirstArt + CampaignTables::kArts) throw RangeError("self-made art past 12400");
        arts[static_cast<size_t>(id - CampaignTables::kFirstArt)] = rec;
    }
    std::vector<TVy_KFManager::OwnArt>& read = Campaigns().OwnerArts[home];
    read.clear();
    for (const ByteString& rec : arts)
        if (!rec.empty()) read.push_back(ReadSelfMadeArt(rec));
}

// The catalogue's look-up of another character's self-made arts: owner slot n is home
// server n.
class CampaignOwnerArts final : public OwnerArtsLinks {
public:
    const std::vector<TVy_KFManager::OwnArt>* ArtsOf(int32_t owner) override {
        const auto& all = Campaigns().OwnerArts;
        // Uses find rather than the index operator, so asking for an owner without arts adds no
        // empty entry. The pointer refers to the table's own list, which SelfMadeArts rewrites in
        // place.
        const auto found = all.find(owner);
        return found != all.end() ? &found->second : nullptr;
    }
};

bool LobbyBlocked(int32_t id) {
    if (GameSet() == nullptr) return false;
    // The block list holds ids as text and the match is exact: speaker 123 matches "123" but not
    // "0123".
    const ByteString text = std::to_string(id);
    for (const ByteString& blocked : GameSet()->BlockIds)
        if (blocked == text) return true;
    return false;
}

void LobbyChat(ByteReader& r) {
    const int32_t speaker = r.Int32();
    const uint8_t channel = r.Byte();
    const ByteString text = r.Rest();
    const int32_t own = LobbyOwnId();
    // The player's own lines coming back from the server are dropped here.
    if (speaker == own && own != 0) return;
    // Game masters are named from their id and skip both the player look-up and the block list.
    // Any other speaker must be a known player who is not blocked.
    const bool gm = speaker >= 1 && speaker <= kLobbyGmLast;
    ByteString name;
    if (gm) {
        name = "GM" + std::to_string(speaker);
    } else {
        const Tqo_Player* p = PlayerManager() != nullptr ? PlayerManager()->Find(speaker) : nullptr;
        if (p == nullptr || LobbyBlocked(speaker)) return;
        name = p->GetDisplayName();
    }
    name = MarkHiddenCharacters(name);
    ByteString label;
    // A game master with an own id of at most 1100 sees the speaker's id first: speaker 2345 named
    // Lin becomes "2345 Lin".
    if (Context().OwnCharacter().IsGameMaster()) label = own <= kLobbyOwnIdLimit ? std::to_string(speaker) + " " + name : name;
    const ByteString clean = Tqo_ControlForm::RemoveDirtyWords(text, CampaignUpper(text));
    const Tqo_Man* man = InView(speaker);
    const ByteString server = man != nullptr ? ShortenName(man->ServerName) : ByteString();
    static const char* const kTags[] = {"<全>", "<桌>", "<队>", "<密>"};
    static const uint8_t kKinds[] = {1, 7, 5, 3};
    ByteString line;
    uint8_t kind = 1;
    // The channel is checked because it indexes both tables from 1: channel 3 takes the third tag
    // and kind 5. Channel 4 also adds the speaker to the recent talkers.
    if (channel >= 1 && channel <= 4) {
        const ByteString tag = kTags[channel - 1];
        line = gm ? tag + "GM:" + label + ": " + clean : tag + server + " " + label + ": " + clean;
        kind = kKinds[channel - 1];
        if (channel == 4 && TalkerPop() != nullptr) TalkerPop()->AddRecentTalker(speaker, name);
    }
    Context().MessageLog().AddChatLineFrom(line, kind, true, speaker);
}

void MoveToOtherServer(ByteReader& r) {
    CampaignTables& t = Campaigns();
    t.ServerMoveValue = r.Int32();
    t.ServerAddress = CutGbk(r.Rest(), 15);
    // The address and the flags are set before the link is cut, so the main loop finds the target
    // ready once it sees the link down. Input stays blocked until event 69 clears it.
    ServerMoveState& move = ServerMove();
    move.Value = t.ServerMoveValue;
    move.Address = t.ServerAddress;
    move.InputBlock = true;
    move.Pending = true;
    // The main loop connects to the new address once the link is down.
    if (Commute() != nullptr) {
        Commute()->Disconnect();
        Commute()->ConnectedFlag = 0;
    }
}

}  // namespace

// This range must cover the cases in HandleCampaignEvent; a code added there needs it widened.
bool IsCampaignEvent(uint8_t sub) { return sub >= 47 && sub <= 69; }

void HandleCampaignEvent(uint8_t sub, ByteReader& r) {
    switch (sub) {
        case 47: EnterRoom(r); break;
        case 48: {
            // The id is read in its own statement because C++ does not fix the order in which
            // arguments are evaluated, and two reads in one call could swap the fields.
            const int32_t id = r.Int32();
            SeatTaken(id, r.Byte());
            break;
        }
        case 49: {
            const int32_t id = r.Int32();
            SeatLeft(id, r.Byte(), "已离开此桌");
            break;
        }
        case 50: {
            // The id is not used, but it must be read to reach the seat byte.
            r.Int32();
            const uint8_t seat = r.Byte();
            const uint8_t camp = r.Byte();
            if (CampaignSeat* s = OwnSeat(seat)) s->Camp = camp;
            break;
        }
        case 51: {
            const uint8_t seat = r.Byte();
            const uint8_t value = r.Byte();
            // Value 2 closes the seat and 1 opens it; anything else changes nothing.
            if (value != 1 && value != 2) break;
            if (CampaignSeat* s = OwnSeat(seat)) s->Closed = value == 2 ? 1 : 0;
            if (WCGSelParty() != nullptr && seat >= 1 && seat <= 16) WCGSelParty()->Seats[seat - 1u].Closed = value == 2 ? 1 : 0;
            break;
        }
        case 52: {
            const int32_t id = r.Int32();
            SeatExpelled(id, r.Byte());
            break;
        }
        case 53: {
            const uint8_t mode = r.Byte();
            if (CampaignRoom* room = Campaigns().OwnRoomRecord()) room->Mode = mode;
            if (WCGSelParty() != nullptr) WCGSelParty()->ModeCopy = mode;
            break;
        }
        case 54: RoomCreated(r); break;
        case 55: RoomClosed(r.Int32()); break;
        case 56: FighterValues(r, true); break;
        case 57: RoomList(r); break;
        case 58: FighterValues(r, false); break;
        case 59: ReadHistory(r); break;
        case 60:
        case 61: {
            r.Int32();
            // The seat byte is read even when no room is entered; 60 confirms the seat and 61
            // takes it back.
            if (CampaignSeat* s = OwnSeat(r.Byte())) s->Confirmed = sub == 60 ? 1 : 0;
            break;
        }
        case 62: LobbyChat(r); break;
        case 63: OrganisationNames(r); break;
        case 64: SelfMadeArts(r); break;
        case 65: {
            const int32_t id = r.Int32();
            const uint8_t players = r.Byte();
            const uint8_t max = r.Byte();
            // An unlisted id gives room number 0 and so a null room, which skips the update.
            if (CampaignRoom* room = Campaigns().Room(Campaigns().RoomOfId(id))) {
                room->PlayerCount = players;
                room->MaxPlayers = max;
                RefreshShownList();
            }
            break;
        }
        case 66:
            if (Commute() != nullptr) Commute()->CrossServerLink = 1;
            AdvancedSkillSlot().Get().ClearState();
            break;
        case 67: MoveToOtherServer(r); break;
        case 68: ResultList(r); break;
        case 69: ServerMove().InputBlock = false; break;
        default: break;
    }
}

void InstallCampaignOwnerArts() {
    // The link holds no state of its own: one serves every context.
    static CampaignOwnerArts links;
    OwnerArtsSlot().Set(&links);
}

}  // namespace qc
