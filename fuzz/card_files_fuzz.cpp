// Reads arbitrary bytes as the card-set file and as the bonus file: records stay within
// the file, texts within their cells.
#include <cstdint>
#include <string>
#include <vector>

#include "features/growth/card_system.h"

// The same bytes go through both parsers, and a trap fires when a result claims more records than
// the input could hold or a text longer than its cell. Card sets take 407 bytes each and bonuses
// 10, both after a 4-byte head.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    std::string sets = {0, 0, 1, 0};
    std::string record(407, '\0');
    record[0] = 1;
    record[1] = '1';
    record[6] = 4;
    record.replace(7, 4, "Card");
    record[27] = 5;
    record.replace(28, 5, "16101");
    seeds.push_back(sets + record);
    seeds.push_back(std::string{0, 0, 2, 0, 0, 0, 3, 0, 6, 20, 0, 0, 0, 0});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<qc::CardSet> sets = qc::ParseCardSets(bytes);
    // One set needs 4 + 407 = 411 bytes, so a 410-byte input yielding a set traps; an empty result
    // passes at any size.
    if (sets.size() * 407 + 4 > size && !sets.empty()) __builtin_trap();
    for (const qc::CardSet& s : sets) {
        if (s.name.size() > 20 || s.description.size() > 160) __builtin_trap();
        (void)qc::FindCardSlot(s, 16101);
    }
    const std::vector<qc::CardSetBonus> bonuses = qc::ParseCardSetBonuses(bytes);
    if (bonuses.size() * 10 + 4 > size && !bonuses.empty()) __builtin_trap();
    for (const qc::CardSetBonus& b : bonuses) (void)qc::CardBonusLine(b);
    return 0;
}
