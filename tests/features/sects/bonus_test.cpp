// The bonus window: the introducer account check and prompts, the menu and reward lines,
// and its openings through the whole client's registry.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "core/client_context.h"
#include "core/introducer_prefix.h"
#include "core/main_window_link.h"
#include "features/sects/mav_bonus.h"
#include "features/skills/zil_highlevelskill.h"
#include "core/stage_session.h"
#include "support/item_table_scope.h"
#include "support/note_recorder.h"
#include "support/question_recorder.h"
#include "support/sent_capture.h"
#include "support/test_client.h"
#include "ui/menu_handler.h"
#include "ui/qo_editor.h"
#include "windows/qo_textinputform.h"
#include "world/qo_man.h"
#include "world/qo_manmanager.h"
#include "world/qo_role.h"

namespace qc {
namespace {

// Taking ints lets callers list values above 127: 0x8A is narrowed to one char with the same bit
// pattern, even where char is signed and the value then reads as negative.
ByteString BonusBytes(std::initializer_list<int> v) {
    ByteString b;
    for (int x : v) b.push_back(static_cast<char>(x));
    return b;
}

// Chat lines are kept apart from the notes collected in `notes`, so a test can tell on which of
// the two channels a text was shown.
struct BonusLog final : test::NoteRecorder {
    std::vector<ByteString> chats;
    void AddChatLine(const ByteString& text, uint8_t) override { chats.push_back(text); }
};

struct BonusFixture : ::testing::Test {
    BonusFixture() {
        client.Context().messageLog.Set(&log);
        client.Context().questions.Set(&questions);
        // This is the player's own number, so the account QA12345678 in the introducer test counts
        // as naming oneself.
        role.SetCharacterId(12345678);
    }
    // A destructor body runs before the members are destroyed, so a window that a test leaves open
    // is closed while the handler, role and prompt still exist. A test may therefore end with its
    // window open.
    ~BonusFixture() override {
        if (BonusWindow()) BonusWindow()->Close();
        handler.ProcessQueues();
    }
    void Dispatch(uint8_t code, const ByteString& payload) {
        client.Context().Messages().Dispatch(client.Context(), code, payload);
    }
    // The common text prompt's answer: OK with `typed` in its editor, or Cancel.
    void AnswerPrompt(bool ok, const ByteString& typed) {
        // The text is set for Cancel too, so a cancelled answer can carry a valid number and still
        // has to have no effect.
        prompt.TextEditor->SetText(typed);
        if (ok) prompt.Ok();
        else prompt.Cancel();
    }
    // A press on line `n` (1-based) of the shown window.
    void ClickLine(int32_t x, int32_t y) { BonusWindow()->MouseDown(0, BonusWindow()->Left + x, BonusWindow()->Top + y); }

    test::TestClient client;
    BonusLog log;
    test::QuestionRecorder questions;
    Tqo_MenuHandler handler;
    // Each scoped global is declared after the object it points to. Members are destroyed in
    // reverse order, so the global is let go before its object dies; keep that order when adding
    // members.
    ScopedGlobal<Tqo_MenuHandler*> handlerGlobal{MenuHandler(), &handler};
    test::SentCapture capture;
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleGlobal{OwnRole(), &role};
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
};

// One account runs through each check: nine characters fail on length, ten with an X among the
// digits or with the prefix ZZ fail on form, and the player's own number is refused. The lowercase
// qb account shows that the case of the prefix does not matter.
TEST_F(BonusFixture, TheIntroducerAccountIsCheckedBeforeItIsSent) {
    struct Case {
        const char* account;
        const char* note;  // null: sent
    };
    const Case cases[] = {
        {"QA1234567", "请填完整十码"},     {"QA1234X678", "请正确输入帐号"}, {"ZZ87654321", "请正确输入帐号"},
        {"QA12345678", "介绍人不能是自己"}, {"qb87654321", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        log.notes.clear();
        // The window has to be opened anew for each case, because the previous answer freed it.
        // Payload byte 20 asks for the account, while 21 in the next test asks for the name.
        Dispatch(174, BonusBytes({20}));
        ASSERT_NE(BonusWindow(), nullptr);
        EXPECT_FALSE(BonusWindow()->Visible) << "the prompt's owner stays hidden";
        EXPECT_NE(handler.ModalWindow, BonusWindow());
        ASSERT_TRUE(prompt.Visible);
        EXPECT_EQ(prompt.Caption, ByteString("请输入介绍人游戏帐号(※请填完整十码)"));
        AnswerPrompt(true, c.account);
        // The owner is already gone before the queues run, so a pointer to it must not be kept
        // across an answer.
        EXPECT_EQ(BonusWindow(), nullptr) << "every answer frees the owner";
        handler.ProcessQueues();
        if (c.note != nullptr) {
            // Comparing the whole list also proves that one failed check gives one note and that
            // the later checks stay silent.
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
            EXPECT_TRUE(capture.Drain().empty());
        } else {
            EXPECT_TRUE(log.notes.empty());
            // The prefix is not sent. 87654321 is 0x05397FB1, and its four bytes follow the two
            // leading ones with the lowest first: B1 7F 39 05.
            EXPECT_EQ(capture.Drain(), std::vector<ByteString>{BonusBytes({0x8A, 0x10}) + BonusBytes({0xB1, 0x7F, 0x39, 0x05})});
        }
    }
}

// The name takes a longer way than the account: both Cancel and OK raise a question first, and the
// answer to that question decides whether the prompt returns, or the name is sent and the window
// freed.
TEST_F(BonusFixture, TheIntroducerNameIsConfirmedAndCutTo16Bytes) {
    Dispatch(174, BonusBytes({21}));
    ASSERT_TRUE(prompt.Visible);
    EXPECT_EQ(prompt.Caption, ByteString("请输入介绍人游戏中「名称」"));
    EXPECT_TRUE(prompt.TextEditor->Text.empty()) << "no prefix for the name";
    EXPECT_EQ(handler.ModalWindow, nullptr);
    // Cancel, then not giving up: the prompt comes again.
    AnswerPrompt(false, {});
    ASSERT_EQ(questions.texts.back(), ByteString("确定放弃推荐「介绍人」？"));
    // The recorder stores each question's callback, so calling the latest one plays the player's
    // reply; false here means the player does not give up.
    questions.answers.back()(false, 0);
    ASSERT_TRUE(prompt.Visible);
    EXPECT_EQ(handler.ModalWindow, nullptr);
    // The editor takes 16 bytes; the name is cut to as many on the way out too.
    const ByteString name = "ABCDEFGHIJKLMNOPQRST";
    prompt.TextEditor->SetText(name);
    // The text is read back from the editor because the question quotes what the editor kept, not
    // the 20 letters that were put in.
    const ByteString typed = prompt.TextEditor->Text;
    prompt.Ok();
    EXPECT_EQ(questions.texts.back(), "确定推荐「" + typed + "」？");
    questions.answers.back()(true, 0);
    // The name follows the two leading bytes as plain characters, without a length or a
    // terminator. Of the 20 letters, A to P go out.
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{BonusBytes({0x31, 0x3C}) + name.substr(0, 16)});
    EXPECT_EQ(BonusWindow(), nullptr);
}

// Runs several modes through one fixture, so the list of questions keeps growing from part to part
// and the counts checked below are running totals.
TEST_F(BonusFixture, MenuAndRewardLinesAskThenSend) {
    OpenBonusWindow(1, {});
    ClickLine(60, 85);  // line 2
    handler.ProcessQueues();
    ASSERT_NE(BonusWindow(), nullptr);
    EXPECT_EQ(BonusWindow()->Mode, 2) << "exactly one window, in mode 2";
    ClickLine(20, 145);  // C, then Cancel
    EXPECT_EQ(questions.texts.back(), ByteString("你已确定选择兑换 C 选项"));
    questions.answers.back()(false, 0);
    // Cancel closes the window in mode 2, whereas in mode 6 below it leaves the list open for
    // another choice.
    EXPECT_EQ(BonusWindow(), nullptr);
    EXPECT_TRUE(capture.Drain().empty());
    handler.ProcessQueues();

    OpenBonusWindow(6, {});
    ClickLine(40, 125);  // line 2
    // The total is two: one question from option C above and one from this press.
    ASSERT_EQ(questions.texts.size(), 2u);
    questions.answers.back()(false, 0);
    EXPECT_EQ(handler.ModalWindow, BonusWindow()) << "Cancel keeps the list open";
    ClickLine(40, 125);
    questions.answers.back()(true, 0);
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{BonusBytes({0x98, 101, 4})});
    EXPECT_EQ(BonusWindow(), nullptr);
    handler.ProcessQueues();

    // The server's check-in code: shown, nothing clickable.
    Dispatch(184, BonusBytes({13}) + "ABCDEFGHIJ" + "pass-phrase-of-20-by");
    ASSERT_NE(BonusWindow(), nullptr);
    EXPECT_EQ(BonusWindow()->Mode, 3);
    // After the leading 13 the payload is cut by fixed widths, with no separators: the first 10
    // bytes are the code and the next 20 the pass phrase.
    EXPECT_EQ(BonusWindow()->CheckInCode, ByteString("ABCDEFGHIJ"));
    EXPECT_EQ(BonusWindow()->PassPhrase, ByteString("pass-phrase-of-20-by"));
    ClickLine(60, 55);
    // Still three, one from option C and two from the mode 6 list, so this press asked nothing.
    EXPECT_EQ(questions.texts.size(), 3u);
    EXPECT_NE(BonusWindow(), nullptr);
}

// The account prompt as the server's 174/20 opens it: the common text prompt, its editor
// starting with the account prefix of the client's variant, and no window modal (neither
// its hidden owner nor the prompt). The player types the digits after the prefix and
// presses OK: the number goes out and the owner is freed.
TEST_F(BonusFixture, TheAccountPromptStartsWithTheVariantsPrefixAndHoldsNoWindowModal) {
    const std::array<bool, 4> flags{true, true, false, false};
    ScopedGlobal<std::array<bool, 4>> variant{MainWindowLink().VariantFlags, flags};
    // The expected prefix comes from the same function and flags instead of a literal, so this
    // test checks that the prompt uses the variant and not which letters belong to it.
    const ByteString prefix = IntroducerAccountPrefix(flags);
    ASSERT_EQ(prefix.size(), 2u);
    Dispatch(174, BonusBytes({20}));
    ASSERT_NE(BonusWindow(), nullptr);
    ASSERT_TRUE(prompt.Visible);
    EXPECT_EQ(prompt.TextEditor->Text, prefix);
    EXPECT_EQ(handler.ModalWindow, nullptr);
    prompt.TextEditor->SetText(prefix + "87654321");
    // This goes through PressOk, while the other tests call Ok directly.
    prompt.PressOk();
    handler.ProcessQueues();
    EXPECT_TRUE(log.notes.empty());
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{BonusBytes({0x8A, 0x10, 0xB1, 0x7F, 0x39, 0x05})});
    EXPECT_EQ(BonusWindow(), nullptr);
}

// Mode 4 on a medicine carried in three entries: variant 2 first (B), then variant 1 twice (A).
struct QuickActionFixture : BonusFixture {
    QuickActionFixture() {
        // The item table, session and other members are already constructed when this body runs,
        // although they are declared further down.
        items.Add(kPill, 20, "丹药");
        role.AddItem(kPill, 2, 7, 0);
        role.AddItem(kPill, 1, 7, 0);
        role.AddItem(kPill, 1, 7, 0);
    }
    static constexpr uint16_t kPill = 28100;
    // `carried` only shapes the range in the caption. It does not change what the role holds,
    // which stays at the three entries added by the constructor.
    void Open(int32_t carried) {
        TMav_Bonus::QuickItem item;
        item.Id = kPill;
        item.Variant = 2;
        item.ItemByte = 7;
        item.Bag = 3;
        OpenQuickActions(item, "丹药#@#(1.." + std::to_string(carried) + ")");
        // A failed ASSERT returns from this helper only, and the calling test would carry on with
        // a null window.
        ASSERT_NE(BonusWindow(), nullptr);
    }
    // Counts free entries only; those placed on the shortcut bar are left out, which the placing
    // test relies on.
    int32_t Carried() const { return role.CountFreeItem(kPill); }
    // The number prompt's answer: OK with `typed` in its editor, or Cancel.
    void AnswerNumber(bool ok, const char* typed) { AnswerPrompt(ok, typed); }
    test::ItemTableScope items{29400};
    StageSession session;
    ScopedGlobal<StageSession*> sessionGlobal{CurrentSession(), &session};
    // An alias, not a second form: text and number questions share one prompt, so its visibility
    // and text carry over from one use to the next.
    Tqo_TextInputForm& numberPrompt = prompt;
};

TEST_F(QuickActionFixture, PromptsAndTheCountLineNameTheItem) {
    Open(7);
    EXPECT_EQ(BonusWindow()->DropPrompt, ByteString("请输入要丢弃「丹药」物品的数量(1..7)"));
    // The 7 is taken from the upper end of "(1..7)" in the opening text, since the role holds just
    // three entries. The name is the part before "#@#".
    EXPECT_EQ(BonusWindow()->CarriedCount, ByteString("7"));
    ClickLine(30, 105);  // line 4
    EXPECT_EQ(log.chats.back(), ByteString("您身上目前有「7」个「丹药」"));
    EXPECT_EQ(BonusWindow(), nullptr);
}

// The limit of 50 is tested on the typed number before it is lowered to what is carried: 60 is
// refused outright, though only three entries exist, while 9 passes and becomes 3. With the drop
// lock set, nothing is sent and no note appears.
TEST_F(QuickActionFixture, DropsAreCappedAndOneMessageCarriesThem) {
    struct Case {
        const char* number;
        bool locked;
        const char* note;
        size_t records;
    };
    const Case cases[] = {
        {"60", false, "一次最多只能丢弃50个", 0},
        {"9", false, nullptr, 3},  // lowered to the three carried
        {"2", false, nullptr, 2},
        {"2", true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        log.notes.clear();
        session.ItemDropLock = c.locked ? 1 : 0;
        // The role is not refilled between cases. The drop of 2 still finds its entries after
        // three were sent, so sending a drop does not take them from the role here.
        Open(3);
        ClickLine(30, 55);  // line 2
        EXPECT_FALSE(BonusWindow()->Visible) << "hidden while the count is asked";
        ASSERT_TRUE(numberPrompt.Visible);
        EXPECT_EQ(numberPrompt.Caption, ByteString("请输入要丢弃「丹药」物品的数量(1..3)"));
        EXPECT_EQ(numberPrompt.TextEditor->Numeric, 1) << "a number prompt";
        AnswerNumber(true, c.number);
        // The hidden window is freed by the answer in refused cases as well as in sent ones.
        EXPECT_EQ(BonusWindow(), nullptr);
        handler.ProcessQueues();
        EXPECT_EQ(log.notes.size(), c.note != nullptr ? 1u : 0u);
        const std::vector<ByteString> sent = capture.Drain();
        if (c.records == 0) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][0], 13);
        // One leading byte is followed by 9 bytes for each dropped entry, so three entries make a
        // single message of 28 bytes.
        EXPECT_EQ(sent[0].size(), 1 + 9 * c.records);
    }
}

// Unlike a drop, a recycle asks for confirmation after the count, and on yes it removes the
// entries from the role without waiting for a reply.
TEST_F(QuickActionFixture, RecyclingGroupsSortedEntriesAndTakesThemAtOnce) {
    Open(3);
    ClickLine(30, 80);  // line 3
    EXPECT_EQ(numberPrompt.Caption, ByteString("请输入要系统回收「丹药」物品的数量(1..3)"));
    AnswerNumber(true, "3");
    ASSERT_EQ(questions.texts.back(), ByteString("确定要系统回收「丹药」物品3个"));
    EXPECT_TRUE(capture.Drain().empty()) << "nothing before the question is answered";
    questions.answers.back()(true, 0);
    // Each group holds the id with its low byte first (28100 is 0x6DC4), the variant, the item
    // byte 7 and the count. Variant 1 comes first with count 2, although the variant 2 entry was
    // added before it.
    const ByteString a = BonusBytes({0xC4, 0x6D, 1, 0, 7, 2, 0}), b = BonusBytes({0xC4, 0x6D, 2, 0, 7, 1, 0});
    EXPECT_EQ(capture.Drain(), std::vector<ByteString>{BonusBytes({0x99, 0x23}) + a + b});
    EXPECT_EQ(Carried(), 0);
}

// The advanced skills' share of a bonus item (100 each) goes with the last one recycled;
// a recycle that finds nothing to send lowers nothing.
TEST_F(QuickActionFixture, RecyclingTheLastBonusItemLowersItsAdvancedSkillTotal) {
    struct Case {
        uint16_t id;
        int32_t carried;
        const char* number;
        // A pointer to member lets each row name the total it checks, which is read later as
        // `skill.*c.total`.
        int32_t Tzil_HighLevelSkill::*total;
        int32_t after;
    };
    const Case cases[] = {
        {58396, 1, "1", &Tzil_HighLevelSkill::SunDefence, 0},
        {58397, 2, "2", &Tzil_HighLevelSkill::MoonDefence, 0},
        {58398, 2, "1", &Tzil_HighLevelSkill::StarDefence, 100},  // one is still carried
        {37147, 1, "1", &Tzil_HighLevelSkill::IceDefence, 0},
        {37147, 0, "1", &Tzil_HighLevelSkill::IceDefence, 100},   // nothing to recycle
        {kPill, 3, "3", &Tzil_HighLevelSkill::SunDefence, 100},   // not a bonus item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Tzil_HighLevelSkill& skill = EnsureHighLevelSkill();
        // All four totals start each case at 100, because the skill object outlives a pass of the
        // loop and an earlier case may have lowered one.
        skill.SunDefence = skill.MoonDefence = skill.StarDefence = skill.IceDefence = 100;
        // A new role replaces the fixture's for each case, so its three pills do not count and
        // `carried` alone decides what can be recycled.
        Tqo_Role fresh;
        ScopedGlobal<Tqo_Role*> freshGlobal{OwnRole(), &fresh};
        if (c.id != kPill) items.Add(c.id, 20, "宝石");
        for (int32_t i = 0; i < c.carried; ++i) fresh.AddItem(c.id, 0, 7, 0);
        TMav_Bonus::QuickItem item;
        item.Id = c.id, item.ItemByte = 7, item.Bag = 3;
        OpenQuickActions(item, "宝石#@#(1..3)");
        ASSERT_NE(BonusWindow(), nullptr);
        ClickLine(30, 80);  // line 3
        AnswerNumber(true, c.number);
        // The question is asked and answered even when nothing is carried; that case shows that a
        // yes alone does not lower the total.
        questions.answers.back()(true, 0);
        handler.ProcessQueues();
        EXPECT_EQ(capture.Drain().size(), c.carried > 0 ? 1u : 0u);
        EXPECT_EQ(skill.*c.total, c.after);
    }
}

TEST_F(QuickActionFixture, PlacingOnTheShortcutBarTakesUpToTheCarriedEntries) {
    struct Case {
        bool ok;
        const char* number;
        int32_t placed;
    };
    const Case cases[] = {
        {true, "2", 2},
        {true, "9", 3},  // lowered to the three carried
        {true, "0", 0},
        {false, "2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Emptying the eight slots frees the entries placed by the previous case, so each case
        // starts again with three that can be placed.
        for (int slot = 0; slot < 8; ++slot) role.TakeFromQuickSlot(slot);
        Open(3);
        ClickLine(30, 30);  // line 1
        // Here the window is freed before the number is answered, whereas the drop line only hides
        // it until then.
        EXPECT_EQ(BonusWindow(), nullptr);
        ASSERT_TRUE(numberPrompt.Visible);
        EXPECT_EQ(numberPrompt.Caption, ByteString("请输入要放置「丹药」的物品到快捷列的数量(1..3)"));
        AnswerNumber(c.ok, c.number);
        int32_t placed = 0;
        // Each placed entry takes a slot of its own, so counting the slots that hold the pill
        // gives the number placed.
        for (const TQuickSlot& q : role.QuickSlots) placed += q.ItemId == kPill ? 1 : 0;
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(Carried(), 3 - c.placed) << "placed entries stand on the bar";
        handler.ProcessQueues();
    }
}

// The drop and recycle lines' refusals in their order: the prison map keeps the window
// without a word; a match, and an item of a class that may not leave the player, note and
// close; such an item may still be recycled when it is one of the restricted items.
TEST_F(QuickActionFixture, DropAndRecycleRefusalsNoteAndCloseOrKeepTheWindow) {
    constexpr uint16_t kBound = 33551;  // a restricted item
    Tqo_ManManager men;
    ScopedGlobal<Tqo_ManManager*> menGlobal{ManManager(), &men};
    men.AddMan(12345678);
    // The avatar added just above becomes the player's own through the matching id, which lets
    // OwnAvatar() return it when the loop sets its map.
    men.OwnAvatarId = 12345678;
    struct Case {
        uint16_t id;
        uint8_t tradeClass;
        int32_t map;
        bool inMatch;
        int32_t line;
        const char* note;  // nullptr: the count is asked
        bool stays;
    };
    const Case cases[] = {
        {kPill, 0, 1802, false, 2, "", true},
        {kPill, 0, 1300, true, 3, "比赛中无法丢弃物品", false},
        {kPill, 4, 1300, false, 2, "此物品无法丢弃", false},
        {kPill, 5, 1300, false, 3, "此物品无法丢弃", false},
        {kBound, 8, 1300, false, 2, "此物品无法丢弃", false},
        {kBound, 9, 1300, false, 3, nullptr, false},
        {kPill, 12, 1300, false, 2, nullptr, false},  // class 12 is not among these refusals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " class " << int(c.tradeClass) << " line " << c.line);
        // Adding the id again for each case renews its table entry, and the returned reference is
        // used to set the class under test.
        items.Add(c.id, 20, "丹药").TradeClass = c.tradeClass;
        men.OwnAvatar()->MapId = static_cast<uint16_t>(c.map);
        session.InMatch = c.inMatch ? 1 : 0;
        log.notes.clear();
        // The shared prompt may still be visible from an earlier case, so it is hidden first; the
        // visibility check below then reflects this press alone.
        numberPrompt.SetVisible(false);
        TMav_Bonus::QuickItem item;
        item.Id = c.id, item.ItemByte = 7, item.Bag = 3;
        OpenQuickActions(item, "丹药#@#(1..3)");
        ASSERT_NE(BonusWindow(), nullptr);
        ClickLine(30, 30 + 25 * (c.line - 1));
        EXPECT_EQ(numberPrompt.Visible, c.note == nullptr);
        if (c.note == nullptr) {
            // Cancelling the count keeps the accepted cases from sending anything, so the empty
            // capture can be required of every case.
            AnswerNumber(false, "");
        } else if (*c.note == '\0') {
            EXPECT_TRUE(log.notes.empty());
        } else {
            EXPECT_EQ(log.notes, std::vector<ByteString>{c.note});
        }
        // Existing is not enough to count as staying: a window that is merely hidden behind the
        // prompt must not pass as kept.
        EXPECT_EQ(BonusWindow() != nullptr && BonusWindow()->Visible, c.stays);
        if (BonusWindow() != nullptr) BonusWindow()->Close();
        handler.ProcessQueues();
        EXPECT_TRUE(capture.Drain().empty());
    }
}

TEST_F(QuickActionFixture, AnItemTheBarRefusesKeepsTheWindowAndAsksNothing) {
    // The fixture registered the pill with 20; changing that value to 44 is the only difference
    // from the placing test, so it is what makes the bar refuse the item.
    items.Add(kPill, 44, "丹药");
    Open(3);
    ClickLine(30, 30);  // line 1
    // The refusal comes before the window is given up, so the player can still pick another line.
    EXPECT_NE(BonusWindow(), nullptr);
    EXPECT_FALSE(numberPrompt.Visible);
    ASSERT_EQ(log.notes.size(), 1u);
    EXPECT_EQ(log.notes[0], ByteString("此物品不能放置快捷列上"));
}

}  // namespace
}  // namespace qc
