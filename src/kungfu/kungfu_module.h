// The martial arts' module. The arts' catalogue and the picture cache are program
// objects that the windows service makes at start-up; the arts have no server messages
// or services of their own yet. It registers what the arts' cursor numbers do when their
// action ends.
#pragma once

#include "app/client_module.h"

namespace qc {

class KungfuModule final : public ClientModule {
public:
    std::string_view Name() const override { return "kungfu"; }
    void Install(ClientContext& context) override;
};

}  // namespace qc
