// The treasure map window: the place's text, the reach of 200 map pixels, and what its
// yes button does.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/client_context.h"
#include "features/sects/mav_treasure.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "windows/command_panel_fields.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"

namespace qc {
namespace {

// Stands one character, id 5, on map 9806 as the player's own and opens the window by feeding the
// client message 184. Each ScopedGlobal is declared after the object it points to, so teardown
// lets go of the global before its target is destroyed.
struct TreasureFixture : ::testing::Test {
    TreasureFixture() {
        men.AddMan(5);
        men.OwnAvatarId = 5;
        own = men.Find(5);
        own->MapId = 9806;
    }
    ~TreasureFixture() override {
        if (TreasureWindow()) TreasureWindow()->Close();
        handler.ProcessQueues();
    }
    // The payload is the byte 11, then map, x and y as 16-bit words with the low byte first: map
    // 9806 is 0x264E and goes in as 4E 26.
    void Dispatch(uint16_t map, uint16_t x, uint16_t y) {
        const ByteString payload{11, static_cast<char>(map & 0xFF), static_cast<char>(map >> 8),
                                 static_cast<char>(x & 0xFF),  static_cast<char>(x >> 8),
                                 static_cast<char>(y & 0xFF),  static_cast<char>(y >> 8)};
        client.Context().Messages().Dispatch(client.Context(), 184, payload);
    }

    test::TestClient client;
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    Tqo_Man* own = nullptr;
};

TEST_F(TreasureFixture, TheQuestionComesOnlyWithin200PixelsOnTheMap) {
    const ByteString place = "宝藏深藏于「第6海域」，座标：(8736_2304) ";
    struct Case {
        int32_t x, y;
        uint16_t map;
        bool asks;
    };
    // The reach is judged on each axis by itself: 200 off on both still asks, though the straight
    // distance is about 283, while 201 on one axis does not. The last case stands on the exact
    // spot, but on another map.
    const Case cases[] = {{8736 + 200, 2304 - 200, 9806, true}, {8736 + 201, 2304, 9806, false},
                          {8736, 2304 - 201, 9806, false},      {8736, 2304, 9807, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        own->X = c.x;
        own->Y = c.y;
        own->MapId = c.map;
        Dispatch(9806, 8736, 2304);
        ASSERT_NE(TreasureWindow(), nullptr);
        EXPECT_EQ(TreasureWindow()->Text, c.asks ? place + "，你现在要挖宝吗？" : place);
        EXPECT_EQ(TreasureWindow()->Reachable, c.asks);
        TreasureWindow()->Close();
        handler.ProcessQueues();
    }
}

TEST_F(TreasureFixture, YesDigsWithTheRememberedMapOrOnlyCloses) {
    ScopedGlobal<CommandPanelFields> panelScope{CommandPanel(), CommandPanelFields{}};
    CommandPanel().RememberItem(58101, 3, 9);
    // 736 pixels short on x and 304 short on y, so neither axis is within reach.
    own->X = 8000;
    own->Y = 2000;
    Dispatch(9806, 8736, 2304);
    TreasureWindow()->Dig();
    EXPECT_EQ(TreasureWindow(), nullptr);
    EXPECT_TRUE(capture.Drain().empty()) << "out of reach: nothing is sent";
    handler.ProcessQueues();

    own->X = 8736;
    own->Y = 2304;
    Dispatch(9806, 8736, 2304);
    TreasureWindow()->Dig();
    // After 98 09 come the remembered item's values: 58101 is 0xE2F5, sent as F5 E2, then 3 as a
    // word and 9 as a byte. The explicit length 7 is needed because the word's zero byte would
    // otherwise end the literal early.
    const std::vector<ByteString> dug = {ByteString("\x98\x09\xF5\xE2\x03\x00\x09", 7)};
    EXPECT_EQ(capture.Drain(), dug);
}

}  // namespace
}  // namespace qc
