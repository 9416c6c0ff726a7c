// Code 185's own sub-codes: the poison-resistance state of the character sheet (45), the
// list pop-up of the cart and trainee lists (46) and the result of expelling a trainee
// (47). Sub-codes from 49 on carry nothing for this client.
#pragma once

#include "base/bytestring.h"

namespace qc {

class MessageRegistry;

void RegisterPoisonExpelHandlers(MessageRegistry& m);

// The two poison-resistance texts the character sheet shows: the general one and the one
// against poisoned items (empty while the resistance is not active).
struct PoisonResistanceTexts {
    ByteString General;
    ByteString Item;
};
PoisonResistanceTexts& PoisonResistance();

}  // namespace qc
