// The shared list builder: a kind byte and a payload become a filled and shown list
// pop-up (TMav_Form). It fills and shows only; each kind installs the pop-up's choose
// procedure. A payload that ends inside a field stops the build (range error) before the
// pop-up is shown.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

void BuildListPopup(uint8_t kind, const ByteString& payload);

// Kind 44's prize board: "s" (sub-code 115) and 18 records of kind byte 1, prize item id
// and count byte 1; numbers 1 to 10 once each and eight random ones, then ten random swaps.
ByteString BuildPrizeBoard();

// The server list of "server.ini" (at most 100 entries of name and key): the name is the
// line up to the first "*", the key the text between the first and the second "*" (or
// the rest of the line). False, with a note, when the file cannot be read.
struct ServerListEntry {
    ByteString Name;
    ByteString Key;
};
bool LoadServerList(std::vector<ServerListEntry>& entries);

// The address of the server the client is connected to (the current entry of the server
// list); empty while not connected.
ByteString CurrentServerKey();

}  // namespace qc
