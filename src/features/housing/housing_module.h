// The housing module: the house and plot messages, the scene's housing link, the presses
// on plot maps and the layout grids that walking on house maps consults.
#pragma once

#include "app/client_module.h"

namespace qc {

class HousingModule final : public ClientModule {
public:
    std::string_view Name() const override { return "housing"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;
};

}  // namespace qc
