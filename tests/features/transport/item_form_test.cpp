// The item giving window in its four modes, opened as the server and the item uses open
// it, with what it sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "features/transport/mav_itemform.h"
#include "net/qo_comm.h"
#include "scene/scene_npc_services.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "world/qo_role.h"

namespace qc {
namespace {

using test::B;

ByteString GiveI16(int v) { return ByteString{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
ByteString GiveI32(int64_t v) {
    ByteString p;
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
    return p;
}

struct ItemFormFixture : ::testing::Test {
    ItemFormFixture() {
        client.Context().messageLog.Set(&log);
        SetTickNow(100000);
        items.Add(44151, 36, "木头");  // wood, bag 4
        items.Add(44001, 36, "石块");
        items.Add(44300, 36, "杂物");  // not donatable
        items.Add(11001, 1).Category = 1;
        items.Add(46001, 20);
        items.Add(31001, 20).Category = 2;
        items.Add(40805, 36, "药材");
    }
    ~ItemFormFixture() override {
        if (ItemFormWindow()) ItemFormWindow()->CloseForm();
        handler.ProcessQueues();
    }
    void Carry(int bag, uint16_t item, int count = 1) {
        TRoleBag& b = role.Bag(bag);
        for (int i = 0; i < count; ++i) {
            b.Places[static_cast<size_t>(b.Length)] = TRoleItem{static_cast<int16_t>(item), 0, 1, 1, 0, 0};
            ++b.Length;
            ++b.Count;
        }
    }
    void Open(int mode, const ByteString& text = {}) {
        if (mode == 1) {
            client.Context().Messages().Dispatch(client.Context(), 180, B(4) + text);
            return;
        }
        NpcWindows().Open("transport", "TMav_ItemForm", NpcWindowCall{"ShowWithAmounts", {mode}, text, {}});
    }
    std::vector<ByteString> Sent() const { return capture.Normal(); }

    test::TestClient client;
    test::NoteRecorder log;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commGlobal{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    test::ItemTableScope items{29800};
};

TEST_F(ItemFormFixture, DonationsAddUpAndAreSentOncePerSecond) {
    Carry(4, 44151, 2);
    Carry(4, 44300);
    Open(1, GiveI32(1000) + GiveI32(20));
    ASSERT_NE(ItemFormWindow(), nullptr);
    TMav_ItemForm& w = *ItemFormWindow();
    EXPECT_TRUE(w.Visible);
    EXPECT_EQ(w.Amounts[0], 1000);
    EXPECT_EQ(w.Amounts[1], 20);
    // A second message only updates the amounts.
    Open(1, GiveI32(5));
    EXPECT_EQ(ItemFormWindow(), &w);
    EXPECT_EQ(w.Amounts[0], 5);

    SetTickNow(101500);
    w.OnConfirm();  // all slots empty
    EXPECT_TRUE(Sent().empty());
    w.TakeEntry(2);
    EXPECT_EQ(log.notes, std::vector<ByteString>{"此物品不能捐"});
    w.TakeEntry(0);
    w.TakeEntry(1);
    EXPECT_EQ(w.Totals[0], 120);
    w.ReleaseSlot(1);  // gives back the first placed entry of that item
    EXPECT_EQ(w.Totals[0], 60);
    w.TakeEntry(0);
    SetTickNow(100900);  // within a second of opening
    w.OnConfirm();
    EXPECT_TRUE(Sent().empty());
    SetTickNow(101500);
    w.OnConfirm();
    const ByteString wood = GiveI16(44151) + GiveI16(0) + B(1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({147, 2}) + wood + wood});
    EXPECT_EQ(w.Lists[3][0].ShowState, 4);
    SetTickNow(102000);
    w.TakeEntry(2);
    w.OnConfirm();  // within a second of the last send
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ItemFormFixture, DonationCountsMarkEntriesAndSendTheNumber) {
    Carry(4, 44001, 3);
    Open(1);
    TMav_ItemForm& w = *ItemFormWindow();
    w.SelectedId = 44001, w.SelectedByte = 1;
    for (int count : {0, 256}) {
        w.OnDonateCount(count);
        EXPECT_TRUE(Sent().empty());
    }
    EXPECT_EQ(log.notes, std::vector<ByteString>{"数量过多"});
    EXPECT_EQ(w.AvailableCount(4), 3);
    w.OnDonateCount(5);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({147, 14}) + GiveI16(44001) + GiveI16(0) + B(1) + B(3)});
    EXPECT_EQ(w.Totals[1], 180);
}

TEST_F(ItemFormFixture, PoisonPairsFollowTheTabRules) {
    role.Skills[8].Level = 20;
    Carry(1, 11001);
    Carry(3, 46001);
    Carry(3, 31001);
    Open(2);
    TMav_ItemForm& w = *ItemFormWindow();
    ASSERT_EQ(w.PutOnSlots.size(), 2u);
    w.TabClick(2);
    w.TakeEntry(0);  // a tab-2 poison into slot 1
    EXPECT_TRUE(w.PutOnSlots[1]->Filled);
    w.TabClick(3);
    w.TakeEntry(0);  // a tab-3 weapon does not pair with tab 2
    EXPECT_FALSE(w.PutOnSlots[0]->Filled);
    SetTickNow(102000);
    w.OnConfirm();
    EXPECT_TRUE(Sent().empty());
    w.TabClick(1);
    w.TakeEntry(0);
    w.OnConfirm();
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 2}) + GiveI16(11001) + GiveI16(0) + B(1) + GiveI16(46001) +
                                              GiveI16(0) + B(1)});
    handler.ProcessQueues();
    EXPECT_EQ(ItemFormWindow(), nullptr);
}

TEST_F(ItemFormFixture, HerbsAndSectItemsAreStoredByCount) {
    Carry(3, 40805, 3);
    Open(3);
    TMav_ItemForm& w = *ItemFormWindow();
    w.TakeEntry(0);
    w.TakeEntry(1);
    SetTickNow(102000);
    w.OnConfirm();
    // The chest's contents are asked for first while the chest is not known.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({152, 151}), B({152, 152}) + GiveI16(40805) + GiveI16(2)}));
    // A right-click count names the item and the number marked in one byte: the one
    // entry left.
    capture.comm.NormalQueue.clear();
    w.SelectedId = 40805, w.SelectedByte = 1;
    w.OnStoreHerbCount(5);
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({152, 151}), B({152, 152}) + GiveI16(40805) + B(1)}));
    w.CloseForm();
    handler.ProcessQueues();
    capture.comm.NormalQueue.clear();

    Carry(2, 11001, 3);
    Open(4);
    TMav_ItemForm& s = *ItemFormWindow();
    s.TakeEntry(0);
    EXPECT_EQ(log.notes.back(), "按右键可输入数量");
    s.TabClick(2);
    s.SelectedId = 11001, s.SelectedByte = 1;
    s.OnStoreSectItemCount(9);  // cut to the three carried
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({161, 17}) + GiveI16(11001) + GiveI16(0) + B(1) + GiveI16(3)});
}

// An item of trade class 9 never goes into a slot, in any mode, but a counted store of it
// (the right button) is asked for; classes 4, 5, 8 and 12 are refused both ways.
TEST_F(ItemFormFixture, TradeClassNineIsRefusedBySlotsButNotByACount) {
    items.Add(40806, 36, "灵草").TradeClass = 9;
    items.Add(40807, 36, "禁草").TradeClass = 8;
    struct Case {
        uint16_t id;
        bool countAsked;
    } cases[] = {{40806, true}, {40807, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        role.Bag(3) = TRoleBag{};
        Carry(3, c.id, 1);
        Open(3);
        ASSERT_NE(ItemFormWindow(), nullptr);
        TMav_ItemForm& w = *ItemFormWindow();
        log.notes.clear();
        w.TakeEntry(0);
        EXPECT_FALSE(w.PutOnSlots[0]->Filled);
        EXPECT_EQ(log.notes, std::vector<ByteString>{"此物品不能捐"});
        log.notes.clear();
        w.RightClick(0);
        EXPECT_EQ(log.notes.empty(), c.countAsked);
        w.CloseForm();
        handler.ProcessQueues();
    }
}

}  // namespace
}  // namespace qc
