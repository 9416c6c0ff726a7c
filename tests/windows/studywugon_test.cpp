// The learning window: the learned list from the own character, the refusal chain of a
// double click (first failing note exact), the requests of each mode as exact bytes, the
// number prompt's point count from jing, the study result with the 8014/8015 exchange,
// scrolling and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "dialog_screen.h"
#include "kungfu/learn_rules.h"
#include "kungfu/vy_kfmanager.h"
#include "net/out_message.h"
#include "platform/clock.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "ui/qo_scroll.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_studywugon.h"
#include "windows/qo_textinputform.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Screen points of catalogue row i and learned row i (the window sits at 40, 100).
constexpr int32_t kCatalogueX = 40 + 150;
constexpr int32_t kLearnedX = 40 + 450;
// Takes the row on screen, not the index in the list: once a list is scrolled, its top line is
// added by the window. Row 2 is at y 100 + 185 + 42 = 327.
int32_t RowY(int32_t i) { return 100 + 185 + 21 * i; }

// Every test works on globals that the scoped members point at this fixture's own role, art table,
// prompt and panel state. The order of the members matters: each object stands before the scope
// that uses it, so the scope is undone before the object goes.
class StudyWugonTest : public ::testing::Test {
protected:
    StudyWugonTest() {
        context_.messageLog.Set(&notes_);
        InstallStudyOutgoingWorld();
        kf_.Names = {{1203, "太极拳"}, {1022, "罗汉拳"}, {8014, "拆招卸力"}, {8015, "基本暗器"}};
        // The defaults let a plain request through: 100 jing at 15 a point pays for 6 points, and
        // the experience is far above what a low level asks. Tests lower one value at a time to
        // reach a refusal.
        role_.StudyPoints = 100;
        role_.Jing = 100;
        role_.Attr32 = 10;  // 15 jing a point
        role_.Attr43 = 1000000;
        clock_.SetMs(100000);
    }
    // The body runs before the members are destroyed, so the window goes while the role, the art
    // table and the clock it may use still exist. A test that has closed its window leaves null
    // here, and deleting null does nothing.
    ~StudyWugonTest() override {
        delete Mav_StudyWugon();
        Mav_StudyWugon() = nullptr;
        SetOutgoingWorld(nullptr);
    }
    // Set up the role before calling this: the learned list is built from it once, in
    // FillSkillList. Each offered art gets the level limit 100. The reference is valid until the
    // window is deleted.
    TMav_StudyWugon& Open(uint8_t mode, std::vector<int32_t> ids) {
        TMav_StudyWugon& w = TMav_StudyWugon::Open();
        for (int32_t id : ids) w.AddCatalogueLine(kf_.GetArtName(id, 0), id, 100);
        w.Mode = mode;
        w.TeacherId = 77;
        w.FillSkillList(0);
        // Drops whatever the opening itself sent, so that later checks see the requests alone.
        sent_.Clear();
        return w;
    }
    // Fills the first slot whose art id is 0, the mark of a free slot. With all slots used it does
    // nothing, so a test that needs a full table writes the slots itself.
    void Learn(uint16_t art, uint16_t level) {
        for (TMartialArt& a : role_.MartialArts)
            if (a.ArtId == 0) {
                a = TMartialArt{0, level, 0, art};
                return;
            }
    }
    // A press on catalogue row i, then a double click, past the request gap.
    void DoubleClickRow(TMav_StudyWugon& w, int32_t row) {
        // The gap has to be longer than 500 ms, so 501 is the smallest step that passes.
        clock_.AdvanceMs(501);
        // DblClick takes no position: it acts on the line this press has selected, so the press
        // must come first.
        w.MouseDown(0, kCatalogueX, RowY(row));
        w.DblClick();
    }
    std::vector<ByteString> Notes() {
        // Handing out the notes also empties the recorder, so each check covers only what came
        // since the last one.
        std::vector<ByteString> n = notes_.notes;
        notes_.notes.clear();
        return n;
    }
    // The code and fields of each message sent, without the sequence value and check byte
    // that the builders add after the fields of 94 and 153/18.
    std::vector<ByteString> Sent(std::size_t fieldBytes = 0) {
        std::vector<ByteString> all = sent_.Drain();
        // Zero keeps the messages whole. For 94 the callers pass 7 (code 1, teacher 2, art 2,
        // points 2), for 153/18 they pass 10 (codes 2, target 4, art 2, points 2). The minimum
        // keeps resize from padding a message that is too short, which would hide the missing
        // bytes.
        if (fieldBytes != 0)
            for (ByteString& m : all) m.resize(std::min(m.size(), fieldBytes));
        return all;
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    DialogScreen screen_;
    ClientContext context_;
    ScopedContext useContext_{context_};
    NoteRecorder notes_;
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    TVy_KFManager kf_;
    ScopedGlobal<TVy_KFManager*> kfScope_{KFManager(), &kf_};
    SentCapture sent_;
    Tqo_TextInputForm prompt_;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal_{TextInputForm(), &prompt_};
    ScopedGlobal<StudyPanelState> panel_{StudyPanel(), StudyPanelState{}};
    ScopedGlobal<bool> learnFromPlayer_{LearnFromPlayerFlag(), false};
};

TEST_F(StudyWugonTest, TheLearnedListTakesBasicSkillsReadingAndArtsInThatOrder) {
    role_.Skills[13] = {3, 0};  // wire 8014, shown as 8015
    // The slot index gives the wire id as 8001 + index, so slot 13 is 8014 and slot 0 is 8001. One
    // of the two numbers is non-zero in each slot, and either is enough to list the skill.
    role_.Skills[0] = {0, 9};
    role_.SpecialSkillLevel = 2;
    Learn(1022, 0);  // neither level nor proficiency: left out
    Learn(1203, 5);
    TMav_StudyWugon& w = Open(0, {1203});
    std::vector<int32_t> ids;
    for (const auto& l : w.Learned) ids.push_back(l.Id);
    EXPECT_EQ(ids, (std::vector<int32_t>{8001, 8015, kReadingId, 1203}));
    EXPECT_EQ(w.Learned[1].Name, "基本暗器");
    // The fixture's name table has no line for reading, so this name does not come from there.
    EXPECT_EQ(w.Learned[2].Name, "读书识字");
    EXPECT_EQ(w.LearnedRows, 4);
    EXPECT_EQ(w.CatalogueRows, 1);
}

TEST_F(StudyWugonTest, EachModeSendsItsOwnRequestForOnePoint) {
    // Copy book: 163/2 with the wire id; 8015 on screen is 8014 on the wire.
    TMav_StudyWugon& book = Open(2, {1203, 8015});
    DoubleClickRow(book, 0);
    // The art id goes low byte first: 1203 is 0x04B3, sent as B3 04. Below, 8014 is 0x1F4E, sent
    // as 4E 1F.
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0xA3, 0x02, 0xB3, 0x04})});
    EXPECT_FALSE(book.Ready);
    // No server answers in this test, so it sets the flag that ApplyStudyResult would set when the
    // result of the first request arrives.
    book.Ready = true;
    DoubleClickRow(book, 1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({0xA3, 0x02, 0x4E, 0x1F})});
    delete Mav_StudyWugon();

    // NPC teacher: 94 with teacher id, art and one point.
    TMav_StudyWugon& npc = Open(0, {1203});
    DoubleClickRow(npc, 0);
    EXPECT_EQ(Sent(7), std::vector<ByteString>{B({94}) + U16(77) + U16(1203) + U16(1)});
    delete Mav_StudyWugon();

    // Master: 153/18 with the learning target when there is one, else the teacher id.
    TMav_StudyWugon& master = Open(1, {1203});
    DoubleClickRow(master, 0);
    EXPECT_EQ(Sent(10), std::vector<ByteString>{B({153, 18}) + I32(77) + U16(1203) + U16(1)});
    // The target replaces the teacher id 77 in the same four-byte field; the rest of the message
    // keeps its form.
    StudyPanel().LearningTarget = 4242;
    master.Ready = true;
    DoubleClickRow(master, 0);
    EXPECT_EQ(Sent(10), std::vector<ByteString>{B({153, 18}) + I32(4242) + U16(1203) + U16(1)});
    EXPECT_TRUE(Notes().empty());
}

// Nothing has been sent before the first double click, so the gap already counts from the opening.
// The press does not start it: DoubleClickRow presses and double-clicks at the same instant and
// gets through.
TEST_F(StudyWugonTest, ADoubleClickWithin500MsOfTheLastRequestSendsAndShowsNothing) {
    TMav_StudyWugon& w = Open(2, {1203});
    w.MouseDown(0, kCatalogueX, RowY(0));
    clock_.AdvanceMs(500);
    w.DblClick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Notes().empty());
    clock_.AdvanceMs(1);
    // No new press is needed, because the refused double click left the selection as it was.
    w.DblClick();
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(StudyWugonTest, TheDoubleClickRefusalsComeInTheirOrder) {
    struct Case {
        const char* what;
        std::function<void(Tqo_Role&, StudyPanelState&)> set;
        const char* note;
    };
    // Rows that break two conditions fix the order: with neither points nor jing the note is about
    // points, and with 14 jing and no experience it is about jing. The full table holds art 2000,
    // not 1203, so that the check for a learnt art passes and the slot check is the one to refuse.
    const Case cases[] = {
        {"quick spending", [](Tqo_Role&, StudyPanelState& p) { p.QuickSpending = true; }, "在快速消点状态下 至少要1000点才能消"},
        {"no points, no jing", [](Tqo_Role& r, StudyPanelState&) { r.StudyPoints = 0; r.Jing = 0; }, "没有学习点数不能学"},
        {"learnt in copy-book mode", [](Tqo_Role& r, StudyPanelState&) { r.MartialArts[0] = {0, 1, 0, 1203}; }, "已学到该武功"},
        {"every art slot used", [](Tqo_Role& r, StudyPanelState&) { for (auto& a : r.MartialArts) a = {0, 1, 0, 2000}; }, "学习项目已满"},
        {"jing below the cost", [](Tqo_Role& r, StudyPanelState&) { r.Jing = 14; }, "精不足无法学习"},
        {"jing 14 beats no experience", [](Tqo_Role& r, StudyPanelState&) { r.Jing = 14; r.Attr43 = 0; }, "精不足无法学习"},
    };
    for (const Case& c : cases) {
        // Each row starts from the same passing state, so a change made by one row cannot cause
        // the refusal of the next.
        role_.StudyPoints = 100;
        role_.Jing = 100;
        role_.Attr43 = 1000000;
        role_.MartialArts = {};
        StudyPanel() = {};
        // Has to run before the window opens, since opening reads the role's arts into the learned
        // list.
        c.set(role_, StudyPanel());
        TMav_StudyWugon& w = Open(2, {1203});
        DoubleClickRow(w, 0);
        // Comparing the whole list also proves that the chain stops at its first refusal: a second
        // note would fail here.
        EXPECT_EQ(Notes(), std::vector<ByteString>{c.note}) << c.what;
        EXPECT_TRUE(Sent().empty()) << c.what;
        delete Mav_StudyWugon();
    }
}

// Each level is tried one below the experience it needs and exactly at it. 20^4 is 160000, and div
// 300 gives 533. 216 is the first level whose fourth power passes the signed 32-bit range, and at
// 350 it passes the unsigned one too, so the power must be computed in a wider type.
TEST_F(StudyWugonTest, LevelLimitsAndTheExperienceOfHighLevels) {
    struct Case {
        uint16_t level;
        uint32_t experience;
        const char* note;
    };
    // level^4 div 300: 533 at level 20, 7,255,941 at 216 and 50,020,833 at 350 (past 32 bits).
    for (const Case& c : {Case{20, 532, "实战经验不足"}, Case{20, 533, ""}, Case{216, 7255940, "实战经验不足"},
                          Case{216, 7255941, ""}, Case{350, 50020832, "实战经验不足"}, Case{350, 50020833, ""},
                          Case{351, 0, "学习的技能等级已达极限"}}) {
        role_.MartialArts = {};
        role_.MartialArts[0] = {0, c.level, 0, 1203};
        role_.Attr43 = c.experience;
        // Mode 0, because copy-book mode refuses an art that is already learnt.
        TMav_StudyWugon& w = Open(0, {1203});
        // Open sets a limit of 100, which would stop the higher levels before their experience is
        // looked at. Level 351 meets the raised limit and gets the limit note with 0 experience,
        // so the limit is checked first.
        w.Catalogue[0].MaxLevel = 351;
        DoubleClickRow(w, 0);
        // An empty note in the table means that the request must go out: no note and exactly one
        // message.
        EXPECT_EQ(Notes(), c.note[0] != 0 ? std::vector<ByteString>{c.note} : std::vector<ByteString>{}) << c.level;
        EXPECT_EQ(Sent().size(), c.note[0] != 0 ? 0u : 1u) << c.level;
        delete Mav_StudyWugon();
    }
    EXPECT_EQ(TMav_StudyWugon::ExperienceForLevel(350), 50020833);
}

TEST_F(StudyWugonTest, ALearningRuleRefusesExceptForReading) {
    KFLearnRecord rule;
    // The rule names its art in bytes 1 and 2, low byte first: 1203 gives 0xB3 and 0x04.
    rule.Bytes[1] = 1203 & 0xFF;
    rule.Bytes[2] = 1203 >> 8;
    rule.Bytes[6] = 1;  // women only
    kf_.LearnRules = {rule};
    role_.Gender = 1;
    TMav_StudyWugon& w = Open(0, {1203, kReadingId});
    DoubleClickRow(w, 0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"性别不符,无法学习"});
    DoubleClickRow(w, 1);
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Sent(7), std::vector<ByteString>{B({94}) + U16(77) + U16(kReadingId) + U16(1)});
}

// The pairs fit 20 minus half the attribute, rounded down, with a floor of 2: 37 gives 20 - 18 =
// 2, while 38 would give 1 and stays at 2.
TEST_F(StudyWugonTest, JingPerPointFollowsTheAttribute) {
    for (const auto& [attribute, cost] : std::vector<std::pair<int, int>>{{0, 20}, {10, 15}, {37, 2}, {38, 2}, {255, 2}})
        EXPECT_EQ(TMav_StudyWugon::JingPerPoint(attribute), cost) << attribute;
}

// The count is the smaller of the points asked for and those jing can pay: 100 jing at 15 gives 6
// with 10 left over, and 9 jing at 2 gives 4. With only 3 asked, 3 go out although 6 could be
// paid.
TEST_F(StudyWugonTest, ANumberOfPointsIsCountedOnACopyOfJing) {
    struct Case {
        uint8_t attribute;
        uint16_t jing;
        int32_t asked;
        uint16_t affordable;
    };
    // Attribute 10: 15 a point; 38 and above: 2 a point. The first point always counts.
    for (const Case& c : {Case{10, 100, 50, 6}, Case{10, 15, 50, 1}, Case{10, 100, 3, 3}, Case{40, 100, 80, 50},
                          Case{38, 9, 80, 4}}) {
        role_.Attr32 = c.attribute;
        role_.Jing = c.jing;
        TMav_StudyWugon& w = Open(0, {1022, 1203});
        w.RightMouseDown(0, kCatalogueX, RowY(1));
        EXPECT_EQ(w.SelectedCatalogue, 1);
        // Far less than the 500 ms a double click has to wait, yet the request goes out: the
        // number prompt does not keep that gap.
        clock_.AdvanceMs(10);
        w.PointsEntered(true, c.asked);
        EXPECT_EQ(w.AffordableCount, c.affordable) << int(c.attribute) << " " << c.jing;
        EXPECT_EQ(Sent(7), std::vector<ByteString>{B({94}) + U16(77) + U16(1203) + U16(c.affordable)});
        EXPECT_FALSE(w.Ready);
        delete Mav_StudyWugon();
    }
}

TEST_F(StudyWugonTest, ThePromptRefusesTooFewPointsAndNothingTyped) {
    TMav_StudyWugon& w = Open(0, {1203});
    w.RightMouseDown(0, kCatalogueX, RowY(0));
    // One more than the 100 points the role has. The test calls the prompt's answer directly; it
    // applies to the line the right click selected.
    w.PointsEntered(true, 101);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"学习点数不足"});
    // False is a cancelled prompt, whatever the number; -1 is a confirmed prompt with no number
    // typed. Both end without a note.
    w.PointsEntered(false, 5);
    w.PointsEntered(true, -1);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(Sent().empty());
    // A right click in copy-book mode does nothing.
    delete Mav_StudyWugon();
    TMav_StudyWugon& book = Open(2, {1203});
    book.RightMouseDown(0, kCatalogueX, RowY(0));
    EXPECT_EQ(book.SelectedCatalogue, -1);
}

// The study runs in two steps: the prompt sends only the asking message, and the 94 request
// follows from TimedStudyTick once the countdown is over. The duration fits the rate taken as
// points a second: 1000 points at 250 take 4000 ms.
TEST_F(StudyWugonTest, QuickSpendingAsksTheServerAndEmptiesJingShenAndInnerForce) {
    StudyPanel().QuickSpending = true;
    StudyPanel().SpendingRate = 250;
    role_.StudyPoints = 5000;
    role_.Shen = 9;
    role_.Neili = 9;
    TMav_StudyWugon& w = Open(0, {1203});
    w.RightMouseDown(0, kCatalogueX, RowY(0));
    w.PointsEntered(true, 999);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"在快速消点状态下 至少要1000点才能消"});
    w.PointsEntered(true, 1000);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 170})});
    EXPECT_EQ(w.QuickSpendDuration, 4000);
    EXPECT_EQ(w.RequestedArt, 1203);
    EXPECT_EQ(role_.Jing, 0);
    EXPECT_EQ(role_.Shen, 0);
    EXPECT_EQ(role_.Neili, 0);
    // Asking for quick spending is not yet a study request, so the window does not start waiting
    // for a result.
    EXPECT_TRUE(w.Ready);
    // The server's countdown start: the points go out once the duration has passed.
    StudyPanel().CountdownStart = UiTick();
    clock_.AdvanceMs(4000);
    w.TimedStudyTick();
    EXPECT_TRUE(Sent().empty());
    clock_.AdvanceMs(1);
    w.TimedStudyTick();
    // Jing has been 0 since the prompt, so the tick sends the full 1000 points without counting
    // them against jing again.
    EXPECT_EQ(Sent(7), std::vector<ByteString>{B({94}) + U16(77) + U16(1203) + U16(1000)});
    // Zero means no countdown is running; without this reset the next tick would send the points
    // again.
    EXPECT_EQ(StudyPanel().CountdownStart, 0u);
}

TEST_F(StudyWugonTest, UnderTheServerModeSeveralPointsWaitTheTimedStudy) {
    StudyPanel().ServerMode = true;
    // 199 is refused and 200 passes, although 5 points at 15 each cost only 75: this mode asks for
    // more jing than the price per point.
    role_.Jing = 199;
    TMav_StudyWugon& w = Open(0, {1203});
    w.RightMouseDown(0, kCatalogueX, RowY(0));
    w.PointsEntered(true, 5);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"精不足无法学习"});
    role_.Jing = 200;
    w.PointsEntered(true, 5);
    EXPECT_NE(w.TimedStudyStart, 0u);
    EXPECT_TRUE(Sent().empty());
    clock_.AdvanceMs(60000);
    w.TimedStudyTick();
    EXPECT_TRUE(Sent().empty());
    // The wait must be exceeded, not just reached: nothing goes out at 60000 ms, the request does
    // at 60001.
    clock_.AdvanceMs(1);
    w.TimedStudyTick();
    EXPECT_EQ(Sent(7), std::vector<ByteString>{B({94}) + U16(77) + U16(1203) + U16(5)});
    EXPECT_EQ(w.TimedStudyStart, 0u);
}

TEST_F(StudyWugonTest, AStudyResultAddsOrUpdatesItsLineAndTheOwnCharacter) {
    role_.Skills[13] = {4, 10};  // wire 8014 = line 8015
    TMav_StudyWugon& w = Open(0, {1203, 8015});
    w.Ready = false;
    // The fields are wire id, level, experience, points left and jing left, each closed by @. The
    // id is exchanged before the lookup, so 8014 updates the line shown as 8015.
    w.ApplyStudyResult("8014@5@30@90@85@");
    EXPECT_EQ(role_.Skills[13].Level, 5);
    EXPECT_EQ(role_.Skills[13].Experience, 30);
    EXPECT_EQ(role_.StudyPoints, 90);
    EXPECT_EQ(role_.Jing, 85);
    EXPECT_EQ(w.SelectedLearned, 0);
    EXPECT_EQ(w.Learned[0].Level, 5);
    EXPECT_TRUE(w.Ready);
    // 1203 is not learnt yet but is in the catalogue, so the result adds a line and takes the
    // first free art slot of the role.
    w.ApplyStudyResult("1203@1@0@89@70@");
    ASSERT_EQ(w.Learned.size(), 2u);
    EXPECT_EQ(w.Learned[1].Name, "太极拳");
    EXPECT_EQ(role_.MartialArts[0].ArtId, 1203);
    EXPECT_EQ(role_.MartialArts[0].Level, 1);
    // Neither learnt nor offered: points and jing stored, the list unchanged.
    w.ApplyStudyResult("1022@1@0@88@60@");
    EXPECT_EQ(w.Learned.size(), 2u);
    EXPECT_EQ(role_.StudyPoints, 88);
    EXPECT_EQ(role_.MartialArts[1].ArtId, 0);
    // One field short, the jing: the text is refused with an exception rather than read as zero.
    EXPECT_THROW(w.ApplyStudyResult("1203@1@0@88@"), PlainError);
}

TEST_F(StudyWugonTest, SevenLearnedLinesShowSevenRowsAndTheNinthScrolls) {
    for (uint16_t a = 0; a < 6; ++a) Learn(static_cast<uint16_t>(1300 + a), 1);
    std::vector<int32_t> offered;
    for (int32_t a = 0; a < 12; ++a) offered.push_back(1400 + a);
    TMav_StudyWugon& w = Open(0, offered);
    w.ApplyStudyResult("1400@1@0@1@1@");
    EXPECT_EQ(w.LearnedRows, 7);
    EXPECT_EQ(w.LearnedTop, 0);
    w.ApplyStudyResult("1401@1@0@1@1@");
    w.ApplyStudyResult("1402@1@0@1@1@");
    EXPECT_EQ(w.LearnedRows, 8);
    // Nine lines on eight rows: the list moves down by one so that the line just added is in view.
    EXPECT_EQ(w.LearnedTop, 1);
    EXPECT_EQ(w.LearnedThumb->Top, TMav_StudyWugon::kThumbHighest);
    // The catalogue: 12 lines, 4 past the rows.
    w.ScrollCatalogueUp();
    EXPECT_EQ(w.CatalogueTop, 0);
    // Two calls more than there are steps: 12 lines less 8 rows leave 4, and the top must stop
    // there.
    for (int i = 0; i < 6; ++i) w.ScrollCatalogueDown();
    EXPECT_EQ(w.CatalogueTop, 4);
    EXPECT_EQ(w.CatalogueThumb->Top, TMav_StudyWugon::kThumbHighest);
    w.ScrollCatalogueUp();
    // The thumb stands in proportion to the top line: 3 of 4 steps along 130 pixels is 97 in whole
    // numbers.
    EXPECT_EQ(w.CatalogueThumb->Top, TMav_StudyWugon::kThumbLowest + 130 * 3 / 4);
    // A press on row 2 selects the line shown there.
    w.MouseDown(0, kCatalogueX, RowY(2));
    EXPECT_EQ(w.SelectedCatalogue, 5);
    EXPECT_TRUE(w.PressInCatalogue);
    w.MouseDown(0, kLearnedX, RowY(0));
    EXPECT_EQ(w.SelectedLearned, 1);
    EXPECT_FALSE(w.PressInCatalogue);
}

TEST_F(StudyWugonTest, ClosingWaitsForAPendingResultFiveSeconds) {
    Learn(1203, 1);
    // Wrong on purpose, as one art is learnt: closing has to count the slots again and bring this
    // to 1.
    role_.MartialArtCount = 0;
    TMav_StudyWugon& w = Open(2, {1022});
    DoubleClickRow(w, 0);
    Sent();
    clock_.AdvanceMs(4999);
    w.Close();
    EXPECT_EQ(Mav_StudyWugon(), &w);
    EXPECT_TRUE(Sent().empty());
    // Unlike the request gap, this wait ends when it is reached: 5000 ms is enough to close.
    clock_.AdvanceMs(1);
    w.Close();
    // The global is cleared at once while the object itself still waits in the handler's queue, so
    // the fixture's destructor would no longer free it.
    EXPECT_EQ(Mav_StudyWugon(), nullptr);
    EXPECT_EQ(role_.MartialArtCount, 1);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({36, 5, 1})});
    screen_.handler_.ProcessQueues();  // frees the window
}

TEST_F(StudyWugonTest, TheCopyBookOpensWithItsArtsAndTellsTheServer) {
    TMav_StudyWugon* w = TMav_StudyWugon::OpenCopyBook({1203, 8014});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Mav_StudyWugon(), w);
    EXPECT_EQ(w->Mode, 2);
    ASSERT_EQ(w->Catalogue.size(), 2u);
    EXPECT_EQ(w->Catalogue[1].Id, 8015);
    EXPECT_EQ(w->Catalogue[1].Name, "基本暗器");
    EXPECT_EQ(w->Catalogue[0].MaxLevel, 100);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({36, 5, 2})});
    EXPECT_EQ(screen_.handler_.ModalWindow, w);
    // Only one window at a time: while the first is open, a second call gives null.
    EXPECT_EQ(TMav_StudyWugon::OpenCopyBook({1022}), nullptr);
}

}  // namespace
}  // namespace qc::test
