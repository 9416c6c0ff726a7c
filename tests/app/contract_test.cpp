#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/contract.h"
#include "app/main_window.h"
#include "base/errors.h"
#include "engine/util/keys.h"
#include "engine/util/word_filter.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "platform/vk.h"
#include "support/agreement_writer.h"
#include "text/font_fixture.h"
#include "text/locale_flag.h"

namespace qc::test {
namespace {

using platform::InputEvent;
using Kind = platform::InputEvent::Kind;

constexpr uint16_t kFace = 0xC618;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kInk = 0x0000;

InputEvent Mouse(Kind kind, int x, int y) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = platform::MouseButton::Left;
    return e;
}

InputEvent Key(uint16_t key, uint32_t shift = 0) {
    InputEvent e;
    e.kind = Kind::KeyDown;
    e.key = key;
    e.shift = shift;
    return e;
}

InputEvent Quit() {
    InputEvent e;
    e.kind = Kind::Quit;
    return e;
}

int CentreX(const platform::Rect& r) { return r.Left + static_cast<int>(r.Width() / 2); }
int CentreY(const platform::Rect& r) { return r.Top + static_cast<int>(r.Height() / 2); }

void Click(platform::HeadlessDisplay& d, const platform::Rect& r) {
    d.PushEvent(Mouse(Kind::MouseDown, CentreX(r), CentreY(r)));
    d.PushEvent(Mouse(Kind::MouseUp, CentreX(r), CentreY(r)));
}

uint16_t FramePixel(const platform::HeadlessDisplay& d, int x, int y) {
    return d.LastFrame().at(static_cast<std::size_t>(y) * platform::Display::kWidth + static_cast<std::size_t>(x));
}

class AgreementTest : public TinyFontTest {
protected:
    std::filesystem::path Root() const { return dir_.path(); }

    void WriteFile(const char* name, const std::vector<std::string>& lines) {
        ASSERT_TRUE(WriteAgreement(Root() / name, lines)) << name;
    }

    platform::HeadlessDisplay display_;
    platform::Surface back_{800, 600};
    ScopedGlobal<bool> locale_{SimplifiedLocale(), true};
    ScopedGlobal<bool> fullScreen_{FullScreen(), false};
    ScopedGlobal<std::unique_ptr<Tqo_Chinese>> renderer_{ChineseRenderer(), nullptr};
};

// ---- layout and captions -----------------------------------------------------------------

TEST_F(AgreementTest, LayoutFollowsThePanelWidth) {
    TForm2 form;
    EXPECT_EQ(form.Panel1(), (platform::Rect{0, 511, 800, 600}));
    // 800 x 27 / 80 = 270 and 800 x 29 / 50 = 464, 20 below the panel's top.
    EXPECT_EQ(form.Button1().Bounds, (platform::Rect{270, 531, 331, 551}));
    EXPECT_EQ(form.Button2().Bounds, (platform::Rect{464, 531, 524, 551}));
    EXPECT_EQ(form.Memo1().Bounds, (platform::Rect{0, 0, 800, 511}));
    EXPECT_EQ(form.Button1().Caption, ByteString("同意"));
    EXPECT_EQ(form.Button2().Caption, ByteString("不同意"));
    EXPECT_EQ(form.ModalResult(), TForm2::mrNone);

    // Another width moves the buttons with the truncating divisions: 547 gives 184 and 317.
    form.SetWindowSize(547, 427);
    EXPECT_EQ(form.Button1().Bounds.Left, 184);
    EXPECT_EQ(form.Button2().Bounds.Left, 317);
    EXPECT_EQ(form.Panel1().Top, 427 - 89);
}

// ---- loading the text --------------------------------------------------------------------

TEST_F(AgreementTest, ScrambledFileLoadsLineByLine) {
    const std::vector<std::string> lines{"第一条 总则", "", "Line three", "中"};
    WriteFile("agrees.dat", lines);
    // The stored bytes are not the plain text.
    const auto stored = platform::ReadWholeFile(Root() / "agrees.dat");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->find("Line three"), std::string::npos);

    TForm2 form;
    EXPECT_TRUE(form.LoadAgreementText(Root() / "agrees.dat"));
    EXPECT_EQ(form.Memo1().Lines, lines);
    // A second load appends.
    EXPECT_TRUE(form.LoadAgreementText(Root() / "agrees.dat"));
    EXPECT_EQ(form.Memo1().Lines.size(), 8u);
}

// A file made by hand: every byte of each line XORed with the word list's one-byte key.
TEST_F(AgreementTest, FileMadeByteByByteLoads) {
    const KeySettings saved = Keys();
    KeySettings k = saved;
    k.Set("word_line_key_hex", "3c");
    SetKeys(k);
    // "Hi" -> 74 55; 中 (D6 D0) -> EA EC.
    const std::string file = {'\x74', '\x55', '\r', '\n', '\xEA', '\xEC', '\r', '\n'};
    ASSERT_TRUE(platform::WriteFileReplacing(Root() / "agrees.dat", file));
    TForm2 form;
    const bool loaded = form.LoadAgreementText(Root() / "agrees.dat");
    SetKeys(saved);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(form.Memo1().Lines, (std::vector<std::string>{"Hi", "中"}));
}

TEST_F(AgreementTest, LineEndsAreLfOrCrLfAndTheLastLineMayLackOne) {
    const uint8_t key = WordLineKey();
    const std::string a = UnscrambleLine("ab", key), b = UnscrambleLine("cd", key);
    ASSERT_EQ(a.find_first_of("\r\n"), std::string::npos);
    ASSERT_EQ(b.find_first_of("\r\n"), std::string::npos);
    TForm2 form;
    form.AppendAgreementBytes(a + "\n" + b);
    EXPECT_EQ(form.Memo1().Lines, (std::vector<std::string>{"ab", "cd"}));
    TForm2 crlf;
    crlf.AppendAgreementBytes(a + "\r\n" + b + "\r\n");
    EXPECT_EQ(crlf.Memo1().Lines, (std::vector<std::string>{"ab", "cd"}));
}

TEST_F(AgreementTest, MissingOrEmptyFileLeavesTheMemoEmpty) {
    TForm2 form;
    EXPECT_TRUE(form.LoadAgreementText(Root() / "agrees.dat"));
    EXPECT_TRUE(form.Memo1().Lines.empty());
    ASSERT_TRUE(platform::WriteFileReplacing(Root() / "agrees.dat", ""));
    EXPECT_TRUE(form.LoadAgreementText(Root() / "agrees.dat"));
    EXPECT_TRUE(form.Memo1().Lines.empty());
    EXPECT_EQ(form.MaxTopLine(), 0);
    EXPECT_EQ(form.MaxLeftOffset(), 0);
}

TEST_F(AgreementTest, WriterRefusesLinesThatCannotBeReadBack) {
    EXPECT_FALSE(AgreementBytes({"one\r\ntwo"}));
    EXPECT_FALSE(AgreementBytes({"a\nb"}));
    // A line whose scrambled form is an LF cannot be stored either.
    const uint8_t key = WordLineKey();
    EXPECT_FALSE(AgreementBytes({UnscrambleLine("\n", key)}, key));
}

// ---- the traditional locale ----------------------------------------------------------------

TEST_F(AgreementTest, TraditionalLocaleConvertsCaptionsAndLinesInGbk) {
    WriteFile("agrees.dat", {"发中", "ABC"});
    ScopedGlobal<bool> traditional(SimplifiedLocale(), false);
    TForm2 form;
    // Captions and lines are shown with traditional characters, still in GBK (the display
    // and the font take GBK), never as Big5 bytes (同意 in Big5 is A6 50 B7 4E).
    EXPECT_EQ(form.Button1().Caption, ByteString("同意"));
    EXPECT_EQ(form.Button2().Caption, ByteString("不同意"));
    EXPECT_NE(form.Button1().Caption, std::string("\xA6\x50\xB7\x4E"));
    form.LoadAgreementText(Root() / "agrees.dat");
    EXPECT_EQ(form.Memo1().Lines, (std::vector<std::string>{"發中", "ABC"}));
    EXPECT_EQ(AgreementDisplayText("发"), ByteString("發"));

    SimplifiedLocale() = true;
    TForm2 simplified;
    simplified.LoadAgreementText(Root() / "agrees.dat");
    EXPECT_EQ(simplified.Memo1().Lines, (std::vector<std::string>{"发中", "ABC"}));
}

// ---- the modal window on the headless display ---------------------------------------------

TEST_F(AgreementTest, ClickOnEachButtonEndsTheWindow) {
    WriteFile("agrees.dat", {"中"});
    {
        platform::HeadlessDisplay d;
        TForm2 form;
        Click(d, form.Button1().Bounds);
        EXPECT_EQ(form.ShowModal(d, back_), TForm2::mrOk);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_GE(d.FrameCount(), 1);
    }
    {
        platform::HeadlessDisplay d;
        TForm2 form;
        Click(d, form.Button2().Bounds);
        EXPECT_EQ(form.ShowModal(d, back_), TForm2::mrCancel);
    }
    {
        // Closing the window is not agreeing.
        platform::HeadlessDisplay d;
        TForm2 form;
        d.PushEvent(Quit());
        EXPECT_EQ(form.ShowModal(d, back_), TForm2::mrCancel);
    }
}

TEST_F(AgreementTest, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    platform::HeadlessDisplay d;
    TForm2 form;
    const auto b1 = form.Button1().Bounds;
    // Pressed on agree but released beside it: nothing; released on agree after a press
    // elsewhere: nothing; the right button: nothing. Then disagree is clicked.
    d.PushEvent(Mouse(Kind::MouseDown, CentreX(b1), CentreY(b1)));
    d.PushEvent(Mouse(Kind::MouseMove, b1.Right + 5, CentreY(b1)));
    d.PushEvent(Mouse(Kind::MouseUp, b1.Right + 5, CentreY(b1)));
    d.PushEvent(Mouse(Kind::MouseDown, 400, 570));
    d.PushEvent(Mouse(Kind::MouseUp, CentreX(b1), CentreY(b1)));
    InputEvent right = Mouse(Kind::MouseDown, CentreX(b1), CentreY(b1));
    right.button = platform::MouseButton::Right;
    d.PushEvent(right);
    right.kind = Kind::MouseUp;
    d.PushEvent(right);
    Click(d, form.Button2().Bounds);
    EXPECT_EQ(form.ShowModal(d, back_), TForm2::mrCancel);
}

TEST_F(AgreementTest, KeyboardFollowsTheTabOrder) {
    // The disagree button is first in the tab order and has the focus at the start.
    {
        platform::HeadlessDisplay d;
        TForm2 form;
        EXPECT_EQ(form.FocusIndex(), 0);
        d.PushEvent(Key(platform::VK_RETURN));
        EXPECT_EQ(form.ShowModal(d, back_), TForm2::mrCancel);
    }
    {
        platform::HeadlessDisplay d;
        TForm2 form;
        d.PushEvent(Key(platform::VK_TAB));
        d.PushEvent(Key(platform::VK_SPACE));
        EXPECT_EQ(form.ShowModal(d, back_), TForm2::mrOk);
    }
    {
        // Shift+Tab from the disagree button goes to the memo, where Enter does nothing.
        TForm2 form;
        form.HandleInput(Key(platform::VK_TAB, platform::kShiftShift));
        EXPECT_EQ(form.FocusIndex(), 2);
        form.HandleInput(Key(platform::VK_RETURN));
        EXPECT_EQ(form.ModalResult(), TForm2::mrNone);
    }
}

TEST_F(AgreementTest, FrameShowsPanelButtonsAndText) {
    WriteFile("agrees.dat", {"中"});
    platform::HeadlessDisplay d;
    TForm2 form;
    form.LoadAgreementText(Root() / "agrees.dat");
    Click(d, form.Button1().Bounds);
    ASSERT_EQ(form.ShowModal(d, back_), TForm2::mrOk);
    const platform::Rect t = form.TextArea();
    const int x0 = t.Left + TForm2::kTextMargin, y0 = t.Top;
    // Every ink pixel of the glyph 中 is drawn in black at the first line, on white.
    for (auto [c, r] : TinyGlyph(font::GlyphKind::SmallFull, kGlyphZhong, false)) {
        EXPECT_EQ(FramePixel(d, x0 + c, y0 + r), kInk) << c << "," << r;
    }
    EXPECT_EQ(FramePixel(d, x0 + 1, y0), kWhite);
    EXPECT_EQ(FramePixel(d, x0 + 40, y0 + 40), kWhite);
    // The panel's face and the agree button's raised frame (white top-left edge, black
    // bottom-right edge).
    EXPECT_EQ(FramePixel(d, 10, 590), kFace);
    const auto b1 = form.Button1().Bounds;
    EXPECT_EQ(FramePixel(d, b1.Left + 10, b1.Top), kWhite);
    EXPECT_EQ(FramePixel(d, b1.Left + 10, b1.Bottom - 1), kInk);
    EXPECT_EQ(FramePixel(d, b1.Right - 1, b1.Top + 10), kInk);
}

// ---- scrolling ----------------------------------------------------------------------------

TEST_F(AgreementTest, KeysAndScrollBarScrollTheLines) {
    std::vector<std::string> lines(100, "A");
    lines[40] = "中";
    TForm2 form;
    const auto bytes = AgreementBytes(lines);
    ASSERT_TRUE(bytes);
    form.AppendAgreementBytes(*bytes);
    ASSERT_EQ(form.Memo1().Lines.size(), 100u);
    // The text area is 491 high: 30 whole lines of 16.
    EXPECT_EQ(form.VisibleLines(), 30);
    EXPECT_EQ(form.MaxTopLine(), 70);

    struct Step {
        InputEvent event;
        int32_t top;
    };
    const Step keys[] = {
        {Key(platform::VK_DOWN), 1},  {Key(platform::VK_NEXT), 31},  {Key(platform::VK_NEXT), 61},
        {Key(platform::VK_NEXT), 70}, {Key(platform::VK_DOWN), 70},  {Key(platform::VK_UP), 69},
        {Key(platform::VK_PRIOR), 39}, {Key(platform::VK_HOME), 0}, {Key(platform::VK_UP), 0},
        {Key(platform::VK_END), 70},
    };
    for (const auto& s : keys) {
        form.HandleInput(s.event);
        EXPECT_EQ(form.Memo1().TopLine, s.top) << "key " << s.event.key;
    }
    // The wheel scrolls three lines a notch, within the range.
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::MouseWheel;
    wheel.wheel = 2;
    form.HandleInput(wheel);
    EXPECT_EQ(form.Memo1().TopLine, 64);
    wheel.wheel = -5;
    form.HandleInput(wheel);
    EXPECT_EQ(form.Memo1().TopLine, 70);

    // The vertical bar sits right of the text area: arrows at its ends, the track between.
    const platform::Rect t = form.TextArea();
    const int barX = t.Right + TForm2::kBarSize / 2;
    form.HandleInput(Key(platform::VK_HOME));
    form.HandleInput(Mouse(Kind::MouseDown, barX, t.Bottom - 4));  // down arrow
    form.HandleInput(Mouse(Kind::MouseUp, barX, t.Bottom - 4));
    EXPECT_EQ(form.Memo1().TopLine, 1);
    form.HandleInput(Mouse(Kind::MouseDown, barX, t.Top + 4));  // up arrow
    form.HandleInput(Mouse(Kind::MouseUp, barX, t.Top + 4));
    EXPECT_EQ(form.Memo1().TopLine, 0);
    form.HandleInput(Mouse(Kind::MouseDown, barX, t.Bottom - 30));  // the track below the thumb
    form.HandleInput(Mouse(Kind::MouseUp, barX, t.Bottom - 30));
    EXPECT_EQ(form.Memo1().TopLine, 30);

    // Dragging the thumb from the top of the track to below its end reaches the last
    // page, and back above its start the first.
    form.HandleInput(Key(platform::VK_HOME));
    const int thumbY = t.Top + TForm2::kBarSize + 2;
    form.HandleInput(Mouse(Kind::MouseDown, barX, thumbY));
    form.HandleInput(Mouse(Kind::MouseMove, barX, t.Bottom + 200));
    EXPECT_EQ(form.Memo1().TopLine, 70);
    form.HandleInput(Mouse(Kind::MouseMove, barX, -50));
    EXPECT_EQ(form.Memo1().TopLine, 0);
    form.HandleInput(Mouse(Kind::MouseUp, barX, -50));
    form.HandleInput(Mouse(Kind::MouseMove, barX, t.Bottom + 200));
    EXPECT_EQ(form.Memo1().TopLine, 0);

    // The drawing follows: with line 40 at the top, 中 is drawn in the first row.
    for (int i = 0; i < 40; ++i) form.HandleInput(Key(platform::VK_DOWN));
    EXPECT_EQ(form.Memo1().TopLine, 40);
    Tqo_Chinese font(0);
    form.Paint(back_, &font);
    const int x0 = t.Left + TForm2::kTextMargin;
    EXPECT_EQ(back_.PixelAt(x0 + 8, t.Top + 7), kInk);  // the centre pixel of 中
    EXPECT_EQ(back_.PixelAt(x0 + 15, t.Top + 14), kInk);
    EXPECT_EQ(back_.PixelAt(x0 + 15, t.Top + 14 + TForm2::kLineHeight), kWhite);
}

TEST_F(AgreementTest, LongLinesScrollSideways) {
    TForm2 form;
    // 200 half-width letters, each chosen so that its scrambled byte is no line end.
    const uint8_t key = WordLineKey();
    std::string line;
    for (int i = 0; i < 200; ++i) {
        line += 'A';
        const std::string stored = UnscrambleLine(line, key);
        if (stored.back() == '\r' || stored.back() == '\n') line.back() = 'B';
    }
    line += "中";
    const auto bytes = AgreementBytes({line});
    ASSERT_TRUE(bytes);
    form.AppendAgreementBytes(*bytes);
    // 200 half-width cells of 8 and one full-width of 16, the margins, the 780-wide area.
    EXPECT_EQ(form.Memo1().WidestLine, 1616);
    EXPECT_EQ(form.MaxLeftOffset(), 1616 + 4 - 780);
    form.HandleInput(Key(platform::VK_RIGHT));
    EXPECT_EQ(form.Memo1().LeftOffset, 8);
    form.HandleInput(Key(platform::VK_LEFT));
    form.HandleInput(Key(platform::VK_LEFT));
    EXPECT_EQ(form.Memo1().LeftOffset, 0);
    const platform::Rect t = form.TextArea();
    const int barY = t.Bottom + TForm2::kBarSize / 2;
    form.HandleInput(Mouse(Kind::MouseDown, t.Right - 4, barY));  // right arrow
    form.HandleInput(Mouse(Kind::MouseUp, t.Right - 4, barY));
    EXPECT_EQ(form.Memo1().LeftOffset, 8);
    form.HandleInput(Mouse(Kind::MouseDown, t.Right - 30, barY));  // track right of the thumb
    form.HandleInput(Mouse(Kind::MouseUp, t.Right - 30, barY));
    EXPECT_EQ(form.Memo1().LeftOffset, 8 + 780);

    // Scrolled fully right, 中 ends at the right edge of the text area.
    for (int i = 0; i < 200; ++i) form.HandleInput(Key(platform::VK_RIGHT));
    EXPECT_EQ(form.Memo1().LeftOffset, form.MaxLeftOffset());
    Tqo_Chinese font(0);
    form.Paint(back_, &font);
    const int glyphX = t.Left + TForm2::kTextMargin + 1600 - form.Memo1().LeftOffset;
    EXPECT_EQ(glyphX + 16, t.Right - TForm2::kTextMargin);
    EXPECT_EQ(back_.PixelAt(glyphX + 15, t.Top + 14), kInk);
    EXPECT_EQ(back_.PixelAt(glyphX, t.Top), kInk);
}

// ---- the start-up step ---------------------------------------------------------------------

TEST_F(AgreementTest, LanguageTypeChoosesTheFile) {
    struct Case {
        int32_t language;
        const char* file;
    };
    for (const Case c : {Case{0, "agrees.dat"}, Case{1, "agrees.dat"}, Case{2, "agrees_gat.dat"},
                         Case{7, "agrees.dat"}, Case{-1, "agrees.dat"}}) {
        TempDir dir;
        ScopedGlobal<std::string> root(ClientRoot(), dir.path().string() + "/");
        // Only the other file: no window, start-up goes on.
        const char* other = std::string(c.file) == "agrees.dat" ? "agrees_gat.dat" : "agrees.dat";
        ASSERT_TRUE(WriteAgreement(dir.path() / other, {"x"}));
        platform::HeadlessDisplay none;
        EXPECT_TRUE(ShowAgreement(none, back_, c.language)) << c.language;
        EXPECT_EQ(none.FrameCount(), 0) << c.language;
        EXPECT_FALSE(none.IsOpen());
        // With the chosen file: the window, and refusing gives false.
        ASSERT_TRUE(WriteAgreement(dir.path() / c.file, {"x"}));
        platform::HeadlessDisplay d;
        TForm2 probe;
        Click(d, probe.Button2().Bounds);
        EXPECT_FALSE(ShowAgreement(d, back_, c.language)) << c.language;
        EXPECT_GE(d.FrameCount(), 1);
        platform::HeadlessDisplay agree;
        Click(agree, probe.Button1().Bounds);
        EXPECT_TRUE(ShowAgreement(agree, back_, c.language)) << c.language;
    }
}

TEST_F(AgreementTest, EmptyFileStillShowsTheWindow) {
    ASSERT_TRUE(platform::WriteFileReplacing(Root() / "agrees.dat", ""));
    platform::HeadlessDisplay d;
    TForm2 probe;
    Click(d, probe.Button1().Bounds);
    EXPECT_TRUE(ShowAgreement(d, back_, 0));
    EXPECT_GE(d.FrameCount(), 1);
    // The memo is blank white with the two buttons below it.
    const platform::Rect t = probe.TextArea();
    EXPECT_EQ(FramePixel(d, t.Left + 5, t.Top + 5), kWhite);
    EXPECT_EQ(FramePixel(d, CentreX(probe.Button2().Bounds), probe.Button2().Bounds.Top), kWhite);
}

}  // namespace
}  // namespace qc::test
