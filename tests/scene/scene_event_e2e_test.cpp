// The real program, headless on the demo data against the scripted test server: the game
// entry puts the avatar on the demo's scene map inside the entrance area; once the map is
// ready the area's event asks the server (107), the peer answers with the greeting effect
// (125) and the NPC dialogue box shows the greeting over the scene's elements.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demo_data.h"
#include "demo_scene.h"
#include "support/demo_copy.h"
#include "support/archive_writer.h"
#include "platform/codepage.h"
#include "support/client_run.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"
#include "support/scene_writers.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

TEST(SceneEventEndToEnd, AnAreaEventAsksTheServerAndShowsItsDialogue) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    // The greeting in glyphs that the demo's tiny font inks.
    ASSERT_TRUE(WriteArchive(dir.path() / "share" / "pic" / "TextMrg2.mrg",
                             {{"Text2", BuildTextBlock({{1, "中发中发"}, {2, "AB"}, {3, "A"}})}}));
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 40 --y 40");
    ASSERT_FALSE(entry.empty());
    // Effect 0 of the demo package is the greeting dialogue.
    const std::string script = "expect 25 5000\nsend 30 " + entry +
                               "\nanswer107 0\nexpect 107 8000\nwait 3000\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    options.dump = "code125+30";
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;

    // Exactly one request, for event 0 of the map, and the peer's own reading agrees with
    // its byte sum and check value (the greeting is a dialogue effect: kind 1, no values).
    std::string request;
    int requests = 0;
    for (const PeerEvent& e : peer.Records())
        if (e.code == 107) {
            request = e.payload;
            ++requests;
        }
    ASSERT_EQ(requests, 1) << run.out;
    const std::string verdict =
        RunPeerTool("scene_records.py", "check " + ToHex(request) + " --effect 1,0,0");
    EXPECT_NE(verdict.find("\"check_ok\": true"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("\"event\": 0"), std::string::npos) << verdict;
    EXPECT_NE(verdict.find("\"map\": 0"), std::string::npos) << verdict;

    ASSERT_TRUE(run.frame.has_value()) << run.out;
    const PngImage& f = *run.frame;
    // The scene's elements stand at their places (the yellow and cyan ones above all).
    EXPECT_EQ(FramePixel(f, 310, 15), FrameColour(0xFFE0));
    EXPECT_EQ(FramePixel(f, 350, 15), FrameColour(0x07FF));
    // The dialogue box covers the middle of the screen, and its text row shows the
    // greeting's glyphs on the box's face.
    const FrameRgb face = FramePixel(f, 200, 200);
    EXPECT_NE(face, FramePixel(f, 200, 50));
    int inked = 0;
    for (int y = 320; y < 350; ++y)
        for (int x = 300; x < 500; ++x)
            if (FramePixel(f, x, y) != face) ++inked;
    EXPECT_GE(inked, 8) << "no greeting text in the box";  // the tiny font inks a few pixels a glyph
}

// The inn's rest offer from the server opens the OK/Cancel question over the scene; the
// player's OK goes back as the rest request (87/1).
TEST(SceneEventEndToEnd, TheRestOfferAsksAndItsOkRequestsTheRest) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(qc::test::WriteDemoCopy(dir.path(), error)) << error;
    qc::test::PlaceClientBinary(dir.path() / "maina" / "qclient");
    // A start away from every object of the demo map: no event asks the server.
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 700 --y 400");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nsend 139 fa000000\n" +
                               "expect 87 20000\nwait 500\n";
    PeerProcess peer({"--accept", "--role-id", "4321"}, script);
    ClientRunOptions options;
    // The question stands at (308, 208); its OK button 30 pixels in and 89 down. The click
    // and the frames count from the offer's arrival (139).
    options.input = "795 click 348 302\n";
    options.extraEnv = "QCLIENT_INPUT_AFTER=code139";
    options.stepDumps = {785};
    options.stepAnchor = "code139";
    options.dump = "code139+995";
    const ClientRun run = RunClientHeadless(dir.path(), peer.Port(), options);
    ASSERT_TRUE(run.exited) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.out;
    peer.WaitClosed();

    int rests = 0, requests = 0;
    for (const PeerEvent& e : peer.Records()) {
        if (e.code == 87 && !e.payload.empty() && e.payload[0] == 1) ++rests;
        if (e.code == 107) ++requests;
    }
    EXPECT_EQ(rests, 1) << run.out;
    EXPECT_EQ(requests, 0) << run.out;
    // Before the click the question covers the scene at its place.
    ASSERT_EQ(run.steps.count(785), 1u) << run.out;
    ASSERT_TRUE(run.frame.has_value()) << run.out;
    EXPECT_NE(FramePixel(run.steps.at(785), 320, 220), FramePixel(*run.frame, 320, 220));
}

// The demo's question on the scene map: the server's answer to the entrance's request
// names the question effect; the second answer notes the rumour once and reports the
// event's server effect: exactly one 111 for that event and effect, its byte sum right.
class SceneQuestionEndToEnd : public DemoClientTest {
protected:
    size_t OutLines(const std::string& text) const {
        size_t n = 0;
        for (size_t at = out_.find(text); at != std::string::npos; at = out_.find(text, at + 1)) ++n;
        return n;
    }
};

TEST_F(SceneQuestionEndToEnd, TheSecondAnswerNotesOnceAndReportsItsEffectOnce) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 40 --y 40");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nanswer107 " +
                               std::to_string(demo::kDemoQuestionEffect) + "\nexpect 107 8000\nexpect 111 20000\nwait 300\n";
    // The box stands at (100, 100); its answers in rows of 15 pixels from y 330 (the
    // second from 347), from x 305.
    const PngImage f = RunFromEntry(script, "692 click 320 354\n", 752, 800, "QCLIENT_NOTES=1", {682});
    ASSERT_EQ(f.width, 800u);
    ASSERT_EQ(steps_.count(682), 1u) << out_;
    // The question's box covered the middle of the scene before the click.
    EXPECT_NE(FramePixel(steps_.at(682), 200, 200), FramePixel(steps_.at(682), 200, 50)) << out_;

    EXPECT_EQ(OutLines("note: " + platform::GbkToUtf8(demo::kDemoQuestionNotice)), 1u) << out_;
    const std::vector<std::string> reports = Sent(111);
    ASSERT_EQ(reports.size(), 1u) << out_;
    EXPECT_EQ(EventCount("effect_report_ok"), 1u) << "the byte sum in front of the report";
    EXPECT_EQ(EventCount("catalogue_mismatch"), 0u) << "layout, sequence or check byte";
    const std::string& r = reports[0];
    ASSERT_EQ(r.size(), 15u);
    auto word = [&r](size_t at) { return static_cast<uint8_t>(r[at]) | static_cast<uint8_t>(r[at + 1]) << 8; };
    EXPECT_EQ(word(4), demo::kDemoSceneMap);
    EXPECT_EQ(word(10), demo::kDemoQuestionEvent);
    EXPECT_EQ(word(13), demo::kDemoQuestionReportEffect);
}

// Standing in the entrance area once the question is answered, the client asks for the
// area's event again right after its report. A server that stops offering the question
// once it is answered (the report waited for, then no effects) must not see that request
// as one from before the report, even when both come in one read: the peer is held up
// after the question for longer than a stepped client waits for it (2 s), so the client
// runs on alone and sends the report and the request together; the question does not
// show again. (With them in two reads the verdict is the same.)
TEST_F(SceneQuestionEndToEnd, AnAnsweredQuestionStaysClosedWhenTheNextRequestCameWithTheReport) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 0 --x 40 --y 40");
    ASSERT_FALSE(entry.empty());
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\nanswer107 " +
                               std::to_string(demo::kDemoQuestionEffect) +
                               "\nexpect 107 8000\nstall 4000\nexpect 111 20000\nanswer107 -\nwait 1000\n";
    // The frame and the end follow the answer to the second request (its 125). While the
    // peer is held up the client runs unpaced, as many ticks as its speed gives in those
    // 2 s (thousands for the release client), so the tick limit is only a far bound.
    const PngImage f = RunDemo(script, "692 click 320 354\n", "code125#2+50", 200000 + kEntryBoundTicks,
                               "QCLIENT_INPUT_AFTER=code30 QCLIENT_END_AT=code125#2+60 QCLIENT_NOTES=1", {682}, "code30");
    ASSERT_EQ(f.width, 800u);
    ASSERT_EQ(steps_.count(682), 1u) << out_;
    const FrameRgb face = FramePixel(steps_.at(682), 200, 200);
    EXPECT_NE(face, FramePixel(steps_.at(682), 200, 50)) << out_;
    ASSERT_EQ(Sent(111).size(), 1u) << out_;
    // The request after the report came, and was answered with no effects: the box's face
    // is gone from the middle.
    EXPECT_GE(Sent(107).size(), 2u) << out_;
    EXPECT_NE(FramePixel(f, 200, 200), face) << out_;
    EXPECT_EQ(OutLines("note: " + platform::GbkToUtf8(demo::kDemoQuestionNotice)), 1u) << out_;
}

}  // namespace
}  // namespace qc::test
