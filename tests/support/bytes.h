// Byte strings written as lists of byte values, for fixtures and expected messages.
#pragma once

#include <initializer_list>

#include "base/bytestring.h"

namespace qc::test {

inline ByteString B(std::initializer_list<int> bytes) {
    ByteString s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

}  // namespace qc::test
