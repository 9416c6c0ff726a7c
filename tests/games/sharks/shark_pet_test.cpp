// The pet shark window and its point window through the client's own wiring: the record
// from 172/14, hunger and tiredness before the games, the shark items of bag 3 with their
// pending marks and the server's results, and the three ways of moving points.
#include "games/sharks/lix_shark_menu.h"
#include "games/sharks/shark_fixture.h"
#include "support/item_table_scope.h"

namespace qc::test {
namespace {

struct PetValues {
    uint8_t strength = 50, speed = 20, stamina = 40, burst = 30, satiety = 50, points = 3;
    uint8_t resetPills = 0, crossPills = 0, trainingTired = 0, gameTired = 0;
};

ByteString PetRecordBytes(const PetValues& v) {
    ByteString r(74, '\0');
    r[0] = 3;
    r.replace(1, 3, "Fin");
    r[17] = 9;  // shark id 9
    r[21] = static_cast<char>(v.strength), r[22] = static_cast<char>(v.speed), r[23] = static_cast<char>(v.stamina);
    r[24] = static_cast<char>(v.burst), r[25] = static_cast<char>(v.satiety), r[26] = 2;
    r[27] = 7, r[29] = static_cast<char>(v.points), r[30] = static_cast<char>(v.resetPills);
    r[31] = static_cast<char>(v.crossPills), r[32] = static_cast<char>(v.trainingTired);
    r[33] = static_cast<char>(v.gameTired);
    return r;
}

class SharkPetTest : public SharkWiresTest {
protected:
    ~SharkPetTest() override {
        for (Tqo_GrBasic* w : {static_cast<Tqo_GrBasic*>(Lix_SharkMenu()), static_cast<Tqo_GrBasic*>(Lix_SharkPoint())})
            if (w != nullptr && handler_.IsRegistered(w)) handler_.RemoveForm(w);
    }
    TLix_SharkMenu& Opened(const PetValues& v = {}) {
        Msg(14, PetRecordBytes(v));
        SharkMenu().Open();
        return *Lix_SharkMenu();
    }
    // The ids in bag 3's first places, in order.
    void Carry(std::initializer_list<uint16_t> ids) {
        int j = 0;
        for (uint16_t id : ids) role_.Bag(3).Places[static_cast<std::size_t>(j++)] = TRoleItem{static_cast<int16_t>(id), 1, 1};
        role_.Bag(3).Length = role_.Bag(3).Count = j;
    }
    SharkPetTest() {
        for (uint16_t id = 54101; id <= 54106; ++id) items_.Add(id, 18);
    }
    ItemTableScope items_{29000};
    uint8_t BagState(int j) { return role_.Bag(3).Places[static_cast<std::size_t>(j)].EntryState(); }
};

TEST_F(SharkPetTest, HungerAndTirednessGuardTheGames) {
    struct Case {
        uint8_t satiety, trainingTired, gameTired;
        bool training;
        ByteString note;  // empty: the request goes out
    };
    const Case cases[] = {
        {9, 0, 0, true, "鲨鱼肚子饿了，无法进行！"},   {9, 0, 0, false, "鲨鱼肚子饿了，无法进行！"},
        {10, 0, 0, true, ""},                            {10, 0, 0, false, ""},
        {50, 10, 0, true, "鲨鱼今天已经很累了，不适宜再训练！"}, {50, 10, 0, false, ""},
        {50, 0, 10, false, "鲨鱼今天已经很累了，不适宜再玩游戏！"}, {50, 0, 10, true, ""},
    };
    for (const Case& c : cases) {
        PetValues v;
        v.satiety = c.satiety, v.trainingTired = c.trainingTired, v.gameTired = c.gameTired;
        if (scene_.RunningSmallGame()) scene_.CancelSmallGame();
        TLix_SharkMenu& w = Opened(v);
        if (c.training) w.StartTraining();
        else w.StartSharkGame();
        std::vector<ByteString> sent;
        for (const ByteString& m : sent_.Drain())
            if (static_cast<uint8_t>(m[0]) == 0x9F) sent.push_back(m);
        if (c.note.empty()) {
            EXPECT_TRUE(Notes().empty());
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0], B({0x9F, c.training ? 0x09 : 0x0D}));
            EXPECT_FALSE(w.Visible);
        } else {
            EXPECT_EQ(Notes(), std::vector<ByteString>{c.note});
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(w.Visible);
        }
    }
    // The values shown follow 172/22 while the window exists; 172/17 closes it.
    TLix_SharkMenu& w = Opened();
    EXPECT_EQ(w.Values, (std::array<ByteString, 7>{"50", "20", "40", "30", "7", "50", "3"}));
    Msg(22, B({60, 21, 41, 31, 0}));
    EXPECT_EQ(w.Values[0], "60");
    EXPECT_EQ(w.Values[6], "0");
    Msg(17);
    EXPECT_FALSE(w.Visible);
}

TEST_F(SharkPetTest, ShakeItemsGoPendingAndComeBackWithTheServersAnswer) {
    Carry({54101, 54101});
    TLix_SharkMenu& w = Opened();
    EXPECT_EQ(w.Items.size(), 2u);
    EXPECT_EQ(w.Images[0]->Picture, 54101);
    EXPECT_EQ(w.Images[1]->Picture, 54101);
    EXPECT_EQ(w.Images[2]->Picture, 0);
    EXPECT_EQ(w.Scroll->Max, 0);
    Carry({54101, 54101, 54103, 54104, 54106});
    w.CollectItems();
    EXPECT_EQ(w.Scroll->Max, 1);  // a fifth record
    // A plain item is used at once and waits for the result; 3 refuses and brings it back.
    w.ItemClicked(3);  // 54103 in bag place 2
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x1C, 0x57, 0xD3, 1, 0, 1})}));
    EXPECT_EQ(BagState(2), 23);
    Msg(38, B(3));
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"已有服用大补丸"}));
    EXPECT_EQ(BagState(2), 0);
    EXPECT_EQ(w.Items[2].State, 0);
    // Result 0 removes the used item.
    w.ItemClicked(3);
    EXPECT_EQ(sent_.Drain().size(), 1u);
    Msg(38, B(0));
    EXPECT_EQ(role_.Bag(3).Places[2].Id(), 0);
    EXPECT_EQ(w.Items.size(), 4u);
    // The cross pill after ten: a note and nothing pending.
    Msg(14, PetRecordBytes(PetValues{.crossPills = 10}));
    w.ItemClicked(4);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你的鲨鱼已经吃过10颗鲨鱼乾坤丹..."}));
    EXPECT_EQ(w.SelectedItem, -1);
    EXPECT_EQ(BagState(4), 0);
    // Before ten it opens the point window; cancelling it clears the pending mark.
    Msg(14, PetRecordBytes(PetValues{.crossPills = 9}));
    w.ItemClicked(4);
    ASSERT_NE(Lix_SharkPoint(), nullptr);
    EXPECT_EQ(Lix_SharkPoint()->Mode, 1);
    EXPECT_EQ(BagState(4), 23);
    Lix_SharkPoint()->CancelButton->OnClick();
    EXPECT_EQ(BagState(4), 0);
    EXPECT_TRUE(sent_.Drain().empty());
}

TEST_F(SharkPetTest, PointsMoveWithinEachModesLimits) {
    Opened();
    TLix_SharkPoint& p = SharkPoint();
    // Free points: three plus presses spend them, a fourth does nothing.
    p.Open(0, 0, {});
    for (int i = 0; i < 4; ++i) p.GivePoint(1);
    EXPECT_EQ(p.New[1], 23);
    EXPECT_EQ(p.Pool, 0);
    p.TakePoint(0);  // not below the start in this mode
    EXPECT_EQ(p.New[0], 50);
    p.Confirm();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x12, 50, 23, 40, 30, 0})}));
    EXPECT_FALSE(p.Visible);
    p.Open(0, 0, {});
    p.Confirm();
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_FALSE(p.Visible);
    // The reset pill on 50 (strength) moves between 40 and 61, on 20 (speed) up to 29 only.
    const ByteString ref = B({0x56, 0xD3, 1, 0, 1});
    p.Open(2, 0, ref);
    for (int i = 0; i < 30; ++i) p.TakePoint(0);
    EXPECT_EQ(p.New[0], 40);
    for (int i = 0; i < 30; ++i) p.GivePoint(1);
    EXPECT_EQ(p.New[1], 29);
    EXPECT_EQ(p.Pool, 1);
    p.TakePoint(1);
    p.TakePoint(1);
    p.TakePoint(1);  // 26 after three
    for (int i = 0; i < 30; ++i) p.GivePoint(0);
    EXPECT_EQ(p.New[0], 44);  // four points left to give
    p.Open(2, 0, ref);
    for (int i = 0; i < 30; ++i) p.TakePoint(2);  // stamina 40 down to 32
    for (int i = 0; i < 30; ++i) p.TakePoint(3);  // burst 30 down to the floor 20
    p.TakePoint(1);  // speed 20 stays
    EXPECT_EQ(p.New[2], 32);
    EXPECT_EQ(p.New[3], 20);
    EXPECT_EQ(p.New[1], 20);
    for (int i = 0; i < 30; ++i) p.GivePoint(0);
    EXPECT_EQ(p.New[0], 61);
    EXPECT_EQ(p.Pool, 7);
    Notes();
    p.Confirm();
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"尚有点数未分配！"}));
    EXPECT_TRUE(p.Visible);
    for (int i = 0; i < 7; ++i) p.GivePoint(1);
    p.Confirm();
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x9F, 0x1D}) + ref + B({61, 27, 32, 20})}));
    // The cross pill: one point down, then only back up where it went.
    p.Open(1, 1, ref);
    p.TakePoint(0);
    p.TakePoint(2);
    EXPECT_EQ(p.New[0], 49);
    EXPECT_EQ(p.New[2], 40);
    p.GivePoint(3);
    p.TakePoint(2);  // not another attribute
    EXPECT_EQ(p.New[2], 40);
    p.TakePoint(3);  // the raised one may come down again
    EXPECT_EQ(p.New[3], 30);
}

}  // namespace
}  // namespace qc::test
