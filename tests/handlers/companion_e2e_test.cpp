// The real program, headless on the demo data against the scripted test server: a
// mercenary hired (183/1) shows the merchant's box with its name; Ann asking to become the
// player's apprentice (185/16) shows the question, and a click on OK sends exactly one
// answer with her id and 1 (the peer decodes it, master_records.py); a practice result
// (184/9) runs across the notice line with the art's new level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/coded_font.h"
#include "support/demo_client_fixture.h"

namespace qc::test {
namespace {

std::string CompanionHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) s += {digits[c >> 4], digits[c & 15]};
    return s;
}

// The clicks of a player looking for the question's OK button: row by row over every place
// the dialog can take, 300 ms apart, from `tick` on.
std::string CompanionQuestionSweep(int tick) {
    std::string input;
    for (int y = 190; y <= 450; y += 16)
        for (int x = 180; x <= 600; x += 40, tick += 15)
            input += std::to_string(tick) + " click " + std::to_string(x) + " " + std::to_string(y) + "\n";
    return input;
}

class CompanionEndToEnd : public DemoClientTest {};

TEST_F(CompanionEndToEnd, AHiredMercenaryShowsTheMerchantsBox) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    const std::string hire = RunPeerTool("master_records.py", "build hire 1 9000 " + CompanionHex("秦玉"));
    ASSERT_FALSE(hire.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 100\nsend " + hire + "\nwait 300\n";
    const PngImage f = RunDemo(script, "", "code183+10", 1500, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(FindShownText(f, "雇用佣兵秦玉成功", 0x0841, 100, 100, 700, 500).has_value()) << out_;
    // Neither dropped nor pending.
    EXPECT_EQ(out_.find("server message 183"), std::string::npos) << out_;
}

TEST_F(CompanionEndToEnd, AnApprenticeRequestIsAskedAndOkAnswersItOnce) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    const std::string ask = RunPeerTool("master_records.py", "build apprentice 20");
    ASSERT_FALSE(ask.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 100\nplayers 20:Ann:2\nwait 100\nsend " +
                               ask + "\nexpect 153 60000\nwait 300\n";
    const PngImage f = RunDemo(script, CompanionQuestionSweep(900), "code185+10", 3900);
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(FindShownText(f, "Ann要拜你为师", 0x0841, 100, 100, 700, 500).has_value()) << out_;
    std::vector<std::string> answers;
    for (const std::string& payload : Sent(153))
        answers.push_back(RunPeerTool("master_records.py", "decode 153 " + CompanionHex(payload)));
    EXPECT_EQ(answers, (std::vector<std::string>{R"({"answer": 1, "name": "MasterAnswer", "player": 20})"})) << out_;
    EXPECT_EQ(out_.find("server message 185"), std::string::npos) << out_;
}

TEST_F(CompanionEndToEnd, APracticeResultRunsAcrossTheNoticeLine) {
    UseCodedFont();
    const std::string entry = RunPeerTool("role_records.py", "entry --set Money=500");
    const std::string practice = RunPeerTool("master_records.py", "build practice 1335 5 120");
    ASSERT_FALSE(practice.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nwait 100\nsend " + practice + "\nwait 6000\n";
    // The note comes in from the right; the notice line shows it up to the proficiency's
    // label.
    const PngImage f = RunDemo(script, "", "code184+200", 3000, "QCLIENT_EXIT_AFTER_DUMP=1");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(FindShownText(f, "，等级：5，熟练度", 0xFFFF, 20, 74, 268, 74).has_value()) << out_;
    EXPECT_EQ(out_.find("server message 184"), std::string::npos) << out_;
}

}  // namespace
}  // namespace qc::test
