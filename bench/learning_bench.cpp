// The learning window filled from 2,000 learning-rule records, each line's rules checked
// against the own character (goal: under 2 ms); a friend list of 1,000 entries written and
// read back in the list file's form (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/globals.h"
#include "core/client_context.h"
#include "kungfu/learn_rules.h"
#include "kungfu/vy_kfmanager.h"
#include "windows/mav_stoplisten.h"
#include "windows/mav_studywugon.h"
#include "world/qo_role.h"

namespace {

qc::KFLearnRecord LearnRecord(int32_t art) {
    qc::KFLearnRecord r;
    r.Bytes[1] = static_cast<uint8_t>(art);
    r.Bytes[2] = static_cast<uint8_t>(art >> 8);
    r.Bytes[6] = 2;
    r.Bytes[9] = 0xE8;  // good/evil up to 1000
    r.Bytes[10] = 0x03;
    r.Bytes[24] = static_cast<uint8_t>(art - 1);  // the art before it, level 0
    r.Bytes[25] = static_cast<uint8_t>((art - 1) >> 8);
    r.Bytes[18] = 1;                              // basic blade skill, level 1
    r.Bytes[20] = 1;
    r.Bytes[36] = 30;                             // strength 5
    r.Bytes[46] = 5;
    return r;
}

void FillCatalogue(qc::TVy_KFManager& kf) {
    for (int32_t art = 1000; art < 3000; ++art) {
        kf.Names.push_back({art, "武功" + std::to_string(art)});
        kf.LearnRules.push_back(LearnRecord(art));
    }
}

void SetUpRole(qc::Tqo_Role& role) {
    role.Gender = 1;
    role.Skills[0].Level = 3;
    role.Attr30 = 9;
    for (int i = 0; i < 50; ++i) role.MartialArts[static_cast<std::size_t>(i)] = {0, 10, 5, static_cast<uint16_t>(1000 + i)};
}

// One fill: 2,000 lines named, the learned list made, every line's rules checked.
std::size_t FillOnce(const qc::TVy_KFManager& kf, const qc::Tqo_Role& role) {
    qc::TMav_StudyWugon window;
    for (int32_t art = 1000; art < 3000; ++art) window.AddCatalogueLine(kf.GetArtName(art, 0), art, 100);
    window.FillSkillList(0);
    std::size_t refused = 0;
    for (const auto& line : window.Catalogue) refused += qc::CheckLearnRules(kf, role, line.Id).empty() ? 0 : 1;
    return refused;
}

void BM_FillLearningWindowWithRules(benchmark::State& state) {
    qc::ClientContext context;
    qc::ScopedContext use(context);
    qc::TVy_KFManager kf;
    FillCatalogue(kf);
    qc::ScopedGlobal<qc::TVy_KFManager*> kfScope(qc::KFManager(), &kf);
    qc::Tqo_Role role;
    SetUpRole(role);
    qc::ScopedGlobal<qc::Tqo_Role*> roleScope(qc::OwnRole(), &role);
    for (auto _ : state) benchmark::DoNotOptimize(FillOnce(kf, role));
}
BENCHMARK(BM_FillLearningWindowWithRules)->Unit(benchmark::kMillisecond);

// The same fill as the first after the tables changed (loaded or written again): the
// tables' key indexes are made again within the timed fill.
void BM_FillLearningWindowAfterTablesChanged(benchmark::State& state) {
    qc::ClientContext context;
    qc::ScopedContext use(context);
    qc::TVy_KFManager source;
    FillCatalogue(source);
    qc::TVy_KFManager kf;
    qc::ScopedGlobal<qc::TVy_KFManager*> kfScope(qc::KFManager(), &kf);
    qc::Tqo_Role role;
    SetUpRole(role);
    qc::ScopedGlobal<qc::Tqo_Role*> roleScope(qc::OwnRole(), &role);
    for (auto _ : state) {
        state.PauseTiming();
        kf.Names = source.Names;
        kf.LearnRules = source.LearnRules;
        state.ResumeTiming();
        benchmark::DoNotOptimize(FillOnce(kf, role));
    }
}
BENCHMARK(BM_FillLearningWindowAfterTablesChanged)->Unit(benchmark::kMillisecond);

// The searches the fill made before the tables kept a key index: plain loops over the same
// two tables in file order. Per line: the line's name, its rule record, and the name of the
// art the rule asks for (the character lacks it on nearly every line). About 3 x 1,000
// records read per line, 6 million a fill; kept as the reference of what the index saves.
void BM_FillLearningWindowSearchesFloor(benchmark::State& state) {
    qc::TVy_KFManager kf;
    for (int32_t art = 1000; art < 3000; ++art) {
        kf.Names.push_back({art, "武功" + std::to_string(art)});
        kf.LearnRules.push_back(LearnRecord(art));
    }
    const auto nameOf = [&kf](int32_t art) -> const qc::ByteString* {
        for (const qc::KFNameRecord& r : kf.Names)
            if (r.ArtId == art) return &r.Name;
        return nullptr;
    };
    for (auto _ : state) {
        std::size_t found = 0;
        for (int32_t art = 1000; art < 3000; ++art) {
            found += nameOf(art) != nullptr ? 1 : 0;
            for (const qc::KFLearnRecord& r : kf.LearnRules) {
                if ((r.Bytes[1] | r.Bytes[2] << 8) != art) continue;
                found += nameOf((r.Bytes[24] | r.Bytes[25] << 8)) != nullptr ? 1 : 0;
                break;
            }
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FillLearningWindowSearchesFloor)->Unit(benchmark::kMillisecond);

void BM_FriendListSaveAndLoad(benchmark::State& state) {
    std::vector<qc::StopListLine> lines;
    for (int i = 0; i < 1000; ++i) lines.push_back({"好友" + std::to_string(i), std::to_string(1000 + i), i % 3 == 0 ? "“" : "__"});
    for (auto _ : state) {
        const qc::ByteString bytes = qc::FriendListBytes(lines);
        benchmark::DoNotOptimize(qc::ReadFriendRecords(bytes).size());
    }
}
BENCHMARK(BM_FriendListSaveAndLoad)->Unit(benchmark::kMillisecond);

}  // namespace
