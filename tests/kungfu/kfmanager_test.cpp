// The martial-arts catalogue: its three table files, every lookup by id, the move steps,
// the power formula in extended precision and the basic-skill numberings.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/texts/game_texts.h"
#include "kungfu/vy_kfmanager.h"
#include "support/kf_table_writer.h"
#include "support/temp_dir.h"
#include "world/qo_role.h"

namespace qc::test {
namespace {

// Copies the bit pattern unchanged, so a row can name two neighbouring float values that decimal
// literals would make hard to tell apart.
float KfTestFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// An output stream does not create folders, so the parent is made first. The stream is a temporary
// that closes at the end of its statement, so the file is complete when the caller goes on to read
// it.
void KfTestPut(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

class KfManagerTest : public ::testing::Test {
protected:
    KfManagerTest() {
        // Art 1203 is listed twice on purpose: lookups must return the first name and not "later".
        kf_.Names = ParseKFNames(BuildKfNameFile({{1203, "太极拳"}, {1022, "降龙十八掌"}, {1203, "later"}}));
        // The last five numbers of a record are read back as AiByte, BattleWord, use class,
        // category and list mark: 1, 7, 4, 2 and 0 for art 1203.
        kf_.Attributes = ParseKFAtr(BuildKfAtrFile({
            {1203, 0.5f, 1.02f, 1.0f, {6, 0, 0}, 1, 7, 4, 2, 0},
            {1335, 3.0f, 1.0f, 4.0f, {3, 0, 0}, 0, 0, 0, 0, 1},
            {1203, 9.0f, 9.0f, 9.0f},  // a second record of the same art is never read
        }));
        TVy_KFManager::OwnArt own;
        own.ArtId = 12345;
        own.A = 2;
        // The length is given explicitly because the third byte is zero and would otherwise end
        // the string. The 255 checks that a component is read as an unsigned byte.
        own.C = std::string("\x01\x0c\x00\xff", 4);
        own.Name = "自创";
        kf_.OwnArts.push_back(own);
        // other_ receives a copy, so the changes below leave the art in kf_.OwnArts as it was.
        other_.push_back(own);
        other_[0].Name = "别人";
        other_[0].C = std::string("\x09\x08\x07\x06", 4);
    }
    TVy_KFManager kf_;
    // Must be declared before otherArts_, which keeps a reference to it. The constructor body
    // fills the vector after that reference is bound, which works because the reference is to the
    // vector itself and not to its elements.
    std::vector<TVy_KFManager::OwnArt> other_;
    // Owner 7's arts are other_.
    struct OtherArts : OwnerArtsLinks {
        explicit OtherArts(const std::vector<TVy_KFManager::OwnArt>& arts) : arts(arts) {}
        // A null result stands for an owner whose arts are not known, which is different from an
        // owner with an empty list.
        const std::vector<TVy_KFManager::OwnArt>* ArtsOf(int32_t owner) override { return owner == 7 ? &arts : nullptr; }
        const std::vector<TVy_KFManager::OwnArt>& arts;
    } otherArts_{other_};
    ScopedLinks<OwnerArtsLinks> otherScope_{OwnerArtsSlot(), otherArts_};
};

TEST_F(KfManagerTest, IdsAreToldApartByTheirDigitCount) {
    struct Row {
        int32_t id;
        int32_t digits;
        uint8_t category, listMark, useClass;
        int32_t index;
    };
    // Four digits are an art and six are one of its moves, so 120305 answers like 1203. Five and
    // seven digits do the same for self-created arts. A negative id has 0 digits and zero has 1.
    // Ids of other lengths get category 3, list mark 7 and index -1, while the four-digit 9999,
    // which has no record, gets zeros and -1.
    const std::vector<Row> rows{
        {1203, 4, 2, 0, 4, 0},     {120305, 6, 2, 0, 4, 0},  {1335, 4, 0, 1, 0, 1},
        {9999, 4, 0, 0, 0, -1},    {12345, 5, 3, 7, 0, 2},   {1234501, 7, 3, 7, 0, 2},
        {999, 3, 3, 7, 0, -1},     {12030501, 8, 3, 7, 0, -1}, {-1203, 0, 3, 7, 0, -1},
        {0, 1, 3, 7, 0, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(ArtIdDigits(r.id), r.digits);
        EXPECT_EQ(kf_.GetArtCategory(r.id), r.category);
        EXPECT_EQ(kf_.GetArtListMark(r.id), r.listMark);
        EXPECT_EQ(kf_.GetArtUseClass(r.id), r.useClass);
        EXPECT_EQ(kf_.FindArtIndex(r.id), r.index);
    }
    EXPECT_EQ(kf_.AttributeAt(0)->AiByte, 1);
    EXPECT_EQ(kf_.AttributeAt(0)->BattleWord, 7);
    EXPECT_EQ(kf_.AttributeAt(0)->SkillKinds[0], 6);
    // Three records were loaded, duplicate included, so 3 is the first index past the end.
    EXPECT_EQ(kf_.AttributeAt(3), nullptr);
    EXPECT_EQ(kf_.AttributeAt(-1), nullptr);
}

TEST_F(KfManagerTest, NamesOfArtsMovesFixedMovesAndSelfCreatedArts) {
    EXPECT_EQ(kf_.GetArtName(1203, 0), "太极拳");  // the first record wins
    EXPECT_EQ(kf_.GetArtName(120305, 0), "太极拳");
    // Art 1335 has an attribute record but no name record, and that gives an empty name, not an
    // error.
    EXPECT_EQ(kf_.GetArtName(1335, 0), "");
    EXPECT_EQ(kf_.GetArtName(550004, 0), ByteString(MoveFullNames[3]));
    EXPECT_EQ(kf_.GetArtName(550001, 0), ByteString(MoveFullNames[0]));
    EXPECT_FALSE(ByteString(MoveFullNames[0]).empty());
    EXPECT_EQ(kf_.GetArtName(550620, 0), "");  // move 20 of art 5506 has no name
    EXPECT_EQ(kf_.GetArtName(1234503, 0), "自创");
    EXPECT_EQ(kf_.GetArtName(1234503, 201), "自创");  // outside 1-200: the own list
    EXPECT_EQ(kf_.GetArtName(12345, 7), "别人");
    // An unknown owner does not fall back to the own list, although that list holds an art with
    // this id.
    EXPECT_EQ(kf_.GetArtName(12345, 8), "");  // an owner whose arts are not known
    EXPECT_EQ(kf_.GetArtName(123, 0), "");
    EXPECT_TRUE(kf_.IsArtNameTaken("降龙十八掌"));
    EXPECT_TRUE(kf_.IsArtNameTaken("自创"));
    // Only the name table and the own list count; the arts of other owners do not make a name
    // taken.
    EXPECT_FALSE(kf_.IsArtNameTaken("别人"));
    // The whole name has to match: this is merely the beginning of a name that is taken.
    EXPECT_FALSE(kf_.IsArtNameTaken("降龙"));
    // Many names at once are the names one at a time, in order (the first record still wins).
    for (const int32_t owner : {0, 7, 8, 201}) {
        // 1203 appears twice, so the callback has to run once per id and not once per distinct
        // art.
        const std::vector<int32_t> ids = {1203, 120305, 1335, 550004, 550620, 1234503, 12345, 123, 1203, 55555};
        std::vector<ByteString> names;
        kf_.EachArtName(ids, owner, [&names](ByteString name) { names.push_back(std::move(name)); });
        // Stops here on a mismatch, because the loop below indexes names by the position in ids.
        ASSERT_EQ(names.size(), ids.size());
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(names[i], kf_.GetArtName(ids[i], owner)) << ids[i];
    }
}

TEST(KfFixedMoveNameTest, EntriesOfTheFixedNameTable) {
    struct Row {
        int32_t id;
        int32_t entry;  // -1: no name
    };
    // Several moves can share one entry. Art 5500 repeats its five names over moves 1 to 15: move
    // 6 is entry (6 - 1) % 5 = 0 and move 15 is entry 14 % 5 = 4, while move 16 has none. In art
    // 5523 moves 4 and 5 share entry 112, and move 6 starts again at 109.
    const std::vector<Row> rows{
        {550001, 0},  {550006, 0},  {550015, 4},  {550016, -1}, {550501, 25}, {550601, 30}, {550611, 30},
        {550602, -1}, {550701, 31}, {550809, 38}, {550810, -1}, {550901, 39}, {551715, 83}, {551804, 84},
        {551901, 87}, {552001, 92}, {552116, 102}, {552117, 103}, {552118, -1}, {552205, 108}, {552304, 112},
        {552305, 112}, {552309, 112}, {552310, 112}, {552306, 109}, {552801, 129}, {552901, 133}, {552915, 137},
        {553001, -1}, {549901, -1}, {550000, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // The -1 has to be sorted out first, since it must not be used as an index into
        // MoveFullNames.
        const ByteString expected = r.entry < 0 ? ByteString() : ByteString(MoveFullNames[r.entry]);
        EXPECT_EQ(TVy_KFManager::GetFixedMoveName(r.id), expected);
    }
}

TEST_F(KfManagerTest, PowerIsComputedInExtendedPrecisionNearTheThresholds) {
    struct Row {
        float a;
        uint32_t bBits;
        float c;
        int32_t level;
        long double exact;
        int32_t threshold;
    };
    // The power is a * b^level + c. Each pair of rows uses two adjacent float values of b whose
    // results fall on either side of a whole number: 0.5 * b^100 is just under 50 for 0x3f86084e
    // and just over it for 0x3f86084f.
    const std::vector<Row> rows{
        {0.5f, 0x3f86084e, 0.0f, 100, 49.999479047954080028603627L, 50},
        {0.5f, 0x3f86084f, 0.0f, 100, 50.000048265228881970151512L, 50},
        {1.0f, 0x3f846dac, 1.0f, 100, 30.999783350571552401140391L, 31},
        {1.0f, 0x3f846dad, 1.0f, 100, 31.000129018839848909433800L, 31},
        {0.75f, 0x3f87ae4b, 0.25f, 60, 24.999871528287472842491322L, 25},
        {0.75f, 0x3f87ae4c, 0.25f, 60, 25.000038532417634807030744L, 25},
        {2.0f, 0x3f87e86d, -1.0f, 40, 20.999913663506289207333934L, 21},
        {2.0f, 0x3f87e86e, -1.0f, 40, 21.000012463574364829144662L, 21},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.exact);
        // A fresh manager per row, because a second record for art 4321 in the same table would
        // not be read.
        TVy_KFManager kf;
        kf.Attributes = ParseKFAtr(BuildKfAtrFile({{4321, r.a, KfTestFloat(r.bBits), r.c}}));
        // With a 64-bit mantissa LDBL_EPSILON is about 1.1e-19, so the tolerance near 50 is about
        // 8.7e-17. Neighbouring doubles there are about 7e-15 apart, far too coarse to meet it.
        const long double p = kf.GetArtPower(4321, r.level);
        // Within a few units of the 64-bit mantissa: a double computation is off by ~1e-16.
        EXPECT_LE(std::fabs(p - r.exact), 16 * LDBL_EPSILON * r.exact);
        EXPECT_EQ(p > r.threshold, r.exact > r.threshold);
        EXPECT_EQ(kf.GetArtPower(432101, r.level), p);  // a move has its art's power
    }
    // b = 1: a + c at every level; not found: -1; a self-created art has no power.
    for (int32_t level : {0, 1, 100, 255}) EXPECT_EQ(kf_.GetArtPower(1335, level), 7.0L);
    EXPECT_EQ(kf_.GetArtPower(4444, 10), -1.0L);
    EXPECT_EQ(kf_.GetArtPower(12345, 10), -1.0L);
}

TEST_F(KfManagerTest, MoveNumbersByGroupLevelAndOwnArts) {
    struct Row {
        int32_t id, level, move;
    };
    // Many rows sit on both sides of a step: 1203 goes from 2 to 3 between levels 79 and 80, 2618
    // from 1 to 2 between 59 and 60, and 4071 from 1 to 2 between 100 and 101. Art 1022 stops at
    // 18 however high the level, level 0 still gives move 1, and so does an art with no record.
    const std::vector<Row> byLevel{
        {1022, 95, 9},   {1022, 250, 18}, {1022, 0, 1},   {102203, 5, 1}, {1203, 39, 1},  {1203, 50, 2},
        {1203, 79, 2},   {1203, 80, 3},   {1206, 20, 1},  {1206, 30, 2},  {1206, 90, 5},  {2709, 89, 4},
        {2709, 100, 6},  {2618, 59, 1},   {2618, 60, 2},  {1335, 49, 1},  {1335, 60, 2},  {1050, 50, 2},
        {1511, 120, 8},  {3703, 50, 5},   {2308, 200, 7}, {4071, 100, 1}, {4071, 101, 2}, {9999, 200, 1},
        {5400, 80, 3},
    };
    for (const Row& r : byLevel) {
        SCOPED_TRACE(r.id * 1000 + r.level);
        EXPECT_EQ(kf_.GetMoveNumberForLevel(r.id, r.level), r.move);
    }
    // The optional third argument reports the level that was used: 0 is raised to 1.
    int32_t used = -1;
    kf_.GetMoveNumberForLevel(1203, 0, &used);
    EXPECT_EQ(used, 1);

    Tqo_Role role;
    // Declared after role, so it is destroyed first and the scope ends while the role it points to
    // still exists.
    ScopedGlobal<Tqo_Role*> useRole{OwnRole(), &role};
    // The second number is the level and the last the art id. Slots 3 to 5 are used so that the
    // lookup has to search the list and cannot rely on the first slot.
    role.MartialArts[3] = {0, 200, 0, 1022};
    role.MartialArts[4] = {0, 60, 0, 1335};
    role.MartialArts[5] = {0, 0, 0, 2618};
    EXPECT_EQ(kf_.GetOwnMoveNumber(1022), 18);
    role.MartialArts[3].Level = 95;
    // The two lookups differ at the same level: 95 gives step 10 here but move 9 when asked by
    // level above.
    EXPECT_EQ(kf_.GetOwnMoveNumber(1022), 10);
    EXPECT_EQ(kf_.GetOwnMoveNumber(1335), 1);  // 1335 splits at level 50 only when asked by level
    EXPECT_EQ(kf_.GetOwnMoveNumber(2618), 1);
    EXPECT_EQ(kf_.GetOwnMoveNumber(1206), 1);  // not learnt: step 1
    EXPECT_EQ(kf_.GetOwnArtLevel(1022), 95);
    // An art that was not learnt reports level 0, the same as one learnt at level 0 such as 2618,
    // so the level alone does not tell the two apart.
    EXPECT_EQ(kf_.GetOwnArtLevel(1206), 0);
}

TEST_F(KfManagerTest, SelfCreatedArtKindsAndPictureKeys) {
    EXPECT_EQ(kf_.GetOwnArtKindCode(12345), 3);
    EXPECT_EQ(kf_.GetOwnArtKindCode(1234501), 3);
    // Kind code 0 means that no such self-created art exists.
    EXPECT_EQ(kf_.GetOwnArtKindCode(12346), 0);
    // Each component byte becomes the key 1000 + byte, in order: 1, 12, 0 and 255 give "1001",
    // "1012", "1000" and "1255". Owner 7 has other bytes for the same art id and so gets other
    // keys.
    EXPECT_EQ(kf_.GetOwnArtPictureKeys(12345, 0), (std::array<ByteString, 4>{"1001", "1012", "1000", "1255"}));
    EXPECT_EQ(kf_.GetOwnArtPictureKeys(12345, 7), (std::array<ByteString, 4>{"1009", "1008", "1007", "1006"}));
    // An unknown art gives four empty strings, so a caller can always read all four.
    EXPECT_EQ(kf_.GetOwnArtPictureKeys(54321, 0), (std::array<ByteString, 4>{}));
}

TEST(KfBasicSkillTest, TheThreeNumberingsRoundTrip) {
    for (int32_t index = 0; index < kBasicSkillCount; ++index) {
        SCOPED_TRACE(index);
        const int32_t wire = BasicSkillWireId(index);
        const int32_t display = BasicSkillDisplayId(index);
        EXPECT_EQ(wire, 8001 + index);  // slot k = index + 1 belongs to 8000 + k
        EXPECT_EQ(BasicSkillIndexOfWire(wire), index);
        EXPECT_EQ(BasicSkillIndexOfDisplay(display), index);
        // One function converts in both directions. That works because the numberings differ only
        // by swapping 8014 and 8015, and a swap undoes itself.
        EXPECT_EQ(ExchangeBasicSkillId(wire), display);
        EXPECT_EQ(ExchangeBasicSkillId(display), wire);
    }
    EXPECT_EQ(BasicSkillDisplayId(13), 8015);  // 拆招卸力
    EXPECT_EQ(BasicSkillDisplayId(14), 8014);  // 基本暗器
    EXPECT_EQ(BasicSkillDisplayId(12), 8013);
    // The indexes just outside the valid range 0 to 14.
    for (int32_t bad : {-1, 15}) {
        EXPECT_EQ(BasicSkillWireId(bad), -1);
        EXPECT_EQ(BasicSkillDisplayId(bad), -1);
    }
    for (int32_t id : {8000, 8016, 1203}) {
        EXPECT_EQ(BasicSkillIndexOfWire(id), -1);
        EXPECT_EQ(BasicSkillIndexOfDisplay(id), -1);
        // An id that is not a basic skill passes through the exchange unchanged, whereas the index
        // lookups answer -1.
        EXPECT_EQ(ExchangeBasicSkillId(id), id);
    }
}

TEST(KfLastCharIndexTest, LastOccurrenceInTheFirst255Bytes) {
    // Positions count from 1, which leaves 0 free to mean not found. The text is abc\d\ef, and its
    // second backslash is the sixth character.
    EXPECT_EQ(LastCharIndex("\\", "abc\\d\\ef"), 6);
    EXPECT_EQ(LastCharIndex(".", "abc"), 0);
    EXPECT_EQ(LastCharIndex(".", "abc."), 4);
    // The dot is byte 256, one past the part that is searched; in the next line it is byte 255,
    // the last one that counts.
    EXPECT_EQ(LastCharIndex(".", std::string(255, 'a') + "."), 0);
    EXPECT_EQ(LastCharIndex(".", std::string(254, 'a') + "."), 255);
    // A search string of two characters is not found, even where the text is identical to it.
    EXPECT_EQ(LastCharIndex("ab", "ab"), 0);
}

TEST(KfTableFileTest, CountsLengthsAndShortFiles) {
    const std::string names = BuildKfNameFile({{1203, "abc"}, {1022, std::string(30, 'x')}});
    EXPECT_EQ(names.size(), 2 + 2 * kKFNameRecordSize);
    std::string overLong = names;
    // The offset skips the two-byte record count and the four-byte id of the first record, which
    // leads to its length byte.
    overLong[2 + 4] = 40;  // a length past the 30-byte field is cut to it
    EXPECT_EQ(ParseKFNames(overLong)[0].Name, "abc" + std::string(27, '\0'));
    // The count decides how many records are read, so bytes after the last one are ignored. One
    // byte too few raises an error instead of dropping the incomplete record.
    EXPECT_EQ(ParseKFNames(names + "tail").size(), 2u);
    EXPECT_THROW(ParseKFNames(names.substr(0, names.size() - 1)), ReadError);
    EXPECT_THROW(ParseKFNames("\x01"), ReadError);
    // The length is passed because the literal consists of zero bytes and would otherwise make an
    // empty string, too short even for the count.
    EXPECT_TRUE(ParseKFNames(std::string("\0\0", 2)).empty());
    const std::string learn = BuildKfLearnFile({KfLearnRecordOfArt(1203), KfLearnRecordOfArt(1022)});
    EXPECT_EQ(learn.size(), 2 + 2 * kKFLearnRecordSize);
    // The record begins with the low byte of the art id: 1022 is 0x3FE, so the first byte is 0xFE.
    EXPECT_EQ(ParseKFLearn(learn)[1].Bytes[0], 1022 & 0xFF);
    EXPECT_THROW(ParseKFLearn(learn.substr(0, 100)), ReadError);
    const std::string atr = BuildKfAtrFile({{1203, 1, 2, 3}});
    EXPECT_EQ(atr.size(), 2 + kKFAtrRecordSize);
    EXPECT_THROW(ParseKFAtr(atr.substr(0, 50)), ReadError);
}

TEST(KfLoadTest, LoadsTheDataFolderAndReportsAMissingLearningFile) {
    TempDir dir;
    // Both scopes are set up before SetDataRoots, so that they receive the earlier roots.
    ScopedGlobal<std::string> root{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> client{ClientRoot(), ClientRoot()};
    SetDataRoots(dir.path(), dir.path());
    KfTestPut(dir.path() / "dat" / "KFName.dat", BuildKfNameFile({{1203, "太极拳"}}));
    KfTestPut(dir.path() / "dat" / "KFAtr.dat", BuildKfAtrFile({{1203, 1.0f, 1.0f, 1.0f}}));
    std::vector<ByteString> boxes;
    TVy_KFManager kf;
    kf.LoadTables([&](const ByteString& t) { boxes.push_back(t); });
    EXPECT_EQ(boxes, std::vector<ByteString>{"no KFLearn.dat"});
    EXPECT_EQ(kf.GetArtName(1203, 0), "太极拳");
    // With a, b and c all 1 the power is 1 * 1^9 + 1 = 2.
    EXPECT_EQ(kf.GetArtPower(1203, 9), 2.0L);

    // A damaged attribute file and the learning file present: no box, no attributes.
    KfTestPut(dir.path() / "dat" / "KFLearn.dat", BuildKfLearnFile({KfLearnRecordOfArt(1203)}));
    // A single byte cannot even hold the record count. The failure stays inside LoadTables and
    // does not reach the caller.
    KfTestPut(dir.path() / "dat" / "KFAtr.dat", "\x05");
    boxes.clear();
    kf.LoadTables([&](const ByteString& t) { boxes.push_back(t); });
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(kf.LearnRules.size(), 1u);
    // The first load did find this art's attributes. They are gone after the failed reload, while
    // the names and learning rules from the intact files are there.
    EXPECT_EQ(kf.FindArtIndex(1203), -1);
    EXPECT_EQ(kf.GetArtName(1203, 0), "太极拳");
}

// A table copied or moved answers for its own records: the copy finds what the original
// held when it was copied (not what is added to the original later), a table moved from
// finds nothing, the table moved to finds what the index of the old one had found.
TEST(KfRecordTableTest, CopiesAndMovesAnswerForTheirOwnRecords) {
    KFNameTable a = {{1203, "太极拳"}, {1022, "罗汉拳"}, {1203, "later"}};
    // Looking something up first means that the copy and the move below start from a table that
    // has already been searched.
    ASSERT_NE(a.First(1203), nullptr);
    EXPECT_EQ(a.First(1203)->Name, "太极拳");
    KFNameTable copy;
    copy = a;
    a.push_back({4444, "无名"});
    EXPECT_EQ(copy.First(4444), nullptr);
    ASSERT_NE(copy.First(1022), nullptr);
    EXPECT_EQ(copy.First(1022)->Name, "罗汉拳");
    KFNameTable moved;
    // The empty table answers a search for 1203 before it receives any records. That earlier miss
    // must not survive the assignment, since the same records are searched for 1203 again further
    // down.
    ASSERT_EQ(moved.First(1203), nullptr);
    moved = std::move(a);
    EXPECT_EQ(a.First(1203), nullptr);  // NOLINT(bugprone-use-after-move): emptied by the move
    EXPECT_TRUE(a.empty());             // NOLINT(bugprone-use-after-move)
    // This record was added after the first lookup in a, so a table has to find late additions
    // too, and the move has to carry them along.
    ASSERT_NE(moved.First(4444), nullptr);
    EXPECT_EQ(moved.First(4444)->Name, "无名");
    KFNameTable built(std::move(moved));
    // Move construction empties its source just as move assignment does.
    EXPECT_EQ(moved.First(4444), nullptr);  // NOLINT(bugprone-use-after-move)
    ASSERT_NE(built.First(1203), nullptr);
    EXPECT_EQ(built.First(1203)->Name, "太极拳");
}

}  // namespace
}  // namespace qc::test
