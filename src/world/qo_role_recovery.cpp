// The own character's natural recovery, one tick each time the server paces it: the
// needs fall, the pools regenerate unless the character is hungry, thirsty or under a
// blocking condition, conditions drain qi and the stun wears down. The server sends the
// true values later; the tick keeps the gauges moving between them.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "world/own_status.h"
#include "world/qo_role.h"

namespace qc {

namespace {

uint8_t FallBy4(uint8_t v) { return v < 4 ? 0 : static_cast<uint8_t>(v - 4); }

bool BlocksRecovery(int slot) {
    return slot == 2 || slot == 3 || slot == 5 || slot == 8 || slot == 9 || (slot >= 11 && slot <= 27);
}

// The regeneration of a pool of maximum `max`: 30% of the maximum (with the sect bonus),
// halved by condition 7; the product is taken in floating point and truncated.
int64_t Regeneration(int64_t max, double f, int64_t divisor) {
    const auto product = static_cast<int64_t>(std::trunc(3.0 * static_cast<double>(max) * f));
    return product / (10 * divisor);
}

}  // namespace

void Tqo_Role::ApplyRecoveryTick() {
    // The server's free-drink mark holds the drink value full.
    const bool keepDrinkFull = OwnStatus().ChatDrinkFree != 0;
    if (keepDrinkFull) Attr54 = 100;
    bool allowed = Attr52 > 0 && Attr54 > 0;
    const bool accompanied = avatar_ && avatar_->HasMasterFollower();
    if (Attr43 > 100 && !accompanied) {
        if (HoldFood != 1) Attr52 = FallBy4(Attr52);
        if (HoldDrink != 1) Attr54 = FallBy4(Attr54);
    }
    if (keepDrinkFull) Attr54 = 100;
    if (KeepNeedsFull) Attr52 = Attr54 = 100;
    Attr51 = 0;

    for (int s = 0; s < kStatusSlots; ++s)
        if (StatusSlots[static_cast<size_t>(s)] != 0 && BlocksRecovery(s)) allowed = false;
    const int64_t d = StatusSlots[7] != 0 ? 2 : 1;
    const uint16_t sect = GetFactionId();
    auto bonus = [&](uint16_t bonusSect) {
        return Attr73 >= 10 && sect == bonusSect ? 1.0 + (Attr73 / 10) / 100.0 : 1.0;
    };
    auto regenerate = [&](auto& pool, int64_t max, uint16_t bonusSect) {
        const int64_t now = pool;
        if (now >= max) return;
        pool = static_cast<std::remove_reference_t<decltype(pool)>>(
            now + std::min(max - now, Regeneration(max, bonus(bonusSect), d)));
    };
    if (allowed) {
        regenerate(Jing, JingMax, 26);
        regenerate(Qi, QiMax, 12);
        regenerate(Shen, ShenMax, 26);
        if (StatusSlots[4] == 0 && StatusSlots[9] == 0 && Neili < NeiliMax) {
            const int64_t g = std::max<int64_t>(1, Regeneration(NeiliMax, bonus(23), 1));
            Neili = static_cast<int32_t>(Neili + std::min<int64_t>(int64_t{NeiliMax} - Neili, g));
        }
    }

    // Condition damage: each step lowers qi, never below 0.
    auto lose = [this](int64_t amount) {
        const int64_t r = int64_t{Qi} - amount;
        Qi = static_cast<int32_t>(std::clamp<int64_t>(r, 0, INT32_MAX));
    };
    if (StatusSlots[2] != 0) lose(QiMax / 10);
    if (StatusSlots[5] != 0) lose(-int64_t{StatusSlots[5]});
    for (int s = 11; s <= 27; ++s)
        if (s != 13 && s != 14 && s != 17 && s != 19) lose(StatusSlots[static_cast<size_t>(s)]);
    if (StatusSlots[8] != 0) lose(QiMax / 10);
    if (StatusSlots[14] != 0) {
        const int64_t divisor = Skills[8].Level / 10 + 1 + Attr36 / 8;
        lose(std::max<int64_t>(1, (int64_t{StatusSlots[14]} * -int64_t{StatusSlots[13]}) / divisor));
    }
    if (StatusSlots[9] != 0) StatusSlots[9] = static_cast<int16_t>(StatusSlots[9] < 20 ? 0 : StatusSlots[9] - 20);
    UpdateAvatarStatusFlags();
}

}  // namespace qc
