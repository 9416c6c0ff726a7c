// The cross-server campaigns: the lobby's event messages and their tables, the campaign
// list and lobby, the rankings, the bounty hunter, the maze map's area places and the
// planned server move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/server_move.h"
#include "features/events/campaign_history.h"
#include "core/short_name.h"
#include "features/events/campaign_tables.h"
#include "features/events/campaign_windows.h"
#include "features/events/event_fixture.h"
#include "features/events/lottery_licence.h"
#include "features/events/maze_map.h"
#include "features/events/prize_hunter.h"
#include "ui/qo_editor.h"

namespace qc::test {
namespace {

// A fixed-width text field: a length byte, the text, then zeros, width + 1 bytes in all. "S1" at
// width 15 gives 2, 'S', '1' and 13 zeros. A text longer than the width would be cut while its
// length byte kept the full size, so callers stay within it.
ByteString Fixed(const ByteString& text, size_t width) {
    ByteString out = EvB(static_cast<int>(text.size())) + text;
    out.resize(width + 1, '\0');
    return out;
}

// One room of the list message, 39 bytes: id 4, server 16, game name 17, then the player count and
// the maximum.
ByteString ListRecord(int32_t id, const ByteString& server, const ByteString& game, int players, int max) {
    return EvI32(id) + Fixed(server, 15) + Fixed(game, 16) + EvB(players) + EvB(max);
}

// A whole room record; `seats` as (id, camp, confirmed, closed).
struct SeatBytes {
    int32_t id;
    int camp, confirmed, closed;
};
ByteString RoomRecord(int32_t id, int mode, std::vector<SeatBytes> seats) {
    ByteString out = EvB(0) + EvB(mode) + EvI32(id) + Fixed("S1", 15) + Fixed("game", 16) + EvB(1) + EvB(16);
    // The record has 16 seats whatever the caller gives: missing ones become empty, open seats in
    // camp 1, and any beyond 16 would be cut.
    seats.resize(16, SeatBytes{0, 1, 0, 0});
    for (const SeatBytes& s : seats) out += EvI32(s.id) + EvB(s.camp) + EvB(s.confirmed) + EvB(s.closed);
    return out;
}

// The fields take 51 bytes and zeros fill the record up to 59, so that the records of a list
// follow each other at a fixed distance. A `first` of 0 marks an empty record.
ByteString HistoryRecord(int32_t first, const ByteString& server, int32_t rank, const ByteString& name, int32_t wins,
                         int32_t losses) {
    ByteString out = EvI32(first) + EvI16(0) + Fixed(server, 15) + EvI32(rank) + Fixed(name, 16) + EvI32(wins) + EvI32(losses);
    out.resize(59, '\0');
    return out;
}

// Fixture for the campaign tests. Server messages go in through Send, and the tests then look at
// the shared tables, the windows, the logged notes and the captured replies. The tables and the
// move state outlive a test, so they are reset both before and after it.
class CampaignTest : public EventTest {
protected:
    CampaignTest() {
        RegisterLotteryLicenceHandlers(context.Messages());
        Reset();
    }
    ~CampaignTest() override {
        if (WCGSelParty() != nullptr) WCGSelParty()->Close();
        if (WCGForm() != nullptr) WCGForm()->Close();
        if (WCGHistoryForm() != nullptr) WCGHistoryForm()->Close();
        DestroyPrizeHunter();
        Reset();
    }
    // Both accessors return references to the shared state, so assigning a fresh value resets it
    // in place.
    static void Reset() {
        Campaigns() = CampaignTables{};
        ServerMove() = ServerMoveState{};
    }
    // Sends 50/57: a 16-bit count, then the records.
    void List(std::vector<ByteString> records) {
        ByteString p = EvB(57) + EvI16(static_cast<int64_t>(records.size()));
        for (const ByteString& r : records) p += r;
        Send(50, p);
    }
    // A creator id of 0 marks a free record.
    int32_t UsedRooms() const {
        int32_t n = 0;
        for (const CampaignRoom& r : Campaigns().Rooms) n += r.CreatorId != 0;
        return n;
    }
    // The own avatar (id 7) in a room it created (id 7) or another's (id 9), lobby open.
    void EnterRoom(int32_t creator, std::vector<SeatBytes> seats, int mode = 0) {
        // Tests call this repeatedly, so the avatar is made only once. The room is listed before
        // it is entered, and the capture is cleared last so that Sent() holds only what the test
        // itself causes.
        if (ManManager()->Find(7) == nullptr) MakeOwn(7, 15044, 100, 100).SetName("Own");
        List({ListRecord(creator, "S1", "game", 1, 16)});
        Send(50, EvB(47) + RoomRecord(creator, mode, std::move(seats)));
        capture.Clear();
    }
};

// A room sent again by the list updates its record: a second record of the same room would
// stay listed after the room's close, which clears only the first.
TEST_F(CampaignTest, TheRoomListUpdatesListedRoomsAndDropsNewOnesWhenFull) {
    List({ListRecord(11, "S1", "a", 1, 16), ListRecord(12, "S2", "b", 2, 16)});
    List({ListRecord(11, "S1", "a", 3, 16), ListRecord(12, "S2", "b", 2, 16)});
    EXPECT_EQ(UsedRooms(), 2);
    // RoomOfId gives a number counted from 1, with 0 for not found, and Room takes that number;
    // the Rooms array itself counts from 0.
    EXPECT_EQ(Campaigns().Room(Campaigns().RoomOfId(11))->PlayerCount, 3);
    // Fills the table with ids from 1000 up, none of them 99, so the next new room finds no free
    // record.
    for (int32_t i = 0; i < CampaignTables::kRooms; ++i) Campaigns().Rooms[static_cast<size_t>(i)].CreatorId = 1000 + i;
    List({ListRecord(99, "S9", "new", 1, 16)});
    EXPECT_EQ(Campaigns().RoomOfId(99), 0);
}

// A long list against a table with free records between used ones and an id held twice:
// each entry lands where a search of the table for its id, else for its first free record,
// puts it, also an id new to the table that comes twice, an id 0 and the entries after the
// table is full.
TEST_F(CampaignTest, ALongRoomListLandsEachEntryWhereTheTablesSearchesPutIt) {
    // Rooms 1, 4, 7 and so on get the ids 5001, 5004, 5007, which leaves free records between used
    // ones.
    for (int32_t n = 1; n <= CampaignTables::kRooms; n += 3) Campaigns().Room(n)->CreatorId = 5000 + n;
    Campaigns().Room(2)->CreatorId = 5001;  // room 1's id again
    CampaignTables expected = Campaigns();
    std::vector<ByteString> records;
    uint32_t seed = 7;
    for (int i = 0; i < 1600; ++i) {
        // A fixed seed gives the same list on every run; the unsigned arithmetic wraps by
        // definition.
        seed = seed * 1103515245u + 12345u;
        const uint32_t v = seed >> 8;
        // About one entry in nine has id 0. The other even values fall in 5000 to 5499, where some
        // match the ids set above, and the odd ones in 20000 to 20699, new to the table. Both
        // ranges are small enough for ids to repeat within 1600 entries.
        const int32_t id = v % 9 == 0   ? 0
                           : v % 2 == 0 ? 5000 + static_cast<int32_t>(v / 16 % 500)
                                        : 20000 + static_cast<int32_t>(v / 16 % 700);
        const ByteString server = "S" + std::to_string(i % 10), game = "g" + std::to_string(i);
        const int players = i % 250;
        records.push_back(ListRecord(id, server, game, players, 16));
        // The model does the plain searches on its own copy, one entry at a time, so a new id that
        // comes again finds the record its first entry took. With the table full the number stays
        // 0, Room gives null and the entry is dropped.
        int32_t number = expected.RoomOfId(id);
        if (number == 0) number = expected.FreeRoom();
        CampaignRoom* room = expected.Room(number);
        if (room == nullptr || id == 0) continue;
        room->CreatorId = id;
        room->CreatorServer = server;
        room->GameName = game;
        room->PlayerCount = static_cast<uint8_t>(players);
        room->MaxPlayers = 16;
    }
    List(records);
    EXPECT_EQ(UsedRooms(), CampaignTables::kRooms);
    for (int32_t n = 1; n <= CampaignTables::kRooms; ++n) {
        const CampaignRoom& got = *Campaigns().Room(n);
        const CampaignRoom& want = *expected.Room(n);
        ASSERT_EQ(got.CreatorId, want.CreatorId) << n;
        EXPECT_EQ(got.CreatorServer, want.CreatorServer) << n;
        EXPECT_EQ(got.GameName, want.GameName) << n;
        EXPECT_EQ(got.PlayerCount, want.PlayerCount) << n;
        EXPECT_EQ(got.MaxPlayers, want.MaxPlayers) << n;
    }
    EXPECT_EQ(Campaigns().Room(2)->GameName, expected.Room(2)->GameName);  // never listed: as it was
}

TEST_F(CampaignTest, EnteringARoomOpensTheLobbyAndHidesTheList) {
    OpenCampaignList();
    ASSERT_NE(WCGForm(), nullptr);
    // Creator and own avatar are both id 7, which makes the own player the host; the second seat
    // is sent as closed.
    EnterRoom(7, {{7, 1, 0, 0}, {0, 1, 0, 1}});
    ASSERT_NE(WCGSelParty(), nullptr);
    EXPECT_FALSE(WCGForm()->Visible);
    EXPECT_TRUE(WCGSelParty()->IsHost);
    EXPECT_EQ(WCGSelParty()->Seats[1].Closed, 1);
    EXPECT_EQ(WCGSelParty()->Seats[0].Name, ManManager()->Find(7)->GetName());
    // Without this, two empty names would satisfy the comparison above.
    EXPECT_FALSE(WCGSelParty()->Seats[0].Name.empty());
    // The own character leaving closes the lobby and shows the list again.
    Send(50, EvB(49) + EvI32(7) + EvB(1));
    EXPECT_EQ(Campaigns().OwnRoom, 0);
    EXPECT_TRUE(WCGForm()->Visible);
}

TEST_F(CampaignTest, AnExpelledPlayersSeatIsClosedOnlyByTheCreatorAndOnlyWhenOpen) {
    struct Case {
        int32_t creator;
        int closed;
        bool sends;
    };
    // Only the first case sends: the own player created the room and the seat is still open. In
    // the second the seat is already closed, and in the third player 9 is the creator.
    for (const Case c : {Case{7, 0, true}, Case{7, 1, false}, Case{9, 0, false}}) {
        EnterRoom(c.creator, {{c.creator, 1, 0, 0}, {0, 1, 0, 0}, {21, 1, 0, c.closed}});
        Send(50, EvB(52) + EvI32(21) + EvB(3));
        if (c.sends) {
            ASSERT_EQ(Sent().size(), 1u);
            EXPECT_EQ(Sent()[0], EvB(49) + EvB(36) + EvB(2) + EvB(3));
        } else {
            EXPECT_TRUE(Sent().empty()) << c.creator << " " << c.closed;
        }
        // The seat is emptied in all three cases, whether or not a message goes out.
        EXPECT_EQ(Campaigns().OwnRoomRecord()->Seats[2].PlayerId, 0);
        // Closes the room by its creator's id, so the next case enters from outside any room.
        Send(50, EvB(55) + EvI32(c.creator));
        EXPECT_EQ(Campaigns().OwnRoom, 0);
    }
}

TEST_F(CampaignTest, HistoryModesAndTheResultList) {
    // The two counts sit on either side of the limit: 199 records give mode 0, 200 give mode 1.
    for (const int n : {199, 200}) {
        ByteString p = EvB(59) + EvI16(n);
        for (int i = 0; i < n; ++i) p += HistoryRecord(i + 1, "Srv", i, "p", i, 0);
        Send(50, p);
        ASSERT_NE(WCGHistoryForm(), nullptr);
        EXPECT_EQ(WCGHistoryForm()->Mode, n > 199 ? 1 : 0) << n;
        if (n == 199) {
            EXPECT_EQ(WCGHistoryForm()->EntryCount, 100);
        }
    }
    // 150 records, some empty: the board numbers the first 100 filled ones.
    WCGHistoryForm()->Close();
    ByteString p = EvB(59) + EvI16(150);
    // Every third record is empty, which leaves exactly 100 filled ones among the 150. A board
    // that stopped after the first 100 records would show only 66. Record 0 is empty, so the first
    // row is p1, and its rank of 1 comes from the board's numbering, as the records carry rank 0.
    for (int i = 0; i < 150; ++i) p += HistoryRecord(i % 3 == 0 ? 0 : i, "Srv", 0, "p" + std::to_string(i), i, 0);
    Send(50, p);
    ASSERT_NE(WCGHistoryForm(), nullptr);
    EXPECT_EQ(WCGHistoryForm()->EntryCount, 100);
    EXPECT_EQ(WCGHistoryForm()->Rows[0].Rank, 1);
    EXPECT_EQ(WCGHistoryForm()->Rows[0].Text, "Srv  p1");
    // A result list shorter than its count reads only what is there.
    Send(50, EvB(68) + EvI16(3) + HistoryRecord(1, "A", 5, "x", 2, 1));
    EXPECT_EQ(WCGHistoryForm()->Mode, 2);
    EXPECT_EQ(WCGHistoryForm()->EntryCount, 1);
    // In the result list the rank is the record's own, 5, not a running number.
    EXPECT_EQ(WCGHistoryForm()->Rows[0].Rank, 5);
}

TEST_F(CampaignTest, LobbyChatLinesAndSkippedArtRecords) {
    // Speaker 400 has no player record here either, yet the line is shown, under the name GM.
    Send(50, EvB(62) + EvI32(400) + EvB(2) + "hi");
    ASSERT_EQ(log.chats.size(), 1u);
    EXPECT_EQ(log.chats[0].first, "<桌>GM:: hi");
    EXPECT_EQ(log.chats[0].second, 7);
    // Another speaker without a player record is dropped.
    Send(50, EvB(62) + EvI32(5000) + EvB(1) + "x");
    EXPECT_EQ(log.chats.size(), 1u);
    ByteString art10000 = EvI16(10000) + ByteString(22, 'a'), art10001 = EvI16(10001) + ByteString(22, 'b');
    Send(50, EvB(64) + EvI16(3) + EvI16(0) + art10000 + art10001);
    const std::vector<ByteString>& arts = Campaigns().Arts[3];
    ASSERT_EQ(arts.size(), 2400u);
    // Record 10000 is skipped and 10001 takes the first slot, stored whole with its two id bytes.
    // The loop below shows that the skipped record left nothing in another slot.
    EXPECT_EQ(arts[0], art10001);
    for (size_t i = 1; i < arts.size(); ++i) ASSERT_TRUE(arts[i].empty());
}

TEST_F(CampaignTest, TheListsRowsAndItsJoinChecks) {
    OpenCampaignList();
    TUvo_WCGForm& list = *WCGForm();
    // The clicks meet the join checks in turn: an empty list, no row chosen, a full room, and at
    // last a room that can be joined.
    list.JoinClick();
    EXPECT_EQ(log.notes.back(), "请创立新游戏...");
    std::vector<ByteString> rooms;
    // Room 0 has a bracketed suffix that the list drops, room 1 is full at 16 of 16, and the names
    // from room 1 on are too long for the column.
    for (int i = 0; i < 15; ++i) rooms.push_back(ListRecord(100 + i, i == 0 ? "Alpha(12)" : "ab长城伺服器", "g", i == 1 ? 16 : 2, 16));
    List(rooms);
    list.Refresh();
    EXPECT_EQ(list.EntryCount, 15);
    // 15 rooms are one more than the list shows at once.
    EXPECT_EQ(list.VisibleRows, 14);
    EXPECT_EQ(list.Entries[0].Server, "Alpha");
    // At two bytes a Chinese character this is 8 bytes; one more character would make 10.
    EXPECT_EQ(list.Entries[1].Server, "ab长城伺");  // at most 9 bytes, never half a character
    list.JoinClick();
    EXPECT_EQ(log.notes.back(), "请选择欲加入的战役");
    list.Selected = 1;
    list.JoinClick();
    EXPECT_EQ(log.notes.back(), "此战役上限人数已满");
    list.Selected = 2;
    list.JoinClick();
    // A single message shows that the three refused clicks sent nothing.
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], EvB(49) + EvB(33) + EvI32(102));
    // A sent request clears the choice, so another click would first need a row again.
    EXPECT_EQ(list.Selected, -1);
}

TEST_F(CampaignTest, ScrollingMapsTheThumbToTheTopRowAndBack) {
    struct Case {
        CampaignScroll scroll;
        int32_t rows, thumb, top;
    };
    // The scroll holds the visible rows and the thumb's top and bottom positions. With 20 rows and
    // 8 visible, 12 hidden rows spread over 120 pixels, so thumb 144, halfway down, gives row 6. A
    // part of a row is rounded down: with one hidden row, thumb 200 still gives row 0. When all
    // rows fit, the top stays 0 even with the thumb at the bottom.
    for (const Case c : {Case{{14, 42, 345}, 15, 42, 0}, Case{{14, 42, 345}, 15, 345, 1}, Case{{14, 42, 345}, 15, 200, 0},
                         Case{{8, 84, 204}, 20, 144, 6}, Case{{8, 84, 204}, 20, 204, 12}, Case{{8, 84, 204}, 8, 204, 0}}) {
        EXPECT_EQ(c.scroll.TopForThumb(c.rows, c.thumb, 0), c.top) << c.rows << " " << c.thumb;
    }
    EXPECT_EQ(CampaignScroll({14, 42, 345}).ThumbForTop(15, 1), 345);
    EXPECT_EQ(CampaignScroll({8, 84, 204}).ThumbForTop(20, 6), 144);
    // Fewer rows than fit keep the thumb at its top position.
    EXPECT_EQ(CampaignScroll({8, 84, 204}).ThumbForTop(5, 0), 84);
}

TEST_F(CampaignTest, TheHostsModeButtonsAndTheStartChecks) {
    struct Case {
        int mode, sizeSends, ruleSends;
    };
    // The mode's units digit is the map size, which goes 0, 1, 2 and back to 0; its tens digit is
    // the rule, which switches between 0 and 1. From 12 the size button therefore sends 10 and the
    // rule button 2.
    for (const Case c : {Case{0, 1, 10}, Case{1, 2, 11}, Case{2, 0, 12}, Case{12, 10, 2}}) {
        EnterRoom(7, {{7, 1, 0, 0}}, c.mode);
        WCGSelParty()->MapSizeClick();
        const TUvo_WCGSelParty& lobby = *WCGSelParty();
        WCGSelParty()->MouseDown(0, lobby.Left + 150, lobby.Top + 410);
        ASSERT_EQ(Sent().size(), 2u);
        EXPECT_EQ(Sent()[0], EvB(49) + EvB(38) + EvB(c.sizeSends)) << c.mode;
        // This value still builds on the entered mode: from 0 it is 10, not 11, because the size
        // click only asks the server and leaves the stored mode alone.
        EXPECT_EQ(Sent()[1], EvB(49) + EvB(38) + EvB(c.ruleSends)) << c.mode;
        Send(50, EvB(55) + EvI32(7));
    }
    // From here each step removes the reason for the previous refusal: camp two gets a player,
    // then camp one, then the last seat is confirmed, and only then does the start go out.
    EnterRoom(7, {{7, 0, 0, 0}});
    WCGSelParty()->StartClick();
    EXPECT_EQ(log.notes.back(), "《阵营二》尚未有玩家加入..");
    Campaigns().OwnRoomRecord()->Seats[0].Camp = 2;
    WCGSelParty()->StartClick();
    EXPECT_EQ(log.notes.back(), "《阵营一》尚未有玩家加入..");
    // Player 8 joins camp 1 already confirmed, so the refusal that follows is due to the host's
    // own seat: the host must confirm too.
    Campaigns().OwnRoomRecord()->Seats[1] = {8, 1, 1, 0};
    WCGSelParty()->StartClick();
    EXPECT_EQ(log.notes.back(), "尚有人未确认,无法开启战役");
    Campaigns().OwnRoomRecord()->Seats[0].Confirmed = 1;
    WCGSelParty()->StartClick();
    EXPECT_EQ(Sent().back(), EvB(49) + EvB(41));
    // The own confirm box (seat 1, left column).
    capture.Clear();
    WCGSelParty()->MouseDown(0, WCGSelParty()->Left + 30, WCGSelParty()->Top + 62);
    EXPECT_EQ(Sent().back(), EvB(49) + EvB(45) + EvB(1));
}

TEST_F(CampaignTest, ThePersonalRecordSearch) {
    CreateCampaignHistory();
    TUvo_WCGHistoryForm& w = *WCGHistoryForm();
    w.Mode = 1;
    // Rows and server list both hold shortened server names, and the search compares them in that
    // form.
    w.Rows = {{"Bob", ShortenName("AlphaOne"), 0, 4, 2}, {"Ann", ShortenName("BetaTwo"), 3, 1, 1}};
    w.Servers = {ShortenName("AlphaOne"), ShortenName("BetaTwo"), ""};
    w.SearchClick();
    EXPECT_EQ(log.notes.back(), "请选择伺服器");
    // Server 1 is BetaTwo, while Bob's row belongs to AlphaOne, so the later search by his name
    // fails until server 0 is chosen.
    w.Selected = 1;
    w.SearchClick();
    EXPECT_EQ(log.notes.back(), "请输入正确名称");
    w.NameEditor->SetText("Bob");
    w.SearchClick();
    EXPECT_EQ(w.SearchResult, -1);  // the name, under another server
    w.Selected = 0;
    w.SearchClick();
    EXPECT_EQ(w.SearchResult, 0);
    // A search that finds its row clears both the chosen server and the typed name.
    EXPECT_EQ(w.Selected, -1);
    EXPECT_TRUE(w.NameEditor->Text.empty());
    // Both sides shorten alike, on a character boundary.
    EXPECT_EQ(ShortenName("ab长城伺"), "ab长城");
    // The limit is 6 bytes. At two bytes a Chinese character this name has 7, and a cut at 6 would
    // split the last character, so it ends at 5.
    EXPECT_EQ(ShortenName("abc长城"), "abc长");
}

TEST_F(CampaignTest, TheBountyHuntersChecks) {
    role.Money = 500;
    EnsurePrizeHunter();
    // Any value but 0 here refuses the licence with a note; at 0 the request goes out as the
    // single byte 101.
    role.Attr56 = 1;
    PrizeHunterHandle()->RequestLicence();
    EXPECT_EQ(log.notes.back(), "您的PK值需为零");
    role.Attr56 = 0;
    PrizeHunterHandle()->RequestLicence();
    EXPECT_EQ(Sent().back(), EvB(101));
    struct Case {
        int32_t amount;
        const char* note;  // null: sent
    };
    PrizeHunterHandle()->TargetName = "abc";
    // The limits of the amount with 500 in hand: all of the money may be offered and 501 is
    // refused. 0 is still sent, while a negative amount is refused as not a proper number.
    for (const Case c : {Case{500, nullptr}, Case{501, "您的钱不够喔"}, Case{0, nullptr}, Case{-1, "请输入正确数字"}}) {
        capture.Clear();
        PrizeHunterHandle()->AmountEntered(true, c.amount);
        if (c.note == nullptr) {
            ASSERT_EQ(Sent().size(), 1u) << c.amount;
            // The name goes out behind its length byte, then the amount as 32 bits.
            EXPECT_EQ(Sent()[0], EvB(100) + EvB(3) + "abc" + EvI32(c.amount));
        } else {
            EXPECT_TRUE(Sent().empty()) << c.amount;
            EXPECT_EQ(log.notes.back(), c.note);
        }
    }
    // The licence answer frees the object.
    Send(116, EvB(3));
    EXPECT_EQ(PrizeHunterHandle(), nullptr);
}

TEST_F(CampaignTest, MazeAreasSitSixARow) {
    struct Case {
        int32_t n, x, y;
    };
    // Columns are 60 apart and rows 90, starting at (52, 30). Area 18 has index 17, so column 5
    // and row 2: x = 52 + 5 * 60 = 352, y = 30 + 2 * 90 = 210.
    for (const Case c : {Case{1, 52, 30}, Case{6, 352, 30}, Case{7, 52, 120}, Case{18, 352, 210}}) {
        EXPECT_EQ(MazeAreaPosition(c.n).x, c.x) << c.n;
        EXPECT_EQ(MazeAreaPosition(c.n).y, c.y) << c.n;
    }
}

TEST_F(CampaignTest, AServerMoveBlocksInputUntilItsEnd) {
    Send(50, EvB(67) + EvI32(5) + "127.0.0.2:extra-bytes");
    EXPECT_TRUE(ServerMove().Pending);
    EXPECT_TRUE(ServerMove().InputBlock);
    // The address keeps at most 15 bytes, the length of the longest dotted IPv4 address; the rest
    // of the message is ignored.
    EXPECT_EQ(ServerMove().Address, "127.0.0.2:extra");
    EXPECT_EQ(ServerMove().Value, 5);
    Send(50, EvB(69));
    EXPECT_FALSE(ServerMove().InputBlock);
}

}  // namespace
}  // namespace qc::test
