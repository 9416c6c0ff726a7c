// The mahjong table's costs:
// - a frame of the table in play with the demo's pictures and a full font: four full
//   hands, exposed rows and concealed kongs, all 70 discards and the lit button bar
//   (goal: under 1 ms);
// - the win test with the pattern evaluation on a few complete hands in turn (goal: under
//   20 us a hand);
// - a recorded hand of 200 server messages (the deal, then draws, discards, turns and
//   pongs of all four seats) through the message registry into the table (goal: under
//   5 ms a hand).
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/globals.h"
#include "demo_mahjong.h"
#include "engine/archive/data_root.h"
#include "engine/picture/plain_pic.h"
#include "games/board/mj_rules.h"
#include "games/board/uvo_mj.h"
#include "net/msg_registry.h"
#include "scene/qo_scenectrl.h"
#include "support/archive_writer.h"
#include "support/coded_font.h"
#include "support/picture_writer.h"
#include "support/temp_dir.h"
#include "support/test_client.h"
#include "text/qo_tpu_chin.h"

namespace {

using namespace qc;

// A four-seat table (table 1, seats 7 to 10, 15 s a move) started on `scene`; null when
// none was made.
TUVO_Mj* StartBenchMahjongTable(test::TestClient& client, Tqo_SceneCtrl& scene) {
    scene.SceneMode = 1;
    SceneService::TableGameSetup setup;
    setup.table = 1;
    setup.seatIds = {7, 8, 9, 10};
    setup.moveTime = 15;
    client.Context().Scene().StartSmallGame(38, setup);
    return dynamic_cast<TUVO_Mj*>(scene.RunningSmallGame());
}

void BM_MahjongFrameFullTable(benchmark::State& state) {
    test::TestClient client;
    test::TempDir dir;
    std::vector<test::ArchiveEntry> entries;
    demo::AppendMahjongPictures(entries);
    const std::vector<uint8_t> arrow(168 * 54, 1);
    std::filesystem::create_directories(dir.path() / "pic");
    std::filesystem::create_directories(dir.path() / "FightPic");
    if (!test::WriteArchive(dir.path() / "pic" / "MavGame4.mrg", entries) ||
        !test::WriteArchive(dir.path() / "FightPic" / "FightPic.mrg",
                            {{"arrow1", test::RlePictureEntry(168, 54, {0, demo::DemoMahjong::kPointer},
                                                              test::PackRleRows(168, 54, arrow))}})) {
        state.SkipWithError("pictures not written");
        return;
    }
    const std::string oldData = DataRoot(), oldClient = ClientRoot();
    SetDataRoots(dir.path(), dir.path());
    test::LoadCodedFont();
    ChineseRenderer() = std::make_unique<Tqo_Chinese>(0);
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    auto* table = StartBenchMahjongTable(client, scene);
    if (table == nullptr) {
        state.SkipWithError("no table");
        return;
    }
    table->state = TUVO_Mj::kPlay;
    table->turnSeat = 1;
    table->dealerSeat = 2;
    table->own.prevailingWind = 1;
    table->own.hand = {1, 2, 3, 5, 6, 7, 12, 13, 14, 22, 23, 24, 26};
    table->own.drawn = 26;
    for (int32_t pos = 1; pos <= 4; ++pos) {
        table->seats[static_cast<size_t>(pos)].playerId = 6 + pos;
        table->seats[static_cast<size_t>(pos)].portrait = static_cast<uint8_t>(pos);
        table->exposed[static_cast<size_t>(pos)] = {41, 42, 15, 15, 15};
        if (pos > 1) table->concealedKongs[static_cast<size_t>(pos)] = {33};
    }
    for (size_t i = 0; i < table->own.pile.size(); ++i)
        table->own.pile[i] = MjPileSlot{static_cast<int32_t>(i % 9 + 1), static_cast<int32_t>(i % 4)};
    for (int32_t i = 1; i <= 4; ++i) table->own.offers[static_cast<size_t>(i)] = true;
    table->MouseMove(0, 420, 420);
    Tqo_PlainPic work;
    work.SetSize(800, 600);
    for (auto _ : state) {
        table->Draw(work, 0, 0);
        benchmark::DoNotOptimize(work.Pixels());
    }
    if (work.PixelAt(384 + 10, 415) != demo::DemoMahjong::kSuit[0]) state.SkipWithError("the hand was not drawn");
    scene.CancelSmallGame();
    ChineseRenderer().reset();
    SetDataRoots(oldData, oldClient);
}
BENCHMARK(BM_MahjongFrameFullTable)->Unit(benchmark::kMicrosecond);

void BM_MahjongWinTestWithPatterns(benchmark::State& state) {
    struct Hand {
        std::vector<uint8_t> tiles;
        uint8_t drawn;
    };
    // Nine gates, a plain run hand, seven pairs and a pung hand of honours, each self-drawn.
    const std::array<Hand, 4> hands = {{{{1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9}, 5},
                                        {{2, 3, 4, 5, 6, 7, 12, 13, 14, 22, 23, 24, 26}, 26},
                                        {{1, 1, 3, 3, 5, 5, 7, 7, 12, 12, 15, 15, 28}, 28},
                                        {{9, 9, 11, 12, 31, 31, 31, 32, 32, 32, 35, 35, 35}, 13}}};
    size_t next = 0;
    int64_t wins = 0;
    for (auto _ : state) {
        const Hand& h = hands[next];
        next = (next + 1) % hands.size();
        MjHandState s;
        s.hand = h.tiles;
        s.drawn = h.drawn;
        s.drawsAtTable = 5;
        wins += CheckWin(s) == MjWinTest::Win;
        benchmark::DoNotOptimize(s.patterns.data());
    }
    if (wins != static_cast<int64_t>(state.iterations())) state.SkipWithError("a hand did not win");
}
BENCHMARK(BM_MahjongWinTestWithPatterns)->Unit(benchmark::kMicrosecond);

// The 200 records of one hand: the deal with the own thirteen tiles, then rounds of a
// draw, a discard and the next turn for each seat, with a pong now and then.
std::vector<ByteString> MahjongHandRecords(uint8_t ownSeat) {
    auto le32 = [](int32_t v) {
        ByteString s;
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i) & 0xFF));
        return s;
    };
    std::vector<ByteString> records;
    ByteString deal = ByteString(1, 52) + le32(7) + ByteString(1, 1) + le32(0);
    for (int i = 0; i < 4; ++i) deal += le32(60000);
    for (const uint8_t t : {1, 2, 3, 5, 6, 7, 12, 13, 14, 22, 23, 24, 26}) deal.push_back(static_cast<char>(t));
    records.push_back(deal);
    static constexpr uint8_t kTiles[] = {1, 4, 8, 9, 11, 15, 16, 19, 21, 25, 27, 29, 31, 32, 33, 34, 35};
    for (size_t n = 0; records.size() < 200; ++n) {
        const auto seat = static_cast<uint8_t>(n % 4 + 1);
        const uint8_t tile = kTiles[n % std::size(kTiles)];
        records.push_back(ByteString{58, 1, static_cast<char>(seat), static_cast<char>(tile)});
        records.push_back(ByteString{59, 1, static_cast<char>(seat), static_cast<char>(tile)});
        if (n % 9 == 4 && seat != ownSeat && records.size() < 199)
            records.push_back(ByteString{57, 1, static_cast<char>(seat % 4 + 1), static_cast<char>(tile)});
        records.push_back(ByteString{61, static_cast<char>(seat % 4 + 1), static_cast<char>(80 - n % 60)});
    }
    records.resize(200);
    return records;
}

void BM_MahjongRecordedHand(benchmark::State& state) {
    test::TestClient client;
    Tqo_SceneCtrl scene;
    ScopedGlobal<Tqo_SceneCtrl*> sceneGlobal{SceneCtrl(), &scene};
    auto* table = StartBenchMahjongTable(client, scene);
    if (table == nullptr) {
        state.SkipWithError("no table");
        return;
    }
    const std::vector<ByteString> records = MahjongHandRecords(table->ownSeat);
    MessageRegistry& messages = client.Context().Messages();
    const uint64_t droppedBefore = messages.DroppedRecords();
    for (auto _ : state) {
        table->nextHandRequested = true;  // each hand starts on a fresh table
        for (const ByteString& r : records) messages.Dispatch(client.Context(), 184, r);
        benchmark::DoNotOptimize(table->own.pile.data());
    }
    if (messages.DroppedRecords() != droppedBefore) state.SkipWithError("a record was dropped");
    scene.CancelSmallGame();
}
BENCHMARK(BM_MahjongRecordedHand)->Unit(benchmark::kMillisecond);

}  // namespace
