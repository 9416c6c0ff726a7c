#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/tables/item_table.h"
#include "platform/vk.h"
#include "text/locale_flag.h"
#include "ui/qo_editor.h"
#include "ui/qo_form.h"
#include "ui_fixture.h"

namespace qc {
namespace {

using namespace platform;

// The link marker of item id 700 (named "Ab", shown as "【Ab】", 6 bytes).
const ByteString kMarker("\0\xBC\x02\x01\x02\x03", 6);
const ByteString kLinkName = "【Ab】";
const ByteString kZhong = "中";  // two GBK bytes

class EditorTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        savedName_ = ItemTable()[3].Name;
        savedIndex_ = ItemIdIndex()[700];
        ItemTable()[3].Name.Set("Ab");
        ItemIdIndex()[700] = 3;
        window_.SetBounds(0, 0, 200, 150);
        editor_ = Make<Tqo_Editor>(200);
        handler_.AddForm(&window_);
        handler_.SetFormVisible(&window_, true);
        FocusEditor(editor_);
    }
    void TearDown() override {
        handler_.RemoveForm(&window_);
        ItemTable()[3].Name = savedName_;
        ItemIdIndex()[700] = savedIndex_;
        UiTest::TearDown();
    }
    template <typename T>
    T* Make(int32_t width, int32_t top = 10) {
        auto* e = new T(&window_);
        e->SetBounds(10, top, width, 20);
        e->SetVisible(true);
        return e;
    }
    // Focuses the editor with a click, as a player would.
    void FocusEditor(Tqo_Editor* e) { ClickAt(e->Left + 20, e->Top + 5); }
    // Keys through the menu handler, to the focused editor.
    void Press(uint16_t key, int times = 1) {
        for (int i = 0; i < times; ++i) Key(key);
    }
    static void PressOn(Tqo_Editor* e, uint16_t key) {
        uint16_t k = key;
        e->KeyDown(k, 0);
    }

    Tqo_Form window_;
    Tqo_Editor* editor_ = nullptr;
    ShortStr<64> savedName_;
    uint16_t savedIndex_ = 0;
};

TEST_F(EditorTest, TypingThroughTheMenuHandlerReachesTheFocusedEditorWhole) {
    handler_.SetFocus(nullptr);
    Type("AB");
    EXPECT_EQ(editor_->Text, "");  // not focused yet
    FocusEditor(editor_);
    EXPECT_EQ(handler_.Focused, editor_);
    handler_.KeyPress(static_cast<uint8_t>(kZhong[0]));
    EXPECT_TRUE(editor_->LeadPending);
    EXPECT_EQ(editor_->Text, "");  // half a character is never stored
    handler_.KeyPress(static_cast<uint8_t>(kZhong[1]));
    Type("A");
    EXPECT_EQ(editor_->Text, kZhong + "A");
    EXPECT_EQ(editor_->Caret, 3);
    Press(VK_BACK);
    Press(VK_BACK);
    EXPECT_EQ(editor_->Text, "");  // the two-byte character goes in one step
    // Control characters are no text; a typed 0 byte would forge a link marker.
    Type(ByteString("\x08\x09\x0D\x1B", 4));
    handler_.KeyPress(0);
    handler_.KeyPress(static_cast<uint8_t>(kZhong[0]));
    handler_.KeyPress(0);
    EXPECT_EQ(editor_->Text, "");
    EXPECT_FALSE(editor_->LeadPending);
}

TEST_F(EditorTest, MaxLengthDropsAWholeCharacter) {
    editor_->SetMaxLength(4);
    editor_->SetText("abc");
    editor_->InputChar(static_cast<uint8_t>(kZhong[0]));
    editor_->InputChar(static_cast<uint8_t>(kZhong[1]));
    EXPECT_EQ(editor_->Text, "abc");
    editor_->InputChar('d');
    editor_->InputChar('e');
    EXPECT_EQ(editor_->Text, "abcd");
}

TEST_F(EditorTest, InsertAndOverwrite) {
    editor_->SetText("abcd");
    Press(VK_HOME);
    Press(VK_RIGHT, 2);
    editor_->InputChar('X');
    EXPECT_EQ(editor_->Text, "abXcd");
    EXPECT_EQ(editor_->Caret, 3);

    struct Case {
        ByteString text;
        int rights;
        ByteString expected;
    };
    const Case cases[] = {
        {"abcd", 1, "aZcd"},                      // one single-byte character
        {"a" + kZhong + "b", 1, "aZb"},           // a whole two-byte character
        {"a" + kMarker + "b", 1, "aZb"},          // a whole link
        {"ab", 2, "abZ"},                         // at the end overwrite inserts
    };
    for (const Case& c : cases) {
        editor_->InsertMode = true;
        editor_->SetText(c.text);
        Press(VK_INSERT);
        Press(VK_HOME);
        Press(VK_RIGHT, c.rights);
        editor_->InputChar('Z');
        EXPECT_EQ(editor_->Text, c.expected);
        EXPECT_EQ(editor_->Shown(), c.expected);
        EXPECT_EQ(editor_->DisplayLength, static_cast<int32_t>(c.expected.size()));
    }
}

TEST_F(EditorTest, LinksAreShownByNameAndMoveAndDeleteAsOneUnit) {
    editor_->SetText("a" + kMarker + "b");
    EXPECT_TRUE(editor_->HasLinks);
    EXPECT_EQ(editor_->DisplayText, "a" + kLinkName + "b");
    EXPECT_EQ(editor_->Links[0].Pos, 1);
    EXPECT_EQ(editor_->DisplayLength, 8);
    EXPECT_EQ(editor_->RawLength, 8);

    Press(VK_HOME);
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    EXPECT_EQ(editor_->Caret, 7);
    EXPECT_EQ(editor_->RawCaret, 7);
    Press(VK_LEFT);
    EXPECT_EQ(editor_->Caret, 1);
    EXPECT_EQ(editor_->RawCaret, 1);
    Press(VK_DELETE);
    EXPECT_EQ(editor_->Text, "ab");
    EXPECT_EQ(editor_->DisplayLength, 2);

    editor_->SetText("a" + kMarker + "b");
    Press(VK_LEFT);  // before "b"
    Press(VK_BACK);  // removes the link right before the caret
    EXPECT_EQ(editor_->Text, "ab");
    EXPECT_EQ(editor_->Shown(), "ab");
    EXPECT_EQ(editor_->Caret, 1);
    EXPECT_TRUE(editor_->CanAddLink);

    // The link's name is drawn again in yellow over the text.
    FocusEditor(editor_);
    editor_->SetText("A" + kMarker);
    surface_.Fill(test::kSurfaceBg);
    Frame();
    EXPECT_GT(CountColour({14, 12, 22, 27}, test::kWhite), 0);   // "A" in the font colour
    EXPECT_GT(CountColour({38, 12, 46, 27}, test::kYellow), 0);  // the "A" of the link's name
    EXPECT_EQ(CountColour({38, 12, 46, 27}, test::kWhite), 0);
}

TEST_F(EditorTest, DamagedAndSurplusMarkersNeverBreakTheField) {
    // A marker cut short ends the rendering; more than five links keep the rest as is.
    ByteString six;
    for (int i = 0; i < 6; ++i) six += kMarker;
    for (const ByteString& text : {ByteString("ab\0\x01", 4), six, kMarker + ByteString(1, '\0')}) {
        editor_->SetText(text);
        EXPECT_LE(editor_->LinkCount, 5);
        for (uint16_t key : {VK_HOME, VK_RIGHT, VK_RIGHT, VK_DELETE, VK_END, VK_LEFT, VK_BACK, VK_BACK}) {
            uint16_t k = key;
            editor_->KeyDown(k, 0);
        }
        editor_->InputChar('x');
        Frame();
        EXPECT_EQ(editor_->RawLength, static_cast<int32_t>(editor_->Text.size()));
    }
    editor_->SetText(six);
    EXPECT_EQ(editor_->LinkCount, 5);
    EXPECT_FALSE(editor_->CanAddLink);
}

TEST_F(EditorTest, NumericFieldKeepsItsRangeAndRefusesDigitsPastInt32) {
    editor_->SetNumeric(1);
    editor_->MinValue = 1;
    editor_->MaxValue = 99;
    editor_->InputChar('0');
    EXPECT_EQ(editor_->Text, "1");
    editor_->InputChar('x');
    editor_->InputChar(static_cast<uint8_t>(kZhong[0]));
    EXPECT_EQ(editor_->Text, "1");
    EXPECT_FALSE(editor_->LeadPending);
    editor_->SetText("99");
    editor_->InputChar('9');
    EXPECT_EQ(editor_->Text, "99");

    editor_->MinValue = 0;
    editor_->MaxValue = 0;
    editor_->SetText("214748364");
    editor_->InputChar('7');
    EXPECT_EQ(editor_->Text, "2147483647");
    editor_->InputChar('0');
    EXPECT_EQ(editor_->Text, "2147483647");
    EXPECT_EQ(editor_->Caret, 10);
    editor_->SetText("214748364");
    editor_->InputChar('8');
    EXPECT_EQ(editor_->Text, "214748364");
}

TEST_F(EditorTest, SetTextShowsTheEndAndEscapeClearsEverything) {
    auto* narrow = Make<Tqo_Editor>(86, 40);  // (86 - 6) / 8 = 10 cells
    EXPECT_EQ(narrow->VisibleChars, 10);
    narrow->SetText("AAAAAAAAAAAAAAA");
    EXPECT_EQ(narrow->Caret, 15);
    EXPECT_EQ(narrow->ViewCaret, 10);
    Frame();
    // Ten cells of text from x 14: the last cell ends at 94.
    EXPECT_GT(CountColour({86, 42, 94, 57}, test::kWhite), 0);
    EXPECT_EQ(CountColour({94, 42, 110, 57}, test::kWhite), 0);
    PressOn(narrow, VK_HOME);
    EXPECT_EQ(narrow->ViewCaret, 0);
    uint16_t esc = VK_ESCAPE;
    narrow->SetText("A" + kMarker);
    narrow->KeyDown(esc, 0);
    EXPECT_EQ(narrow->Text, "");
    EXPECT_EQ(narrow->Caret, 0);
    EXPECT_EQ(narrow->LinkCount, 0);
    EXPECT_FALSE(narrow->HasLinks);
}

// A field that takes no input still gets its caret at the end of a text set into it: with
// the End key's move ignored there, the caret would stay past a shorter text, and once the
// field takes input again nothing before it could be deleted.
TEST_F(EditorTest, SetTextMovesTheCaretToTheEndOfAFieldThatTakesNoInput) {
    editor_->SetText("Sender");
    editor_->InputEnabled = false;
    editor_->SetText("");
    EXPECT_EQ(editor_->Caret, 0);
    EXPECT_EQ(editor_->RawCaret, 0);
    EXPECT_EQ(editor_->ViewCaret, 0);
    editor_->InputEnabled = true;
    editor_->InputChar('Q');
    EXPECT_EQ(editor_->Caret, 1);
    PressOn(editor_, VK_BACK);
    EXPECT_EQ(editor_->Text, "");
}

TEST_F(EditorTest, EventsForEnterTabAndPages) {
    std::string log;
    editor_->OnEnter = [&](uint16_t&, uint32_t) { log += "enter "; };
    editor_->OnTab = [&](uint16_t&, uint32_t) { log += "tab "; };
    editor_->OnPageUp = [&](uint16_t&, uint32_t) { log += "up "; };
    editor_->OnPageDown = [&](uint16_t&, uint32_t) { log += "down"; };
    FocusEditor(editor_);
    Press(VK_RETURN);
    Press(VK_TAB);
    Press(VK_PRIOR);
    Press(VK_NEXT);
    EXPECT_EQ(log, "enter tab up down");
    editor_->InputEnabled = false;
    Press(VK_RETURN);
    Type("A");
    EXPECT_EQ(log, "enter tab up down");
    EXPECT_EQ(editor_->Text, "");
    // A field that takes no input still puts its caret at the end of a new text.
    editor_->SetText("AAAA");
    editor_->SetText("A");
    EXPECT_EQ(editor_->Caret, 1);
    EXPECT_EQ(editor_->RawCaret, 1);
}

TEST_F(EditorTest, CaretBlinksOnlyWhileFocused) {
    handler_.SetFocus(nullptr);
    const platform::Rect caretCell{14, 12, 15, 27};
    Frame();
    Advance(300);
    Frame();
    EXPECT_EQ(CountColour(caretCell, test::kWhite), 0);
    FocusEditor(editor_);
    Advance(300);
    surface_.Fill(test::kSurfaceBg);
    Frame();
    const bool first = CountColour(caretCell, test::kWhite) == 15;
    Advance(300);
    surface_.Fill(test::kSurfaceBg);
    Frame();
    const bool second = CountColour(caretCell, test::kWhite) == 15;
    EXPECT_NE(first, second);
}

TEST_F(EditorTest, BigFiveInputIsConvertedOnANonSimplifiedLocale) {
    const char* old = std::getenv("LC_ALL");
    const std::string saved = old != nullptr ? old : "";
    setenv("LC_ALL", "zh_TW.UTF-8", 1);
    editor_->InputChar(0xA4);
    editor_->InputChar(0xA4);  // Big5 中
    if (old != nullptr)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    EXPECT_EQ(editor_->Text, kZhong);
}

TEST_F(EditorTest, RightAlignedFieldGrowsToTheLeft) {
    auto* right = Make<Tqo_Editor>(86, 40);
    right->SetAlignment(2);
    right->UpdateLayout();
    EXPECT_EQ(right->TextX, 10 + 86 - 0 - 2);
    right->InputChar('A');
    right->InputChar('A');
    EXPECT_EQ(right->Caret, 2);
    Frame();
    EXPECT_GT(CountColour({78, 42, 94, 57}, test::kWhite), 0);
    EXPECT_EQ(CountColour({10, 42, 78, 57}, test::kWhite), 0);
}

TEST_F(EditorTest, PasswordFieldPaintsMasksAndNeverItsText) {
    auto* plain = Make<Tqo_Editor>(100, 40);
    auto* secret = Make<Tqo_PasswdEditor>(100, 70);
    plain->SetText("AAA");
    secret->SetText("AAA");
    Frame();
    EXPECT_EQ(secret->MaskedText, "***");
    EXPECT_GT(CountColour({14, 42, 38, 57}, test::kWhite), 0);
    // The tiny font draws 'A' but no '*': nothing of the secret's text reaches the screen.
    EXPECT_EQ(CountColour({14, 72, 110, 87}, test::kWhite), 0);
}

TEST_F(EditorTest, EditorWithABackgroundPictureIsHitOnItsOpaquePixels) {
    auto* e = Make<Tqo_Editor>(100, 40);
    e->Picture = Pic("edt001");  // drawn 10 pixels left of the editor, first column clear
    MoveTo(0, 45);
    EXPECT_NE(handler_.Hovered, e);
    MoveTo(1, 45);
    EXPECT_EQ(handler_.Hovered, e);
    EXPECT_EQ(surface_.PixelAt(1, 45), test::kGrey);
}

}  // namespace
}  // namespace qc
