// What the life skills' recipe rules read of the rest of the client, through the whole
// client: the team contest's stage that the server's event records put on the control bar,
// and the own places of the special-item list that the server's attribute-weapon records
// fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/globals.h"
#include "core/client_context.h"
#include "support/bytes.h"
#include "support/test_client.h"
#include "windows/qo_controlform.h"

namespace qc::test {
namespace {

struct CraftingWorldWires : ::testing::Test {
    TestClient client;
    ClientContext& c = client.Context();
    Tqo_ControlForm bar;
    ScopedGlobal<Tqo_ControlForm*> barScope{ControlForm(), &bar};
};

// Code 169 sub-code 174 names the stage (1 to 7); other values leave it.
TEST_F(CraftingWorldWires, TheEventStageIsTheStageTheContestRecordsSet) {
    EXPECT_EQ(c.CraftingWorld().EventStage(), 0);
    struct Step {
        uint8_t sent, stage;
    };
    for (const Step s : {Step{3, 3}, {7, 7}, {0, 7}, {8, 7}, {1, 1}}) {
        SCOPED_TRACE(int{s.sent});
        c.Messages().Dispatch(c, 169, B({174, s.sent}));
        EXPECT_EQ(c.CraftingWorld().EventStage(), s.stage);
    }
}

// One 25-byte record of the special-item list: the weapon key, the owner, the item id.
ByteString SpecialItem(uint16_t key, int32_t owner, uint16_t item) {
    return B({key & 0xFF, key >> 8}) + I32(owner) + B({item & 0xFF, item >> 8}) + std::string(17, '\0');
}

// The count is of the own places 1 to 20 that hold an item: records the server gives the
// own character (50/105) count, a record without an item does not, nor do another
// player's records (50/106 with another owner, kept in places 21 to 40).
TEST_F(CraftingWorldWires, TheSpecialItemPlacesCountTheOwnRecordsThatHoldAnItem) {
    EXPECT_EQ(c.CraftingWorld().CountSpecialItemPlaces(), 0);
    c.Messages().Dispatch(c, 50, B({105}) + SpecialItem(11, 0, 44001));
    c.Messages().Dispatch(c, 50, B({105}) + SpecialItem(12, 0, 0));
    EXPECT_EQ(c.CraftingWorld().CountSpecialItemPlaces(), 1);
    c.Messages().Dispatch(c, 50, B({106, 0, 0}) + SpecialItem(13, 5555, 44002) + SpecialItem(14, 5555, 44003));
    EXPECT_EQ(c.CraftingWorld().CountSpecialItemPlaces(), 1);
    for (uint16_t key = 20; key < 40; ++key) c.Messages().Dispatch(c, 50, B({105}) + SpecialItem(key, 0, 44010));
    EXPECT_EQ(c.CraftingWorld().CountSpecialItemPlaces(), 19) << "the twenty own places hold one empty record";
}

}  // namespace
}  // namespace qc::test
