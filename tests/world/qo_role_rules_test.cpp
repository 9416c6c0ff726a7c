// The automatic use of 精 restoratives from the shortcut bar: the alert level, the use
// limit of attribute 51, the grouping of equal places into one request and the page the
// bar shows afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_set.h"
#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "net/out_codes_090_150.h"
#include "net/out_codes_153_155.h"
#include "net/qo_msgsender.h"
#include "support/item_table_scope.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/qo_role.h"

namespace qc::rules_test {
namespace {

// Restoratives of 精 (effect kind 22) of 50 and 500, and an item that restores none.
constexpr uint16_t kSmallPill = 45110, kBigPill = 45111, kNoPill = 45112;

struct UseSent {
    uint16_t id;
    uint16_t variant;
    uint8_t durability;
    uint8_t count;
    bool operator==(const UseSent&) const = default;
};

class RoleRestoreTest : public ::testing::Test {
protected:
    RoleRestoreTest() {
        items_.Add(kSmallPill, 35).Bonus1Code = 22;
        ItemTable()[ItemIndexOfId(kSmallPill)].Bonus1Value = 50;
        ItemRd& big = items_.Add(kBigPill, 35);
        big.Bonus1Code = 40;  // the first pair restores something else
        big.Bonus2Code = 22;
        big.Bonus2Value = 500;
        items_.Add(kNoPill, 35).Bonus1Code = 26;
        role_.JingMax = 1000;
        role_.Jing = 100;
    }

    // Puts an item on place `place` of page `page` (1-based pages); the quick slots show
    // the current page.
    void OnBar(int page, int place, uint16_t id, uint16_t variant = 0, uint8_t durability = 1) {
        set_.ShortcutBar[static_cast<size_t>(page - 1)][static_cast<size_t>(place)] =
            Tqo_GameSet::ShortcutPlace{id, variant, durability, 1, 0, 0, static_cast<uint8_t>(page)};
        role_.LoadShortcutPage();
    }
    // The item-use requests sent: item id, variant, item byte and count after the code.
    std::vector<UseSent> Uses() {
        std::vector<UseSent> out;
        for (const ByteString& m : sent_.Drain()) {
            if (m.empty() || static_cast<uint8_t>(m[0]) != 11) continue;
            const auto b = [&m](size_t i) { return static_cast<uint8_t>(m[i]); };
            out.push_back({static_cast<uint16_t>(b(1) | b(2) << 8), static_cast<uint16_t>(b(3) | b(4) << 8), b(5), b(6)});
        }
        return out;
    }

    test::ItemTableScope items_{29300};
    test::TestClient context_;
    test::SentCapture sent_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    Tqo_GameSet set_;
    ScopedGlobal<Tqo_GameSet*> setScope_{GameSet(), &set_};
};

TEST_F(RoleRestoreTest, AlertLevelByTheMaximum) {
    struct Case {
        uint16_t max;
        int64_t jing;
        bool below;
    };
    for (const Case& c : {Case{600, 79, true}, Case{600, 80, false}, Case{1, 79, true}, Case{601, 299, true},
                          Case{601, 300, false}, Case{1200, 299, true}, Case{1201, 599, true}, Case{1201, 600, false},
                          Case{0, 599, true}, Case{0, 600, false}}) {
        role_.JingMax = c.max;
        EXPECT_EQ(role_.IsBelowAlertLevel(c.jing), c.below) << c.max << " " << c.jing;
    }
}

TEST_F(RoleRestoreTest, TheUseCountOfAttribute51LimitsTheUses) {
    struct Case {
        uint16_t attr51;
        size_t uses;
    };
    for (const Case& c : {Case{15, 0}, Case{14, 1}, Case{13, 1}, Case{12, 2}, Case{0, 4}}) {
        SCOPED_TRACE(c.attr51);
        set_ = Tqo_GameSet{};
        role_.QuickSlots = {};
        role_.AutoUseSkip = 0;
        role_.Attr51 = c.attr51;
        // Four different variants: four requests when nothing limits them.
        for (int i = 0; i < 4; ++i) OnBar(2, i, kSmallPill, static_cast<uint16_t>(i));
        EXPECT_EQ(role_.AutoUseRestoratives(), c.uses > 0);
        EXPECT_EQ(Uses().size(), c.uses);
        EXPECT_EQ(role_.AutoUseSkip, c.uses);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(set_.ShortcutBar[1][i].ItemId == 0, i < c.uses) << i;
    }
}

TEST_F(RoleRestoreTest, EqualPlacesGoAsOneRequestAndOthersApart) {
    OnBar(1, 0, kSmallPill, 0, 1);
    OnBar(1, 3, kNoPill);  // restores no 精: stays
    OnBar(3, 1, kSmallPill, 0, 1);
    OnBar(3, 2, kSmallPill, 0, 2);  // another wear
    OnBar(4, 0, kSmallPill, 7, 1);  // another variant
    ASSERT_TRUE(role_.AutoUseRestoratives());
    EXPECT_EQ(Uses(), (std::vector<UseSent>{{kSmallPill, 0, 1, 2}, {kSmallPill, 0, 2, 1}, {kSmallPill, 7, 1, 1}}));
    EXPECT_EQ(set_.ShortcutBar[0][3].ItemId, kNoPill);
    // The bar shows the page of the last place taken out (page 4, now empty: the next one).
    EXPECT_EQ(set_.CurrentBarPage, 5);
}

TEST_F(RoleRestoreTest, AFirstRestorativeOverTheMaximumIsUsedAloneAndEndsTheScan) {
    role_.Jing = 600;
    OnBar(1, 0, kBigPill);
    OnBar(1, 1, kSmallPill);
    ASSERT_TRUE(role_.AutoUseRestoratives());
    EXPECT_EQ(Uses(), (std::vector<UseSent>{{kBigPill, 0, 1, 1}}));
    EXPECT_EQ(role_.AutoUseSkip, 1);
    EXPECT_EQ(set_.ShortcutBar[0][1].ItemId, kSmallPill);
    EXPECT_EQ(set_.CurrentBarPage, 1) << "page 1 still holds an item";

    // Without restoratives nothing is sent.
    set_ = Tqo_GameSet{};
    role_.QuickSlots = {};
    OnBar(1, 0, kNoPill);
    EXPECT_FALSE(role_.AutoUseRestoratives());
    EXPECT_TRUE(Uses().empty());
}

// The 神 restorer reads all three effect pairs for kind 26, stops at 神's maximum (the
// first one alone over it is used anyway), and neither the use count of attribute 51 nor
// the awaited uses of 精 stop or count it.
TEST_F(RoleRestoreTest, TheShenRestorerReadsThreePairsAndOnlyItsMaximum) {
    constexpr uint16_t kTea = 45113, kBigTea = 45114;
    ItemRd& tea = items_.Add(kTea, 35);
    tea.Bonus1Code = 40;
    tea.Bonus3Code = 26;
    tea.Bonus3Value = 30;
    ItemRd& big = items_.Add(kBigTea, 35);
    big.Bonus2Code = 26;
    big.Bonus2Value = 500;
    role_.Attr51 = 15;  // would stop the 精 restorer
    role_.ShenMax = 100;
    role_.Shen = 10;
    OnBar(1, 0, kSmallPill);  // 精 only: stays
    OnBar(1, 1, kTea);
    OnBar(2, 0, kTea);
    OnBar(2, 1, kTea);
    OnBar(2, 2, kTea);  // 10 + 4 x 30 passes 100
    ASSERT_TRUE(role_.AutoUseShenRestoratives());
    EXPECT_EQ(Uses(), (std::vector<UseSent>{{kTea, 0, 1, 3}}));
    EXPECT_EQ(set_.ShortcutBar[0][0].ItemId, kSmallPill);
    EXPECT_EQ(set_.ShortcutBar[1][2].ItemId, kTea);
    EXPECT_EQ(role_.AutoUseSkip, 0);

    role_.Shen = 90;
    set_ = Tqo_GameSet{};
    role_.QuickSlots = {};
    OnBar(1, 0, kBigTea);
    OnBar(1, 1, kTea);
    ASSERT_TRUE(role_.AutoUseShenRestoratives());
    EXPECT_EQ(Uses(), (std::vector<UseSent>{{kBigTea, 0, 1, 1}}));
    EXPECT_EQ(set_.ShortcutBar[0][1].ItemId, kTea);
    EXPECT_EQ(role_.AutoUseSkip, 0);
}

TEST_F(RoleRestoreTest, AFallOfJingBelowTheAlertLevelRunsTheRestorer) {
    OnBar(1, 0, kSmallPill);
    role_.JingMax = 1000;
    role_.AutoUseMode = 1;
    role_.SetAttribute(22, 700);  // above the level: nothing
    EXPECT_TRUE(Uses().empty());
    role_.SetAttribute(22, 250);  // below 300, the level of a maximum of 601-1200
    EXPECT_EQ(Uses().size(), 1u);
    // The answer still awaited: the next change only lowers the count.
    role_.SetAttribute(22, 200);
    EXPECT_EQ(role_.AutoUseSkip, 0);
    EXPECT_TRUE(Uses().empty());
}

// The outgoing messages reach the own character through the client's outgoing world: an
// effect request names the tool whose work kind the crafting windows read, and a teleport
// request carries the pending remembered-place slot, which the request of sub-code 33 clears.
TEST_F(RoleRestoreTest, OutgoingRequestsSetTheWorkKindAndCarryThePendingSlot) {
    struct Case {
        uint16_t tool;
        uint8_t kind;
    };
    role_.WorkSkillKind = 3;
    for (const Case& c : {Case{45015, 9}, Case{45010, 1}, Case{45408, 209}, Case{45425, 210}, Case{45005, 0}}) {
        SendEffectRequest(*MsgSender(), c.tool, 0, 1);
        EXPECT_EQ(role_.WorkSkillKind, c.kind) << c.tool;
        EXPECT_EQ(role_.WorkSkillTool, c.kind != 0 ? c.tool : 0) << c.tool;
    }
    sent_.Drain();

    role_.PendingTeleportSlot = 5;
    SendTeleportMemory(*MsgSender(), 34, 1);
    SendTeleportMemory(*MsgSender(), 30, 1);  // nothing while a slot is pending
    SendTeleportMemory(*MsgSender(), 33, 0);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{ByteString(std::string("\x99\x22\x00\x05", 4)),
                                                      ByteString(std::string("\x99\x21\x05", 3))}));
    EXPECT_EQ(role_.PendingTeleportSlot, 0);
}

}  // namespace
}  // namespace qc::rules_test
