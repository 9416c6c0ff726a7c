// The real program, headless on the demo data against the scripted test server: another
// player puts an item down near the avatar and the map shows its ground picture there;
// the map's ground list with the server's probe among its records is answered once, and
// a removal takes the item off the map while the other stays. The mouse over the item shows
// its name; pressed on it and released over the own avatar, it is asked for once, and it
// goes with the server's answer. A party invitation from a team leader asks the player, and
// a click on yes accepts it. A joint-art partner's agreement sends the joint action toward
// the partner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_data.h"
#include "demo_items.h"
#include "engine/util/keys.h"
#include "support/coded_font.h"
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

// The entry with the avatar's foot at (x, y) and value 30 of 10 (the bun's weight of 1 fits).
std::string StrongEntryAt(int x, int y) {
    return RunPeerTool("ground_records.py",
                       "entry --map 9001 --x " + std::to_string(x) + " --y " + std::to_string(y) + " --attr30 10");
}

std::string GroundLe16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

// The clicks of a player looking for the question's yes button: row by row over every
// place the dialog can take, closer than the button's size, from `tick` on; 300 ms apart,
// so that the dialog has gone (250 ms after the press) before the next click.
std::string QuestionSweep(int tick) {
    std::string input;
    for (int y = 190; y <= 450; y += 16)
        for (int x = 180; x <= 600; x += 40, tick += 15)
            input += std::to_string(tick) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return input;
}

class GroundItemsEndToEnd : public DemoClientTest {
protected:
    const std::string item = std::to_string(demo::kDemoGroundItemId);
};

TEST_F(GroundItemsEndToEnd, AnItemPutDownNearTheAvatarShowsItsGroundPicture) {
    const PngImage f = RunDemo(GroundScript("putdown 20:" + item + ":0:0:300:250\nwait 300\n"), "", "code13+3", 1500,
                               "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    for (const auto& [x, y] : InsideItemAt(300, 250))
        EXPECT_EQ(Rgb565At(f, x, y), EntryNightLit(demo::kDemoGroundItemColour)) << x << "," << y;
    // Just outside the picture the map shows its ground.
    EXPECT_NE(Rgb565At(f, 300 - 19, 250 - 19), EntryNightLit(demo::kDemoGroundItemColour));
    EXPECT_NE(Rgb565At(f, 300 + 9, 250 + 9), EntryNightLit(demo::kDemoGroundItemColour));
}

TEST_F(GroundItemsEndToEnd, TheGroundListAnswersItsProbeOnceAndARemovalClearsOneItem) {
    const PngImage f = RunDemo(GroundScript("grounditems probe " + item + ":0:0:300:250 " + item +
                                            ":0:0:180:250\nexpect 61 5000\nwait 100\ngroundgone " + item +
                                            ":0:0:300:250\nwait 300\n"),
                               "", "code53+3", 1500, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    for (const auto& [x, y] : InsideItemAt(300, 250))
        EXPECT_NE(Rgb565At(f, x, y), EntryNightLit(demo::kDemoGroundItemColour)) << x << "," << y;
    for (const auto& [x, y] : InsideItemAt(180, 250))
        EXPECT_EQ(Rgb565At(f, x, y), EntryNightLit(demo::kDemoGroundItemColour)) << x << "," << y;
    const std::string reply = Keys().Bytes("ground_probe_reply_hex");
    int replies = 0;
    for (const std::string& payload : Sent(static_cast<uint8_t>(reply[0]))) replies += payload == reply.substr(1);
    EXPECT_EQ(replies, 1);
}

// The avatar's foot is at (200, 200); its figure covers (200, 160). The bun
// lies at (300, 250): hovered, its name shows over it; pressed and released over the
// avatar, one 15 goes out and the item stays hidden until the server's 53 takes it away.
TEST_F(GroundItemsEndToEnd, AHoveredItemShowsItsNameAndDroppedOnTheAvatarIsPickedUp) {
    UseCodedFont();
    // The own record gives the avatar its figure (drawn about 128 to 184 high).
    const std::string script = "expect 25 5000\nsend 30 " + StrongEntryAt(200, 200) +
                               "\nwait 100\nplayers 4321:Me:2\nwait 100\nputdown 20:" + item +
                               ":0:0:300:250\nexpect 15 30000\nwait 100\ngroundgone " + item + ":0:0:300:250\nwait 300\n";
    // The mouse rests on the picture's lower right corner, so the arrow covers no part of
    // the name. The input and the frame of the name count from the item's arrival (code 13),
    // so a slow peer cannot leave the mouse pressing bare ground.
    const std::string input = "20 move 307 257\n40 press 307 257\n60 release 200 160\n";
    const PngImage f = RunDemo(script, input, "code53+5", 3000, "QCLIENT_INPUT_AFTER=code13", {30}, "code13");
    ASSERT_EQ(f.width, 800u) << out_;
    // The name over the item while the mouse rests on it: "馒头" is 4 bytes wide.
    ASSERT_EQ(steps_.count(30), 1u) << out_;
    EXPECT_TRUE(TextShownAt(steps_.at(30), 300 - 4 * 4, 250 - 8, "馒头", 0x07E0));
    // Exactly one pick-up, as the server reads it: x, y, the item byte, item id, variant.
    const std::vector<std::string> sent = Sent(15);
    ASSERT_EQ(sent.size(), 1u) << out_;
    EXPECT_EQ(sent[0].substr(0, 9), GroundLe16(300) + GroundLe16(250) + std::string(1, '\0') + GroundLe16(demo::kDemoGroundItemId) + GroundLe16(0));
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
    for (const auto& [x, y] : InsideItemAt(300, 250))
        EXPECT_NE(Rgb565At(f, x, y), EntryNightLit(demo::kDemoGroundItemColour)) << x << "," << y;
}

// Ann (in view next to the avatar, leading team "wolf") invites the player: the question
// shows, and a click on yes sends the acceptance (45/1 with Ann's id) once.
TEST_F(GroundItemsEndToEnd, APartyInvitationIsAskedAndAClickOnYesAcceptsIt) {
    UseCodedFont();
    const std::string script = "expect 25 5000\nsend 30 " + StrongEntryAt(200, 200) +
                               "\nwait 100\nplayers 21:Ann:2\nappears 9001 21:232:200:Ann:2\nwait 100\n"
                               "partyformed 21 7 wolf\nwait 100\npartyinvite 21\nexpect 45 60000\nwait 200\n";
    const PngImage f = RunDemo(script, QuestionSweep(900), "code46+10", 3900);
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(FindShownText(f, "wolf小队队长", 0x0841, 150, 100, 700, 450).has_value());
    const std::vector<std::string> replies = Sent(45);
    ASSERT_GE(replies.size(), 1u) << out_;
    EXPECT_EQ(replies[0], std::string("\x01\x15\x00\x00\x00", 5));
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
}

// Ann agrees to create a joint art with the player (182/6 with answer 1): the joint action
// goes toward her once, as the server checks it.
TEST_F(GroundItemsEndToEnd, AJointArtPartnersAgreementSendsTheJointActionTowardThePartner) {
    const std::string script = "expect 25 5000\nsend 30 " + StrongEntryAt(200, 200) +
                               "\nwait 100\nplayers 21:Ann:2\nappears 9001 21:232:200:Ann:2\nwait 100\n"
                               "jointartanswer 21 2\nwait 100\njointartanswer 21 1\nexpect 48 30000\nwait 200\n";
    const PngImage f = RunDemo(script, "", "code182.6+30", 1500);
    ASSERT_EQ(f.width, 800u) << out_;
    const std::vector<std::string> actions = Sent(48);
    ASSERT_EQ(actions.size(), 1u) << out_;
    // Target Ann, then the joint action's kind bytes and its art value 11002.
    EXPECT_EQ(actions[0].substr(0, 14), std::string("\x15\x00\x00\x00\x01\x00\x01\x09\x02\x06\xfa\x2a\x00\x00", 14));
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
}

}  // namespace
}  // namespace qc::test
