// The query pop-up through the whole client: entering a map ends only the two task
// questions that a map change ends, a battle's start ends whatever the pop-up shows.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "battle/jq_main.h"
#include "core/services/battle_service.h"
#include "features/events/query_popup.h"
#include "support/test_client.h"
#include "windows/qo_textinputform.h"

namespace qc::test {
namespace {

class QueryPopupCloseTest : public ::testing::Test {
protected:
    ~QueryPopupCloseTest() override {
        if (QueryPopup() != nullptr) QueryPopup()->Close();
    }
    void EnterMap(uint16_t map) {
        const ByteString p{static_cast<char>(map & 0xFF), static_cast<char>(map >> 8), 10, 0, 20, 0, 2};
        client.Context().Messages().Dispatch(client.Context(), 8, p);
    }
    TestClient client;
};

TEST_F(QueryPopupCloseTest, MapEntryEndsOnlyTheFirstTwoTaskQuestions) {
    struct Case {
        uint8_t kind;
        bool closes;
    };
    for (const Case c : {Case{3, true}, Case{4, true}, Case{5, false}, Case{22, false}, Case{255, false}}) {
        OpenQueryPopup(2, c.kind);
        EnterMap(1000);
        EXPECT_EQ(QueryPopup() == nullptr, c.closes) << int(c.kind);
        if (QueryPopup() != nullptr) QueryPopup()->Close();
    }
}

TEST_F(QueryPopupCloseTest, BattleStartEndsAnyKind) {
    OpenQueryPopup(5, 255);
    client.Context().Battle().CreateBattle();
    ASSERT_NE(Jq(), nullptr);
    Jq()->EnterFightMode();
    EXPECT_EQ(QueryPopup(), nullptr);
    // The past results' number prompt answers after the battle has closed the pop-up:
    // the answer finds no pop-up and does nothing.
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptScope(TextInputForm(), &prompt);
    Tuvo_Pop_5& past = OpenQueryPopup(0, 254);
    past.MouseDown(0, past.Left + 61, past.Top + 85);
    EXPECT_EQ(past.Shown, 0);
    EXPECT_TRUE(prompt.Visible);
    Jq()->EnterFightMode();
    EXPECT_EQ(QueryPopup(), nullptr);
    prompt.TextEditor->SetText("3");
    prompt.Ok();
    EXPECT_EQ(QueryPopup(), nullptr);
    Jq()->LeaveFightMode();
    client.Context().Battle().FreeBattle();
}

}  // namespace
}  // namespace qc::test
