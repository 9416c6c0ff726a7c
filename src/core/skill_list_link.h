// How the layers below the windows have the martial-arts window rebuild its kind lists
// (the server confirmed an art slot, a battle starts): through the link the windows
// module installs; until then nothing is rebuilt.
#pragma once

#include "base/single_state.h"

namespace qc {

class SkillListLink {
public:
    virtual ~SkillListLink() = default;
    virtual void RefreshSkillList() = 0;
};

struct CoreSkillListLinkInstances {
    SkillListLink* Link = nullptr;
};

// The installed link of the context in use (not owned), null before the windows install.
inline SkillListLink*& SkillListRefresher() { return Instance<CoreSkillListLinkInstances>().Link; }

inline void RefreshSkillList() {
    // The windows install it with the client; without them (a lower layer's test) there is
    // no list to rebuild.
    if (SkillListRefresher() != nullptr) SkillListRefresher()->RefreshSkillList();
}

}  // namespace qc
