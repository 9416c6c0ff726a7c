// The reports of what an art hit (216 after the move animation, 223 at the end of the
// action phases) and the art attack of a side-2 fighter this client drives (215 with
// selector 1). Both leave through SendFightCommand, which hands them here.
//
// A hit report lists the fighters in the art's range that it may hit: every id XOR-ed
// with the battle's 32-bit id mask, the count with the byte mask.
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;
class Tqo_MsgSender;

// Builds and sends hit report `code` (216 or 223) of the local fighter (selector 0) or of
// side-2 fighter `index` (selector 1). Nothing in fight kinds 15 and 19, after a refused
// local art, for a 216 too soon after the art started, or for a side-2 art that hit nobody.
void SendHitReport(TJq_Fight& f, Tqo_MsgSender& out, uint8_t code, uint8_t selector, int32_t index);

// The art attack (215) of side-2 fighter `index` (fight kinds other than 15). A bound
// unit (kind 38179) speaks with its owner's id and masks its area cell.
void SendSide2ArtAttack(TJq_Fight& f, Tqo_MsgSender& out, int32_t index);

// Whether the local fighter shows a ranged weapon of the own character (own id below
// 100,000,000, its status clock attached).
bool LocalHasOwnRangedWeapon(const TJq_Fight& f);

}  // namespace qc
