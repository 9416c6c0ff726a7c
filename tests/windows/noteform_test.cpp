// The message log: the notice line's queue, stepping and pieces; the history's links,
// wrapping, speakers, archive and bounds; its drawing by kind; the chat-line handler
// that feeds it through the client context.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/chat_notice_handlers.h"
#include "world/qo_playermanager.h"
#include "core/client_context.h"
#include "core/game_set.h"
#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "dialog_screen.h"
#include "engine/tables/item_table.h"
#include "windows/note_log_service.h"
#include "ui/menu_handler.h"
#include "ui/qo_scroll.h"
#include "windows/qo_noteform.h"
#include "support/game_tick_scope.h"

namespace qc::test {
namespace {

constexpr uint16_t kSword = 700;    // an item named "剑"
constexpr uint16_t kLong = 701;     // an item with a 40-byte name
constexpr uint16_t kOutside = 702;  // an id whose index lies outside the item table

// Item records for the links, restored afterwards.
class ItemNames {
public:
    ItemNames() {
        saved_ = {ItemTable()[3].Name, ItemTable()[4].Name};
        savedIndex_ = {ItemIdIndex()[kSword], ItemIdIndex()[kLong], ItemIdIndex()[kOutside]};
        ItemTable()[3].Name.Set("剑");
        ItemTable()[4].Name.Set(std::string(40, 'L'));
        ItemIdIndex()[kSword] = 3;
        ItemIdIndex()[kLong] = 4;
        ItemIdIndex()[kOutside] = 40000;
    }
    ~ItemNames() {
        ItemTable()[3].Name = saved_[0];
        ItemTable()[4].Name = saved_[1];
        ItemIdIndex()[kSword] = savedIndex_[0];
        ItemIdIndex()[kLong] = savedIndex_[1];
        ItemIdIndex()[kOutside] = savedIndex_[2];
    }

private:
    std::array<ShortStr<64>, 2> saved_;
    std::array<uint16_t, 3> savedIndex_{};
};

ByteString Link(uint16_t id, uint16_t value = 0, uint8_t flags = 0) { return ItemLinkMarker({id, value, flags}); }

// A link declaration for SetAllowedLinks: count, then the references.
ByteString Declare(const std::vector<TItemRef>& refs) {
    ByteString d(1, static_cast<char>(refs.size()));
    for (const TItemRef& r : refs) d += Link(r.Id, r.Value, r.Flags).substr(1);
    return d;
}

class NoteFormTest : public ::testing::Test {
protected:
    // The game tick's start (taken from this test's clock) and stored tick come back as
    // they were.
    GameTickScope tickScope_;
    void SetUp() override {
        clock_.SetMs(100000);
        SetElapsedStart();
    }
    void Advance(uint32_t ms) { clock_.AdvanceMs(ms); }
    std::vector<int32_t> Speakers() const {
        std::vector<int32_t> s;
        for (int32_t i = 0; i < log_.LineCount; ++i) s.push_back(log_.LineInfos[static_cast<std::size_t>(i)].Speaker);
        return s;
    }

    platform::ManualClock clock_;
    platform::ScopedClock useClock_{clock_};
    ItemNames items_;
    Tqo_GameSet settings_;
    ScopedGlobal<Tqo_GameSet*> settingsScope_{GameSet(), &settings_};
    Tqo_NoteForm log_;
};

TEST(NoteText, TruncateNeverSplitsATwoByteCharacter) {
    // Trail bytes 0x40-0x7E look like ASCII; the lead byte decides.
    const ByteString mixed = "A\x81\x40" "B\xD6\xD0";  // A, a two-byte character, B, another
    struct Case {
        int64_t n;
        ByteString want;
    } cases[] = {{-3, ""}, {0, ""}, {1, "A"}, {2, "A"}, {3, "A\x81\x40"}, {4, "A\x81\x40" "B"},
                 {5, "A\x81\x40" "B"}, {6, mixed}, {100, mixed}};
    for (const Case& c : cases) EXPECT_EQ(TruncateToBytes(mixed, c.n), c.want) << c.n;
    // A lone lead byte at the end counts as one byte.
    EXPECT_EQ(TruncateToBytes("AB\x81", 3), "AB\x81");
}

TEST_F(NoteFormTest, FirstNoticeEntersAtTheRightEndAndTheNextFollowsAfterSixBlanks) {
    EXPECT_EQ(log_.CharsPerLine, 31);
    log_.AddNote("ABC", 1);
    log_.AddNote("DEF", 2);
    ASSERT_EQ(log_.Notes.size(), 2u);
    EXPECT_EQ(log_.Notes[0].lead, 31);
    EXPECT_EQ(log_.Notes[0].kind, 1);
    EXPECT_EQ(log_.Notes[1].lead, 6);

    // Once the queue's end has scrolled left of the right end, a new notice enters at the
    // right end again: 31 + 3 + 6 + 3 = 43 bytes, 20 scrolled off: 23 left, lead 8.
    log_.NoticePosition = 20;
    log_.AddNote("GHI", 0);
    EXPECT_EQ(log_.Notes[2].lead, 8);
    // Never fewer than six blanks.
    log_.NoticePosition = 0;
    log_.Notes.resize(1);
    log_.Notes[0].lead = 6;
    log_.NoticePosition = 7;  // 9 - 7 = 2 bytes left; 29 would be the lead
    log_.AddNote("J", 0);
    EXPECT_EQ(log_.Notes[1].lead, 29);
}

TEST_F(NoteFormTest, FullNoticeQueueDropsTheOldestWaitingNoticeWithOneCountedLine) {
    std::vector<std::string> lines;
    ScopedLogSink sink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    const size_t flood = kNoticeQueueLimit + 250;
    for (size_t i = 0; i < flood; ++i) log_.AddNote("N" + std::to_string(i), 0);
    ASSERT_EQ(log_.Notes.size(), kNoticeQueueLimit);
    // The notice running through the line stays; the newest are kept in order behind it.
    EXPECT_EQ(log_.Notes.front().text, "N0");
    EXPECT_EQ(log_.Notes[1].text, "N" + std::to_string(flood - kNoticeQueueLimit + 1));
    EXPECT_EQ(log_.Notes.back().text, "N" + std::to_string(flood - 1));
    EXPECT_EQ(log_.Notes.back().lead, 6);
    EXPECT_TRUE(lines.empty()) << "nothing logged per drop";

    // The count is written once the queue has run empty ...
    while (!log_.Notes.empty()) {
        log_.NoticePosition = static_cast<int32_t>(log_.Notes[0].lead + log_.Notes[0].text.size()) - 1;
        log_.StepStamp = UiTick();
        Advance(101);
        log_.DrawNoticeLine();
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("250 notices dropped"), std::string::npos) << lines[0];

    // ... or, while a flood goes on, at most once per 10 s.
    lines.clear();
    for (size_t i = 0; i < kNoticeQueueLimit + 5; ++i) log_.AddNote("M", 0);
    Advance(9999);
    log_.AddNote("M", 0);
    EXPECT_TRUE(lines.empty());
    Advance(1);
    log_.AddNote("M", 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("7 notices dropped"), std::string::npos) << lines[0];
}

TEST_F(NoteFormTest, NoticeStepsByWholeCharactersAndSpeedsUpOnlyOnRemoval) {
    log_.AddNote("\xD6\xD0" "A", 0);
    ASSERT_EQ(log_.Notes[0].lead, 31);
    log_.NoticePosition = 31;  // the double-byte character is next
    log_.StepStamp = UiTick();
    Advance(150);  // past one step, not two
    log_.DrawNoticeLine();
    EXPECT_EQ(log_.NoticePosition, 31);
    Advance(51);
    log_.DrawNoticeLine();
    EXPECT_EQ(log_.NoticePosition, 33);  // the whole character at once
    Advance(100);
    log_.DrawNoticeLine();
    EXPECT_EQ(log_.NoticePosition, 33);  // exactly 100 ms: not yet
    Advance(1);
    log_.DrawNoticeLine();  // the last byte: the notice leaves
    EXPECT_TRUE(log_.Notes.empty());
    EXPECT_EQ(log_.NoticePosition, 0);

    // The step follows the count left at each removal and nothing else.
    struct Case {
        int left;
        uint8_t step;
    } cases[] = {{0, 100}, {4, 100}, {5, 50}, {9, 50}, {10, 20}, {14, 20}, {15, 10}, {20, 10}, {21, 0}, {40, 0}};
    for (const Case& c : cases) {
        log_.Notes.clear();
        log_.NoticeStep = 100;
        for (int i = 0; i <= c.left; ++i) log_.AddNote("A", 0);
        EXPECT_EQ(log_.NoticeStep, 100) << "adding never changes it";
        log_.NoticePosition = log_.Notes[0].lead;  // at the last byte of the first
        log_.StepStamp = UiTick();
        Advance(101);
        log_.DrawNoticeLine();
        EXPECT_EQ(static_cast<int>(log_.Notes.size()), c.left);
        EXPECT_EQ(log_.NoticeStep, c.step) << c.left;
    }
    // At step 0 the line moves once per frame (whenever the tick moved on).
    log_.NoticePosition = 0;
    log_.StepStamp = UiTick();
    log_.DrawNoticeLine();
    EXPECT_EQ(log_.NoticePosition, 0);
    Advance(1);
    log_.DrawNoticeLine();
    EXPECT_EQ(log_.NoticePosition, 1);
}

TEST_F(NoteFormTest, SetAllowedLinksTakesTheDeclarationFromTheFront) {
    ByteString text = Declare({{kSword, 2, 1}, {kLong, 0, 0}}) + "hi";
    EXPECT_TRUE(log_.SetAllowedLinks(text));
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(log_.AllowedLinkCount, 2);
    EXPECT_TRUE(log_.HasItemLink({kSword, 2, 1}));
    EXPECT_FALSE(log_.HasItemLink({kSword, 2, 0}));  // every byte must match
    EXPECT_TRUE(log_.HasItemLink({kLong, 0, 0}));

    // Malformed: more than five, or fewer bytes than declared. The table empties.
    for (ByteString bad : {ByteString("\x06") + ByteString(30, 'x'), Declare({{1, 1, 1}}).substr(0, 5), ByteString()}) {
        const ByteString before = bad;
        EXPECT_FALSE(log_.SetAllowedLinks(bad));
        EXPECT_EQ(bad, before);
        EXPECT_EQ(log_.AllowedLinkCount, 0);
    }
}

TEST_F(NoteFormTest, LinksShowAsNamesAndUndeclaredOnesDisappear) {
    ByteString decl = Declare({{kSword, 9, 1}});
    log_.SetAllowedLinks(decl);
    log_.AddChatLine("a" + Link(kSword, 9, 1) + "b" + Link(kLong) + "c", 1, true, 5);
    ASSERT_EQ(log_.LineCount, 1);
    EXPECT_EQ(log_.History[0], "a【剑】bc");
    const auto& slot = log_.LineLinks[0][0];
    EXPECT_EQ(slot.Text, "【剑】");
    EXPECT_EQ(slot.Ref, (TItemRef{kSword, 9, 1}));
    EXPECT_EQ(slot.PixelOffset, 8);
    EXPECT_TRUE(log_.LineLinks[0][1].Text.empty());

    // Without the check every link converts; the 0x00 bytes never reach the shown text.
    log_.AddChatLine(Link(kSword) + Link(kSword), 16, false, -1);
    EXPECT_EQ(log_.History[1], "【剑】【剑】");
    EXPECT_EQ(log_.LineLinks[1][1].PixelOffset, 6 * 8);

    // An id outside the item table ends the conversion; the rest stays as it was.
    const ByteString outside = Link(kOutside);
    log_.AddChatLine(Link(kSword) + "x" + outside + "y", 16, false, -1);
    EXPECT_EQ(log_.History[2], "【剑】x" + outside + "y");
    EXPECT_EQ(log_.LineLinks[2][0].Text, "【剑】");
    EXPECT_TRUE(log_.LineLinks[2][1].Text.empty());
    // At most four links per line: the fifth marker stays in the text.
    ByteString five;
    for (int i = 0; i < 5; ++i) five += Link(kSword);
    log_.AddChatLine(five, 1, false, -1);
    EXPECT_EQ(log_.History[3], "【剑】【剑】【剑】【剑】" + Link(kSword));

    // A truncated marker at the end is left alone.
    log_.AddChatLine("z" + Link(kSword).substr(0, 3), 16, false, -1);
    EXPECT_EQ(log_.History[4], "z" + Link(kSword).substr(0, 3));
    {
        // An id the table does not hold finds record 0, which is never an item, even
        // when its stored bytes look like a name: it ends the conversion the same way.
        const ShortStr<64> saved0 = ItemTable()[0].Name;
        const uint16_t savedIndex = ItemIdIndex()[703];
        ItemTable()[0].Name.Set("零");
        ItemIdIndex()[703] = 0;
        const ByteString unknown = Link(703);
        log_.AddChatLine(unknown + "w", 16, false, -1);
        EXPECT_EQ(log_.History[5], unknown + "w");
        ItemTable()[0].Name = saved0;
        ItemIdIndex()[703] = savedIndex;
    }
}

TEST_F(NoteFormTest, ChatTextsWrapWithoutCuttingCharactersOrLinks) {
    struct Case {
        const char* name;
        ByteString text;
        uint8_t kind;
        std::vector<ByteString> lines;
    };
    const ByteString a30(30, 'A'), a25(25, 'A'), a26(26, 'A');
    const Case cases[] = {
        {"fits", ByteString(31, 'A'), 1, {ByteString(31, 'A')}},
        {"plain", ByteString(40, 'A'), 1, {ByteString(31, 'A'), "    " + ByteString(9, 'A')}},
        {"character at the edge", a30 + "\xD6\xD0" "B", 1, {a30, "    \xD6\xD0" "B"}},
        {"trail byte like ASCII", a30 + "\x81\x40", 1, {a30, "    \x81\x40"}},
        {"link ending at the edge stays", a25 + Link(kSword) + "BB", 1, {a25 + "【剑】", "    BB"}},
        {"link across the edge moves whole", a26 + Link(kSword) + "BB", 1, {a26, "    【剑】BB"}},
        {"wrap inside a leading link: one line", Link(kLong) + "tail", 1, {"【" + std::string(40, 'L') + "】tail"}},
        {"wide link after the blanks: one line", a25 + Link(kLong) + "B",
         1,
         {a25, "    【" + std::string(40, 'L') + "】B"}},
        {"banner kinds cut four columns shorter", ByteString(30, 'A'), 12, {ByteString(27, 'A'), "    AAA"}},
        {"banner cut before a marker, not inside", ByteString(24, 'A') + Link(kSword) + "B", 10,
         {ByteString(24, 'A'), "    【剑】B"}},
    };
    for (const Case& c : cases) {
        Tqo_NoteForm log;
        log.AddChatLine(c.text, c.kind, false, 8);
        EXPECT_EQ(log.History, c.lines) << c.name;
        ASSERT_EQ(log.LineCount, static_cast<int32_t>(c.lines.size())) << c.name;
        for (int32_t i = 0; i < log.LineCount; ++i)
            EXPECT_EQ(log.LineInfos[static_cast<std::size_t>(i)].Speaker, i == 0 ? 8 : -1) << c.name;
    }
}

TEST_F(NoteFormTest, LinkWrapMapsBackPastRemovedLinks) {
    // An undeclared link is removed before the cut is found: the cut in the raw text
    // must still fall where the shown text was cut.
    ByteString decl = Declare({});
    log_.SetAllowedLinks(decl);
    log_.AddChatLine(Link(kSword) + ByteString(40, 'A'), 1, true, 1);
    EXPECT_EQ(log_.History, (std::vector<ByteString>{ByteString(31, 'A'), "    " + ByteString(9, 'A')}));
}

TEST_F(NoteFormTest, SpeakersArchiveAndEmptyTexts) {
    log_.AddChatLine("rumour", 9, true, 77);
    EXPECT_EQ(Speakers(), std::vector<int32_t>{-1});
    log_.AddChatLine("", 1, true, 5);
    EXPECT_EQ(log_.LineCount, 1);  // no line
    EXPECT_EQ(log_.ArchiveCount, 2);  // but an archive record
    // The archive keeps 90 bytes, never half a character.
    log_.AddChatLine(ByteString(89, 'A') + "\xD6\xD0" + ByteString(10, 'B'), 1, true, 5);
    EXPECT_EQ(log_.Archive.back(), ByteString(89, 'A'));
    EXPECT_EQ(log_.LineInfos[1].ArchiveIndex, 2);
}

TEST_F(NoteFormTest, TheTwoHundredFirstLineDropsTheOldestAndMovesRecordedIndexes) {
    for (int i = 0; i < 200; ++i) log_.AddChatLine(i == 1 ? "x" + Link(kSword) : std::to_string(i), 1, false, i);
    EXPECT_EQ(log_.LineCount, 200);
    log_.SelectedLine = 5;
    log_.LinkHovered = true;
    log_.HoveredLinkLine = 1;
    log_.AddChatLine("new", 1, false, 999);
    EXPECT_EQ(log_.LineCount, 200);
    EXPECT_EQ(log_.History.size(), 200u);
    EXPECT_EQ(log_.History.front(), "x【剑】");
    EXPECT_EQ(log_.LineInfos[0].Speaker, 1);
    EXPECT_EQ(log_.LineLinks[0][0].Text, "【剑】");
    EXPECT_EQ(log_.History.back(), "new");
    EXPECT_EQ(log_.LineInfos[199].Speaker, 999);
    EXPECT_TRUE(log_.LineLinks[199][0].Text.empty());
    EXPECT_EQ(log_.SelectedLine, 4);
    EXPECT_EQ(log_.History[static_cast<std::size_t>(log_.SelectedLine)], "5");
    EXPECT_EQ(log_.HoveredLinkLine, 0);
    EXPECT_TRUE(log_.LinkHovered);
    // A recorded line that leaves the history is forgotten.
    log_.AddChatLine("newer", 1, false, 1000);
    EXPECT_FALSE(log_.LinkHovered);
    EXPECT_EQ(log_.SelectedLine, 3);
    EXPECT_EQ(log_.ArchiveCount, 200);
    EXPECT_EQ(log_.Archive.back(), "newer");
}

// The raw lines of a text cut one line at a time, each rest converted anew: how the log
// cuts a text, written the plain way, to hold the log's own cutting against.
std::vector<ByteString> CutLineByLine(Tqo_NoteForm& f, const ByteString& text, uint8_t kind, bool checkLinks) {
    std::vector<ByteString> out;
    const bool linkWrap = kind < 10 || kind == 13;
    ByteString rest = text;
    bool continuation = false;
    while (!rest.empty()) {
        const ByteString display = f.ExtractItemLinks(rest, checkLinks);
        int64_t n = linkWrap ? f.LinkWrapPoint(display) : f.IndentWrapPoint(rest);
        if (n <= (continuation ? 4 : 0) || n >= static_cast<int64_t>(rest.size())) n = 0;
        if (n == 0) {
            out.push_back(rest);
            break;
        }
        out.push_back(rest.substr(0, static_cast<size_t>(n)));
        rest = "    " + rest.substr(static_cast<size_t>(n));
        continuation = true;
    }
    return out;
}

TEST_F(NoteFormTest, ALongTextKeepsTheLastLinesALineByLineCutGives) {
    // Texts of hundreds of lines: links declared, undeclared (removed) and of no item, two-
    // byte characters, markers where a converted window would end, runs of removed links
    // longer than a line; chat kinds and banner kinds.
    const auto repeat = [](const ByteString& piece, size_t bytes) {
        ByteString t;
        while (t.size() < bytes) t += piece;
        return t;
    };
    const ByteString undeclared = Link(kSword, 9);
    struct Case {
        const char* name;
        ByteString text;
        uint8_t kind;
    };
    const Case cases[] = {
        {"plain", repeat("ABCDEFG", 7000), 1},
        {"two-byte characters", repeat("A\xD6\xD0", 7000), 1},
        {"declared links", repeat(ByteString(20, 'a') + Link(kSword), 7000), 1},
        {"undeclared links", repeat(ByteString(9, 'b') + undeclared, 14000), 1},
        {"runs of removed links longer than a window", repeat(ByteString(10, 'c') + repeat(undeclared, 12), 50000), 1},
        {"markers at a window's end", repeat(ByteString(58, 'd') + undeclared + Link(kSword) + "\xD6", 7000), 1},
        {"a declared link of no item", repeat(ByteString(15, 'e') + Link(kOutside), 7000), 3},
        {"banner kind", repeat(ByteString(5, 'f') + undeclared + "\xD6\xD0", 7000), 12},
        {"banner kind, links", repeat(ByteString(22, 'g') + Link(kSword), 7000), 10},
    };
    for (const Case& c : cases) {
        Tqo_NoteForm log, reference;
        for (Tqo_NoteForm* f : {&log, &reference}) {
            ByteString d = Declare({{kSword, 0, 0}, {kOutside, 0, 0}});
            ASSERT_TRUE(f->SetAllowedLinks(d));
            f->AddChatLine("before", 1, true, 3);
        }
        log.SelectedLine = 0;
        log.LinkHovered = true;
        log.AddChatLine(c.text, c.kind, true, 7);
        const std::vector<ByteString> raw = CutLineByLine(reference, c.text, c.kind, true);
        if (raw.size() <= static_cast<size_t>(Tqo_NoteForm::kLineCapacity)) {
            ADD_FAILURE() << c.name << ": only " << raw.size() << " lines";
            continue;
        }
        std::vector<ByteString> expected;
        for (size_t i = raw.size() - Tqo_NoteForm::kLineCapacity; i < raw.size(); ++i)
            expected.push_back(reference.ConvertLineLinks(raw[i], true, 0));
        EXPECT_EQ(log.History, expected) << c.name;
        EXPECT_EQ(log.LineCount, Tqo_NoteForm::kLineCapacity) << c.name;
        EXPECT_EQ(log.LineInfos[0].Speaker, -1) << c.name;
        // The line that was selected and hovered left with the others.
        EXPECT_EQ(log.SelectedLine, -1) << c.name;
        EXPECT_FALSE(log.LinkHovered) << c.name;
    }
}

TEST_F(NoteFormTest, NewLinesScrollOnlyAViewShowingTheEnd) {
    EXPECT_EQ(log_.VisibleRows, 20);
    for (int i = 0; i < 25; ++i) log_.AddChatLine("L", 1, false, -1);
    EXPECT_EQ(log_.FirstVisibleLine, 5);
    EXPECT_EQ(log_.Thumb->Top, log_.Thumb->MaxPos);
    log_.ScrollUp();
    log_.ScrollUp();
    EXPECT_EQ(log_.FirstVisibleLine, 3);
    EXPECT_EQ(log_.Thumb->Top, 36 + (322 - 36) * 3 / 5);
    log_.AddChatLine("L", 1, false, -1);
    EXPECT_EQ(log_.FirstVisibleLine, 3);
    log_.ScrollDown();
    EXPECT_EQ(log_.Thumb->Top, 36 + (322 - 36) * 4 / 6);
    log_.ClearHistory();
    EXPECT_EQ(log_.LineCount, 0);
    EXPECT_EQ(log_.FirstVisibleLine, 0);
    EXPECT_EQ(log_.Thumb->Top, 36);
    EXPECT_EQ(log_.ArchiveCount, 0);
}

TEST_F(NoteFormTest, ClearButtonTellsTheClearing) {
    log_.AddChatLine("L", 1, false, -1);
    log_.ClearClick();
    EXPECT_EQ(log_.LineCount, 0);
    ASSERT_EQ(log_.Notes.size(), 1u);
    EXPECT_EQ(log_.Notes[0].text, "荧幕对话清除");
}

TEST_F(NoteFormTest, DisplayModeCyclesAndSkipsTheFramedViewInBattle) {
    std::vector<int> modes;
    for (int i = 0; i < 4; ++i) {
        log_.CycleDisplayMode();
        modes.push_back(log_.DisplayMode * 10 + log_.WindowView);
    }
    EXPECT_EQ(modes, (std::vector<int>{21, 30, 10, 21}));
}

TEST_F(NoteFormTest, EdgeDragsKeepTheirRangesAndTheOtherEdge) {
    // The top strip (y 64-73) moves the top; y outside 74-342 is ignored; the bottom
    // stays at 442.
    log_.MouseDown(0, 100, 66);
    ASSERT_TRUE(log_.Resizing);
    EXPECT_EQ(log_.BackgroundMode, 1);
    struct Case {
        int32_t y, top, height;
    };
    const std::vector<Case> top{{73, 64, 368}, {74, 74, 368}, {343, 74, 368}, {342, 342, 100}, {200, 200, 242}};
    for (const Case& c : top) {
        log_.MouseDrag(0, 100, c.y);
        EXPECT_EQ(log_.Top, c.top) << c.y;
        EXPECT_EQ(log_.Height, c.height) << c.y;
    }
    EXPECT_EQ(log_.Top + log_.Height, 442);
    EXPECT_EQ(log_.VisibleRows, (242 - 44) / 16);
    EXPECT_EQ(log_.DownButton->Top, 242 - 32);
    EXPECT_EQ(log_.Thumb->MaxPos, 242 - 46);
    log_.MouseUp(0, 100, 200);
    EXPECT_FALSE(log_.Resizing);
    log_.MouseDrag(0, 100, 100);
    EXPECT_EQ(log_.Top, 200);
    // The bottom strip (y 432-441) moves the bottom to y + 10 for y from top + 100 to
    // top + 358; the top stays.
    log_.MouseDown(0, 100, 435);
    EXPECT_EQ(log_.BackgroundMode, 2);
    const std::vector<Case> bottom{{299, 200, 242}, {300, 200, 110}, {558, 200, 368}, {559, 200, 368}, {400, 200, 210}};
    for (const Case& c : bottom) {
        log_.MouseDrag(0, 100, c.y);
        EXPECT_EQ(log_.Top, c.top) << c.y;
        EXPECT_EQ(log_.Height, c.height) << c.y;
    }
    EXPECT_EQ(log_.Top + log_.Height, 410);
    log_.MouseUp(0, 100, 400);
    // A press between the strips starts nothing.
    log_.MouseDown(0, 100, 300);
    EXPECT_FALSE(log_.Resizing);
}

TEST_F(NoteFormTest, SavedHeightIsOneValueAndLoadingKeepsTheButtons) {
    ByteString saved;
    log_.SaveToStream(saved);
    EXPECT_EQ(saved, ByteString("\x70\x01\x00\x00", 4));
    ByteString other;
    WriteInt32(other, 200);
    TLayoutReader in(other);
    log_.LoadFromStream(in);
    EXPECT_EQ(log_.Height, 200);
    EXPECT_EQ(log_.VisibleRows, (200 - 44) / 16);
    EXPECT_EQ(log_.DownButton->Top, 368 - 32);
    ByteString cut("\x01\x02", 2);
    TLayoutReader short_(cut);
    EXPECT_THROW(log_.LoadFromStream(short_), ReadError);
}

TEST_F(NoteFormTest, RightClickSelectsTheLineUnderTheMouseAndAlwaysKeepsThePopup) {
    Tqo_MenuHandler handler;
    ScopedGlobal<Tqo_MenuHandler*> handlerScope{MenuHandler(), &handler};
    log_.AddChatLine("Ann: hi", 1, false, 20);
    log_.AddChatLine(ByteString(40, 'x'), 1, false, 21);  // two rows, the second a continuation
    ASSERT_EQ(Speakers(), (std::vector<int32_t>{20, 21, -1}));
    struct Case {
        int32_t y;
        int32_t line, speaker;
    };
    // Rows start at top + 32 = 96, 16 pixels apart; off the lines the selection stays.
    const std::vector<Case> cases{{96, 0, 20}, {127, 1, 21}, {128, 2, -1}, {150, 2, -1}, {90, 2, -1}};
    for (const Case& c : cases) {
        log_.PopupOpened = false;
        handler.SetMousePos(40, c.y);
        log_.RightMouseDown(0, 40, c.y);
        EXPECT_TRUE(log_.PopupOpened) << c.y;
        EXPECT_EQ(log_.SelectedLine, c.line) << c.y;
        EXPECT_EQ(log_.SelectedSpeaker, c.speaker) << c.y;
    }
}

TEST_F(NoteFormTest, FriendsComingOnlineAndGoingOfflineAreTold) {
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    for (auto [id, name] : std::vector<std::pair<int32_t, const char*>>{{20, "Ann"}, {150, "Gm"}, {301, "Bo"}, {99, "Cy"}})
        players.GetPlayer(players.IndexOrAdd(id))->SetName(name);
    settings_.FriendNames = {"Ann", "Gm", "Bo", "Cy", "Di"};
    struct Case {
        int32_t id;
        uint8_t state;
        const char* note;  // null: none
    };
    const std::vector<Case> cases{
        {20, 1, "好友：Ann  上线罗！"}, {20, 2, "好友：Ann  下线罗！"}, {301, 0, "好友：Bo  下线罗！"},
        {99, 1, "好友：Cy  上线罗！"},  {150, 1, nullptr},              {21, 1, nullptr},  // not in the player list
    };
    for (const Case& c : cases) {
        log_.Notes.clear();
        log_.AnnounceFriendOnline(c.id, c.state);
        ASSERT_EQ(log_.Notes.size(), c.note ? 1u : 0u) << c.id;
        if (c.note) {
            EXPECT_EQ(log_.Notes[0].text, c.note);
        }
    }
    settings_.FriendNames = {"Bo"};
    log_.Notes.clear();
    log_.AnnounceFriendOnline(20, 1);
    EXPECT_TRUE(log_.Notes.empty());
}

TEST_F(NoteFormTest, ChannelColoursComeFromThePlayersSettings) {
    for (int i = 0; i < 8; ++i) settings_.ChannelColours[static_cast<std::size_t>(i)] = static_cast<uint16_t>(100 + i);
    const std::pair<uint8_t, uint16_t> cases[] = {{1, 100}, {3, 101}, {7, 102}, {4, 103}, {5, 104},
                                                  {6, 105}, {9, 106}, {13, 106}, {15, 107}, {2, 0},
                                                  {12, 0}, {16, 0}};
    for (auto [kind, colour] : cases) EXPECT_EQ(log_.ChannelColour(kind), colour) << int{kind};
}

// ---- drawing -----------------------------------------------------------------------------------

class NoteFormDrawTest : public NoteFormTest {
protected:
    void SetUp() override {
        NoteFormTest::SetUp();
        ASSERT_TRUE(screen_.Ready());
    }
    int CountRow(int row, uint16_t colour) {
        const int32_t y = 64 + 32 + row * 16;
        return screen_.CountColour({0, y, 280, y + 15}, colour);
    }
    DialogScreen screen_;
};

TEST_F(NoteFormDrawTest, KindTwelveLinesTakeNoRowWithSystemNoticesOff) {
    Tqo_NoteForm log;
    log.AddChatLine("SYSTEM", 12, true, -1);
    log.AddChatLine("NOTICE", 14, true, -1);
    log.DrawHistory();
    EXPECT_GT(CountRow(0, 0xF800), 0);  // kind 12: on red
    EXPECT_GT(CountRow(1, 0x001F), 0);  // kind 14: on blue
    screen_.surface_.Fill(kSurfaceBg);
    settings_.SystemNoticeOption = 0;
    log.DrawHistory();
    EXPECT_EQ(CountRow(0, 0xF800), 0);
    EXPECT_GT(CountRow(0, 0x001F), 0);  // moved up a row
    EXPECT_EQ(CountRow(1, 0x001F), 0);
}

TEST_F(NoteFormDrawTest, ModeThreeWithoutTheWindowViewShowsOnlyBanners) {
    Tqo_NoteForm log;
    settings_.ChannelColours[0] = kWhite;
    log.AddChatLine("CHAT", 1, true, 3);
    log.AddChatLine("BANNER", 10, true, -1);
    log.DisplayMode = 3;
    log.DrawHistory();
    EXPECT_EQ(CountRow(0, kWhite), 0);
    EXPECT_GT(CountRow(1, 0xF800), 0);  // in its own row position
    log.DisplayMode = 1;
    log.DrawHistory();
    EXPECT_GT(CountRow(0, kWhite), 0);
}

TEST_F(NoteFormDrawTest, NoticeLineIsDrawnAfterTheWindowsWhileTheViewIsOff) {
    Tqo_NoteForm log;  // takes over the handler's after-windows drawing
    screen_.handler_.AddForm(&log);
    log.SetVisible(true);
    log.AddNote("A", 0);
    log.NoticePosition = 31;  // the text reaches the line's start
    log.StepStamp = UiTick();
    screen_.Frame();
    EXPECT_GT(screen_.CountColour({20, 74, 28, 89}, kWhite), 0);
    settings_.SystemNoticeOption = 0;
    screen_.surface_.Fill(kSurfaceBg);
    screen_.Frame();
    EXPECT_EQ(screen_.CountColour({20, 74, 28, 89}, kWhite), 0);
}

// ---- the chat-line handler -----------------------------------------------------------------------

TEST_F(NoteFormTest, ChatLineHandlerAddsDeclaredLinksWithTheSpeaker) {
    ClientContext context;
    RegisterChatNoticeHandlers(context.Messages());
    context.messageLog.Own(std::make_unique<NoteFormLogService>());
    ScopedGlobal<Tqo_NoteForm*> logScope{NoteForm(), &log_};
    Tqo_PlayerManager players;
    ScopedGlobal<Tqo_PlayerManager*> playersScope{PlayerManager(), &players};
    players.GetPlayer(players.AddPlayer(1234))->SetName("Kai");
    players.GetPlayer(players.AddPlayer(66))->SetName("Blocked");
    settings_.BlockIds = {"66"};

    const auto record = [](uint8_t channel, int32_t sender, const ByteString& rest) {
        ByteString p(1, static_cast<char>(channel));
        for (int i = 0; i < 4; ++i) p.push_back(static_cast<char>((static_cast<uint32_t>(sender) >> (8 * i)) & 0xFF));
        return p + rest;
    };
    context.Messages().Dispatch(context, 4, record(1, 1234, Declare({{kSword, 0, 0}}) + "buy " + Link(kSword)));
    context.Messages().Dispatch(context, 4, record(1, 66, Declare({}) + "blocked"));
    context.Messages().Dispatch(context, 4, record(1, 1234, "\x07" "bad"));  // malformed declaration
    context.Messages().Dispatch(context, 4, record(1, 5, Declare({}) + "x"));   // not in the directory
    context.Messages().Dispatch(context, 4, ByteString("\x01\x02", 2));       // short
    ASSERT_EQ(log_.History, std::vector<ByteString>{"<全>Kai: buy 【剑】"});
    EXPECT_EQ(log_.LineInfos[0].Speaker, 1234);
    EXPECT_EQ(log_.LineInfos[0].Kind, 1);
    EXPECT_EQ(context.Messages().DroppedRecords(), 2u);

    // Without the log (outside the game stage) the line is lost, not a crash.
    ScopedGlobal<Tqo_NoteForm*> none{NoteForm(), nullptr};
    context.Messages().Dispatch(context, 4, record(1, 1234, Declare({}) + "x"));
    EXPECT_EQ(context.Messages().DroppedRecords(), 2u);
}

}  // namespace
}  // namespace qc::test
