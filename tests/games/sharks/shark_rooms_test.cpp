// The race list and the race room through the client's own wiring: code-172 messages go
// through the registry to the windows, answers through the real prompt and choice window,
// and what the windows send is caught before the socket.
#include "games/sharks/shark_fixture.h"

#include <set>

namespace qc::test {
namespace {

using SharkRoomsTest = SharkWiresTest;

TEST_F(SharkRoomsTest, TheListKeepsFiveWholeRoomsAndUpdatesKeepEveryLiveRoomInItsOwnSlot) {
    // Seven announced, six whole records and a cut one: five slots.
    ByteString list = U16(7);
    for (uint16_t t = 1; t <= 6; ++t) list += SharkRoomBytes(t <= 5 ? t : 1, 0, t == 2 ? kSharkAnn : 999, 1, 3, 1, 500);
    Msg(23, list + ByteString(5, '\x01'));
    ASSERT_NE(Lix_SharkRaceMenu(), nullptr);
    EXPECT_TRUE(List().Visible);
    EXPECT_EQ(List().RoomCount, 5);
    EXPECT_EQ(Row(2), (std::vector<ByteString>{"二", "Ann", "沧岚币500", "1/3"}));
    EXPECT_EQ(List().Lines[2][1].TextOffset, (16 - 24) / 2);
    EXPECT_EQ(List().Lines[2][2].TextOffset, (-8 * 9) / 2);
    EXPECT_EQ(Row(1)[1], "无");  // a host not in the player list
    // A cut list: only whole records count.
    Msg(23, U16(3) + SharkRoomBytes(1, 0, kSharkAnn, 1, 2, 0, 0) + SharkRoomBytes(3, 0, kSharkBob, 1, 2, 0, 0) + "xx");
    EXPECT_EQ(List().RoomCount, 2);
    EXPECT_EQ(Row(3), (std::vector<ByteString>{"三", "Bob", "无", "1/2"}));
    // Table 1 closes: its slot is cleared and the row comes from the record itself.
    Msg(25, SharkRoomBytes(1, 0, 0, 0, 2, 2, 40));
    EXPECT_EQ(List().RoomCount, 1);
    EXPECT_EQ(List().FindRoom(1), -1);
    EXPECT_EQ(Row(1), (std::vector<ByteString>{"一", "无", "娱乐币40", "/"}));
    EXPECT_EQ(List().Lines[1][2].TextOffset, (16 - 8 * 8) / 2);
    // A new room takes the freed slot 0, not slot 1 where table 3 still lives.
    Msg(25, SharkRoomBytes(4, 0, kSharkAnn, 1, 4, 1, 9));
    EXPECT_EQ(List().FindRoom(4), 0);
    EXPECT_EQ(List().FindRoom(3), 1);
    EXPECT_EQ(List().RoomCount, 2);
    // Table 0 is ignored; a sixth live room is refused.
    Msg(25, SharkRoomBytes(0, 0, kSharkAnn, 1, 4, 1, 9));
    EXPECT_EQ(List().RoomCount, 2);
    for (uint16_t t : {1, 2, 5}) List().UpdateRoom(TLix_SharkRoom::Read(reinterpret_cast<const uint8_t*>(SharkRoomBytes(t, 0, kSharkBob, 1, 2, 0, 0).data())));
    EXPECT_EQ(List().RoomCount, 5);
    EXPECT_THROW(List().UpdateRoom(TLix_SharkRoom{3 + 3, 0, kSharkBob, 1, 2, 0, 0}), RangeError);
}

TEST_F(SharkRoomsTest, OpeningARoomAsksUntilTheAnswersFitAndSendsTheRoom) {
    Msg(23, U16(0));
    Select(3);
    ASSERT_EQ(List().Armed, 1);
    List().JoinOrCreate();
    EXPECT_EQ(List().Armed, 0);
    EXPECT_EQ(List().NewTable, 3);
    Type(6);  // asked again
    EXPECT_FALSE(choice_.Visible);
    Type(3);
    EXPECT_TRUE(choice_.Visible);
    Pick(1);
    role_.Money = 6000001;
    Type(6000001);
    role_.Money = 1000;
    Type(2000);  // more than carried
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"金钱不足！", "金钱不足！"}));
    Type(500);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x15, 3, 0, 3, 1, 0xF4, 1, 0, 0})}));
    // Entertainment coins: the balance from 172/50, at most 6,000.
    Msg(50, I32(7000));
    Select(2);
    List().JoinOrCreate();
    Type(2);
    Pick(2);
    Type(6001);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你没这么多娱乐币喔!"}));
    Type(6000);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x15, 2, 0, 2, 2}) + I32(6000)}));
}

TEST_F(SharkRoomsTest, JoiningChecksTheRaceTheSeatsAndTheStake) {
    Msg(23, U16(4) + SharkRoomBytes(1, 1, kSharkAnn, 2, 5, 0, 0) + SharkRoomBytes(2, 0, kSharkAnn, 3, 3, 0, 0) +
                SharkRoomBytes(3, 0, kSharkAnn, 1, 3, 1, 5000) + SharkRoomBytes(4, 0, kSharkBob, 1, 3, 2, 10));
    struct Case {
        uint8_t row;
        int32_t coins;
        std::vector<ByteString> notes;
        std::vector<ByteString> sent;
    };
    const Case cases[] = {
        {1, 0, {"比赛尚在进行中，无法加入..."}, {}},
        {2, 0, {}, {}},  // full: dark without a word
        {3, 0, {"沧岚币筹码不足，无法加入游戏"}, {}},
        {4, 9, {"娱乐币筹码不足，无法加入游戏"}, {}},
        {4, 10, {}, {B({0x9F, 0x19, 4, 0})}},
    };
    for (const auto& c : cases) {
        HorseAndShark().EntertainmentCoins = c.coins;
        Select(c.row);
        List().JoinOrCreate();
        EXPECT_EQ(Notes(), c.notes) << int(c.row);
        EXPECT_EQ(sent_.Drain(), c.sent) << int(c.row);
        EXPECT_FALSE(prompt_.Visible) << int(c.row);
    }
}

TEST_F(SharkRoomsTest, ClosingTellsTheServerUnlessARaceStartsOrTheServerClosedIt) {
    Msg(23, U16(0));
    List().CloseButton->OnClick();
    EXPECT_FALSE(List().Visible);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x14})}));
    Msg(23, U16(0));
    Msg(24);
    EXPECT_FALSE(List().Visible);
    EXPECT_TRUE(sent_.Drain().empty());
    Msg(23, U16(0));
    SharkWindows().Get().CloseRaceList(true);
    EXPECT_TRUE(sent_.Drain().empty());
    // A map change closes it aloud; an open currency choice closes without asking again.
    Msg(23, U16(0));
    Select(1);
    List().JoinOrCreate();
    Type(2);
    ASSERT_TRUE(choice_.Visible);
    SharkWindows().Get().CloseRaceList(false);
    EXPECT_FALSE(choice_.Visible);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x14})}));
}

TEST_F(SharkRoomsTest, TheRoomMirrorsItsRecordAndSendsTheSeatsRequests) {
    Msg(23, U16(0));
    // Own character hosts a room of three with one ready guest: not all ready.
    Msg(29, SharkRoomRecord(3, 3, 1, 500, {{kSharkOwn, 1}, {kSharkAnn, 1}}));
    ASSERT_TRUE(Room().Visible);
    EXPECT_FALSE(List().Visible);
    EXPECT_EQ(scene_.SharkBetKind, 1);
    EXPECT_EQ(scene_.SharkBetValue, 500);
    EXPECT_EQ(Room().Rows[0][0].Text, "Me(桌长)");
    EXPECT_EQ(Room().Rows[1][1].Text, "Fin");
    EXPECT_EQ(Room().Rows[1][2].Text, "3胜1负");
    EXPECT_EQ(Room().LastSeat, 2);
    EXPECT_EQ(Room().AllReady, 0);
    Room().Act();
    EXPECT_TRUE(sent_.Drain().empty());
    // The host removes Ann after the question.
    Room().HoveredRow = 1;
    Room().RightMouseDown(0, 0, 0);
    ASSERT_EQ(questions_.texts, (std::vector<ByteString>{"确定是踢除Ann?"}));
    questions_.answers[0](true, 0);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x1B, 3, 0}) + I32(kSharkAnn)}));
    // A ready guest un-readies; leaving sends the guest's leave and shows the list again.
    own_.id = kSharkAnn;
    Msg(29, SharkRoomRecord(3, 3, 1, 500, {{kSharkOwn, 1}, {kSharkAnn, 1}, {kSharkBob, 0}}));
    Room().Act();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x17, 3, 0, 2})}));
    Room().LeaveButton->OnClick();
    EXPECT_TRUE(List().Visible);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x1A})}));
    // Closed by the server: silent once, then aloud again.
    Msg(29, SharkRoomRecord(3, 3, 1, 500, {{kSharkOwn, 1}, {kSharkAnn, 0}}));
    Msg(35, U16(2));  // another table
    EXPECT_TRUE(Room().Visible);
    Msg(35, U16(3));
    EXPECT_FALSE(Room().Visible);
    EXPECT_TRUE(sent_.Drain().empty());
    Msg(29, SharkRoomRecord(3, 3, 1, 500, {{kSharkOwn, 1}, {kSharkAnn, 0}}));
    Room().Act();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x17, 3, 0, 1})}));
    Room().Leave();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x1A})}));
    // The host of a full ready room starts; table 0 shows the default rows and no title.
    own_.id = kSharkOwn;
    Msg(29, SharkRoomRecord(3, 2, 0, 0, {{kSharkOwn, 1}, {kSharkAnn, 1}}));
    Room().Act();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x18, 3, 0})}));
    Msg(29, SharkRoomRecord(0, 2, 0, 0, {{kSharkOwn, 1}}));
    EXPECT_EQ(Room().Rows[0][0].Text, "一");
    EXPECT_EQ(Room().Rows[0][1].Text, "无");
    EXPECT_NO_THROW(Room().Paint());
    Msg(34, U16(2));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你成功开启第二桌"}));
}

// The action button blinks every 250 ms for the host of a full, ready room and for a guest
// who is not ready; the mouse over a guest's row hovers it (the host's row never), and a
// right click there lets only the host remove that guest. A seated player missing from the
// player list shows the seat word and "无" twice.
TEST_F(SharkRoomsTest, TheActionButtonBlinksAndOnlyTheHostRemovesAHoveredGuest) {
    Msg(23, U16(0));
    Msg(29, SharkRoomRecord(3, 3, 1, 500, {{kSharkOwn, 1}, {kSharkAnn, 1}, {4242, 1}}));
    TLix_SmallMenu& room = Room();
    // Four told-apart pictures in place of the archive's (the fixture has no menu pictures).
    room.HostPicture = 901, room.HostBlinkPicture = 902, room.GuestPicture = 903, room.GuestBlinkPicture = 904;
    Msg(29, SharkRoomRecord(3, 3, 1, 500, {{kSharkOwn, 1}, {kSharkAnn, 1}, {4242, 1}}));
    ASSERT_EQ(room.AllReady, 1);
    EXPECT_EQ(room.ActButton->Picture, 901);
    EXPECT_EQ(room.Rows[2][0].Text, "三");
    EXPECT_EQ(room.Rows[2][1].Text, "无");
    EXPECT_EQ(room.Rows[2][2].Text, "无");
    auto frameAt = [&](uint32_t tick, int32_t x, int32_t y) {
        SetTickNow(tick);
        handler_.MouseX = room.Left + x;
        handler_.MouseY = room.Top + y;
        room.Draw(handler_);
    };
    std::vector<int32_t> pictures;
    for (const uint32_t tick : {200000u, 200100u, 200260u, 200520u}) {
        frameAt(tick, 0, 0);
        pictures.push_back(room.ActButton->Picture);
    }
    EXPECT_EQ(pictures, (std::vector<int32_t>{room.HostBlinkPicture, room.HostBlinkPicture, room.HostPicture,
                                              room.HostBlinkPicture}));
    // The host's own row is never hovered; a right click then asks nothing.
    frameAt(200600, 60, 85);
    EXPECT_EQ(room.HoveredRow, -1);
    room.RightMouseDown(0, 0, 0);
    EXPECT_TRUE(questions_.texts.empty());
    frameAt(200620, 60, 125);
    EXPECT_EQ(room.HoveredRow, 1);
    room.RightMouseDown(0, 0, 0);
    EXPECT_EQ(questions_.texts, (std::vector<ByteString>{"确定是踢除Ann?"}));
    questions_.answers[0](false, 0);
    EXPECT_TRUE(sent_.Drain().empty());
    // A guest who is not ready blinks the guest picture and removes nobody.
    questions_.texts.clear();
    own_.id = kSharkAnn;
    Msg(29, SharkRoomRecord(3, 3, 1, 500, {{kSharkOwn, 1}, {kSharkAnn, 0}}));
    EXPECT_EQ(room.ReadyPending, 1);
    EXPECT_EQ(room.ActButton->Picture, 903);
    frameAt(201000, 60, 125);
    const int32_t first = room.ActButton->Picture;
    frameAt(201300, 60, 125);
    EXPECT_EQ((std::set<int32_t>{first, room.ActButton->Picture}), (std::set<int32_t>{903, 904}));
    EXPECT_EQ(room.HoveredRow, 1);
    room.RightMouseDown(0, 0, 0);
    EXPECT_TRUE(questions_.texts.empty());
    ClearTickNow();
    own_.id = kSharkOwn;
}

}  // namespace
}  // namespace qc::test
