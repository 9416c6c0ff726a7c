// Move animations: the archive entry format, which archive an entry comes from, the slot
// registry and its limits, effect codes, synthesised animations of self-created arts and
// the picture list of an animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "kungfu/vy_kfhandle.h"
#include "kungfu/vy_kfmanager.h"
#include "support/archive_writer.h"
#include "support/kf_table_writer.h"
#include "support/temp_dir.h"

namespace qc::test {
namespace {

// A picture entry: its first four bytes are the width.
std::string KfAnimPicture(int32_t width) {
    // Builds a 16-byte entry with the width stored low byte first and the remaining twelve bytes
    // zero. For 350 (0x15E) the first bytes are 5E 01 00 00.
    std::string e(16, '\0');
    for (int i = 0; i < 4; ++i) e[static_cast<std::size_t>(i)] = static_cast<char>((width >> (8 * i)) & 0xFF);
    return e;
}

// Makes one page per name, each with one picture record and one extra. Repeated names are not
// merged, so {"5", "5", "6"} gives three pages, which lets a case check that pictures are shared
// between pages. The 33 is the delay read back later as WorkingDelay.
std::string KfAnimEntry(uint8_t pathKind, const std::vector<std::string>& names) {
    std::vector<KkfPageSpec> pages;
    for (const std::string& n : names) pages.push_back({{KkfPictureSpec{1, 2, 0, n, 0, 0, 0, 0, 10, 10}}, 1});
    return BuildKkfEntry(1, pathKind, pages, 33, "snd1", "snd2", 0, 1);
}

// Members are destroyed in reverse order, so kf_ goes before dir_, the folder holding the archives
// it opened. root_ and client_ are built before SetUp runs and therefore receive the roots as they
// stood before SetDataRoots changes them.
class KfAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDataRoots(dir_.path(), dir_.path());
        std::filesystem::create_directories(dir_.path() / "dat");
        std::filesystem::create_directories(dir_.path() / "pic");
        // Entry "0" stands first in KKF.dat; "102703" sits in KKF3 and KKF10.
        ASSERT_TRUE(WriteArchive(dir_.path() / "dat" / "KKF.dat",
                                 {{"0", KfAnimEntry(13, {"160"})}, {"110705", KfAnimEntry(0, {"5", "5", "6"})},
                                  {"900001", KfAnimEntry(1, {"5"})}}));
        // Both copies of "102703" differ in path kind (3 and 7) and in page count, so the loaded
        // slot shows which archive supplied it.
        ASSERT_TRUE(WriteArchive(dir_.path() / "dat" / "KKF3.dat", {{"102703", KfAnimEntry(3, {"5"})}}));
        ASSERT_TRUE(WriteArchive(dir_.path() / "dat" / "KKF10.dat", {{"102703", KfAnimEntry(7, {"5", "6"})}}));
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "KongFu.mrg", {{"5", KfAnimPicture(50)}, {"6", KfAnimPicture(60)}}));
        // Picture "6" is 62 wide here and 60 in KongFu.mrg, so the width of a loaded picture
        // reveals the search order.
        ASSERT_TRUE(WriteArchive(dir_.path() / "pic" / "KongFu2.mrg", {{"6", KfAnimPicture(62)}, {"1001", KfAnimPicture(350)}}));
        std::vector<ByteString> boxes;
        kf_.OpenArchives(true, [&](const ByteString& t) { boxes.push_back(t); });
        // KKF2, 4-9 and KongFu3-9 are missing: reported while the debug flag is set.
        EXPECT_EQ(boxes.size(), 7u + 7u);
        EXPECT_EQ(boxes.front(), "No KKF2.dat");
        EXPECT_EQ(boxes.back(), "No Kongfu9.mrg");
    }

    TempDir dir_;
    ScopedGlobal<std::string> root_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> client_{ClientRoot(), ClientRoot()};
    TVy_KFManager kf_;
};

TEST_F(KfAnimationTest, EntryFromTheHighestArchiveSlotsAndRemappedIds) {
    // No expected effect code equals -7, so a call that left the argument alone would be noticed.
    int32_t code = -7;
    // 132101 stands for 102703, which KKF10 holds as well as KKF3.
    EXPECT_EQ(kf_.StartMoveAnimation(132101, code, 3, 0), 0);
    // The slot keeps the id that was substituted, not the 132101 that was asked for.
    EXPECT_EQ(kf_.Animations.Slot(0).MoveId, 102703);
    EXPECT_EQ(kf_.Animations.LastArchive, 10);
    EXPECT_EQ(kf_.Animations.Slot(0).PathKind, 7);
    EXPECT_EQ(code, 6);
    const TVy_KFHandle* h = kf_.Animations.Handle(0);
    ASSERT_NE(h, nullptr);
    // LastPage is an index: the two pages "5" and "6" give 1.
    EXPECT_EQ(h->File.LastPage, 1);
    EXPECT_EQ(h->WorkingDelay, 33);
    EXPECT_EQ(h->File.Sound1, "snd1");
    EXPECT_EQ(h->File.Pages[0].Extras.size(), 1u);

    // 110805 loads "110705"; the same picture name on two pages is loaded once.
    code = -7;
    EXPECT_EQ(kf_.StartMoveAnimation(110805, code, 3, 0), 1);
    // Unlike the case above, the slot keeps the requested id even though the entry was loaded
    // under "110705".
    EXPECT_EQ(kf_.Animations.Slot(1).MoveId, 110805);
    EXPECT_EQ(kf_.Animations.LastArchive, 1);
    EXPECT_EQ(code, 4);
    h = kf_.Animations.Handle(1);
    // Three pages need only two pictures. The pages refer to them by index, 0, 0 and 1, in the
    // order the names first appear.
    ASSERT_EQ(h->Pictures.size(), 2u);
    EXPECT_EQ(h->File.Pages[0].Pictures[0].PictureIndex, 0);
    EXPECT_EQ(h->File.Pages[1].Pictures[0].PictureIndex, 0);
    EXPECT_EQ(h->File.Pages[2].Pictures[0].PictureIndex, 1);
    EXPECT_EQ(h->Pictures[0].Width, 50);
    EXPECT_EQ(h->Pictures[1].Width, 62);  // KongFu2 is searched before KongFu
    // The archive list is zero-based, so KongFu2 stands at index 1.
    EXPECT_EQ(h->Pictures[1].Archive, kf_.KongFuArchives[1].get());

    // A move no archive holds plays entry 0 of KKF.dat.
    code = -7;
    EXPECT_EQ(kf_.StartMoveAnimation(999901, code, 1, 0), 2);
    // Only entry "0" was written with path kind 13, so this value identifies the fallback.
    EXPECT_EQ(kf_.Animations.Slot(2).PathKind, 13);
    EXPECT_EQ(code, 12);
    // The same move and owner again: the same slot, nothing loaded.
    EXPECT_EQ(kf_.StartMoveAnimation(110805, code, 3, 0), 1);
    EXPECT_EQ(kf_.Animations.Count, 3);
    // NextLength runs one ahead of Count: 4 for three slots here, 2001 when the registry is full,
    // 1 after clearing.
    EXPECT_EQ(kf_.Animations.NextLength, 4);
}

// With few slots in use, a move is shared only by the same owner, so owners 3 and 1003 get slots 0
// and 1. The loop then adds 249 further moves, which brings the count to 251 and switches on
// sharing between owners.
TEST_F(KfAnimationTest, OwnersShareSlotsOnlyPast250AndTheRegistryRefusesPast2000) {
    int32_t code = 0;
    EXPECT_EQ(kf_.StartMoveAnimation(110805, code, 3, 0), 0);
    EXPECT_EQ(kf_.StartMoveAnimation(110805, code, 1003, 0), 1);
    for (int32_t i = 2; i <= 250; ++i) kf_.StartMoveAnimation(200000 + i, code, 0, 0);
    EXPECT_EQ(kf_.Animations.Count, 251);
    // Slots 0 and 1 both hold this move, and the lower one is returned.
    EXPECT_EQ(kf_.StartMoveAnimation(110805, code, 77, 0), 0);       // any owner now
    EXPECT_EQ(kf_.StartMoveAnimation(801401, code, 1, 0), 251);      // except this move
    EXPECT_EQ(kf_.StartMoveAnimation(801401, code, 2, 0), 252);
    // The start value is read once, at 253, and each id is new, so the loop takes slots 253 to
    // 1999 and stops exactly at the limit.
    for (int32_t i = kf_.Animations.Count; i < 2000; ++i) kf_.StartMoveAnimation(300000 + i, code, 0, 0);
    EXPECT_EQ(kf_.Animations.Count, 2000);
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    EXPECT_EQ(kf_.StartMoveAnimation(777777, code, 0, 0), -1);
    EXPECT_EQ(kf_.Animations.Count, 2000);
    // Slots and animations stay in step to the end.
    EXPECT_EQ(kf_.Animations.NextLength, 2001);
    EXPECT_NE(kf_.Animations.Handle(1999), nullptr);
    EXPECT_EQ(kf_.Animations.Handle(2000), nullptr);
    kf_.ClearMoveAnimations();
    EXPECT_EQ(kf_.Animations.Count, 0);
    EXPECT_EQ(kf_.Animations.NextLength, 1);
    // Slot 5 held move 200005 before. Clearing resets the stored ids as well as the count.
    EXPECT_EQ(kf_.Animations.Slot(5).MoveId, -1);
}

TEST_F(KfAnimationTest, SelfCreatedArtsAreSynthesisedFromFourStrips) {
    TVy_KFManager::OwnArt art;
    art.ArtId = 12345;
    art.C = std::string("\xe9\x51\xea\x64", 4);  // components 233, 81, 234, 100
    art.D = 1;
    kf_.OwnArts.push_back(art);
    // Keys "1233", "1081", "1234", "1100": 0 + 12 + 0 + 12 frames (1233 and 1234 lie
    // outside both ranges and have no frames).
    int32_t code = -1;
    // The last two digits are the move number: 1234501 is move 1 of art 12345. Archive 99 and path
    // kind 98 mark an animation that was built, not read from an entry.
    const int32_t s = kf_.StartMoveAnimation(1234501, code, 0, 0);
    EXPECT_EQ(kf_.Animations.LastArchive, 99);
    EXPECT_EQ(kf_.Animations.Slot(s).PathKind, 98);
    EXPECT_EQ(code, 5);
    const TVy_KFHandle* h = kf_.Animations.Handle(s);
    EXPECT_EQ(h->TotalFrames, 24);
    EXPECT_EQ(h->File.LastPage, 23);
    ASSERT_EQ(h->File.Pages.size(), 24u);

    kf_.OwnArts[0].C = std::string("\x01\x51\x02\x64", 4);  // "1001", "1081", "1002", "1100"
    // Without clearing, the same move and owner would get the existing slot back, still built from
    // the old components.
    kf_.ClearMoveAnimations();
    const int32_t t = kf_.StartMoveAnimation(1234501, code, 0, 0);
    h = kf_.Animations.Handle(t);
    ASSERT_EQ(h->File.Pages.size(), 36u);
    EXPECT_EQ(h->OpeningPage, 36);
    EXPECT_EQ(h->File.FrameDelay, 25);
    EXPECT_EQ(h->WorkingDelay, 15);
    // The first strip has 6 frames, on pages 0 to 5, so the second begins on page 6. Frame n
    // covers rows 350 * n to 350 * n + 349, which for frame 1 is 350 to 699.
    const KfPictureRecord& p7 = h->File.Pages[7].Pictures[0];  // frame 1 of the second strip
    EXPECT_EQ(p7.Name, "1081");
    EXPECT_EQ(p7.Top, 350);
    EXPECT_EQ(p7.Bottom, 699);
    EXPECT_EQ(p7.Right, 350);
    EXPECT_EQ(p7.X, -1);
    EXPECT_EQ(p7.Y, 9);
    // One picture per strip serves all 36 pages. A strip whose picture cannot be found still keeps
    // its place in the list, with key 0, so the indexes of the others do not shift.
    EXPECT_EQ(h->Pictures.size(), 4u);
    EXPECT_EQ(h->Pictures[0].Width, 350);  // "1001" from KongFu2
    EXPECT_EQ(h->Pictures[1].Key, 0);      // "1081" in no archive
}

TEST(KfAnimationCodesTest, MappedIdsEffectCodesAndAdjustments) {
    struct Row {
        int32_t id, mapped;
    };
    // 110800 and 110810 are mapped while 110811 lies just past them. An id without a mapping comes
    // back unchanged.
    for (const Row& r : std::vector<Row>{{110800, 110705}, {110810, 110705}, {110811, 110811}, {360905, 360800},
                                         {190500, 801001}, {382910, 801001}, {151106, 151107}, {330700, 800901},
                                         {999999, 999999}, {1234501, 1234501}})
        EXPECT_EQ(MapAnimationId(r.id), r.mapped) << r.id;
    // The second argument is the code returned for a path kind that has none of its own, as with
    // 14 and 97.
    const std::vector<std::pair<int32_t, int32_t>> codes{{0, 4},  {1, 1},   {2, 1},  {3, 2},  {4, 2},  {5, 3},
                                                         {6, 5},  {9, 5},   {98, 5}, {7, 6},  {8, 0},  {10, 9},
                                                         {11, 10}, {12, 11}, {13, 12}, {99, 8}, {14, -3}, {97, -3}};
    for (auto [kind, code] : codes) EXPECT_EQ(EffectCodeOfPathKind(kind, -3), code) << kind;
    struct Levels : KfAnimationRegistry::Sources {
        int32_t level = 0;
        int32_t OwnArtLevel(int32_t) const override { return level; }
    } s;
    // A reference into s, so that assigning to level in the loop below changes what OwnArtLevel
    // reports.
    int32_t& level = s.level;
    EXPECT_EQ(KfAnimationRegistry::AdjustMoveEffectCode(133801, 3, s), 10);
    EXPECT_EQ(KfAnimationRegistry::AdjustMoveEffectCode(151101, 3, s), 5);
    EXPECT_EQ(KfAnimationRegistry::AdjustMoveEffectCode(393701, 3, s), 4);
    EXPECT_EQ(KfAnimationRegistry::AdjustMoveEffectCode(394201, 3, s), 1);
    // The levels sit on both sides of each step: 0 leaves the code at 3, 1 to 179 give 9, 180 to
    // 199 give 10, and 200 gives 0.
    for (auto [l, code] : std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {1, 9}, {179, 9}, {180, 10}, {199, 10}, {200, 0}}) {
        level = l;
        EXPECT_EQ(KfAnimationRegistry::AdjustMoveEffectCode(552801, 3, s), code) << l;
    }
}

TEST(KfAnimationEntryTest, ShortOrOverlongEntriesRaise) {
    const std::string e = BuildKkfEntry(0, 1, {{{KkfPictureSpec{1, 2, 1, "160"}}, 2}});
    const KfAnimationEntry parsed = ParseKKFEntry(e);
    EXPECT_EQ(parsed.File.Pages.size(), 1u);
    EXPECT_EQ(parsed.File.Pages[0].Pictures[0].Name, "160");
    // The cuts cover an empty entry, one that ends after five bytes, one that ends halfway and one
    // that lacks just its last byte.
    for (std::size_t cut : {std::size_t{0}, std::size_t{5}, e.size() / 2, e.size() - 1})
        EXPECT_THROW(ParseKKFEntry(e.substr(0, cut)), GameError) << cut;
    std::string counts = e;
    counts[6] = '\xff';  // 255 picture records that are not there
    EXPECT_THROW(ParseKKFEntry(counts), ReadError);
}

}  // namespace
}  // namespace qc::test
