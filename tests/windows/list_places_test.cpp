// The place memory's slots: remembering asks first (refused on a map that cannot be
// remembered) and sends 153/31 with the slot on OK only; going sets the pending slot and
// sends 153/32; lines past 10 do nothing.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/services/question_service.h"
#include "support/sent_capture.h"
#include "windows/list_places.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

ByteString PlB(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

struct PlaceQuestions final : QuestionService {
    std::vector<std::pair<int32_t, ByteString>> asked;
    Answer last;
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.emplace_back(tag, text);
        last = std::move(onAnswer);
        return true;
    }
};

struct PlaceNotes final : MessageLogService {
    std::vector<ByteString> notes;
    void AddNote(const ByteString& t, uint8_t) override { notes.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    void AddChatLineFrom(const ByteString&, uint8_t, bool, int32_t) override {}
};

class ListPlacesTest : public WorldTest {
protected:
    ListPlacesTest() {
        context.questions.Set(&questions);
        context.messageLog.Set(&notes);
    }
    PlaceQuestions questions;
    PlaceNotes notes;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
};

TEST_F(ListPlacesTest, RememberingAsksAndSendsTheSlotOnOkOnly) {
    scene.mapId = 1000;
    ChoosePlaceToRemember(4);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0], (std::pair<int32_t, ByteString>{4, "您想记忆这个地点吗？"}));
    questions.last(false, 4);
    EXPECT_TRUE(capture.Drain().empty());
    questions.last(true, 4);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{PlB({153, 31, 4})}));

    scene.mapId = 999;
    ChoosePlaceToRemember(2);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"无法记忆这个地点"}));
    EXPECT_EQ(questions.asked.size(), 1u);
    ChoosePlaceToRemember(11);
    ChoosePlaceToRemember(0);
    EXPECT_EQ(questions.asked.size(), 1u);
}

TEST_F(ListPlacesTest, GoingSetsThePendingSlotAndAsks) {
    ChoosePlaceToGo(10);
    EXPECT_EQ(role.PendingTeleportSlot, 10);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{PlB({153, 32, 10})}));
    ChoosePlaceToGo(11);
    EXPECT_EQ(role.PendingTeleportSlot, 10);
    EXPECT_TRUE(capture.Drain().empty());
}

TEST_F(ListPlacesTest, SpellOfPlacesRemembersInSlotZeroOrAsksForTheLastPlace) {
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formScope(Mav_Form(), &form);
    OpenSpellOfPlaces();
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("乾坤诀"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"1.记忆此地", "2.使用乾坤诀"}));
    EXPECT_EQ((std::vector<int>{form.Left, form.Top, form.Width, form.Height}), (std::vector<int>{300, 200, 196, 144}));
    scene.mapId = 1000;
    form.ChooseLine(1);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0], (std::pair<int32_t, ByteString>{1, "您想记忆这个地点吗？"}));
    questions.last(true, 1);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{PlB({153, 31, 0})}));
    ChooseSpellOfPlaces(2);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{PlB({153, 32, 0})}));
    scene.mapId = 999;
    ChooseSpellOfPlaces(1);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"无法记忆这个地点"}));
}

}  // namespace
}  // namespace qc::test
