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

// Puts the client program at `target` (the client finds its data beside itself, so each
// run needs its own). A hard link where the file system allows one: a copy of the
// sanitizer build is about 90 MB, and several runs at a time filled small disks.
void PlaceClientBinary(const std::filesystem::path& target);

}  // namespace qc::test
