// The own character's drops on the ground as the running client reaches them: the
// inventory's discard goes through the own-character service of the composition root,
// the item shows on the ground at once while the server is asked, and the server's
// records through the registry settle it: another player's put-down message for the own
// id makes it lie, a new ground list undoes a drop still waiting (the item goes back
// to the bag).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "engine/tables/item_table.h"
#include "platform/clock.h"
#include "scene/qo_scenectrl.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "world/ground_items.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc::test {
namespace ground_drop_wires {

constexpr int32_t kOwnId = 9;
constexpr uint16_t kBun = 1200;
constexpr uint16_t kStone = 1201;

class GroundDropWires : public ::testing::Test {
protected:
    GroundDropWires() {
        clock_.SetMs(50000);
        client_.Context().messageLog.Set(&notes_);
        items_.Add(kBun, 20, "bun");  // a kind kept in the third bag
        items_.Add(kStone, 20, "stone");
        role_.CharacterId = kOwnId;
        scene_.CreateWorld();
        ManManager()->OwnAvatar()->PlaceAt(400, 300, 4);
        TRoleBag& b = role_.Bag(3);
        b.Places[0].ItemId = static_cast<int16_t>(kBun);
        b.Places[0].Durability = 7;
        b.Length = 1;
        b.Count = 1;
    }
    ~GroundDropWires() override {
        scene_.FreeWorld();
        client_.Context().messageLog.Set(nullptr);
    }
    void Send(uint8_t code, const ByteString& payload) {
        client_.Context().Messages().Dispatch(client_.Context(), code, payload);
    }
    // The player discards the first entry of the third bag onto the map.
    const Tqo_GroundItem& Drop() {
        sent_.Clear();
        client_.Context().OwnCharacter().DropItem(3, 0);
        EXPECT_EQ(GdItemManager()->Count(), 1);
        return *GdItemManager()->At(0);
    }
    static ByteString Record(uint16_t id, uint8_t itemByte, uint16_t x, uint16_t y) {
        return U16(id) + U16(0) + B(itemByte) + U16(x) + U16(y);
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    ItemTableScope items_{29700};
    TestClient client_;
    NoteRecorder notes_;
    SentCapture sent_;
    ScopedGlobal<Tqo_Commute*> commGlobal_{Commute(), &sent_.comm};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleGlobal_{OwnRole(), &role_};
    Tqo_SceneCtrl scene_;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal_{SceneCtrl(), &scene_};
};

TEST_F(GroundDropWires, TheOwnDropWaitsForTheServerAndThenLies) {
    const Tqo_GroundItem& item = Drop();
    EXPECT_EQ(item.State, ground_state::kOwnDrop);
    EXPECT_EQ(item.ItemId, kBun);
    EXPECT_EQ(item.ItemByte, 7);
    EXPECT_EQ(item.OwnerKey, 0);  // the own drop keeps no owner key
    EXPECT_LE(std::abs(item.X - 400), 10);
    EXPECT_LE(std::abs(item.Y - 300), 10);
    ASSERT_EQ(sent_.Peek().size(), 1u);  // the drop asked for
    // Put down by the own character (code 13): the waiting item lies; nothing new is added.
    Send(13, I32(kOwnId) + Record(kBun, 7, item.X, item.Y));
    EXPECT_EQ(GdItemManager()->Count(), 1);
    EXPECT_EQ(GdItemManager()->At(0)->State, ground_state::kLying);
    // The same put down by another player adds a second lying item.
    Send(13, I32(77) + Record(kBun, 7, item.X, item.Y));
    EXPECT_EQ(GdItemManager()->Count(), 2);
}

TEST_F(GroundDropWires, AGroundListUndoesADropStillWaitingAndReplacesTheItems) {
    const Tqo_GroundItem& item = Drop();
    ASSERT_EQ(item.State, ground_state::kOwnDrop);
    ASSERT_EQ(role_.Bag(3).Places[0].ItemId, static_cast<int16_t>(kBun));  // held for the drop
    Send(61, Record(kStone, 0, 120, 140));
    ASSERT_EQ(GdItemManager()->Count(), 1);
    const Tqo_GroundItem* lying = GdItemManager()->At(0);
    ASSERT_NE(lying, nullptr);
    EXPECT_EQ(lying->ItemId, kStone);
    EXPECT_EQ(lying->State, ground_state::kLying);
    EXPECT_EQ(GdItemManager()->Top(), 1);
    // The drop is undone: the bag entry held for it is free again, not lost.
    EXPECT_EQ(role_.Bag(3).Places[0].ItemId, static_cast<int16_t>(kBun));
    EXPECT_EQ(role_.Bag(3).Places[0].EntryState(), entry_state::kFree);
    EXPECT_EQ(role_.CountItem(kBun), 1);
    // Its put-down message arriving late still takes it from the bag and lays it down.
    Send(13, I32(kOwnId) + Record(kBun, 7, 410, 305));
    EXPECT_EQ(role_.CountItem(kBun), 0);
    EXPECT_EQ(GdItemManager()->Count(), 2);
}

// A lying item dragged onto the own avatar is asked for while what the character carries
// (its bag entries and what it wears) and the item together stay within the carrying
// limit (five times attribute 30 here); beyond it "负重不足" and nothing is asked.
TEST_F(GroundDropWires, APickUpWeighsWhatIsCarriedAgainstTheCarryingLimit) {
    constexpr uint16_t kHelmet = 1202;
    ItemRd& helmet = items_.Add(kHelmet, 1, "helmet");
    helmet.EquipSlot = 1;
    helmet.Weight = 5;
    ItemTable()[ItemIdIndex()[kBun]].Weight = 10;
    ItemTable()[ItemIdIndex()[kStone]].Weight = 6;
    // The character record (29) with the bun in bag 3 and the helmet in bag 1; the helmet
    // put on through the inventory and confirmed by the server (23).
    ByteString record = I32(kOwnId) + U16(0) + U16(0) + U16(0) + U16(0) + U16(2);
    record += U16(kBun) + U16(0) + B(7) + U16(kHelmet) + U16(0) + B(50);
    Send(29, record + ByteString(50 + 879, '\0'));
    ASSERT_EQ(role_.Bag(1).Length, 1);
    client_.Context().OwnCharacter().EquipFromBag(1, 1, 0);
    Send(23, I32(kOwnId) + B(1) + U16(kHelmet) + U16(0) + B(50));
    ASSERT_EQ(role_.EquipSlots[1].ItemId, static_cast<int16_t>(kHelmet));
    ASSERT_EQ(role_.EquipSlots[1].State, 0);
    for (const auto& [attr30, asked] : {std::pair{4, false}, std::pair{5, true}}) {
        SCOPED_TRACE(attr30);
        Send(123, B({30, 0}) + I32(attr30));
        Send(61, Record(kStone, 0, 120, 140));
        ASSERT_EQ(GdItemManager()->Count(), 1);
        Tqo_GroundItem* stone = GdItemManager()->At(0);
        ASSERT_NE(stone, nullptr);
        notes_.notes.clear();
        sent_.Clear();
        stone->EndDrag(true);
        EXPECT_EQ(role_.Attr50, 15);  // the carried weight the pick-up stores
        EXPECT_EQ(!sent_.Peek().empty(), asked);
        EXPECT_EQ(notes_.notes == std::vector<ByteString>{"负重不足"}, !asked);
    }
}

}  // namespace ground_drop_wires
}  // namespace qc::test
