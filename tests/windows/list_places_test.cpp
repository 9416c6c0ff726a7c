// The place memory's slots: remembering asks first (refused on a map that cannot be
// remembered) and sends 153/31 with the slot on OK only; going sets the pending slot and
// sends 153/32; lines past 10 do nothing.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/services/question_service.h"
#include "support/sent_capture.h"
#include "windows/item_shared_lists.h"
#include "windows/list_places.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Runs the place choices with a test-controlled map, role and connection, and compares the exact
// bytes sent. The map number decides whether a choice is refused, and a refusal shows as a note
// with no question. Accepted questions are stored, and the test calls the stored answer to play OK
// or Cancel. Tests that need a list form install one for themselves, while the role and the
// message capture belong to the fixture.
ByteString PlB(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

// Stores each tag with its text, so one comparison checks both. Only the newest answer is kept,
// and it can be called again after a Cancel.
struct PlaceQuestions final : QuestionService {
    std::vector<std::pair<int32_t, ByteString>> asked;
    Answer last;
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.emplace_back(tag, text);
        last = std::move(onAnswer);
        return true;
    }
};

// Records notes alone; chat lines are dropped.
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
    // Maps 1000 and 999 are used as a pair throughout: the first can be remembered, the second is
    // refused.
    scene.mapId = 1000;
    ChoosePlaceToRemember(4);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0], (std::pair<int32_t, ByteString>{4, "您想记忆这个地点吗？"}));
    // Cancel and OK go to the same stored answer, so the two runs differ only in the flag.
    questions.last(false, 4);
    EXPECT_TRUE(capture.Drain().empty());
    questions.last(true, 4);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{PlB({153, 31, 4})}));

    scene.mapId = 999;
    ChoosePlaceToRemember(2);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"无法记忆这个地点"}));
    // The count is unchanged because the map is checked before the question is asked, not after
    // OK.
    EXPECT_EQ(questions.asked.size(), 1u);
    ChoosePlaceToRemember(11);
    ChoosePlaceToRemember(0);
    EXPECT_EQ(questions.asked.size(), 1u);
}

// Records the request for a list instead of building one, so the kind and the exact text can be
// compared.
struct PlaceListBuilds final : ListBuilderLink {
    std::vector<std::pair<int, ByteString>> built;
    void BuildListPopup(uint8_t kind, const ByteString& text) override { built.emplace_back(kind, text); }
};

// The movement art's list: line 1 walks fast; lines 2 and 3 open the places' list with the
// line byte in front of the stored records, only with the swift step as the light-body
// art; line 3 is refused on a no-go map; other lines do nothing.
TEST_F(ListPlacesTest, TheStepArtOpensThePlacesWithItsLineByte) {
    PlaceListBuilds builds;
    ScopedGlobal<ListBuilderLink*> linkScope(InstalledListBuilder(), &builds);
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formScope(Mav_Form(), &form);
    // One stored record. It has to arrive unchanged behind the line byte, so the built text is one
    // byte longer than this.
    form.TextList.push_back(PlB({0xE8, 0x03, 10, 0, 20, 0}));
    scene.mapId = 1000;
    ChooseStepArtUse(1);
    const std::vector<ByteString> sent = capture.Drain();
    ASSERT_EQ(sent.size(), 1u);
    // Only the first two bytes are compared; this test says nothing about the rest of the message.
    EXPECT_EQ(sent[0].substr(0, 2), PlB({98, 5}));
    ChooseStepArtUse(2);  // another light-body art: nothing
    EXPECT_TRUE(builds.built.empty());
    role.EquippedArts[7] = 1305;
    ChooseStepArtUse(2);
    ChooseStepArtUse(3);
    ChooseStepArtUse(4);
    EXPECT_EQ(builds.built, (std::vector<std::pair<int, ByteString>>{{9, PlB({2, 0xE8, 0x03, 10, 0, 20, 0})},
                                                                     {9, PlB({3, 0xE8, 0x03, 10, 0, 20, 0})}}));
    EXPECT_TRUE(notes.notes.empty());
    builds.built.clear();
    for (int32_t map : {2, 1910, 12200, 17108}) {
        scene.mapId = map;
        ChooseStepArtUse(3);
    }
    EXPECT_TRUE(builds.built.empty());
    EXPECT_EQ(notes.notes, std::vector<ByteString>(4, "此场景无法使用此物品"));
    ChooseStepArtUse(2);  // remembering is still offered there
    EXPECT_EQ(builds.built.size(), 1u);
    // These are direct neighbours of the refused maps, such as 1 and 3 around 2, so a check
    // written as a range would fail here. The map number is printed on failure.
    for (int32_t map : {1, 3, 1911, 12201, 17107}) EXPECT_FALSE(IsNoGoPlaceMap(map)) << map;
}

TEST_F(ListPlacesTest, GoingSetsThePendingSlotAndAsks) {
    ChoosePlaceToGo(10);
    // Slot 10 is the last valid one. The pending slot is set along with the request, without
    // waiting for a reply.
    EXPECT_EQ(role.PendingTeleportSlot, 10);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{PlB({153, 32, 10})}));
    ChoosePlaceToGo(11);
    // Slot 11 is refused before anything changes, so the earlier 10 stays pending.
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
    // The tag is the chosen line, 1, although the slot sent after OK is 0. Slot 0 lies outside the
    // numbered places, where a choice of 0 asks nothing.
    EXPECT_EQ(questions.asked[0], (std::pair<int32_t, ByteString>{1, "您想记忆这个地点吗？"}));
    questions.last(true, 1);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{PlB({153, 31, 0})}));
    // Going sends at once, with no question in between.
    ChooseSpellOfPlaces(2);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{PlB({153, 32, 0})}));
    scene.mapId = 999;
    // The spell obeys the same map rule as the numbered slots.
    ChooseSpellOfPlaces(1);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"无法记忆这个地点"}));
}

}  // namespace
}  // namespace qc::test
