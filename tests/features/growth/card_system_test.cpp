// The card-set window: its two data files, the set lines and bonus lines, the search, the
// claim and the offer of a bag card, with what each refusal says and what is sent.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/stage_flag_sets.h"
#include "features/growth/card_system.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/qo_editor.h"
#include "ui/rud_listbox.h"
#include "windows/qo_okcancelform.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Builds the two card data files in memory, parses them, and drives the card-set window with the
// result. A text cell is one length byte followed by a fixed width padded with zeros, so
// CardCell("2", 10) is 11 bytes long; CardSetRecord joins such cells and CardSetFile puts a header
// in front. The fixture loads three small sets into the window. Its tests then set collected and
// rewarded flags in the context, call the window's methods, and read the notes, the question and
// the sent messages.
ByteString CardCell(const ByteString& text, size_t capacity) {
    ByteString cell(1, static_cast<char>(text.size()));
    cell += text;
    cell.resize(1 + capacity, '\0');
    return cell;
}

// The parts of a set that differ between tests; CardSetRecord writes the rest as fixed values.
struct SetSpec {
    ByteString id;
    ByteString name;
    std::vector<uint16_t> cards;
    ByteString money = "0";
};

ByteString CardSetRecord(const SetSpec& s) {
    ByteString r = CardCell(s.id, 5) + CardCell(s.name, 20);
    // A record has room for 14 cards whatever the set holds, and unused cells carry the text 0.
    for (size_t j = 0; j < 14; ++j) r += CardCell(j < s.cards.size() ? std::to_string(s.cards[j]) : "0", 10);
    // The second reward is left empty and its count is no number, to show that both are read as 0.
    r += CardCell("33090", 10) + CardCell("2", 10) + CardCell("", 10) + CardCell("x1", 10) + CardCell(s.money, 10);
    r += ByteString(10, '\0') + CardCell("说明", 160);
    return r;
}

// The count is passed separately from the sets so that a header can claim more records than
// follow.
ByteString CardSetFile(const std::vector<SetSpec>& sets, uint16_t count) {
    ByteString b = B({0, 0}) + U16(count);
    for (const SetSpec& s : sets) b += CardSetRecord(s);
    return b;
}

const std::vector<SetSpec> kSets = {
    {"1", "空套", {}},                                          // no cards at all
    {"2", "十四张", {16101, 16102, 16103, 16104, 16105, 16106, 16107, 16108, 16109, 16110, 16111, 16112, 16113, 16114}},
    {"3", "重复", {16120, 16121, 16120}},                          // 16120 twice
};

TEST(CardSetFiles, RecordsCellsAndCountsBoundedByTheFile) {
    ByteString bytes = CardSetFile(kSets, 9);  // the header claims more than the file holds
    // A complete record is 407 bytes, so these 14 must not turn into a fourth set.
    bytes += "partial record";
    const std::vector<CardSet> sets = ParseCardSets(bytes);
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_EQ(sets[1].id, 2);
    EXPECT_EQ(sets[1].name, ByteString("十四张"));
    EXPECT_EQ(sets[1].cards[13], 16114);
    EXPECT_EQ(sets[2].cards[2], 16120);
    EXPECT_EQ(sets[0].rewardItem1, 33090);
    EXPECT_EQ(sets[0].rewardCount1, 2);
    EXPECT_EQ(sets[0].rewardItem2, 0);   // empty cell
    EXPECT_EQ(sets[0].rewardCount2, 0);  // not a number
    EXPECT_EQ(sets[0].description, ByteString("说明"));
    // Two bytes end before the count, which gives an empty list.
    EXPECT_TRUE(ParseCardSets(B({0, 0})).empty());

    ByteString bonus = B({0, 0}) + U16(3);
    // A bonus record is 10 bytes: two leading bytes, the number of sets, then two pairs of a kind
    // byte and a 16-bit value. Kind 0 marks an unused pair and leaves no text in the line below.
    bonus += B({0, 0}) + U16(3) + B({6}) + U16(20) + B({0}) + U16(0);
    bonus += B({0, 0}) + U16(150) + B({15}) + U16(5) + B({23}) + U16(7);  // the third is cut
    const std::vector<CardSetBonus> bonuses = ParseCardSetBonuses(bonus);
    ASSERT_EQ(bonuses.size(), 2u);
    EXPECT_EQ(CardBonusLine(bonuses[0]), ByteString("完成  3套　臂力+20"));
    EXPECT_EQ(CardBonusLine(bonuses[1]), ByteString("完成150套　物理攻击+5_抗一般毒+7"));
}

class CardSystemFixture : public ::testing::Test {
protected:
    CardSystemFixture() {
        context.messageLog.Set(&log);
        // Only these three cards have names, so a search by card name can match the second and
        // third sets but not the first.
        items.Add(16101, 44, "Alpha卡");
        items.Add(16120, 44, "青龙卡");
        items.Add(16121, 44, "白虎卡");
        window.Sets = ParseCardSets(CardSetFile(kSets, 3));
        window.FillSetList();
    }
    // The list line equals the index in Sets only while the whole list is shown, as it is after
    // FillSetList.
    void Select(int line) { window.SetList->ItemIndex = line; }
    StageFlagSets& Flags() { return context.StageFlags(); }

    ClientContext context;
    ScopedContext scope{context};
    NoteRecorder log;
    ItemTableScope items{29000};
    SentCapture sent;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_OKCancelForm question;
    ScopedGlobal<Tqo_OKCancelForm*> questionGlobal{OKCancelForm(), &question};
    TCard_System window;
    ScopedGlobal<TCard_System*> windowGlobal{CardSystemWindow(), &window};
};

TEST_F(CardSystemFixture, SetLinesAndCompleteSets) {
    // The set is given by its index from 0 and the slot counts from 1, so this marks 12 of the 14
    // cards of the second set.
    for (int s = 1; s <= 12; ++s) Flags().SetCardFlag(CardSlotFlag(1, s), true);
    EXPECT_EQ(window.SetLine(0), ByteString("空套"));  // no cards: complete, no count
    const ByteString name = "十四张";
    EXPECT_EQ(window.SetLine(1), name + ByteString(24 - name.size(), ' ') + "12/14");
    // The one complete set is the one without cards.
    EXPECT_EQ(CompleteCardSets(window.Sets, Flags()), 1);
    Flags().SetCardFlag(CardSlotFlag(1, 13), true);
    Flags().SetCardFlag(CardSlotFlag(1, 14), true);
    EXPECT_EQ(window.SetLine(1), name);
    EXPECT_EQ(CompleteCardSets(window.Sets, Flags()), 2);
}

TEST_F(CardSystemFixture, SearchFindsCardNamesOnly) {
    struct Case {
        const char* text;
        std::vector<size_t> shown;
    };
    for (const Case& c : std::vector<Case>{
             {"alpha", {1}},     // letters without case
             {"卡", {1, 2}},     // each set once, in file order
             {"十四张", {0, 1, 2}},  // a set name only: nothing found, the whole list back
         }) {
        // Cleared for each search, so the note checked after the loop can only come from the last
        // one.
        log.notes.clear();
        window.SearchEditor->SetText(c.text);
        window.Search();
        EXPECT_EQ(window.Shown, c.shown) << c.text;
        EXPECT_EQ(window.SetList->Items.size(), c.shown.size()) << c.text;
    }
    ASSERT_FALSE(log.notes.empty());
    EXPECT_EQ(log.notes.back(), ByteString("找不到需要十四张的套组"));
}

TEST_F(CardSystemFixture, ClaimRefusalsAndTheClaim) {
    Select(1);
    window.ClaimReward();
    EXPECT_EQ(log.notes.back(), ByteString("套卡尚未搜集完成"));
    Select(2);
    // No card of this set is collected, yet the note below speaks of the reward. The claimed check
    // therefore comes before the check for completeness.
    Flags().SetCardSetRewardFlag(CardRewardFlag(2), true);
    window.ClaimReward();
    EXPECT_EQ(log.notes.back(), ByteString("奖励已经领过了"));
    EXPECT_TRUE(sent.Drain().empty());
    Select(0);  // a set without cards is complete
    window.ClaimReward();
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    // The last two bytes are the set's id from the file, 1 with the low byte first, and not its
    // list index 0.
    EXPECT_NE(out[0].find(B({0x0C, 0x04, 0x01, 0x00})), ByteString::npos);
}

TEST_F(CardSystemFixture, OfferingABagCard) {
    role.Bag(3).Places[7].ItemId = 16120;
    role.Bag(3).Places[9].ItemId = 16101;
    role.Bag(3).Places[4].ItemId = 500;  // not a card
    window.FillBagCards();
    ASSERT_EQ(window.BagCardCount, 2);
    window.SortBagCards();
    const TCard_ItemImage& repeated = *window.BagImages[0];
    const TCard_ItemImage& alpha = *window.BagImages[1];
    EXPECT_EQ(repeated.ItemId, 16120);
    // Entry keeps the place in the bag, so it stays 7 although the image comes first in the list.
    EXPECT_EQ(repeated.Entry, 7);

    Select(2);
    window.OfferCard(alpha);
    EXPECT_EQ(log.notes.back(), ByteString("Alpha卡不属于重复"));
    // The card fills slots 1 and 3 of this set. Only slot 3 is marked, and that is enough for the
    // refusal even though slot 1 is still open.
    Flags().SetCardFlag(CardSlotFlag(2, 3), true);
    window.OfferCard(repeated);
    EXPECT_EQ(log.notes.back(), ByteString("青龙卡已经存在于重复中"));
    EXPECT_TRUE(sent.Drain().empty());

    Flags().SetCardFlag(CardSlotFlag(2, 3), false);
    window.OfferCard(repeated);
    EXPECT_EQ(question.QuestionText, ByteString("你确定要把[青龙卡]加入[重复]"));
    // The message goes out once the question is confirmed.
    question.Ok();
    const std::vector<ByteString> out = sent.Drain();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find(B({0x0C, 0x05, 0x03, 0x00, 0x03})), ByteString::npos);  // the later slot
}

}  // namespace
}  // namespace qc::test
