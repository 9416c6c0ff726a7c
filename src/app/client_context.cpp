#include "app/client_context.h"

namespace qc {
namespace {
ClientContext* g_context = nullptr;

ClientContext& Fallback() {
    static ClientContext context;
    return context;
}
}  // namespace

ClientContext& Context() { return g_context ? *g_context : Fallback(); }

ScopedContext::ScopedContext(ClientContext& context) : previous_(g_context) { g_context = &context; }
ScopedContext::~ScopedContext() { g_context = previous_; }

}  // namespace qc
