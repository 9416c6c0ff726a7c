/*
 * Derives masks and proof values from a settings constant, the own id and a per-call number, in
 * unsigned arithmetic that wraps around.
 */
#include "net/fight_masks.h"

#include <cmath>
#include <string>

#include "base/errors.h"
#include "engine/util/keys.h"

namespace qc {

uint8_t FightMask8(std::string_view field, int32_t ownId, int32_t randomOffset) {
    const int64_t key = Keys().Int(std::string("battle_mask_") + std::string(field));
    const uint32_t mix = static_cast<uint32_t>(ownId) + static_cast<uint32_t>(randomOffset);
    // Only the low bytes matter: own id 1 with offset 255 sums to 256, whose low byte 0 leaves the
    // constant's low byte as the mask.
    return static_cast<uint8_t>((static_cast<uint64_t>(key) ^ mix) & 0xFF);
}

uint32_t FightMask32(std::string_view field, int32_t ownId, int32_t randomOffset) {
    const int64_t key = Keys().Int(std::string("battle_mask_") + std::string(field));
    const uint32_t mix = static_cast<uint32_t>(ownId) + static_cast<uint32_t>(randomOffset);
    return static_cast<uint32_t>(static_cast<uint64_t>(key)) ^ mix;
}

uint8_t FightProofValue(int which, double reportValue, int32_t ownId, uint32_t cellSum) {
    if (which != 1 && which != 2) throw RangeError("proof value " + std::to_string(which));
    const int64_t key = Keys().Int(which == 1 ? "battle_proof_key1" : "battle_proof_key2");
    // A report value outside the 32-bit range (never set so by the deployment) counts as 0.
    const double t = std::trunc(reportValue);
    // The range test must precede the cast, which is undefined for a double that does not fit;
    // -1.5 becomes -1 and enters the sum as 4294967295.
    const uint32_t base = std::isfinite(t) && std::fabs(t) < 2147483648.0 ? static_cast<uint32_t>(static_cast<int32_t>(t)) : 0;
    const uint32_t sum = base + static_cast<uint32_t>(ownId) + cellSum + static_cast<uint32_t>(key);
    return static_cast<uint8_t>(sum % 128);
}

}  // namespace qc
