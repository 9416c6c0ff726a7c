// The system-button bar's press rules (special scenes, the war maps, the quiz event, the
// shark race, merchants), the system menu's entries after their pressed look, the online
// time text and the bar's stored slide state.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/game_set.h"
#include "base/game_tick.h"
#include "inventory_fixture.h"
#include "windows/qo_noteform.h"
#include "windows/qo_sysbutton.h"
#include "windows/qo_sysform.h"

namespace qc::test {
namespace {

// The two flags are read at the time of the press, so a test can switch them between presses
// without installing the service again.
class QuizGames final : public SmallGameService {
public:
    bool QuizWindowExists() override { return quizWindow; }
    bool SharkRaceMenuShown() override { return sharkMenu; }
    bool quizWindow = false;
    bool sharkMenu = false;
};

// Shows nothing and keeps the answer callback, so the test plays the player by calling it. The tag
// starts at -1 to tell "never asked" from the real tag 0.
class ExitQuestion final : public QuestionService {
public:
    bool AskOkCancel(int32_t tag, const ByteString& text, Answer onAnswer, int32_t, int32_t) override {
        asked = text;
        askedTag = tag;
        answer = std::move(onAnswer);
        return true;
    }
    ByteString asked;
    int32_t askedTag = -1;
    Answer answer;
};

class SysMenuTest : public InventoryFixture {
protected:
    SysMenuTest() {
        context_.smallGames.Set(&games_);
        context_.questions.Set(&questions_);
        screen_.handler_.AddForm(&menu_);
    }
    // The handler holds a plain pointer to the menu, which is a member here, so it has to be taken
    // out before the members are destroyed.
    ~SysMenuTest() override { screen_.handler_.RemoveForm(&menu_); }

    // Presses entry `tag` and lets its pressed look end.
    void RunEntry(int32_t tag) {
        // A press only starts the pressed look. The entry acts in the first Paint after more than
        // 250 ms, so without the wait or without the Paint nothing would happen.
        Tqo_DoCloseButton* entry = menu_.Entries[static_cast<size_t>(tag)];
        entry->MouseDown(0, 0, 0);
        Advance(251);
        entry->Paint();
    }
    // Gives an empty text when there is no note, which is how the table below writes a silent
    // refusal.
    ByteString LastNote() const { return log_.notes.empty() ? ByteString() : log_.notes.back().first; }

    QuizGames games_;
    ExitQuestion questions_;
    Tqo_GameSet set_;
    ScopedGlobal<Tqo_GameSet*> setGlobal_{GameSet(), &set_};
    Tqo_SysForm menu_;
    ScopedGlobal<Tqo_SysForm*> menuGlobal_{SysForm(), &menu_};
};

TEST_F(SysMenuTest, BarPressRulesRefuseOrOpenTheMenu) {
    const ByteString quiz = "「智力大挑战活动尚未结束」";
    const ByteString special = "特殊场景不能使用此指令";
    // The quiz mark and the quiz window each refuse on their own. An empty note together with a
    // closed menu means that the press is swallowed in silence, as on the war maps and during the
    // shark race.
    struct Case {
        int32_t map, tag;
        bool quizMark, quizWindow, sharkMenu;
        int32_t figure;
        ByteString note;
        bool menuShown;
    } cases[] = {
        {1741, 0, false, false, false, 1, special, false},
        {1743, 3, false, false, false, 1, special, false},
        {6457, 2, false, false, false, 1, special, false},
        {1741, 4, false, false, false, 1, "", true},  // the menu and the slide pass
        {17004, 4, false, false, false, 1, "", false},
        {17050, 4, false, false, false, 1, "", false},
        {1000, 2, true, false, false, 1, quiz, false},
        {1000, 0, false, true, false, 1, quiz, false},
        {1000, 4, true, false, false, 1, "", true},  // outside the quiz maps the menu opens
        {1300, 4, true, false, false, 1, quiz, false},
        {8100, 5, true, false, false, 1, quiz, false},
        {1000, 1, false, false, true, 1, "", false},  // the shark race: silence
        {1000, 0, false, false, false, 140, "商人,不能使用此指令", false},
        {1000, 0, false, false, false, 18, "商人,不能使用此指令", false},
        {1000, 4, false, false, false, 140, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.map) + " tag " + std::to_string(c.tag));
        // Notes, menu and focus outlive a row, so they are reset here; the button is new for each
        // row.
        log_.notes.clear();
        menu_.SetVisible(false);
        screen_.handler_.SetFocus(nullptr);  // the press of a button takes the focus first
        scene_.map = c.map;
        role_.QuizEventMark = c.quizMark ? 1 : 0;
        games_.quizWindow = c.quizWindow;
        games_.sharkMenu = c.sharkMenu;
        own_.hud.baseFigure = c.figure;
        Tqo_SysButton button(c.tag);
        button.MouseDown(0, 0, 0);
        // A refused press still takes the pressed picture 2, with or without a note. Frame 0 is
        // expected only for the slide button when its press gives no note.
        EXPECT_EQ(button.Frame, c.tag == Tqo_SysButton::kSlideTag && c.note.empty() ? 0 : 2);
        EXPECT_EQ(LastNote(), c.note);
        EXPECT_LE(log_.notes.size(), 1u);
        EXPECT_EQ(menu_.Visible, c.menuShown);
    }
}

// One unit is 75 seconds, and part of a minute is dropped: 47 units are 3525 s, or 58 minutes 45
// seconds, shown as 58. 1000 units are 75000 s, which is 20 hours 50 minutes.
TEST_F(SysMenuTest, OnlineTimeCountsSeventyFiveSecondUnits) {
    struct Case {
        int32_t counter;
        ByteString text;
    } cases[] = {{48, "累计上线时间：1小时0分"}, {47, "累计上线时间：0小时58分"}, {0, "累计上线时间：0小时0分"},
                 {1000, "累计上线时间：20小时50分"}};
    for (const Case& c : cases) EXPECT_EQ(OnlineTimeText(c.counter), c.text) << c.counter;
}

TEST_F(SysMenuTest, EntriesActWhenTheirPressedLookEnds) {
    Tqo_NoteForm note;
    ScopedGlobal<Tqo_NoteForm*> noteGlobal{NoteForm(), &note};
    // Both start off and the history holds one line, so that the effects of switching the chat on
    // and of clearing it can be seen.
    note.WindowView = false;
    note.HistoryShown = false;
    note.History.push_back("line");

    // The screen-chat switch starts off: the first use turns it on.
    menu_.Entries[8]->MouseDown(0, 0, 0);
    Advance(100);
    menu_.Entries[8]->Paint();
    EXPECT_TRUE(log_.notes.empty()) << "nothing before the pressed look ends";
    // 251 ms since the press in all, just past the end of the pressed look.
    Advance(151);
    menu_.Entries[8]->Paint();
    EXPECT_EQ(LastNote(), "荧幕对话打开");
    EXPECT_EQ(set_.ScreenChatOn, 1);
    EXPECT_TRUE(note.WindowView);
    EXPECT_TRUE(note.HistoryShown);
    RunEntry(8);
    EXPECT_EQ(LastNote(), "荧幕对话关闭");
    EXPECT_FALSE(note.WindowView);
    EXPECT_FALSE(note.HistoryShown);

    RunEntry(6);
    EXPECT_EQ(LastNote(), "荧幕对话清除");
    EXPECT_TRUE(note.History.empty());

    // Options[0] is the sound switch. It is set by hand so that the first use must turn it off and
    // the second on again.
    set_.Options[0] = 1;
    RunEntry(5);
    EXPECT_EQ(LastNote(), "音效关闭");
    EXPECT_EQ(set_.Options[0], 0);
    RunEntry(5);
    EXPECT_EQ(LastNote(), "音效打开");

    RunEntry(3);
    EXPECT_EQ(LastNote(), "音乐打开");
    EXPECT_TRUE(set_.MusicOn);

    // The prison check reads the own character's map, whereas the bar's press rules above follow
    // scene_.map; a test has to set the one that its code reads.
    own_.mapId = Tqo_SysForm::kPrisonMap;
    RunEntry(1);
    EXPECT_EQ(LastNote(), "狱中不能使用任何指令");
}

TEST_F(SysMenuTest, LeavingAsksFirstAndCancelChangesNothing) {
    menu_.SetVisible(true);
    RunEntry(9);
    EXPECT_EQ(questions_.asked, "确定要离开游戏？");
    EXPECT_EQ(questions_.askedTag, 0);
    // Stops the test here if no question came, since the callback is called two lines below.
    ASSERT_TRUE(questions_.answer);
    const size_t notes = log_.notes.size();
    questions_.answer(false, 0);
    EXPECT_EQ(log_.notes.size(), notes);
}

// On the war maps the bar is neither drawn nor moved (its slide resumes off them); the
// presses there are in the table above.
TEST_F(SysMenuTest, OnTheWarMapsTheBarIsNotDrawnAndKeepsItsPlace) {
    // The first and last war maps and their neighbours just outside, so that a range off by one at
    // either end fails.
    for (const int32_t map : {17011, 17090, 17010, 17091}) {
        SCOPED_TRACE(map);
        const bool war = map >= 17011 && map <= 17090;
        own_.mapId = map;
        Tqo_SysButton button(0);
        button.SlideOut = 1;
        button.SlideStart = TickNow();
        // At 0.08 pixels per ms, 100 ms would move the bar 8 pixels, so an offset still at 0 shows
        // that Draw skipped the step.
        Advance(100);
        button.Draw(screen_.handler_);
        if (war) EXPECT_EQ(button.SlideOffset, 0);
        else EXPECT_LT(button.SlideOffset, 0);
    }
}

// The bar only points at its buttons; the test owns them. Restoring a stored state sets the target
// and the start time, and the offset then follows frame by frame instead of jumping to the end.
TEST(SysButtonBarTest, StoredSlideStateIsReachedByAToggle) {
    SysButtonBar bar;
    EXPECT_FALSE(bar.SlideOut().has_value()) << "no bar, nothing to store";
    std::array<std::unique_ptr<Tqo_SysButton>, 6> owned;
    std::array<Tqo_SysButton*, 6> buttons{};
    for (size_t i = 0; i < owned.size(); ++i) {
        owned[i] = std::make_unique<Tqo_SysButton>(static_cast<int32_t>(i));
        buttons[i] = bar.Buttons[i] = owned[i].get();
    }
    // Stored as out of view: the bar slides up from the load.
    bar.RestoreSlide(1, 5000);
    for (const Tqo_SysButton* b : buttons) {
        EXPECT_EQ(b->SlideOut, 1);
        EXPECT_EQ(b->SlideStart, 5000u);
    }
    EXPECT_EQ(bar.SlideOut(), std::optional<uint8_t>(1));
    for (Tqo_SysButton* b : buttons) b->StepSlide(5020);
    // 20 ms after the start the step is 0.08 x 20 = 1.6 pixels, cut to 1.
    EXPECT_EQ(buttons[0]->SlideOffset, -1);
    EXPECT_EQ(buttons[5]->SlideOffset, -1);
    // Stored as in view: a bar in view stays.
    bar.RestoreSlide(0, 6000);
    EXPECT_EQ(bar.SlideOut(), std::optional<uint8_t>(0));
    buttons[1]->SlideOffset = 0;
    // 3000 ms would be worth 240 pixels, but a bar in view is already at the upper end of its
    // range and must not pass 0.
    buttons[1]->StepSlide(9000);
    EXPECT_EQ(buttons[1]->SlideOffset, 0);
}

}  // namespace
}  // namespace qc::test
