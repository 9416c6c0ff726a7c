// The game master's inspection of a player (172/1): the attribute view's lines and count
// from a whole player record, and the monitor file, written only while the monitor is on
// and only ever readable by its owner.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/player_inspection.h"
#include "base/byte_io.h"
#include "base/errors.h"
#include "core/client_context.h"
#include "engine/archive/data_root.h"
#include "net/msg_registry.h"
#include "support/bytes.h"
#include "support/item_table_scope.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

// A player record with the fields the tests look at.
class RecordBuilder {
public:
    // Starts as a full-size record of zeros, so a field that a test does not set reads as 0.
    // Offsets are bytes from the start of the record, and the setters return the builder so that
    // calls can be chained.
    RecordBuilder() : r_(kInspectionRecordSize, '\0') {}
    RecordBuilder& U8(size_t at, uint8_t v) {
        r_[at] = static_cast<char>(v);
        return *this;
    }
    RecordBuilder& U16(size_t at, uint16_t v) {
        StoreLE16(r_.data() + at, v);
        return *this;
    }
    // The cast keeps the bit pattern, so -3 is stored as FD FF FF FF.
    RecordBuilder& I32(size_t at, int32_t v) {
        StoreLE32(r_.data() + at, static_cast<uint32_t>(v));
        return *this;
    }
    // A length byte at 4, then the text from 5 with no terminator. NineteenCharactersX puts 19 at
    // offset 4 and fills 5 to 23. Bytes of an earlier, longer name would stay behind the new one.
    RecordBuilder& Name(const ByteString& name) {
        r_[4] = static_cast<char>(name.size());
        std::copy(name.begin(), name.end(), r_.begin() + 5);
        return *this;
    }
    // Copied as raw bytes, so the offset need not be aligned for a double.
    RecordBuilder& Date(double d) {
        std::memcpy(r_.data() + 3840, &d, sizeof d);
        return *this;
    }
    // Item entry `i`: id and preservation.
    RecordBuilder& Item(size_t i, uint16_t id, uint8_t kept) { return U16(645 + 5 * i, id).U8(645 + 5 * i + 4, kept); }
    // Special-art entry of block 1 (i < 16) or block 2.
    RecordBuilder& Art(size_t i, uint16_t id, uint16_t level) {
        // Entries are 9 bytes, with the level first and the id 6 bytes in. Art(2) puts its level
        // at 368 + 18 = 386 and its id at 392; Art(40) is entry 24 of block 2, at 4647 + 216 =
        // 4863.
        const size_t at = i < 16 ? 368 + 9 * i : 4647 + 9 * (i - 16);
        return U16(at, level).U16(at + 6, id);
    }
    // A reference into the builder. When the builder is a temporary, the caller must copy the
    // bytes within the same statement, as the tests below do by initializing a ByteString value.
    const ByteString& Bytes() const { return r_; }

private:
    ByteString r_;
};

// Matches a whole line, not a part of one.
bool HasLine(const std::vector<ByteString>& lines, const ByteString& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(PlayerInspection, ViewLinesAndCount) {
    ClientContext context;
    ScopedContext scope{context};
    ItemTableScope items{29300};
    items.Add(31011, 35, "Pill");
    RecordBuilder b;
    b.I32(0, 20).Name("NineteenCharactersX").I32(38, 9001).I32(42, 400).I32(46, 300);
    b.I32(187, 100).U8(79, 7).U16(116, 55).I32(137, -3);
    // The first offset is entry 14 of a table with 6-byte entries: 263 + 84 = 347.
    b.U16(263 + 6 * 14, 12).U16(4446, 9001).I32(4456, 77);
    b.Item(0, 31011, 90).Item(5, 40000, 3);
    struct Case {
        const char* what;
        bool pregnancy, lifeSkill, arts;
        // How many lines the case adds to LineCount beyond the fixed ones.
        int32_t optional;
    };
    const Case cases[] = {{"nothing optional", false, false, false, 0},
                          {"a pregnancy time", true, false, false, 1},
                          {"one life-skill entry line", false, true, false, 1},
                          // two lines each, both counted
                          {"two special arts, one in each block", false, false, true, 4},
                          {"all of them", true, true, true, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so the optional fields of one do not leak into the next.
        RecordBuilder r = b;
        if (c.pregnancy) r.Date(45000.5);
        // Fills entry 3 of the 8-byte life-skill entries, at 3712 + 24 = 3736. The level 6 and the
        // value 50 come out as 6/5% in the line checked below.
        if (c.lifeSkill) r.U8(3712 + 8 * 3, 2).U8(3712 + 8 * 3 + 1, 1).U16(3712 + 8 * 3 + 2, 6).I32(3712 + 8 * 3 + 4, 50);
        if (c.arts) r.Art(2, 501, 9).Art(40, 777, 3);
        const InspectionView view = InspectionLines(r.Bytes());
        const std::vector<ByteString>& lines = view.Lines;
        ASSERT_GT(lines.size(), 60u);
        // The label takes 8 bytes and the colon 1, which leaves 16 of the name's 19 characters.
        EXPECT_EQ(lines[0], "玩家姓名:NineteenCharacte") << "the name line holds at most 25 bytes";
        EXPECT_EQ(lines[1], "玩家ID:20");
        EXPECT_TRUE(HasLine(lines, "累计上线时间:7500")) << "100 x 15 x 60 / 12";
        EXPECT_TRUE(HasLine(lines, "机敏:7"));
        EXPECT_TRUE(HasLine(lines, "负重:55"));
        EXPECT_TRUE(HasLine(lines, "钱:-3"));
        EXPECT_TRUE(HasLine(lines, "基本暗器等级:12"));
        EXPECT_TRUE(HasLine(lines, "要去监狱前的场景:9001"));
        EXPECT_TRUE(HasLine(lines, "要去监狱前的队长:77"));
        EXPECT_EQ(HasLine(lines, "(月)_伐木 等级:6/5%"), c.lifeSkill);
        // Looks only for the label at the start of a line, so the format of the date itself is not
        // pinned down.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const ByteString& l) { return l.rfind("可怀孕时间:", 0) == 0; }),
                  c.pregnancy ? 1 : 0);
        EXPECT_TRUE(HasLine(lines, c.arts ? "=== 拥有武功数量累计:2" : "=== 拥有武功数量累计:0"));
        if (c.arts) {
            // The view numbers the arts by order among those held: entries 2 and 40 become 1 and
            // 2.
            EXPECT_TRUE(HasLine(lines, "特殊武功1等级:9"));
            EXPECT_TRUE(HasLine(lines, "特殊武功2等级:3")) << "block 2 follows block 1";
        }
        // Every item entry has its line; the count takes only the held ones.
        EXPECT_EQ(lines[lines.size() - 400], "Pill:31011   保存度:90");
        // The last 400 lines are the item entries in order, so entry i is at size - 400 + i and
        // entry 5 is at size - 395.
        EXPECT_EQ(lines[lines.size() - 395], ":40000   保存度:3") << "an unknown item has no name";
        EXPECT_EQ(lines.back(), ":0   保存度:0");
        // 64 fixed lines, the optional ones and the two held items: 66 with nothing optional, 72
        // with everything. The empty item entries have lines but are not counted, so LineCount is
        // smaller than Lines.size().
        EXPECT_EQ(view.LineCount, 64 + c.optional + 2);
    }
    // A record even one byte short is refused with an exception.
    EXPECT_THROW(InspectionLines(b.Bytes().substr(0, kInspectionRecordSize - 1)), GameError);
}

// Unlike the view, this list numbers special arts by their place in the record, so entry 12 is 13,
// and it prints empty places too, such as 16 with id 0. Empty item entries are left out.
TEST(PlayerInspection, MonitorLinesUseFullWidthLabelsAndListOnlyTheHeldItems) {
    RecordBuilder b;
    b.I32(0, 20).Name("Ann").U8(79, 7).I32(137, 4).Art(0, 501, 9).Art(12, 600, 2);
    b.Item(0, 31011, 90).Item(1, 31012, 80);
    platform::LocalDateTime now;
    // The milliseconds are printed without padding: second 7 and millisecond 42 give 7.42, not
    // 7.042.
    now.year = 2026, now.month = 12, now.day = 16, now.hour = 9, now.minute = 5, now.second = 7, now.millisecond = 42;
    const std::vector<ByteString> lines = MonitorLines(b.Bytes(), now);
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "今天是2026年12月16日现在是9时5分7.42秒");
    EXPECT_EQ(lines[2], "玩家姓名：Ann");
    EXPECT_EQ(lines[3], "玩家ID：20");
    for (const char* line : {"机敏: 7", "钱_4", "特殊武功１：501", "特殊武功１等级：9", "特殊武功13：600", "特殊武功16：0",
                             "要去监狱前的场景：0"})
        EXPECT_TRUE(HasLine(lines, line)) << line;
    EXPECT_FALSE(HasLine(lines, "----- 武功 -----"));
    const auto items = std::find(lines.begin(), lines.end(), ByteString("----- 物品 -----"));
    ASSERT_NE(items, lines.end());
    // Counts from the heading to the end: one heading, two items and two blank lines make 5, so no
    // empty entry was printed.
    EXPECT_EQ(lines.end() - items, 1 + 2 + 2) << "two held items, two blank lines";
    EXPECT_EQ(lines.back(), "　");
}

class MonitorFileTest : public ::testing::Test {
protected:
    // The old roots are saved before both are pointed at the temporary directory, so the monitor
    // file lands there.
    MonitorFileTest() : oldData_(DataRoot()), oldClient_(ClientRoot()) { SetDataRoots(dir_.path(), dir_.path()); }
    // The roots are put back in the destructor body, which runs before dir_ is destroyed.
    ~MonitorFileTest() override { SetDataRoots(oldData_, oldClient_); }
    std::filesystem::path File() const { return dir_.path() / "UVO_GM_monitor.txt"; }
    // A file that cannot be opened also reads as an empty string.
    std::string Text() const {
        std::ifstream f(File(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    mode_t Mode() const {
        struct stat st{};
        EXPECT_EQ(::stat(File().c_str(), &st), 0);
        // Keeps the permission bits and drops the file type, so the result compares directly with
        // 0600.
        return st.st_mode & 0777;
    }
    // A context of the test's own: the windows that the inspection fills go with it.
    ClientContext context_;
    ScopedContext contextScope_{context_};
    TempDir dir_;
    std::string oldData_, oldClient_;
    // The file's first line is the time of writing: held still.
    platform::ManualClock clock_;
    platform::ScopedClock clockScope_{clock_};
};

// The calls build on one another: create, append, empty, then write again. The last text can equal
// the first only because the clock stands still.
TEST_F(MonitorFileTest, WrittenOnlyWhileTheMonitorIsOnAndOwnerOnly) {
    const ByteString record = RecordBuilder().Name("Ann").Bytes();
    InspectPlayer(record, false, 5);
    EXPECT_FALSE(std::filesystem::exists(File())) << "another player's record stays off the disk";
    InspectPlayer(record, true, 5);
    EXPECT_EQ(Mode(), 0600u);
    const std::string once = Text();
    EXPECT_NE(once.find("玩家姓名：Ann\r\n"), std::string::npos);
    InspectPlayer(record, true, 5);
    EXPECT_EQ(Text().size(), 2 * once.size()) << "appended";
    InspectPlayer(record, true, 0);
    EXPECT_EQ(Text(), "") << "an interval of 0 empties it";

    // A file left readable by others is narrowed before anything more goes in.
    std::filesystem::permissions(File(), std::filesystem::perms::owner_all | std::filesystem::perms::others_read);
    InspectPlayer(record, true, 5);
    EXPECT_EQ(Mode(), 0600u);
    // The file was emptied above, so one write gives exactly the text of the first one.
    EXPECT_EQ(Text(), once);
    // A path whose directory does not exist gives false, not an exception.
    EXPECT_FALSE(WriteMonitorFile(dir_.path() / "missing" / "x.txt", {"a"}, 5));
}

TEST_F(MonitorFileTest, TheHandlerTakesSubCodeOneWithAWholeRecord) {
    ClientContext context;
    ScopedContext scope{context};
    RegisterPlayerInspectionHandlers(context.Messages());
    // Emptied first, so that lines found later can only come from the dispatches below.
    PlayerInspectionView() = InspectionView{};
    const ByteString record = RecordBuilder().I32(0, 31).Bytes();
    // The leading byte is the sub-code and the record follows it. The cut record must not let an
    // exception out of Dispatch, as that would fail the test.
    context.Messages().Dispatch(context, 172, B(1) + record.substr(0, 100));
    EXPECT_TRUE(PlayerInspectionView().Lines.empty()) << "a cut record shows nothing";
    context.Messages().Dispatch(context, 172, B(1) + record);
    ASSERT_GT(PlayerInspectionView().Lines.size(), 1u);
    EXPECT_EQ(PlayerInspectionView().Lines[1], "玩家ID:31");
    // The whole record filled the view, yet nothing was written to disk.
    EXPECT_FALSE(std::filesystem::exists(File())) << "no main window, no monitor";
}

}  // namespace
}  // namespace qc::test
