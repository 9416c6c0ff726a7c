// The real program, headless on the demo data against the scripted test server: the game
// entry's bags hold a weapon, a summon item, an effect item, a manual and a food; a click
// on system button 2 opens the inventory, tab 3 shows the bag of the usable items, a rest
// of more than 400 ms shows the tooltip, a right click on the effect item sends the
// item-use request; a food the satiety refuses, and on a special scene any item, add one
// note (on the notice line) and send nothing; an exchange item opens its list, whose
// clicked line goes out; a pill of the id switches sends its own request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_art.h"
#include "demo_items.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class InventoryEndToEnd : public DemoClientTest {
protected:
    std::vector<std::string> Uses() const { return Sent(11); }
};

// Screen places: the window at (150, 30) without a frame; tab 3 at (150 + 178, 30 + 139);
// bag slot k at (231 + 40 (k mod 5), 193 + 40 (k div 5)).
constexpr const char* kInvOpen =
    "592 click 770 150\n"   // system button 2
    "598 click 348 179\n";  // tab 3

TEST_F(InventoryEndToEnd, SystemButtonOpensTheBagsTheTooltipFollowsARestAndARightClickUsesTheItem) {
    const std::string entry = RunPeerTool("item_records.py", "entry weapon summon-unset effect manual food");
    ASSERT_FALSE(entry.empty());
    // 603 ticks after the entry: the window with tab 3's icons; at 604 the mouse rests on
    // the effect item, at 632 a right click on it.
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\n";
    const std::string input = std::string(kInvOpen) + "604 move 240 200\n632 rclick 240 200\n";
    PngImage f = RunFromEntry(script, input, 603, 700);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Rgb565At(f, 160, 40), 0x4A69);   // "frm004", the layout without the waist pack
    EXPECT_EQ(Rgb565At(f, 235, 197), 0xFFE0);  // slot 0: the effect item's icon
    EXPECT_EQ(Rgb565At(f, 275, 197), 0x07FF);  // slot 1: the manual's icon
    EXPECT_EQ(Rgb565At(f, 315, 197), 0xFC00);  // slot 2: the food's icon
    EXPECT_EQ(Rgb565At(f, 375, 220), 0x4A69);  // slot 3: empty
    // The right click: one ItemUseRequest for the effect item, decoded by the peer.
    const std::vector<std::string> uses = Uses();
    ASSERT_EQ(uses.size(), 1u) << out_;
    const std::string fields = RunPeerTool("item_records.py", "decode-use " + ToHex(uses[0]));
    EXPECT_NE(fields.find("\"item\": 28500, \"word\": 0, \"slot\": 1, \"option\": 1"), std::string::npos) << fields;
    EXPECT_NE(fields.find("\"value\": 0"), std::string::npos) << fields;
    EXPECT_EQ(EventCount("item_use"), 1u);

    // 25 ticks (500 ms) after the rest began: the tooltip centred on the slot, at
    // (231 - 158, 193 - 144) = (73, 49), its background below the item's picture.
    f = RunFromEntry(script, input, 629, 660);
    ASSERT_EQ(f.width, 800u);
    // Its left edge: the dark outline at x 73, the gold line, and the ground from the
    // frame's width in.
    EXPECT_EQ(Rgb565At(f, 80, 330), demo::kDemoTooltipGround);
    EXPECT_EQ(Rgb565At(f, 74, 320), demo::kTooltipGold);
    EXPECT_EQ(Rgb565At(f, 73 + demo::kTooltipFrameWidth, 320), demo::kDemoTooltipGround);
    EXPECT_EQ(Rgb565At(f, 73, 320), demo::kDarkLine);
    EXPECT_NE(Rgb565At(f, 72, 320), demo::kDarkLine);  // left of the tooltip
    EXPECT_NE(Rgb565At(f, 80, 338), demo::kDemoTooltipGround);  // below it
}

TEST_F(InventoryEndToEnd, ARefusedUseAddsOneNoteAndSendsNothing) {
    // 饱食度 80 + 30 is above 100: the food is refused with one note.
    std::string entry = RunPeerTool("item_records.py", "entry food");
    ASSERT_FALSE(entry.empty());
    // Satiety (attribute 52) is byte 70 of the attribute block, the block's last 901 bytes.
    const size_t at = entry.size() - 2 * 901 + 2 * 70;
    entry.replace(at, 2, "50");  // 80
    RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", std::string(kInvOpen) + "604 rclick 240 200\n", 632, 660);
    EXPECT_TRUE(Uses().empty());
    EXPECT_EQ(EventCount("item_use"), 0u);
}

TEST_F(InventoryEndToEnd, AnEntryInAStateAbove16IsDrawnEmpty) {
    // The game entry's bag records carry no state (every entry arrives free): the effect
    // item is put on shortcut slot 3 of the control bar, (190 + 3 x 42, 600 - 62), which
    // gives its bag entry state 20, and the slot then draws nothing although the entry
    // holds the item; the entries beside it keep their places and icons.
    const std::string entry = RunPeerTool("item_records.py", "entry effect manual food");
    ASSERT_FALSE(entry.empty());
    const std::string input = std::string(kInvOpen) + "604 press 249 211\n612 release 334 556\n";
    const PngImage f = RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", input, 632, 660);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Rgb565At(f, 320, 542), 0xFFE0);  // the effect item's icon on the shortcut slot
    EXPECT_EQ(Rgb565At(f, 235, 197), 0x4A69);  // its bag slot: empty
    EXPECT_EQ(Rgb565At(f, 275, 197), 0x07FF);  // slot 1: the manual
    EXPECT_EQ(Rgb565At(f, 315, 197), 0xFC00);  // slot 2: the food
    EXPECT_TRUE(Uses().empty());
}

TEST_F(InventoryEndToEnd, AnItemRefusedOnThisMapAddsOneNoteOnTheNoticeLineAndSendsNothing) {
    // Map 15933 is a special scene, on which every item use is refused.
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 15933 --x 400 --y 300 --items effect");
    ASSERT_FALSE(entry.empty());
    UseCodedFont();
    // The note enters the notice line (the log at (0, 64), text 20 in and 10 down) from the
    // right at one blank per 120 ms: 160 ticks after the click it shows whole.
    const PngImage f =
        RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", std::string(kInvOpen) + "604 rclick 240 200\n", 764, 800);
    ASSERT_EQ(f.width, 800u);
    EXPECT_TRUE(Uses().empty());
    EXPECT_EQ(EventCount("item_use"), 0u);
    EXPECT_TRUE(FindShownText(f, "特殊场景不能使用此指令", 0xFFFF, 20, 74, 268, 74)) << out_;
}


// The exchange item (twelve components) opens the shared list pop-up at (250, 80),
// 312 x 263: its lines ("<name>x<count>", colour 2113, 21 pixels apart) fill the seven
// places of its scrolled list from y 170; after one step of the scroll bar's down arrow
// (at the bottom of the bar, x 539-553) a click on the second place sends 162/51 with the
// item id and the line number the pop-up reports: line 3.
TEST_F(InventoryEndToEnd, AnExchangeItemOpensItsListAndAClickedLineGoesOut) {
    UseCodedFont();  // the demo's tiny font inks none of the item names
    const std::string entry = RunPeerTool("item_records.py", "entry exchange");
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\n";
    const std::string input = std::string(kInvOpen) + "604 rclick 240 200\n642 click 546 320\n652 click 400 198\n";
    const PngImage f = RunFromEntry(script, input, 632, 700);
    ASSERT_EQ(f.width, 800u);
    // Rows of the pop-up showing the line colour.
    auto inked = [&f](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 250; x < 562; ++x) n += Rgb565At(f, x, y) == 2113;
        return n;
    };
    for (int line = 0; line < 7; ++line) {
        const int top = 170 + 21 * line;
        EXPECT_GT(inked(top, top + 15), 0) << "line " << line + 1;
        EXPECT_EQ(inked(top + 15, top + 21), 0) << "gap after line " << line + 1;
    }
    EXPECT_EQ(inked(317, 343), 0);  // the eighth line waits for the scroll bar
    const std::vector<std::string> sent = Sent(162);
    ASSERT_EQ(sent.size(), 1u) << out_;
    EXPECT_EQ(ToHex(sent[0]), "331671" "03");  // 51, item 28950 (LE16), line 3
}

TEST_F(InventoryEndToEnd, AnAttributeWeaponsTooltipShowsTheRecordTheServerSent) {
    // The server gives the own character attribute-weapon record 3001 (attack 3, armour
    // 2 points, base strength 300, durability 1000); the sword carries 3001 as its value
    // word, so its tooltip shows the record's rows: the strength 300 + 50 x 3. Fifteen
    // plain weapons go first, so that the sword sits in slot 15 (the bottom row) and the
    // mouse resting there stays clear of the rows it checks.
    std::string items;
    for (int i = 0; i < 15; ++i) items += "weapon ";
    const std::string entry = RunPeerTool("item_records.py", "entry " + items + "attribute-sword");
    const std::string weapon = RunPeerTool("item_records.py", "attribute-weapon 3001 4321 15120 300 3 2 1000");
    ASSERT_FALSE(entry.empty());
    ASSERT_FALSE(weapon.empty());
    UseCodedFont();
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nsend 50 " + weapon + "\n";
    const PngImage f = RunFromEntry(script, "592 click 770 150\n604 move 235 346\n", 629, 660);
    ASSERT_EQ(f.width, 800u);
    // Slot 15 at (231, 313): the tooltip at (73, 169), its client area 8 pixels in; the
    // strength row at (154, 130) of it, the armour row at (154, 149), and with armour the
    // durability row at y 187, its durability at x 215 for four digits.
    EXPECT_TRUE(FindShownText(f, "武器强度   +450", 0xFFE0, 230, 302, 240, 312)) << out_;
    EXPECT_TRUE(FindShownText(f, "防具强度   +100", 0xFFE0, 230, 321, 240, 331)) << out_;
    EXPECT_TRUE(FindShownText(f, "1000", 0xF800, 291, 359, 301, 369)) << out_;
}

TEST_F(InventoryEndToEnd, APillOfTheIdFamiliesAsksTheServerToStartItsEffect) {
    // The sea heart is claimed by the id switches ahead of its kind: a right click sends
    // one PorterRequest80 (effect 2) instead of an item-use request, and closes the window.
    const std::string entry = RunPeerTool("item_records.py", "entry sea-heart");
    ASSERT_FALSE(entry.empty());
    RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", std::string(kInvOpen) + "604 rclick 240 200\n", 632, 660);
    EXPECT_TRUE(Uses().empty());
    const std::vector<std::string> sent = Sent(158);
    ASSERT_EQ(sent.size(), 1u) << out_;
    const std::string fields = RunPeerTool("item_records.py", "decode-pill " + ToHex(sent[0]));
    EXPECT_NE(fields.find("\"effect\": 2, \"start\": 1, \"item\": 58514, \"word\": 0, \"byte\": 1"),
              std::string::npos)
        << fields;
}

}  // namespace
}  // namespace qc::test
