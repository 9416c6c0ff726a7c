// Random tiles through the mahjong rules: the offers of every mode, the kong candidates
// and the win test with its pattern evaluation. No crash; a win is worth at least one tai.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "games/board/mj_rules.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    seeds.push_back(std::string("\x0e\x00\x00\x01\x01\x01\x02\x03\x04\x05\x06\x07\x08\x09\x09\x09\x05", 17));
    seeds.push_back(std::string("\x0d\x09\x01\x01\x09\x0b\x13\x15\x1d\x1f\x20\x21\x22\x23\x24\x25", 16));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    qc::MjHandState s;
    const size_t handCount = data[0] % 18;
    s.drawn = data[1] % 2 ? static_cast<uint8_t>(data[2] % 56) : 0;
    const uint8_t flags = data[2];
    size_t i = 3;
    for (; i < size && s.hand.size() < handCount; ++i) s.hand.push_back(static_cast<uint8_t>(data[i] % 56));
    std::sort(s.hand.begin(), s.hand.end());
    for (; i + 1 < size && s.melds.size() < 4; i += 2)
        s.melds.push_back({static_cast<uint8_t>(data[i] % 6), static_cast<uint8_t>(data[i + 1] % 40)});
    for (; i < size && s.exposed.size() < 20; ++i) s.exposed.push_back(static_cast<uint8_t>(data[i] % 56));
    s.evaluatingDiscard = flags & 1;
    s.discardUnderEvaluation = data[1] % 40;
    s.dealer = flags & 2;
    s.ownTurn = s.turnPlayerIsOwn = flags & 4;
    s.prevailingWind = (flags >> 3) % 5;
    if (flags & 0x80) s.pile[3] = {data[1] % 10, (data[1] / 10) % 4};
    for (int mode = 1; mode <= 3; ++mode) qc::ComputeOffers(s, mode);
    (void)qc::FindConcealedKongs(s);
    const qc::MjWinTest w = qc::CheckWin(s);
    if (w == qc::MjWinTest::Win && (s.winTai == 0 || s.patterns.empty())) __builtin_trap();
    return 0;
}
