// A client context with every subsystem's message handlers registered, installed as the
// context in use (Context()) for as long as it lives.
#pragma once

#include "app/client_context.h"
#include "root/composition_root.h"

namespace qc::test {

class HandlerContext {
public:
    HandlerContext() { RegisterAllHandlers(context_); }
    HandlerContext(const HandlerContext&) = delete;
    HandlerContext& operator=(const HandlerContext&) = delete;

    ClientContext& Get() { return context_; }
    MessageRegistry& Messages() { return context_.Messages(); }

private:
    ClientContext context_;
    ScopedContext scope_{context_};
};

}  // namespace qc::test
