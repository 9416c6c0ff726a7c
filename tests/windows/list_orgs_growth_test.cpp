// Sect merging, the siege side, expelling members line by line, and the treasure,
// practice-dummy and five-element pill choices: questions with their tags, what OK and
// Cancel send (exact bytes), and the lists kept in step when a line goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "base/random.h"
#include "core/services/sea_service.h"
#include "support/sent_capture.h"
#include "ui/mav_scrollbar.h"
#include "windows/list_growth.h"
#include "windows/list_orgs.h"
#include "windows/mav_form.h"
#include "scene/scene_npc_services.h"
#include "world/own_status.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Checks the functions behind the pop-up lists by calling them directly or through the form's own
// line choice. The fixture swaps in a fake log and a fake question box, and points the globals at
// its own form, role, sect table and message capture. A question is only stored when asked; the
// test then plays OK or Cancel by calling the stored answer itself. Each test compares the notes,
// questions and drained bytes, and a drain hands over only what was sent since the one before it.
ByteString OgB(std::initializer_list<int> b) {
    ByteString s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

// Keeps notes only and drops both kinds of chat line, so a refusal is seen by these tests only if
// it goes through AddNote.
struct OrgNotes final : MessageLogService {
    std::vector<ByteString> notes;
    void AddNote(const ByteString& t, uint8_t) override { notes.push_back(t); }
    void AddChatLine(const ByteString&, uint8_t) override {}
    void AddChatLineFrom(const ByteString&, uint8_t, bool, int32_t) override {}
};

// Texts and tags grow together, so equal indexes belong to one question, but only the newest
// answer is kept. It stays stored after a call, which lets a test cancel and then accept the same
// question.
struct OrgQuestions final : QuestionService {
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


// Each object is declared before the ScopedGlobal that takes its address. Members are destroyed in
// reverse order, so a scope ends before the object it points to.
class ListOrgsGrowthTest : public WorldTest {
protected:
    ListOrgsGrowthTest() {
        context.messageLog.Set(&notes);
        context.questions.Set(&questions);
        // Must match the HeadId and the player id 700 used below, which is how the tests mark a
        // sect or a member as the player's own.
        own.id = 700;
    }

    OrgNotes notes;
    OrgQuestions questions;
    TMav_Form form;
    ScopedGlobal<TMav_Form*> formScope{Mav_Form(), &form};
    Tqo_Role role;
    ScopedGlobal<Tqo_Role*> roleScope{OwnRole(), &role};
    Tqo_FactionManager sects;
    ScopedGlobal<Tqo_FactionManager*> sectsScope{FactionManager(), &sects};
    SentCapture capture;
    ScopedGlobal<Tqo_Commute*> commScope{Commute(), &capture.comm};
};

TEST_F(ListOrgsGrowthTest, SectMergeListIsTheHeadsAndRefusesTheOwnSect) {
    // Sect 101 has not been added to the table yet, so the first opening cannot find the player as
    // its head and is refused with a note.
    role.SetFactionId(101);
    OpenSectMergeList();
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"你不是掌门 无法执行并派"}));
    EXPECT_FALSE(form.ListShown());
    // This reference is filled before the second FindOrAdd and not used after it, so the test does
    // not rely on it outliving another insertion.
    Tqo_Faction& mine = *sects.FindOrAdd(101);
    mine.Name = "Mine";
    mine.HeadId = 700;
    Tqo_Faction& other = *sects.FindOrAdd(205);
    other.Name = "Other";
    // Four different bytes make the order visible: the head's id goes out lowest byte first, as 4,
    // 3, 2, 1.
    other.HeadId = 0x01020304;
    notes.notes.clear();
    OpenSectMergeList();
    ASSERT_TRUE(form.ListShown());
    EXPECT_EQ(form.Title, ByteString("自创门派名单"));
    // The built-in sects (ids up to 100) are not listed.
    EXPECT_EQ(form.Lines, (std::vector<ByteString>{"Mine", "Other"}));
    form.ChooseLine(1);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"别闹了！"}));
    EXPECT_TRUE(capture.Drain().empty());
    OpenSectMergeList();
    form.ChooseLine(2);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{OgB({158, 58, 4, 3, 2, 1})}));
}

TEST_F(ListOrgsGrowthTest, MergeAnswerAndSiegeSideSendOneByte) {
    AnswerSectMerge(true);
    AnswerSectMerge(false);
    ChooseSiegeSide(1);
    ChooseSiegeSide(2);
    // Side 3 does not exist, so five calls give four messages.
    ChooseSiegeSide(3);
    // The siege byte is the reverse of the line: side 1 (attack) sends 2 and side 2 (defence)
    // sends 1. The merge answer sends 1 for yes and 2 for no.
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{OgB({158, 59, 1}), OgB({158, 59, 2}), OgB({158, 71, 2}),
                                                        OgB({158, 71, 1})}));
}

// The attacking side refuses the ghost boat (ship kind 7); the owners of the sea
// headquarters are refused first, whatever their ship. The defending side takes any ship.
TEST_F(ListOrgsGrowthTest, TheAttackingSideKeepsOutTheGhostBoatAndTheOwners) {
    struct GhostBoat final : SeaService {
        int32_t OwnShipKind() override { return 7; }
    } ghost;
    context.sea.Set(&ghost);
    Tqo_OrgManager orgs;
    ScopedGlobal<Tqo_OrgManager*> orgsScope{OrgManager(), &orgs};
    // The last ranking entry names the owning organisation. The role starts in 41, so only the
    // ship can refuse it; moving it to 40 later makes both reasons hold, and the owners' note
    // wins.
    orgs.OrgRanking[9] = 40;
    role.SetOrgId(41);
    ChooseSiegeSide(1);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"幽灵快艇不能参战"}));
    role.SetOrgId(40);
    ChooseSiegeSide(1);
    EXPECT_EQ(notes.notes, (std::vector<ByteString>{"幽灵快艇不能参战", "总坛组织人员 无法加入攻方"}));
    EXPECT_TRUE(capture.Drain().empty());
    // The role is still an owner with ship kind 7, so this shows that neither check applies to the
    // defending side.
    ChooseSiegeSide(2);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{OgB({158, 71, 1})}));
}

TEST_F(ListOrgsGrowthTest, ExpellingAMemberDeletesItsLineAndScrollsBackOne) {
    Tqo_Player& me = *players->GetPlayer(players->AddPlayer(700));
    me.SetName("Me");
    // Only ids 700 and 0x0A0B are known players. "Gone" is left out on purpose, to take the path
    // that sends a name instead of an id.
    Tqo_Player& known = *players->GetPlayer(players->AddPlayer(0x0A0B));
    known.SetName("Kim");
    form.SetBounds(150, 50, 570, 449);
    form.Title = "请选取所要「开除」的帮众";
    form.LargeTitle = true;
    // The list has to stay open after a choice, because the line is removed only when the question
    // is answered.
    form.CloseOnChoose = false;
    for (const char* name : {"Me", "Kim", "Gone"}) {
        form.AddListLine(ByteString("第1位阶  ") + name);
        // TextList holds the bare name for the same row of Lines, which also shows the rank. The
        // question and the message use the bare name, so both lists must lose the same row.
        form.TextList.push_back(name);
    }
    form.OnChoose = ChooseMemberToExpel;
    form.ShowListPopup(2);
    // The own name asks nothing.
    form.ChooseLine(1);
    EXPECT_TRUE(questions.texts.empty());
    // Cancel keeps the line.
    form.ChooseLine(2);
    ASSERT_EQ(questions.texts, (std::vector<ByteString>{"确定要开除「Kim」"}));
    EXPECT_EQ(questions.tags, (std::vector<int32_t>{2}));
    // The tag is the line number, 2 for Kim. Cancelling leaves the lists alone, so the same stored
    // answer can be accepted next.
    questions.last(false, 2);
    EXPECT_EQ(form.Lines.size(), 3u);
    EXPECT_TRUE(capture.Drain().empty());
    // A known player goes by id without a name; an unknown one by name with id 0.
    questions.last(true, 2);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{OgB({80, 0x0B, 0x0A, 0, 0})}));
    EXPECT_EQ(form.TextList, (std::vector<ByteString>{"Me", "Gone"}));
    EXPECT_EQ(form.Lines.size(), 2u);
    // Acts as if the list were scrolled down by one. With two lines left, deleting one leaves a
    // single row, so the first visible row has to fall back to 0.
    form.ScrollBar->FirstRow = 1;
    form.ChooseLine(2);
    questions.last(true, 2);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{OgB({80, 0, 0, 0, 0}) + "Gone"}));
    EXPECT_EQ(form.TextList, (std::vector<ByteString>{"Me"}));
    EXPECT_EQ(form.ScrollBar->FirstRow, 0);
    EXPECT_EQ(form.ScrollBar->RowCount, 1);
}

TEST_F(ListOrgsGrowthTest, TreasureAndDummyQuestionsCarryTheirTags) {
    struct Case {
        void (*choose)(int32_t);
        int32_t line;
        const char* question;
        int32_t tag;
        ByteString sentOnOk;  // empty: nothing
    };
    const Case cases[] = {
        {ChooseTreasureReward, 1, "确定选择「任督丹」", 11, OgB({155, 56, 1})},
        {ChooseTreasureReward, 6, "确定选择「随机财富」", 16, OgB({155, 56, 6})},
        {ChooseTreasureUse, 2, "确定选择「属性提升」", 2, OgB({155, 56, 8})},
        {ChooseTreasureUse, 3, "确定选择「随机财富」", 3, OgB({155, 56, 9})},
        {ChoosePracticeDummy, 4, "确定选择「四级练功木偶」", 15, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        questions.texts.clear();
        questions.tags.clear();
        // Filled again for every case, so that the check at the end of the loop proves the answers
        // emptied it.
        form.TextList = {"x"};
        form.PurposeValue = -1;  // the dummy's item is gone: nothing is used or sent
        c.choose(c.line);
        ASSERT_EQ(questions.texts, (std::vector<ByteString>{c.question}));
        EXPECT_EQ(questions.tags, (std::vector<int32_t>{c.tag}));
        questions.last(false, c.tag);
        EXPECT_TRUE(capture.Drain().empty());
        questions.last(true, c.tag);
        const std::vector<ByteString> sent = capture.Drain();
        if (c.sentOnOk.empty())
            EXPECT_TRUE(sent.empty());
        else
            EXPECT_EQ(sent, (std::vector<ByteString>{c.sentOnOk}));
        EXPECT_TRUE(form.TextList.empty());
    }
    // Lines outside the lists ask nothing.
    questions.texts.clear();
    ChooseTreasureReward(7);
    ChooseTreasureUse(0);
    ChoosePracticeDummy(7);
    EXPECT_TRUE(questions.texts.empty());
}

// The third rebirth's refusals come in order (channels, rebirth made, arts); passing them
// asks the server (155/56/7) and opens the face picker in mode 3, setting the rebirth flag
// only when no picker was open.
TEST_F(ListOrgsGrowthTest, TheThirdRebirthChecksItsConditionsAndOpensThePicker) {
    struct Picker {
        bool present = false;
        std::vector<std::vector<int32_t>> calls;
    } picker;
    // Both callbacks hold a reference to the local picker, so they have to be unregistered before
    // it goes out of scope.
    NpcWindows().Register("Tzv_FaceOffForm", {[&picker] { return picker.present; },
                                              [&picker](const NpcWindowCall& c) { picker.calls.push_back(c.values); }});
    // Clears the array as well as the count, so that arts from an earlier case cannot help a later
    // one to pass.
    const auto learn = [this](std::initializer_list<std::pair<uint16_t, uint16_t>> arts) {
        role.MartialArts = {};
        role.MartialArtCount = 0;
        for (const auto& [id, level] : arts) {
            role.MartialArts[role.MartialArtCount].ArtId = id;
            role.MartialArts[role.MartialArtCount++].Level = level;
        }
    };
    // Runs the whole path, from the choice through OK, and returns the last refusal. An empty
    // result means that every condition passed.
    const auto choose = [this] {
        notes.notes.clear();
        ChooseTreasureUse(1);
        questions.last(true, 1);
        return notes.notes.empty() ? ByteString() : notes.notes.back();
    };
    learn({{4025, 138}, {4247, 270}, {5528, 350}});
    OwnStatus().ChannelOpened = 0;
    EXPECT_EQ(choose(), "尚未舒精活脉");
    OwnStatus().ChannelOpened = 1;
    // The channels are open now, so the next refusal in order is the one for a rebirth already
    // made.
    role.ThirdRebirthFlag = 1;
    EXPECT_EQ(choose(), "选项不符,你已完成人物三转");
    role.ThirdRebirthFlag = 0;
    // Each group's bar: just below fails.
    for (const auto& arts : {std::initializer_list<std::pair<uint16_t, uint16_t>>{{4025, 137}, {4247, 270}, {5528, 350}},
                             {{4025, 138}, {4247, 269}, {5528, 350}},
                             {{4025, 138}, {4247, 270}, {5528, 349}},
                             {{4025, 138}, {4247, 270}, {5529, 341}}}) {
        // Each set misses one bar by a single level: 137 for 138, 269 for 270, 349 for 350. The
        // last set changes the art too: 5529 at 341 fails, while 5500 passes below at 342.
        learn(arts);
        EXPECT_EQ(choose(), "条件不足");
    }
    EXPECT_TRUE(capture.Drain().empty());
    learn({{2202, 138}, {3827, 270}, {5500, 342}});
    EXPECT_EQ(choose(), "");
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{OgB({155, 56, 7})}));
    EXPECT_EQ(role.ThirdRebirthFlag, 1);
    ASSERT_EQ(picker.calls.size(), 1u);
    EXPECT_EQ(picker.calls[0].size(), 3u);
    EXPECT_EQ(picker.calls[0][2], 3);
    // An open picker keeps the flag as it is.
    role.ThirdRebirthFlag = 0;
    picker.present = true;
    learn({{2202, 138}, {3827, 270}, {5500, 342}});
    EXPECT_EQ(choose(), "");
    EXPECT_EQ(role.ThirdRebirthFlag, 0);
    EXPECT_EQ(picker.calls.size(), 2u);
    NpcWindows().Unregister("Tzv_FaceOffForm");
    // Puts back the value the test began with, since this status is not one of the fixture's own
    // members.
    OwnStatus().ChannelOpened = 0;
}

TEST_F(ListOrgsGrowthTest, PracticeDummySendsTheActionForItsLevel) {
    // Fixes the random sequence for the run; the comparison below still covers only the first 15
    // bytes.
    ScopedRandom random(7);
    form.PurposeValue = 5;
    ChoosePracticeDummy(2);
    questions.last(true, 13);
    const std::vector<ByteString> sent = capture.Drain();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_GE(sent[0].size(), 19u);
    EXPECT_EQ(static_cast<uint8_t>(sent[0][0]), 48);
    // Target 0, the option bytes 1, 1, 0, 3, 0, 0, then 12020 + line.
    EXPECT_EQ(sent[0].substr(1, 14), OgB({0, 0, 0, 0, 1, 1, 0, 3, 0, 0, 0xF6, 0x2E, 0, 0}));
    // Using the dummy clears the stored item place, which was 5.
    EXPECT_EQ(form.PurposeValue, 0);
}

TEST_F(ListOrgsGrowthTest, PillConversionSkipsTheCarriedPills) {
    struct Case {
        std::vector<uint16_t> carried;
        int32_t line;
        int sentNumber;  // 0: nothing
    };
    const Case cases[] = {
        {{37311}, 3, 4}, {{37311}, 2, 2}, {{37311}, 4, 5}, {{}, 1, 1}, {{}, 5, 5}, {{37313}, 5, 0},
        // Two carried (1 and 3): the list shows 2, 4, 5.
        {{37309, 37311}, 1, 2}, {{37309, 37311}, 2, 4}, {{37309, 37311}, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.carried.size()) + " carried, line " + std::to_string(c.line));
        TRoleBag& bag = role.Bag(1);  // where items of an unknown kind are counted
        // The role lasts through the whole loop, so pills from the previous case have to be
        // removed first.
        bag = TRoleBag{};
        // These ids do not fit a signed 16-bit field: 37311 is stored as -28225. The bits are the
        // same, so a lookup has to treat both as one id.
        for (uint16_t id : c.carried) bag.Places[static_cast<std::size_t>(bag.Length++)].ItemId = static_cast<int16_t>(id);
        ChoosePillToConvert(c.line);
        const std::vector<ByteString> sent = capture.Drain();
        if (c.sentNumber == 0)
            EXPECT_TRUE(sent.empty());
        else
            EXPECT_EQ(sent, (std::vector<ByteString>{OgB({49, 175, 7, c.sentNumber})}));
    }
    // This choice sends its line unchanged and has 1 as its third byte, where the conversion has
    // 7.
    ChooseElementPill(2);
    EXPECT_EQ(capture.Drain(), (std::vector<ByteString>{OgB({49, 175, 1, 2})}));
}

}  // namespace
}  // namespace qc::test
