// The master's apprentice commands (accepting, warning letters, expelling, the plain list)
// and the picks and names that find a master: their refusals in order and the requests
// they send as exact bytes.
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "kungfu/teach_state.h"
#include "support/bytes.h"
#include "support/note_recorder.h"
#include "support/sent_capture.h"
#include "core/game_set.h"
#include "ui/menu_handler.h"
#include "ui/qo_cursor.h"
#include "windows/mav_form.h"
#include "windows/master_commands.h"
#include "windows/qo_commandform.h"
#include "world/followers.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// The own avatar's id, kept apart from the apprentices 71 and 72 and from the ids the tests give
// to other characters.
constexpr int32_t kMasterOwnId = 5000;

// Sets up a player of sect 12 with two apprentices, plus the cursor, menu handler, list pop-up and
// command panel that the master commands work on. Tests place a character under the mouse, run a
// pick or a command, and compare the notes and request bytes it produced.
class MasterPicksTest : public WorldTest {
protected:
    MasterPicksTest() {
        context.messageLog.Set(&notes_);
        MakeOwn(kMasterOwnId, 10, 400, 300);
        role_.SetFactionId(12);
        // The list is read through this callback at the time of the command, so a test changes
        // what the commands see by assigning apprentices_.
        MasterLinks().Apprentices = [this] { return apprentices_; };
    }
    // The callback holds a pointer to this fixture and has to be cleared before the fixture's
    // members are gone.
    ~MasterPicksTest() override { MasterLinks() = {}; }
    // A character standing under the screen point (400, 250) with a sect and a figure.
    Tqo_Man& Other(int32_t id, uint16_t sect, uint8_t figure = 1) {
        Tqo_Man& m = MakeMan(id, 10, 400, 300);
        Tqo_Player* p = players->GetPlayer(players->IndexOrAdd(id));
        p->FactionId = sect;
        p->BaseFigure = figure;
        handler_.MouseX = 400;
        handler_.MouseY = 250;
        return m;
    }
    // Hands over the notes and empties the recorder, so each check sees what was added since the
    // previous one.
    std::vector<ByteString> Notes() {
        std::vector<ByteString> n = notes_.notes;
        notes_.notes.clear();
        return n;
    }

    NoteRecorder notes_;
    SentCapture sent_;
    Tqo_Cursor cursor_;
    ScopedGlobal<Tqo_Cursor*> cursorScope_{GameCursor(), &cursor_};
    Tqo_MenuHandler handler_;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope_{MenuHandler(), &handler_};
    Tqo_Role role_;
    ScopedGlobal<Tqo_Role*> roleScope_{OwnRole(), &role_};
    TMav_Form form_;
    ScopedGlobal<TMav_Form*> formScope_{Mav_Form(), &form_};
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsScope_{GameSet(), &settings_};
    ScopedGlobal<TeachState> teach_{KFTeach(), TeachState{}};
    Tqo_FactionManager factions_;
    ScopedGlobal<Tqo_FactionManager*> factionsScope_{FactionManager(), &factions_};
    std::vector<ApprenticeName> apprentices_{{71, "Ann"}, {72, "Bob"}};
    // The panel's modes mark what a query's answer is for.
    Tqo_CommandForm panel_;
    ScopedGlobal<Tqo_CommandForm*> panelScope_{CommandForm(), &panel_};
};

TEST_F(MasterPicksTest, ApprenticeCommandsCheckTheSectTheFameAndTheList) {
    struct Case {
        int32_t line;
        uint16_t sect;
        int32_t fame;
        bool apprentices;
        ByteString note;  // empty: the list is shown
    };
    const Case cases[] = {
        {4, 0, 0, true, "你没有门派 无法使用此指令"},
        {5, 12, 0, false, "你没有徒弟 无法使用此指令"},
        {4, 12, 0, true, ""},
        {6, 0, 0, false, "你没有徒弟 无法使用此指令"},
        {6, 0, 0, true, ""},  // without a sect no fame is needed
        {6, 12, 1999, true, "名声低于2000不能开除徒弟"},
        {6, 12, 2000, true, ""},
        {7, 0, 0, true, ""},
    };
    // Kept aside because the loop overwrites apprentices_, and rows with apprentices need the full
    // list again.
    const std::vector<ApprenticeName> two = apprentices_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        role_.SetFactionId(c.sect);
        role_.Attr61 = c.fame;
        apprentices_ = c.apprentices ? two : std::vector<ApprenticeName>{};
        // Clears the title left by the previous row, so an empty title afterwards shows that the
        // refusal opened no list.
        form_.ResetPopup();
        ChooseMasterCommand(c.line);
        EXPECT_EQ(Notes(), c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note});
        EXPECT_EQ(form_.Title, c.note.empty() ? ByteString("徒弟名单") : ByteString());
    }
    // The plain look neither highlights nor chooses.
    EXPECT_FALSE(form_.HoverHighlight);
    EXPECT_FALSE(form_.OnChoose);
    EXPECT_TRUE(sent_.Drain().empty());

    role_.SetFactionId(12);
    role_.Attr61 = 2000;
    struct Choice {
        int32_t line;
        ByteString sent;
    };
    for (const Choice& c : {Choice{6, B({153, 9}) + I32(72)}, Choice{4, B({153, 10}) + "Bob"},
                            Choice{5, B({153, 11}) + "Bob"}}) {
        ChooseMasterCommand(c.line);
        ASSERT_TRUE(form_.OnChoose) << c.line;
        form_.OnChoose(2);
        EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{c.sent}) << c.line;
    }
}

TEST_F(MasterPicksTest, AcceptingAnApprenticeNeedsTheTeachingAndTheSwitch) {
    // The first call stops at the missing teaching data and the second, with that loaded, at the
    // switch in option 79. Reading both notes together also checks their order.
    ChooseMasterCommand(3);
    KFTeach().TeachDataLoaded = true;
    ChooseMasterCommand(3);
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"你已经达到师父的条件 但你还没有设定武功传授", "请先打开师徒关系开关"}));
    EXPECT_FALSE(cursor_.PickArmed);
    settings_.Options[79] = 1;
    ChooseMasterCommand(3);
    EXPECT_TRUE(cursor_.PickArmed);
    EXPECT_EQ(cursor_.CursorNumber, 6);

    struct Case {
        int32_t id;
        uint8_t figure;
        ByteString note;
        std::vector<ByteString> sent;
    };
    // Apprentice 71 is refused although his figure is acceptable. Figures 11 and 145 are both
    // turned away as merchants, while 19 passes and its id is sent.
    const Case cases[] = {
        {71, 1, "他已经是你的徒弟了", {}},
        {81, 11, "商人无法拜师", {}},
        {82, 145, "商人无法拜师", {}},
        {83, 19, "", {B({153, 8}) + I32(83)}},
    };
    for (const Case& c : cases) {
        Tqo_Man& m = Other(c.id, 12, c.figure);
        PickApprenticeToAccept();
        EXPECT_EQ(Notes(), c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note}) << c.id;
        EXPECT_EQ(sent_.Drain(), c.sent) << c.id;
        // Moves the character away from the mouse; otherwise the next row would have two
        // candidates under the same point.
        m.PlaceAt(1000, 1000, 4);
    }
    // Empty ground and the own avatar are no pick.
    handler_.MouseX = 10;
    // At x 10 nobody stands under the mouse. Back at x 400 the own avatar is the one left there,
    // since the others were moved off.
    PickApprenticeToAccept();
    handler_.MouseX = 400;
    PickApprenticeToAccept();
    EXPECT_TRUE(sent_.Drain().empty());
    EXPECT_TRUE(Notes().empty());
}

TEST_F(MasterPicksTest, FindingAMasterByPickOrNameAsksTheServer) {
    Other(90, 7);
    PickMasterToApply();
    EXPECT_EQ(Notes(), std::vector<ByteString>{"只能拜同门派的人为师"});
    // Sect 7 against the own sect 12 was refused above; with the own sect at 0 the same character
    // is accepted.
    role_.SetFactionId(0);  // no sect of one's own: any master
    PickMasterToApply();
    EXPECT_EQ(sent_.Drain(), std::vector<ByteString>{B({153, 7}) + I32(90)});

    // Starts from a leftover learning mark to show that a plain query clears it and sets its own,
    // since the panel uses these modes to tell what the answer is for.
    panel_.LearnFromMasterMode = 1;
    PickMasterToQuery();
    const std::vector<ByteString> query{B({153, 20}) + I32(90), B({153, 6}) + I32(90)};
    EXPECT_EQ(sent_.Drain(), query);
    EXPECT_EQ(QueriedMasterId(), 90);
    EXPECT_EQ(panel_.MasterQueryMode, 1) << "a plain query";
    EXPECT_EQ(panel_.LearnFromMasterMode, 0);
    players->GetPlayer(players->IndexOrAdd(90))->Name = "Ann";
    players->GetPlayer(players->IndexOrAdd(kMasterOwnId))->Name = "Me";
    // "Bob" is an apprentice's name, but no player in the manager carries it, so he counts as not
    // online. The own name is found and then refused.
    QueryMasterByName(true, "Bob");
    QueryMasterByName(true, "Me");
    EXPECT_EQ(Notes(), (std::vector<ByteString>{"此人目前不在线上", "不能查询自己"}));
    QueryMasterByName(true, "Ann");
    EXPECT_EQ(sent_.Drain(), query);
}

TEST_F(MasterPicksTest, LearningFromTheMasterNeedsTheSectTheMapAndNoGroup) {
    std::vector<bool> learning;
    // Each query sent marks the panel: learning from that master, not a plain query.
    const auto marked = [&] {
        // Notes whether a learning query left MasterQueryMode at 0, then puts both modes to the
        // opposite values, so the next query has to set them again to be recorded as true.
        if (panel_.LearnFromMasterMode != 0) learning.push_back(panel_.MasterQueryMode == 0);
        panel_.LearnFromMasterMode = 0;
        panel_.MasterQueryMode = 1;
    };
    // Brings the panel into the reset state before the first pick; whatever this call recorded is
    // dropped.
    marked();
    learning.clear();
    Other(90, 12);
    const std::vector<ByteString> query{B({153, 20}) + I32(90), B({153, 6}) + I32(90)};
    struct Case {
        uint16_t masterSect;
        uint8_t trainee;
        int32_t map;
        int16_t stunned;
        bool group;
        ByteString note;
        bool sends;
    };
    // Each refused row fails one condition and meets the others. Map ids from 3320 to 24999 are
    // accepted, with 3319 and 25000 just outside. Being in a group stops the pick without a note.
    const Case cases[] = {
        {7, 0, 3320, 0, false, "只能跟同门派的人学武消点", false},
        {12, 1, 3320, 0, false, "你是见习生只能跟师父学武消点", false},
        {12, 0, 3319, 0, false, "必须在家里面或各城镇内景才能向师父学武消点", false},
        {12, 0, 25000, 0, false, "必须在家里面或各城镇内景才能向师父学武消点", false},
        {12, 0, 3320, 3, false, "昏迷中......", false},
        {12, 0, 3320, 0, true, "", false},
        {12, 0, 3320, 0, false, "", true},
        {12, 0, 24999, 0, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        players->GetPlayer(players->IndexOrAdd(90))->FactionId = c.masterSect;
        factions_.Trainee = c.trainee;
        scene.mapId = c.map;
        role_.StatusSlots[9] = c.stunned;
        men->OwnAvatar()->Group = c.group ? std::make_shared<Tqo_Group>() : nullptr;
        PickMasterToLearnFrom();
        marked();
        EXPECT_EQ(Notes(), c.note.empty() ? std::vector<ByteString>{} : std::vector<ByteString>{c.note});
        EXPECT_EQ(sent_.Drain(), c.sends ? query : std::vector<ByteString>{});
    }
    // A trainee may learn from his own master.
    own.master = 90;
    // The last row left every other condition met, so the master link to 90 is what lets this
    // trainee through.
    factions_.Trainee = 1;
    PickMasterToLearnFrom();
    marked();
    EXPECT_EQ(sent_.Drain(), query);
    // Two accepted rows of the table and the trainee's own master make three queries, all marked
    // as learning.
    EXPECT_EQ(learning, (std::vector<bool>{true, true, true}));
}

}  // namespace
}  // namespace qc::test
