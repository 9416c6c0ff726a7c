// The server messages about the characters in view that change what they wear, show or
// do (23, 24, 19, 134, 135, 167, 130) and about the player directory (96, 150, 21).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterWorldViewHandlers(MessageRegistry& registry);

}  // namespace qc
