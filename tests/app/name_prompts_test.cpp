// The answers to the name prompts and questions: which names are refused and asked for
// again, which are cut, and what each answer sends.
#include "core/name_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services/text_prompt_service.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "text/game_setting.h"

namespace qc::test {
namespace {

// Stands in for the on-screen prompt by recording instead of showing. Captions pile up in call
// order, while only the newest answer callback is kept, so a test plays the player's reply by
// calling answer(true, text) after the code under test has asked.
class RecordingPrompt : public TextPromptService {
public:
    bool Prompt(uint8_t, const ByteString& caption, Answer a, const std::vector<ByteString>&) override {
        captions.push_back(caption);
        answer = a;
        return true;
    }
    std::vector<ByteString> captions;
    Answer answer;
};

// The members' order matters. Members die in reverse, so notes_ and prompt_, whose addresses the
// context holds, outlive client_.
class NamePromptsTest : public ::testing::Test {
protected:
    NamePromptsTest() {
        client_.Context().messageLog.Set(&notes_);
        client_.Context().textPrompt.Set(&prompt_);
    }
    ClientContext& Ctx() { return client_.Context(); }
    std::vector<ByteString> Sent() const { return capture_.Normal(); }

    NoteRecorder notes_;
    RecordingPrompt prompt_;
    TestClient client_;
    SentCapture capture_;
    // Declared after capture_, so capture_.comm exists before its address is taken and is still
    // alive when this scope ends.
    ScopedGlobal<Tqo_Commute*> commuteScope_{Commute(), &capture_.comm};
    ScopedGlobal<int32_t> chineseType_{ChineseType(), 1};
};

// The two checks differ on 系统: IsNameWithoutBlanks passes it and IsAcceptableName refuses it, so
// the word test belongs to the latter alone. A control byte at the end of a name is refused too.
TEST_F(NamePromptsTest, AcceptableNames) {
    EXPECT_FALSE(IsAcceptableName(""));
    EXPECT_FALSE(IsAcceptableName(" 系统"));  // the blank test
    EXPECT_FALSE(IsNameWithoutBlanks(" 系统"));
    EXPECT_FALSE(IsAcceptableName("系统"));  // the word test
    EXPECT_TRUE(IsNameWithoutBlanks("系统"));
    EXPECT_FALSE(IsAcceptableName("Ann\x01"));
    EXPECT_TRUE(IsAcceptableName("飞燕"));
    EXPECT_TRUE(IsAcceptableName("Ann"));
}

// A refused name gives one note and one new prompt and sends nothing. The spaces around 系统 do not
// get it past the test.
TEST_F(NamePromptsTest, RenameRefusesSystemAndAsksAgainWithoutCancel) {
    for (const char* name : {"系统", " 系统 ", ""}) {
        SCOPED_TRACE(name);
        // Cleared on each pass, so the one-element comparisons below count only what this name
        // caused.
        notes_.notes.clear();
        prompt_.captions.clear();
        OnRenamePromptAnswer(Ctx(), true, name);
        EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"请输入正确玩家姓名"}));
        EXPECT_EQ(prompt_.captions, (std::vector<ByteString>{"您的姓名跟其他的玩家重复，必须更名"}));
    }
    EXPECT_TRUE(Sent().empty());
    // The prompt asked again answers to the same procedure; a good name is sent cut to 16.
    prompt_.answer(true, "abcdefghijklmnopqrst");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], ByteString("\x94\x12", 2) + "abcdefghijklmnop");
    // A cancelled prompt sends nothing, so the count stays at one.
    OnRenamePromptAnswer(Ctx(), false, "");
    EXPECT_EQ(Sent().size(), 1u);
}

// Chinese characters take two bytes each here, so 少林派abcdef is 12 bytes and the cut at 8 leaves
// three characters and two letters. 少林派 alone is refused, but the longer name passes once cut.
TEST_F(NamePromptsTest, SectNamesAreCutThenTested) {
    OnSectNamePromptAnswer(Ctx(), true, "");
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"门派名称不能空白"}));
    EXPECT_EQ(prompt_.captions, (std::vector<ByteString>{"请输入要创立门派的名字"}));

    notes_.notes.clear();
    OnSectNamePromptAnswer(Ctx(), true, "少林派");
    OnSectNamePromptAnswer(Ctx(), true, "少林派abcdef");  // cut to 8 bytes: "少林派ab"
    // One note after two calls: the first name caused it and the second added none.
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"请输入适用名称"}));
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], ByteString("\xa1\x01", 2) + "少林派ab");
    OnSectNamePromptAnswer(Ctx(), true, "abcdefghijklmnopqrst");
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], ByteString("\xa1\x01", 2) + "abcdefgh");
}

TEST_F(NamePromptsTest, ChildNamesAndQuestionAnswers) {
    // The packet expected below carries this id low byte first, so 0x0102 appears as 02 01 ahead
    // of the name.
    ChildAwaitingName() = 0x0102;
    OnChildNamePromptAnswer(Ctx(), true, "");
    EXPECT_EQ(notes_.notes, (std::vector<ByteString>{"请输入适当的名字"}));
    EXPECT_EQ(prompt_.captions, (std::vector<ByteString>{"请为小孩取名"}));
    prompt_.answer(true, "Tom");
    // Cancelling adds no packet, which is why the list below goes straight from Tom to the ship
    // answers.
    OnChildNamePromptAnswer(Ctx(), false, "");
    OnBoardShipAnswer(true, 7);
    OnBoardShipAnswer(false, 7);
    OnSectSupportAnswer(true, 9);
    OnSectSupportAnswer(false, 9);
    // The lengths are spelled out because the ids contain zero bytes, which would end a plain C
    // string. Refusal is coded differently for each question: 2 for the ship, 0 for the sect
    // support.
    const std::vector<ByteString> expected = {
        ByteString("\xa4\x17\x02\x01", 4) + "Tom",
        ByteString("\x9c\x0e\x07\x00\x00\x00\x01", 7),
        ByteString("\x9c\x0e\x07\x00\x00\x00\x02", 7),
        ByteString("\xa1\x20\x09\x00\x00\x00\x01", 7),
        ByteString("\xa1\x20\x09\x00\x00\x00\x00", 7),
    };
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), expected.size());
    // Only the leading bytes are compared, so anything after the expected prefix is left open.
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].substr(0, expected[i].size()), expected[i]) << i;
}

// Both answers send two packets, but the reply sits in a different place: second after a yes
// (ending in 1), first after a no (ending in 2).
TEST_F(NamePromptsTest, ComboSkillAnswers) {
    OnComboSkillAnswer(Ctx(), true, 7);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 48);
    EXPECT_EQ(sent[1], ByteString("\x96\x06\x07\x00\x00\x00\x01", 7));
    capture_.Clear();
    OnComboSkillAnswer(Ctx(), false, 7);
    sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], ByteString("\x96\x06\x07\x00\x00\x00\x02", 7));
    EXPECT_EQ(sent[1], ByteString("\x96\x0a", 2));
}

TEST_F(NamePromptsTest, SeaEntryPoints) {
    const struct {
        int32_t map;
        bool known;
        SeaEntry entry;
    } cases[] = {{66, true, {1318, 4869, 9804}}, {9854, true, {422, 800, 9854}}, {10400, true, {10300, 1945, 9801}},
                 {10500, false, {1, 2, 3}}};
    for (const auto& c : cases) {
        // Starts from the values the unknown map 10500 expects, so that row shows that a false
        // result leaves the entry untouched.
        SeaEntry e{1, 2, 3};
        EXPECT_EQ(SeaEntryPoint(c.map, e), c.known) << c.map;
        EXPECT_EQ(e.x, c.entry.x) << c.map;
        EXPECT_EQ(e.y, c.entry.y) << c.map;
        EXPECT_EQ(e.seaMap, c.entry.seaMap) << c.map;
    }
}

}  // namespace
}  // namespace qc::test
