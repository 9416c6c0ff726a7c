// A planned move to another game server (the campaign server and back): the server names
// the address, the client closes its link, and the main loop connects to that address on
// the second game socket and logs in again with the own character. Keys and clicks are
// held back from the move until the new server says the move is over.
#pragma once

#include <cstdint>

#include "base/bytestring.h"

namespace qc {

struct ServerMoveState {
    int32_t Value = 0;     // the server's move value, kept for the main window
    ByteString Address;    // where to connect (at most 15 characters)
    bool Pending = false;  // the link was closed for the move; the main loop reconnects
    bool InputBlock = false;
};

ServerMoveState& ServerMove();

}  // namespace qc
