// How the layers below the windows have the martial-arts window rebuild its kind lists
// (the server confirmed an art slot, a battle starts): through the link the windows
// module installs; until then the rebuild logs `not built`.
#pragma once

#include "base/not_built.h"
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
    if (SkillListRefresher() != nullptr) SkillListRefresher()->RefreshSkillList();
    else LogNotBuilt("windows", "Tqo_WugonForm.RefreshSkillList");
}

}  // namespace qc
