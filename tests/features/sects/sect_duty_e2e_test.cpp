// The real program, headless on the demo data against the scripted test server: the own
// character (4321) heads sect 300, whose table the server sends (code 67) with seven of
// its eight duty places held; Ann (77) is present on the map. The sect status message
// (191/7) opens the duty window; a second one while it is open opens nothing. A click on
// the second place of the first duty asks for a name, "Ann" is typed, and OK sends the
// places once (161/7) with Ann's id in the second place and the others as the table had
// them, shows the confirmation on the notice line and closes the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

std::string SectDutyHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string SectDutyLe32(int32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

std::string SectDutyName(const std::string& name, size_t field) {
    std::string out = std::string(1, static_cast<char>(name.size())) + name;
    out.resize(field, '\0');
    return out;
}

constexpr int32_t kSectDutyPlaces[8] = {11, 0, 12, 13, 14, 15, 16, 17};

// Code 67: one 47-byte record (head, sect id, name, the eight duty places).
std::string SectTableHex() {
    std::string rec = SectDutyLe32(4321) + std::string("\x2c\x01", 2) + SectDutyName("Lotus", 9);
    for (int32_t id : kSectDutyPlaces) rec += SectDutyLe32(id);
    return SectDutyHex(std::string("\x01\x00", 2) + rec);
}

// 191/7: the 104-byte status block, the eight duty holders' names, then the members.
std::string SectStatusHex() {
    std::string block(104, '\0');
    block.replace(40, 6, SectDutyName("Lotus", 6));
    block[65] = 1;
    std::string holders;
    for (int place = 0; place < 8; ++place) holders += SectDutyName(place == 0 ? "Cy" : "", 17);
    const std::string member = SectDutyName("Ann", 17) + SectDutyName("Ti", 9) + "\x01";
    return SectDutyHex("\x07" + block + holders + std::string("\x01\x00", 2) + member);
}

class SectDutyEndToEnd : public DemoClientTest {
protected:
    static std::string Script() {
        const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 400 --y 300 --value SectId=300");
        EXPECT_FALSE(entry.empty());
        return "expect 25 5000\nsend 30 " + entry +
               "\nwait 100\n"
               "appear 77 9001 300 200 Ann 2 20\n"
               "send 67 " + SectTableHex() + "\n"
               "wait 50\n"
               "send 191 " + SectStatusHex() + "\n"
               "wait 50\n"
               "send 191 " + SectStatusHex() + "\n"
               "expect 161.7 20000\n"
               "wait 200\n";
    }
};

// The window at (25, 80): the first duty's second place is row 1 of the duty list from
// (171, 190); OK at (628, 60).
constexpr const char* kSectDutyInput =
    "500 click 225 298\n"
    "560 type Ann\n"
    "600 key RETURN\n"
    "640 click 680 155\n"
    "660 move 700 560\n";

TEST_F(SectDutyEndToEnd, TheSecondPlaceGoesToAnnAndTheOthersStay) {
    UseCodedFont();
    const PngImage f = RunDemo(Script(), kSectDutyInput, "code191.7+30", 1000, "", {800});
    ASSERT_EQ(f.width, 800u) << out_;
    // The status lines and the member list of the duty window.
    EXPECT_TRUE(TextShownAt(f, 25 + 165, 80 + 55, "Lotus", 0xFFFF)) << out_;
    EXPECT_TRUE(TextShownAt(f, 25 + 419, 80 + 130, "1", 0xFFFF));
    EXPECT_TRUE(TextShownAt(f, 25 + 390, 80 + 190, "Ann", 0xFFFF));
    EXPECT_TRUE(TextShownAt(f, 25 + 171, 80 + 190, "Cy", 0xFFFF));

    std::string expected = "\x07";
    for (int place = 0; place < 8; ++place) expected += SectDutyLe32(place == 1 ? 77 : kSectDutyPlaces[place]);
    EXPECT_EQ(Sent(161), std::vector<std::string>{expected}) << out_;
    EXPECT_EQ(EventCount("sect_request"), 1u);

    // The window closed; its confirmation is on the notice line (the log at (0, 64)).
    ASSERT_TRUE(steps_.count(800)) << out_;
    const PngImage& after = steps_.at(800);
    EXPECT_FALSE(TextShownAt(after, 25 + 390, 80 + 190, "Ann", 0xFFFF));
    EXPECT_TRUE(FindShownText(after, "权责分配设定完成", 0xFFFF, 20, 74, 400, 74)) << out_;
}

}  // namespace
}  // namespace qc::test
