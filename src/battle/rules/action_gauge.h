// The action gauges of the side-2 fighters: each fills with the time its fighter's timer
// shows over its speed and the delay its states add; a full gauge (43) lets it act. The
// local fighter's gauge is FillLocalActionGauge's (fight_command.h).
#pragma once

#include <cstdint>

namespace qc {

class TJq_Fight;

// One tick of gauge filling for every present side-2 fighter (nothing while the link is
// down or a story text shows).
void FillSide2ActionGauges(TJq_Fight& f, bool online, bool storyShowing);
// The delay in ms a side-2 fighter's states add to each gauge point; a bound unit (kind
// 38179, not hidden) takes the states of the side-1 fighter it is bound to.
int32_t Side2GaugeDelay(TJq_Fight& f, int32_t index);

}  // namespace qc
