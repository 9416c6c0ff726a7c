// Tqo_LoginForm: the login window. This first share is what the stage controller and the
// login result use: the credentials it shows, its busy flag, its last refusal reason,
// its visibility and the retry that a refused login's box leads back to.
#pragma once

#include <cstdint>

#include "engine/util/bytestring.h"

namespace qc {

class Tqo_LoginForm {
public:
    // Puts an account and a password into the two fields.
    void SetCredentials(const ByteString& account, const ByteString& password);
    // After a refused login: empties the password field, focuses the account field and
    // clears the busy flag.
    void Retry();

    bool Visible = false;
    bool Busy = false;
    bool AccountFocused = false;
    uint8_t LastRefusalReason = 0;
    ByteString Account;
    ByteString Password;
};

extern Tqo_LoginForm* LoginForm;

}  // namespace qc
