// The two-letter account prefixes of an introducer's account: the one a client variant
// puts into the introducer prompt, and the check that an account starts with one the game
// accepts. The five prefixes are an installation's own (config/keys.ini).
#pragma once

#include <array>

#include "base/bytestring.h"

namespace qc {

// The prefix of the client variant: flags 3, 4, 1 and 2 (index 2, 3, 0, 1) in this order,
// the first that is set picks its prefix; none set picks the fifth.
ByteString IntroducerAccountPrefix(const std::array<bool, 4>& variantFlags);
// Whether the first two bytes of `account`, in upper case, are one of the five prefixes.
bool HasIntroducerAccountPrefix(const ByteString& account);
// The referral prompt's answer without its leading two-letter player-id prefix, when it
// starts with one of the seven (compared without regard to case); else unchanged.
ByteString WithoutReferralPrefix(const ByteString& answer);

}  // namespace qc
