#include "handlers/qo_rankunion.h"

namespace qc {

Tqo_RankUnion* RankUnion = nullptr;

}  // namespace qc
