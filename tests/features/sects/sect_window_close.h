// Closes the own sect's windows that the sect messages open (the member, feature, record
// and rule windows): each is a single instance that outlives the fixture that made it, and
// a later fixture would find it still open.
#pragma once

#include "features/sects/mav_factionrule.h"
#include "features/sects/mav_myfactionfeature.h"
#include "features/sects/mav_myfactionmember.h"
#include "features/sects/mav_myfactionrecord.h"

namespace qc::test {

inline void CloseSectWindows() {
    if (MyFactionMember()) MyFactionMember()->Close();
    if (MyFactionFeature()) MyFactionFeature()->Close();
    if (MyFactionRecord()) MyFactionRecord()->Close();
    if (FactionRuleWindow()) FactionRuleWindow()->Close();
}

}  // namespace qc::test
