// The learning window as the running client reaches it: the map's teaching event opens it
// for an NPC teacher, the player's presses, double clicks and typed numbers ask for points,
// the catalogue's learning rules and the own character refuse in their order, and the
// server's study result (104) updates the lists and the own character.
#include "root/list_choice_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/tables/npc_table.h"
#include "kungfu/vy_kfmanager.h"
#include "scene/rud_event.h"
#include "scene/scene_effect_kinds.h"
#include "support/in_game_stage_hooks.h"
#include "support/kf_table_writer.h"
#include "support/temp_dir.h"
#include "ui/qo_editor.h"
#include "windows/mav_drillwugon.h"
#include "windows/mav_studywugon.h"
#include "windows/qo_messageform.h"
#include "windows/qo_textinputform.h"

namespace qc::test {
namespace {

constexpr uint16_t kTeacher = 4100;

class StudyWindowWires : public ListChoiceFixture {
protected:
    StudyWindowWires() {
        kf_.Names = {{1203, "太极拳"}, {1022, "罗汉拳"}, {8015, "基本暗器"}};
        // The teacher offers 1203 up to 60, 1022 up to 90 and the wire's 8014 (shown as
        // 8015) up to 30.
        NpcRd& rd = NpcTable()[1];
        rd = NpcRd{};
        rd.SetNpcId(kTeacher);
        const std::pair<uint16_t, uint16_t> taught[] = {{1203, 60}, {1022, 90}, {8014, 30}};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::size_t off = 123 + 4 * (2 + i);  // entries 3 to 5
            rd.Bytes[off] = static_cast<uint8_t>(taught[i].first);
            rd.Bytes[off + 1] = static_cast<uint8_t>(taught[i].first >> 8);
            rd.Bytes[off + 2] = static_cast<uint8_t>(taught[i].second);
            rd.Bytes[off + 3] = static_cast<uint8_t>(taught[i].second >> 8);
        }
        NpcCount() = std::max<uint16_t>(NpcCount(), 1);
        BuildNpcIdIndex();
        // 1022 is for men only.
        KFLearnRecord rule;
        rule.Bytes[1] = 1022 & 0xFF;
        rule.Bytes[2] = 1022 >> 8;
        rule.Bytes[6] = 0;
        kf_.LearnRules.push_back(rule);
        role_.Gender = 1;
        role_.StudyPoints = 10;
        role_.Jing = 100;
        role_.Attr32 = 10;  // 15 jing a point
    }
    ~StudyWindowWires() override {
        if (Mav_StudyWugon() != nullptr) {
            Mav_StudyWugon()->Ready = true;
            Mav_StudyWugon()->Close();
        }
        MenuHandler()->ProcessQueues();
        NpcTable()[1] = NpcRd{};
        BuildNpcIdIndex();
    }
    // The map's teaching effect, touched through the teacher.
    TMav_StudyWugon& OpenAtTeacher() {
        TRud_Effect head;
        head.Kind = 15;
        const TTouchRecord npc{TTouchRecord::Npc, 0, static_cast<int16_t>(kTeacher), "npc"};
        EffectEnd end{};
        EXPECT_TRUE(RunEffectKind(scene_, head, npc, end));
        MenuHandler()->ProcessQueues();
        EXPECT_NE(Mav_StudyWugon(), nullptr);
        return *Mav_StudyWugon();
    }
    // A press on catalogue row `row` and a double click there, 600 ms after the last
    // request.
    void DoubleClickRow(TMav_StudyWugon& w, int32_t row) {
        clock_.AdvanceMs(600);
        const int32_t x = w.Left + 150, y = w.Top + 180 + 21 * row + 8;
        ClickAt(x, y);
        MenuHandler()->DblClick();
    }
    // The study requests (94) sent since the last call: teacher, art and count.
    std::vector<ByteString> StudyRequests() {
        std::vector<ByteString> out;
        for (const ByteString& m : Sent())
            if (!m.empty() && static_cast<uint8_t>(m[0]) == 94) out.push_back(m.substr(0, 7));
        return out;
    }
    static TMartialArt Art(uint16_t id, uint16_t level) {
        TMartialArt a;
        a.ArtId = id;
        a.Level = level;
        a.Experience = 1;
        return a;
    }
    static ByteString Study(uint16_t art, uint16_t count) { return B({94}) + U16(kTeacher) + U16(art) + U16(count); }

    InGameStageHooks hooks_;
    ScopedRoutingHooks useHooks_{hooks_};
    TVy_KFManager kf_;
    ScopedGlobal<TVy_KFManager*> kfScope_{KFManager(), &kf_};
    // Every test starts with the study panel as the game starts it, and leaves it so: a
    // quick-spending state left behind would change the next test's learning.
    ScopedGlobal<StudyPanelState> panel_{StudyPanel(), StudyPanelState{}};
};

// A double click asks for one point of the chosen line unless the first failing check of
// the fixed order speaks: the learning rule, the study points, a full art list, the jing
// (15 a point at insight 10), the line's limit and the combat experience the learnt level
// needs (level 20: 160,000 / 300 = 533). The wire carries 8014 for the shown 8015.
TEST_F(StudyWindowWires, ADoubleClickAsksForOnePointUnlessTheFirstFailingCheckSpeaks) {
    TMav_StudyWugon& w = OpenAtTeacher();
    ASSERT_EQ(w.Catalogue.size(), 3u);
    EXPECT_EQ(w.Catalogue[2].Id, 8015);
    Sent();
    struct Case {
        const char* what;
        int32_t row;
        std::function<void(Tqo_Role&)> set;
        std::vector<ByteString> notes, sent;
    };
    const auto fullArts = [](Tqo_Role& r) {
        for (std::size_t i = 0; i < r.MartialArts.size(); ++i) r.MartialArts[i] = Art(static_cast<uint16_t>(2000 + i), 1);
    };
    const std::vector<Case> cases = {
        {"a woman and the art for men", 1, [](Tqo_Role& r) { r.Gender = 2; r.StudyPoints = 0; }, {"性别不符,无法学习"}, {}},
        {"no study points", 0, [](Tqo_Role& r) { r.StudyPoints = 0; }, {"没有学习点数不能学"}, {}},
        {"every art slot taken", 0, fullArts, {"学习项目已满"}, {}},
        {"a basic skill with every art slot taken", 2, fullArts, {}, {Study(8014, 1)}},
        {"14 jing", 0, [](Tqo_Role& r) { r.Jing = 14; }, {"精不足无法学习"}, {}},
        {"at the line's limit", 0, [](Tqo_Role& r) { r.MartialArts[0] = Art(1203, 60); }, {"学习的技能等级已达极限"}, {}},
        {"level 20 with 532 experience", 0, [](Tqo_Role& r) { r.MartialArts[0] = Art(1203, 20); r.Attr43 = 532; },
         {"实战经验不足"}, {}},
        {"level 20 with 533 experience", 0, [](Tqo_Role& r) { r.MartialArts[0] = Art(1203, 20); r.Attr43 = 533; },
         {}, {Study(1203, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        role_.Gender = 1;
        role_.StudyPoints = 10;
        role_.Jing = 100;
        role_.Attr43 = 0;
        role_.MartialArts = {};
        c.set(role_);
        // The learned list is the own character's as the window fills it.
        w.FillSkillList(0);
        w.Ready = true;
        DoubleClickRow(w, c.row);
        EXPECT_EQ(Notes(), c.notes);
        EXPECT_EQ(StudyRequests(), c.sent);
    }
    // A second double click within 500 ms of a request sends nothing and says nothing.
    role_.MartialArts = {};
    w.FillSkillList(0);
    DoubleClickRow(w, 0);
    ASSERT_EQ(StudyRequests(), std::vector<ByteString>{Study(1203, 1)});
    const int32_t y = w.Top + 180 + 8;
    MenuHandler()->MouseDown(0, 0, w.Left + 150, y);
    MenuHandler()->MouseUp(0, 0, w.Left + 150, y);
    MenuHandler()->DblClick();
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(StudyRequests().empty());
}

// A right click on a line asks for the number of points; the answer asks for as many as
// the jing pays for (100 jing at 15 a point: 6 of 9). The server's result for the wire's
// 8014 updates the shown 8015 and basic-skill slot 14. A close while the result is pending
// waits 5,000 ms; then the window goes and tells the server (36/5 option 1).
TEST_F(StudyWindowWires, TypedPointsAreAskedAsTheJingPaysAndTheResultFillsTheLists) {
    TMav_StudyWugon& w = OpenAtTeacher();
    Sent();
    clock_.AdvanceMs(600);
    const int32_t x = w.Left + 150, y = w.Top + 180 + 21 * 2 + 8;
    ClickAt(x, y, 1);
    Tqo_TextInputForm& prompt = *TextInputForm();
    ASSERT_TRUE(prompt.Visible);
    EXPECT_EQ(prompt.Caption, ByteString("请输入要学习'基本暗器'的点数"));
    prompt.TextEditor->SetText("9");
    prompt.Ok();
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(StudyRequests(), std::vector<ByteString>{Study(8014, 6)});
    EXPECT_EQ(w.AffordableCount, 6);
    EXPECT_FALSE(w.Ready);

    w.Close();
    MenuHandler()->ProcessQueues();
    ASSERT_EQ(Mav_StudyWugon(), &w);
    Server(104, U16(8014) + U16(6) + U32(70) + U16(4) + U16(10));
    ASSERT_EQ(w.Learned.size(), 1u);
    EXPECT_EQ(w.Learned[0].Id, 8015);
    EXPECT_EQ(w.Learned[0].Name, ByteString("基本暗器"));
    EXPECT_EQ(role_.Skills[13].Level, 6);
    EXPECT_EQ(role_.Skills[13].Experience, 70);
    EXPECT_EQ(role_.StudyPoints, 4);
    EXPECT_EQ(role_.Jing, 10);
    EXPECT_TRUE(w.Ready);

    // Pending again (level 6 needs 4 of combat experience): the close waits out the 5,000 ms.
    role_.Attr43 = 4;
    clock_.AdvanceMs(600);
    ClickAt(x, y, 1);
    prompt.TextEditor->SetText("1");
    role_.Jing = 100;
    prompt.Ok();
    ASSERT_EQ(StudyRequests(), std::vector<ByteString>{Study(8014, 1)});
    clock_.AdvanceMs(4000);
    SetTickNow(ElapsedMs());
    w.Close();
    EXPECT_EQ(Mav_StudyWugon(), &w);
    clock_.AdvanceMs(1000);
    SetTickNow(ElapsedMs());
    w.Close();
    EXPECT_EQ(Mav_StudyWugon(), nullptr);
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({36, 5, 1})});
    MenuHandler()->ProcessQueues();
}

// The quick-spending pill (28165, 250 points a second) used from the bag puts the learning
// into its quick state: typed points below 1,000 are refused, 1,000 ask the server to start
// (152/170) and empty jing, shen and inner force. The server's start (184/171) begins the
// countdown of 1,000 / 250 seconds, after which the window asks for the 1,000 points.
TEST_F(StudyWindowWires, QuickSpendingAsksTheServerFirstAndThePointsWhenItsCountdownHasRun) {
    items_.Add(28165, 18, "quick pill");
    role_.StudyPoints = 2000;
    Put(3, 0, 28165);
    Use(0);
    EXPECT_EQ(Notes(), std::vector<ByteString>{"你现在是快速消点状态 快去消点吧!"});
    TMav_StudyWugon& w = OpenAtTeacher();
    Sent();
    const int32_t x = w.Left + 150, y = w.Top + 180 + 8;
    clock_.AdvanceMs(600);
    ClickAt(x, y, 1);
    Tqo_TextInputForm& prompt = *TextInputForm();
    prompt.TextEditor->SetText("999");
    prompt.Ok();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"在快速消点状态下 至少要1000点才能消"});
    clock_.AdvanceMs(600);
    ClickAt(x, y, 1);
    prompt.TextEditor->SetText("1000");
    role_.Shen = 30;
    role_.Neili = 40;
    prompt.Ok();
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Sent(), std::vector<ByteString>{B({152, 170})});
    EXPECT_EQ(role_.Jing, 0);
    EXPECT_EQ(role_.Shen, 0);
    EXPECT_EQ(role_.Neili, 0);

    Server(184, B({171}));
    for (int i = 0; i < 150; ++i) Frame();  // 3,000 ms
    EXPECT_TRUE(StudyRequests().empty());
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(StudyRequests(), std::vector<ByteString>{Study(1203, 1000)});
}

// The end of a quick-spending pill (184/172) names the pill the player used and the points
// it spent, in the message box; the server's end of the state (184/170) lets the next pill
// be used.
TEST_F(StudyWindowWires, TheEndOfAQuickSpendingPillNamesThePillUsed) {
    struct Row {
        uint16_t pill;
        ByteString shown;
    };
    const Row rows[] = {
        {28165, "你的生生造化丹消了300学点"},
        {28201, "你的神佑丹消了300学点"},
        {63555, "你的特级神佑丹消了300学点"},
    };
    role_.StudyPoints = 2000;
    ASSERT_NE(MessageForm(), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pill);
        items_.Add(row.pill, 18, "quick pill");
        Put(3, 0, row.pill);
        Use(0);
        EXPECT_EQ(Notes(), std::vector<ByteString>{"你现在是快速消点状态 快去消点吧!"});
        MessageForm()->Text.clear();
        Server(184, B(172) + I32(300));
        EXPECT_EQ(MessageForm()->Text, row.shown);
        Server(184, B(170));
        EXPECT_EQ(Notes(), std::vector<ByteString>{"你的快速消点状态 已经结束了"});
    }
}

// The catalogue's tables as each of their writers changes them: the loading of the data
// folder, a second loading after its files changed, damaged or missing files, and the
// tables written whole, appended to and emptied. After each change the server's copy book
// (190/1) and the teacher show the names the tables hold now (the first record of an id),
// and a double click refuses by the rule the tables hold now (the first rule of an art).
TEST_F(StudyWindowWires, TheWindowsRowsFollowEveryChangeOfTheCatalogueTables) {
    TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    SetDataRoots(dir.path(), dir.path());
    std::filesystem::create_directories(dir.path() / "dat");
    const auto put = [&dir](const char* file, const std::string& bytes) {
        std::ofstream(dir.path() / "dat" / file, std::ios::binary) << bytes;
    };
    // A rule for `art` open to `gender` (0 men, 1 women, 2 both), asking `needArt` at `needLevel`.
    const auto rule = [](uint16_t art, uint8_t gender, uint16_t needArt = 0, uint16_t needLevel = 0) {
        KFLearnRecord r;
        r.Bytes[1] = static_cast<uint8_t>(art);
        r.Bytes[2] = static_cast<uint8_t>(art >> 8);
        r.Bytes[6] = gender;
        r.Bytes[24] = static_cast<uint8_t>(needArt);
        r.Bytes[25] = static_cast<uint8_t>(needArt >> 8);
        r.Bytes[30] = static_cast<uint8_t>(needLevel);
        r.Bytes[31] = static_cast<uint8_t>(needLevel >> 8);
        return r;
    };
    const auto learnFile = [](const std::vector<KFLearnRecord>& rules) {
        std::vector<std::string> records;
        for (const KFLearnRecord& r : rules) records.emplace_back(r.Bytes.begin(), r.Bytes.end());
        return BuildKfLearnFile(records);
    };
    const auto load = [this] { kf_.LoadTables([](const ByteString&) {}); };
    const ByteString women = "性别不符,无法学习";

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<ByteString> bookRows;     // copy book of 1203, 1022, 1301, 4444
        std::vector<ByteString> teacherRows;  // the teacher's 1203, 1022, 8015
        std::vector<ByteString> refusals;     // a double click on each book row; empty: a request
    };
    const std::vector<Step> steps = {
        {"the data folder loaded",
         [&] {
             put("KFName.dat", BuildKfNameFile({{1203, "太极拳"}, {1022, "罗汉拳"}, {1301, "伏虎拳"},
                                                {8015, "基本暗器"}, {1203, "later"}}));
             put("KFLearn.dat", learnFile({rule(1022, 1), rule(1203, 2, 1301, 5), rule(1203, 0), rule(1301, 0)}));
             load();
         },
         {"太极拳", "罗汉拳", "伏虎拳", ""}, {"太极拳", "罗汉拳", "基本暗器"}, {"伏虎拳等级需要5级", women, "", ""}},
        {"loaded again after the files changed",
         [&] {
             put("KFName.dat", BuildKfNameFile({{1301, "新伏虎拳"}, {1203, "太极剑"}, {4444, "无名"}}));
             put("KFLearn.dat", learnFile({rule(1301, 1), rule(1203, 2, 4444, 2)}));
             load();
         },
         {"太极剑", "", "新伏虎拳", "无名"}, {"太极剑", "", ""}, {"无名等级需要2级", "", women, ""}},
        {"a damaged name file and no learning file",
         [&] {
             put("KFName.dat", "\x05");
             std::filesystem::remove(dir.path() / "dat" / "KFLearn.dat");
             load();
         },
         {"", "", "", ""}, {"", "", ""}, {"", "", "", ""}},
        {"the tables written whole",
         [&] {
             kf_.Names = {{1022, "罗汉拳"}, {1022, "later"}, {8015, "基本暗器"}};
             kf_.LearnRules = {rule(1022, 2, 8015, 3), rule(1022, 1)};
         },
         {"", "罗汉拳", "", ""}, {"", "罗汉拳", "基本暗器"}, {"", "基本暗器等级需要3级", "", ""}},
        {"appended to",
         [&] {
             kf_.Names.push_back({1203, "太极拳"});
             kf_.Names.push_back({1022, "not the first"});
             kf_.LearnRules.push_back(rule(1203, 1));
             kf_.LearnRules.push_back(rule(1022, 0));
         },
         {"太极拳", "罗汉拳", "", ""}, {"太极拳", "罗汉拳", "基本暗器"}, {women, "基本暗器等级需要3级", "", ""}},
        {"emptied",
         [&] {
             kf_.Names.clear();
             kf_.LearnRules.clear();
         },
         {"", "", "", ""}, {"", "", ""}, {"", "", "", ""}},
    };
    const auto names = [](const TMav_StudyWugon& w) {
        std::vector<ByteString> out;
        for (const auto& line : w.Catalogue) out.push_back(line.Name);
        return out;
    };
    const auto close = [] {
        Mav_StudyWugon()->Ready = true;
        Mav_StudyWugon()->Close();
        MenuHandler()->ProcessQueues();
        ASSERT_EQ(Mav_StudyWugon(), nullptr);
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        Server(190, B({1}) + U16(1203) + U16(1022) + U16(1301) + U16(4444));
        ASSERT_NE(Mav_StudyWugon(), nullptr);
        TMav_StudyWugon& book = *Mav_StudyWugon();
        EXPECT_EQ(names(book), step.bookRows);
        for (std::size_t row = 0; row < step.refusals.size(); ++row) {
            SCOPED_TRACE(row);
            Sent();
            book.Ready = true;
            DoubleClickRow(book, static_cast<int32_t>(row));
            const std::vector<ByteString> notes = Notes();
            if (step.refusals[row].empty()) {
                EXPECT_TRUE(notes.empty());
                EXPECT_EQ(Sent().size(), 1u);
            } else {
                EXPECT_EQ(notes, std::vector<ByteString>{step.refusals[row]});
                EXPECT_TRUE(Sent().empty());
            }
        }
        close();
        EXPECT_EQ(names(OpenAtTeacher()), step.teacherRows);
        close();
    }
}

}  // namespace
}  // namespace qc::test
