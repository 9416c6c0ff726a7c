// Code 191, sub-codes 61-103 beside the child records the world reads itself (65, 68,
// 82, 83, 101): births and pregnancy, the child windows, the own child's carried and worn
// items, the state and work of children on the map, and the child settings.
#pragma once

#include <cstdint>

namespace qc {

class MessageRegistry;

void RegisterChildNewsHandlers(MessageRegistry& m);

// The own character's pregnancy dates (days since 30 December 1899, the time of day as the
// fraction; 0 none): from when a new pregnancy is possible, and the current one.
struct PregnancyDates {
    double NextPossible = 0;
    double Current = 0;
};
PregnancyDates& OwnPregnancy();

}  // namespace qc
