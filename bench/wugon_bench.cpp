// The martial-arts window's rebuild with a full list of 50 learned arts spread over the
// kinds, as the server's slot confirmation and every battle start run it (goal: under
// 100 us a rebuild).
#include <benchmark/benchmark.h>

#include "base/globals.h"
#include "core/client_context.h"
#include "kungfu/vy_kfmanager.h"
#include "windows/qo_wugonform.h"
#include "world/qo_role.h"

namespace {

void BM_WugonRefresh(benchmark::State& state) {
    qc::ClientContext context;
    qc::ScopedContext use{context};
    qc::TVy_KFManager kf;
    qc::Tqo_Role role;
    for (int32_t i = 0; i < 50; ++i) {
        qc::KFAtrRecord a;
        a.ArtId = 1000 + i;
        a.SkillKinds = {static_cast<uint8_t>(1 + i % 15), static_cast<uint8_t>(1 + (i * 7) % 15), 0};
        a.UseClass = static_cast<uint8_t>(i % 5);
        kf.Attributes.push_back(a);
        kf.Names.push_back({1000 + i, "太极剑法"});
        role.MartialArts[static_cast<std::size_t>(i)].ArtId = static_cast<uint16_t>(1000 + i);
        role.MartialArts[static_cast<std::size_t>(i)].Level = static_cast<uint16_t>(i);
    }
    role.MartialArtCount = 50;
    role.EquippedArts[2] = 1001;
    qc::ScopedGlobal<qc::Tqo_Role*> roleScope{qc::OwnRole(), &role};
    qc::ScopedGlobal<qc::TVy_KFManager*> kfScope{qc::KFManager(), &kf};
    qc::Tqo_WugonForm form;
    for (auto _ : state) {
        form.RefreshSkillList();
        benchmark::DoNotOptimize(form.Arts.PresentCount);
    }
}
BENCHMARK(BM_WugonRefresh);

}  // namespace
