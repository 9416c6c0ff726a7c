// The growth module: item effects, notices and the list builder's messages.
#pragma once

#include "core/client_module.h"

namespace qc {

class GrowthModule final : public ClientModule {
public:
    std::string_view Name() const override { return "growth"; }
    void RegisterMessages(MessageRegistry& messages) override;
};

}  // namespace qc
