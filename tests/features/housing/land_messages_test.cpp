/*
 * Drives the handlers of message codes 188 and 187 with hand-built byte payloads and checks what
 * they leave behind: notes, money, plots, picture tables, open windows and queued replies. The
 * fixture puts fakes and real objects behind the process-wide globals, so a dispatched message
 * runs the real parsing and its effects can be read from the fixture's members. Payload helpers
 * write numbers low byte first, and most tests go through a helper that puts the sub-code in front
 * of the payload. The windows opened by handlers are globals that outlive a single message, so a
 * test that needs a new one must close the old one first. A few tests skip the dispatch and call
 * the pure lookup functions directly with tables of expected values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "base/not_built.h"
#include "core/client_context.h"
#include "core/stage_session.h"
#include "engine/util/keys.h"
#include "features/housing/house_message_handlers.h"
#include "features/housing/land_handlers.h"
#include "features/housing/land_pictures.h"
#include "features/housing/uvo_kdraw.h"
#include "features/housing/zil_gameboardform.h"
#include "features/housing/zil_homehandle.h"
#include "features/housing/zil_permitfrilistform.h"
#include "features/housing/zil_tradeansform.h"
#include "ui/qo_scroll.h"
#include "net/msg_registry.h"
#include "net/qo_comm.h"
#include "net/qo_msgsender.h"
#include "scene/scene_run_rules.h"
#include "scene/vy_scene.h"
#include "support/fake_battle.h"
#include "support/item_table_scope.h"
#include "support/log_lines.h"
#include "support/note_recorder.h"
#include "support/test_client.h"
#include "windows/quick_slot_fill.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Writes v low byte first in exactly width bytes and drops higher bits. The unsigned cast makes
// the shift well defined for negative values, so LandLe(-5, 4) gives FB FF FF FF, and 21000 in two
// bytes gives 08 52.
std::string LandLe(int64_t v, int width) {
    std::string s;
    for (int i = 0; i < width; ++i) s += static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

// One raw byte with an explicit length, so that sub-code 0 still yields a string of size 1.
std::string Sub(int code) { return std::string(1, static_cast<char>(code)); }

// The 30-byte plot record.
std::string LandRecord(int32_t owner, uint8_t plot, uint8_t style, uint8_t door1 = 0, uint8_t door2 = 0,
                       uint8_t sign = 0, const std::string& name = "") {
    // The 30 bytes add up as owner 4, zeros 4, five single bytes, and 17 for the name. A name
    // longer than 16 bytes would make the string grow and shift every record after it.
    std::string s = LandLe(owner, 4) + LandLe(0, 4);
    for (uint8_t b : {plot, style, door1, door2, sign}) s += static_cast<char>(b);
    std::string text(17, '\0');
    // The name field starts with its length byte, then the text, and the rest stays zero.
    text[0] = static_cast<char>(name.size());
    text.replace(1, name.size(), name);
    return s + text;
}

class LandScene final : public SceneService {
public:
    void Run() override {}
    void Draw(platform::Surface&) override {}
    int32_t CurrentMapId() override { return map; }
    int32_t SceneMode() override { return mode; }
    // Records just the kind, so a test can tell both which game was started and that none was.
    void StartSmallGame(int32_t kind, const TableGameSetup&) override { started.push_back(kind); }
    std::vector<int32_t> started;
    int32_t map = 21000;
    int32_t mode = 1;
};

class LandBattle final : public test::FakeBattle {
public:
    bool InBattle() override { return fighting; }
    bool fighting = false;
};

// Keeps the question text and the callback instead of showing anything, so a test plays the user
// by calling answer itself. Each new question replaces the stored callback, while the texts pile
// up in asked.
class LandQuestions final : public QuestionService {
public:
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back(text);
        answer = std::move(onAnswer);
        lastTag = tag;
        // Reporting true tells the caller that the question was taken; the answer comes later,
        // when the test calls the stored callback.
        return true;
    }
    std::vector<ByteString> asked;
    Answer answer;
    int32_t lastTag = -1;
};

// Supplies the own character's id and map. Map 0 is the starting value; tests about being inside a
// house set it before they dispatch.
class LandOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return map; }
    int32_t OwnId() override { return 777; }
    int32_t map = 0;
};

// Shared fixture. The constructor hands the context its fakes and sets the two network globals by
// hand; the other globals are held by ScopedGlobal members. Members are destroyed in reverse order
// of declaration, so those holders, declared last, go before the objects they point to.
class LandMessageTest : public ::testing::Test {
protected:
    LandMessageTest() {
        auto& c = client_.Context();
        c.scene.Set(&scene_);
        c.messageLog.Set(&log_);
        c.battle.Set(&battle_);
        c.questions.Set(&questions_);
        c.ownCharacter.Set(&own_);
        MsgSender() = &sender_;
        Commute() = &link_;
        ResetNotBuiltLog();
    }
    ~LandMessageTest() override {
        // The windows are freed in the destructor body, while every member is still alive and the
        // sender globals are still set. Each pointer is nulled after its delete, because the next
        // test would otherwise find a window that no longer exists. Deleting a null pointer is
        // harmless, so tests that opened nothing need no special case.
        delete TradeAnsForm();
        TradeAnsForm() = nullptr;
        delete PermitFriListForm();
        PermitFriListForm() = nullptr;
        delete GameBoardForm();
        GameBoardForm() = nullptr;
        MsgSender() = nullptr;
        Commute() = nullptr;
    }
    // Sends code 188 with the sub-code as its first byte. Messages of code 187 are dispatched by
    // hand in the tests and carry their sub-code inside the payload.
    void Dispatch(int sub, const std::string& rest) {
        client_.Context().Messages().Dispatch(client_.Context(), 188, Sub(sub) + rest);
    }
    // Copies the outgoing queue, so an earlier result stays valid when a later message adds to the
    // queue or the test clears it.
    std::vector<ByteString> Sent() const { return {link_.NormalQueue.begin(), link_.NormalQueue.end()}; }
    std::vector<int32_t>& Table() { return session_.LandPictureTable; }
    // Element i of group 1 belongs to entry i of the picture table, which is why tests check
    // Table()[n] and Element(n) in pairs.
    TElmHandle& Element(int32_t i) { return scene_handle_->ElementGroups[1][static_cast<size_t>(i)]; }

    test::TestClient client_;
    LandScene scene_;
    test::NoteRecorder log_;
    LandBattle battle_;
    LandQuestions questions_;
    LandOwn own_;
    Tqo_Commute link_;
    // Holds the address of link_, so it must stay declared after it.
    Tqo_MsgSender sender_{&link_};
    Tzil_homeHandle home_;
    Tqo_Role role_;
    StageSession session_;
    TUVO_KDraw house_;
    std::unique_ptr<TVy_SceneHandle> scene_handle_ = std::make_unique<TVy_SceneHandle>(false);
    ScopedGlobal<Tzil_homeHandle*> homeGlobal_{HomeHandle(), &home_};
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    ScopedGlobal<StageSession*> sessionGlobal_{CurrentSession(), &session_};
    ScopedGlobal<TUVO_KDraw*> houseGlobal_{UvoKDraw(), &house_};
    ScopedGlobal<TVy_SceneHandle*> sceneGlobal_{VySceneHandle(), scene_handle_.get()};
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal_{PlayerManager(), nullptr};
    ScopedGlobal<Tqo_ManManager*> mansGlobal_{ManManager(), nullptr};
};

// ---- dispatch -----------------------------------------------------------------------

// Every sub-code of 188 has its owner: this module's, the other modules' that share the
// code, or nothing to do; no sub-code is left to the pending owner except those whose
// owners are still being built.
TEST_F(LandMessageTest, EverySubCodeOfTheLandMessagesFindsItsOwner) {
    const MessageRegistry& m = client_.Context().Messages();
    // The list is completed by the loop below with 1 to 30, so 33 is the one gap up to 45.
    std::vector<int> housing = {31, 32, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 97};
    for (int s = 1; s <= 30; ++s) housing.push_back(s);
    // These codes are registered under the None name, which keeps them apart from codes that
    // nobody has claimed.
    const std::vector<int> nothing = {0, 33, 69, 100, 150, 255};
    std::vector<int> others = {61, 91, 92, 93, 94, 95, 98, 99};
    for (int s = 67; s <= 81; ++s)
        if (s != 69) others.push_back(s);
    // The kind alone would not show which module answers, so the registered name must also start
    // with one of the two housing prefixes.
    for (int s : housing) {
        EXPECT_EQ(m.PartKind(188, static_cast<uint8_t>(s)), MessageRegistry::Kind::Handled) << s;
        const std::string name = m.NameOf(188, s);
        EXPECT_TRUE(name.find("LandAndServiceMessage.") == 0 || name.find("Tzil_homeHandle.") == 0) << s << name;
    }
    for (int s : nothing) EXPECT_STREQ(m.NameOf(188, s), "LandAndServiceMessage.None") << s;
    // For codes shared with other modules just the handled state is checked, not the name, since
    // the owner is not housing.
    for (int s : others) EXPECT_EQ(m.PartKind(188, static_cast<uint8_t>(s)), MessageRegistry::Kind::Handled) << s;
}

TEST_F(LandMessageTest, SubCodesWithoutAHandlerDoNothingAndTheProbeIsAnsweredOnce) {
    // Set up before the dispatches, since it has to be listening when a "not built" line would be
    // written.
    test::LogLines lines;
    client_.Context().Messages().Dispatch(client_.Context(), 188, Sub(33));
    Dispatch(150, "\x01\x02\x03");
    Dispatch(69, "");
    EXPECT_TRUE(log_.notes.empty());
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(lines.Count("not built"), 0);
    // Doing nothing still counts as handled: these messages must not raise the counter of dropped
    // records, even when they carry bytes that nobody reads.
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), 0u);

    Dispatch(97, "\x01\x02\x03");
    const ByteString key = Keys().Bytes("probe_188_97_hex");
    // Checked before the comparison because the reply is one lead byte plus these four; a key of
    // another length would change the size of the message.
    ASSERT_EQ(key.size(), 4u);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], ByteString(1, '\x25') + key);
}

// ---- land-map pictures --------------------------------------------------------------

TEST_F(LandMessageTest, PlotListBuildsTheGroupTableAndAppliesIt) {
    // Group A, plot 1 with house style 1, a closed door and sign 3.
    Dispatch(16, LandLe(21000, 2) + LandRecord(5, 1, 1, 2, 1, 3));
    ASSERT_EQ(Table().size(), 100u);
    // Plot 1 of group A owns three places: entry 0 for the house, 3 for the door and 8 for the
    // sign. The element's name is the decimal text of the table value. State 1 goes with a visible
    // picture and state 5 with a hidden one.
    EXPECT_EQ(Table()[0], 2100201);
    EXPECT_EQ(Table()[3], 2100601);
    EXPECT_EQ(Table()[8], 21033);
    EXPECT_EQ(Table()[2], 2);  // a fixed place
    EXPECT_EQ(Table()[1], 5);  // plot 2 is not listed
    EXPECT_EQ(Element(0).Name, ByteString("2100201"));
    EXPECT_EQ(Element(0).ElementState, 1);
    EXPECT_EQ(Element(8).Name, ByteString("21033"));
    EXPECT_EQ(Element(1).ElementState, 5);
    ASSERT_EQ(home_.Plots.size(), 1u);

    // An empty list on a village: every place hidden but the fixed ones, and applied.
    Dispatch(16, LandLe(21000, 2));
    EXPECT_TRUE(home_.Plots.empty());
    // The expected table comes from the same function that starts a new one, so this checks that
    // an empty list leaves no trace of plot 1. The next line pins the number of fixed places, so
    // that a change in that function is noticed as well.
    const std::vector<int32_t> fresh = FreshLandTable(LandGroup::A);
    EXPECT_EQ(Table(), fresh);
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), 2), 31);
    EXPECT_EQ(Element(0).ElementState, 5);

    // A map of neither group: the list is replaced, the old table applied again.
    Dispatch(16, LandLe(21000, 2) + LandRecord(5, 1, 1, 2, 1, 3));
    // Hidden by hand, so that state 1 further down can come only from the table being applied
    // again. The message for map 20000 leaves the values themselves alone, and checking the table
    // would not show the second pass.
    Element(0).ElementState = 5;
    Dispatch(16, LandLe(20000, 2) + LandRecord(6, 4, 2));
    ASSERT_EQ(home_.Plots.size(), 1u);
    EXPECT_EQ(home_.Plots[0].Plot, 4);
    EXPECT_EQ(Table()[0], 2100201);
    EXPECT_EQ(Element(0).ElementState, 1);

    // Outside scene mode 1 the list is replaced, the pictures are left alone.
    scene_.mode = 0;
    // The plots and the pictures are separate effects of one message. The list is emptied here
    // while entry 0 keeps 2100201, so the mode check must guard the pictures alone and not the
    // whole handler.
    Dispatch(16, LandLe(21000, 2));
    EXPECT_TRUE(home_.Plots.empty());
    EXPECT_EQ(Table()[0], 2100201);
}

// Checks the calculation of the three picture values without a message or scene. Signs follow
// 21030 plus the sign kind, so 3 gives 21033 and 6 gives 21036, and sign 0 gives the hidden value
// 5.
TEST_F(LandMessageTest, PictureValuesFollowStyleDoorAndSignPerGroup) {
    struct Case {
        LandGroup group;
        uint8_t plot, style, door1, sign;
        int32_t house, door, signValue;
    };
    // Plot 13 of group B is the odd one: its open door and its missing house keep their number
    // with a leading 5 (5200606, 5200806), where the plot 5 row gives a plain 5 for the door. Its
    // house value is also the same for different styles, 2200806 here for style 3 and in the
    // update test for style 4.
    const Case cases[] = {
        {LandGroup::A, 1, 1, 2, 3, 2100201, 2100601, 21033},
        {LandGroup::A, 5, 0, 1, 0, 5100000, 5, 5},           // no house: hidden
        {LandGroup::A, 23, 4, 2, 6, 2100304, 2100604, 21036},  // its own base
        {LandGroup::B, 1, 12, 2, 1, 2200701, 2200601, 21031},  // the town's shift of 11
        {LandGroup::B, 13, 3, 2, 2, 2200806, 2200606, 21032},  // plot 13's own rule
        {LandGroup::B, 13, 0, 1, 0, 5200806, 5200606, 5},
    };
    for (const Case& c : cases) {
        HousePlot r;
        r.Plot = c.plot;
        r.HouseKind = c.style;
        r.Door1 = c.door1;
        r.SignKind = c.sign;
        const PlotPictureValues v = PictureValuesOf(c.group, r);
        EXPECT_EQ(v.house, c.house) << int(c.plot);
        EXPECT_EQ(v.door, c.door) << int(c.plot);
        EXPECT_EQ(v.sign, c.signValue) << int(c.plot);
    }
    // Plots outside the group's table write nothing.
    std::vector<int32_t> table = FreshLandTable(LandGroup::B);
    const std::vector<int32_t> before = table;
    HousePlot outside;
    // Plot 23 is valid in group A, as the case above shows, but group B has no places for it.
    // Writing must leave the table's contents and its size of 87 untouched.
    outside.Plot = 23;
    outside.HouseKind = 1;
    PutPlotPictures(table, LandGroup::B, outside);
    EXPECT_EQ(table, before);
    EXPECT_EQ(table.size(), 87u);
}

TEST_F(LandMessageTest, PlotUpdateRemovesOrAppendsAndPatchesOnlyItsPlaces) {
    // Three plots with 7 in the middle, so its removal shows whether the order of the others is
    // kept.
    Dispatch(16, LandLe(21000, 2) + LandRecord(5, 3, 1) + LandRecord(6, 7, 2, 2) + LandRecord(7, 9, 3));
    ASSERT_EQ(Table()[25], 2100002);
    // Set by hand as a marker: a full apply would turn this fixed place back to shown, while a
    // refresh of one plot must leave it at 5.
    Element(2).ElementState = 5;  // a fixed place (2 in the table)

    // Owner 0 for plot 7: removed, order kept, its house place hidden.
    Dispatch(34, LandLe(21000, 2) + LandRecord(0, 7, 0));
    // An update whose owner is 0 means the plot is free again. It is taken out of the list instead
    // of being stored with an empty owner, and 3 and 9 close up in their old order. Its house
    // entry goes from 2100002 to 5100000, which hides the element.
    ASSERT_EQ(home_.Plots.size(), 2u);
    EXPECT_EQ(home_.Plots[0].Plot, 3);
    EXPECT_EQ(home_.Plots[1].Plot, 9);
    EXPECT_EQ(Table()[25], 5100000);
    EXPECT_EQ(Element(25).ElementState, 5);
    // The refresh leaves the elements of the fixed places as they are (a full apply would
    // show them).
    EXPECT_EQ(Element(2).ElementState, 5);

    // Group B plot 13 with a house and a closed door.
    scene_.map = 22000;
    // The empty list for 22000 builds the group B table first. An update patches an existing
    // table, so without this step the places of plot 13 would not be there to patch.
    Dispatch(16, LandLe(22000, 2));
    Dispatch(34, LandLe(22000, 2) + LandRecord(8, 13, 4, 2));
    EXPECT_EQ(Table()[1], 2200806);
    EXPECT_EQ(Table()[4], 2200606);
    EXPECT_EQ(Element(1).Name, ByteString("2200806"));
    EXPECT_EQ(Element(4).Name, ByteString("2200606"));
    EXPECT_EQ(Element(4).ElementState, 1);

    // An update on a village while the table is a town's changes no pictures.
    const std::vector<int32_t> town = Table();
    // Entry numbers mean different places in the two groups, so patching a group B table with a
    // group A plot would overwrite unrelated pictures. The update is ignored for the pictures when
    // the groups differ.
    Dispatch(34, LandLe(21000, 2) + LandRecord(8, 1, 4, 2));
    EXPECT_EQ(Table(), town);
}

TEST_F(LandMessageTest, OwnHouseTestFindsThePlotOfBothGroupsAndFloors) {
    for (int32_t group = 0; group < 2; ++group)
        for (int32_t plot = 1; plot <= 22; ++plot) {
            // The first floor's map number is worked out from the plot and then turned back into
            // the plot. The upper floor is the next number, so both must lead to the same plot for
            // all 22 plots of each group.
            const uint16_t floor1 = HouseMapOfPlot(group == 0 ? 21005 : 22003, plot);
            EXPECT_EQ(OwnHousePlot(floor1), plot);
            EXPECT_EQ(OwnHousePlot(floor1 + 1), plot);
        }
    // Fixed numbers keep the check from resting only on two functions that undo each other. Map 12
    // is no house and gives 0, which is not a valid plot number.
    EXPECT_EQ(OwnHousePlot(23505), 3);
    EXPECT_EQ(OwnHousePlot(24309), 5);
    EXPECT_EQ(OwnHousePlot(12), 0);

    // Inside the house of plot 3, an update of plot 3 carries its upper door.
    scene_.mode = 8;
    own_.map = 23505;
    // The fifth argument is the second door, here 2, and it reaches the drawing because map 23505
    // is the house of plot 3. The next update is for plot 4 with a second door of 1; if the plot
    // were not compared with the house the player is in, the value would change to 1.
    Dispatch(34, LandLe(21005, 2) + LandRecord(777, 3, 1, 1, 2));
    EXPECT_EQ(house_.UpperDoor, 2);
    Dispatch(34, LandLe(21005, 2) + LandRecord(777, 4, 1, 1, 1));
    EXPECT_EQ(house_.UpperDoor, 2);
}

TEST_F(LandMessageTest, ATopBitOwnerStopsTheRecordAndEarlierPlotsStay) {
    Dispatch(16, LandLe(21000, 2) + LandRecord(5, 1, 1));
    // Owner -5 arrives with its top bit set and is refused. A list normally replaces the one
    // before it, yet plot 1 is still there afterwards, so the old list must not be cleared before
    // the record has been read.
    Dispatch(16, LandLe(21000, 2) + LandRecord(-5, 2, 1));
    ASSERT_EQ(home_.Plots.size(), 1u);
    EXPECT_EQ(home_.Plots[0].Plot, 1);
}

// ---- deals, permits, taxes and loans ---------------------------------------------------

TEST_F(LandMessageTest, ResultsSpeakAndSetMoneyOnlyWhereTheyCarryIt) {
    struct Case {
        int sub;
        std::string payload;
        const char* note;
        uint32_t money;  // after the message, from 1000
    };
    const std::string u16 = LandLe(0, 2);
    // Amounts differ in meaning between messages. Sub-code 12 adds its amount, 1000 + 250 = 1250,
    // while 36 replaces the money with 90. Sale 3 carries 10, 20, 30 and the last is the new
    // money; sale 32 carries 5, 6, 7 and there the first is. Codes 42 and 43 set the money even
    // when they report a failure, unlike the failed purchases, which leave 1000.
    const std::vector<Case> cases = {
        {1, u16 + std::string("\x00\x01", 2) + LandLe(400, 4), "此空地已经被你买起来了", 400},
        {1, u16 + std::string("\x00\x02", 2) + LandLe(400, 4), "买地失败", 1000},
        {2, u16 + std::string("\x00\x00\x00", 3) + LandLe(300, 4), "此空地已经被你建造房屋了", 300},
        {2, u16 + std::string("\x00\x00\x02", 3) + LandLe(300, 4), "此房屋款式不能在此空地建造 请注意家的种类及家的方向", 1000},
        {3, u16 + std::string("\x00", 1) + LandLe(10, 4) + LandLe(20, 4) + LandLe(30, 4),
         "你的房屋已成功卖给系统  10两加到你身上20两加到钱庄", 30},
        {3, u16 + "\x01", "你不是屋主 交易失败", 1000},
        {3, u16 + "\x02", "此屋出租中...... 交易失败", 1000},
        {12, LandLe(1, 4) + LandLe(250, 4) + "\x01", "租贷人已同意 此房屋已租贷成功", 1250},
        {12, LandLe(1, 4) + LandLe(250, 4) + "\x02", "租贷人已拒绝 此房屋已租贷失败", 1000},
        {13, u16 + "\x03", "屋主尚未清空家俱 无法出租此屋", 1000},
        {32, u16 + std::string("\x00\x01", 2) + LandLe(5, 4) + LandLe(6, 4) + LandLe(7, 4),
         "你的空地已成功卖给系统  6两加到你身上7两加到钱庄", 5},
        {32, u16 + std::string("\x00\x02", 2), "你的空地卖给系统失败", 1000},
        {36, LandLe(4242, 4) + LandLe(90, 4) + "\x01", "已同意 此空地已成功卖出", 90},  // buyer not listed
        {36, LandLe(4242, 4) + LandLe(90, 4) + std::string(1, '\0'), "对方已拒绝 此空地卖出失败", 1000},
        {4, u16 + "\x02" + "Ann", "授权给Ann失败(满额)", 1000},
        {4, u16 + "\x01" + "Ann", "授权给Ann成功", 1000},
        {5, u16 + "\x02" + "Bo", "取消授权给Bo失败(此人未被授权)", 1000},
        {6, u16, "你已经取消授权给所有人", 1000},
        {8, u16 + "\x02", "取消授权给组织成功", 1000},
        {9, u16 + std::string("\x00", 1) + "xx", "你的家目前没有放置招牌", 1000},
        {9, u16 + "\x05", "招牌放置成功, 目前的招牌是木工所招牌", 1000},
        {15, u16 + "\x04", "房贷尚未缴完前 不用缴税", 1000},
        {37, u16 + std::string("\x00\x02", 2), "你的金钱不足 缴纳地税失败", 1000},
        {40, LandLe(77, 4) + "\x01", "设定棋盘价格成功 一次77 两", 1000},
        {41, LandLe(77, 4) + "\x02", "设定床的价格失败", 1000},
        {43, std::string("\x02", 1) + LandLe(12, 4), "钱不够,不能使用", 12},
        {42, std::string("\x02", 1) + LandLe(11, 4), "钱不够休息失败", 11},
    };
    for (const Case& c : cases) {
        // Money and notes are reset for each row, so a row expecting 1000 proves that its message
        // did not touch the money, and the note count of 1 belongs to that row alone.
        role_.Money = 1000;
        log_.notes.clear();
        Dispatch(c.sub, c.payload);
        ASSERT_EQ(log_.notes.size(), 1u) << c.sub << " " << c.note;
        EXPECT_EQ(log_.notes[0], ByteString(c.note)) << c.sub;
        EXPECT_EQ(role_.Money, c.money) << c.sub << " " << c.note;
    }
}

TEST_F(LandMessageTest, ATopBitAmountStopsTheMessageBeforeMoneyChanges) {
    role_.Money = 1000;
    // The status byte says success, so money would be set if the amount were accepted. 0x80000000
    // has its top bit set, which stops the message; neither the note nor the money may come before
    // that check.
    Dispatch(1, LandLe(0, 2) + std::string("\x00\x01", 2) + LandLe(0x80000000LL, 4));
    EXPECT_EQ(role_.Money, 1000u);
    EXPECT_TRUE(log_.notes.empty());
    // A cut payload: the sale's amounts are missing.
    Dispatch(3, LandLe(0, 2) + std::string("\x00", 1) + LandLe(10, 4));
    EXPECT_EQ(role_.Money, 1000u);
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), 2u);
}

TEST_F(LandMessageTest, OffersAreDroppedDuringABattleAndKeptOtherwise) {
    // 7 is neither of the two offer kinds, 0 for a house and 1 for a plot, so it shows that the
    // dropped offers wrote nothing.
    home_.OfferKind = 7;
    battle_.fighting = true;
    Dispatch(11, LandLe(23003, 2) + LandLe(55, 4) + LandLe(900, 4));
    Dispatch(35, LandLe(21000, 2) + "\x04" + LandLe(55, 4) + LandLe(900, 4));
    EXPECT_EQ(home_.OfferKind, 7);
    battle_.fighting = false;
    // The plot offer has a plot byte between the map and the offerer; the house offer goes
    // straight from map to offerer.
    Dispatch(35, LandLe(21000, 2) + "\x04" + LandLe(55, 4) + LandLe(900, 4));
    EXPECT_EQ(home_.OfferKind, 1);
    EXPECT_EQ(home_.Offer.Plot, 4);
    EXPECT_EQ(home_.Offer.Price, 900);
    Dispatch(11, LandLe(23003, 2) + LandLe(56, 4) + LandLe(800, 4));
    EXPECT_EQ(home_.OfferKind, 0);
    EXPECT_EQ(home_.Offer.Map, 23003);
    // The house offer must reset Plot to 0; otherwise the 4 of the earlier plot offer would remain
    // in the shared record.
    EXPECT_EQ(home_.Offer.Plot, 0);
    EXPECT_EQ(home_.Offer.Offerer, 56);
    // One window shows the latest offer.
    ASSERT_NE(TradeAnsForm(), nullptr);
    EXPECT_EQ(TradeAnsForm()->TradeMode, 0);
    EXPECT_EQ(TradeAnsForm()->OwnerId, 56);
    EXPECT_EQ(TradeAnsForm()->Price, 800);
    EXPECT_EQ(TradeAnsForm()->Address, ByteString("百花村2号"));
}

// The answers: a house 2 + 11 bytes, a plot 2 + 12, carrying the offer back with 1 (agree)
// or 2 (refuse). Agreeing pays the price from the money carried; an offer above the money
// is still agreed to (the server decides) and leaves the money as it was.
TEST_F(LandMessageTest, OfferAnswersCarryTheOfferAndAgreeingPaysThePriceWhenCarried) {
    // Each row gives the offer, the money carried, the choice, the exact reply and the money left.
    // Agreeing to 800 with 1000 leaves 200, and 900 with 900 leaves 0, so an exact match is enough
    // to pay. At 1001 with 1000 the reply is still an agreement, but nothing is taken off.
    struct Case {
        int sub;
        std::string offer;
        uint32_t money;
        bool agree;
        std::string sent;
        uint32_t moneyAfter;
    } const cases[] = {
        {11, LandLe(23003, 2) + LandLe(56, 4) + LandLe(800, 4), 1000, true,
         "\x9E\x0C" + LandLe(23003, 2) + LandLe(56, 4) + LandLe(800, 4) + "\x01", 200},
        {11, LandLe(23003, 2) + LandLe(56, 4) + LandLe(800, 4), 1000, false,
         "\x9E\x0C" + LandLe(23003, 2) + LandLe(56, 4) + LandLe(800, 4) + "\x02", 1000},
        {11, LandLe(23003, 2) + LandLe(56, 4) + LandLe(1001, 4), 1000, true,
         "\x9E\x0C" + LandLe(23003, 2) + LandLe(56, 4) + LandLe(1001, 4) + "\x01", 1000},
        {11, LandLe(23004, 2) + LandLe(56, 4) + LandLe(0, 4), 0, true,
         "\x9E\x0C" + LandLe(23004, 2) + LandLe(56, 4) + LandLe(0, 4) + "\x01", 0},
        {35, LandLe(21000, 2) + "\x04" + LandLe(55, 4) + LandLe(900, 4), 900, true,
         "\x9E\x1B" + LandLe(21000, 2) + "\x04" + LandLe(55, 4) + LandLe(900, 4) + "\x01", 0},
        {35, LandLe(21000, 2) + "\x04" + LandLe(55, 4) + LandLe(900, 4), 900, false,
         "\x9E\x1B" + LandLe(21000, 2) + "\x04" + LandLe(55, 4) + LandLe(900, 4) + "\x02", 900},
    };
    for (const Case& k : cases) {
        role_.Money = k.money;
        // The queue is emptied for every row so that the size of 1 below counts this answer alone.
        link_.NormalQueue.clear();
        Dispatch(k.sub, k.offer);
        ASSERT_NE(TradeAnsForm(), nullptr);
        // Both answers close the window and reset its global, so the form must be fetched again
        // for each row and not kept across the call.
        if (k.agree) TradeAnsForm()->Accept();
        else TradeAnsForm()->Refuse();
        EXPECT_EQ(TradeAnsForm(), nullptr);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0], ByteString(k.sent));
        // House replies are 2 + 2 + 4 + 4 + 1 = 13 bytes; plot replies have one more for the plot
        // number.
        EXPECT_EQ(Sent()[0].size(), k.sub == 11 ? 13u : 14u);
        EXPECT_EQ(role_.Money, k.moneyAfter) << k.sub << " " << k.money << (k.agree ? " agree" : " refuse");
    }
}

TEST_F(LandMessageTest, EarlyPaymentRefusalShowsTheGameDateCountedFromOne) {
    // Every part is stored from zero and shown from one: year 5 reads as 6, and the zeros for
    // month, day, hour and quarter all read as 1. The refusal below shows the same rule for a date
    // made up of zeros.
    EXPECT_EQ(CalendarDateText(5, 0, 0, 0, 0), ByteString("6年1月1日1时1刻"));
    Dispatch(15, LandLe(0, 2) + "\x03");
    ASSERT_EQ(log_.notes.size(), 1u);
    EXPECT_EQ(log_.notes[0], ByteString("今天日期: 1年1月1日1时1刻 无法提前付款 交易失败"));
}

// The window keeps its list while it is open: each list adds its names after those shown,
// a flag of 1 sets the organisation line and no flag clears it; a new window starts empty.
TEST_F(LandMessageTest, PermitListAppendsNamesAndOnlySetsTheOrganisationFlag) {
    // The shortest list: two leading bytes and a flag, with no names. The window still opens,
    // empty.
    Dispatch(7, LandLe(0, 2) + std::string("\x00", 1));
    ASSERT_NE(PermitFriListForm(), nullptr);
    EXPECT_TRUE(PermitFriListForm()->Names.empty());
    EXPECT_EQ(PermitFriListForm()->Authorised, 0);
    EXPECT_EQ(PermitFriListForm()->DrawnRows, 0);
    // Names follow the flag, each with its own length byte, up to the end of the message.
    Dispatch(7, LandLe(0, 2) + "\x01" + "\x03" + "Ann" + "\x02" + "Bo");
    EXPECT_EQ(PermitFriListForm()->Names, (std::vector<ByteString>{"Ann", "Bo"}));
    EXPECT_EQ(PermitFriListForm()->Authorised, 1);
    // Flag 2 is not 1, and it leaves the 1 set by the list before it.
    Dispatch(7, LandLe(0, 2) + "\x02" + "\x01" + "C");
    EXPECT_EQ(PermitFriListForm()->Names, (std::vector<ByteString>{"Ann", "Bo", "C"}));
    EXPECT_EQ(PermitFriListForm()->Authorised, 1);
    EXPECT_EQ(PermitFriListForm()->DrawnRows, 3);
    // A name running past the end ends the message: the names before it stay added.
    Dispatch(7, LandLe(0, 2) + std::string("\x00", 1) + "\x01" + "D" + "\x09" + "E");
    EXPECT_EQ(PermitFriListForm()->Names, (std::vector<ByteString>{"Ann", "Bo", "C", "D"}));
    // The window freed on close: the next list starts a new one.
    delete PermitFriListForm();
    // Without the null the next list would be added to the freed window.
    PermitFriListForm() = nullptr;
    Dispatch(7, LandLe(0, 2) + std::string("\x00", 1) + "\x01" + "F");
    ASSERT_NE(PermitFriListForm(), nullptr);
    EXPECT_EQ(PermitFriListForm()->Names, std::vector<ByteString>{"F"});
    EXPECT_EQ(PermitFriListForm()->Authorised, 0);
}

TEST_F(LandMessageTest, PermitListShowsTwelveRowsAndItsThumbMovesOnlyWithMore) {
    // 12 names fill the window exactly and 13 go one past it. One step down moves First to 0 or 1,
    // and the thumb stays at 78 or goes straight to the bottom at 300.
    for (const int count : {12, 13}) {
        std::string names;
        for (int i = 0; i < count; ++i) names += std::string("\x02") + static_cast<char>('a' + i) + "x";
        Dispatch(7, LandLe(0, 2) + "\x01" + names);
        Tzil_PermitFriListForm& form = *PermitFriListForm();
        EXPECT_EQ(form.EntryCount, count);
        EXPECT_EQ(form.DrawnRows, 12);
        form.ScrollDown();
        EXPECT_EQ(form.First, count - 12);
        EXPECT_EQ(form.Thumb->Top, count == 12 ? 78 : 300);
        form.ScrollUp();
        EXPECT_EQ(form.Thumb->Top, 78);
        // Closing frees the window. Otherwise the second round would add its 13 names to the 12
        // already there and the counts would be wrong; form must not be used after this line.
        ClosePermitList();
    }
}

// The open window keeps at most kPermitListMostNames names, the first ones in the order
// they came; later names (of either list) are read and passed over, and a flag still sets
// the organisation line, in a message whose last name runs past its end too.
TEST_F(LandMessageTest, PermitListKeepsTheFirstNamesUpToItsMostAndReadsThePastOnes) {
    // Makes a two-byte name from the low and high byte of the index, so a misplaced entry can be
    // recognised. Names repeat after 65536, for example 65536 gives the same bytes as 0.
    const auto name = [](size_t i) {
        return ByteString{static_cast<char>(i & 0xFF), static_cast<char>(i >> 8 & 0xFF)};
    };
    size_t sent = 0;
    // Four messages of 20000 names, 80000 in total, so the limit must lie below that to be
    // reached. The counter runs on across the messages, which makes the name at index i equal to
    // name(i) if order is kept.
    for (int record = 0; record < 4; ++record) {
        std::string names;
        for (int k = 0; k < 20000; ++k) names += "\x02" + name(sent++);
        Dispatch(7, LandLe(0, 2) + std::string("\x00", 1) + names);
    }
    ASSERT_NE(PermitFriListForm(), nullptr);
    Tzil_PermitFriListForm& form = *PermitFriListForm();
    ASSERT_EQ(form.Names.size(), kPermitListMostNames);
    EXPECT_EQ(form.EntryCount, static_cast<int32_t>(kPermitListMostNames));
    // Samples the first and last kept entries and both sides of the join between the first two
    // messages, where a restart or a gap would show.
    for (const size_t i : {size_t{0}, size_t{19999}, size_t{20000}, size_t{40000}, kPermitListMostNames - 1})
        EXPECT_EQ(form.Names[i], name(i)) << i;
    EXPECT_EQ(form.Authorised, 0);
    // With the list full, this message carries flag 1, one whole name and one that runs past its
    // end. The flag must take effect even though no name is added and the reading stops early.
    Dispatch(7, LandLe(0, 2) + "\x01" + "\x01" + "G" + "\x09" + "H");
    client_.Context().Messages().Dispatch(client_.Context(), 187, std::string("\x09\x01\x00", 3) + "\x02" + "Al");
    EXPECT_EQ(form.Names.size(), kPermitListMostNames);
    EXPECT_EQ(form.Names.back(), name(kPermitListMostNames - 1));
    EXPECT_EQ(form.Authorised, 1);
    // The whole list scrolls: the thumb at the bottom shows the last twelve.
    EXPECT_EQ(form.DrawnRows, 12);
    // The thumb is placed by hand and the form works out First from it, the opposite direction to
    // the scroll buttons. At the bottom First must be the total less 12, so a large list must not
    // lose its end through rounding or overflow.
    form.Thumb->Top = 300;
    form.ThumbMoved();
    EXPECT_EQ(form.First, static_cast<int32_t>(kPermitListMostNames) - 12);
    ClosePermitList();
}

// A piece's list is shown only for a cabinet, bookcase or stall (kinds 1-24).
TEST_F(LandMessageTest, APiecesPermitListIsShownOnlyForKindsUpTo24) {
    house_.SetCurrentMap(23001);
    house_.ClearLayout();
    // Pieces are numbered from 1 in the order they are placed: kind 24 is piece 1 and kind 25 is
    // piece 2, one on each side of the limit.
    house_.PlaceHouseFurniture(24, 10, 10);
    house_.PlaceHouseFurniture(25, 20, 20);
    for (const auto& [piece, shown] : {std::pair<char, bool>{1, true}, {2, false}}) {
        client_.Context().Messages().Dispatch(client_.Context(), 187,
                                              std::string("\x09") + piece + "\x01" + "\x02" + "Al");
        ASSERT_NE(PermitFriListForm(), nullptr);
        EXPECT_EQ(PermitFriListForm()->Names, std::vector<ByteString>{"Al"});
        // The window exists and takes the name for both kinds; what differs is whether the rows
        // are drawn.
        EXPECT_EQ(PermitFriListForm()->DrawnRows, shown ? 1 : 0) << int(piece);
        ClosePermitList();
    }
}

// ---- the house game board ---------------------------------------------------------------

TEST_F(LandMessageTest, BoardRowsStartTheirGamesSkippingKinds10And17) {
    // Rows 1 to 9 keep their number, 10 to 15 move up by one and 16 to 30 by two, so row 16 gives
    // 18 and not 17. Rows outside 1 to 30 give 0, meaning no game.
    const std::pair<int32_t, int32_t> cases[] = {{1, 1}, {9, 9}, {10, 11}, {15, 16}, {16, 18}, {30, 32}, {0, 0}, {31, 0}};
    for (const auto& [row, kind] : cases) EXPECT_EQ(BoardGameKind(row), kind) << row;
}

// The fee paid: the money is set and the board lists the thirty games, once however often
// it is shown; a press on a name starts its game and closes the board.
TEST_F(LandMessageTest, APaidBoardListsTheGamesOnceAndAPressStartsOne) {
    Dispatch(43, std::string("\x01", 1) + LandLe(345, 4));
    EXPECT_EQ(role_.Money, 345u);
    ASSERT_NE(GameBoardForm(), nullptr);
    EXPECT_TRUE(home_.GameBoardOpen);
    // A second paid message reuses the open board. The money is set again, but filling the list
    // twice would make 60 entries.
    Dispatch(43, std::string("\x01", 1) + LandLe(340, 4));
    Tzil_Game_BoardForm& board = *GameBoardForm();
    EXPECT_EQ(board.EntryCount, 30);
    EXPECT_EQ(board.DrawnRows, 12);
    for (int i = 0; i < 3; ++i) board.ScrollDown();
    EXPECT_EQ(board.Names[static_cast<size_t>(board.First)], ByteString(" 4. 下楼梯"));
    // The label carries the game kind and not the row: index 18 is row 19, which becomes kind 21
    // after the two skipped numbers.
    EXPECT_EQ(board.Names[18], ByteString("21. 赌单双")) << "the odd-or-even game";
    // Beside the short name, right of 12 pixels a byte: nothing.
    const int32_t right = board.Left + 12 * static_cast<int32_t>(board.Names[3].size());
    board.MouseDown(0, right + 1, board.Top + 90);
    EXPECT_TRUE(scene_.started.empty());
    EXPECT_NE(GameBoardForm(), nullptr);
    // Same height, but inside the name. The height meets the top visible row, and three steps of
    // scrolling have put game 4 there, so a press must add First to the row. The board is freed by
    // the press, and the reference may not be used after it.
    board.MouseDown(0, board.Left + 30, board.Top + 90);
    EXPECT_EQ(scene_.started, std::vector<int32_t>{4});
    EXPECT_EQ(GameBoardForm(), nullptr);
}

// ---- services and the porter ------------------------------------------------------------

TEST_F(LandMessageTest, FeeQuestionsAskAndOkPaysWithOneRequest) {
    // The top-bit amount is shown as 0 and the question is still asked, unlike the result
    // messages, which are stopped by such an amount.
    Dispatch(38, LandLe(0x80000000LL, 4));
    ASSERT_EQ(questions_.asked.size(), 1u);
    EXPECT_EQ(questions_.asked[0], ByteString("小游戏,需要要花银两 0 两是否要使用？"));
    // Refusing sends nothing. The same callback is then called with true, so the request has to
    // come from the OK branch and not from asking the question.
    questions_.answer(false, 0);
    EXPECT_TRUE(Sent().empty());
    questions_.answer(true, 0);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], ByteString("\x9e\x24", 2));

    Dispatch(39, LandLe(500, 4));
    EXPECT_EQ(questions_.asked[1], ByteString("休息要花银两 500 两是否要休息？"));
    questions_.answer(true, 0);
    // The earlier request is still in the queue, so a count of 2 means that the second OK added
    // exactly one.
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], ByteString("\x9e\x23", 2));
}

TEST_F(LandMessageTest, PaidRestStartsTheInnRest) {
    // Resting is shared by the whole process, so it is cleared before the message to give the
    // check a meaning and again at the end so that later tests don't start in a rest.
    Resting() = false;
    Dispatch(42, std::string("\x01", 1) + LandLe(321, 4));
    EXPECT_EQ(role_.Money, 321u);
    EXPECT_TRUE(Resting());
    ASSERT_EQ(Sent().size(), 1u);
    // Just the first two bytes are compared, because the rest of the message varies with the
    // sender's state.
    EXPECT_EQ(Sent()[0].substr(0, 2), ByteString("\x57\x04", 2));  // the inn rest, with its sequence and check
    EXPECT_EQ(log_.notes, std::vector<ByteString>{ByteString("过夜休息...")});
    Resting() = false;
}

TEST_F(LandMessageTest, PorterBringsPiecesAndFillsQuickSlotsOnlyForItsFirstItem) {
    // Registers the two names used in the notes for the life of this test; item 1 is left out on
    // purpose for the last case.
    test::ItemTableScope items{29600};
    items.Add(28007, 1, "Tea");
    items.Add(45403, 2, "Bun");
    EXPECT_EQ(PorterPieces(45010), 3);
    EXPECT_EQ(PorterPieces(1), 0);

    Dispatch(45, LandLe(28007, 2));
    EXPECT_EQ(log_.notes.back(), ByteString("脚夫帮你送来5个Tea"));
    int slotted = 0;
    for (const auto& q : role_.QuickSlots) slotted += q.ItemId == 28007;
    // Five pieces give five quick-slot entries, one for each piece, rather than one entry for the
    // item.
    EXPECT_EQ(slotted, 5);

    Dispatch(45, LandLe(45403, 2));
    EXPECT_EQ(log_.notes.back(), ByteString("脚夫帮你送来3个Bun"));
    // 45403 does not fit in a signed 16-bit number, so the comparison is made on the unsigned
    // 16-bit value; a negative form of the same bits would otherwise slip through.
    for (const auto& q : role_.QuickSlots) EXPECT_NE(static_cast<uint16_t>(q.ItemId), 45403);
    // 5 + 3 = 8: putting pieces into quick slots does not take them out of the bag's count.
    EXPECT_EQ(role_.Bag(1).Count, 8);

    // An item that is not in the porter's list still gets a note, with 0 pieces and an empty name.
    Dispatch(45, LandLe(1, 2));
    EXPECT_EQ(log_.notes.back(), ByteString("脚夫帮你送来0个"));
}

TEST_F(LandMessageTest, QuickSlotFillStopsAtTheCountAndSkipsBusyEntries) {
    test::ItemTableScope items{29610};
    items.Add(28007, 1, "Tea");
    // Three pieces in the bag, the first of them then marked busy, which leaves two that can be
    // slotted.
    role_.ChangeItemCount(28007, 3, 0);
    role_.Bag(1).Places[0].State = 3;  // not free
    PutItemsIntoQuickSlots(28007, 0);
    EXPECT_TRUE(role_.AllQuickSlotsEmpty());
    PutItemsIntoQuickSlots(28007, 1);
    int slotted = 0;
    for (const auto& q : role_.QuickSlots) slotted += q.ItemId == 28007;
    EXPECT_EQ(slotted, 1);
    // Asks for five with one already slotted. The total ends at 2, so the busy piece is passed
    // over, the piece slotted before is not used a second time, and running out of pieces ends the
    // fill early.
    PutItemsIntoQuickSlots(28007, 5);
    slotted = 0;
    for (const auto& q : role_.QuickSlots) slotted += q.ItemId == 28007;
    EXPECT_EQ(slotted, 2);
}


// ---- code 187 ------------------------------------------------------------------------

TEST_F(LandMessageTest, HouseLayoutPicksTheObjectMapByKindAndFloor) {
    struct Case {
        int32_t kind, map, objectMap;
    };
    // 555 stands for the current object map. Kinds 0 and 21, just outside the known range, return
    // it unchanged. The other kinds depend on the floor as well: kind 3 gives 23004 from map 23003
    // and 23002 from 23004.
    for (const Case& c : {Case{3, 23003, 23004}, Case{3, 23004, 23002}, Case{1, 23001, 23001}, Case{11, 23006, 23038},
                          Case{13, 24001, 24001}, Case{16, 24004, 24002}, Case{18, 24025, 24025}, Case{20, 24026, 24026},
                          Case{0, 23003, 555}, Case{21, 23003, 555}})
        EXPECT_EQ(HouseObjectMap(c.kind, c.map, 555), c.objectMap) << c.kind << " " << c.map;

    own_.map = 23003;
    client_.Context().Messages().Dispatch(client_.Context(), 187, std::string("\x03\x03\x00\x05\x06\x07", 6));
    EXPECT_EQ(HouseObjectMapNumber(), 23004);
    EXPECT_EQ(house_.HouseValue, 3 * 256 + 4);
    EXPECT_EQ(house_.CurrentSlot(), 6);
    // Kind 0 keeps the object map and gives the drawing 0.
    own_.map = 23004;
    // On map 23004 kind 3 would have given 23002, so the unchanged 23004 shows that kind 0 left
    // the number alone. The drawing value still drops to 0.
    client_.Context().Messages().Dispatch(client_.Context(), 187, std::string("\x03\x00\x00", 3));
    EXPECT_EQ(HouseObjectMapNumber(), 23004);
    EXPECT_EQ(house_.HouseValue, 0);
}

TEST_F(LandMessageTest, CabinetContentsFillColumnsOfFiveRows) {
    house_.SetCurrentMap(23003);
    // Furniture numbers in messages start at 1 and the records at 0, so furniture 1 is Records[0].
    // The kind must be set first, since it decides whether the contents are a cabinet's.
    house_.Slot(house_.CurrentSlot()).Records[0].Kind = 3;  // furniture 1: a cabinet
    std::string entries;
    // Each entry is five bytes: item id, a second two-byte number and a last byte of 9. Ids run
    // from 1000 so that a place's id shows which entry it came from.
    for (int i = 0; i < 12; ++i) entries += LandLe(1000 + i, 2) + LandLe(i, 2) + "\x09";
    client_.Context().Messages().Dispatch(client_.Context(), 187, std::string("\x06\x01", 2) + entries);
    const FurnitureStore& f = home_.Furniture;
    EXPECT_EQ(f.Count, 12);
    EXPECT_FALSE(f.Bookcase);
    // Entry i lands in row i % 5 and column i / 5, so 1007 is in row 2 of column 1. With twelve
    // entries the third column holds 1010 and 1011, and its other places must read as 0.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(f.Places[size_t(row)][0].ItemId, 1000 + row);
        EXPECT_EQ(f.Places[size_t(row)][1].ItemId, 1005 + row);
        EXPECT_EQ(f.Places[size_t(row)][2].ItemId, row < 2 ? 1010 + row : 0);
        // The flags must be 0 although the entries end in 9 and most have a second number above 0,
        // so neither value may leak into them.
        EXPECT_EQ(f.Places[size_t(row)][0].Flag, 0);
    }
    // Furniture 0 is not furniture.
    const uint64_t dropped = client_.Context().Messages().DroppedRecords();
    client_.Context().Messages().Dispatch(client_.Context(), 187, std::string("\x06\x00", 2) + entries);
    EXPECT_EQ(client_.Context().Messages().DroppedRecords(), dropped + 1);
}

TEST_F(LandMessageTest, RemindersConfiscationsAndRightsSpeak) {
    struct Case {
        std::string payload;
        std::string note;
    };
    // In the tax and loan rows a two-byte map gives the village name and the next byte the plot;
    // the reminders add the days left. Map 20000 has no village name, so its note starts directly
    // with the plot number 5.
    const std::vector<Case> cases = {
        {std::string("\x11", 1) + LandLe(21006, 2) + "\x03", "梅村3 \xB8\xB9  因为地税没缴,地被没收"},
        {std::string("\x12", 1) + LandLe(21006, 2) + "\x03", "梅村3  因为房税没缴,地和房子被没收"},
        {std::string("\x0e", 1) + LandLe(22000, 2) + "\x05\x02", "大理镇5 \xB8\xB9  此地请赶快缴交地税, 还剩2 天到期"},
        {std::string("\x10", 1) + LandLe(20000, 2) + "\x05\x02", "5 \xB8\xB9  此屋请赶快缴交房贷, 还剩2 天到期"},
        // The names of 10 and 11 are read as 9 reads them: the length byte is not shown.
        {std::string("\x0a\x01\x00\x03", 4) + "Ann" + "\x02" + "Bo", "授权给AnnBo成功"},
        {std::string("\x0b\x01\x00\x02", 4) + "Bo", "取消授权给Bo成功"},
        {std::string("\x0c\x05\x02", 3), "授权给组织使用此家俱失败"},
        {std::string("\x02\x02", 2), "布置玩家的家失败"},
        {std::string("\x05\x07\x03", 3), "您无权使用此柜"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so the count of 1 also proves that no message speaks twice.
        log_.notes.clear();
        client_.Context().Messages().Dispatch(client_.Context(), 187, c.payload);
        ASSERT_EQ(log_.notes.size(), 1u) << c.note;
        EXPECT_EQ(log_.notes[0], ByteString(c.note));
    }
    EXPECT_EQ(VillageName(22004), ByteString("艋□小镇"));
}

TEST_F(LandMessageTest, HouseProbeAnswersWithATradeInvitationOfTheKeyId) {
    // Sub-code 20 is written as hex 14. The reply carries the id from the key store as four bytes,
    // low byte first, after a fixed three-byte start; the two bytes after the sub-code do not
    // appear in it.
    client_.Context().Messages().Dispatch(client_.Context(), 187, std::string("\x14\x09\x09", 3));
    const int64_t id = Keys().Int("probe_187_20_id");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], ByteString("\x1c\x01\x01", 3) + LandLe(id, 4));
}

}  // namespace
}  // namespace qc
