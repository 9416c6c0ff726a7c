// What a character shows over itself: name colours, life-skill titles, sect rank titles,
// the ranking emblems, emotes with their sentences, auras, and the gang table's ranking.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "base/payload_reader.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "platform/surface.h"
#include "support/archive_writer.h"
#include "support/bytes.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "world/party_handlers.h"
#include "world/sect_gang_tables.h"
#include "world/world_fixture.h"

namespace qc::test {
namespace {

// Stands in for the chat log: it keeps each chat line with its kind, in order of arrival, so a
// test can check both the wording and how often a line was logged. Notes are dropped.
struct ChatRecorder final : MessageLogService {
    void AddNote(const ByteString&, uint8_t) override {}
    void AddChatLine(const ByteString& text, uint8_t kind) override { lines.push_back({text, kind}); }
    std::vector<std::pair<ByteString, uint8_t>> lines;
};

// One colour throughout, so a test may probe any pixel inside the picture and still know the value
// to expect.
std::string Flat(int32_t w, int32_t h, uint16_t colour) {
    return RawPicture12(w, h, std::vector<uint16_t>(static_cast<size_t>(w * h), colour));
}

// Puts fresh sect and gang tables and a recording chat log behind the globals for one test. The
// tables start anew with each test, so holders and rankings set in one do not reach the next.
class ManTitlesTest : public WorldTest {
protected:
    ManTitlesTest() {
        FactionManager() = factions.get();
        OrgManager() = orgs.get();
        context.messageLog.Set(&chat);
    }
    // This body runs before the members are destroyed, so the globals have left the two tables by
    // the time the unique_ptrs free them.
    ~ManTitlesTest() override {
        FactionManager() = savedFactions;
        OrgManager() = savedOrgs;
    }
    std::unique_ptr<Tqo_FactionManager> factions = std::make_unique<Tqo_FactionManager>();
    std::unique_ptr<Tqo_OrgManager> orgs = std::make_unique<Tqo_OrgManager>();
    // Default member initialisers run before the constructor body, so this still reads the earlier
    // global. Assigned in the body after the swap, it would save the test's own table.
    Tqo_FactionManager* savedFactions = FactionManager();
    Tqo_OrgManager* savedOrgs = OrgManager();
    ChatRecorder chat;
};

TEST_F(ManTitlesTest, NameColoursOfTheBubbleAndOfTheTitleLines) {
    struct Case {
        int32_t repute, infamy, bubble, title;
    };
    // Infamy outranks repute: 351 with infamy 1 is 0xF800 in both columns. Otherwise the bubble
    // turns on the sign of the repute, while the title line needs a value beyond 350: 200 and 350
    // give a 0xFFFF bubble but a 0xFFE0 title, and 351 gives 0xFFFF for both.
    const Case cases[] = {
        {0, 0, 0xFFE0, 0xFFE0},    {200, 0, 0xFFFF, 0xFFE0},  {351, 0, 0xFFFF, 0xFFFF}, {350, 0, 0xFFFF, 0xFFE0},
        {-1, 0, 0x07FF, 0xFFE0},   {-351, 0, 0x07FF, 0x07FF}, {351, 1, 0xF800, 0xF800}, {0, 1, 0xF800, 0xF800},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tqo_Man::BubbleNameColour(c.repute, c.infamy), c.bubble) << c.repute << "/" << c.infamy;
        EXPECT_EQ(Tqo_Man::NameColour(c.repute, c.infamy), c.title) << c.repute << "/" << c.infamy;
    }
}

// Both lookups are checked at the two ends of their range, 1 to 100 for life titles and 10 to 41
// for sects. A value just outside gives an empty text.
TEST_F(ManTitlesTest, LifeSkillTitlesAndBuiltInSectNames) {
    EXPECT_EQ(Tqo_Man::LifeTitleText(100), ByteString("宗师捕鱼"));
    EXPECT_EQ(Tqo_Man::LifeTitleText(1), ByteString("新手伐木"));
    EXPECT_EQ(Tqo_Man::LifeTitleText(55), ByteString("高手猎人"));
    EXPECT_TRUE(Tqo_Man::LifeTitleText(0).empty());
    EXPECT_TRUE(Tqo_Man::LifeTitleText(101).empty());
    EXPECT_EQ(Tqo_Man::BuiltInSectName(10), ByteString("少林派"));
    EXPECT_EQ(Tqo_Man::BuiltInSectName(41), ByteString("江湖武学"));
    EXPECT_TRUE(Tqo_Man::BuiltInSectName(9).empty());
    EXPECT_TRUE(Tqo_Man::BuiltInSectName(42).empty());
}

TEST_F(ManTitlesTest, SectRankTitlesFollowTheKindOrderTheFigureAndTheHiddenList) {
    // Row 5 is kind 33, row 8 kind 10.
    factions->TitleHolders[4][1] = 77;
    // Index 3 is the fourth place, one past what kind 10 has a title for, so holder 78 must come
    // out empty although the table lists it.
    factions->TitleHolders[7][3] = 78;
    // The same holder in the same place gets a different title by the second argument: 0x80 gives
    // the female form, 0x01 the male one.
    EXPECT_EQ(factions->GetTitle(77, 0x80), ByteString("二师姐"));
    EXPECT_EQ(factions->GetTitle(77, 0x01), ByteString("二师兄"));
    EXPECT_TRUE(factions->GetTitle(78, 0).empty());  // kind 10 has three places
    EXPECT_TRUE(factions->GetTitle(0, 0).empty());
    // Listed in two rows: the first row in table order (kind 25 before kind 33) wins.
    factions->TitleHolders[0][0] = 77;
    EXPECT_EQ(factions->GetTitle(77, 0), ByteString("传人"));
    // Holder 77 is still in both rows here; the hidden list is what silences the title.
    context.StageFlags().AppendHiddenTitle(77);
    EXPECT_TRUE(factions->GetTitle(77, 0).empty());
}

TEST_F(ManTitlesTest, EmblemOffsetsByTheNumberStillToDrawAndTheirRows) {
    int32_t dx = 0, dy = 0;
    // The offsets go in pairs, 18 pixels lower for each pair. They work together with EmblemBase,
    // which rises 18 at each even count: with three emblems the lowest is at -92 - 60 = -152, with
    // five at -110 - 42 = -152, so the stack grows upward and keeps its foot.
    const int32_t map[9][2] = {{-28, -78}, {-5, -78}, {14, -60},  {-50, -60}, {30, -42},
                               {-71, -42}, {49, -24}, {-90, -24}, {68, -6}};
    for (int32_t j = 1; j <= 9; ++j) {
        Tqo_Man::EmblemOffset(j, false, dx, dy);
        EXPECT_EQ(dx, map[j - 1][0]) << j;
        EXPECT_EQ(dy, map[j - 1][1]) << j;
    }
    // The cart view has its own offsets: the fifth emblem is at x 20, not 30, on the same row.
    Tqo_Man::EmblemOffset(5, true, dx, dy);
    EXPECT_EQ(dx, 20);
    EXPECT_EQ(dy, -42);
    // Beyond the fifth in the cart view the places continue, none is left unplaced.
    Tqo_Man::EmblemOffset(6, true, dx, dy);
    EXPECT_NE(dy, 0);
    const int32_t bases[] = {0, -74, -92, -92, -110, -110, -128, -128, -146, -146};
    for (int32_t n = 0; n <= 9; ++n) EXPECT_EQ(Tqo_Man::EmblemBase(n), bases[n]) << n;
}

// Adds a picture archive with two 4 x 4 pictures of different colours, so the colour of a pixel
// tells which emblem was drawn there.
class ManEmblemDrawTest : public ManTitlesTest {
protected:
    ManEmblemDrawTest() {
        std::filesystem::create_directories(dir.path() / "pic");
        EXPECT_TRUE(WriteArchive(dir.path() / "pic" / "menu.mrg", {{"god003", Flat(4, 4, 0x1234)}, {"god006", Flat(4, 4, 0x4321)}}));
        // The archive is opened below by a relative name, so the roots must already point at the
        // temporary directory, and the file must have been written.
        SetDataRoots(dir.path(), dir.path());
        db = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        db->ApplyVideoMemoryClass(2);
        PictureDB() = db.get();
    }
    // Clears the global before db is destroyed, so it does not point at a freed picture store.
    ~ManEmblemDrawTest() override { PictureDB() = nullptr; }
    // The pitch counts bytes, so the row is stepped on a byte pointer before the cast to 16-bit
    // pixels. This name hides the one-argument At that moves the clock, which tests of this
    // fixture therefore cannot call unqualified.
    uint16_t At(int32_t x, int32_t y) {
        platform::LockedPixels px;
        EXPECT_TRUE(screen.Lock(px));
        const uint16_t v = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(px.pixels) + y * px.pitch)[x];
        screen.Unlock();
        return v;
    }
    TempDir dir;
    // Given its own present value: the point is to have the old root put back, since the
    // constructor body changes it through SetDataRoots.
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    ScopedGlobal<Tqo_CachePicDB*> pictures{PictureDB(), nullptr};
    std::unique_ptr<Tqo_CachePicDB> db;
    platform::Surface screen{800, 600};
};

TEST_F(ManEmblemDrawTest, AGangInPlacesTwoAndNineDrawsTheSecondAtOffsetTwoAndGod006AtOffsetOne) {
    Tqo_Man& m = MakeMan(30, 1, 300, 400);
    ASSERT_NE(m.Player(), nullptr);
    m.Player()->OrgId = 5;
    // One gang in two places makes two emblems, hence the base for two. The probes below read one
    // pixel in from each picture's corner.
    orgs->OrgRanking[2] = 5;
    orgs->OrgRanking[9] = 5;
    m.DrawTitles(0, 0, screen);
    // j = 2: row base 400 - 92; place 2 at (-5, -78), then god006 at (-28, -78).
    EXPECT_EQ(At(295 + 1, 308 - 78 + 1), 0x1234);
    EXPECT_EQ(At(272 + 1, 308 - 78 + 1), 0x4321);
    // The cart view never shows place 9.
    platform::Surface other{800, 600};
    m.DrawTitlesInCart(0, 0, other);
    platform::LockedPixels px;
    ASSERT_TRUE(other.Lock(px));
    // The character stands at (300, 400), so the row is 400 - 74 - 78 and the column 300 - 18 =
    // 282. Place 9 must be left out before the emblems are counted; counted, it would raise the
    // base to -92 and this probe would miss.
    const auto* row = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(px.pixels) + (326 - 78 + 1) * px.pitch);
    EXPECT_EQ(row[282 + 1], 0x1234);  // j = 1 in the cart view: base - 74, offset (-18, -78)
    other.Unlock();
}

TEST_F(ManTitlesTest, EmotePicturesAndSentencesFromEachPointOfView) {
    // The number in the name is the action plus one, padded to three digits: action 9 is fce010,
    // action 27 fce028.
    EXPECT_EQ(Tqo_Man::EmotePictureName(9), ByteString("fce010"));
    EXPECT_EQ(Tqo_Man::EmotePictureName(8), ByteString("fce009"));
    EXPECT_EQ(Tqo_Man::EmotePictureName(0), ByteString("fce001"));
    EXPECT_EQ(Tqo_Man::EmotePictureName(27), ByteString("fce028"));
    // The arguments are action, actor, own id, target, then the names of actor and target. Target
    // 0 means everyone present. The wording depends on whether the actor or the target is the own
    // character, and on whether they are the same.
    const ByteString ann = "Ann", bob = "Bob";
    // own 1, actor 2, third 3
    EXPECT_EQ(Tqo_Man::EmoteSentence(2, 1, 1, 0, ann, bob), ByteString("你双手向四面一拱，说道：『大家再见！』"));
    EXPECT_EQ(Tqo_Man::EmoteSentence(2, 1, 1, 1, ann, bob), ByteString("对自己说再见？你确定吗？"));
    EXPECT_EQ(Tqo_Man::EmoteSentence(2, 1, 1, 3, ann, bob), ByteString("你双手一拱，对Bob说道：『后会有期！』"));
    EXPECT_EQ(Tqo_Man::EmoteSentence(2, 2, 1, 0, ann, bob), ByteString("Ann双手向四面一拱，对大家说道：『大家再见！』"));
    EXPECT_EQ(Tqo_Man::EmoteSentence(2, 2, 1, 1, ann, bob), ByteString("Ann双手一拱，对你说道：『后会有期！』"));
    EXPECT_EQ(Tqo_Man::EmoteSentence(2, 2, 1, 2, ann, bob), ByteString("Ann对著自己说再见，难道他想抹脖子自刎？"));
    EXPECT_EQ(Tqo_Man::EmoteSentence(2, 2, 1, 3, ann, bob), ByteString("Ann双手一拱，对Bob说道：『后会有期！』"));
    // Toward a third who is not in view: nobody is named.
    EXPECT_EQ(Tqo_Man::EmoteSentence(2, 2, 1, 3, ann, ""), ByteString("Ann双手一拱，对说道：『后会有期！』"));
    // An action whose texts are not known adds nothing; one beyond the table neither.
    EXPECT_TRUE(Tqo_Man::EmoteSentence(19, 2, 1, 0, ann, bob).empty());
    EXPECT_TRUE(Tqo_Man::EmoteSentence(28, 2, 1, 0, ann, bob).empty());
}

TEST_F(ManTitlesTest, AnEmoteShowsForFourSecondsAndLogsItsSentenceOnce) {
    MakeOwn(1, 1, 100, 100);
    Tqo_Man& ann = MakeMan(2, 1, 120, 100);
    ann.SetName("Ann");
    ann.ShowEmote(2, 1);
    ASSERT_EQ(chat.lines.size(), 1u);
    EXPECT_EQ(chat.lines[0].first, ByteString("Ann双手一拱，对你说道：『后会有期！』"));
    EXPECT_EQ(chat.lines[0].second, 7);
    EXPECT_EQ(ann.EmoteShown, 1);
    EXPECT_EQ(ann.EmoteFrameCount, 4);
    // A second emote replaces the first while it is still showing, and takes its own frame count.
    ann.ShowEmote(19, 0);
    EXPECT_EQ(ann.EmoteFrameCount, 5);
    EXPECT_EQ(chat.lines.size(), 1u);  // no text known for action 19
    platform::Surface s{800, 600};
    // The clock has not moved since the second emote, so it is 3,999 ms old here. It is gone at
    // exactly 4,000, whereas speech still stands at its limit of 2,000 and ends 1 ms later.
    At(now + 3999);
    ann.DrawEmote(0, 0, s);
    EXPECT_EQ(ann.EmoteShown, 1);
    At(now + 1);
    ann.DrawEmote(0, 0, s);
    EXPECT_EQ(ann.EmoteShown, 0);
    // Actions above 27 do nothing at all.
    ann.ShowEmote(28, 0);
    EXPECT_EQ(ann.EmoteShown, 0);
}

TEST_F(ManTitlesTest, AurasByCodeAndByItem) {
    Tqo_Man& m = MakeMan(30, 1, 300, 400);
    // The code is not the kind: code 3 gives kind 4.
    m.SetAura(3);
    EXPECT_EQ(m.AuraKind, 4);
    EXPECT_EQ(m.AuraLength, 1000000);
    At(now + 50);
    m.SetAura(0);  // restarts the clock only
    EXPECT_EQ(m.AuraStart, now);
    EXPECT_EQ(m.AuraKind, 4);
    m.StartItemAura(37006);
    EXPECT_EQ(m.AuraKind, 1);
    EXPECT_EQ(m.AuraLength, 300000);
    // An item without an aura leaves the running one as it is.
    m.StartItemAura(12345);
    EXPECT_EQ(m.AuraKind, 1);
    m.ClearAura();
    EXPECT_EQ(m.AuraKind, 0);
    m.StartItemMoveAnimation(40305);
    EXPECT_EQ(m.MoveAnimShown, 1);
    EXPECT_EQ(m.MoveAnimX, -1);
    EXPECT_EQ(m.MoveAnimY, -35);
    EXPECT_EQ(m.MoveAnimId, 900004);
    EXPECT_EQ(m.MoveAnimLength, 45000);
}

TEST_F(ManTitlesTest, SpeechExpandsNothingPlainAndEndsAfterTwoSeconds) {
    Tqo_Man& m = MakeMan(30, 1, 300, 400);
    // Zeroed first, so the -83 below can only come from ShowSpeech.
    m.SpeechOffsetX = 0;
    m.ShowSpeech("hello", true);
    EXPECT_EQ(m.SpeechText, ByteString("hello"));
    EXPECT_EQ(m.SpeechOffsetX, -83);
    EXPECT_EQ(m.Speaking, 1);
    At(now + 2000);
    m.RunFrame();
    EXPECT_EQ(m.Speaking, 1);
    At(now + 1);
    m.RunFrame();
    EXPECT_EQ(m.Speaking, 0);
}

TEST_F(ManTitlesTest, GangRankingOwnRankAndARecordForAHeldGang) {
    // A count byte, then one gang id per place from place 1 on. With a count of 3, place 4 is not
    // touched and keeps its 44.
    const ByteString ranking = B({3}) + U16(7) + U16(8) + U16(9);
    PayloadReader r(ranking);
    orgs->OrgRanking[4] = 44;
    orgs->ReadRanking(r);
    EXPECT_EQ(orgs->OrgRanking[1], 7);
    EXPECT_EQ(orgs->OrgRanking[3], 9);
    EXPECT_EQ(orgs->OrgRanking[4], 44);
    EXPECT_EQ(orgs->RankedPlaces(8, 9), 1);
    EXPECT_EQ(orgs->RankedPlaces(0, 9), 0);

    RegisterPartyHandlers(context.Messages());
    auto record = [](int16_t id, int32_t leader, int32_t second, const char* name) {
        ByteString s = U16(static_cast<uint16_t>(id)) + I32(leader) + I32(second);
        // A record has 15 member ids; leader and second fill the first two, so the loop starts at
        // 2.
        for (int i = 2; i < 15; ++i) s += I32(0);
        return s + B(static_cast<uint8_t>(std::string(name).size())) + name;
    };
    context.Messages().Dispatch(context, 68, record(12, 500, 501, "Old"));
    // The same gang id again overwrites the held record instead of adding one: the count stays 1,
    // and both name and leader are the new ones.
    context.Messages().Dispatch(context, 68, record(12, 600, 501, "New"));
    EXPECT_EQ(orgs->Count, 1);
    EXPECT_EQ(orgs->NameOf(12), ByteString("New"));
    EXPECT_EQ(orgs->GetOwnRank(600, 12), 1);
    EXPECT_EQ(orgs->GetOwnRank(501, 12), 2);
    // -1 stands for a non-member as well as for a gang that is not held.
    EXPECT_EQ(orgs->GetOwnRank(502, 12), -1);
    EXPECT_EQ(orgs->GetOwnRank(600, 13), -1);
}

}  // namespace
}  // namespace qc::test
