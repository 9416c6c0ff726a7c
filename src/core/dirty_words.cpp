#include "core/dirty_words.h"

#include "base/single_state.h"
#include "engine/util/word_filter.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct CoreDirtyWordsInstances {
    int32_t ServerKind = 0;
};

int32_t& ServerKind() { return Instance<CoreDirtyWordsInstances>().ServerKind; }

bool ContainsDirtyWord(std::string_view text) {
    const int32_t kind = ServerKind();
    if (kind == 3 || kind == 4) return false;
    return DirtyWord() != nullptr && DirtyWord()->ContainsWord(text);
}

}  // namespace qc
