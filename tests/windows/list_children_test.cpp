// The children's choices: every refusal note in its order (the first failing check
// speaks and nothing goes out), the exact child requests (code 164), the questions that
// come before cancelling a pregnancy and giving a child away, and the work menu, which
// leaves a working child alone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "support/sent_capture.h"
#include "ui/qo_cursor.h"
#include "windows/class_list_builder.h"
#include "windows/list_children.h"
#include "windows/mav_form.h"
#include "windows/safe_box_link.h"
#include "world/child_news_handlers.h"
#include "world/children.h"
#include "world/followers.h"
#include "world/qo_man.h"
#include "world/qo_role.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Spells an expected message byte by byte, so a zero inside it counts, where a plain C string
// would end there. Values above 127 go in as the same eight bits: 164 becomes the byte 0xA4.
ByteString KdB(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

struct KidNotes final : MessageLogService {
    std::vector<ByteString> notes;
    void AddNote(const ByteString& t, uint8_t) override { notes.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    void AddChatLineFrom(const ByteString&, uint8_t, bool, int32_t) override {}
};

// Plays the player's side of a question: the call only stores the text and the callback, and
// nothing is answered until the test calls last(ok, tag). A newer question overwrites last.
struct KidQuestions final : QuestionService {
    std::vector<ByteString> texts;
    Answer last;
    bool AskOkCancel(int32_t, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        texts.push_back(text);
        last = std::move(onAnswer);
        return true;
    }
};

constexpr int32_t kMother = 501;
constexpr int32_t kHusband = 502;

// Starts from a state in which the delivery passes all its checks, so that a case has to break
// only what it is about. The members are public because the case table's lambdas take a
// ListChildrenTest&, and a test body, being a derived class, may not reach protected members
// through a reference to the base.
class ListChildrenTest : public WorldTest {
public:  // the case table's set-ups reach the fixture's records
    ListChildrenTest() {
        context.messageLog.Set(&notes);
        context.questions.Set(&questions);
        role.Gender = 2;
        role.Money = kDeliveryFee;
        role.Attr67 = kHusband;
        // The upper limit for the inner force test below: 300 is accepted and 301 refused.
        role.NeiliMax = 300;
        OwnPregnancy().Current = 45000.5;
        own.id = kMother;
        Tqo_Man& me = MakeOwn(kMother, 100, 50, 50);
        me.Group = group;
        // The order counts: with the same two ids swapped, the delivery is refused.
        group->MemberIds = {kHusband, kMother};
    }
    // The pregnancy is held outside the fixture and no ScopedGlobal guards it, so without this
    // reset the next test in the process would still find 45000.5.
    ~ListChildrenTest() override { OwnPregnancy() = {}; }

    // One choice of a menu: the notes it made and the messages it sent.
    struct Outcome {
        std::vector<ByteString> notes;
        std::vector<ByteString> sent;
    };
    // Clears the old notes first but not the old messages: what an earlier direct call sent and
    // nobody drained would show up in this outcome. It takes a plain function pointer, so only a
    // lambda without captures fits.
    Outcome Run(void (*choose)(int32_t), int32_t line) {
        notes.notes.clear();
        choose(line);
        return {notes.notes, capture.Drain()};
    }

    KidNotes notes;
    KidQuestions questions;
    TMav_Form form;
    // Declared after the form it points to. Members are destroyed in reverse order, so the scope
    // ends while the form still exists; the pairs below keep the same order.
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), &form};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    TMav_ChildManager children;
    ScopedGlobal<TMav_ChildManager*> childrenScope{ChildManager(), &children};
    TMav_ChildMan child;
    // Shared with the own character, so a case that changes MemberIds here changes the group the
    // checks look at.
    std::shared_ptr<Tqo_Group> group = std::make_shared<Tqo_Group>();
    SentCapture capture;
};

TEST_F(ListChildrenTest, DeliveryChecksInOrderAndSendsTheBirthRequest) {
    struct Case {
        const char* name;
        void (*setUp)(ListChildrenTest&);
        const char* note;  // null: the request goes out
    };
    // The fee is a lower bound that itself passes: kDeliveryFee goes through, one less does not.
    // An empty group gets the husband note, and three members get their own note even though the
    // husband stands first.
    const Case cases[] = {
        {"all well, exactly the fee", [](ListChildrenTest&) {}, nullptr},
        {"a man", [](ListChildrenTest& t) { t.role.Gender = 1; }, "别闹了！"},
        {"not pregnant", [](ListChildrenTest&) { OwnPregnancy().Current = 0; }, "目前没有怀孕"},
        {"one short of the fee", [](ListChildrenTest& t) { t.role.Money = kDeliveryFee - 1; }, "生育教养费用不足"},
        {"no group", [](ListChildrenTest& t) { t.group->MemberIds.clear(); }, "必须跟老公一起组队陪产"},
        {"a group of three with the husband first",
         [](ListChildrenTest& t) { t.group->MemberIds = {kHusband, kMother, 777}; }, "太多人陪产"},
        {"the husband not first", [](ListChildrenTest& t) { t.group->MemberIds = {kMother, kHusband}; },
         "必须跟老公一起组队陪产"},
        {"poor and not pregnant: pregnancy speaks first",
         [](ListChildrenTest& t) {
             // Two checks fail at once, yet exactly one note is expected. This pins down both the
             // order and the stop after the first refusal.
             OwnPregnancy().Current = 0;
             t.role.Money = 0;
         },
         "目前没有怀孕"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each value a set-up may change is put back first.
        // Otherwise the man's Gender 1 would still hold when the next case runs.
        role.Gender = 2;
        role.Money = kDeliveryFee;
        OwnPregnancy().Current = 45000.5;
        group->MemberIds = {kHusband, kMother};
        c.setUp(*this);
        const Outcome out = Run(ChooseMidwifeService, 1);
        if (c.note == nullptr) {
            EXPECT_TRUE(out.notes.empty());
            EXPECT_EQ(out.sent, (std::vector<ByteString>{KdB({164, 1})}));
        } else {
            EXPECT_EQ(out.notes, (std::vector<ByteString>{c.note}));
            EXPECT_TRUE(out.sent.empty());
        }
    }
}

TEST_F(ListChildrenTest, MidwifeLinesAskQueryOrOpenTheNursery) {
    // Cancelling asks first; Cancel sends nothing, OK sends 164/2.
    EXPECT_TRUE(Run(ChooseMidwifeService, 3).sent.empty());
    ASSERT_EQ(questions.texts, (std::vector<ByteString>{"确定取消怀孕状态？"}));
    // The stored callback is answered twice, first with Cancel and then with OK, so the second
    // drain shows that only OK produces 164/2.
    questions.last(false, 0);
    EXPECT_TRUE(capture.Drain().empty());
    questions.last(true, 0);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{KdB({164, 2})}));
    // The due date is asked of the server at once.
    EXPECT_EQ(Run(ChooseMidwifeService, 4).sent, (std::vector<ByteString>{KdB({164, 3})}));
    OwnPregnancy().Current = 0;
    EXPECT_EQ(Run(ChooseMidwifeService, 4).notes, (std::vector<ByteString>{"目前没有怀孕"}));
    // The nursery menu replaces the midwife menu.
    ChooseMidwifeService(2);
    EXPECT_EQ(form.Title, ByteString("育婴中心"));
    EXPECT_EQ(form.Lines.size(), 3u);
}

// The checks are met one at a time: no child at hand, then a child whose keeper is the husband,
// then the own id as keeper. Only the last reaches the question, which stays unanswered here.
TEST_F(ListChildrenTest, GivingAwayNeedsTheChildAndTheGuardian) {
    EXPECT_EQ(Run(ChooseMidwifeService, 5).notes, (std::vector<ByteString>{"小孩必须带在身边"}));
    children.OwnChild = &child;
    children.Keeper = kHusband;
    EXPECT_EQ(Run(ChooseMidwifeService, 5).notes, (std::vector<ByteString>{"你不是监护人"}));
    children.Keeper = kMother;
    EXPECT_TRUE(Run(ChooseMidwifeService, 5).notes.empty());
    ASSERT_EQ(questions.texts.size(), 1u);
    EXPECT_EQ(questions.texts[0],
              ByteString("把小孩送给系统会扣小孩父母的名声、金钱和善恶值，确定不要小孩了吗？"));
    // The manager is declared before the child and so outlives it during teardown; clearing the
    // pointer keeps it from referring to a destroyed child.
    children.OwnChild = nullptr;
}

TEST_F(ListChildrenTest, NurseryFetchGuardianAndDestinationSendTheirBytes) {
    struct Case {
        const char* name;
        void (*choose)(int32_t);
        int32_t line;
        bool childWithMe;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
    };
    const Case cases[] = {
        {"visit", ChooseNurseryAction, 1, true, {KdB({164, 6})}, {}},
        {"fetch with a child at hand", ChooseNurseryAction, 2, true, {}, {"一次只能带一个"}},
        {"fetch", ChooseNurseryAction, 2, false, {KdB({164, 6})}, {}},
        {"leave the child", ChooseNurseryAction, 3, true, {KdB({164, 24})}, {}},
        {"leave without a child", ChooseNurseryAction, 3, false, {}, {"小孩必须带在身边"}},
        {"guardian: mother", ChooseGuardian, 2, false, {KdB({164, 4, 2})}, {}},
        {"guardian: line 4", ChooseGuardian, 4, false, {}, {}},
        {"resources at the bank", ChooseResourceDestination, 2, false, {KdB({164, 30, 1})}, {}},
        {"resources in a safe box not rented", ChooseResourceDestination, 3, false, {}, {"你没有保险箱"}},
        {"stop work", ChooseChildWork, 5, false, {KdB({164, 17})}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        children.OwnChild = c.childWithMe ? &child : nullptr;
        const Outcome out = Run(c.choose, c.line);
        EXPECT_EQ(out.sent, c.sent);
        EXPECT_EQ(out.notes, c.notes);
    }
    children.OwnChild = nullptr;
    // With a rented safe box the third place goes out as 2.
    struct Rented final : SafeBoxWindows {
        bool HasSafeBox() override { return true; }
    } rented;
    ScopedGlobal<SafeBoxWindows*> boxes(InstalledSafeBoxLink(), &rented);
    EXPECT_EQ(Run(ChooseResourceDestination, 3).sent, (std::vector<ByteString>{KdB({164, 30, 2})}));
}

TEST_F(ListChildrenTest, FetchListSendsTheNumberOrNotesAChildAlreadyHome) {
    // Fields are split by @#@ and come in threes. The first of each three lands in TextList (1 and
    // 300) and the third becomes the shown line (Amy and Bo).
    BuildClassListPopup(255, 117, "xx@1@#@0@#@Amy@#@300@#@1@#@Bo");
    ASSERT_EQ(form.Lines, (std::vector<ByteString>{"Amy", "Bo"}));
    ASSERT_EQ(form.TextList, (std::vector<ByteString>{"1", "300"}));
    const Outcome fetched = Run([](int32_t line) { Mav_Form()->ChooseLine(line); }, 1);
    EXPECT_EQ(fetched.notes, (std::vector<ByteString>{"Amy已被接回"}));
    EXPECT_TRUE(fetched.sent.empty());
    form.Shown = false;
    form.TextList[1] = "300";
    // Lines count from 1 and the vectors from 0, so FetchChild(2) reads index 1. The number sent
    // is this one, low byte first: 0x0102 gives 02 01, whereas the text 300 would have given 2C
    // 01.
    form.ValueList1[1] = 0x0102;
    FetchChild(2);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{KdB({164, 7, 0x02, 0x01})}));
}

TEST_F(ListChildrenTest, WorkChoiceArmsThePickUnlessTheChildWorks) {
    Tqo_Cursor cursor;
    ScopedGlobal<Tqo_Cursor*> cursorScope{GameCursor(), &cursor};
    // Without the own child, and while it works, nothing changes.
    ChooseChildWork(2);
    // The call above ran without a child and the one below runs in state 6; the two expectations
    // after it cover both, as either call could have set the skill or armed the pick.
    children.OwnChild = &child;
    child.State = 6;
    ChooseChildWork(2);
    EXPECT_EQ(children.WorkSkill, 0);
    EXPECT_FALSE(cursor.PickArmed);
    child.State = 7;
    ChooseChildWork(2);
    EXPECT_EQ(children.WorkSkill, 3);
    EXPECT_EQ(cursor.CursorNumber, 64);
    EXPECT_TRUE(cursor.Locked);
    EXPECT_TRUE(cursor.PickArmed);
    ChooseChildWork(4);
    EXPECT_EQ(children.WorkSkill, 2);
    EXPECT_TRUE(capture.Drain().empty());
    children.OwnChild = nullptr;
}

TEST_F(ListChildrenTest, InnerForceThresholdLiesBetweenOneAndTheMaximum) {
    struct Case {
        bool ok;
        int32_t value;
        std::vector<ByteString> sent;
        std::vector<ByteString> notes;
        int32_t kept;
    };
    // An accepted value goes out as 32 bits, low byte first: 300 is 0x012C, hence 2C 01 00 00.
    // Zero and a cancelled entry are dropped silently, while a negative value gets the same note
    // as one above the maximum.
    const Case cases[] = {
        {true, 300, {KdB({164, 21, 0x2C, 0x01, 0, 0})}, {}, 300},
        {true, 1, {KdB({164, 21, 1, 0, 0, 0})}, {}, 1},
        {true, 301, {}, {"数量过多"}, 0},
        {true, -5, {}, {"数量过多"}, 0},
        {true, 0, {}, {}, 0},
        {false, 20, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Put back for each case, so that the expected 0 proves a refused value was not stored;
        // the case before 301 leaves a 1 behind.
        children.RefillThreshold = 0;
        notes.notes.clear();
        SetInnerForceThreshold(c.ok, c.value);
        EXPECT_EQ(capture.Drain(), c.sent);
        EXPECT_EQ(notes.notes, c.notes);
        EXPECT_EQ(children.RefillThreshold, c.kept);
    }
}

}  // namespace
}  // namespace qc::test
