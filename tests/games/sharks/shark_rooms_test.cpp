// The race list and the race room through the client's own wiring: code-172 messages go
// through the registry to the windows, answers through the real prompt and choice window,
// and what the windows send is caught before the socket.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/shark_link.h"
#include "games/lix_selectform.h"
#include "games/sharks/lix_shark_rooms.h"
#include "handlers/horse_handlers.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

constexpr int32_t kSharkOwn = 7, kSharkAnn = 100, kSharkBob = 200;

class SharkNamesWorld final : public WorldService {
public:
    void RemoveCharacter(int32_t) override {}
    bool PlayerName(int32_t id, ByteString& name) override {
        const auto it = names.find(id);
        if (it == names.end()) return false;
        name = it->second;
        return true;
    }
    std::map<int32_t, ByteString> names{{kSharkOwn, "Me"}, {kSharkAnn, "Ann"}, {kSharkBob, "Bob"}};
};

class SharkOwnId final : public OwnCharacterService {
public:
    int32_t OwnId() override { return id; }
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 0; }
    int32_t id = kSharkOwn;
};

ByteString SharkRoomBytes(uint16_t table, uint8_t status, int32_t host, uint8_t players, uint8_t limit,
                          uint8_t currency, int32_t stake) {
    return U16(table) + B(status) + I32(host) + B({players, limit, currency}) + I32(stake);
}

struct SharkSeat {
    int32_t id = 0;
    uint8_t ready = 0;
};

ByteString SharkRoomRecord(uint16_t table, uint8_t limit, uint8_t currency, int32_t stake,
                           const std::vector<SharkSeat>& seats) {
    ByteString r = U16(table) + ByteString(6, '\0') + B({limit, currency}) + I32(stake);
    for (std::size_t s = 0; s < 5; ++s) {
        const SharkSeat seat = s < seats.size() ? seats[s] : SharkSeat{};
        ByteString name(17, '\0');
        name[0] = 3;
        name.replace(1, 3, "Fin");
        r += I32(seat.id) + name + U16(static_cast<uint16_t>(s + 2)) + U16(1) + B(seat.ready);
    }
    return r;
}

class SharkRoomsTest : public ::testing::Test {
protected:
    SharkRoomsTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().questions.Set(&questions_);
        client_.Context().world.Set(&world_);
        client_.Context().ownCharacter.Set(&own_);
        handler_.AddForm(&prompt_);
        handler_.AddForm(&choice_);
        role_.Money = 1000;
        HorseAndShark() = HorseAndSharkState{};
    }
    ~SharkRoomsTest() override {
        HorseAndShark() = HorseAndSharkState{};
        for (Tqo_GrBasic* w : {static_cast<Tqo_GrBasic*>(Lix_SharkRaceMenu()),
                               Lix_SharkRaceMenu() ? static_cast<Tqo_GrBasic*>(Lix_SharkRaceMenu()->RoomWindow) : nullptr})
            if (w != nullptr && handler_.IsRegistered(w)) handler_.RemoveForm(w);
    }
    void Msg(uint8_t sub, const ByteString& rest = {}) {
        client_.Context().Messages().Dispatch(client_.Context(), 172, B(sub) + rest);
    }
    TLix_SharkRaceMenu& List() { return *Lix_SharkRaceMenu(); }
    TLix_SmallMenu& Room() { return *Lix_SharkRaceMenu()->RoomWindow; }
    std::vector<ByteString> Row(int r) {
        std::vector<ByteString> out;
        for (const auto& line : List().Lines[r]) out.push_back(line.Text);
        return out;
    }
    void Type(int32_t n) {
        prompt_.TextEditor->SetText(std::to_string(n));
        prompt_.Ok();
    }
    void Pick(int32_t line) {
        choice_.Highlighted = static_cast<uint8_t>(line);
        choice_.Choose();
    }
    // A click on a row, as the mouse picks it.
    void Select(uint8_t row) {
        List().HoveredRow = row;
        List().MouseDown(0, 0, 0);
    }
    std::vector<ByteString> Notes() { return std::exchange(notes_.notes, {}); }

    TestClient client_;
    NoteRecorder notes_;
    QuestionRecorder questions_;
    SharkNamesWorld world_;
    SharkOwnId own_;
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal_{MenuHandler(), &handler_};
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal_{TextInputForm(), &prompt_};
    TLix_SelectForm choice_;
    ScopedGlobal<TLix_SelectForm*> choiceGlobal_{Lix_SelectForm(), &choice_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
    SentCapture sent_;
};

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

}  // namespace
}  // namespace qc::test
