// The real program, headless on the demo data against the scripted test server: Ann asks
// the player to spar (169/33); the countdown question shows her name, and a click on OK
// sends exactly one answer with her id and 1 (the peer decodes it, feature_records.py).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

std::string SparringHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) s += {digits[c >> 4], digits[c & 15]};
    return s;
}

// The clicks of a player looking for the question's OK button: row by row over every place
// the dialog can take, 300 ms apart, from `tick` on (OK stands left of Cancel, so a row
// meets OK first).
std::string SparringQuestionSweep(int tick) {
    std::string input;
    for (int y = 190; y <= 450; y += 16)
        for (int x = 180; x <= 600; x += 40, tick += 15)
            input += std::to_string(tick) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return input;
}

class SparringEndToEnd : public DemoClientTest {};

TEST_F(SparringEndToEnd, AnInvitationIsAskedAndOkAcceptsItOnce) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    // 169/33 with Ann's id, 20.
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nwait 100\nplayers 20:Ann:2\nwait 100\nc169 33 14000000\nexpect 155 60000\nwait 300\n";
    const PngImage f = RunDemo(script, SparringQuestionSweep(900), "code169+10", 3900);
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(FindShownText(f, "Ann邀请你单人切磋", 0x0841, 100, 100, 700, 500).has_value()) << out_;
    std::vector<std::string> answers;
    for (const std::string& payload : Sent(155))
        answers.push_back(RunPeerTool("feature_records.py", "decode155 " + SparringHex(payload)));
    EXPECT_EQ(answers, (std::vector<std::string>{"21 20 1"})) << out_;
    EXPECT_EQ(out_.find("server message 169"), std::string::npos) << out_;
}

}  // namespace
}  // namespace qc::test
