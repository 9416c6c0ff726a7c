// The riddle lanterns: the riddle file, the server's riddle messages through the whole
// client's registry, which lanterns show, and the click that asks to answer one.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/globals.h"
#include "core/client_context.h"
#include "engine/picture/plain_pic.h"
#include "engine/picturedb/item_pic_db.h"
#include "features/sects/mav_guesslight.h"
#include "scene/qo_scenectrl.h"
#include "platform/surface.h"
#include "support/coded_font.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "text/qo_tpu_chin.h"
#include "ui/menu_handler.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

ByteString RiddleField(const ByteString& text, size_t width, uint8_t key) {
    ByteString f(1, static_cast<char>(text.size()));
    for (char c : text) f.push_back(static_cast<char>(static_cast<uint8_t>(c) ^ key));
    f.resize(width + 1, '\0');
    return f;
}
ByteString RiddleFileRecord(const ByteString& q, const ByteString& a, uint8_t key) {
    return RiddleField(q, 100, key) + RiddleField(a, 30, key) + RiddleField("b", 30, key) + RiddleField("c", 30, key) + RiddleField("d", 30, key);
}
ByteString RiddleLe32(uint32_t v) {
    ByteString b;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return b;
}
ByteString RiddleLe16(uint16_t v) { return ByteString{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

TEST(RiddleFile, StringsAreUnmaskedAndAShortFileEndsTheList) {
    const uint8_t key = 0x5A;
    const ByteString two = RiddleLe32(3) + RiddleFileRecord("Q1", "A1", key) + RiddleFileRecord("Q2", "A2", key) + ByteString(100, 'x');
    const std::vector<RiddleRecord> r = ReadRiddleFile(two, key);
    ASSERT_EQ(r.size(), 2u) << "the third record is cut short";
    EXPECT_EQ(r[1].Question, ByteString("Q2"));
    EXPECT_EQ(r[1].Answers[0], ByteString("A2"));
    EXPECT_EQ(r[0].Answers[3], ByteString("d"));
    // A length byte past its field is held to the field.
    ByteString longAnswer = RiddleLe32(1) + RiddleFileRecord("Q", "A", key);
    longAnswer[4 + 101] = static_cast<char>(200);
    EXPECT_EQ(ReadRiddleFile(longAnswer, key)[0].Answers[0].size(), 30u);
    EXPECT_TRUE(ReadRiddleFile(ByteString("\x01\x00", 2), key).empty());
}

struct GuessLightFixture : ::testing::Test {
    GuessLightFixture() {
        client.Context().messageLog.Set(&log);
        scene.CurrentMapId = TMav_GuessLightHandler::kMapId;
        role.SetCharacterId(500);
        items.Add(28001, 1, "金元宝");
    }
    ~GuessLightFixture() override { ClearGuessLights(); }
    void Send(const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), 181, payload);
    }
    TMav_GuessLightHandler& Started() {
        Send(ByteString(1, 17));
        TMav_GuessLightHandler* h = GuessLightHandler();
        EXPECT_NE(h, nullptr);
        for (int i = 1; i <= 3; ++i)
            h->Questions.push_back({"riddle" + std::to_string(i), {"right" + std::to_string(i), "x", "y", "z"}});
        return *h;
    }

    test::TestClient client;
    test::NoteRecorder log;
    test::ItemTableScope items{29500};
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersGlobal{PlayerManager(), &players};
};

TEST_F(GuessLightFixture, RiddleMessagesSetOpenCloseAndAnswerLanterns) {
    Send(ByteString(1, 19) + RiddleLe16(1));  // no lanterns hang: dropped
    EXPECT_EQ(GuessLightHandler(), nullptr);
    TMav_GuessLightHandler& h = Started();
    Send(ByteString(1, 17));
    EXPECT_EQ(GuessLightHandler(), &h) << "a second start keeps the lanterns";

    // Six bytes: lanterns 1 to 3 only; question 0 closes one; a question past the records
    // leaves its lantern as it was.
    h.Lanterns[4]->Question = "kept";
    Send(ByteString(1, 19) + RiddleLe16(2) + RiddleLe16(0) + RiddleLe16(9));
    EXPECT_EQ(h.Lanterns[1]->Question, ByteString("riddle2"));
    EXPECT_TRUE(h.Lanterns[1]->Open);
    EXPECT_EQ(h.Lanterns[2]->Question, ByteString("已被答过！"));
    EXPECT_FALSE(h.Lanterns[2]->Open);
    EXPECT_EQ(h.Lanterns[3]->Question, ByteString());
    EXPECT_EQ(h.Lanterns[4]->Question, ByteString("kept"));

    Send(ByteString{20, 1, 3, 21});
    EXPECT_FALSE(h.Lanterns[1]->Open);
    EXPECT_FALSE(h.Lanterns[3]->Open);

    Send(ByteString{21, 5} + RiddleLe16(3));
    EXPECT_EQ(h.Lanterns[5]->Question, ByteString("riddle3"));
    EXPECT_TRUE(h.Lanterns[5]->Open);

    // Solved by another player: the answer, solver and prize show, nothing is noted.
    Tqo_Player& ann = *players.GetPlayer(players.IndexOrAdd(77));
    ann.SetName("Ann");
    Send(ByteString{23, 5} + RiddleLe32(77) + RiddleLe16(28001));
    EXPECT_FALSE(h.Lanterns[5]->Open);
    EXPECT_EQ(h.Lanterns[5]->Answer, ByteString("right3"));
    EXPECT_EQ(h.Lanterns[5]->Winner, ByteString("Ann"));
    EXPECT_EQ(h.Lanterns[5]->Prize, ByteString("金元宝"));
    EXPECT_TRUE(log.notes.empty());
    // Solved by the own character: noted. A lantern past 20 is dropped.
    Send(ByteString{23, 5} + RiddleLe32(500) + RiddleLe16(28001));
    EXPECT_EQ(log.notes, std::vector<ByteString>{"获得奖品：金元宝"});
    Send(ByteString{23, 21} + RiddleLe32(500) + RiddleLe16(28001));
    EXPECT_EQ(log.notes.size(), 1u);

    Send(ByteString(1, 18));
    EXPECT_EQ(GuessLightHandler(), nullptr);
}

TEST_F(GuessLightFixture, LanternsShowOnlyAroundTheViewOnTheirMap) {
    TMav_GuessLightHandler& h = Started();
    const auto shows = [&h](int32_t left, int32_t top, int32_t n) {
        const std::vector<int32_t> v = h.VisibleLanterns(left, top);
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    // Lantern 1 stands at (103, 760): its left edge 95 px left of the view still shows,
    // 96 px does not; likewise 204 px above the view and up to 744 px below its top.
    EXPECT_TRUE(shows(103 + 95, 700, 1));
    EXPECT_FALSE(shows(103 + 96, 700, 1));
    EXPECT_TRUE(shows(0, 760 + 204, 1));
    EXPECT_FALSE(shows(0, 760 + 205, 1));
    EXPECT_TRUE(shows(0, 760 - 743, 1));
    EXPECT_FALSE(shows(0, 760 - 744, 1));
    EXPECT_TRUE(shows(2700, 900, 20));
    scene.CurrentMapId = 2809;
    EXPECT_TRUE(h.VisibleLanterns(0, 600).empty()) << "other maps show no lantern";
}

TEST_F(GuessLightFixture, AClickOnAnOpenLanternAsksToAnswerIt) {
    TMav_GuessLightHandler& h = Started();
    capture.Clear();
    h.Lanterns[7]->Click();
    const std::vector<ByteString> asked = {ByteString{static_cast<char>(0x94), 0x0F, 7}};
    EXPECT_EQ(capture.Drain(), asked);
    EXPECT_EQ(h.PickedLantern, 7);
    h.Lanterns[7]->Open = false;
    h.Lanterns[7]->Click();
    h.Lanterns[8]->Open = true;
    h.Answering = true;
    h.Lanterns[8]->Click();
    EXPECT_TRUE(capture.Drain().empty()) << "a closed lantern and an open quiz send nothing";
    EXPECT_EQ(h.PickedLantern, 7);
}

// An open lantern lights the frame's light picture with glow 1 centred at its screen place
// plus (45, 90), each pixel the signed larger of the two and twice the glow, clipped to the
// view; a closed lantern, another map, or a view of a map the own avatar is not on light
// nothing.
// The hovered lantern's riddle, and under it the answer, solver and prize once solved: a
// riddle of 17 bytes takes two 16-byte lines, so the answer stands at y + 80.
TEST_F(GuessLightFixture, TheHoverTextStandsBelowTheRiddlesLines) {
    TMav_GuessLightHandler& h = Started();
    test::LoadCodedFont();
    struct LanternRendererScope {
        std::unique_ptr<Tqo_Chinese> held = std::make_unique<Tqo_Chinese>(0);
        LanternRendererScope() { ChineseRenderer().swap(held); }
        ~LanternRendererScope() {
            ChineseRenderer().swap(held);
            FreeFontFiles();
        }
    } rendererScope;
    struct Case {
        ByteString question, answer;
        int32_t answerY;  // below the lantern's top
    };
    for (const Case& c : {Case{"ABCDEFGHIJKLMNOPQ", "right", 80}, Case{"ABCDEFGHIJKLMNOP", "right", 60},
                          Case{"ABC", "", 60}}) {
        SCOPED_TRACE(c.question);
        TMav_GuessLight& l = *h.Lanterns[1];  // at (103, 760)
        l.Question = c.question;
        l.Answer = c.answer;
        l.Winner = "Ann";
        l.Prize = "Gold";
        handler.HoverCandidate = &l;
        platform::Surface surface(800, 600);
        DrawGuessLightHover(surface, 3, 700);
        const int32_t x = 100, y = 60;
        // Wrapped at 128 pixels: sixteen bytes a line, 18 pixels apart.
        EXPECT_TRUE(test::TextShownAt(surface, x, y + 40, c.question.substr(0, 16), 0xFFFF));
        if (c.question.size() > 16) {
            EXPECT_TRUE(test::TextShownAt(surface, x, y + 58, c.question.substr(16), 0xFFFF));
        }
        if (c.answer.empty()) {
            EXPECT_FALSE(test::TextShownAt(surface, x, y + c.answerY + 20, "答对者：Ann", 0xFFFF));
            continue;
        }
        EXPECT_TRUE(test::TextShownAt(surface, x, y + c.answerY, c.answer, 0xFFFF));
        EXPECT_TRUE(test::TextShownAt(surface, x, y + c.answerY + 20, "答对者：Ann", 0xFFFF));
        EXPECT_TRUE(test::TextShownAt(surface, x, y + c.answerY + 40, "奖品：Gold", 0xFFFF));
    }
    handler.HoverCandidate = nullptr;
}

TEST_F(GuessLightFixture, AnOpenLanternGlowsOnTheLightPicture) {
    TMav_GuessLightHandler& h = Started();
    for (auto& member : MaskPictures()[0]) {
        uint16_t* p = member.SetSize(4, 4);
        std::fill(p, p + 16, uint16_t{0x1234});
    }
    Tqo_PlainPic light;
    light.SetSize(800, 600);
    ScopedGlobal<Tqo_PlainPic*> lightGlobal{LightPic(), &light};
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    men.OwnAvatarId = 500;
    Tqo_Man& own = *men.GetMan(men.AddMan(500));

    constexpr uint16_t kLit = 0x2468, kDark = 0x0100;
    // Lantern 1 stands at (103, 760).
    const struct {
        const char* what;
        int32_t left, top;
        bool open;
        int32_t sceneMap, ownMap;
        int32_t litX, litY, darkX, darkY;  // a lit point (none: -1) and one left dark
    } cases[] = {
        {"open", 0, 600, true, 2808, 2808, 148, 250, 150, 250},
        {"open, top-left corner", 0, 600, true, 2808, 2808, 146, 248, 145, 248},
        {"clipped at the view's left edge", 149, 600, true, 2808, 2808, 0, 250, 1, 250},
        {"closed", 0, 600, false, 2808, 2808, -1, -1, 148, 250},
        {"own avatar elsewhere", 0, 600, true, 2808, 2809, -1, -1, 148, 250},
        {"another map", 0, 600, true, 2809, 2809, -1, -1, 148, 250},
    };
    for (const auto& c : cases) {
        std::fill(light.Pixels(), light.Pixels() + 800 * 600, kDark);
        light.Pixels()[250 * 800 + 149] = 0x7000;  // larger than the glow: kept
        h.Lanterns[1]->Open = c.open;
        scene.CurrentMapId = c.sceneMap;
        own.SetMapId(static_cast<uint16_t>(c.ownMap));
        DrawGuessLight(1, c.left, c.top, work);
        if (c.litX >= 0) {
            EXPECT_EQ(light.PixelAt(c.litX, c.litY), kLit) << c.what;
        }
        EXPECT_EQ(light.PixelAt(c.darkX, c.darkY), kDark) << c.what;
        EXPECT_EQ(light.PixelAt(149, 250), 0x7000) << c.what;
    }
    FreeMaskPictures();
}

}  // namespace
}  // namespace qc
