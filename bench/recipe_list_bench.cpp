// Building a recipe list over a full recipe table of 17,000 records (goal: under 5 ms),
// for a tool key that scans one category inside its window with the skill test, a
// category key and a key that lists nothing; beside it, one plain pass over the records
// as the reference.
#include <benchmark/benchmark.h>

#include <string>

#include "base/byte_io.h"
#include "features/skills/recipe_rules.h"
#include "features/skills/rud_compos.h"

namespace {

qc::TRud_ComPos& FullTable() {
    static qc::TRud_ComPos table;
    static bool loaded = false;
    if (!loaded) {
        std::string bytes(qc::kRecipeRecordSize * 17000, '\0');
        for (size_t k = 0; k < 17000; ++k) {
            uint8_t* p = reinterpret_cast<uint8_t*>(bytes.data()) + k * qc::kRecipeRecordSize;
            // Products spread over the crafting categories; every tenth one in category 59.
            const uint16_t product = static_cast<uint16_t>(k % 10 == 0 ? 59201 + (k / 10) % 30 : 11000 + k * 3);
            qc::StoreLE16(p, product);
            qc::StoreLE16(p + 2, 44008);
            qc::StoreLE32(p + 4, 2);
            qc::StoreLE32(p + 34, 210061);
            qc::StoreLE16(p + 38, static_cast<uint16_t>(k % 100));
        }
        table.LoadFromBytes(bytes);
        loaded = true;
    }
    return table;
}

struct BenchWorld : qc::RecipeListWorld {
    bool HasSkillAtLevel(int32_t series, int32_t category, int32_t level) const override {
        return series == 21 && category == 7 && level <= 60;
    }
    int32_t AdvancedSkillLevel(int32_t, int32_t) const override { return 50; }
    bool IsRestricted(uint16_t) const override { return false; }
};

void BM_RecipeListToolKey(benchmark::State& state) {
    qc::TRud_ComPos& table = FullTable();
    const BenchWorld world;
    for (auto _ : state) benchmark::DoNotOptimize(qc::BuildRecipeList(table, 45224, world));
}
BENCHMARK(BM_RecipeListToolKey)->Unit(benchmark::kMicrosecond);

void BM_RecipeListCategoryKey(benchmark::State& state) {
    qc::TRud_ComPos& table = FullTable();
    const BenchWorld world;
    for (auto _ : state) benchmark::DoNotOptimize(qc::BuildRecipeList(table, 12, world));
}
BENCHMARK(BM_RecipeListCategoryKey)->Unit(benchmark::kMicrosecond);

void BM_RecipeListEventKey(benchmark::State& state) {
    qc::TRud_ComPos& table = FullTable();
    BenchWorld world;
    world.eventStage = 5;
    for (auto _ : state) benchmark::DoNotOptimize(qc::BuildRecipeList(table, 41266, world));
}
BENCHMARK(BM_RecipeListEventKey)->Unit(benchmark::kMicrosecond);

// The reference: one pass over the records reading each product.
void BM_RecipePlainPass(benchmark::State& state) {
    qc::TRud_ComPos& table = FullTable();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int32_t n = 1; n <= table.Count(); ++n) sum += table.Record(n)->ProductId;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RecipePlainPass)->Unit(benchmark::kMicrosecond);

}  // namespace
