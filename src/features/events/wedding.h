// Code 174: booking a wedding and its gifts, invitations, the proposal, the congratulation
// with its firework show, refusal and divorce, the vow question, the names of spouse and
// partner, and the introducer's bonus.
#pragma once

#include <cstdint>

#include "base/bytestring.h"
#include "world/own_marriage.h"

namespace qc {

class MessageRegistry;


void RegisterWeddingHandlers(MessageRegistry& m);

}  // namespace qc
