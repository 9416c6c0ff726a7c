#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "base/errors.h"
#include "base/game_tick.h"
#include "base/globals.h"
#include "engine/archive/data_root.h"
#include "engine/picturedb/cache_pic_db.h"
#include "platform/surface.h"
#include "scene/qo_scenectrl.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "features/sects/mav_letcharfire.h"
#include "features/sects/particle_system.h"
#include "features/sects/sect_fireworks.h"
#include "scene/scene_firework_link.h"
#include "support/coded_font.h"
#include "support/test_client.h"
#include "text/gb_big5.h"
#include "text/qo_tpu_chin.h"

namespace qc {
namespace {

struct FireworksFixture : ::testing::Test {
    FireworksFixture() {
        InitGbBig5Tables();
        test::LoadCodedFont();
        SetTickNow(now);
    }
    ~FireworksFixture() override {
        ClearTickNow();
        FreeFontFiles();
    }
    void Advance(uint32_t ms) {
        now += ms;
        SetTickNow(now);
    }
    static std::unique_ptr<TMav_LetCharFire> Make(const ByteString& text, int32_t colour = 3, int32_t size = 1) {
        auto f = std::make_unique<TMav_LetCharFire>(1);
        f->Prepare(size, 1000, 1000, static_cast<int32_t>(text.size()));
        f->SetText(colour, size, text);
        return f;
    }
    uint32_t now = 500000;
    test::TestClient client;
};

TEST_F(FireworksFixture, TextRowsFollowTheByteSpans) {
    struct Case {
        ByteString text;
        std::vector<int16_t> widths;
    };
    // "中" is a double-width glyph of the font.
    const std::vector<Case> cases = {
        {"AB", {20}},
        {"ABCDEFGH", {80}},
        {"ABCDEFGHI", {80, 10}},
        {"ABC中中", {66}},            // both end within the first 8 bytes
        {"ABCDEFG中", {70, 18}},       // the double-width one straddles: it begins row 2
        {ByteString(100, 'A'), std::vector<int16_t>(12, 80)},  // cut at 96 bytes
    };
    for (const Case& c : cases) {
        auto f = Make(c.text);
        EXPECT_EQ(f->RowWidths, c.widths) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(f->Rows), c.widths.size()) << c.text;
    }
}

TEST_F(FireworksFixture, SparksStandOnTheLitCellsOfTheGlyphs) {
    auto f = Make("AB", 9);
    EXPECT_EQ(f->Colour, 6);  // outside 1..6: the nearest
    std::set<std::pair<int32_t, int32_t>> expected;
    for (int glyph : {'A', 'B'})
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 8; ++x)
                if (test::CodedInk(font::GlyphKind::SmallHalf, glyph, x, y))
                    expected.insert({f->OriginX + 5 * (x + (glyph == 'B' ? 10 : 0)), f->OriginY + 5 * y});
    std::set<std::pair<int32_t, int32_t>> targets;
    for (const auto& s : f->Sparks) {
        targets.insert({s->TargetX, s->TargetY});
        // The first row waits at the launch point.
        EXPECT_EQ(s->X, f->OriginX + 170);
        EXPECT_EQ(s->Y, f->OriginY - 20);
        EXPECT_TRUE(s->Visible);
    }
    EXPECT_EQ(targets, expected);
    EXPECT_EQ(f->OriginX, 1000 - 185);
    EXPECT_EQ(f->LaunchOrder.size(), f->Sparks.size());
    EXPECT_EQ(std::set<int32_t>(f->FadeOrder.begin(), f->FadeOrder.end()).size(), f->Sparks.size());
    // Size 2 near the corner keeps the given point and writes in colour 5.
    auto big = std::make_unique<TMav_LetCharFire>(2);
    big->Prepare(2, 200, 400, 2);
    big->SetText(1, 2, "AB");
    EXPECT_EQ(big->OriginX, 200);
    EXPECT_EQ(big->OriginY, 100);
    EXPECT_EQ(big->Colour, 5);
}

// Every lit bit of each glyph kind stands one spark on its cell, 5 pixels apart: the bit
// rows of the 16x15 and 24x24 glyphs span two and three bytes, the 12x24 glyph two bytes of
// which only the first twelve bits count; the next character starts at the kind's advance.
TEST_F(FireworksFixture, EachGlyphKindLightsTheCellsOfItsBits) {
    const ByteString big5 = ConvertGbToBig5("中", true);
    ASSERT_EQ(big5.size(), 2u);
    const int zhong = GlyphIndexOf(static_cast<uint8_t>(big5[0]), static_cast<uint8_t>(big5[1]));
    struct Case {
        int32_t size;
        font::GlyphKind kind;
        int glyph, width, rows, advance;
        const char* text;  // the glyph, then "A" after it
    };
    const std::vector<Case> cases = {
        {1, font::GlyphKind::SmallFull, zhong, 16, 15, 18, "中A"},
        {2, font::GlyphKind::LargeFull, zhong, 24, 24, 24, "中A"},
        {2, font::GlyphKind::LargeHalf, 'B', 12, 24, 16, "BA"},
    };
    for (const Case& c : cases) {
        auto f = Make(c.text, 3, c.size);
        std::set<std::pair<int32_t, int32_t>> expected;
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < c.width; ++x)
                if (test::CodedInk(c.kind, c.glyph, x, y)) expected.insert({f->OriginX + 5 * x, f->OriginY + 5 * y});
        const font::GlyphKind half = c.size == 2 ? font::GlyphKind::LargeHalf : font::GlyphKind::SmallHalf;
        const int halfWidth = c.size == 2 ? 12 : 8;
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < halfWidth; ++x)
                if (test::CodedInk(half, 'A', x, y)) expected.insert({f->OriginX + 5 * (c.advance + x), f->OriginY + 5 * y});
        std::set<std::pair<int32_t, int32_t>> targets;
        for (const auto& spark : f->Sparks) targets.insert({spark->TargetX, spark->TargetY});
        EXPECT_EQ(targets, expected) << c.text << " size " << c.size;
        EXPECT_EQ(f->Sparks.size(), expected.size()) << "one spark per lit cell";
    }
}

TEST_F(FireworksFixture, SparkFlightAndTwinkle) {
    TMav_CharFire s(2, 4, now);
    EXPECT_EQ(s.SheetRow, 8);
    s.StartX = s.X = 0;
    s.StartY = s.Y = 0;
    s.TargetX = 30;
    s.TargetY = 40;
    s.State = TMav_CharFire::kFlying;
    s.LaunchTime = now;
    s.Speed = 120;
    // 60 px a second: after 500 ms 30 px along (18, 24).
    s.Move(now + 500);
    EXPECT_EQ(s.X, 18);
    EXPECT_EQ(s.Y, 24);
    s.Move(now + 5000);
    EXPECT_EQ(s.X, 30);
    EXPECT_EQ(s.Y, 40);
    EXPECT_EQ(s.State, TMav_CharFire::kAtRest);
    // Four frames of just over 300 ms, then a signalling spark reports the cycle.
    int cycles = 0;
    for (uint32_t t = now + 301; t <= now + 4 * 301; t += 301) cycles += s.Draw(nullptr, 0, 0, t, true) ? 1 : 0;
    EXPECT_EQ(cycles, 1);
    EXPECT_EQ(s.Frame, 0);
}

TEST_F(FireworksFixture, TwelveRowsShowTenThenFadeAndFreeTheSlot) {
    TextFireworkTable table;
    auto& slots = SectFireworks().Slots;
    slots[1] = Make(ByteString(96, 'A'));
    TMav_LetCharFire* f = slots[1].get();
    table.Used[1] = true;
    table.Active = true;
    std::vector<int32_t> shown;
    bool fading = false;
    for (int i = 0; i < 5000 && table.Active; ++i) {
        RunTextFireworks(table, nullptr, 0, 0);
        if (!slots[1]) break;
        if (!fading && (shown.empty() || shown.back() != f->CurrentRow)) shown.push_back(f->CurrentRow);
        fading = f->SignalCount >= 10;
        Advance(20);
    }
    // Row 0 assembled (-1), then rows 0 to 9 before the fading.
    EXPECT_EQ(shown, (std::vector<int32_t>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(slots[1]);
    EXPECT_FALSE(table.Used[1]);
    EXPECT_FALSE(table.Active);
}

TEST_F(FireworksFixture, TextsWithoutLitCellsStillEnd) {
    for (const ByteString& text : {ByteString(), ByteString("        "), ByteString("        AB")}) {
        TextFireworkTable table;
        auto& slots = SectFireworks().Slots;
        slots[3] = Make(text);
        table.Used[3] = true;
        table.Active = true;
        for (int i = 0; i < 3000 && table.Active; ++i) {
            RunTextFireworks(table, nullptr, 0, 0);
            Advance(20);
        }
        EXPECT_FALSE(slots[3]) << '"' << text << '"';
        EXPECT_FALSE(table.Active);
    }
}

TEST_F(FireworksFixture, LaunchPlacesWaitingRocketsInTheArea) {
    TParticleSystem ps;
    ps.LaunchFireworks(300, 200, 3, 0);
    ASSERT_EQ(ps.Count(), 3u);
    const float base = TParticleSystem::TimeNow();
    int i = 0;
    for (const TParticle& p : ps.Particles) {
        EXPECT_EQ(p.Row, 2 + i);
        EXPECT_EQ(p.Pattern, 2 + i);
        EXPECT_EQ(p.State, TParticleSystem::kWaiting);
        EXPECT_FLOAT_EQ(p.StartTime, base + 200.0f * static_cast<float>(i));
        EXPECT_GE(p.Origin.x, 100.0f);
        EXPECT_LT(p.Origin.x, 510.0f);
        EXPECT_GE(p.Origin.y, 325.0f);
        EXPECT_LT(p.Origin.y, 485.0f);
        ++i;
    }
    EXPECT_THROW(ps.LaunchFireworks(0, 0, 1, 2), RangeError);
    EXPECT_EQ(ps.Count(), 3u);
}

TEST_F(FireworksFixture, RocketRisesBurstsEmitsAndGives) {
    TParticleSystem ps;
    ps.AddRocket(3, 1, {10, 20, 0}, TParticleSystem::TimeNow(), -250.0f);
    Advance(10);
    ps.Update();  // started: rising
    EXPECT_EQ(ps.Particles.front().State, TParticleSystem::kRising);
    Advance(260);
    ps.Update();  // 26 units up: bursts, 50 sparks follow it
    ASSERT_EQ(ps.Count(), 51u);
    EXPECT_EQ(ps.Particles.front().State, TParticleSystem::kBurst);
    EXPECT_EQ(ps.Particles.back().Sheet, 3);
    EXPECT_EQ(ps.Particles.back().Row, 12);
    // Emissions more than 200 ms apart; after 4 s the last one takes the burst's place.
    for (int i = 0; i < 200; ++i) {
        Advance(30);
        ps.Update();
    }
    for (const TParticle& p : ps.Particles) EXPECT_LE(p.State, 4);
    // Sparks go after 2 s at the latest.
    for (int i = 0; i < 110; ++i) {
        Advance(20);
        ps.Update();
    }
    EXPECT_EQ(ps.Count(), 0u);
}

TEST_F(FireworksFixture, TheLimitCutsEmissionsAndRefusesRockets) {
    TParticleSystem ps;
    ps.AddRocket(1, 1, {0, 0, 0}, TParticleSystem::TimeNow() - 1, -250.0f);
    for (int i = 0; i < 4998; ++i) ps.Particles.push_back(TParticle{0, 0, TParticleSystem::kWaiting, 1, {}, {}, {}, 1e9f, 0, 0});
    ASSERT_EQ(ps.Count(), 4999u);
    Advance(10);
    ps.Update();
    Advance(300);
    ps.Update();
    EXPECT_EQ(ps.Count(), 5000u);  // one spark
    ps.LaunchFireworks(0, 0, 3, 0);
    EXPECT_EQ(ps.Count(), 5000u);
}

// Sheets whose pixels name their cell column (sparks: 12 wide; bursts: 36 wide), drawn
// through the scene's link on a surface.
struct ParticleDrawFixture : FireworksFixture {
    ParticleDrawFixture() {
        SetDataRoots(dir.path(), dir.path());
        std::filesystem::create_directories(dir.path() / "pic");
        auto columns = [](int32_t width, int32_t height, int32_t cell) {
            std::vector<uint16_t> px(static_cast<size_t>(width * height));
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) px[static_cast<size_t>(y * width + x)] = static_cast<uint16_t>(x / cell + 1);
            return test::RawPicture12(width, height, px);
        };
        std::vector<test::ArchiveEntry> pictures;
        for (const char* key : {"cfb001", "cfb003", "cfb004", "cfb005", "cfb006"}) pictures.push_back({key, columns(240, 182, 12)});
        pictures.push_back({"cfb002", columns(288, 36, 36)});
        EXPECT_TRUE(test::WriteArchive(dir.path() / "pic" / "menu.mrg", pictures));
        db = std::make_unique<Tqo_CachePicDB>("pic\\menu.mrg");
        db->ApplyVideoMemoryClass(2);
        PictureDB() = db.get();
        SceneCtrl() = &scene;
    }
    static TParticle Spark(uint16_t sheet, float age, float x, float y) {
        TParticle p;
        p.State = 1;
        p.Sheet = sheet;
        p.AgeOrBurstTime = age;
        p.Position = {x, y, 0};
        return p;
    }
    test::TempDir dir;
    ScopedGlobal<std::string> dataRoot{DataRoot(), DataRoot()};
    ScopedGlobal<std::string> clientRoot{ClientRoot(), ClientRoot()};
    ScopedGlobal<int32_t> pictureMemory{PictureMemorySize(), 1000000};
    std::unique_ptr<Tqo_CachePicDB> db;
    ScopedGlobal<Tqo_CachePicDB*> dbGlobal{PictureDB(), nullptr};
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), nullptr};
    platform::Surface screen{800, 600};
};

TEST_F(ParticleDrawFixture, SparksShowTheirAgesColumnAndBurstsTheirFrame) {
    TParticleSystem& ps = Particles();
    ps.Clear();
    ps.Particles.push_back(Spark(2, 3.9f, 100, 200));   // column 3, at (94, 94) minus the camera
    ps.Particles.push_back(Spark(1, 25.0f, 300, 200));  // past the last column: column 19
    TParticle burst;
    burst.State = TParticleSystem::kBurst;
    burst.Row = 1;
    burst.AgeOrBurstTime = TParticleSystem::TimeNow() - 45;  // 450 ms: frame 3
    burst.Position = {500, 400, 0};
    ps.Particles.push_back(burst);
    TParticle waiting = burst;
    waiting.State = TParticleSystem::kWaiting;
    waiting.Position = {600, 400, 0};
    ps.Particles.push_back(waiting);
    SceneFireworks().Draw(screen, 10, 20);
    EXPECT_EQ(screen.PixelAt(84, 74), 4);
    EXPECT_EQ(screen.PixelAt(95, 85), 4);
    EXPECT_EQ(screen.PixelAt(284, 74), 20);
    EXPECT_EQ(screen.PixelAt(472, 162), 4);
    EXPECT_EQ(screen.PixelAt(507, 197), 4);
    EXPECT_EQ(screen.PixelAt(590, 180), 0);  // a waiting rocket is not drawn
    EXPECT_EQ(ps.Count(), 4u);
}

// A record that faults while drawn (a sheet outside 1..5) empties the list; the text
// fireworks still run after it.
TEST_F(ParticleDrawFixture, AFaultWhileDrawingEmptiesTheListAndTheTextsStillRun) {
    TParticleSystem& ps = Particles();
    ps.Clear();
    ps.Particles.push_back(Spark(2, 1, 100, 200));
    ps.Particles.push_back(Spark(9, 1, 100, 200));
    scene.TextFireworks.Active = true;  // no slot burns: the run makes the table quiet
    SceneFireworks().Draw(screen, 0, 0);
    EXPECT_EQ(ps.Count(), 0u);
    EXPECT_FALSE(scene.TextFireworks.Active);
}

// The server's text firework at a map point (177/2) launches eight waiting rockets 2 s
// apart around the point and writes the text in the first free slot.
TEST_F(ParticleDrawFixture, TheServersTextFireworkLaunchesEightRockets) {
    Particles().Clear();
    const ByteString payload = ByteString{2, static_cast<char>(200), 1, 0, 0, 100, 0, 0, 0, 3, 1} + "Hi";
    client.Context().Messages().Dispatch(client.Context(), 177, payload);
    ASSERT_EQ(Particles().Count(), 8u);
    const float base = TParticleSystem::TimeNow();
    int i = 0;
    for (const TParticle& p : Particles().Particles) {
        EXPECT_EQ(p.State, TParticleSystem::kWaiting);
        EXPECT_FLOAT_EQ(p.StartTime, base + 200.0f * static_cast<float>(i++));
        // The small area around ground point (456, 200): 400 x 150 plus the 10-unit jitter.
        EXPECT_GE(p.Origin.x, 256.0f);
        EXPECT_LT(p.Origin.x, 666.0f);
        EXPECT_GE(p.Origin.y, 125.0f);
        EXPECT_LT(p.Origin.y, 285.0f);
    }
    EXPECT_TRUE(scene.TextFireworks.Active);
    EXPECT_TRUE(scene.TextFireworks.Used[1]);
    SceneFireworks().Clear();
    EXPECT_EQ(Particles().Count(), 0u);
}

TEST_F(FireworksFixture, TheClientsSceneRunsTheParticleSystem) {
    // The composition root installs the particle system as the scene's fireworks.
    ASSERT_NE(dynamic_cast<SectFireworkLink*>(&SceneFireworks()), nullptr);
    SceneFireworks().LaunchFireworks(100, 100, 8, 0);
    EXPECT_EQ(Particles().Count(), 8u);
    SceneFireworks().Clear();
    EXPECT_EQ(Particles().Count(), 0u);
}

}  // namespace
}  // namespace qc
