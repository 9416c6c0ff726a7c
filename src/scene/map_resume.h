// After an automatic re-login the map-ready message resumes the activity that the lost
// connection interrupted: the work at a work spot with its cursor, the advanced-skill
// training, the alchemy stove, the page boy, the automation and the owl.
#pragma once

#include "core/stage_session.h"

namespace qc {

// Resumes the activity of `resume` (its kind is not 0), then its follow-up bits.
void ResumeAfterRelogin(const StageSession::ResumeRecord& resume);

}  // namespace qc
