// The NPC services' fixed requests: a code, a sub-code, an option byte and what the
// service adds. The scene's services name them after their code and sub-code:
// SceneNpcAction<n> is 49/n and its letters a-d the option bytes 1-4 (12a-12d, 174c),
// WarSceneRequest<n><x> is 209/n with the letter's option byte, HouseRequest<n> 158/n,
// SceneMiscRequest<n> 152/n, PetRequest<n> 151/n, HorseRequest<n> 159/n.
#pragma once

#include <cstdint>
#include <string_view>

namespace qc {

class Tqo_MsgSender;

// Code, then the sub-code when it is not negative, the option byte when it is not
// negative, then the payload.
void SendServiceRequest(Tqo_MsgSender& s, int64_t code, int64_t subCode, int64_t option, std::string_view payload);

}  // namespace qc
