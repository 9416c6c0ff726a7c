// The real program, headless on the demo data against the scripted test server: another
// player puts an item down near the avatar and the map shows its ground picture there;
// the map's ground list with the server's probe among its records is answered once, and
// a removal takes the item off the map while the other stays.
//
// Picking an item up has no scripted path: the map's items are not hover targets of the
// mouse routing yet, so no click reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_data.h"
#include "demo_items.h"
#include "engine/util/keys.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

// The game entry puts the avatar at (0, 0) of the demo tile map, so the view stays at the
// map's top-left corner and map points are screen points.
std::string GroundScript(const std::string& steps) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0");
    return "expect 25 5000\nsend 30 " + entry + "\nwait 100\n" + steps;
}

// An item's small ground picture (27 x 27 on the tile map) starts 18 pixels left of and
// above its point; these are points well inside it.
std::vector<std::pair<int, int>> InsideItemAt(int x, int y) {
    return {{x - 18, y - 18}, {x - 18 + 26, y - 18 + 26}, {x - 5, y - 5}};
}

class GroundItemsEndToEnd : public DemoClientTest {
protected:
    const std::string item = std::to_string(demo::kDemoGroundItemId);
};

TEST_F(GroundItemsEndToEnd, AnItemPutDownNearTheAvatarShowsItsGroundPicture) {
    const PngImage f = RunDemo(GroundScript("putdown 20:" + item + ":0:0:300:250\nwait 300\n"), "", "code13+3", 1500);
    ASSERT_EQ(f.width, 800u) << out_;
    for (const auto& [x, y] : InsideItemAt(300, 250))
        EXPECT_EQ(Rgb565At(f, x, y), demo::kDemoGroundItemColour) << x << "," << y;
    // Just outside the picture the map shows its ground.
    EXPECT_NE(Rgb565At(f, 300 - 19, 250 - 19), demo::kDemoGroundItemColour);
    EXPECT_NE(Rgb565At(f, 300 + 9, 250 + 9), demo::kDemoGroundItemColour);
}

TEST_F(GroundItemsEndToEnd, TheGroundListAnswersItsProbeOnceAndARemovalClearsOneItem) {
    const PngImage f = RunDemo(GroundScript("grounditems probe " + item + ":0:0:300:250 " + item +
                                            ":0:0:180:250\nexpect 61 5000\nwait 100\ngroundgone " + item +
                                            ":0:0:300:250\nwait 300\n"),
                               "", "code53+3", 1500);
    ASSERT_EQ(f.width, 800u) << out_;
    for (const auto& [x, y] : InsideItemAt(300, 250))
        EXPECT_NE(Rgb565At(f, x, y), demo::kDemoGroundItemColour) << x << "," << y;
    for (const auto& [x, y] : InsideItemAt(180, 250))
        EXPECT_EQ(Rgb565At(f, x, y), demo::kDemoGroundItemColour) << x << "," << y;
    const std::string reply = Keys().Bytes("ground_probe_reply_hex");
    int replies = 0;
    for (const std::string& payload : Sent(static_cast<uint8_t>(reply[0]))) replies += payload == reply.substr(1);
    EXPECT_EQ(replies, 1);
}

}  // namespace
}  // namespace qc::test
