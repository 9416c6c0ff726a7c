#include "support/test_client.h"

#include "base/not_built.h"
#include "root/composition_root.h"

namespace qc::test {

TestClient::TestClient(Options options)
    : context_(options.ownState ? std::make_unique<ClientContext>(ClientContext::OwnState{})
                                : std::make_unique<ClientContext>()),
      random_(options.seed),
      boxGlobal_(MessageForm(), options.messageBox ? &box_ : nullptr) {
    ResetNotBuiltLog();
    if (options.handlers) RegisterAllHandlers(*context_);
    if (options.services) InstallServices(*context_);
}

TestClient::~TestClient() {
    // What the test left in the globals goes before the previous values come back.
    context_->TearDownSingleInstances();
}

}  // namespace qc::test
