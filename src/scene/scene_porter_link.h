// What a move to another map asks of the hired porter (the advanced life skills, above the
// scene): whether one is hired, and dismissing it (its destination and run cleared). The
// life skills install theirs; until they do, no porter is hired.
#pragma once

namespace qc {

class PorterLink {
public:
    virtual ~PorterLink() = default;
    virtual bool PorterHired() {
        return false;
    }
    virtual void DismissPorter() {}
};

}  // namespace qc
