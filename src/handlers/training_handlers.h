// The server's results of studying and practising martial arts, of using a skill, of
// intimidating and of tools, and the own character's maximum values (codes 99, 104, 106,
// 111, 112, 127, 128, 143).
#pragma once

namespace qc {

class MessageRegistry;

void RegisterTrainingHandlers(MessageRegistry& m);

}  // namespace qc
