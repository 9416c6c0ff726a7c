// Automatic use of the training pills in the training caves: the next pill is taken from
// the shortcut bar when the last one's effect has run out.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_Role;

// Takes training pill 1 (「练功丹」 28203) or 2 (「内力练功丹」 28204) from the quick slots,
// turning the bar's pages once around to find it; when no page holds it, its automatic
// use stops with a note. `nowDays`: the date and time the pill's timer starts at.
void AutoUseTrainingPill(Tqo_Role& role, int32_t pill, double nowDays);

}  // namespace qc
