#include "core/dirty_words.h"

#include "base/single_state.h"
#include "engine/texts/code_tables.h"
#include "engine/util/word_filter.h"

namespace qc {

// The single instances of this unit, owned by the state store of the context in use.
struct CoreDirtyWordsInstances {
    int32_t ServerKind = 0;
    int32_t GameServerNumber = 0;
};

int32_t& ServerKind() { return Instance<CoreDirtyWordsInstances>().ServerKind; }
int32_t& GameServerNumber() { return Instance<CoreDirtyWordsInstances>().GameServerNumber; }

bool ContainsDirtyWord(std::string_view text) {
    const uint8_t group = ServerGroupOfId(GameServerNumber());
    if (group == 3 || group == 4) return false;
    return DirtyWord() != nullptr && DirtyWord()->ContainsWord(text);
}

}  // namespace qc
