// The growth module: item effects, notices and the list builder's messages; the list
// builder by kind for the items that fill the shared list.
#pragma once

#include "core/client_module.h"

namespace qc {

class GrowthModule final : public ClientModule {
public:
    std::string_view Name() const override { return "growth"; }
    void RegisterMessages(MessageRegistry& messages) override;
    // Installs the list builder by kind for the item uses that fill the shared list (the
    // link lives in the state store beside the pointer to it, so both go together).
    void Install(ClientContext& context) override;
};

}  // namespace qc
