// Reads arbitrary bytes as the item exchange's recipe file: only whole records within the
// file are read, and every recipe's hints and checks hold for any values.
#include <cstdint>
#include <string>
#include <vector>

#include "features/growth/item_exchange.h"
#include "world/qo_role.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    std::string file{0, 0, 1, 0};
    std::string record(47, '\0');
    record[0] = 2;   // id
    record[2] = 1;   // tab
    record[3] = 1;   // online hours
    record[4] = 3;
    record[28] = static_cast<char>(0xF9);  // result 11001
    record[29] = 0x2A;
    record[30] = 4;
    seeds.push_back(file + record);
    seeds.push_back(std::string{0, 0, static_cast<char>(0xFF), static_cast<char>(0xFF), 1, 2, 3});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<qc::ExchangeRecipe> recipes = qc::ParseExchangeRecipes(bytes);
    if (!recipes.empty() && recipes.size() * qc::ExchangeRecipe::kSize + 4 > size) __builtin_trap();
    const qc::Tqo_Role role;
    for (const qc::ExchangeRecipe& r : recipes) {
        for (const qc::ExchangeCondition& c : r.Conditions) (void)qc::ExchangeConditionHint(c);
        (void)qc::ExchangeAffordable(role, r);
        if (qc::CheckExchange(role, r, 99) < 0) __builtin_trap();
    }
    return 0;
}
