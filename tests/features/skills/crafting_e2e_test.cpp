// The real program, headless on the demo data against the scripted test server: the game
// entry's bags hold the forging hammer and iron ore; a right click on the hammer in the
// inventory opens the category window of the weapon families, and its OK button the
// recipe window of the first family.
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
    "600 click 770 150\n"   // system button 2: the inventory
    "606 click 348 179\n"   // tab 3
    "612 rclick 240 200\n"  // use the hammer
    "630 click 420 253\n";  // the category window's OK

TEST_F(CraftingEndToEnd, TheHammerOpensTheCategoryWindowAndItsOkTheRecipeWindow) {
    const std::string entry = CraftE2eEntry(3);
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\n";
    PngImage f = RunDemo(script, kCraftE2eInput, "620", 660);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Rgb565At(f, 360, 230), 0x6B4D);  // the category window
    EXPECT_EQ(Rgb565At(f, 420, 253), 0x07E0);  // its OK button
    EXPECT_NE(Rgb565At(f, 300, 300), 0x5ACB);  // no recipe window yet
    f = RunDemo(script, kCraftE2eInput, "645", 660);
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(Rgb565At(f, 300, 300), 0x5ACB);  // the recipe window
    EXPECT_EQ(Rgb565At(f, 410, 401), 0x07E0);  // its craft button
    EXPECT_EQ(Rgb565At(f, 492, 401), 0xFFE0);  // the automatic button
    EXPECT_EQ(Rgb565At(f, 360, 230), 0x5ACB);  // the category window has gone under it
}

}  // namespace
}  // namespace qc::test
