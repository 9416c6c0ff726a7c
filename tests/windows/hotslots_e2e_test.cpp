// The real program, headless on the demo data against the scripted test server, with the
// demo character's role file (hot slots 2008, 4000, 2000, 2021 on command page 1): the
// party-name slot prompts and sends the typed name, the emote slot picks Ann, the PK slot
// asks before it attacks Bo, and with the command panel shown the emote tab shows its
// pictures and a right-drag of "生气" onto hot slot 3 puts it there and into the saved
// role file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo_role_file.h"
#include "platform/files.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kAnnX = 320, kAnnY = 260, kBoX = 480, kBoY = 260;
// Hot slot i of the control bar: (190 + 42 i, 498), 36 x 36.
int32_t SlotX(int32_t i) { return 190 + 42 * i + 18; }
constexpr int32_t kSlotY = 498 + 18;
// The command panel at (150, 30): tab t at (83 + 50 (t - 1), 153), button (c, 0) at
// (85 + 40 c, 177), both relative to it.
constexpr int32_t kTab4X = 150 + 83 + 150 + 28, kTab4Y = 30 + 153 + 10;
int32_t ButtonX(int32_t c) { return 150 + 85 + 40 * c; }
constexpr int32_t kButtonY = 30 + 177;
// The demo's command pictures are flat, each in a colour of its own by its place in the
// picture list; the emotes' btn040.. follow from place 53.
uint16_t CommandPictureColour(int32_t place) { return static_cast<uint16_t>(0x8410 + place * 0x0883); }

class HotSlotsEndToEnd : public DemoClientTest {};

TEST_F(HotSlotsEndToEnd, TheDemoHotSlotsRunTheirCommandsAndTakeADraggedEmote) {
    UseCodedFont();
    WriteRoleFile(demo::DemoRoleRecord());
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nplayers 20:Ann:2 21:Bo:3\n"
                               "appear 20 9001 " + std::to_string(kAnnX) + " " + std::to_string(kAnnY) + " Ann 2\n"
                               "appear 21 9001 " + std::to_string(kBoX) + " " + std::to_string(kBoY) + " Bo 3\n";
    const std::string party = reinterpret_cast<const char*>(u8"狼群");
    auto at = [](int tick, const char* what, int32_t x, int32_t y) {
        return std::to_string(tick) + " " + what + " " + std::to_string(x) + " " + std::to_string(y) + "\n";
    };
    const std::string input = at(600, "click", SlotX(0), kSlotY) +       // 2008: the party name prompt
                              "620 type " + party + "\n630 key RETURN\n" +  // 38
                              at(700, "click", SlotX(1), kSlotY) +          // 4000: the emote cursor
                              at(710, "click", kAnnX, kAnnY - 40) +         // on Ann: 17
                              at(780, "click", SlotX(2), kSlotY) +          // 2000: the PK cursor
                              "790 keydown 17\n" + at(792, "click", kBoX, kBoY - 40) + "796 keyup 17\n" +
                              at(820, "click", 340, 298) +                  // OK of the question: 48
                              at(910, "click", kTab4X, kTab4Y) +            // the panel's emote tab
                              at(940, "rpress", ButtonX(0) + 18, kButtonY + 18) +
                              at(950, "rrelease", SlotX(3), kSlotY) +
                              at(960, "move", 700, 100);  // off the slot: no hint over it
    // The input, the panel and the frames count from the game entry.
    const PngImage f = RunFromEntry(script, input, 980, 1000, "QCLIENT_WINDOW=commands@code30+900", {612, 930});
    ASSERT_EQ(f.width, 800u) << out_;

    // The prompt of the party name, then the name as typed.
    ASSERT_TRUE(steps_.count(612));
    EXPECT_TRUE(FindShownText(steps_.at(612), "请输入队伍名称", 0x0841, 0, 0, 799, 470).has_value()) << out_;
    EXPECT_EQ(Sent(38), std::vector<std::string>{"狼群"}) << out_;

    // The emote on Ann: her id, emote 0, then the ids in view (no count).
    const std::vector<std::string> emotes = Sent(17);
    ASSERT_EQ(emotes.size(), 1u) << out_;
    const std::string emote = RunPeerTool("command_records.py", "decode 17 " + ToHex(emotes[0]));
    EXPECT_NE(emote.find("\"target\": 20, \"emote\": 0, \"ids\": [20, 21]}"), std::string::npos) << emote;

    // PK on Bo: asked first, then one attack request of kind 1 on him.
    const std::vector<std::string> actions = Sent(48);
    ASSERT_EQ(actions.size(), 1u) << out_;
    const std::string action = RunPeerTool("command_records.py", "decode 48 " + ToHex(actions[0]));
    EXPECT_NE(action.find("\"target\": 21, \"options\": [1,"), std::string::npos) << action;

    // The emote tab's first four pictures on their buttons.
    ASSERT_TRUE(steps_.count(930));
    for (int32_t c = 0; c < 4; ++c)
        EXPECT_EQ(Rgb565At(steps_.at(930), ButtonX(c) + 18, kButtonY + 18), CommandPictureColour(53 + c)) << c;
    // "生气" (btn040) on hot slot 3 as on slot 1, and in the role file saved at the end:
    // page 1, slot 3.
    EXPECT_NE(Rgb565At(steps_.at(930), SlotX(3), kSlotY), CommandPictureColour(53));
    EXPECT_EQ(Rgb565At(f, SlotX(3), kSlotY), CommandPictureColour(53));
    EXPECT_EQ(Rgb565At(f, SlotX(1), kSlotY), CommandPictureColour(53));
    const auto saved = platform::ReadWholeFile(RoleFile());
    ASSERT_TRUE(saved.has_value());
    ASSERT_GE(saved->size(), 136u + 16u);
    const auto le32 = [&](size_t at) {
        const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>((*saved)[at + i])); };
        return static_cast<int32_t>(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
    };
    EXPECT_EQ(le32(136 + 4 * 3), 4000);
    EXPECT_EQ(le32(136), 2008);
}

}  // namespace
}  // namespace qc::test
