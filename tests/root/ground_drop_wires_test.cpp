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

}  // namespace ground_drop_wires
}  // namespace qc::test
