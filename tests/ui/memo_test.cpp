/*
 * Drives the text memos one byte or one key at a time and checks the stored lines, the caret and
 * the joined text. The first half covers TRud_Memo and Tzv_GeneralMemo, whose lines can carry
 * their end mark inside the string; the second covers TMav_Memo, whose lines hold bare text.
 * InputChar and KeyDown change the lines, and the tests read the result from public fields.
 * JoinedText shows lost or doubled bytes, since it leaves the line structure out.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ui/mav_memo.h"
#include "ui/qo_form.h"
#include "ui/rud_memo.h"
#include "widget_fixture.h"

namespace qc {
namespace {

class ScrollCountingForm : public Tqo_Form {
public:
    void ChildScrolled() override { ++scrolled; }
    int scrolled = 0;
};

class RudMemoTest : public test::WidgetTest {
protected:
    // These bounds give 24 bytes to a line and 4 visible rows; the texts and key counts of the
    // tests below are built on both numbers.
    TRud_Memo* MakeMemo() {
        auto* m = new TRud_Memo(&window_);
        m->SetBounds(0, 0, 200, 100);
        return m;
    }
    void TypeInto(TRud_Memo& m, const std::string& s) {
        for (char c : s) m.InputChar(static_cast<uint8_t>(c));
    }
    // Keys are Windows virtual key codes: 8 Backspace, 13 Enter, 36 Home, 37 Left, 38 Up, 40 Down.
    static void Press(TRud_Memo& m, uint16_t key) { m.KeyDown(key, 0); }

    ScrollCountingForm window_;
};

TEST_F(RudMemoTest, BoundsGiveCapacityAndRows) {
    TRud_Memo* m = MakeMemo();
    EXPECT_EQ(m->LineCapacity, 24);
    EXPECT_EQ(m->VisibleRows, 4);
    EXPECT_TRUE(m->WrapLines);
    EXPECT_EQ(m->TotalLength, 1);
    EXPECT_EQ(m->MaxTotal, 225);
}

TEST_F(RudMemoTest, SetTextCutsLinesOf24Or25Bytes) {
    const std::string a24(24, 'a');
    const struct {
        const char* name;
        std::string text;
        // The lines as stored. A piece cut off by SetText gets a blank appended, while the last
        // piece keeps the text's own end: 50 a's and a blank become 24 and a blank twice, then "aa
        // ". A two-byte character starting at byte 24 stays whole, so that line takes 25 bytes
        // before its blank.
        std::vector<std::string> lines;
    } cases[] = {
        {"fifty bytes and a blank", std::string(50, 'a') + " ", {a24 + " ", a24 + " ", "aa "}},
        {"twenty-three bytes and a blank", std::string(23, 'a') + " ", {std::string(23, 'a') + " "}},
        {"a two-byte character at byte 24", std::string(23, 'a') + "中bb ", {std::string(23, 'a') + "中 ", "bb "}},
        {"empty", "", {"\r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRud_Memo* m = MakeMemo();
        m->SetText(c.text);
        EXPECT_EQ(m->Lines, c.lines);
        EXPECT_EQ(m->CaretColumn, 0);
        EXPECT_EQ(m->CaretRow, 0);
        EXPECT_EQ(m->LineCount, static_cast<int32_t>(c.lines.size()));
        delete m;
    }
}

TEST_F(RudMemoTest, TypingPastTheLineEndWrapsWithTheCaretAfterTheByte) {
    TRud_Memo* m = MakeMemo();
    TypeInto(*m, std::string(24, 'a'));
    // 24 bytes and the line's mark. The 25th byte opens a second line with a mark of its own: 24 +
    // 1 + 1 + 1 = 27.
    EXPECT_EQ(m->TotalLength, 25);
    TypeInto(*m, "b");
    EXPECT_EQ(m->Lines, (std::vector<std::string>{std::string(24, 'a') + "\r", "b\r"}));
    EXPECT_EQ(m->TotalLength, 27);
    EXPECT_EQ(m->CaretRow, 1);
    EXPECT_EQ(m->CaretColumn, 1);
    EXPECT_EQ(m->CurrentLine, "b");
}

// Typing a two-byte character near the end of a full line so that the caret passes the
// cut: the new line holds the whole rest ("中b") and stays the current line, so the next
// edit writes nothing shorter back.
TEST_F(RudMemoTest, ACutInsideTheLineKeepsTheWholeRest) {
    TRud_Memo* m = MakeMemo();
    TypeInto(*m, std::string(23, 'a') + "b");
    Press(*m, 37);  // before the "b"
    // The line is full and the caret is at column 23, so the two new bytes make 26. The cut falls
    // before the character: 23 a's stay, and the caret lands at column 2 of the new row, behind
    // the character.
    TypeInto(*m, "中");
    const std::string typed = m->TypedChar;  // as stored (converted from Big5 off a GB locale)
    EXPECT_EQ(m->CaretRow, 1);
    EXPECT_EQ(m->CaretColumn, 2);
    EXPECT_EQ(m->CurrentLine, typed + "b");
    // Z goes between the character and "b". Had CurrentLine lost the "b" at the cut, writing it
    // back here would drop that byte.
    TypeInto(*m, "Z");
    EXPECT_EQ(m->JoinedText(), std::string(23, 'a') + typed + "Zb");
    EXPECT_EQ(m->CurrentLine + "\r", m->Lines[static_cast<std::size_t>(m->FirstLine + m->CaretRow)]);
}

TEST_F(RudMemoTest, TheTotalLimitStopsEnterAndTypingButNotBackspace) {
    TRud_Memo* m = MakeMemo();
    m->MaxTotal = 30;
    TypeInto(*m, std::string(24, 'a'));
    TypeInto(*m, "bbbb");  // 25 + 1 mark + 4
    EXPECT_EQ(m->TotalLength, 30);
    TypeInto(*m, "c");
    Press(*m, 13);
    EXPECT_EQ(m->TotalLength, 30);
    EXPECT_EQ(m->LineCount, 2);
    Press(*m, 8);
    EXPECT_EQ(m->TotalLength, 29);
    EXPECT_EQ(m->JoinedText(), std::string(24, 'a') + "bbb");
}

TEST_F(RudMemoTest, BackspaceAtColumnZeroEatsThePreviousLinesLastCharacter) {
    TRud_Memo* m = MakeMemo();
    TypeInto(*m, "ab中");
    Press(*m, 13);
    TypeInto(*m, "cd");
    // Home puts the caret at column 0 of "cd". Backspace there does not join the lines: it removes
    // the last character of the line above, both bytes at once, and moves the caret to that line's
    // end.
    Press(*m, 36);
    Press(*m, 8);
    EXPECT_EQ(m->Lines, (std::vector<std::string>{"ab\r", "cd\r"}));
    EXPECT_EQ(m->CaretRow, 0);
    EXPECT_EQ(m->CaretColumn, 2);
    EXPECT_EQ(m->CurrentLine, "ab");
    // At the very start nothing happens.
    Press(*m, 36);
    Press(*m, 8);
    EXPECT_EQ(m->JoinedText(), "abcd");
}

TEST_F(RudMemoTest, DownScrollsAtTheLastVisibleRowAndTellsTheWindow) {
    TRud_Memo* m = MakeMemo();
    for (int i = 0; i < 5; ++i) {
        TypeInto(*m, std::string(1, static_cast<char>('a' + i)));
        // No Enter after the fifth letter: five lines on four rows need one scroll, and a sixth
        // would cause another.
        if (i < 4) Press(*m, 13);
    }
    EXPECT_EQ(m->FirstLine, 1);
    EXPECT_EQ(window_.scrolled, 1);
    const int before = window_.scrolled;
    Press(*m, 40);  // on the last line: nothing
    EXPECT_EQ(window_.scrolled, before);
    for (int i = 0; i < 4; ++i) Press(*m, 38);
    EXPECT_EQ(m->FirstLine, 0);
    EXPECT_EQ(m->CurrentLine, "a");
    for (int i = 0; i < 4; ++i) Press(*m, 40);
    EXPECT_EQ(m->FirstLine, 1);
    EXPECT_EQ(m->CaretRow, 3);
    EXPECT_EQ(m->CurrentLine, "e");
}

TEST_F(RudMemoTest, ReadOnlyBlocksEditing) {
    TRud_Memo* m = MakeMemo();
    TypeInto(*m, "ab");
    m->ReadOnly = true;
    TypeInto(*m, "c");
    Press(*m, 8);
    Press(*m, 13);
    EXPECT_EQ(m->JoinedText(), "ab");
}

// Whatever is typed (bytes and two-byte characters at any caret position), the lines
// joined hold exactly the text: never more, never less.
TEST_F(RudMemoTest, TypedTextIsNeverLost) {
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        TRud_Memo* m = MakeMemo();
        m->MaxTotal = 100000;
        std::string expected;
        for (int i = 0; i < 120; ++i) {
            const int action = static_cast<int>(rng() % 10);
            if (action == 0) {
                Press(*m, 37);
            } else if (action == 1) {
                Press(*m, 36);
            } else {
                const char c = static_cast<char>('a' + rng() % 26);
                // Where the caret is in the joined text: the lines before it plus its column.
                std::size_t at = 0;
                // Each line's mark is taken off because the joined text has none: behind one line
                // of 24 letters, column 3 is offset 24 + 3 = 27.
                for (int32_t l = 0; l < m->FirstLine + m->CaretRow; ++l) at += m->Lines[static_cast<std::size_t>(l)].size() - 1;
                at += static_cast<std::size_t>(m->CaretColumn);
                // Must come before InputChar, which moves the caret and may wrap the line the
                // offset was taken from.
                expected.insert(at, 1, c);
                m->InputChar(static_cast<uint8_t>(c));
            }
            ASSERT_EQ(m->JoinedText(), expected) << "round " << round << " step " << i;
        }
        delete m;
    }
}

TEST_F(RudMemoTest, GeneralMemoCutsAtItsLineBreaks) {
    auto* m = new Tzv_GeneralMemo(&window_);
    m->SetBounds(0, 0, 200, 100);
    m->SetText("ab\rcd\rtail");
    EXPECT_EQ(m->Lines, (std::vector<std::string>{"ab\r", "cd\r", "tail"}));
    m->SetText(std::string(30, 'x') + "\r");
    EXPECT_EQ(m->Lines, (std::vector<std::string>{std::string(25, 'x'), std::string(5, 'x') + "\r"}));
    m->MoveCaretToLineEnd();
    // The end column is the line's size less one, 25 - 1, even though this line ends in text and
    // not in a mark.
    EXPECT_EQ(m->CaretColumn, 24);
}

TEST_F(RudMemoTest, FocusedCaretBlinksAndAnUnfocusedOneStays) {
    window_.SetBounds(0, 0, 200, 150);
    TRud_Memo* m = MakeMemo();
    Show(window_);
    const platform::Rect caret{4, 7, 5, 8 + 18};
    m->Focused = false;
    for (int i = 0; i < 3; ++i) {
        surface_.Fill(test::kSurfaceBg);
        Advance(260);
        m->Paint();
        EXPECT_GT(CountColour(caret, test::kWhite), 0);
    }
    m->Focused = true;
    std::vector<bool> shown;
    for (int i = 0; i < 4; ++i) {
        surface_.Fill(test::kSurfaceBg);
        Advance(260);
        m->Paint();
        shown.push_back(CountColour(caret, test::kWhite) > 0);
    }
    // The blink phase at the first paint is not fixed here, so the paints are compared with each
    // other: 260 ms apart they alternate.
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]);
    handler_.RemoveForm(&window_);
}

class MavMemoTest : public test::WidgetTest {
protected:
    TMav_Memo* MakeMemo(int32_t width = 400) {
        auto* m = new TMav_Memo(&window_);
        m->SetBounds(0, 0, width, 100);  // rows of 17: LastRow 4
        return m;
    }
    void TypeInto(TMav_Memo& m, const std::string& s) {
        for (char c : s) m.InputChar(static_cast<uint8_t>(c));
    }
    static void Press(TMav_Memo& m, uint16_t key) { m.KeyDown(key, 0); }
    Tqo_Form window_;
};

TEST_F(MavMemoTest, TheTwentyNinthByteSplitsTheLineAndFiresEnter) {
    TMav_Memo* m = MakeMemo();
    EXPECT_EQ(m->LastRow, 4);
    // A byte takes 8 pixels: 400 / 8 = 50 here, and a width of 80 gives 10.
    EXPECT_EQ(m->MaxLength, 50);
    int enters = 0;
    m->OnEnter = [&](uint16_t& key, uint32_t) {
        EXPECT_EQ(key, 13);
        ++enters;
    };
    TypeInto(*m, std::string(28, 'a'));
    EXPECT_EQ(enters, 0);
    // The 29th byte is still stored in the first line. Then an empty line is opened, the caret
    // moves there, and OnEnter gets key 13 as for a pressed Enter.
    TypeInto(*m, "b");
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(m->Lines, (std::vector<std::string>{std::string(28, 'a') + "b", ""}));
    EXPECT_EQ(m->LineIndex, 1);
    EXPECT_EQ(m->CaretColumn, 0);
}

TEST_F(MavMemoTest, TheLastAllowedLineStopsAtByte28) {
    TMav_Memo* m = MakeMemo();
    m->Lines = {"1", "2", "3", ""};
    m->LineIndex = 3;
    // Lines and LineIndex were set directly, so SetText brings the text being edited in step with
    // the chosen line.
    m->SetText("");
    // With LastRow 4 the fourth line has no successor to split into: 28 of the 40 bytes stay and
    // 12 are dropped.
    TypeInto(*m, std::string(40, 'c'));
    EXPECT_EQ(m->Lines[3], std::string(28, 'c'));
}

TEST_F(MavMemoTest, WidthLimitAndItsSwitch) {
    TMav_Memo* m = MakeMemo(80);  // MaxLength 10
    m->Lines = {"", "", "", ""};
    TypeInto(*m, std::string(15, 'x'));
    EXPECT_EQ(m->Lines[0].size(), 10u);
    m->SetMaxLength(-1);
    EXPECT_TRUE(m->LimitOn);
    m->SetMaxLength(0);
    EXPECT_FALSE(m->LimitOn);
    TypeInto(*m, "yy");
    EXPECT_EQ(m->Lines[0].size(), 12u);
}

// A piece is what a walk below byte 30 covers: 29 single bytes, or 30 when a two-byte
// character starts at byte 29.
TEST_F(MavMemoTest, ReflowCutsPiecesOf29Or30Bytes) {
    TMav_Memo* m = MakeMemo();
    m->Lines = {std::string(28, 'a') + "中" + "b", std::string(40, 'c')};
    // -1 reflows the whole list as one text: 31 + 40 bytes give a piece of 30, then "b" with 28
    // c's, then the other 12.
    m->Reflow(-1);
    EXPECT_EQ(m->Lines, (std::vector<std::string>{std::string(28, 'a') + "中", "b" + std::string(28, 'c'),
                                                  std::string(12, 'c')}));
    m->Lines = {std::string(27, 'a') + "中" + "b", std::string(30, 'c')};
    m->Reflow(-1);
    EXPECT_EQ(m->Lines[0].size(), 29u);
    EXPECT_EQ(m->Lines[1].size(), 29u);
    EXPECT_EQ(m->Lines[2], "cc");
}

// Two joined lines that need two cuts keep every piece.
TEST_F(MavMemoTest, ReflowOfTwoLinesKeepsEveryPiece) {
    TMav_Memo* m = MakeMemo();
    const std::string first = std::string(27, 'a') + "中" + "x";
    const std::string second(30, 'b');
    m->Lines = {"top", first, second, "end"};
    // An index reflows that line joined with the next. 30 + 30 bytes become 29 + 29 + 2, so "end"
    // moves from index 3 to 4.
    m->Reflow(1);
    EXPECT_EQ(m->Lines, (std::vector<std::string>{"top", std::string(27, 'a') + "中", "x" + std::string(28, 'b'), "bb",
                                                  "end"}));
    // Rest rules: a short join becomes one line; a blank join leaves no line.
    m->Lines = {"ab", "cd", "z"};
    m->Reflow(0);
    EXPECT_EQ(m->Lines, (std::vector<std::string>{"abcd", "z"}));
    m->Lines = {" ", "  ", "z"};
    m->Reflow(0);
    EXPECT_EQ(m->Lines, (std::vector<std::string>{"z"}));
}

TEST_F(MavMemoTest, BackspaceAtColumnZeroJoinsOnlyWithAShortPreviousLine) {
    TMav_Memo* m = MakeMemo();
    m->Lines = {"abc", "de"};
    m->LineIndex = 1;
    m->SetText("de");
    Press(*m, 36);
    Press(*m, 8);
    EXPECT_EQ(m->Lines, (std::vector<std::string>{"abcde"}));
    EXPECT_EQ(m->LineIndex, 0);
    EXPECT_EQ(m->CaretColumn, 3);
    m->Lines = {std::string(30, 'f'), "g"};
    m->LineIndex = 1;
    m->SetText("g");
    Press(*m, 36);
    Press(*m, 8);
    EXPECT_EQ(m->Lines.size(), 2u);
    EXPECT_EQ(m->LineIndex, 1);
}

TEST_F(MavMemoTest, EnterAtColumnZeroOpensAnEmptyLineBelow) {
    TMav_Memo* m = MakeMemo();
    TypeInto(*m, "abc");
    Press(*m, 36);
    Press(*m, 13);
    EXPECT_EQ(m->Lines, (std::vector<std::string>{"abc", ""}));
    EXPECT_EQ(m->LineIndex, 1);
    EXPECT_EQ(m->CurrentLine, "");
}

TEST_F(MavMemoTest, ReadOnlyBlocksTypingButNotKeys) {
    TMav_Memo* m = MakeMemo();
    TypeInto(*m, "abc");
    m->ReadOnly = true;
    TypeInto(*m, "d");
    EXPECT_EQ(m->Lines[0], "abc");
    // The flag stops InputChar, but Backspace and Enter still change the lines, unlike in
    // TRud_Memo.
    Press(*m, 8);
    EXPECT_EQ(m->Lines[0], "ab");
    Press(*m, 13);
    EXPECT_EQ(m->Lines.size(), 2u);
}

TEST_F(MavMemoTest, TypedTextIsNeverLost) {
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        TMav_Memo* m = MakeMemo();
        // Both limits are lifted: 150 letters at 29 to a line need 6 lines, while the LastRow of 4
        // would stop the typing in the fourth.
        m->SetMaxLength(0);
        m->LastRow = 1000;
        std::string expected;
        for (int i = 0; i < 150; ++i) {
            const char c = static_cast<char>('a' + rng() % 26);
            expected.push_back(c);
            m->InputChar(static_cast<uint8_t>(c));
            ASSERT_EQ(m->JoinedText(), expected) << "round " << round << " step " << i;
        }
        for (const std::string& l : m->Lines) EXPECT_LE(l.size(), 30u);
        delete m;
    }
}

}  // namespace
}  // namespace qc
