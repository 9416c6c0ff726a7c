// ClientModule: one subsystem of the client as the composition root sees it. Each
// subsystem folder has one module (`<name>_module.h`); the composition root adds them
// to the context in layer order and installs them in that order. A module registers
// the server messages its subsystem owns, installs the services, links and input it
// offers, and owns what it creates; code reaches a module's managers through
// `ClientContext::Module<M>()`.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace qc {

class ClientContext;
class MessageRegistry;

class ClientModule {
public:
    virtual ~ClientModule();
    // The subsystem's short name ("world", "sea" ...), for logs and tests.
    virtual std::string_view Name() const = 0;
    // Registers the server messages (codes and parts) the subsystem owns. Every module
    // registers before any installs, so that a module that takes only what the others
    // left free (the mall) sees all of their parts.
    virtual void RegisterMessages(MessageRegistry& messages);
    // Installs the subsystem's services, scene links and input into the context.
    virtual void Install(ClientContext& context);
};

namespace module_detail {
std::size_t NextModuleKey();
}  // namespace module_detail

// A small dense number per module class, given on first use: the context's typed lookup
// is an index, not a search by name.
template <class M>
std::size_t ModuleKey() {
    static const std::size_t key = module_detail::NextModuleKey();
    return key;
}

// The modules a context owns, in the order they were added, with the typed index.
// They are freed in reverse order (a later module may use an earlier one's managers).
class ModuleSet {
public:
    ModuleSet() = default;
    ~ModuleSet();
    ModuleSet(const ModuleSet&) = delete;
    ModuleSet& operator=(const ModuleSet&) = delete;

    // Takes `module` as the one module of class M; a second one is a start-up error.
    template <class M>
    M& Add(std::unique_ptr<M> module) {
        M& added = *module;
        Index(ModuleKey<M>(), std::move(module));
        return added;
    }
    template <class M>
    M* Find() const {
        const std::size_t key = ModuleKey<M>();
        return key < byKey_.size() ? static_cast<M*>(byKey_[key]) : nullptr;
    }
    const std::vector<std::unique_ptr<ClientModule>>& All() const { return owned_; }

private:
    void Index(std::size_t key, std::unique_ptr<ClientModule> module);

    std::vector<std::unique_ptr<ClientModule>> owned_;
    std::vector<ClientModule*> byKey_;
};

}  // namespace qc
