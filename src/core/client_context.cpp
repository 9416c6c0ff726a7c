/*
 * Tracks the context in use through one global pointer, which nested scopes set and restore, and
 * frees what a context owns while its own store is active.
 */
#include "core/client_context.h"

#include <optional>

namespace qc {
namespace {
ClientContext* g_context = nullptr;

ClientContext& Fallback() {
    static ClientContext context{ClientContext::ProcessState{}};
    return context;
}
}  // namespace

ClientContext::~ClientContext() {
    // What goes may still reach other single instances: those of this context, if it was
    // ever the one in use.
    std::optional<ScopedStateStore> use;
    if (wasCurrent_) use.emplace(*state_);
    TearDownSingleInstances();
    if (netWorld_ && &NetWorldView() == netWorld_.get()) SetNetWorld(nullptr);
    if (state_ == &ownState_) ownState_.Clear();
}

void ClientContext::InstallNetWorld(std::unique_ptr<NetWorld> world) {
    // The net layer lets go of the old world before it is freed, but only if it still views this
    // one; another context's world stays.
    if (netWorld_ && &NetWorldView() == netWorld_.get()) SetNetWorld(nullptr);
    netWorld_ = std::move(world);
    if (netWorld_) SetNetWorld(netWorld_.get());
}

void ClientContext::TearDownSingleInstances() {
    while (!teardown_.empty()) {
        // The step leaves the list before it runs, so a step that adopts or tears down again
        // neither repeats nor loses one.
        auto step = std::move(teardown_.back());
        teardown_.pop_back();
        step();
    }
}

ClientContext& Context() { return g_context ? *g_context : Fallback(); }

ScopedContext::ScopedContext(ClientContext& context) : previous_(g_context), state_(*context.state_) {
    g_context = &context;
    context.wasCurrent_ = true;
}
ScopedContext::~ScopedContext() { g_context = previous_; }

}  // namespace qc
