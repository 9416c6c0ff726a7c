// The character sheet's point displays (the special-skill deduction with its question and
// message, the attribute-weapon rows and plus button) and the merchant sheet's pages.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/services/question_service.h"
#include "dialog_screen.h"
#include "support/bytes.h"
#include "support/coded_font.h"
#include "support/sent_capture.h"
#include "ui/qo_addbutton.h"
#include "windows/item_shared_lists.h"
#include "windows/qo_infoform.h"
#include "windows/qo_infoform2.h"
#include "world/own_points.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Keeps what it is asked and returns true at once without calling the callback, so a test decides
// when the question is answered and with what. Texts and tags pile up, while `answer` holds just
// the callback of the latest question.
class AskedQuestions : public QuestionService {
public:
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked.push_back(text);
        tags.push_back(tag);
        answer = std::move(onAnswer);
        return true;
    }
    std::vector<ByteString> asked;
    std::vector<int32_t> tags;
    Answer answer;
};

// Records each list request as a pair of kind and text instead of opening a popup.
class RecordedLists : public ListBuilderLink {
public:
    void BuildListPopup(uint8_t kind, const ByteString& text) override { built.emplace_back(kind, text); }
    std::vector<std::pair<uint8_t, ByteString>> built;
};

// Member order matters here: the context and the own role are in place before `sheet_` is
// constructed, and `sheet_` is destroyed before them. The constructor body runs after all members
// exist, so the question service is set once the sheet has been built.
class SheetPointsTest : public ::testing::Test {
protected:
    SheetPointsTest() { context_.questions.Set(&questions_); }
    // Page 3 painted with an equipped weapon and one attribute-weapon record.
    void PaintWeapon(uint16_t item, uint8_t points, uint16_t sect) {
        role_.EquipSlots[6].ItemId = static_cast<int16_t>(item);
        // The same 77 is the key of the record below; the two have to agree for the sheet to pair
        // weapon and record.
        role_.EquipSlots[6].Variant = 77;
        std::string raw(25, '\0');
        raw[0] = 77;           // key
        raw[14] = static_cast<char>(points);
        raw[15] = 0x10;        // proficiency 16
        StageWeaponRecords& records = context_.WeaponRecords();
        // One test calls this helper several times, so the records under key 77 are cleared before
        // the next one is added.
        records.Clear(StageWeaponRecords::kAttribute, 77);
        // A failed ASSERT returns from this helper only; the calling test would carry on with an
        // unpainted sheet.
        ASSERT_TRUE(records.AddOwn(StageWeaponRecords::kAttribute, raw));
        InfoSheetData d;
        d.sectId = sect;
        sheet_.Page = 3;
        sheet_.Refresh(d);
        sheet_.Paint();
    }

    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    AskedQuestions questions_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    SentCapture sent_;
    Tqo_InfoForm sheet_;
};

TEST_F(SheetPointsTest, DeductionAsksAboutAnAttributeWithPointsAndSendsOnOk) {
    role_.SpecialSkillPoints[3] = 4;
    sheet_.OnDeductClick(1);  // no points: nothing asked
    EXPECT_TRUE(questions_.asked.empty());
    sheet_.OnDeductClick(3);
    // ASSERT rather than EXPECT, because the lines below use the stored callback and `tags[0]`,
    // which exist only if a question was asked.
    ASSERT_EQ(questions_.asked, (std::vector<ByteString>{"确定扣除「抗麻痹」属性的点数"}));
    questions_.answer(false, questions_.tags[0]);
    EXPECT_TRUE(sent_.Drain().empty());
    // The stored callback is called a second time, now with true, so one question covers both
    // refusal and consent. The last byte of the expected message is the 3 that was passed to
    // `OnDeductClick`.
    questions_.answer(true, questions_.tags[0]);
    EXPECT_EQ(sent_.Drain(), (std::vector<ByteString>{B({0x31, 0x1D, 0x03})}));
}

TEST_F(SheetPointsTest, TheDeductionButtonsBelongToTheSpecialSkillPage) {
    sheet_.Refresh(InfoSheetData{});
    for (const Tqo_AddButton* b : sheet_.DeductButtons) EXPECT_FALSE(b->Visible);
    for (int i = 0; i < 4; ++i) sheet_.NextPage();
    ASSERT_EQ(sheet_.Page, 4);
    for (const Tqo_AddButton* b : sheet_.DeductButtons) EXPECT_TRUE(b->Visible);
    // Tags run one ahead of the array index: element 2 carries tag 3.
    EXPECT_EQ(sheet_.DeductButtons[2]->Tag, 3);
    sheet_.NextPage();
    for (const Tqo_AddButton* b : sheet_.DeductButtons) EXPECT_FALSE(b->Visible);
}

TEST_F(SheetPointsTest, TheSpecialSkillPageShowsThePointsLeftAgainstTheCap) {
    LoadCodedFont();
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer(ChineseRenderer(), std::make_unique<Tqo_Chinese>(0));
    role_.SpecialSkillPoints[2] = 35;
    OwnPoints().SpecialSkillLeft = 12;
    for (const uint8_t cap : {0, 1}) {
        SCOPED_TRACE(cap);
        OwnPoints().PointCap = cap;
        // Wiping the surface keeps the text of the first pass from being found in the second,
        // where the cap changes from "/210" to "/250".
        screen_.surface_.Fill(0);
        sheet_.Page = Tqo_InfoForm::kSpecialSkillPage;
        sheet_.Paint();
        const int32_t x = sheet_.Left, y = sheet_.Top;
        EXPECT_TRUE(TextShownAt(screen_.surface_, x + 360, y + 185, "35", 0xFFFF));
        EXPECT_TRUE(TextShownAt(screen_.surface_, x + 356, y + 320, "12", 0xFFFF));
        EXPECT_TRUE(TextShownAt(screen_.surface_, x + 380, y + 320, cap != 0 ? "/250" : "/210", 0xFFE0));
    }
}

// The click passes the button's tag on, and the list request carries it as decimal text: record
// key 77 arrives as "77", with list kind 6.
TEST_F(SheetPointsTest, TheWeaponButtonOpensTheAttributeListOfItsRecord) {
    RecordedLists lists;
    ScopedGlobal<ListBuilderLink*> link(InstalledListBuilder(), &lists);
    PaintWeapon(15903, 2, 5);
    ASSERT_TRUE(sheet_.WeaponPointsButton->Visible);
    sheet_.WeaponPointsButton->OnClickTag(sheet_.WeaponPointsButton->Tag);
    EXPECT_EQ(lists.built, (std::vector<std::pair<uint8_t, ByteString>>{{6, "77"}}));
}

TEST_F(SheetPointsTest, TheWeaponButtonNeedsAnAttributeWeaponWithFreePoints) {
    // 15900 and 15907 stay hidden despite 2 points, so there the item id decides; 15901 is hidden
    // with 0 points. Sect 0 moves the button from 290 down to 307. The position is checked for
    // hidden buttons too.
    struct Case {
        uint16_t item;
        uint8_t points;
        uint16_t sect;
        bool shown;
        int32_t top;
    } cases[] = {
        {15903, 2, 5, true, 290}, {15900, 2, 5, false, 290}, {15907, 2, 5, false, 290},
        {15901, 0, 5, false, 290}, {15906, 1, 0, true, 307},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        PaintWeapon(c.item, c.points, c.sect);
        EXPECT_EQ(sheet_.WeaponPointsButton->Visible, c.shown);
        EXPECT_EQ(sheet_.WeaponPointsButton->Top, c.top);
        if (c.shown) {
            EXPECT_EQ(sheet_.WeaponPointsButton->Tag, 77);
        }
    }
    sheet_.Page = 2;  // another page hides it again
    // No Refresh comes in between, so painting alone must update the button's visibility.
    sheet_.Paint();
    EXPECT_FALSE(sheet_.WeaponPointsButton->Visible);
}

class MerchantSheetTest : public ::testing::Test {
protected:
    ByteString Text(int32_t page, const char* key) {
        const SheetCell* c = sheet_.Cell(page, key);
        return c != nullptr ? c->text : ByteString("<none>");
    }
    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    Tqo_InfoForm2 sheet_;
};

TEST_F(MerchantSheetTest, FourPagesWithoutAGangOrStates) {
    MerchantSheetData m;
    m.cultivationPoints = 321;
    m.alchemyLevel = 7;
    sheet_.Refresh(m);
    EXPECT_EQ(Text(1, "org"), "无");
    EXPECT_EQ(Text(1, "orgRank"), "无");
    EXPECT_EQ(Text(1, "orgTitle"), "无");
    EXPECT_EQ(Text(2, "cultivation"), "321");
    EXPECT_EQ(Text(3, "alchemyLevel"), "7");
    EXPECT_EQ(Text(3, "state"), "");
    EXPECT_FALSE(sheet_.PrevButton->Visible);
    // Three steps reach page 3 from page 0; the fourth checks that paging stops at the end. The
    // way back does the same at page 0.
    for (int i = 0; i < 4; ++i) sheet_.NextPage();
    EXPECT_EQ(sheet_.Page, 3);
    EXPECT_FALSE(sheet_.NextButton->Visible);
    for (int i = 0; i < 4; ++i) sheet_.PrevPage();
    EXPECT_EQ(sheet_.Page, 0);
    EXPECT_FALSE(sheet_.PrevButton->Visible);
}

TEST_F(MerchantSheetTest, TheTradeSkillsComeFromTheOwnCharactersPoints) {
    TOwnPoints& points = OwnPoints();
    points.CommerceLevel = 23;
    points.CommerceExp = 4567;
    // 0x0105 is 261, but its low byte is 5, which is the text expected below.
    points.AlchemyLevel = 0x0105;  // the sheet shows the level byte
    // Above 2147483647, so a signed 32-bit conversion on the way to the text would show a negative
    // number.
    points.AlchemyExp = 3000000000u;
    sheet_.Refresh();
    EXPECT_EQ(Text(2, "cultivation"), "0");  // nothing sets the cultivation points
    EXPECT_EQ(Text(3, "commerceLevel"), "23");
    EXPECT_EQ(Text(3, "commerceProficiency"), "4567");
    EXPECT_EQ(Text(3, "alchemyLevel"), "5");
    EXPECT_EQ(Text(3, "alchemyProficiency"), "3000000000");
}

TEST_F(MerchantSheetTest, EveryStateStandsInTheOneLine) {
    MerchantSheetData m;
    m.sheet.states[1] = 1;
    m.sheet.states[13] = 40;
    // Index 9 is set after 13, yet the text of 13 still comes last. Its value 40 is printed behind
    // the label, while the values 1 and 2 of the other states don't appear.
    m.sheet.states[9] = 2;
    sheet_.Refresh(m);
    EXPECT_EQ(Text(3, "state"), "醉 昏迷 中毒程度 40");
}

}  // namespace
}  // namespace qc::test
