// Where the tests find the source tree (the peer's scripts, golden pictures, shared
// settings) and the client program that the end-to-end tests run.
#pragma once

#include <filesystem>

namespace qc::test {

// The checkout's top folder.
std::filesystem::path SourceDir();

// The client program, from the environment (QCLIENT_BINARY, which ctest sets for the
// end-to-end program). Throws with a message naming the variable when it is not set or
// names no file, so a test run by hand fails plainly.
std::filesystem::path ClientBinary();

}  // namespace qc::test
