// The real program, headless on the demo data against the scripted test server: the
// sect war's bout list opens the chooser, whose first line opens a bout; the server's
// answer opens the camp window as opener, its second battlefield arrow asks for 冰 原,
// the server's confirmation draws it, Ann joins camp 2 and the start button starts the
// bout and closes the window. Then a quiz question comes: the second answer and OK send
// it, and the server's verdict is noted. The coded font inks every glyph, so the texts
// are found on the screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class SectWarEndToEnd : public DemoClientTest {
protected:
    static std::string Script() {
        return EnterVillageScript() +
               "wait 100\n"
               "players 20:Ann:2\n"
               "appear 20 1 300 200 Ann 2 20\n"
               "wait 100\n"
               // Bout 3 opened by Ann (20), bout 5 (opened by 21) started.
               "bouts 3:20:1,2,0:0 5:21:8,8,8:1\n"
               "expect 49.22 30000\n"
               "boutopened 4 120\n"
               "expect 49.26 30000\n"
               "battlefield 1751\n"
               "boutjoined 20 2\n"
               "expect 49.27 30000\n" +
               // The script file is UTF-8; the literals here are GBK.
               "question " + platform::GbkToUtf8("哪一派以剑法闻名 少林|华山|丐帮|峨嵋") + "\n" +
               "expect 49.9 30000\n"
               "answered 1\n";
    }
    // The run, its input counted from the bout list's arrival; frames after the bout
    // list (40), Ann's joining (41) and the question (42); the last one after the verdict.
    PngImage Run() {
        PeerProcess peer({"--accept", "--role-id", "4321"}, Script());
        ClientRunOptions options;
        options.input = kInput;
        options.extraEnv = "QCLIENT_INPUT_AFTER=code50.31 QCLIENT_NOTES=1";
        options.anchoredSteps = {{"code50.31", 40}, {"code50.34", 41}, {"code50.12", 42}};
        options.dump = "code50.13+20";
        options.maxTicks = 20000;
        const ClientRun run = RunClientHeadless(dir_.path(), peer.Port(), options);
        EXPECT_TRUE(run.exited && run.exitCode == 0) << run.exitCode << "\n" << run.out;
        events_ = peer.Events();
        out_ = run.out;
        steps_ = run.steps;
        if (!run.frame) ADD_FAILURE() << "no frame written\n" << run.out;
        return run.frame.value_or(PngImage{});
    }

    // The chooser (300, 160): line 1 from (318, 200), clicked after the frame of the bout
    // list. Once the own bout opened (50/32), the camp window (0, 0): battlefield arrow 2
    // at (137, 465); once Ann joined (50/34), after its frame, start at (300, 450). Once
    // the question came (50/12), after its frame, the quiz window (180, 60): the second
    // answer's row from (218, 245), OK at (290, 375); the question in the large font at
    // (205, 100).
    static constexpr const char* kInput =
        "100 click 330 205\n"
        "after code50.32\ng50 click 141 469\n"
        "after code50.34\ng60 click 320 459\n"
        "after code50.12\ng100 click 220 250\ng150 click 300 385\n";
};

TEST_F(SectWarEndToEnd, OpenerPicksTheFieldStartsThenAnswersTheQuiz) {
    UseCodedFont();
    const PngImage last = Run();
    ASSERT_EQ(last.width, 800u);
    ASSERT_TRUE(steps_.contains(40) && steps_.contains(41) && steps_.contains(42)) << out_;

    // The chooser's first line offers to open a bout.
    EXPECT_TRUE(FindShownText(steps_.at(40), "1.『 开启』名门之战", 0x0841, 310, 190, 330, 215).has_value() ||
                FindShownText(steps_.at(40), "1.『 开启』名门之战", 0x001F, 310, 190, 330, 215).has_value())
        << "the chooser's first line";

    // Exactly the requests of the windows, in order, as the peer decodes them (a request
    // of another length is noted bad, so the opening is exactly 31 16).
    std::vector<std::string> sent;
    for (const PeerEvent& e : events_)
        if (e.event.rfind("event_request", 0) == 0 && e.code == 49)
            sent.push_back(e.event + " " + e.Field("name") + " " + e.Field("bout") + e.Field("scene") + e.Field("action") +
                           e.Field("answer"));
    EXPECT_EQ(sent, (std::vector<std::string>{"event_request bout_open ", "event_request battlefield 41751",
                                              "event_request bout_close_or_start 42", "event_request quiz_answer 2"}))
        << out_;

    // The opening note; after the confirmation the second battlefield's name, Ann in camp 2.
    EXPECT_NE(out_.find("note: " + platform::GbkToUtf8("名门之战成功开启")), std::string::npos) << out_;
    const PngImage& camp = steps_.at(41);
    EXPECT_TRUE(TextShownAt(camp, 150, 435, "战场名称:", 0x001F)) << "the battlefield heading";
    EXPECT_TRUE(TextShownAt(camp, 170, 455, "冰 原", 0xFC00, 1)) << "the battlefield's name";
    EXPECT_TRUE(FindShownText(camp, "Ann", 0xF800, 0, 0, 799, 599, 1).has_value()) << "Ann in camp 2";

    // The question, then the verdict; the camp window is gone with the start.
    const auto question = FindShownLargeText(steps_.at(42), "哪一派以剑法闻名", 0x0841, 195, 90, 215, 110);
    EXPECT_EQ(question, std::make_pair(205, 100)) << "the question";
    EXPECT_NE(out_.find("note: " + platform::GbkToUtf8("答对了")), std::string::npos) << out_;
    EXPECT_FALSE(TextShownAt(last, 150, 435, "战场名称:", 0x001F)) << "the camp window closed";
}

}  // namespace
}  // namespace qc::test
