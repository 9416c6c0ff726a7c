// What the composition root puts into the input routers: a layer on every rank of the
// input stack, and cursor actions whose end reaches the server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/cursor_actions.h"
#include "ui/input_layers.h"
#include "ui/qo_cursor.h"

namespace qc::test {
namespace {

TEST(InputWiring, EveryRankOfTheInputStackHasItsLayer) {
    TestClient client;
    for (InputRank rank : {InputRank::Battle, InputRank::Ship, InputRank::Housing, InputRank::LightBuilding, InputRank::MiniGame,
                           InputRank::MapFeatures, InputRank::WorldObjects, InputRank::Characters, InputRank::Map,
                           InputRank::GameWindows})
        EXPECT_NE(InputLayers().Top(rank), nullptr) << static_cast<int>(rank);
}

TEST(InputWiring, SkillAndPracticeCursorsReportTheirEndToTheServer) {
    TestClient client;
    SentCapture capture;
    struct Case {
        int32_t cursor;
        ByteString sent;
    };
    for (const Case& c : {Case{40, ByteString("\x94\x0B", 2)}, Case{41, ByteString("\x94\x16", 2)},
                          Case{60, ByteString("\x94\x07", 2)}, Case{66, ByteString("\x94\x05", 2)},
                          Case{47, ByteString("\x98\x06", 2)}, Case{65, ByteString("\x98\x06", 2)},
                          Case{67, ByteString("\x98\x06", 2)}}) {
        Tqo_Cursor cursor;
        cursor.SetCursor(c.cursor);
        cursor.FinishAction();
        EXPECT_EQ(capture.Drain(), std::vector<ByteString>{c.sent}) << c.cursor;
    }
}

}  // namespace
}  // namespace qc::test
