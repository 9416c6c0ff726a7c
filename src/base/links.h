// The object through which a lower subsystem reaches operations that a higher one builds.
// The links class declares each operation as a virtual whose default answers as if the
// operation were absent, silently (a test double); the owning subsystem derives from it
// and installs its object in the slot when it starts (tests install their own for a scope).
// An operation the installed form does not build yet logs "not built" there.
#pragma once

namespace qc {

template <class Links>
class LinksSlot {
public:
    // The links in use: the installed object, else the defaults (never null).
    Links& Get() { return *inUse_; }
    // Whether an object other than the defaults is installed.
    bool Installed() const { return inUse_ != &defaults_; }
    // Installs `links` (nullptr: the defaults again); returns the object it replaced
    // (nullptr when that was the defaults).
    Links* Set(Links* links) {
        Links* old = inUse_ == &defaults_ ? nullptr : inUse_;
        inUse_ = links ? links : &defaults_;
        return old;
    }

private:
    Links defaults_;
    Links* inUse_ = &defaults_;
};

// Installs links for the length of a scope.
template <class Links>
class ScopedLinks {
public:
    ScopedLinks(LinksSlot<Links>& slot, Links& links) : slot_(slot), saved_(slot.Set(&links)) {}
    ~ScopedLinks() { slot_.Set(saved_); }
    ScopedLinks(const ScopedLinks&) = delete;
    ScopedLinks& operator=(const ScopedLinks&) = delete;

private:
    LinksSlot<Links>& slot_;
    Links* saved_;
};

}  // namespace qc
