// The core's module: the chat unit's messages, the data files' checksums, and the table
// of every window class of the client (each module adds its own from its Install).
#pragma once

#include "core/client_module.h"
#include "ui/window_factories.h"

namespace qc {

class CoreModule final : public ClientModule {
public:
    std::string_view Name() const override { return "core"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;

    // Every window class of the client by name. The core module is the lowest module, so
    // every other module reaches it; it is added first and freed last.
    WindowFactories& WindowClasses() { return windowClasses_; }

private:
    WindowFactories windowClasses_;
};

// The window classes of the context's client (the core module's table): a module adds its
// window classes here from its Install, one line a class.
WindowFactories& WindowClasses(ClientContext& context);

}  // namespace qc
