// Fuzz target: the recipe table and the craft result. The input's first byte chooses:
// even, the rest is a recipe file, loaded and then listed for a few keys; odd, the rest
// is a run of craft and work results (length byte, payload)
// dispatched as code 189 sub-codes 19 and 6 against an own character with skill slots.
// No crash, no hang, no write past a table.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/client_context.h"
#include "base/diag.h"
#include "base/globals.h"
#include "features/skills/recipe_rules.h"
#include "features/skills/rud_compos.h"
#include "features/skills/skills_handlers.h"
#include "features/skills/zil_highlevelskill.h"
#include "net/msg_registry.h"
#include "world/qo_role.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& out) {
    std::string recipe(qc::kRecipeRecordSize * 2, '\0');
    recipe[0] = '\x35';  // 34101
    recipe[1] = '\x85';
    recipe[2] = '\x28';  // 44008 x 2
    recipe[3] = '\xac';
    recipe[4] = '\x02';
    out.push_back(std::string(1, '\0') + recipe);
    out.push_back(std::string("\x01\x05\x13\x35\x85\x00\x00\x01", 8) +
                  std::string("\x0c\x13\x4e\xef\x00\x00\x00\x01\x08\x17\x46\x00\x00", 13) +
                  std::string("\x0b\x06\x28\xac\x02\x01\x01\x0b\x2c\x01\x00\x00", 12));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qc::ScopedLogSink quiet([](qc::LogLevel, std::string_view) {});
    if (size == 0) return 0;
    qc::ClientContext context;
    qc::ScopedContext scope(context);
    if ((data[0] & 1) == 0) {
        qc::TRud_ComPos table;
        table.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
        struct SkilledWorld : qc::RecipeListWorld {
            bool HasSkillAtLevel(int32_t, int32_t, int32_t) const override { return true; }
            int32_t AdvancedSkillLevel(int32_t, int32_t) const override { return 100; }
            bool IsRestricted(uint16_t) const override { return false; }
        } world;
        world.mapId = 9603;
        world.holyBeasts.fill({1, 200});
        for (const uint16_t key : {45224, 101, 12, 96, 41037, 61262, 45011, 41001})
            if (qc::BuildRecipeList(table, key, world).products.size() > qc::RecipeList::kPlaces) __builtin_trap();
        return 0;
    }
    qc::RegisterSkillsHandlers(context.Messages());
    qc::Tqo_Role role;
    role.AdvancedSkills[0] = {8, 1, 20, 0};
    role.AdvancedSkills[1] = {1, 1, 20, 0};
    qc::ScopedGlobal<qc::Tqo_Role*> roleGlobal{qc::OwnRole(), &role};
    qc::ScopedGlobal<qc::Tzil_HighLevelSkill*> skill{qc::HighLevelSkill(), nullptr};
    qc::ScopedGlobal<uint8_t> practice{qc::PracticeCraftPending(), uint8_t{1}};
    size_t pos = 1;
    while (pos < size) {
        const size_t n = std::min<size_t>(data[pos], size - pos - 1);
        const std::string payload(reinterpret_cast<const char*>(data) + pos + 1, n);
        pos += 1 + n;
        std::string record = payload;
        if (!record.empty()) record[0] = (record[0] & 1) ? 19 : 6;
        context.Messages().Dispatch(context, 189, record);
    }
    delete qc::HighLevelSkill();
    qc::HighLevelSkill() = nullptr;
    return 0;
}
