// The arcade games on damaged pictures: the first byte picks an arcade kind, the rest is
// written as every archive the arcade games open (backgrounds, sprites, the falling items'
// archives); the kind's game is made on them, played for 300 ticks of input drawn from the
// same bytes (moves, presses, keys), drawn every tick, and freed. No crash, no hang: a
// missing or undecodable picture or a frame outside its picture is skipped and logged.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "base/game_tick.h"
#include "base/random.h"
#include "engine/archive/data_root.h"
#include "games/arcade/arcade_games.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "scene/weather.h"
#include "support/arcade_drive.h"
#include "support/archive_writer.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "support/test_client.h"

namespace {

// Every arcade kind of the kinds table that makes a game here.
constexpr int32_t kArcadeFuzzKinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 12, 13, 14, 15, 16, 18, 19, 20, 24, 25,
                                        26, 27, 28, 32, 33, 34, 35, 46, 47, 48, 49, 50, 51, 52, 53, 54, 60, 62, 63, 64};
constexpr size_t kArcadeFuzzKindCount = sizeof kArcadeFuzzKinds / sizeof kArcadeFuzzKinds[0];

constexpr const char* kArcadeFuzzArchives[] = {
    "MavGB.mrg",    "MavGB2.mrg",  "MavGB3.mrg", "MavGame.mrg",  "MavGame2.mrg", "MavGame3.mrg",
    "MavGame4.mrg", "yx_jpg.mrg",  "yx_bmp.mrg", "CatchMan.mrg", "CatchMp.mrg",  "ItemNpc1.mrg",
    "ItemNpc2.mrg", "KongFu9.mrg", "ToadBG.mrg", "ToadPic.mrg",  "CatchBG.mrg",  "CatchPic.mrg"};

size_t ArcadeFuzzKindIndex(int32_t kind) {
    for (size_t i = 0; i < kArcadeFuzzKindCount; ++i)
        if (kArcadeFuzzKinds[i] == kind) return i;
    return 0;
}

// A seed: the kind's index, then an archive with small pictures under the names `names`
// (a 16 x 12 JPEG for the backgrounds, an 8-bit 30 x 20 sheet for the rest).
std::string ArcadeFuzzSeed(int32_t kind, const std::vector<const char*>& jpegs,
                           const std::vector<const char*>& sheets) {
    const std::vector<uint8_t> bgr(16 * 12 * 3, 90);
    const std::string jpeg = qc::test::MakeJpegBgr(16, 12, bgr, 50);
    const std::vector<uint8_t> idx(30 * 20, 1);
    const std::string sheet = qc::test::RlePictureEntry(30, 20, {0, 0xF800}, qc::test::PackRleRows(30, 20, idx));
    std::vector<qc::test::ArchiveEntry> entries;
    for (const char* name : jpegs) entries.emplace_back(name, jpeg);
    for (const char* name : sheets) entries.emplace_back(name, sheet);
    return std::string(1, static_cast<char>(ArcadeFuzzKindIndex(kind))) + qc::test::BuildArchive(entries);
}

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(
        ArcadeFuzzSeed(7, {"PoisonBG"}, {"Poison01", "Poison02", "Poison03", "Poison04", "UDframe", "LRframe"}));
    seeds.push_back(ArcadeFuzzSeed(8, {"m1", "m2", "m3"}, {"Eagle", "EagleMan", "UDframe", "LRframe"}));
    seeds.push_back(ArcadeFuzzSeed(12, {"fruit"}, {"fruit"}));
    seeds.push_back(ArcadeFuzzSeed(13, {"bee"}, {"bee"}));
    seeds.push_back(ArcadeFuzzSeed(15, {"BG01", "BG02", "BG03"}, {"Toad00", "ManWalk", "ManSquat", "Fall", "bat"}));
    seeds.push_back(
        ArcadeFuzzSeed(16, {"HosBack"}, {"PMLeft", "PMMid", "PMMRight", "Angel", "PosCan", "Sword", "LifeBar"}));
    seeds.push_back(ArcadeFuzzSeed(27, {"FlyBG"}, {"FlyMan", "FlyHit", "FlyShow", "FlyLR"}));
    seeds.push_back(
        ArcadeFuzzSeed(28, {"QKBG"}, {"QKLeft", "QKRight", "QKBarr", "QKOarr", "QKInBG", "QKIN", "QKBlood"}));
    seeds.push_back(
        ArcadeFuzzSeed(33, {"2Y1", "2Y2", "2Y3", "2Y4", "2Y5", "3Y1", "3Y2", "3Y3", "3Y5"}, {"2S1", "3S5"}));
    seeds.push_back(ArcadeFuzzSeed(60, {"CatchMan"}, {"001", "002", "sdown2", "sbubble", "kbroken1"}));
    seeds.push_back(ArcadeFuzzSeed(20, {"MB000"}, {"MB001", "MB002", "MB004", "MB010", "MB011"}));
    seeds.push_back(ArcadeFuzzSeed(32, {"GMIST"}, {"GCH", "GOO", "GXX", "GB1", "GDO", "GQU", "G101"}));
    seeds.push_back(std::string(1, '\x05'));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    static qc::test::TempDir dir;
    static qc::platform::ManualClock clock;
    static qc::platform::ScopedClock clockScope(clock);
    if (size == 0) return 0;
    const int32_t kind = kArcadeFuzzKinds[data[0] % kArcadeFuzzKindCount];
    const std::string_view archive(reinterpret_cast<const char*>(data + 1), size - 1);
    std::error_code ec;
    std::filesystem::create_directories(dir.path() / "pic", ec);
    for (const char* name : kArcadeFuzzArchives)
        if (!qc::platform::WriteFileReplacing(dir.path() / "pic" / name, archive)) return 0;
    qc::test::TestClient client;
    qc::SetDataRoots(dir.path(), dir.path());
    qc::ScopedRandom seeded(static_cast<uint32_t>(size));
    clock.SetMs(10000000);
    qc::SetTickNow(10000000);
    try {
        std::unique_ptr<qc::SmallGame> game = qc::CreateArcadeGame(kind);
        if (game) {
            qc::Tqo_PlainPic work;
            work.SetSize(800, 600);
            qc::test::DriveArcadeGame(*game, data + 1, size - 1, 300, work, clock);
        }
    } catch (const qc::GameError&) {
        // An archive whose header or directory does not hold is refused as it opens.
    }
    qc::SceneWeather().reset();
    qc::ClearTickNow();
    return 0;
}
