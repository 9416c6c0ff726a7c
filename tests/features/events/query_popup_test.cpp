// The query and choice pop-up: the task question's time and answers, the tournament
// menu and its information kinds from the server, the coin exchange, the ways into a
// besieged headquarters, and the edition prompt that may outlive the pop-up.
#include <gtest/gtest.h>

#include "core/event_rule_links.h"
#include "core/siege_entry_link.h"
#include "features/events/event_fixture.h"
#include "features/events/events_module.h"
#include "features/events/query_popup.h"
#include "windows/qo_textinputform.h"

namespace qc::test {
namespace {

class QueryPopupTest : public EventTest {
protected:
    ~QueryPopupTest() override {
        if (QueryPopup() != nullptr) QueryPopup()->Close();
    }
    void Click(int n) {
        Tuvo_Pop_5& p = *QueryPopup();
        p.MouseDown(0, p.Left + 20, p.Top + 42 + 25 * (n - 1) + 2);
    }
    void Frame() {
        Tqo_MenuHandler handler;
        QueryPopup()->Draw(handler);
    }
    Tqo_TextInputForm prompt;
    ScopedGlobal<Tqo_TextInputForm*> promptGlobal{TextInputForm(), &prompt};
};

TEST_F(QueryPopupTest, TaskQuestionCountsFromTheTalkAndGivesUpOnceAtTheLimit) {
    At(100000);
    OpenQueryPopup(2, 22).StartTick = 70000;  // the talk began 30 s ago
    Frame();
    EXPECT_EQ(QueryPopup()->SecondsLeft, 150);
    At(249999);
    Frame();
    EXPECT_EQ(QueryPopup()->SecondsLeft, 1);
    EXPECT_TRUE(Sent().empty());
    At(250000);
    Frame();
    EXPECT_EQ(Sent(), (std::vector<ByteString>{EvB(155) + EvB(28) + EvB(2) + EvB(7)}));
    EXPECT_EQ(QueryPopup(), nullptr);

    // Line 1 continues with the kind's task number; kinds 22 and 23 share theirs.
    for (int kind : {22, 23}) {
        capture.Clear();
        OpenQueryPopup(2, static_cast<uint8_t>(kind)).StartTick = 250000;
        Click(1);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0], EvB(155) + EvB(28) + EvB(1) + EvB(7));
        EXPECT_EQ(sent[1].substr(0, 11), EvB(48) + EvI32(0) + EvB(1) + EvB(1) + EvB(0) + EvB(14) + EvB(0) + EvB(0));
        EXPECT_EQ(sent[1].substr(11, 4), EvI32(1713300));
        EXPECT_EQ(QueryPopup(), nullptr);
    }
    EXPECT_EQ(Tuvo_Pop_5::TaskGroup(3), 1);
    EXPECT_EQ(Tuvo_Pop_5::TaskGroup(10), 4);
    EXPECT_EQ(Tuvo_Pop_5::TaskGroup(16), 0);
    EXPECT_EQ(Tuvo_Pop_5::TaskTarget(29), 1740100);
}

TEST_F(QueryPopupTest, MenusSendTheirLinesMessage) {
    struct Case {
        uint8_t kind, lines;
        int n;
        ByteString sent;
        bool closes;
    };
    const Case cases[] = {
        {255, 5, 1, EvB(49) + EvB(43) + EvB(100), true},
        {255, 5, 2, EvB(49) + EvB(43) + EvB(0), true},
        {255, 5, 4, EvB(49) + EvB(90) + EvB(2), true},
        {255, 5, 5, EvB(49) + EvB(90) + EvB(3) + EvI16(0), true},
        {0, 3, 2, EvB(155) + EvB(4) + EvI16(0) + EvB(2), true},
        {2, 3, 3, EvB(155) + EvB(5) + EvB(3), true},
        {251, 2, 1, EvB(49) + EvB(67), false},
        {251, 2, 2, ByteString(), true},
    };
    for (const Case& c : cases) {
        capture.Clear();
        OpenQueryPopup(c.lines, c.kind);
        Click(c.n);
        if (c.sent.empty()) EXPECT_TRUE(Sent().empty()) << int(c.kind);
        else EXPECT_EQ(Sent(), (std::vector<ByteString>{c.sent})) << int(c.kind) << " line " << c.n;
        EXPECT_EQ(QueryPopup() == nullptr, c.closes) << int(c.kind) << " line " << c.n;
        if (QueryPopup() != nullptr) QueryPopup()->Close();
    }
    EXPECT_EQ(role.TournamentDivision, 2);
    // A click beside every line does nothing.
    capture.Clear();
    Tuvo_Pop_5& p = OpenQueryPopup(5, 255);
    p.MouseDown(0, p.Left + 5, p.Top + 5);
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(QueryPopup(), nullptr);
}

TEST_F(QueryPopupTest, WarEntryChoosesTheWayAndStaysOpen) {
    struct Entered : SiegeEntryLinks {
        std::vector<std::pair<int32_t, int>> calls;
        void EnterWithChoice(int32_t map, uint8_t choice) override { calls.push_back({map, choice}); }
    } entered;
    ScopedLinks<SiegeEntryLinks> scope(SiegeEntrySlot(), entered);
    InstallEventRuleLinks();
    struct Case {
        uint8_t kind, lines;
        int n;
        int choice;  // 0: nothing entered
        bool state;  // one of the own state words set
    };
    const Case cases[] = {
        {11, 3, 3, 3, false}, {12, 2, 2, 2, false}, {13, 2, 2, 3, false},  // kind 13's line 2 is the cart
        {13, 2, 1, 1, true},                                               // directly: the state does not matter
        {11, 3, 2, 0, true},  {13, 2, 2, 0, true},                         // a vehicle in a state: refused
    };
    for (const Case& c : cases) {
        entered.calls.clear();
        log.notes.clear();
        role.StatusSlots[27] = c.state ? 1 : 0;
        EventRuleSlot().Get().OpenSiegeEntryQuery(9607, c.kind, c.lines);
        ASSERT_NE(QueryPopup(), nullptr);
        EXPECT_EQ(QueryPopup()->Kind, c.kind);
        Click(c.n);
        if (c.choice != 0) {
            EXPECT_EQ(entered.calls, (std::vector<std::pair<int32_t, int>>{{9607, c.choice}})) << int(c.kind) << " " << c.n;
            EXPECT_TRUE(log.notes.empty());
        } else {
            EXPECT_TRUE(entered.calls.empty()) << int(c.kind) << " " << c.n;
            EXPECT_EQ(log.notes, (std::vector<ByteString>{"状态中无法使用"}));
        }
        EXPECT_NE(QueryPopup(), nullptr);  // the way in keeps the question open
    }
    EventRuleSlot().Set(nullptr);
}

TEST_F(QueryPopupTest, TournamentInformationFromTheServer) {
    // 3 with no strings: the two headings only.
    Send(50, EvB(86) + EvB(3) + EvI16(7) + EvI16(5));
    ASSERT_NE(QueryPopup(), nullptr);
    EXPECT_EQ(QueryPopup()->Kind, 254);
    EXPECT_TRUE(QueryPopup()->Large);
    EXPECT_EQ(QueryPopup()->Lines, (std::vector<ByteString>{"比赛已举办 7 届", " 第 5 届 比赛成绩"}));
    Send(50, EvB(86) + EvB(3) + EvI16(7) + EvI16(5) + EvB(3) + "Ann");
    EXPECT_EQ(QueryPopup()->Lines.back(), "   1 Ann");
    Send(50, EvB(86) + EvB(2) + EvB(3) + "Ann" + EvB(3) + "Bob");
    EXPECT_EQ(QueryPopup()->Kind, 253);
    EXPECT_EQ(QueryPopup()->Lines, (std::vector<ByteString>{"Ann", "Bob"}));
    // 2026-12-18 12:30:05 as days since 1899-12-30.
    double moment = 46374.0 + (12 * 3600 + 30 * 60 + 5) / 86400.0;
    uint64_t bits = 0;
    std::memcpy(&bits, &moment, sizeof bits);
    ByteString date;
    for (int i = 0; i < 8; ++i) date.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    Send(50, EvB(86) + EvB(1) + date + "Bob");
    EXPECT_EQ(QueryPopup()->MatchTime, "2026/12/18 , 12:30:05");
    EXPECT_EQ(QueryPopup()->Lines, (std::vector<ByteString>{"Bob"}));
    // A large pop-up stays large under a small kind.
    OpenQueryPopup(2, 251);
    EXPECT_TRUE(QueryPopup()->Large);
}

TEST_F(QueryPopupTest, TheEditionPromptAnswersWhateverPopupExists) {
    Send(50, EvB(86) + EvB(3) + EvI16(7) + EvI16(5));
    Tuvo_Pop_5& p = *QueryPopup();
    p.MouseDown(0, p.Left + 62, p.Top + 85);
    EXPECT_EQ(p.Shown, 0);
    prompt.TextEditor->SetText("4");
    prompt.Ok();
    EXPECT_EQ(p.Shown, 1);
    EXPECT_EQ(Sent().back(), EvB(49) + EvB(90) + EvB(3) + EvI16(4));
    // The pop-up closed while the prompt was open: the answer finds nothing and sends nothing.
    capture.Clear();
    p.MouseDown(0, p.Left + 62, p.Top + 85);
    QueryPopup()->Close();
    prompt.TextEditor->SetText("4");
    prompt.Ok();
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace qc::test
