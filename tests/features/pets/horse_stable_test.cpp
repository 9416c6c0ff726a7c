// The stable window: whole records only, the arrows, the claim fee against the money and
// the ridden figure.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/pets/qo_horseform.h"
#include "net/qo_comm.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "pet_window_world.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

using test::B;
using test::U16;

// A 22-byte stable record.
ByteString Horse(uint8_t id, uint8_t kind, const ByteString& name) {
    // The length byte comes from the whole name, before any cutting, so a name over 14 bytes would
    // leave a length that no longer fits the record.
    ByteString r = B(id) + B(kind) + B(static_cast<uint8_t>(name.size())) + name;
    // Three leading bytes and the name fill up to 17 bytes; 2 + 2 + 1 bytes follow, which makes
    // 22.
    r.resize(17, '\0');
    return r + U16(300) + U16(1400) + B(60);
}

struct HorseStableFixture : ::testing::Test, test::PetWindowWorld {
    HorseStableFixture() {
        // Exactly the fee that Fees[0] holds, so one unit less is enough to turn a claim into a
        // refusal.
        role.Money = 1000;
    }
    // The handler belongs to a base class, so it still exists while this body runs its queues.
    ~HorseStableFixture() override { handler.ProcessQueues(); }
    Tqo_HorseForm& Open(const ByteString& records) {
        OpenHorseStable(records);
        return *Qo_HorseForm();
    }

};

TEST_F(HorseStableFixture, OnlyFourWholeRecordsOfKnownKindsAreKept) {
    struct Case {
        ByteString payload;
        int32_t count;
    };
    // Kinds 1 and 6 are the two ends of the accepted range.
    const ByteString a = Horse(1, 1, "A"), b = Horse(2, 6, "B");
    const Case cases[] = {
        {a, 1},
        {a + b + a + b + a, 4},                   // a fifth record is dropped
        {a + b.substr(0, 10), 1},                 // and so is a trailing piece
        {Horse(3, 7, "C") + Horse(4, 0, "D") + b, 1},  // kinds outside 1-6
    };
    for (const Case& c : cases) {
        Tqo_HorseForm& form = Open(c.payload);
        EXPECT_EQ(form.Count, c.count);
        EXPECT_EQ(form.Highest, c.count - 1);
        EXPECT_EQ(form.Fees[0], 1000);
    }
    // The last case put two refused records in front of b, yet b sits at index 0: skipped records
    // leave no gap.
    EXPECT_EQ(Qo_HorseForm()->Records[0].Id, 2);
    EXPECT_EQ(Qo_HorseForm()->Records[0].Name, "B");
    EXPECT_EQ(Qo_HorseForm()->Records[0].MaxStamina, 1400);
}

TEST_F(HorseStableFixture, TheArrowsStopAtTheEndsAndTheClaimNeedsTheFee) {
    Tqo_HorseForm& form = Open(Horse(1, 1, "A") + Horse(2, 2, "B") + Horse(3, 3, "C"));
    form.ShowPrevious();
    EXPECT_EQ(form.Shown, 0);
    // One step more than there are horses to move to: 0, 1, 2, then 2 again.
    for (int i = 0; i < 3; ++i) form.ShowNext();
    EXPECT_EQ(form.Shown, 2);
    form.ShowPrevious();
    EXPECT_EQ(form.Shown, 1);

    form.Claim();  // the fee equals the money
    EXPECT_EQ(capture.Normal(), std::vector<ByteString>{B({159, 6, 2})});
    // Without this the first claim would still be in the capture and the empty check below would
    // fail.
    capture.Clear();
    role.Money = 999;
    form.Claim();
    EXPECT_TRUE(capture.Normal().empty());
    EXPECT_EQ(log.notes, std::vector<ByteString>{"钱不够"});
    // Each opening starts at the first horse.
    form.Open();
    // The arrows had left Shown at 1, so 0 can only come from the reopening.
    EXPECT_EQ(form.Shown, 0);
}

TEST_F(HorseStableFixture, ARiddenFigureShowsTheSaddledSprite) {
    Tqo_HorseForm& form = Open(Horse(1, 1, "A"));
    EXPECT_EQ(form.ShownSprite(), 20581);
    // The form is not reopened: its sprite changes from 20581 to 20587 once the own avatar exists
    // and has figure 133.
    men.AddMan(7);
    men.OwnAvatarId = 7;
    players.AddPlayer(7);
    men.Find(7)->SetFigure(133);
    EXPECT_EQ(form.ShownSprite(), 20587);
}

}  // namespace
}  // namespace qc
