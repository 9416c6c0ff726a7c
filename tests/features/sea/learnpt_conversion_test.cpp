// Through the composition root: item 48035 converts learning points for a merchant who
// carries a conversion item, after the player's OK; the answer comes after the item use
// has closed the converter again.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/services/own_character_service.h"
#include "features/sea/clr_learnpt.h"
#include "net/qo_comm.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "windows/item_feature_windows.h"
#include "windows/item_id_families.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Uses item 48035 through UseFeatureWindowItem and watches three outlets: notes for refusals and
// results, questions for the prompt, and capture for what is sent. FigureOwn supplies the figure
// the item use checks, so a test sets own.hud.baseFigure and fills the bag before calling Use. The
// recorded callback is then answered by hand, after Use has returned.
class FigureOwn final : public OwnCharacterService {
public:
    void ApplyEnterInfo(const ByteString&) override {}
    void LoadOwnRole(const ByteString&) override {}
    int32_t MapId() override { return 1; }
    HudValues Hud() override { return hud; }
    HudValues hud;
};

class LearnPointConversionTest : public ::testing::Test {
protected:
    // The members are declared below but already constructed when this body runs, so their
    // addresses can be handed to the client's context.
    LearnPointConversionTest() {
        client.Context().messageLog.Set(&notes);
        client.Context().questions.Set(&questions);
        client.Context().ownCharacter.Set(&own);
    }
    bool Use() { return UseFeatureWindowItem(IdFamilyUse{3, 0, 48035, 0, 0, 0}); }
    void Carry(uint16_t id) {
        TRoleBag& bag = role.Bag(3);
        bag.Places[size_t(bag.Length)].ItemId = static_cast<int16_t>(id);
        ++bag.Length;
    }

    TestClient client;
    NoteRecorder notes;
    QuestionRecorder questions;
    FigureOwn own;
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commuteScope{Commute(), &capture.comm};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
};

TEST_F(LearnPointConversionTest, OnlyAMerchantWithAConversionItemIsAsked) {
    struct Case {
        int32_t figure;
        uint16_t carried;
        const char* note;
    };
    // Figures 10 and 146 fail on the figure itself. 12 and 140 get past it and fail on the item:
    // 58183 does not count, and 0 means an empty bag.
    for (const Case& c : {Case{10, 58182, "使用条件不符"}, Case{146, 58182, "使用条件不符"}, Case{12, 58183, "未持有该道具"},
                          Case{140, 0, "未持有该道具"}}) {
        notes.notes.clear();
        // Without this, 58182 from the earlier rows would still be carried when the item check is
        // tried.
        role.ClearBags();
        own.hud.baseFigure = c.figure;
        if (c.carried != 0) Carry(c.carried);
        Use();
        ASSERT_EQ(notes.notes.size(), 1u) << c.figure;
        EXPECT_EQ(notes.notes[0], ByteString(c.note)) << c.figure;
        EXPECT_TRUE(questions.texts.empty());
    }
    EXPECT_TRUE(capture.Normal().empty());
}

TEST_F(LearnPointConversionTest, TheAnswerAfterTheCloseStillConverts) {
    own.hud.baseFigure = 11;
    Carry(63524);
    Use();
    EXPECT_EQ(ClrLearnPt(), nullptr);  // closed again by the item use
    ASSERT_EQ(questions.texts, std::vector<ByteString>{"确定要转换?"});
    // The converter is already gone here, so the callback has to work without it. The recorded tag
    // is handed back with the answer.
    questions.answers[0](true, questions.tags[0]);
    EXPECT_EQ(capture.Normal(), std::vector<ByteString>{B({165, 1})});
    EXPECT_EQ(notes.notes.back(), ByteString("开始转换"));
    capture.Clear();
    Use();
    // The item is still in the bag, so the second use asks again and its callback is at index 1.
    // Notes were not cleared, hence back() below.
    questions.answers[1](false, questions.tags[1]);
    EXPECT_TRUE(capture.Normal().empty());
    EXPECT_EQ(notes.notes.back(), ByteString("取消转换"));
}

}  // namespace
}  // namespace qc::test
