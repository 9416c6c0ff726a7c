// The housing module: the house and plot messages, the work zone and its messages, the
// scene's housing link, the presses on plot maps and the layout grids that walking on
// house maps consults.
#pragma once

#include "core/client_module.h"
#include "features/housing/rud_work.h"

namespace qc {

class HousingModule final : public ClientModule {
public:
    std::string_view Name() const override { return "housing"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;

    // The work zone the work answers write.
    TRud_Work& Work() { return work_; }

private:
    TRud_Work work_;
};

}  // namespace qc
