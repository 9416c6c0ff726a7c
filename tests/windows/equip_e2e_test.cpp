// The real program, headless on the demo data against the scripted test server: a right
// click on the weapon in the inventory's first bag asks to put it on (21, every byte
// checked by the peer); after the peer's answer (23) the weapon cell shows it and its bag
// place is empty; a right click on the cell takes it off (22) and the peer's 24 brings it
// back to the bag. An unloaded gun sends nothing and says why on the notice line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class EquipEndToEnd : public DemoClientTest {};

// The window at (150, 30) without a frame, in the layout without the waist pack; tab 1
// (bag 1) at (150 + 78, 30 + 139), bag slot 0 at (231, 193), the weapon cell (slot 6) at
// (150 + 327, 30 + 188).
constexpr const char* kEquipOpenBags = "592 click 770 150\n598 click 250 179\n";
constexpr int kEquipBagX = 235, kEquipBagY = 197, kEquipCellX = 481, kEquipCellY = 222;
constexpr uint16_t kEquipWeaponIcon = 0xF800, kEquipWindowGround = 0x4A69;

TEST_F(EquipEndToEnd, ARightClickOnTheWeaponAsksToPutItOnAndThePeerGrantsIt) {
    const std::string entry = RunPeerTool("item_records.py", "entry weapon");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nequipanswer 4321\n";
    // 604 ticks after the game entry: the right click on the sword; 46 after the peer's
    // answer (23): the right click on the weapon cell. The frames: 603 after the entry, 36
    // after the answer, and 40 after the answer to the take-off (24).
    const std::string input =
        std::string(kEquipOpenBags) + "604 rclick 240 200\nafter code23\ng46 rclick 490 230\n";
    anchoredSteps_ = {{"code23", 36}};
    const PngImage f =
        RunDemo(script, input, "code24+40", 3000, "QCLIENT_INPUT_AFTER=code30 QCLIENT_EXIT_AFTER_DUMP=1", {603}, "code30");
    ASSERT_EQ(f.width, 800u);
    ASSERT_EQ(steps_.count(603), 1u);
    ASSERT_EQ(steps_.count(36), 1u);
    EXPECT_EQ(Rgb565At(steps_[603], kEquipCellX, kEquipCellY), kEquipWindowGround) << "the empty weapon cell";
    EXPECT_EQ(Rgb565At(steps_[603], kEquipBagX, kEquipBagY), kEquipWeaponIcon) << "the weapon in its bag place";

    // One equip request: slot 6, item 11010 (LE 02 2B), variant 0, durability 100.
    const std::vector<std::string> equips = Sent(21);
    ASSERT_EQ(equips.size(), 1u) << out_;
    EXPECT_EQ(equips[0], std::string("\x06\x02\x2B\x00\x00\x64", 6));
    EXPECT_EQ(EventCount("equip_request"), 1u);
    EXPECT_EQ(EventCount("equip_request_bad"), 0u);

    // After the peer's 23 the weapon is worn: the cell shows it, the bag place is empty.
    EXPECT_EQ(Rgb565At(steps_[36], kEquipCellX, kEquipCellY), kEquipWeaponIcon);
    EXPECT_EQ(Rgb565At(steps_[36], kEquipBagX, kEquipBagY), kEquipWindowGround);

    // The right click on the cell takes it off: one 22 for slot 6, and after the peer's 24
    // the sword is back in its bag place and the cell is empty.
    const std::vector<std::string> takeOffs = Sent(22);
    ASSERT_EQ(takeOffs.size(), 1u) << out_;
    EXPECT_EQ(takeOffs[0], std::string("\x06", 1));
    EXPECT_EQ(EventCount("unequip_request"), 1u);
    EXPECT_EQ(Rgb565At(f, kEquipBagX, kEquipBagY), kEquipWeaponIcon);
    EXPECT_EQ(Rgb565At(f, kEquipCellX, kEquipCellY), kEquipWindowGround);
}

TEST_F(EquipEndToEnd, AnUnloadedGunSendsNothingAndSaysWhyOnTheNoticeLine) {
    const std::string entry = RunPeerTool("item_records.py", "entry gun");
    ASSERT_FALSE(entry.empty());
    UseCodedFont();
    // The note enters the notice line (text 20 in and 10 down from the log at (0, 64)) from
    // the right at one blank per 120 ms and runs on to the left: its 27 bytes show whole
    // from about 165 to 190 ticks after the click.
    const PngImage f = RunFromEntry("expect 25 5000\nsend 30 " + entry + "\nequipanswer 4321\n",
                               std::string(kEquipOpenBags) + "604 rclick 240 200\n", 782, 810);
    ASSERT_EQ(f.width, 800u);
    EXPECT_TRUE(Sent(21).empty());
    EXPECT_TRUE(Sent(22).empty());
    EXPECT_EQ(EventCount("equip_request"), 0u);
    EXPECT_TRUE(FindShownText(f, "这把枪尚未装填子弹 无法装备", 0xFFFF, 20, 74, 60, 74)) << out_;
}

}  // namespace
}  // namespace qc::test
