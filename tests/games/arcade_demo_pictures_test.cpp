// The demo's arcade pictures: every arcade kind, made on the demo data and played for a
// while on scripted input, finds each picture it loads and every frame it draws inside its
// picture (a missing entry or a frame outside logs a warning); the jigsaw pictures give
// each piece of every grid a colour of its own; the demo's sprite archives keep the
// entries that other parts of the demo put there.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/diag.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "base/random.h"
#include "demo_arcade.h"
#include "demo_arcade_games.h"
#include "demo_data.h"
#include "engine/archive/data_root.h"
#include "engine/archive/mrg_file.h"
#include "games/arcade/arcade_games.h"
#include "games/arcade/arcade_pictures.h"
#include "platform/clock.h"
#include "scene/rud_event.h"
#include "scene/rud_objects.h"
#include "scene/weather.h"
#include "support/arcade_drive.h"
#include "support/demo_copy.h"
#include "support/temp_dir.h"
#include "support/test_client.h"

namespace qc::test {
namespace {

namespace fs = std::filesystem;

// The demo data is made once for the suite: it is large. It comes from the program's one
// written set (a copy, when another test wrote it already), not a write of its own.
class ArcadeDemoPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new TempDir;
        std::string error;
        made = WriteDemoCopy(folder->path(), error);
        if (!made) made_error = error;
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    ArcadeDemoPictures() {
        clock.SetMs(5000000);
        SetTickNow(5000000);
    }
    ~ArcadeDemoPictures() override { ClearTickNow(); }
    void SetUp() override {
        ASSERT_TRUE(made) << made_error;
        SetDataRoots(folder->path() / "share", folder->path() / "share");
    }

    static inline TempDir* folder = nullptr;
    static inline bool made = false;
    static inline std::string made_error;
    TestClient client;
    ScopedGlobal<std::string> dataRoot_{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot_{ClientRoot(), ClientRoot()};
    platform::ManualClock clock;
    platform::ScopedClock scoped_{clock};
};

TEST_F(ArcadeDemoPictures, EveryKindFindsItsPicturesAndDrawsItsFramesInsideThem) {
    const int32_t kinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 18, 19, 20, 24, 25,
                             26, 27, 28, 32, 33, 34, 35, 46, 47, 48, 49, 50, 51, 52, 53, 54, 60, 62, 63, 64};
    for (int32_t kind : kinds) {
        std::vector<std::string> warnings;
        ScopedLogSink sink([&warnings](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning && line.find("arcade") != std::string_view::npos)
                warnings.emplace_back(line);
        });
        ScopedRandom seeded(static_cast<uint32_t>(94 + kind));
        std::unique_ptr<SmallGame> game = CreateArcadeGame(kind);
        if (!game) continue;  // a game of the other arcade issue not built on this branch
        Tqo_PlainPic work;
        work.SetSize(800, 600);
        DriveArcadeGame(*game, nullptr, 0, 400, work, clock);
        game.reset();
        SceneWeather().reset();  // the host's end frees the snow of the catching game
        EXPECT_TRUE(warnings.empty()) << "kind " << kind << ": " << warnings.front();
    }
}

TEST_F(ArcadeDemoPictures, EveryJigsawPieceHasAColourOfItsOwn) {
    // The grids of the variants: piece width and height.
    const std::pair<int, int> grids[] = {{64, 48}, {64, 32}, {32, 48}, {80, 60}, {40, 80}, {40, 60}};
    const char* names[] = {"1Y1", "2Y4", "3Y5"};
    for (const char* name : names) {
        Tqo_PlainPic picture;
        LoadArcadeBackground("pic\\MavGB3.mrg", name, 320, 480, picture);
        for (const auto& [w, h] : grids) {
            std::set<uint16_t> colours;
            int pieces = 0;
            for (int y = 0; y < 480; y += h)
                for (int x = 0; x < 320; x += w, ++pieces)
                    colours.insert(picture.Pixels()[(y + h / 2) * 320 + x + w / 2]);
            EXPECT_EQ(static_cast<int>(colours.size()), pieces) << name << " " << w << " x " << h;
        }
    }
}

TEST_F(ArcadeDemoPictures, TheSharedArchivesHoldTheEntriesOfEveryGenerator) {
    // Entries of the hall's generator, of the other arcade games' and of the puzzles' in
    // the archives they share: none undoes another.
    const struct {
        const char* archive;
        const char* entry;
    } held[] = {
        {"pic\\MavGB.mrg", "DrinkBG"},    {"pic\\MavGB.mrg", "PoisonBG"},   {"pic\\MavGB2.mrg", "BeeBg"},
        {"pic\\MavGB2.mrg", "m1"},        {"pic\\MavGB3.mrg", "MB000"},     {"pic\\MavGB3.mrg", "HosBack"},
        {"pic\\MavGB3.mrg", "DDBG1"},     {"pic\\MavGB3.mrg", "1Y1"},       {"pic\\MavGame2.mrg", "Bee1"},
        {"pic\\MavGame2.mrg", "Eagle"},   {"pic\\MavGame3.mrg", "CB001"},   {"pic\\MavGame3.mrg", "PMLeft"},
        {"pic\\MavGame4.mrg", "LRole1"},  {"pic\\MavGame4.mrg", "QKLeft"},  {"pic\\CatchPic.mrg", "WaterFall"},
        {"pic\\CatchPic.mrg", "Bee5"},
    };
    for (const auto& h : held) {
        Tqo_MrgFile archive(h.archive);
        EXPECT_GE(archive.FindEntry(h.entry), 0) << h.archive << " " << h.entry;
    }
    // The hall's backgrounds keep the flat colour its run looks for on the screen.
    for (const demo::DemoArcadeBackground& b : demo::kDemoArcadeBackgrounds) {
        Tqo_PlainPic picture;
        LoadArcadeBackground("pic\\MavGB.mrg", b.entry, 640, 480, picture);
        const uint16_t p = picture.Pixels()[240 * 640 + 320];
        const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, bl = (p & 31) << 3;
        EXPECT_TRUE(std::abs(r - b.r) <= 16 && std::abs(g - b.g) <= 16 && std::abs(bl - b.b) <= 16)
            << b.entry << ": " << r << "," << g << "," << bl;
    }
}

TEST(ArcadeDemoArchives, AMergeKeepsTheOtherEntriesAndReplacesItsOwn) {
    TempDir dir;
    const fs::path file = dir.path() / "a.mrg";
    std::string error;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    ASSERT_TRUE(WriteArchive(file, {{"Keep", "one"}, {"Same", "old"}, {"zed", "last"}}));
    ASSERT_TRUE(demo::MergeIntoArchive(file, {{"SAME", "new!"}, {"Added", "two"}}, error)) << error;
    SetDataRoots(dir.path(), dir.path());
    Tqo_MrgFile archive("a.mrg");
    std::vector<std::tuple<std::string, std::string>> held;
    for (const char* name : {"Keep", "Same", "zed", "Added"}) {
        const int32_t index = archive.FindEntry(name);
        ASSERT_GE(index, 0) << name;
        held.emplace_back(name, archive.ReadWhole(index));
    }
    EXPECT_EQ(archive.EntryCount(), 4);
    EXPECT_EQ(held, (std::vector<std::tuple<std::string, std::string>>{
                        {"Keep", "one"}, {"Same", "new!"}, {"zed", "last"}, {"Added", "two"}}));
}

// Three generators put game areas on the demo map (the arcade hall, the catching and
// jigsaw grounds, the puzzles and the race hall): each area must have cells, a slot and
// an event of its own, or stepping into one game would start another.
TEST_F(ArcadeDemoPictures, EveryAreaOfTheDemoMapHasItsOwnCellsAndEvents) {
    TRud_EventPack pack;
    ScopedGlobal<TRud_EventPack*> packLink{RudEventPack(), &pack};
    TRud_objArray objects;
    ASSERT_TRUE(objects.LoadMapObjects(0));
    constexpr int32_t kCell = 20, kColumns = 50, kRows = 40;
    struct Box {
        int32_t slot, x0, y0, x1, y1;  // cells, the ends past the last
    };
    std::vector<Box> areas;
    std::set<int32_t> events, ids;
    for (int32_t slot = 0; slot < TRud_objArray::kSlots; ++slot) {
        const TRud_Object& o = objects.Item(slot);
        if (o.Id < 0) continue;
        EXPECT_TRUE(ids.insert(o.Id).second) << "slot " << slot << " repeats id " << o.Id;
        for (int32_t e : o.Events) {
            EXPECT_TRUE(pack.HasEvent(e)) << "slot " << slot << " event " << e;
            EXPECT_TRUE(events.insert(e).second) << "slot " << slot << " shares event " << e;
            if (!pack.HasEvent(e)) continue;
            for (int32_t effect : pack.Event(e).EffectIndices)
                EXPECT_TRUE(effect >= 0 && effect < pack.EffectCount) << "event " << e << " effect " << effect;
        }
        if (o.ObjType != 0 || o.Width <= 0) continue;  // NPC places stand around a point
        const Box b{slot, o.X, o.Y, o.X + (o.Width + kCell - 1) / kCell, o.Y + (o.Height + kCell - 1) / kCell};
        EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= kColumns && b.y1 <= kRows) << "slot " << slot << " leaves the map";
        for (const Box& a : areas)
            EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
                << "slots " << a.slot << " and " << slot << " share cells";
        areas.push_back(b);
    }
    // The map's own areas, the two grounds, the hall's games, five puzzles and the race hall.
    EXPECT_GE(static_cast<int32_t>(areas.size()), 4 + 2 + demo::kDemoHallAreas + 5 + 1);
}

}  // namespace
}  // namespace qc::test
