// The children's messages of code 191 whose whole effect is on the child tables.
#pragma once

namespace qc {
class MessageRegistry;
void RegisterChildHandlers(MessageRegistry& m);
}  // namespace qc
