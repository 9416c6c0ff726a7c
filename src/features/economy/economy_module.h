// The economy's module: trade, stalls, shops, mail and the service results; the scene's
// NPC shop link.
#pragma once

#include <memory>

#include "core/client_module.h"
#include "features/economy/job_handles.h"
#include "features/economy/rud_mail.h"
#include "features/economy/vy_bankhandle.h"
#include "features/economy/vy_sellshandle.h"

namespace qc {

class EconomyModule final : public ClientModule {
public:
    std::string_view Name() const override { return "economy"; }
    void RegisterMessages(MessageRegistry& messages) override;
    void Install(ClientContext& context) override;

    // The mail states and the mail button's values about them.
    MailBox& Mail() { return mail_; }
    // The money-house and the auction house as the server's answers leave them.
    BankState& Bank() { return bank_; }
    AuctionState& Auction() { return auction_; }
    // The pending escort and post-office jobs (null while none is held).
    std::unique_ptr<TVy_BodyGaurdHandle> EscortJob;
    std::unique_ptr<TVy_PostOfficeHandle> PostOfficeJob;

private:
    MailBox mail_;
    BankState bank_;
    AuctionState auction_;
};

}  // namespace qc
