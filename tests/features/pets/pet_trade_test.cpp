// The pet trade window as the server's messages drive it (183/27-31) and what it sends,
// and the buyer's item choice (bag pages, 24 chosen places, the one 151/23 it sends).
#include <gtest/gtest.h>

#include <vector>

#include "base/game_tick.h"
#include "base/globals.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "features/pets/zv_pettradeform.h"
#include "net/qo_comm.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/peer_process.h"
#include "support/sent_capture.h"
#include "pet_window_world.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

using test::B;
using test::I32;
using test::U16;

// Each test feeds raw 183 messages to the client's dispatcher and then reads four places: the
// trade form's fields, the own role's bags and money, the note log and the captured connection.
// OpenTrade comes first because it creates or refills the form; 183/28 then changes the table,
// 183/29 sets the money, 183/30 settles and 183/31 confirms, withdraws or cancels. Whether the own
// character is owner or buyer depends on which id stands first in the opening. Sent() empties the
// capture on each call, so an expectation covers just what went out since the call before. The
// item choice tests start from an opened trade with the own character as buyer.
constexpr int32_t kOwnId = 500, kAnnId = 77;
constexpr uint16_t kTradeSword = 29001, kBound = 29002, kUnpriced = 29003, kPetKind = 52005;

struct PetTradeFixture : ::testing::Test, test::PetWindowWorld {
    PetTradeFixture() {
        SetTickNow(100000);
        // Option 74 must be on for 183/27 to open a trade; the first test turns it off to show the
        // opening being ignored.
        options.Options[74] = 1;
        role.CharacterId = kOwnId;
        role.Money = 10000;
        // Ann alone is registered. The own id 500 stays out of the list, which is why the own
        // side's name comes out empty.
        players.AddPlayer(kAnnId);
        players.Find(kAnnId)->Name = "Ann";
        items.Add(kTradeSword, 20);
        // The two unsellable items are refused differently: trade class 8 with a note, price -1
        // silently.
        items.Add(kBound, 20).TradeClass = 8;
        items.Add(kUnpriced, 20).Price = -1;
        // The 9 set here appears again as the item byte of the owner's offer.
        items.Add(kPetKind, 20).MaxUses = 9;
    }
    // The queues run while the handler and the base's globals still exist, since this body
    // finishes before the members and bases are destroyed. The fixed tick is lifted last so later
    // tests don't inherit it.
    ~PetTradeFixture() override {
        handler.ProcessQueues();
        ClearTickNow();
    }
    // The sub number becomes the first payload byte, so `rest` holds just the fields after it.
    // Dispatch finishes before the call returns, and results can be checked on the next line.
    void Send(int sub, const ByteString& rest) { client.Context().Messages().Dispatch(client.Context(), 183, B(sub) + rest); }
    // 183/27 with the owner, the buyer and a pet of mood 20, sick.
    void OpenTrade(int32_t owner, int32_t buyer) {
        // Of the nine single bytes, the last three are the ones the tests rely on: mood 20 gives
        // MoodState 3, 1 gives HealthState 1, and 7 arrives as GrowthPoints.
        Send(27, I32(owner) + I32(buyer) + B(60) + I32(900) + B({10, 20, 30, 40, 50, 60, 20, 1, 7}) + U16(kPetKind));
    }
    // A table record is six bytes: id (2), variant (2), item byte (1) and a last byte, here 0. The
    // width matters to the cut record test and to the 24 places of the choice request.
    static ByteString Record(uint16_t id, uint16_t variant, uint8_t itemByte) {
        return U16(id) + U16(variant) + B(itemByte) + B(0);
    }
    Tzv_PetTradeForm& Form() { return *Zv_PetTradeForm(); }
    // Finds the first place in bag 3 holding `id`, passing over empty places, or gives -1. Tests
    // use it to avoid relying on where AddItem put an item.
    int32_t Slot(uint16_t id) {
        for (int32_t i = 0; i < role.Bag(3).Length; ++i)
            if (role.EntryAt(3, i) != nullptr && role.EntryAt(3, i)->Id() == id) return i;
        return -1;
    }

    test::ItemTableScope items{29500};
};

TEST_F(PetTradeFixture, TheOpeningNamesBothSidesAndTheOwnerOffersItsPet) {
    // The active pet must be in place before the opening, because the owner's window sends its
    // offer while handling 183/27, with no button pressed.
    role.ActivePet = 1;
    role.PetPlaces[1].InUse = 1;
    role.PetPlaces[1].Kind = kPetKind;
    OpenTrade(kOwnId, kAnnId);
    ASSERT_NE(Zv_PetTradeForm(), nullptr);
    // OwnRole is 1 for the owner and 2 for the buyer; 0 serves below as a mark that no opening has
    // been taken.
    EXPECT_EQ(Form().OwnRole, 1);
    EXPECT_EQ(Form().OwnerName, "");  // the own character is not in the player list
    EXPECT_EQ(Form().BuyerName, "Ann");
    EXPECT_EQ(Form().Pet.Kind, kPetKind);
    EXPECT_EQ(Form().Pet.GrowthPoints, 7);
    EXPECT_EQ(Form().MoodState, 3);
    EXPECT_EQ(Form().HealthState, 1);
    const std::vector<ByteString> offer = Sent();
    EXPECT_EQ(offer, std::vector<ByteString>{B({151, 23, 1}) + U16(kPetKind) + U16(0) + B({9, 1})});
    // The test server reads the offer as the table's first record: the pet's kind, its item byte.
    ASSERT_EQ(offer.size(), 1u);
    // substr(1) drops the leading 151, so the tool gets the payload starting at sub number 23.
    EXPECT_EQ(test::RunPeerTool("pet_records.py", "decode " + test::ToHex(offer[0].substr(1))),
              R"({"action": 1, "name": "PetTradeItem", "records": [{"item": 52005, "itemByte": 9, "last": 1, "variant": 0}]})");

    // The owner may not offer; nothing is sent.
    Form().PressMoney();
    Form().PressAddItems();
    EXPECT_EQ(log.notes, (std::vector<ByteString>{"拥有Q宝的交易方,无法使用此按钮!", "拥有Q宝的交易方,无法使用此按钮!"}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Zv_ItemSelectForm(), nullptr);

    // Switched off, the opening is ignored.
    options.Options[74] = 0;
    // Reset by hand so an accepted opening would show: with the ids swapped it would set OwnRole
    // to 2.
    Form().OwnRole = 0;
    OpenTrade(kAnnId, kOwnId);
    EXPECT_EQ(Form().OwnRole, 0);
}

TEST_F(PetTradeFixture, TheTableTakesItemsFromTheBuyersBagsAndCancelReturnsThem) {
    // 0 and 2 are the two cancelling states of 183/31. Both give the items back and differ in the
    // note they leave.
    for (uint8_t state : {0, 2}) {
        SCOPED_TRACE(state);
        role.ClearBags();
        // Variant and item byte are both `b`, so each sword matches exactly one of the records
        // sent below.
        for (uint8_t b = 1; b <= 3; ++b) role.AddItem(kTradeSword, b, b, 0);
        OpenTrade(kAnnId, kOwnId);
        ASSERT_EQ(Form().OwnRole, 2);
        // The byte after the leading value is the action: 1 puts records on the table, 2 takes
        // them off. The swords leave the own bags as they are added, while the pet record is
        // counted apart in PetCount.
        Send(28, I32(0) + B(1) + Record(kTradeSword, 1, 1) + Record(kTradeSword, 2, 2) + Record(kTradeSword, 3, 3) +
                     Record(kPetKind, 0, 9));
        EXPECT_EQ(role.CountItem(kTradeSword), 0);
        EXPECT_EQ(Form().ItemCount, 3);
        EXPECT_EQ(Form().PetCount, 1);
        EXPECT_EQ(Form().RowCount, 7);
        // Two steps down move the list just once: seven rows allow a top of 1. When the removal
        // below leaves six rows, the top has to fall back to 0.
        Form().ListDown();
        Form().ListDown();
        EXPECT_EQ(Form().ListTop, 1);

        // Removing the first closes the gap: the later entries stay within the count.
        Send(28, I32(0) + B(2) + Record(kTradeSword, 1, 1));
        // The removed sword is back in the bag at once. Cancelling later returns the other two,
        // which makes three.
        EXPECT_EQ(role.CountItem(kTradeSword), 1);
        EXPECT_EQ(Form().ItemCount, 2);
        EXPECT_EQ(Form().Items[0].Variant, 2);
        EXPECT_EQ(Form().Items[1].Variant, 3);
        EXPECT_EQ(Form().RowCount, 6);
        EXPECT_EQ(Form().ListTop, 0);

        Send(31, B(state) + I32(kAnnId));
        EXPECT_EQ(role.CountItem(kTradeSword), 3);
        EXPECT_EQ(Form().ItemCount, 0);
        EXPECT_EQ(Form().TradePending, 0);
        EXPECT_EQ(log.notes.back(), state == 0 ? "交易取消" : "Server取消交易");
    }
}

// Walks through 183/31 with state 1 (confirmed) and 3 (withdrawn). The id in the message decides
// whether it counts: the own id leaves the offer open, the partner's locks it.
TEST_F(PetTradeFixture, ThePartnersConfirmationLocksTheBuyerUntilItIsWithdrawn) {
    role.AddItem(kTradeSword, 1, 1, 0);
    OpenTrade(kAnnId, kOwnId);
    Send(28, I32(0) + B(1) + Record(kTradeSword, 1, 1));
    Send(29, I32(0) + I32(5000));
    EXPECT_EQ(Form().Money, 5000u);

    Send(31, B(1) + I32(kOwnId));  // the own confirmation changes nothing here
    EXPECT_EQ(Form().OfferUnlocked, 1);
    EXPECT_TRUE(log.notes.empty());

    Send(31, B(1) + I32(kAnnId));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"Ann已经确认交易"});
    EXPECT_EQ(Form().PartnerConfirmed, 1);
    // All three actions are tried while locked and must neither send a request nor open the item
    // choice.
    Form().PressMoney();
    Form().PressAddItems();
    Form().TakeBackItem(0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Zv_ItemSelectForm(), nullptr);

    Send(31, B(3) + I32(kAnnId));
    EXPECT_EQ(log.notes.back(), "Ann已经取消交易");
    // One item is on the table, so index 1 is the first invalid one and must be ignored.
    Form().TakeBackItem(1);  // one past the last entry
    EXPECT_TRUE(Sent().empty());
    Form().TakeBackItem(0);
    Form().PressConfirm();
    Form().PressSecondAction();
    Form().PressClose();
    // The requests appear in the order of the four calls. Taking back sends 151/23 with action 2
    // and the item's record; the three buttons send 151/22 with 1, 2 and 0.
    EXPECT_EQ(Sent(), (std::vector<ByteString>{B({151, 23, 2}) + U16(kTradeSword) + U16(1) + B({1, 1}), B({151, 22, 1}),
                                               B({151, 22, 2}), B({151, 22, 0})}));
    EXPECT_EQ(Form().OfferUnlocked, 0);
}

TEST_F(PetTradeFixture, SettlingPaysAndHandsOverAtOnce) {
    struct Case {
        int32_t owner, buyer;
        uint32_t money;
        int32_t swords, pets;
    };
    const Case cases[] = {
        {kOwnId, kAnnId, 10000 + 5000, 1, 0},  // the owner gets the money and the items
        {kAnnId, kOwnId, 10000 - 5000, 0, 1},  // the buyer pays and gets the pet
    };
    for (const Case& c : cases) {
        role.ClearBags();
        role.Money = 10000;
        // The buyer must own the sword first, since 183/28 takes it from the buyer's bags. The
        // owner starts with none and receives it at settlement.
        if (c.buyer == kOwnId) role.AddItem(kTradeSword, 1, 1, 0);
        OpenTrade(c.owner, c.buyer);
        Send(28, I32(0) + B(1) + Record(kTradeSword, 1, 1) + Record(kPetKind, 0, 9));
        Send(29, I32(0) + I32(5000));
        // 183/30 has no fields of its own: the goods and the price come from the table built by
        // the two messages before it.
        Send(30, {});
        EXPECT_EQ(role.Money, c.money);
        EXPECT_EQ(role.CountItem(kTradeSword), c.swords);
        EXPECT_EQ(role.CountItem(kPetKind), c.pets);
        EXPECT_EQ(log.notes.back(), "完成Q宝交易!");
        // The purchase result that follows words its note as the trade's.
        Send(10, B({0, 1}) + I32(static_cast<int32_t>(c.money)));
        EXPECT_EQ(log.notes.back(), "完成Q宝交易!");
        // The trade's wording is used once. The same 183/10 sent again gets the ordinary purchase
        // note, so the mark left by the settlement must be consumed by the first result.
        Send(10, B({0, 1}) + I32(static_cast<int32_t>(c.money)));
        EXPECT_EQ(log.notes.back(), "购买Q宝成功!");
        handler.ProcessQueues();
    }
}

// The first value of 183/28 and 183/29 may not be negative: the message ends there. A
// record cut short ends 183/28 after the whole records before it.
TEST_F(PetTradeFixture, ANegativeLeadingValueOrACutRecordEndsTheTableMessage) {
    role.AddItem(kTradeSword, 1, 1, 0);
    role.AddItem(kTradeSword, 2, 2, 0);
    OpenTrade(kAnnId, kOwnId);
    // Counted from a baseline, so the expectations measure just the messages of this test.
    const uint64_t dropped = client.Context().Messages().DroppedRecords();
    Send(28, I32(-1) + B(1) + Record(kTradeSword, 1, 1));
    Send(29, I32(-1) + I32(5000));
    EXPECT_EQ(client.Context().Messages().DroppedRecords(), dropped + 2);
    EXPECT_EQ(Form().ItemCount, 0);
    EXPECT_EQ(Form().Money, 0u);
    // The second record has five of its six bytes. The first is applied, so sword 1 leaves the bag
    // and sword 2 stays; the cut one adds a single drop.
    Send(28, I32(0) + B(1) + Record(kTradeSword, 1, 1) + Record(kTradeSword, 2, 2).substr(0, 5));
    EXPECT_EQ(client.Context().Messages().DroppedRecords(), dropped + 3);
    EXPECT_EQ(Form().ItemCount, 1);
    EXPECT_EQ(role.CountItem(kTradeSword), 1);
}

TEST_F(PetTradeFixture, AFullTableListDropsTheNextEntry) {
    OpenTrade(kOwnId, kAnnId);
    for (int32_t i = 0; i < Tzv_PetTradeForm::kListPlaces; ++i) ASSERT_TRUE(Form().AddEntry(kTradeSword, 0, 1));
    EXPECT_FALSE(Form().AddEntry(kTradeSword, 0, 1));
    EXPECT_EQ(Form().ItemCount, Tzv_PetTradeForm::kListPlaces);
    // Pets have their own list, so one still fits after the item list is full.
    EXPECT_TRUE(Form().AddEntry(kPetKind, 0, 1));
}

struct ItemSelectFixture : PetTradeFixture {
    ItemSelectFixture() {
        OpenTrade(kAnnId, kOwnId);
        // Throws away whatever the opening sent, so the tests below start with an empty capture.
        Sent();
    }
    // Opens the choice through the real button, which needs an unlocked buyer. The tests fill the
    // bags first and call this once, keeping the reference.
    Tzv_ItemSelectForm& Choice() {
        Form().PressAddItems();
        return *Zv_ItemSelectForm();
    }
};

TEST_F(ItemSelectFixture, ChoosingMarksTheEntryAndConfirmSendsAll24Places) {
    role.AddItem(kTradeSword, 1, 4, 0);
    role.AddItem(kBound, 0, 1, 0);
    role.AddItem(kUnpriced, 0, 1, 0);
    role.AddItem(kTradeSword, 2, 5, 0);
    Tzv_ItemSelectForm& form = Choice();
    // The bound item leaves a note and the unpriced one doesn't, so the log still holds one note
    // after both refusals.
    EXPECT_FALSE(form.ChooseBagEntry(3, Slot(kBound)));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"此物品不可拍卖"});
    EXPECT_FALSE(form.ChooseBagEntry(3, Slot(kUnpriced)));
    EXPECT_EQ(log.notes.size(), 1u);
    ASSERT_TRUE(form.ChooseBagEntry(3, 0));
    ASSERT_TRUE(form.ChooseBagEntry(3, 3));
    EXPECT_FALSE(form.ChooseBagEntry(3, 0));  // already chosen
    EXPECT_EQ(role.EntryAt(3, 0)->EntryState(), entry_state::kLeftByUse);
    // The second choice goes to row 0, column 1, next to the first.
    EXPECT_EQ(form.Chosen[0][1].Variant, 2);

    form.Confirm();
    ByteString expected = B({151, 23, 1}) + U16(kTradeSword) + U16(1) + B({4, 1}) + U16(kTradeSword) + U16(2) + B({5, 1});
    // The request has a fixed size: 3 leading bytes and 24 places of 6. With two chosen, the other
    // 22 places are zeros, 132 bytes.
    expected.append(22 * 6, '\0');
    EXPECT_EQ(Sent(), std::vector<ByteString>{expected});
    // The bags keep the items until the server puts them on the table.
    EXPECT_EQ(role.EntryAt(3, 0)->EntryState(), 0);
    EXPECT_EQ(role.EntryAt(3, 3)->EntryState(), 0);
}

TEST_F(ItemSelectFixture, TheTwentyFifthItemAndTheReleasedOnesStayInTheBag) {
    // Variants run from 0 in the order of adding, so a variant equals its index in the bag and
    // shows which entry a place holds.
    for (int16_t v = 0; v < 26; ++v) role.AddItem(kTradeSword, v, 1, 0);
    Tzv_ItemSelectForm& form = Choice();
    EXPECT_EQ(form.BagMax[2], 5);  // 26 entries in rows of five
    EXPECT_EQ(form.BagMax[0], 0);
    for (int32_t i = 0; i < 24; ++i) ASSERT_TRUE(form.ChooseBagEntry(3, i));
    EXPECT_FALSE(form.ChooseBagEntry(3, 24));
    EXPECT_EQ(role.EntryAt(3, 24)->EntryState(), 0);

    // ReleasePlace takes the column first, while Chosen is indexed by row first: (1, 0) frees
    // Chosen[0][1], which held entry 1.
    form.ReleasePlace(1, 0);
    EXPECT_EQ(role.EntryAt(3, 1)->EntryState(), 0);
    EXPECT_EQ(form.Chosen[0][1].ItemId, 0);
    ASSERT_TRUE(form.ChooseBagEntry(3, 24));  // the freed place takes it
    EXPECT_EQ(form.Chosen[0][1].Variant, 24);

    // Cancelling must reset the state of each chosen entry, including number 24, which took the
    // freed place; nothing is sent.
    form.CancelAndClose();
    for (int32_t i = 0; i < 26; ++i) EXPECT_EQ(role.EntryAt(3, i)->EntryState(), 0) << i;
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace qc
