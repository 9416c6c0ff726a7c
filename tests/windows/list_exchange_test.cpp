// The virtual-item exchange tabs (by item kind, numbered from 1, with the three columns),
// the checks before buying, the poke prize, the islands and the server transfer list,
// with the exact requests their answers send; the line tooltip's delayed arming; and the
// small notices and queries (death notices, time queries, the deletion notice, the
// world map's special origins).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/tables/item_table.h"
#include "engine/tables/sync_list.h"
#include "support/sent_capture.h"
#include "core/game_set.h"
#include "windows/list_exchange.h"
#include "windows/list_notices.h"
#include "windows/mav_form.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Drives the virtual-item exchange, prize, removal and notice lists through one popup form and
// checks how each choice ends: in a note, a question, a count prompt or request bytes. The fixture
// puts its own form, role and connection behind the program's globals, so the free functions under
// test work on them. Its two service doubles store notes and questions; a test then plays the
// player by calling the stored answer with yes or no. Draining the capture returns the requests
// sent so far and leaves it empty for the next check. Lines are chosen by numbers from 1, while
// the form's parallel lists count from 0.
ByteString ExB(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

// Packs one seven-byte exchange record: id, count, points and remaining stock, with the 16-bit
// values split low byte first because ExB keeps just one byte of each number. Points of 12345
// (0x3039) become 0x39, 0x30.
ByteString ExchangeRecord(uint16_t id, uint8_t count, uint16_t points, uint16_t remaining) {
    return ExB({id & 0xFF, id >> 8, count, points & 0xFF, points >> 8, remaining & 0xFF, remaining >> 8});
}

// Keeps notes alone; chat lines are dropped, so a refusal sent as chat would fail the note checks.
struct ExchangeNotes final : MessageLogService {
    std::vector<ByteString> notes;
    void AddNote(const ByteString& t, uint8_t) override { notes.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    void AddChatLineFrom(const ByteString&, uint8_t, bool, int32_t) override {}
};

// Holds the answer callback instead of running it, so a test can look at the state between
// question and reply. Just the latest callback is kept, while texts and tags pile up until a test
// clears them.
struct ExchangeQuestions final : QuestionService {
    std::vector<ByteString> texts;
    std::vector<int32_t> tags;
    Answer last;
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        texts.push_back(text);
        tags.push_back(tag);
        last = std::move(onAnswer);
        return true;
    }
};

// Items of table places 1-4: (id, kind, weight, name).
struct ExchangeItemRow {
    uint16_t id;
    uint8_t kind;
    uint8_t weight;
    const char* name;
};
// Row i goes to table place i + 1, and the fixture's saved arrays hold four entries, so a new row
// needs larger arrays. The kinds spread the rows over tabs: 3 is on tab 1, 12 on tab 2, 34 and 45
// on tab 4.
constexpr ExchangeItemRow kExchangeItems[] = {
    {1001, 3, 1, "Sword"}, {1002, 34, 1, "Ore"}, {1003, 45, 90, "Wood"}, {1004, 12, 1, "Coat"}};

class ListExchangeTest : public WorldTest {
protected:
    ListExchangeTest() {
        context.messageLog.Set(&notes);
        context.questions.Set(&questions);
        for (std::size_t i = 0; i < std::size(kExchangeItems); ++i) {
            const ExchangeItemRow& row = kExchangeItems[i];
            // The item table and the id index are shared by the whole program, so both old entries
            // are saved before they are overwritten; the destructor puts them back.
            saved[i] = ItemTable()[i + 1];
            savedIndex[i] = ItemIdIndex()[row.id];
            ItemRd& r = ItemTable()[i + 1];
            r = ItemRd{};
            r.Id = row.id;
            r.Kind = row.kind;
            r.Weight = row.weight;
            // The exchange list hands this value on in ValueList3, which is why the tab test
            // expects 7 for both materials.
            r.MaxUses = 7;
            r.Name.Set(row.name);
            ItemIdIndex()[row.id] = static_cast<uint16_t>(i + 1);
        }
        // The carrying limit the weight checks meet: one piece of wood at 90 is already over it,
        // ore at 1 is not.
        role.WeightBase = 50;
    }
    ~ListExchangeTest() override {
        for (std::size_t i = 0; i < std::size(kExchangeItems); ++i) {
            ItemTable()[i + 1] = saved[i];
            ItemIdIndex()[kExchangeItems[i].id] = savedIndex[i];
        }
    }
    void OpenExchange() {
        form.SetBounds(282, 100, 464, 325);
        form.PurposeTexts[0][0] = ExchangeRecord(1001, 1, 30, 5) + ExchangeRecord(1002, 2, 7, 100) +
                                  ExchangeRecord(1004, 1, 1, 1) + ExchangeRecord(1003, 1, 12345, 0);
        form.OnChoose = ChooseExchangeItem;
        FillExchangeTab(1);
        form.ShowListPopup(2);
        form.ListStyle = 2;
    }

    ExchangeNotes notes;
    ExchangeQuestions questions;
    TMav_Form form;
    // Each object is declared before the scope that takes its address, so it is built earlier and
    // destroyed later than that scope. Keep this order when adding members.
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), &form};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
    std::array<ItemRd, 4> saved{};
    std::array<uint16_t, 4> savedIndex{};
};

TEST(ExchangeTabs, KindsGoToTheirTabs) {
    struct Case {
        uint8_t kind;
        int32_t tab;
    };
    // The cases sit on the edges of the kind ranges, such as 9 and 10 or 17 and 18. Kinds 34 and
    // 45 are taken out of the third tab's neighbourhood and go to tab 4; 0 means that no tab shows
    // the kind.
    for (const Case& c : {Case{0, 1}, Case{9, 1}, Case{10, 2}, Case{17, 2}, Case{18, 3}, Case{33, 3}, Case{34, 4},
                          Case{35, 3}, Case{39, 3}, Case{40, 0}, Case{43, 0}, Case{44, 3}, Case{45, 4}, Case{46, 3},
                          Case{47, 3}, Case{48, 0}, Case{255, 0}})
        EXPECT_EQ(ExchangeTabOfKind(c.kind), c.tab) << int{c.kind};
}

TEST_F(ListExchangeTest, TheMaterialTabListsKindsThirtyFourAndFortyFiveFromOne) {
    OpenExchange();
    // Number and name fill 22 bytes together ("1.Sword" is 7 plus 15 spaces), and the points are
    // right-aligned in 6, so a longer name takes fewer spaces.
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"1.Sword" + ByteString(15, ' ') + "    30点/1个" + ByteString(12, ' ') + "5"}));
    // The click on the fourth tab's caption refills the list.
    form.MouseDown(0, 418 + 180 + 1, 150);
    EXPECT_EQ(form.SelectedTab, 4);
    // Wood is listed although its remaining stock is 0: filling the tab does not filter by stock.
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"1.Ore" + ByteString(17, ' ') + "     7点/2个" + ByteString(9, ' ') + "100",
                                                   "2.Wood" + ByteString(16, ' ') + " 12345点/1个" + ByteString(12, ' ') + "0"}));
    EXPECT_EQ(form.TextList, (std::vector<ByteString>{"Ore", "Wood"}));
    EXPECT_EQ(form.ValueList1, (std::vector<int32_t>{1002, 1003}));
    EXPECT_EQ(form.ValueList2, (std::vector<int32_t>{0, 0}));
    // Both values come from the item records' MaxUses and not from the price: ore happens to cost
    // 7 points, but wood costs 12345 and still has 7 here.
    EXPECT_EQ(form.ValueList3, (std::vector<int32_t>{7, 7}));
}

TEST_F(ListExchangeTest, BuyingChecksWeightThenPlacesThenAsks) {
    OpenExchange();
    FillExchangeTab(4);
    // Wood weighs 90 of a limit of 50: refused before any question.
    ChooseExchangeItem(2);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"空间或负重不足"}));
    EXPECT_TRUE(questions.texts.empty());
    ChooseExchangeItem(1);
    ASSERT_EQ(questions.texts, (std::vector<ByteString>{"确定购买「Ore」？"}));
    EXPECT_EQ(questions.tags, (std::vector<int32_t>{0}));
    // Declining sends nothing. The same stored answer is then called again with yes, so the two
    // outcomes differ by that flag alone.
    questions.last(false, 0);
    EXPECT_TRUE(capture.Drain().empty());
    questions.last(true, 0);
    // The id travels low byte first: 1002 is 0x03EA, hence 0xEA, 0x03. Sending also empties the id
    // list, which the next check confirms.
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{ExB({49, 62, 0xEA, 0x03})}));
    EXPECT_TRUE(form.ValueList1.empty());
}

TEST_F(ListExchangeTest, PokePrizeIslandAndServerSendWhatTheirTagsName) {
    form.SetBounds(280, 150, 353, 217);
    form.AddListLine("1.Ore");
    // The question takes the bare name from TextList, not the numbered line "1.Ore".
    form.TextList = {"Ore"};
    form.ValueList1 = {1002};
    ChoosePokePrize(1);
    ASSERT_EQ(questions.texts.back(), ByteString("确定选择「Ore」？"));
    EXPECT_EQ(questions.tags.back(), 11);
    questions.last(true, 11);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{ExB({49, 69, 0xEA, 0x03})}));

    // Setting the bounds again drops the previous list's lines, so the island numbers start at 1.
    form.SetBounds(290, 115, 274, 184);
    for (const char* island : {"神龙岛", "侠客岛", "冰火岛", "桃花岛"}) form.AddListLine(island);
    ChooseIsland(3);
    EXPECT_EQ(questions.texts.back(), ByteString("确定选择「冰火岛」？"));
    questions.last(true, questions.tags.back());
    // An island is sent as its line number, 3 for the third line, and not as an item id.
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{ExB({49, 72, 3})}));

    form.SetBounds(280, 120, 290, 340);
    form.AddListLine("East (※目前)");
    form.AddListLine("West");
    form.TextList = {"10.0.0.1", "10.0.0.2"};
    // ValueList1 marks the server the player is on with 1. Choosing that line gives a note and no
    // question; the line with 0 is asked about.
    form.ValueList1 = {1, 0};
    notes.notes.clear();
    ChooseTargetServer(1);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"不可「移民」至原伺服器,请重新设定"}));
    questions.texts.clear();
    ChooseTargetServer(2);
    EXPECT_EQ(questions.texts, (std::vector<ByteString>{"确定选择「West」？"}));
    EXPECT_EQ(questions.tags.back(), 18);
}

// The coin exchange: lines as wide as the header; the count offered is what the points,
// the places left of 400 and the carrying limit allow; a price of 0 or an unknown item is
// refused as faulty; the request carries the entry number and the count.
TEST_F(ListExchangeTest, TheCoinExchangeOffersWhatPointsPlacesAndWeightAllow) {
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptScope(TextInputForm(), &prompt);
    // Four entries, each with its own outcome: ore at 7 points, a sword priced 0, an id without an
    // item record, and wood that is cheap but too heavy. All four are still listed.
    ScopedGlobal<std::vector<PrizeRd>> prizes(PrizeList(), {{1002, 7}, {1001, 0}, {9999, 5}, {1003, 1}});
    role.GamePoints = 20;
    ShowPrizeExchangeList();
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("娱乐币兑换"));
    ASSERT_EQ(form.Lines.size(), 4u);
    EXPECT_EQ(form.Lines[0], ByteString("Ore") + ByteString(20, ' ') + "7");
    EXPECT_EQ(form.Lines[0].size(), form.Header.size());

    form.ChooseLine(1);
    // The upper bound is the whole number of pieces the points pay for: 20 / 7 gives 2 with 6
    // points left over.
    EXPECT_EQ(prompt.Caption, ByteString("请输入要兑换的数量1..2"));  // 20 points at 7 each
    prompt.TextEditor->Text = "2";
    prompt.Ok();
    // Entry number 1 and count 2 each take two bytes, low byte first.
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{ExB({49, 197, 1, 0, 2, 0})}));
    // The confirmation checks its input again, whatever the prompt offered. Three pieces cost 21
    // of 20 points; a count of 0, an entry 5 past the list's four, and entry 3 without an item
    // record are all reported as faulty.
    struct Row {
        int32_t number, tag;
        const char* note;
    } rows[] = {{3, 1, "兑换点数不足"}, {0, 1, "物品信息有误"}, {1, 5, "物品信息有误"}, {1, 3, "物品信息有误"}};
    for (const Row& row : rows) ConfirmPointsPrize(true, row.number, row.tag);
    // A cancelled prompt is silent: the expected notes hold the four rows and nothing for this
    // call.
    ConfirmPointsPrize(false, 1, 1);
    std::vector<ByteString> expected;
    for (const Row& row : rows) expected.push_back(row.note);
    EXPECT_EQ(notes.notes, expected);
    EXPECT_TRUE(capture.Drain().empty());

    notes.notes.clear();
    // Emptied so that the check below can tell that neither refused choice opened the prompt
    // again.
    prompt.Caption.clear();
    form.OnChoose(2);  // a price of 0 offers nothing
    role.GamePoints = 6;
    form.OnChoose(1);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"物品信息有误", "兑换点数不足"}));
    EXPECT_TRUE(prompt.Caption.empty());
    // 398 places taken leave 2; the wood's 90 of a limit of 50 leaves none.
    role.GamePoints = 1000;
    TRoleBag& bag5 = role.Bag(5);
    for (int32_t i = 0; i < 398; ++i) bag5.Places[static_cast<std::size_t>(i)].ItemId = 9999;  // weighs nothing
    bag5.Length = 398;
    form.OnChoose(1);
    EXPECT_EQ(prompt.Caption, ByteString("请输入要兑换的数量1..2"));
    notes.notes.clear();
    form.OnChoose(4);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"空间或负重不足"}));
}

// Item removal: only removable ids of bags 1-3, once each with their count; one piece must
// stay, so a count of 5 takes 1-4 and a count of 1 is not offered.
TEST_F(ListExchangeTest, ItemRemovalKeepsOnePieceOfEachItem) {
    // The fixture looks after places 1 to 4 only, so this test saves place 5 and the bead's index
    // itself.
    ItemRd savedBead = ItemTable()[5];
    const uint16_t savedBeadIndex = ItemIdIndex()[58001];
    ItemRd& bead = ItemTable()[5];
    bead = ItemRd{};
    bead.Id = 58001;
    bead.Kind = 20;  // a bag-3 kind
    bead.Name.Set("Bead");
    ItemIdIndex()[58001] = 5;
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptScope(TextInputForm(), &prompt);
    TRoleBag& bag3 = role.Bag(3);
    for (int32_t i = 0; i < 5; ++i) bag3.Places[static_cast<std::size_t>(i)].ItemId = 58001;
    bag3.Places[5].ItemId = 1002;  // not removable
    bag3.Length = 6;
    ShowItemRemovalList();
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("物品消除"));
    EXPECT_EQ(form.Lines, std::vector<ByteString>{ByteString("Bead") + ByteString(12 + 6, ' ') + "5点/1个" +
                                                  ByteString(16, ' ') + std::to_string(role.CountItem(58001))});
    // The lists swap roles here: ValueList2 holds the ids and ValueList1 the counts, whereas the
    // exchange tabs keep ids in ValueList1.
    EXPECT_EQ(form.ValueList2, std::vector<int32_t>{58001});
    const int32_t count = form.ValueList1.at(0);
    ASSERT_EQ(count, 5);
    form.ChooseLine(1);
    EXPECT_EQ(prompt.Caption, ByteString("确定选择「Bead」？    请输入数量 1..4"));
    // The editor is cut to three characters while the count is asked for. The confirmation sets it
    // back to 16 even when it refuses the count, as the check after the refusal shows.
    EXPECT_EQ(prompt.TextEditor->MaxLength, 3);
    // Taking 5 of 5 would leave none, so it is refused; the chosen line survives the refusal, and
    // the next call with 4 can go out.
    ConfirmItemRemoval(true, 5);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"请输入正确数量"}));
    EXPECT_EQ(prompt.TextEditor->MaxLength, 16);
    EXPECT_TRUE(capture.Drain().empty());
    ConfirmItemRemoval(true, 4);
    // 58001 is 0xE291, sent as 0x91, 0xE2, followed by the count 4 in two bytes.
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{ExB({49, 93, 0x91, 0xE2, 4, 0})}));
    EXPECT_TRUE(form.ValueList1.empty());
    // One piece left: the line refuses at once.
    notes.notes.clear();
    // The successful request emptied the lists, so the line with a count of 1 is set up by hand.
    form.ValueList1 = {1};
    form.TextList = {"Bead"};
    ChooseItemToRemove(1);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"身上物品数量不可小于1"}));
    // 51242 and 51243, like 63550 and 63551, lie on either side of a limit between removable and
    // kept ids.
    for (auto [id, removable] : {std::pair{35001, true}, {35049, false}, {51242, true}, {51243, false}, {63550, true},
                                 {63551, false}, {40001, false}})
        EXPECT_EQ(IsRemovableItem(static_cast<uint16_t>(id)), removable) << id;
    ItemTable()[5] = savedBead;
    ItemIdIndex()[58001] = savedBeadIndex;
}

TEST_F(ListExchangeTest, LineTipArmsOncePerLine) {
    SetTickNow(1000);
    ArmLineTip(-1);
    EXPECT_FALSE(form.TipPending);
    ArmLineTip(3);
    EXPECT_TRUE(form.TipPending);
    EXPECT_EQ(form.TipLine, 3);
    EXPECT_EQ(form.TipSince, 1000u);
    SetTickNow(1200);
    ArmLineTip(4);  // a tooltip already waits
    EXPECT_EQ(form.TipLine, 3);
    form.TipPending = false;
    ArmLineTip(3);  // the same line
    EXPECT_FALSE(form.TipPending);
    ArmLineTip(5);
    EXPECT_EQ(form.TipLine, 5);
    EXPECT_EQ(form.TipSince, 1200u);
}

TEST_F(ListExchangeTest, DeathNoticesQueriesAndTheDeletionNotice) {
    Tqo_GameSet set;
    set.DeathLog = {"A killed you"};
    ScopedGlobal<Tqo_GameSet*> setScope{GameSet(), &set};
    ShowDeathNotices(2);  // no killings kept: title and header, no lines
    EXPECT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("死亡公告查询-杀人公告"));
    EXPECT_EQ(form.Header, ByteString("注:此公告只纪录最近期死亡资讯"));
    EXPECT_TRUE(form.Lines.empty());
    ShowDeathNotices(1);
    EXPECT_EQ(form.Title, ByteString("死亡公告查询-被杀公告"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"A killed you"}));
    EXPECT_FALSE(form.HoverHighlight);

    // Eleven calls lead to just four requests, compared in order after a single drain, so a line
    // without a request of its own would show up as an extra entry.
    for (int32_t line : {1, 2, 3}) ChooseTimeQuery(line);
    for (int32_t line : {1, 2, 3, 4, 5, 6}) ChooseDeletionNoticeLine(line);
    for (int32_t line : {0, 2}) ChooseItemEffectQuery(line);
    EXPECT_EQ(capture.Drain(),
              (std::vector<ByteString>{ExB({49, 133}), ExB({49, 181}), ExB({49, 195}), ExB({49, 189, 2})}));
}

TEST(SpecialMapOffsets, FixedOriginsOfTheSpecialMaps) {
    struct Case {
        int32_t map, x, y;
        bool found;
        int32_t ox, oy;
    };
    // The offsets fit a fixed origin minus the given position: map 1640 at 0, 0 gives 215, 86, and
    // map 1368 at 15, 6 gives 200, 80. Map 15950 at 215, 86 therefore yields 0, 0 although it is
    // found, so callers must test Found and not the zeros.
    for (const Case& c : {Case{16090, 10, 20, true, -260, 90}, Case{16081, 0, 0, true, -250, 110},
                          Case{16101, 10, 20, false, 0, 0}, Case{1368, 15, 6, true, 200, 80},
                          Case{15950, 215, 86, true, 0, 0}, Case{15934, 1, 1, false, 0, 0}, Case{1640, 0, 0, true, 215, 86}}) {
        const SpecialMapOffset o = GetSpecialMapOffset(c.map, c.x, c.y);
        EXPECT_EQ(o.Found, c.found) << c.map;
        EXPECT_EQ(o.X, c.ox) << c.map;
        EXPECT_EQ(o.Y, c.oy) << c.map;
    }
}

}  // namespace
}  // namespace qc::test
