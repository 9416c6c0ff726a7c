// One maximal record of every registered server code, as a hostile server sends it, through
// the message registry of a client in the game stage (the message logs, the own character
// with full bags, the stage controller): what a single record costs the tick it lands in.
// The registry checks its dispatch budget between records, so a record whose handler works
// hard per byte would stall the tick whatever the budget says. Goal: every code under 2 ms
// per record on one core (the times are the thread's processor time).
//
// BM_EveryCodeRandom feeds 65,535 random bytes to every handled or pending code and to every
// part of every split code (the part's first byte leading); with sweep:1 every first byte
// 0..255 of every code, which reaches the sub-codes a handler reads itself. The counters give
// the worst code's time and how many codes pass 2 ms; the ten slowest are printed as a table.
// The game entry (30) is sent in the game stage, where a hostile server sends it.
//
// BM_WorstRecord (below) sends every code its worst shapes of record and lists every
// code's figure.
//
// BM_DeepestRecord feeds records built to take the handler's longest path, for the codes
// that were heavy: code 107 as 10,922 records each taking 255 entries of an item that fills
// the bags, the chat texts of codes 120 and 4 made of link markers the server did not
// declare (each one removed) or of plain text cut into thousands of lines, and the storage
// box's withdrawal (169/178) of 9,362 entries of 65,535 units each into empty bags, and the
// bank's deposit and take-out (39) of 65,535 pieces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include "core/client_context.h"
#include "app/qo_stagectrl.h"
#include "base/diag.h"
#include "engine/tables/item_table.h"
#include "engine/tables/npc_table.h"
#include "engine/util/locale_flag.h"
#include "net/msg_registry.h"
#include "platform/socket.h"
#include "root/composition_root.h"
#include "ui/menu_handler.h"
#include "windows/qo_noteform.h"
#include "windows/qo_noteform2.h"
#include "world/qo_role.h"

namespace {

using namespace qc;

constexpr size_t kMaxPayload = 65535;
constexpr double kGoalMs = 2.0;
constexpr uint16_t kBagItem = 28001;  // the item that fills the bags (an entry of the table below)

void HostileBenchItems() {
    static const bool done = [] {
        for (uint16_t i = 1; i <= 40; ++i) {
            ItemTable()[i].Id = static_cast<uint16_t>(28000 + i);
            ItemTable()[i].Kind = i <= 20 ? 20 : 1;
            ItemTable()[i].Name.Set("灵丹");
            ItemIdIndex()[28000 + i] = i;
        }
        return true;
    }();
    (void)done;
}

// A client in the game stage as far as the handlers look: every handler and service, the
// stage controller, the message logs and the other game windows, the own character.
struct GameClient {
    GameClient() {
        HostileBenchItems();
        // The program loads the NPC table at start: its first use here (a talk window's
        // speaker) must not charge the making of the table to the record that opens one.
        NpcTable();
        // Likewise the simplified/traditional mappings (this locale flag is not the
        // simplified one, so the program opens them at start).
        PrepareDisplayTextMaps();
        BuildClient(context);
        MenuHandler() = &menus;
        stage = std::make_unique<Tqo_StageCtrl>([] { return std::make_unique<platform::ScriptedClientSocket>(); });
        CurrentSession() = stage.get();
        stage->LeaveStage();
        context.Windows().CreateGameWindows(false);
        OwnRole() = &role;
        FillBags();
    }
    ~GameClient() {
        OwnRole() = nullptr;
        context.Windows().FreeGameWindows();
        stage.reset();
        CurrentSession() = nullptr;
        MenuHandler() = nullptr;
    }
    void FillBags() {
        role.ClearBags();
        while (role.AddItem(kBagItem, 0, 1, 0)) {
        }
    }
    ClientContext context;
    ScopedContext scope{context};
    Tqo_MenuHandler menus;
    std::unique_ptr<Tqo_StageCtrl> stage;
    Tqo_Role role;
};

struct Target {
    uint8_t code;
    int first;  // the leading byte, -1 for a random one
};

// Every handled or pending code, and every part of every split code (once per part, led
// by its first byte); with `sweep`, every first byte of every code that is not ignored.
std::vector<Target> Targets(const MessageRegistry& registry, bool sweep) {
    std::vector<Target> out;
    for (int c = 0; c < 256; ++c) {
        const auto code = static_cast<uint8_t>(c);
        const MessageRegistry::Kind kind = registry.KindOf(code);
        if (kind == MessageRegistry::Kind::Ignored) continue;
        if (sweep) {
            for (int b = 0; b < 256; ++b) out.push_back({code, b});
        } else if (kind == MessageRegistry::Kind::Split) {
            const char* last = nullptr;
            for (int b = 0; b < 256; ++b) {
                const char* name = registry.NameOf(code, b);
                if (name != nullptr && name != last) out.push_back({code, b});
                last = name;
            }
        } else {
            out.push_back({code, -1});
        }
    }
    return out;
}

// This thread's processor time in ms: on a shared machine the wall time of a record also
// counts the time other programs had the processor.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double DispatchMs(GameClient& client, uint8_t code, const std::string& payload) {
    // The notice lines start empty for every record: their queue's own cost is measured
    // with the notices.
    if (NoteForm() != nullptr) NoteForm()->Notes.clear();
    if (NoteForm2() != nullptr) NoteForm2()->Notes.clear();
    const double t0 = ThreadCpuMs();
    client.context.Messages().Dispatch(client.context, code, payload);
    return ThreadCpuMs() - t0;
}

// The game entry comes once, as the login's answer (its cost is loading the first scene);
// sent again during the game it ends the session. A hostile server sends it in the game:
// that is measured, on a client of its own, since the session ends with it.
constexpr uint8_t kGameEntry = 30;

double GameEntryInTheGameMs(const std::string& payload) {
    GameClient game;
    game.stage->CurrentStage = StageSession::kGame;
    return DispatchMs(game, kGameEntry, payload);
}

struct Cost {
    uint8_t code;
    int first;
    double ms;
};

void PrintSlowest(const char* title, std::vector<Cost> costs, const MessageRegistry& registry) {
    std::sort(costs.begin(), costs.end(), [](const Cost& a, const Cost& b) { return a.ms > b.ms; });
    std::printf("\n%s: the ten slowest of %zu records\n  code  first  ms      handler\n", title, costs.size());
    for (size_t i = 0; i < costs.size() && i < 10; ++i) {
        const Cost& c = costs[i];
        const char* name = registry.NameOf(c.code, c.first < 0 ? -1 : c.first);
        std::printf("  %4u  %5d  %7.3f %s\n", c.code, c.first, c.ms, name ? name : "-");
    }
}

void BM_EveryCodeRandom(benchmark::State& state) {
    const bool sweep = state.range(0) != 0;
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    for (auto _ : state) {
        GameClient client;
        std::mt19937 rng(95);
        std::string payload(kMaxPayload, '\0');
        std::vector<Cost> costs;
        // Worst per code (over its first bytes) for the counters.
        std::vector<double> worstOfCode(256, 0.0);
        for (const Target& t : Targets(client.context.Messages(), sweep)) {
            for (char& ch : payload) ch = static_cast<char>(rng());
            if (t.first >= 0) payload[0] = static_cast<char>(t.first);
            // Each record meets full bags, as the heaviest handlers would on a real client.
            if (client.role.ItemTotal == 0) client.FillBags();
            const double ms = t.code == kGameEntry ? GameEntryInTheGameMs(payload) : DispatchMs(client, t.code, payload);
            costs.push_back({t.code, t.first, ms});
            worstOfCode[t.code] = std::max(worstOfCode[t.code], ms);
            if (OwnRole() != &client.role) OwnRole() = &client.role;
        }
        const double worst = *std::max_element(worstOfCode.begin(), worstOfCode.end());
        state.counters["records"] = static_cast<double>(costs.size());
        state.counters["worst_ms"] = worst;
        state.counters["codes_over_2ms"] = static_cast<double>(
            std::count_if(worstOfCode.begin(), worstOfCode.end(), [](double ms) { return ms >= kGoalMs; }));
        PrintSlowest(sweep ? "random 65,535-byte records, every first byte" : "random 65,535-byte records",
                     std::move(costs), client.context.Messages());
    }
}
BENCHMARK(BM_EveryCodeRandom)->Arg(0)->Arg(1)->ArgNames({"sweep"})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The codes that were over the goal, one random maximal record each on a client of its
// own: what these handlers cost is mostly their first record (a window opened, a list or
// table filled from nothing), so every record meets a fresh client.
void BM_HeavyCodeRandom(benchmark::State& state) {
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    const auto code = static_cast<uint8_t>(state.range(0));
    const auto first = static_cast<int>(state.range(1));
    std::mt19937 rng(95);
    std::string payload(kMaxPayload, '\0');
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (char& ch : payload) ch = static_cast<char>(rng());
        if (first >= 0) payload[0] = static_cast<char>(first);
        auto client = std::make_unique<GameClient>();
        state.ResumeTiming();
        worst = std::max(worst, DispatchMs(*client, code, payload));
        state.PauseTiming();
        client.reset();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_HeavyCodeRandom)
    ->Args({190, 1})
    ->Args({185, 36})
    ->Args({184, 20})
    ->Args({181, 15})
    ->Args({188, 98})
    ->ArgNames({"code", "first"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The worst record of every code. A handler's heaviest record is one of a few shapes: every
// count and length at its maximum (0xFF to the end), counts of one with many short entries
// (0x01 to the end), plain two-byte text, random bytes, or entries of a known item repeated
// to the end (the item that fills the bags, at every place of every entry size from 2 to 12
// bytes, the other bytes 0xFF or 0x01). Each record meets full bags, then the state it left
// (a second record of the same shape), then empty bags, and the code's figure is its worst.
//
// level:0 sends the first four shapes with every first byte of every code (the sub-codes a
// handler reads itself are first bytes too); level:1 the item entries to every part of every
// split code led by each first byte it takes, and to every whole code as they are. Every
// code's figure is printed (worst over both levels when both run in one process).
enum class Fill : uint8_t { Random, Max, Ones, Text, Items };

struct Shape {
    Fill fill;
    uint8_t stride = 0;  // Items: the entry size
    uint8_t offset = 0;  // Items: where the item id lies in an entry
    uint8_t rest = 0;    // Items: the entry's other bytes
};

std::string ShapeName(const Shape& s) {
    switch (s.fill) {
        case Fill::Random: return "random";
        case Fill::Max: return "0xFF";
        case Fill::Ones: return "0x01";
        case Fill::Text: return "text";
        case Fill::Items: break;
    }
    char b[48];
    std::snprintf(b, sizeof b, "item/%u@%u,%02X", s.stride, s.offset, s.rest);
    return b;
}

void MakePayload(std::string& p, const Shape& s, int first, std::mt19937& rng) {
    p.assign(kMaxPayload, '\0');
    const size_t start = first >= 0 ? 1 : 0;
    switch (s.fill) {
        case Fill::Random:
            for (char& ch : p) ch = static_cast<char>(rng());
            break;
        case Fill::Max: std::fill(p.begin(), p.end(), '\xff'); break;
        case Fill::Ones: std::fill(p.begin(), p.end(), '\x01'); break;
        case Fill::Text:
            for (size_t i = 0; i < p.size(); ++i) p[i] = (i - start) % 2 == 0 ? '\xce' : '\xe4';
            break;
        case Fill::Items:
            for (size_t i = start; i < p.size(); ++i) {
                const size_t j = ((i - start) % s.stride + s.stride - s.offset) % s.stride;
                p[i] = static_cast<char>(j == 0 ? (kBagItem & 0xFF) : j == 1 ? (kBagItem >> 8) : s.rest);
            }
            break;
    }
    if (first >= 0) p[0] = static_cast<char>(first);
}

std::vector<Shape> ItemShapes() {
    std::vector<Shape> out;
    for (uint8_t stride = 2; stride <= 12; ++stride)
        for (uint8_t offset = 0; offset < stride; ++offset)
            for (uint8_t rest : {uint8_t{0xFF}, uint8_t{0x01}}) out.push_back({Fill::Items, stride, offset, rest});
    return out;
}

struct Worst {
    double ms = 0;
    int first = -1;
    std::string shape;
};

// The three records of one shape: full bags, the state the first left, empty bags.
double WorstOfThree(GameClient& client, uint8_t code, const std::string& payload) {
    if (code == kGameEntry) return GameEntryInTheGameMs(payload);
    client.FillBags();
    double ms = DispatchMs(client, code, payload);
    if (OwnRole() != &client.role) OwnRole() = &client.role;
    ms = std::max(ms, DispatchMs(client, code, payload));
    if (OwnRole() != &client.role) OwnRole() = &client.role;
    client.role.ClearBags();
    ms = std::max(ms, DispatchMs(client, code, payload));
    if (OwnRole() != &client.role) OwnRole() = &client.role;
    return ms;
}

void BM_WorstRecord(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    static std::vector<Worst> worst(256);  // kept over both levels of one process
    for (auto _ : state) {
        GameClient client;
        const MessageRegistry& registry = client.context.Messages();
        std::mt19937 rng(95);
        std::string payload;
        size_t records = 0;
        struct Over {
            uint8_t code;
            int first;
            double ms;
            std::string shape;
        };
        std::vector<Over> over;
        const auto take = [&](uint8_t code, int first, const Shape& shape) {
            MakePayload(payload, shape, first, rng);
            const double ms = WorstOfThree(client, code, payload);
            records += code == kGameEntry ? 1 : 3;
            if (ms > worst[code].ms) worst[code] = {ms, first, ShapeName(shape)};
            if (ms >= kGoalMs) over.push_back({code, first, ms, ShapeName(shape)});
        };
        for (int c = 0; c < 256; ++c) {
            const auto code = static_cast<uint8_t>(c);
            const MessageRegistry::Kind kind = registry.KindOf(code);
            if (kind == MessageRegistry::Kind::Ignored) continue;
            if (level == 0) {
                const Shape plain[] = {{Fill::Random}, {Fill::Max}, {Fill::Ones}, {Fill::Text}};
                // The game entry makes a client of its own for each record: its first byte
                // is not a sub-code, so it takes each shape once.
                if (code == kGameEntry) {
                    for (const Shape& s : plain) take(code, -1, s);
                    continue;
                }
                for (int b = 0; b < 256; ++b)
                    for (const Shape& s : plain) take(code, b, s);
            } else {
                const std::vector<Shape> items = ItemShapes();
                if (kind != MessageRegistry::Kind::Split) {
                    for (const Shape& s : items) take(code, -1, s);
                    continue;
                }
                for (int b = 0; b < 256; ++b)
                    if (registry.PartKind(code, static_cast<uint8_t>(b)) == MessageRegistry::Kind::Handled)
                        for (const Shape& s : items) take(code, b, s);
            }
        }
        state.counters["records"] = static_cast<double>(records);
        state.counters["codes_over_2ms"] = static_cast<double>(
            std::count_if(worst.begin(), worst.end(), [](const Worst& w) { return w.ms >= kGoalMs; }));
        double top = 0;
        for (const Worst& w : worst) top = std::max(top, w.ms);
        state.counters["worst_ms"] = top;
        std::printf("\nworst record of every code (levels run so far; ms of processor time)\n  code  first  ms       shape            handler\n");
        for (int c = 0; c < 256; ++c) {
            const Worst& w = worst[static_cast<size_t>(c)];
            if (registry.KindOf(static_cast<uint8_t>(c)) == MessageRegistry::Kind::Ignored) continue;
            const char* name = registry.NameOf(static_cast<uint8_t>(c), w.first);
            std::printf("  %4d  %5d  %8.3f %-16s %s%s\n", c, w.first, w.ms, w.shape.c_str(), name ? name : "-",
                        w.ms >= kGoalMs ? "  OVER" : "");
        }
        std::printf("records of this level over %.0f ms: %zu\n", kGoalMs, over.size());
        for (const Over& o : over) {
            const char* name = registry.NameOf(o.code, o.first);
            std::printf("  %4u  %5d  %8.3f %-16s %s\n", o.code, o.first, o.ms, o.shape.c_str(), name ? name : "-");
        }
    }
}
BENCHMARK(BM_WorstRecord)->Arg(0)->Arg(1)->ArgNames({"level"})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One code (or part) and every shape of both levels, on one client, round after round:
// for profiling a code of the list above (`perf record` over this benchmark alone). The
// counters give the worst record and the mean of all records. `before`, when not -1, is a
// part of the same code sent once first (with 0x01 to the end), for a part that acts
// only on the state another leaves (186/6 on the shipyard 186/2 opens).
void BM_CodeAllShapes(benchmark::State& state) {
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    const auto code = static_cast<uint8_t>(state.range(0));
    const int first = static_cast<int>(state.range(1));
    const int before = static_cast<int>(state.range(2));
    GameClient client;
    if (before >= 0) {
        std::string p(kMaxPayload, '\x01');
        p[0] = static_cast<char>(before);
        client.context.Messages().Dispatch(client.context, code, p);
    }
    std::mt19937 rng(95);
    std::vector<Shape> shapes = {{Fill::Random}, {Fill::Max}, {Fill::Ones}, {Fill::Text}};
    for (const Shape& s : ItemShapes()) shapes.push_back(s);
    std::string payload;
    double worst = 0, total = 0;
    size_t records = 0;
    for (auto _ : state) {
        for (const Shape& s : shapes) {
            MakePayload(payload, s, first, rng);
            const double ms = WorstOfThree(client, code, payload);
            worst = std::max(worst, ms);
            total += ms;
            ++records;
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_worst_of_three_ms"] = records ? total / static_cast<double>(records) : 0;
}
BENCHMARK(BM_CodeAllShapes)
    ->Args({151, 38, -1})
    ->Args({172, 1, -1})
    ->Args({189, 11, -1})
    ->Args({186, 6, 2})
    ->Args({186, 104, -1})
    ->Args({186, 44, -1})
    ->Args({169, 6, -1})
    ->Args({183, 35, -1})
    ->Args({183, 36, -1})
    ->Args({183, 37, -1})
    ->Args({183, 38, -1})
    ->Args({39, -1, -1})
    ->Args({154, 4, -1})
    ->Args({184, 153, -1})
    ->Args({122, 2, -1})
    ->Args({187, 9, -1})
    ->Args({173, 16, -1})
    ->Args({169, 211, -1})
    ->Args({186, 4, 2})
    ->Args({186, 5, 2})
    ->Args({75, 1, -1})
    ->Args({191, 69, -1})
    ->Args({184, 154, -1})
    ->Args({175, 1, -1})
    ->Args({162, 14, -1})
    ->Args({184, 151, -1})
    ->Args({151, 17, -1})
    ->Args({188, 7, -1})
    ->Args({169, 44, -1})
    ->Args({169, 178, -1})
    ->Args({151, 32, -1})
    ->Args({50, 57, -1})
    ->Args({190, 1, -1})
    ->Args({174, 4, -1})
    ->Args({173, 25, -1})
    ->Args({156, -1, -1})
    ->Args({191, 7, -1})
    ->Args({194, 1, -1})
    ->ArgNames({"code", "first", "before"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

std::string Le16(uint16_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

// Records of 6 bytes that each take 255 entries of the item that fills the bags.
std::string JobItemsLost() {
    std::string p;
    while (p.size() + 6 <= kMaxPayload) p += Le16(kBagItem) + Le16(0) + std::string("\x01\xff", 2);
    return p;
}

// Link markers (0x00 and a 5-byte reference) the server did not declare, to the end.
std::string UndeclaredLinks(size_t lead) {
    std::string p(lead, 'a');
    const std::string marker("\0\x01\x70\x00\x00\x00", 6);
    while (p.size() + marker.size() <= kMaxPayload) p += marker;
    return p;
}

// Plain two-byte characters, cut into a line every few characters.
std::string PlainText(size_t lead) {
    std::string p(lead, 'a');
    while (p.size() + 2 <= kMaxPayload) p += "武";
    return p;
}

// 169/178, the storage box's withdrawal: the kind byte, then 7-byte entries of the item
// that fills the bags, each of 65,535 units.
std::string StorageWithdrawal() {
    std::string p("\xb2\x01", 2);
    while (p.size() + 7 <= kMaxPayload) p += Le16(kBagItem) + Le16(0) + std::string("\x01\xff\xff", 3);
    return p;
}

// Code 39, the bank's answer: kind (0 deposited, 1 taken out), the item that fills the
// bags, value 0, 65,535 pieces, the money, the item byte.
std::string BankPieces(uint8_t kind) {
    return std::string(1, static_cast<char>(kind)) + Le16(kBagItem) + Le16(0) + Le16(0xFFFF) + std::string(4, '\0') +
           std::string(1, '\x01');
}

// Code 4 on the open channel (2) from sender 1, declaring no links, then the text.
std::string ChatLine(const std::string& text) { return std::string("\x02\x01\0\0\0\0", 6) + text; }

void BM_DeepestRecord(benchmark::State& state) {
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    struct Case {
        const char* name;
        uint8_t code;
        std::string payload;
        bool emptyBags = false;
    };
    const std::vector<Case> cases = {
        {"107 job items lost, full bags", 107, JobItemsLost()},
        {"120 trade advert, undeclared links", 120, UndeclaredLinks(0)},
        {"120 trade advert, two-byte text", 120, PlainText(0)},
        {"4 chat line, undeclared links", 4, ChatLine(UndeclaredLinks(30))},
        {"4 chat line, two-byte text", 4, ChatLine(PlainText(30))},
        {"169/178 storage withdrawal, empty bags", 169, StorageWithdrawal(), true},
        {"39 bank deposit of 65,535 pieces, full bags", 39, BankPieces(0)},
        {"39 bank take-out of 65,535 pieces, empty bags", 39, BankPieces(1), true},
    };
    const Case& c = cases[static_cast<size_t>(state.range(0))];
    state.SetLabel(c.name);
    GameClient client;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (c.emptyBags) client.role.ClearBags();
        else client.FillBags();
        state.ResumeTiming();
        worst = std::max(worst, DispatchMs(client, c.code, c.payload));
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_DeepestRecord)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->MinTime(0.2);

}  // namespace
