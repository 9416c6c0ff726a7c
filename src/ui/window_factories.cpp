/*
 * Keeps the window makers in a vector whose names Add holds non-empty and unique, so that Make and
 * Has can rely on the first match Find returns.
 */
#include "ui/window_factories.h"

#include <utility>

#include "base/errors.h"

namespace qc {

void WindowFactories::Add(std::string name, Factory make) {
    if (make == nullptr || name.empty()) throw GameError("window factory without a name or a maker: " + name);
    if (Find(name) != nullptr) throw GameError("window factory registered twice: " + name);
    entries_.push_back(Entry{std::move(name), make});
}

Tqo_GrBasic* WindowFactories::Make(std::string_view name) const {
    const Entry* e = Find(name);
    return e != nullptr ? e->make() : nullptr;
}

bool WindowFactories::Has(std::string_view name) const { return Find(name) != nullptr; }

// The pointer refers into entries_, so a later Add, which may move the entries, can invalidate it.
const WindowFactories::Entry* WindowFactories::Find(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace qc
