// A recorded stream of 10,000 news records of codes 180, 181, 185, 186, 190 and 191
// (headquarters, rest and riddles, poison resistance, ships, personal answers, sects and
// children) through the whole client's message registry, with an own character, a player
// directory of 200 players, a sect table and the children's tables in place so that the
// handlers do their work rather than return early. Goal: under 150 ms for the stream on
// one core.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/globals.h"
#include "root/composition_root.h"
#include "world/children.h"
#include "world/qo_playermanager.h"
#include "world/qo_role.h"
#include "world/sect_gang_tables.h"

namespace {

// One message in the form the registry's dispatch takes it: the code on its own, and a payload
// whose first byte is, in this stream, the sub-code.
struct NewsRecord {
    uint8_t code;
    std::string payload;
};

// Appends nothing and fills four bytes, low byte first: 5000 (0x1388) becomes 88 13 00 00. The
// cast to unsigned keeps the shifts well defined for negative values.
std::string Le32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
// The braces pick the character-list constructor, giving two bytes, low one first: 501 (0x01F5)
// becomes F5 01. Parentheses would mean a count and a fill character.
std::string Le16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
// Keeps the low byte of each value; zeros stay in the string because they are appended as
// characters, not read from a C string.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s += static_cast<char>(v);
    return s;
}

// The player is drawn before the case, even for cases that ignore it, so adding or removing a draw
// anywhere changes the records that follow. Ids run from 1000 to 1199, the range the benchmark
// puts in its directory.
NewsRecord NewsOf(std::mt19937& rng) {
    const int32_t player = 1000 + static_cast<int32_t>(rng() % 200);
    switch (rng() % 14) {
    case 0: return {180, Bytes({2, static_cast<int>(1 + rng() % 8), 1}) + Le32(5000) + Le32(0)};
    case 1: return {180, Bytes({10, 0, 0}) + Le16(501) + Le16(7) + Bytes({9, 3}) + Le16(502) + Le16(0) + Bytes({1, 2})};
    case 2: return {181, Bytes({6}) + Le16(120) + Le32(3000) + Le16(80) + Le16(20000 + rng() % 50) + Le16(rng() % 3)};
    case 3: return {181, Bytes({30}) + Le32(player) + "Renamed"};
    case 4: return {185, Bytes({45, static_cast<int>(rng() % 3), static_cast<int>(1 + rng() % 2)})};
    case 5: return {185, Bytes({47}) + Le32(player) + Bytes({static_cast<int>(1 + rng() % 3)})};
    case 6: return {186, Bytes({42}) + Le32(static_cast<int32_t>(rng() % 100000))};
    case 7: return {186, Bytes({82}) + Le32(player) + Bytes({1}) + Le32(player + 1) + Bytes({0})};
    case 8: return {190, Bytes({17}) + Le32(player) + Le16(static_cast<uint16_t>(9500 + rng() % 400)) + Le32(100) + Le32(200)};
    case 9: return {190, Bytes({14}) + Le32(player) + Bytes({1})};
    // The sects drawn below are 300 to 304, the same five the benchmark adds to its table; the two
    // ranges must be changed together.
    case 10: return {191, Bytes({10}) + Le32(player) + Le16(static_cast<uint16_t>(300 + rng() % 5))};
    case 11: return {191, Bytes({41}) + Le32(player) + Bytes({static_cast<int>(rng() % 2)}) + Le16(4)};
    // The 3 matches the three ids after it. For player 1199 the last two are 1200 and 1201, which
    // the directory does not hold.
    case 12: return {191, Bytes({99}) + Le16(3) + Le32(player) + Le32(player + 1) + Le32(player + 2)};
    default: return {191, Bytes({76}) + Le32(player + 30000000) + Bytes({static_cast<int>(rng() % 8)})};
    }
}

const std::vector<NewsRecord>& NewsStream() {
    static const std::vector<NewsRecord> stream = [] {
        // A fixed seed gives the same stream on each run of a build, so timings can be compared.
        std::mt19937 rng(56);
        std::vector<NewsRecord> s;
        s.reserve(10000);
        for (int i = 0; i < 10000; ++i) s.push_back(NewsOf(rng));
        return s;
    }();
    return stream;
}

void BM_NewsMoreStream(benchmark::State& state) {
    qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    const auto& stream = NewsStream();
    for (auto _ : state) {
        // Building and tearing down the world stay off the clock; a new one per iteration keeps
        // changes made by one replay out of the next.
        state.PauseTiming();
        auto context = std::make_unique<qc::ClientContext>();
        {
            qc::ScopedContext scope(*context);
            qc::RegisterAllHandlers(*context);
            qc::Tqo_Role role;
            role.SetCharacterId(1100);
            qc::Tqo_PlayerManager players;
            for (int32_t id = 1000; id < 1200; ++id) players.GetPlayer(players.IndexOrAdd(id))->SetName("Player");
            qc::Tqo_FactionManager sects;
            for (int16_t id = 300; id < 305; ++id) sects.FindOrAdd(id)->Name = "Sect";
            // Declared after the objects they point to, so they are destroyed before them.
            qc::ScopedGlobal<qc::Tqo_Role*> roleGlobal{qc::OwnRole(), &role};
            qc::ScopedGlobal<qc::Tqo_PlayerManager*> playersGlobal{qc::PlayerManager(), &players};
            qc::ScopedGlobal<qc::Tqo_FactionManager*> sectsGlobal{qc::FactionManager(), &sects};
            qc::CreateChildWorld();
            state.ResumeTiming();
            for (const NewsRecord& r : stream) context->Messages().Dispatch(*context, r.code, r.payload);
            state.PauseTiming();
            qc::FreeChildWorld();
        }
        // Released only after the block has ended, since the scope inside it refers to this
        // context.
        context.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_NewsMoreStream)->Unit(benchmark::kMillisecond);

}  // namespace
