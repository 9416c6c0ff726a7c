// Item uses as the running client reaches them: a right press on an entry of the third bag
// through the inventory's item element, with the client built through the real composition
// root. The training manual's check takes its cost or refuses, a sect manual copy asks for
// the study only within its own sect, an exchange item lists its components and sends the
// chosen line, and the timed pills, defence pills and defence stones refuse while their
// effect runs (as the server's answers set it) and otherwise ask the server.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/qo_cursor.h"

namespace qc::test {
namespace {

class ItemStudyPillWires : public ListChoiceFixture {
protected:
    ItemStudyPillWires() {
        MenuHandler()->AddForm(&inventory_);
        inventory_.Visible = true;
    }
    ~ItemStudyPillWires() override {
        if (GameCursor() != nullptr) GameCursor()->CancelAction();
        MenuHandler()->RemoveForm(&inventory_);
    }
    // The inventory is shown again after a use hid it.
    bool HiddenByTheUse() {
        MenuHandler()->ProcessQueues();
        const bool hidden = !inventory_.Visible;
        inventory_.Visible = true;
        return hidden;
    }
};

// A training manual (56001-56999, class 0): the art must be known below level 200, then
// the training check of the inventory window: refused with its note and nothing taken or
// sent; passed, the whole 精 and 神 are taken, the study cursor is armed and the item used.
TEST_F(ItemStudyPillWires, ATrainingManualRefusesOrTakesItsCostAndIsUsed) {
    items_.Add(56001, 25, "拳谱").KindParam = 2101;
    Put(3, 0, 56001, 0, 1);
    role_.MartialArtCount = 1;
    role_.MartialArts[0] = TMartialArt{0, 10, 0, 2101};
    role_.JingMax = role_.Jing = 900;
    role_.ShenMax = role_.Shen = 500;
    role_.SpecialSkillLevel = 20;
    role_.Attr43 = 300000;
    role_.StudyPoints = 999;
    Use(0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"学习点数不足"});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(role_.Jing, 900);
    EXPECT_TRUE(HiddenByTheUse()) << "the refusal hides the inventory too";

    role_.StudyPoints = 1000;
    role_.Shen = 499;
    Use(0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"「神」必须500以上"});
    EXPECT_TRUE(Sent().empty());
    HiddenByTheUse();

    role_.Shen = 500;
    Use(0);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Sent().size(), 1u) << "the item use request";
    EXPECT_EQ(role_.Jing, 0);
    EXPECT_EQ(role_.Shen, 0);
    EXPECT_EQ(GameCursor()->CursorNumber, 47);
}

// A sect manual copy asks for the study (163/1) only when its sect is the own one.
TEST_F(ItemStudyPillWires, ASectManualCopyAsksForTheStudyOnlyInItsSect) {
    items_.Add(58186, 25, "抄本");
    Put(3, 0, 58186);
    role_.SetFactionId(13);
    Use(0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"此抄本非所属门派的物品"});
    EXPECT_TRUE(Sent().empty());
    role_.SetFactionId(12);
    Use(0);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({163, 1})});
}

// The learn-point items ask first; OK uses the entry the question carries and moves the
// own learn points as the server will, cancel does nothing.
TEST_F(ItemStudyPillWires, LearnPointItemsAskAndTheAnswerUsesTheEntryAndMovesThePoints) {
    items_.Add(58181, 20, "记忆");
    items_.Add(63523, 20, "记忆二");
    Put(3, 0, 58181);
    Put(3, 1, 63523);
    role_.StudyPoints = 65200;
    Use(0);
    ASSERT_TRUE(OKCancelForm()->Visible);
    EXPECT_EQ(OKCancelForm()->QuestionText, ByteString("确定现在要记忆学点吗？"));
    OKCancelForm()->Cancel();
    MenuHandler()->ProcessQueues();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(role_.StudyPoints, 65200);
    Use(0);
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(role_.StudyPoints, 0);

    role_.StudyPoints = 30000;
    Use(1);
    ASSERT_TRUE(OKCancelForm()->Visible);
    OKCancelForm()->Ok();
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(role_.StudyPoints, 5000);
    role_.StudyPoints = 20000;
    Use(1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"学点为25000以上才能记忆"});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(role_.StudyPoints, 20000);
}

// An exchange item (use mode 1, parameter 4) lists its components as name x count up to
// the first empty id, and the chosen line goes to the server with the item (162/51).
TEST_F(ItemStudyPillWires, AnExchangeItemListsItsComponentsAndSendsTheChosenLine) {
    items_.Add(701, 20, "铁");
    items_.Add(702, 20, "铜");
    ItemRd& voucher = items_.Add(30501, 20, "兑换券");
    voucher.UseAction = 1;
    voucher.UseParam = 4;
    const uint16_t ids[] = {701, 702, 0, 701};
    for (size_t i = 0; i < 4; ++i) {
        voucher.UseData[2 * i] = static_cast<uint8_t>(ids[i] & 0xFF);
        voucher.UseData[2 * i + 1] = static_cast<uint8_t>(ids[i] >> 8);
    }
    voucher.UseData[30] = 3;
    voucher.UseData[31] = 12;
    voucher.UseData[33] = 9;
    Put(3, 0, 30501);
    Use(0);
    ASSERT_TRUE(Mav_Form()->ListShown());
    EXPECT_EQ(Mav_Form()->Lines, (std::vector<ByteString>{"铁x3", "铜x12"}));
    Sent();
    Mav_Form()->ChooseLine(2);
    MenuHandler()->ProcessQueues();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({162, 51}) + U16(30501) + B({2})});
}

// Timed pills: a running effect of its own (as 188/95 starts it) refuses with its text,
// before the shared text of the three sun pills; an ended one stores the entry and asks
// (158/80 with the effect, 1 and the entry) and the inventory goes out of the way.
TEST_F(ItemStudyPillWires, TimedPillsRefuseWhileTheServersEffectRunsAndAskOtherwise) {
    SetTickNow(5000);
    for (uint16_t id : {28249, 28250}) items_.Add(id, 20, "丹");
    Put(3, 0, 28249, 0, 4);
    Put(3, 1, 28250, 0, 5);
    Server(188, B({95, 9, 1}));
    Notes();
    Use(0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"丹药药效中..."});
    Use(1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"烈阳乾坤丹药效中..."});
    EXPECT_TRUE(Sent().empty());
    HiddenByTheUse();

    Server(188, B({95, 9, 0}));
    Notes();
    Use(1);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 80, 9, 1}) + U16(28250) + U16(0) + B({5})});
    EXPECT_TRUE(HiddenByTheUse());
}

// Defence pills ask once (158/74) and refuse while the server's start (188/91) runs;
// defence stones are refused at two eaten (the advanced skills' level of the stone's
// defence, 194/6) and otherwise ask the sea zone (166/9) with the inventory left open.
TEST_F(ItemStudyPillWires, DefencePillsAndStonesFollowTheServersCounts) {
    SetTickNow(5000);
    for (uint16_t id : {28216, 28219, 28220}) items_.Add(id, 20, "丹");
    Put(3, 0, 28216);
    Put(3, 1, 28219);
    Put(3, 2, 28220);
    Use(0);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({158, 74, 1, 1})});
    EXPECT_TRUE(HiddenByTheUse());
    Server(188, B({91, 1, 1}));
    Notes();
    Use(0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"烈日丹药效中..."});
    EXPECT_TRUE(Sent().empty());
    HiddenByTheUse();

    Server(194, B({6, 1, 2, 2, 1}));
    Use(1);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"只能吃两颗唷"});
    EXPECT_TRUE(Sent().empty());
    HiddenByTheUse();
    Use(2);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({166, 9, 2})});
    EXPECT_FALSE(HiddenByTheUse()) << "a stone leaves the inventory open";
}

}  // namespace
}  // namespace qc::test
