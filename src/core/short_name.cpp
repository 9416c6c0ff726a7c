/*
 * Cuts names to a byte limit picked at each call from one stored flag, so a change of variant
 * affects later cuts only.
 */
#include "core/short_name.h"

#include "base/gbk_cut.h"
#include "base/single_state.h"

namespace qc {
namespace {

struct CoreShortNameInstances {
    bool Shorter = false;
};

}  // namespace

// Three double-byte characters fit whole in 6 bytes; with the limit at 5, two remain, 4 bytes
// long.
ByteString ShortenName(const ByteString& name) { return CutGbk(name, Instance<CoreShortNameInstances>().Shorter ? 5 : 6); }

void SetShortNameVariants(bool first, bool second) { Instance<CoreShortNameInstances>().Shorter = first || second; }

}  // namespace qc
