/*
 * Tracks the current context through one global pointer that ScopedContext swaps and restores, so
 * scopes must end in reverse order, with a static instance, built on first use, when none is set.
 */
#include "app/client_context.h"

namespace qc {
namespace {
ClientContext* g_context = nullptr;

ClientContext& Fallback() {
    static ClientContext context;
    return context;
}
}  // namespace

ClientContext::~ClientContext() {
    TearDownSingleInstances();
    if (netWorld_ && &NetWorldView() == netWorld_.get()) SetNetWorld(nullptr);
}

void ClientContext::InstallNetWorld(std::unique_ptr<NetWorld> world) {
    if (netWorld_ && &NetWorldView() == netWorld_.get()) SetNetWorld(nullptr);
    netWorld_ = std::move(world);
    if (netWorld_) SetNetWorld(netWorld_.get());
}

void ClientContext::TearDownSingleInstances() {
    while (!teardown_.empty()) {
        // Moved out and popped before it runs, so a step may add further steps.
        auto step = std::move(teardown_.back());
        teardown_.pop_back();
        step();
    }
}

ClientContext& Context() { return g_context ? *g_context : Fallback(); }

ScopedContext::ScopedContext(ClientContext& context) : previous_(g_context) { g_context = &context; }
ScopedContext::~ScopedContext() { g_context = previous_; }

}  // namespace qc
