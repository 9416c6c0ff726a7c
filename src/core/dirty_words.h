// The word filter test that names and chat texts pass before they go out: a text with a
// word of the filter list is refused, except on the game servers of groups 3 and 4 (the
// own character's server number by hundreds), which filter for themselves.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

bool ContainsDirtyWord(std::string_view text);
// The game-server number that the own character's record carries (0 until the first
// record arrives); the filter goes by its group.
int32_t& GameServerNumber();
// The server kind that the login reply reports (the attack command's flag); the word
// filter goes by the server group instead.
int32_t& ServerKind();

}  // namespace qc
