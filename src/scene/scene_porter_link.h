// What a move to another map asks of the hired porter (the advanced life skills, above the
// scene): whether one is hired, and dismissing it (its destination and run cleared). The
// life skills install theirs; until they do, no porter is hired.
#pragma once

#include <cstdint>

namespace qc {

class PorterLink {
public:
    virtual ~PorterLink() = default;
    virtual bool PorterHired() {
        return false;
    }
    virtual void DismissPorter() {}
};

// The advanced life skills' work state (0 working, 1 idle, 2 planting, 3 applying a skill
// item), which a planted plot reads before it takes a hoe. The life skills install theirs;
// until they do, the state reads 0 and a change is dropped.
class AdvancedWorkLink {
public:
    virtual ~AdvancedWorkLink() = default;
    virtual int32_t WorkState() {
        return 0;
    }
    virtual void SetWorkState(int32_t) {}
    // Whether one of its tasks is under way (the advanced work's progress value is not 0):
    // an encounter area then may run its events at once.
    virtual bool TaskUnderWay() {
        return false;
    }
};

}  // namespace qc
