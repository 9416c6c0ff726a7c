// The real program, headless on the demo data against the scripted test server: the game
// entry's bags hold the forging hammer and iron ore; a right click on the hammer in the
// inventory opens the category window of the weapon families, and its OK button the
// recipe window of the first family. Its first line (the blade, two ores) crafts once or
// automatically; the peer checks each craft request and answers as a server does, with
// the product and the materials it took.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class CraftingEndToEnd : public DemoClientTest {};

// The entry: the hammer (bag 3) and `ores` pieces of iron ore (bag 4), spirit 100.
std::string CraftE2eEntry(int ores) {
    std::string args = "entry --item 45417,0,50";
    for (int k = 0; k < ores; ++k) args += " --item 44008,0,0";
    return RunPeerTool("role_records.py", args + " --set ShenMax=100 --set Shen=100");
}

// Screen places: the inventory on tab 3 with the hammer in slot 0 at (231, 193); the
// category window at (350, 150) with its OK button at (396, 243); the recipe window at
// (290, 64). The demo draws the category window in 0x6B4D and the recipe window in 0x5ACB.
constexpr const char* kCraftE2eInput =
    "592 click 770 150\n"   // system button 2: the inventory
    "598 click 348 179\n"   // tab 3
    "604 rclick 240 200\n"  // use the hammer
    "622 click 420 253\n";  // the category window's OK

TEST_F(CraftingEndToEnd, TheHammerOpensTheCategoryWindowAndItsOkTheRecipeWindow) {
    const std::string entry = CraftE2eEntry(3);
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\n";
    PngImage f = RunFromEntry(script, kCraftE2eInput, 612, 660);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Rgb565At(f, 360, 230), 0x6B4D);  // the category window
    EXPECT_EQ(Rgb565At(f, 420, 253), 0x07E0);  // its OK button
    EXPECT_NE(Rgb565At(f, 300, 300), 0x5ACB);  // no recipe window yet
    f = RunFromEntry(script, kCraftE2eInput, 637, 660);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Rgb565At(f, 300, 300), 0x5ACB);  // the recipe window
    EXPECT_EQ(Rgb565At(f, 410, 401), 0x07E0);  // its craft button
    EXPECT_EQ(Rgb565At(f, 492, 401), 0xFFE0);  // the automatic button
    EXPECT_EQ(Rgb565At(f, 360, 230), 0x5ACB);  // the category window has gone under it
}

// The peer confirms the map of the game entry as a server does (timed cursor actions run
// only once the map is ready), answers every craft request of record 1 with one blade (189/19) and
// takes two ores (107).
std::string CraftE2eScript(const std::string& entry) {
    return "expect 25 5000\nsend 30 " + entry + "\ncraftanswer 1 34101 44008 2\n";
}

// The first recipe line at (370, 122); the craft button at (410, 401), the automatic one
// at (492, 401); the question window's OK at (350, 299).
constexpr const char* kChooseBlade = "632 click 370 122\n";

TEST_F(CraftingEndToEnd, ACraftSendsTheRequestThePeerChecksAndTheWindowCloses) {
    const std::string entry = CraftE2eEntry(4);
    ASSERT_FALSE(entry.empty());
    const std::string craft = std::string(kCraftE2eInput) + kChooseBlade + "642 click 410 401\n";
    // The frame 110 ticks after the peer's answer (189/19).
    const PngImage f = RunDemo(CraftE2eScript(entry), craft, "code189.19+110", 3000,
                               "QCLIENT_INPUT_AFTER=code30 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u);
    // One request, checked by the peer field by field (record 1, no chosen item) and by
    // its catalogue (sequence and check byte); the peer answered it with the blade and
    // took two ores.
    ASSERT_EQ(Sent(27).size(), 1u) << out_;
    EXPECT_EQ(EventCount("craft_ok"), 1u);
    EXPECT_EQ(EventCount("craft_bad"), 0u);
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
    EXPECT_NE(Rgb565At(f, 300, 300), 0x5ACB);  // the recipe window has closed
}

TEST_F(CraftingEndToEnd, AutomaticCraftingRepeatsUntilTheMaterialsRunOut) {
    const std::string entry = CraftE2eEntry(5);
    ASSERT_FALSE(entry.empty());
    // The question "目前身上有2份原料..." is answered OK; a step every 2,500 ms (125 ticks)
    // crafts while two ores are left: two requests, then the third step finds one ore,
    // says "原料不够" and ends the automatic crafting (the crafting cursor 48 goes). Only
    // the peer's 107 lowers the ores the steps count: without it the steps would go on.
    const std::string input =
        std::string(kCraftE2eInput) + kChooseBlade + "642 click 492 401\n652 click 350 299\n";
    // The frames count from the peer's first answer (189/19): 110 ticks after it, and 410,
    // past the third step.
    PngImage f = RunDemo(CraftE2eScript(entry), input, "code189.19+110", 3000,
                         "QCLIENT_INPUT_AFTER=code30 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Sent(27).size(), 1u) << out_;
    // The crafting cursor at the mouse: one of its two frames (0xE504 or 0x251C).
    const uint16_t busy = Rgb565At(f, 355, 304);
    EXPECT_TRUE(busy == 0xE504 || busy == 0x251C) << std::hex << busy;
    f = RunDemo(CraftE2eScript(entry), input, "code189.19+410", 3000, "QCLIENT_INPUT_AFTER=code30 QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Sent(27).size(), 2u) << out_;
    EXPECT_EQ(EventCount("craft_ok"), 2u);
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u);
    const uint16_t after = Rgb565At(f, 355, 304);
    EXPECT_TRUE(after != 0xE504 && after != 0x251C) << std::hex << after;
}

}  // namespace
}  // namespace qc::test
