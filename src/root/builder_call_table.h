// A test switch, not part of the game: in a headless run with QCLIENT_CALL_TABLE=<file>,
// once the game stage is reached the client calls the message builders that the file
// lists, with the file's values, and sends what they build on the real connection; the
// test peer reads the same file, packs each message itself and reports every record
// that differs. Only main.cpp reaches it, and only when the run is headless.
//
// One call a line: the message's name, its sub-code where the message has several, then
// the values of its fields in the message's order (without sequence values, check bytes
// and fixed bytes): decimal integers, or "h:" and hex digits for texts and link blocks.
// Blank lines and lines starting with '#' are skipped.
#pragma once

#include <string>

namespace qc {

class Tqo_MsgSender;

// Calls the builders of `table` in order. False with `error` (the line and what is
// wrong) for a line it cannot call; the calls before it have been made.
bool RunBuilderCallTable(const std::string& table, Tqo_MsgSender& sender, std::string& error);

}  // namespace qc
