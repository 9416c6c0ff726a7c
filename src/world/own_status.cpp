/*
 * Keeps one instance of the own character's status values, handed out by reference for reading and
 * writing.
 */
#include "world/own_status.h"

#include "base/single_state.h"

namespace qc {
namespace {

struct WorldOwnStatusInstances {
    OwnStatusValues Values;
};

}  // namespace

OwnStatusValues& OwnStatus() { return Instance<WorldOwnStatusInstances>().Values; }

}  // namespace qc
