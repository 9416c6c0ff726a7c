// The word filter test that names and chat texts pass before they go out: a text with a
// word of the filter list is refused, except on servers of kinds 3 and 4, which filter
// for themselves.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

bool ContainsDirtyWord(std::string_view text);
// The kind of the server the client plays on (0 until something reports it).
int32_t& ServerKind();

}  // namespace qc
