#include "core/debug_account.h"

#include <algorithm>
#include <array>

#include "core/client_context.h"
#include "base/single_state.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct AppDebugAccountInstances {
    uint8_t DebugDisplayFlag = 0;
};

uint8_t& DebugDisplayFlag() { return Instance<AppDebugAccountInstances>().DebugDisplayFlag; }

namespace {

// The developer characters: a fixed table of the client, its values this client's own.
constexpr std::array<int32_t, 4> kDebugCharacterIds{1, 2, 3, 4};

}  // namespace

bool IsDebugAccount(int32_t characterId) {
    if (DebugDisplayFlag() == 0) return false;
    const int32_t id = characterId == 0 ? Context().OwnCharacter().OwnId() : characterId;
    return std::find(kDebugCharacterIds.begin(), kDebugCharacterIds.end(), id) != kDebugCharacterIds.end();
}

}  // namespace qc
