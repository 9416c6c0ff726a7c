// Elements other than the one-line editor that take typed characters (the memos): the
// menu handler hands a focused one each typed byte, as it does for the editor.
#pragma once

#include <cstdint>

namespace qc {

class Tqo_TextInput {
public:
    virtual ~Tqo_TextInput() = default;
    virtual void InputChar(uint8_t b) = 0;
};

}  // namespace qc
