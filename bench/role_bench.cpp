// The own character's bag queries over five full bags (515 places each), as the windows
// that show the bags call them every frame. Goal: under 20 µs for the set of queries.
// The reference is one plain pass over the same places.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/tables/item_table.h"
#include "world/qo_role.h"

namespace {

struct FullBags {
    FullBags() {
        const uint8_t kinds[5] = {5, 12, 20, 34, 40};
        for (uint16_t b = 0; b < 5; ++b) {
            qc::ItemTable()[b + 1].Id = static_cast<uint16_t>(b + 1);
            qc::ItemTable()[b + 1].Kind = kinds[b];
            qc::ItemTable()[b + 1].Weight = 2;
            qc::ItemIdIndex()[b + 1] = static_cast<uint16_t>(b + 1);
        }
        for (uint16_t b = 1; b <= 5; ++b) {
            for (int i = 0; i < 515; ++i) role.AppendItem(b, static_cast<int16_t>(i % 7), 9);
        }
    }
    qc::Tqo_Role role;
};

void BM_BagQueries(benchmark::State& state) {
    static FullBags bags;
    for (auto _ : state) {
        int64_t sum = bags.role.GetCarriedWeight();
        sum += bags.role.CountOccupiedPlaces(false);
        sum += bags.role.CountFreeItem(3);
        sum += bags.role.CountItemVariant(1, 3, 9);
        sum += bags.role.GetWeightLimit();
        sum += bags.role.GetItemWearClass(3);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BagQueries);

void BM_PlainPass(benchmark::State& state) {
    static FullBags bags;
    for (auto _ : state) {
        int64_t sum = 0;
        for (int b = 1; b <= 5; ++b) {
            const qc::TRoleBag& bag = bags.role.Bag(b);
            for (int32_t i = 0; i < bag.Length; ++i) sum += bag.Places[i].Durability;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainPass);

}  // namespace
