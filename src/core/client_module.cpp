/*
 * Keeps modules in adding order beside a table from class key to module.
 */
#include "core/client_module.h"

#include <string>

#include "base/errors.h"

namespace qc {

ClientModule::~ClientModule() = default;

void ClientModule::RegisterMessages(MessageRegistry&) {}

void ClientModule::Install(ClientContext&) {}

// Popped one by one, since a vector does not promise the order in which it destroys its elements.
ModuleSet::~ModuleSet() {
    while (!owned_.empty()) owned_.pop_back();
}

void ModuleSet::Index(std::size_t key, std::unique_ptr<ClientModule> module) {
    if (key < byKey_.size() && byKey_[key] != nullptr)
        throw GameError("module added twice: " + std::string(module->Name()));
    // Keys are process-wide, so gaps stay null: key 3 in an empty set makes four entries.
    if (key >= byKey_.size()) byKey_.resize(key + 1, nullptr);
    byKey_[key] = module.get();
    owned_.push_back(std::move(module));
}

namespace module_detail {
std::size_t NextModuleKey() {
    static std::size_t next = 0;
    return next++;
}
}  // namespace module_detail

}  // namespace qc
