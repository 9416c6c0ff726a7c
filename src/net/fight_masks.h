// The battle commands' masks and proof values, agreed with the server: one definition
// for the client (the test peer mirrors it from the same settings).
//
// A masked byte field is XORed with FightMask8(field): the field's constant from the
// settings file ("battle_mask_<field>") XOR the low byte of (own id + random offset),
// taken as unsigned 32 bits. The proof values of the fighters report mix the report
// value, the own id and the side-2 cells with the constants "battle_proof_key1/2".
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

// The mask of one byte field ("move_to_y", "move_to_x", "result_class").
uint8_t FightMask8(std::string_view field, int32_t ownId, int32_t randomOffset);
// The mask of a 32-bit field ("hit_id"): the field's constant XOR (own id + random offset),
// all 32 bits.
uint32_t FightMask32(std::string_view field, int32_t ownId, int32_t randomOffset);

// Proof value `which` (1 or 2) of the fighters report, 0 to 127: (trunc(report value)
// + own id + cell sum + key) mod 128, all as unsigned 32-bit sums; `cellSum` is the sum
// over the present side-2 fighters of row * 256 + column.
uint8_t FightProofValue(int which, double reportValue, int32_t ownId, uint32_t cellSum);

}  // namespace qc
