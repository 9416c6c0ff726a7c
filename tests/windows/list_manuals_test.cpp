// Binding books from fragments and exchanging manuals for a classic: the fixed tables,
// the fragment and manual checks with their notes (the first failing check speaks and
// nothing goes out), the exact request bytes, and the kind list that refills the book
// list from the table each time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/globals.h"
#include "support/sent_capture.h"
#include "windows/command_panel_fields.h"
#include "windows/list_manuals.h"
#include "windows/mav_form.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Checks book binding and the classic exchange from the fixed tables up to the request bytes. The
// fixture fills bag 3 with fragments and manuals, then a test opens the kind list and chooses
// twice on the same form: the first choice turns it into the book list, the second picks a book.
// That choice ends in a note or in a request, which the capture hands over when drained. The
// chosen kind and its book ids are kept outside the form, so a kind has to be chosen before a
// book's line can be looked up.
ByteString MnB(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

struct BookNotes final : MessageLogService {
    std::vector<ByteString> notes;
    void AddNote(const ByteString& t, uint8_t) override { notes.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    void AddChatLineFrom(const ByteString&, uint8_t, bool, int32_t) override {}
};

class ListManualsTest : public WorldTest {
protected:
    ListManualsTest() { context.messageLog.Set(&notes); }
    // `count` entries of `id` appended to bag 3.
    void Carry(uint16_t id, int count) {
        // Entries go in at the bag's current length, so successive calls stack up and a count of 0
        // adds nothing. Ids above 32767 are stored as negative numbers with the same 16 bits:
        // 57001 becomes -8535.
        TRoleBag& bag = role.Bag(3);
        for (int i = 0; i < count; ++i) bag.Places[static_cast<std::size_t>(bag.Length++)].ItemId = static_cast<int16_t>(id);
    }
    // The line of the book list that shows `id`.
    int32_t LineOf(uint16_t id) const {
        // These are the ids of the kind chosen last, so call this after choosing the kind. An id
        // of the other kind gives -1, a line that sends nothing.
        const std::vector<uint16_t>& ids = BookBindingIds();
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return static_cast<int32_t>(i + 1);
        return -1;
    }

    BookNotes notes;
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), &form};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    SentCapture capture;
    CommandPanelFields panel;
    ScopedGlobal<CommandPanelFields> panelScope{CommandPanel(), panel};
};

TEST(BookTables, ListsAndPairsFollowTheFixedTables) {
    const std::vector<uint16_t>& manuals = BindableManuals();
    const std::vector<uint16_t>& classics = BindableClassics();
    ASSERT_EQ(manuals.size(), 245u);
    ASSERT_EQ(classics.size(), 243u);
    EXPECT_EQ(manuals.front(), 57001);
    EXPECT_EQ(manuals[36], 57169);  // after 57074, before 57075
    EXPECT_EQ(manuals.back(), 57280);
    EXPECT_EQ(classics.front(), 57701);
    // Counting straight up from 57701, index 160 would be 57861; the gap moves 57862 there.
    EXPECT_EQ(classics[160], 57862);  // 57861 is not a classic
    EXPECT_EQ(classics.back(), 33813);
    // Every classic but 57857 has a manual, and no two classics share one.
    int withoutManual = 0;
    std::vector<uint16_t> seen;
    for (uint16_t c : classics) {
        const uint16_t m = ManualForClassic(c);
        if (m == 0) {
            ++withoutManual;
            continue;
        }
        // Two classics sharing a manual would show up here. With one classic left out, 242
        // different manuals are in use, each of them also found in the manual list.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), m), 0) << c;
        seen.push_back(m);
        EXPECT_NE(std::find(manuals.begin(), manuals.end(), m), manuals.end()) << c;
    }
    EXPECT_EQ(withoutManual, 1);
    struct Pair {
        uint16_t classic, manual;
    };
    // The distance between classic and manual is not constant: 700 for 57701 but 663 for 57745, so
    // it cannot be computed from the id. A result of 0 covers a classic without manual (57857), an
    // id that is no classic (57861) and a manual passed by mistake (57001).
    for (const Pair& p : {Pair{57857, 0}, Pair{57861, 0}, Pair{57701, 57001}, Pair{57737, 57169}, Pair{57745, 57082},
                          Pair{57858, 57194}, Pair{57900, 57236}, Pair{33553, 57237}, Pair{33742, 57254},
                          Pair{33813, 57280}, Pair{57001, 0}})
        EXPECT_EQ(ManualForClassic(p.classic), p.manual) << p.classic;
}

TEST_F(ListManualsTest, KindListRefillsTheBookListFromTheTable) {
    OpenBookBindingKinds();
    EXPECT_EQ(form.Title, ByteString("请选择要装订的书类"));
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"1.秘本", "2.宝典"}));
    // Mode 1 is the kind list and mode 2 the book list that replaces it on the same form.
    EXPECT_EQ(form.ListMode, 1);
    EXPECT_EQ((std::vector<int>{form.Left, form.Top, form.Width, form.Height}), (std::vector<int>{300, 200, 194, 133}));
    form.ChooseLine(2);
    EXPECT_EQ(BookBindingKind(), 2);
    EXPECT_EQ(form.Title, ByteString("选 择 欲 合 定 的 宝 典"));
    EXPECT_EQ(form.Lines.size(), 243u);
    EXPECT_EQ(form.ListMode, 2);
    EXPECT_EQ(form.LineSpacing, 20);
    form.ClosePopup();
    OpenBookBindingKinds();
    form.ChooseLine(1);
    EXPECT_EQ(form.Title, ByteString("选 择 欲 合 定 的 秘 本"));
    EXPECT_EQ(BookBindingIds(), BindableManuals());
    // A list that was added to instead of refilled would hold 243 + 245 = 488 lines here.
    EXPECT_EQ(form.Lines.size(), 245u);
}

// What a chosen book needs: the note of the first check that fails, or the request.
TEST_F(ListManualsTest, BindingChecksFragmentsAndManualsBeforeTheRequest) {
    struct Case {
        const char* name;
        int kind;
        uint16_t book;
        int fragments;
        int manuals;  // entries of the classic's manual
        const char* note;
    };
    // The counts sit on each limit: 19 against 20 fragments for a manual, 14 against 15 for a
    // classic, then 4 against 5 manuals. The classic without a manual carries plenty of fragments,
    // so its refusal cannot come from a shortage.
    const Case cases[] = {
        {"manual, 19 fragments", 1, 57004, 19, 0, "你身上要有20本以上的残章才能换秘本"},
        {"manual, 20 fragments", 1, 57004, 20, 0, nullptr},
        {"classic without manual", 2, 57857, 40, 9, "无法合成此宝典"},
        {"classic, 14 fragments", 2, 57701, 14, 5, "你身上要有15本以上的残章加相关秘本5本"},
        {"classic, 4 manuals", 2, 57701, 15, 4, "需要5本以上的[],才可以制作!"},
        {"classic, 15 fragments and 5 manuals", 2, 57701, 15, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Carry only appends, so without a fresh bag the fragments of earlier cases would count
        // towards this one.
        role.Bag(3) = TRoleBag{};
        Carry(56010, c.fragments);
        // For a manual, or for 57857, the id is 0: the first two cases add nothing, the third adds
        // nine entries with id 0 that must not count as manuals.
        Carry(ManualForClassic(c.book), c.manuals);
        Carry(57001 + 400, 3);  // other books of bag 3 count for nothing
        notes.notes.clear();
        form.ClosePopup();
        OpenBookBindingKinds();
        form.ChooseLine(c.kind);
        form.ChooseLine(LineOf(c.book));
        const std::vector<ByteString> sent = capture.Drain();
        if (c.note != nullptr) {
            EXPECT_EQ(notes.notes, (std::vector<ByteString>{c.note}));
            EXPECT_TRUE(sent.empty());
        } else {
            EXPECT_TRUE(notes.notes.empty());
            // Kind, then the book id low byte first: 57004 is 0xDEAC, sent as 0xAC, 0xDE.
            EXPECT_EQ(sent, (std::vector<ByteString>{MnB({163, 19, c.kind, c.book & 0xFF, c.book >> 8, 0, 0})}));
        }
    }
}

TEST_F(ListManualsTest, LinesOutsideTheBookListSendNothing) {
    // Enough fragments for any manual, so the silence below comes from the line numbers. 246 is
    // one past the 245 manuals.
    Carry(56010, 20);
    OpenBookBindingKinds();
    form.ChooseLine(1);
    for (int32_t line : {0, -1, 246}) ChooseBookToBind(line);
    // There is no third kind; the kind chosen before stays in force.
    ChooseBookKind(3);
    EXPECT_EQ(BookBindingKind(), 1);
    EXPECT_TRUE(capture.Drain().empty());
}

TEST_F(ListManualsTest, ClassicExchangeSendsTheClassicWithTheRememberedTool) {
    // The word 0x0102 has two different bytes, so the request shows their order: 0x02, 0x01. The
    // id 58520 is 0xE498 and goes out as 0x98, 0xE4.
    CommandPanel().RememberItem(58520, 0x0102, 7);
    OpenClassicExchange();
    ASSERT_EQ(form.Lines.size(), 243u);
    form.ChooseLine(157);  // 57857
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"无法合成此宝典"}));
    form.ClosePopup();
    OpenClassicExchange();
    form.ChooseLine(1);  // 57701
    // The role carries no fragments or manuals, yet the request goes out: this exchange does not
    // apply the binding counts. A single entry also shows that the refused 57857 sent nothing.
    EXPECT_EQ(capture.Drain(),
              (std::vector<ByteString>{MnB({158, 83, 0x65, 0xE1, 0x98, 0xE4, 0x02, 0x01, 7})}));
}

}  // namespace
}  // namespace qc::test
