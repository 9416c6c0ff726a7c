// The guardian-spirit windows and lists: the item opens the window of its slot through the
// growth module, the buttons' checks and sends, the point window's cap and question, the
// effects' shown values, and the piety, level and offering lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/stage_weapon_records.h"
#include "features/growth/list_builder.h"
#include "features/growth/uvo_god_angel.h"
#include "net/qo_comm.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/item_feature_windows.h"
#include "windows/item_list_popups.h"
#include "windows/mav_form.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Drives the guardian windows and item lists for an own avatar with id 5 and compares the captured
// messages and logged notes with literal bytes, which this helper builds. A test first fills a
// foster record, then opens a window through an item or with GuardianSlot set by hand, and presses
// its buttons. The slot lives in the shared weapon records, not in the window, so a list can use
// it after the window has closed. Item ids in the messages are two bytes, low byte first.
ByteString Bytes(std::initializer_list<int> v) {
    ByteString b;
    for (int x : v) b.push_back(static_cast<char>(x));
    return b;
}

struct GodAngelFixture : ::testing::Test {
    GodAngelFixture() {
        client.Context().messageLog.Set(&log);
        client.Context().questions.Set(&questions);
        men.AddMan(5);
        men.OwnAvatarId = 5;
        own = men.Find(5);
    }
    // The body runs while the handler and the globals are still in place, which the closing
    // windows and the queue run need.
    ~GodAngelFixture() override {
        if (GodAngelWindow()) GodAngelWindow()->Close();
        if (GodAngelPointWindow()) GodAngelPointWindow()->Close();
        handler.ProcessQueues();
    }
    // Slots count from 1 while the array counts from 0: Slot(2) is Foster[1]. Slot 0 would turn
    // into a huge index.
    TFosterRecord& Slot(int slot) { return client.Context().WeaponRecords().Foster[static_cast<size_t>(slot - 1)]; }
    // Uses guardian item `id` from the inventory; true when the use ended there.
    bool UseItem(uint16_t id) {
        IdFamilyUse u;
        u.id = id;
        return UseFeatureWindowItem(u);
    }

    test::TestClient client;
    test::NoteRecorder log;
    test::QuestionRecorder questions;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    // The offering lists queue on the connection itself.
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    // The test's way to the avatar's following and possessing spirits, which the buttons compare
    // with the slot's kind.
    Tqo_Man* own = nullptr;
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formGlobal{Mav_Form(), &form};
    test::ItemTableScope items{29500};
};

TEST(GuardianEffectValueTest, AttackAndDefenceScaleAndTheRatesShowTenthsOfAPercent) {
    struct Case {
        int32_t effect, points;
        const char* shown;
    };
    // The values fit 7 a point for effect 1 (3 gives 21) and 11 for effect 2 (2 gives 22); effect
    // 3 fits 0.4% a point, effects 5 and 6 fit 0.3%. Zero shows without a decimal, but 3.0% keeps
    // its own.
    for (const Case& c : {Case{1, 3, "21"}, Case{2, 2, "22"}, Case{3, 7, "2.8%"}, Case{4, 0, "0%"},
                          Case{5, 7, "2.1%"}, Case{6, 10, "3.0%"}}) {
        SCOPED_TRACE(c.effect);
        EXPECT_EQ(GuardianEffectValue(c.effect, c.points), ByteString(c.shown));
    }
}

TEST_F(GodAngelFixture, TheItemOpensItsSlotsWindowAndPossessionNeedsDevotionAbove79) {
    Slot(2).Kind = 3;
    Slot(2).Devotion = 79;
    ASSERT_TRUE(UseItem(37188));
    ASSERT_NE(GodAngelWindow(), nullptr) << "the growth module answers the item use";
    EXPECT_EQ(client.Context().WeaponRecords().GuardianSlot, 2);
    EXPECT_EQ(handler.ModalWindow, GodAngelWindow());
    EXPECT_TRUE(GodAngelWindow()->Visible && GodAngelWindow()->Buttons[4]->Visible) << "opened windows are drawn";

    GodAngelWindow()->Possess();
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"虔诚度不足，神力附体失败。"}));
    EXPECT_TRUE(capture.Drain().empty());

    Slot(2).Devotion = 80;
    GodAngelWindow()->Possess();
    // The last byte is the slot, counted from 1.
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{Bytes({0x31, 0x91, 2})}));
    EXPECT_EQ(GodAngelWindow(), nullptr) << "a sent action closes the window";
}

TEST_F(GodAngelFixture, FollowDismissAndEndPossessionCheckTheAvatarsSpirits) {
    Slot(1).Kind = 4;
    Slot(1).Possession = 1;
    ASSERT_TRUE(UseItem(37189));
    // Kind 2 follows while the slot holds kind 4: Follow is refused because a spirit is already
    // there, Dismiss because it is not this one.
    own->GuardianFollowKind = 2;
    GodAngelWindow()->Follow();
    GodAngelWindow()->Dismiss();
    GodAngelWindow()->EndPossession();  // possessed by another kind: nothing
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"已有守护神跟随中", "非跟随之守护神"}));
    EXPECT_TRUE(capture.Drain().empty());

    own->GuardianPossessKind = 4;
    GodAngelWindow()->EndPossession();
    // Ending a possession carries no slot, unlike starting one.
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{Bytes({0x31, 0x92})}));

    // An unusable slot (249-254): the buttons do nothing at all.
    Slot(1).Kind = 251;
    // The sent action closed the window, so the slot is set by hand and the window opened again.
    client.Context().WeaponRecords().GuardianSlot = 1;
    OpenGodAngelWindow();
    own->GuardianFollowKind = 0;
    GodAngelWindow()->Follow();
    EXPECT_TRUE(capture.Drain().empty());
    // Still the two earlier notes: an unusable slot is not even answered with a refusal.
    EXPECT_EQ(log.notes.size(), 2u);
}

TEST_F(GodAngelFixture, ThePointWindowStopsAt69AndAsksBeforeSending) {
    Slot(1).Kind = 1;
    // Effect 1 starts at 60, so nine points reach 69 and the tenth click logs the cap note.
    // Effects count from 1 here, so AddPoint(1) fills Allotments[0].
    Slot(1).EffectPoints = {60, 0, 0, 0, 0, 5};
    Slot(1).FreePoints = 20;
    client.Context().WeaponRecords().GuardianSlot = 1;
    OpenGodAngelPointWindow();
    TUvo_God_Angel_Point& w = *GodAngelPointWindow();
    for (int i = 0; i < 10; ++i) w.AddPoint(1);
    EXPECT_EQ(w.Allotments[0], 9);
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"已达投点上限.."}));
    w.AddPoint(6);
    w.RemovePoint(6);
    w.RemovePoint(6);  // nothing left to take back
    w.AddPoint(6);
    // 20 - 9 - 1 = 10. Effect 6 ends with one new point, because the second removal may not touch
    // the 5 points it already had.
    EXPECT_EQ(w.FreePoints, 10);

    w.Confirm();
    ASSERT_EQ(questions.texts, (std::vector<ByteString>{"确定点数分配？"}));
    EXPECT_FALSE(w.Visible);
    questions.answers[0](false, 0);
    EXPECT_TRUE(w.Visible) << "Cancel shows the window again";
    EXPECT_TRUE(capture.Drain().empty());
    w.Confirm();
    // A second Confirm asks anew, so its answer is the second one recorded.
    questions.answers[1](true, 0);
    // Slot 1, then the six allotments as additions, not as new totals.
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{Bytes({0x31, 0x93, 1, 9, 0, 0, 0, 0, 1})}));
    EXPECT_EQ(GodAngelPointWindow(), nullptr);

    // Nothing allotted: it only closes.
    OpenGodAngelPointWindow();
    GodAngelPointWindow()->Confirm();
    EXPECT_EQ(GodAngelPointWindow(), nullptr);
    EXPECT_EQ(questions.texts.size(), 2u);
    EXPECT_TRUE(capture.Drain().empty());
}

TEST_F(GodAngelFixture, ThePietyAndLevelListsSendTheItemAndTheSlot) {
    Slot(2).Kind = 5;
    Slot(2).Devotion = 42;
    Slot(2).Level = 10;
    IdFamilyUse piety;
    piety.id = 37284;
    ASSERT_TRUE(UseListPopupItem(piety));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"花  神    42/100"}));
    EXPECT_EQ(form.Header, ByteString(" 守护神    虔诚度"));
    // The line's word holds the spirit's kind, 5, while the message below carries its slot, 2.
    EXPECT_EQ(form.LineWords[1], 5);
    form.ChooseLine(1);
    // 37284 is 0x91A4, so it goes out as A4 91, followed by the slot.
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{Bytes({0x31, 0xAC, 0xA4, 0x91, 2})}));

    IdFamilyUse level;
    level.id = 37338;
    ASSERT_TRUE(UseListPopupItem(level));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"花  神    10/10"}));
    form.ChooseLine(1);
    // A spirit at level 10 is still listed; the refusal comes when its line is chosen.
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"守护神等级已达上限"}));
    Slot(2).Level = 9;
    UseListPopupItem(level);
    form.ChooseLine(1);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{Bytes({0x31, 0xAC, 0xDA, 0x91, 2})}));
}

TEST_F(GodAngelFixture, OfferingsGoThroughTheListsWithTheWindowsSlot) {
    Slot(2).Kind = 2;
    Slot(2).Offerings = 9;
    ASSERT_TRUE(UseItem(37187));
    GodAngelWindow()->OfferFlower();
    GodAngelWindow()->OfferItem();
    // Nine offerings are the limit, so the flower is refused by count, and the item for want of
    // anything to offer.
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"已超过供奉次数", "无物品可供奉"}));
    EXPECT_FALSE(form.ListShown());

    Slot(2).Offerings = 3;
    items.Add(37185, 34, "花");
    // 37185 does not fit a signed 16-bit field and is stored as -28351; the message must still
    // show it as 0x9141. The place is filled directly, so Length is raised by hand.
    role.Bag(4).Places[0].ItemId = static_cast<int16_t>(uint16_t{37185});
    role.Bag(4).Length = 1;
    GodAngelWindow()->OfferFlower();
    EXPECT_EQ(GodAngelWindow(), nullptr);
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{ByteString("供花值:3/9") + ByteString(10, ' ')}));
    form.ChooseLine(1);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{Bytes({0x31, 0x8E, 0x41, 0x91, 2})}));

    BuildListPopup(32, {});
    form.ChooseLine(2);
    // The window closed long before, yet the message still ends with its slot 2.
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{Bytes({0x31, 0x8D, 0x3B, 0xAC, 2})}));
}

}  // namespace
}  // namespace qc
