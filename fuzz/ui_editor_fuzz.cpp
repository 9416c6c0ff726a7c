// Drives the one-line editor with arbitrary settings, text (link markers included),
// typed bytes and keys, painting after every step: no input may break the field's
// invariants or read outside its text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/vk.h"
#include "ui/qo_editor.h"

// Sets up one editor from the first byte, gives it a starting text whose length is the second
// byte, and takes each later byte as one operation. Bytes from 0xC0 up press a key and lower ones
// are typed, with a paint after either. A game error ends only that step, and the next byte goes
// to the same editor.
extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    // settings, text length, text, then operations
    seeds.push_back(std::string("\x00\x08", 2) + std::string("ab\0\x01\x00\x01\x02\x03", 8) + "\x25\x25\x08\x2E\xC1z");
    seeds.push_back(std::string("\x12\x04", 2) + "\xD6\xD0" "ab" + "\x80\x24\x85\x27\x27\xC5\xC0");
    seeds.push_back(std::string("\x04\x00", 2) + "\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB0");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const uint16_t kKeys[] = {qc::platform::VK_BACK,  qc::platform::VK_TAB,    qc::platform::VK_RETURN,
                                     qc::platform::VK_ESCAPE, qc::platform::VK_PRIOR, qc::platform::VK_NEXT,
                                     qc::platform::VK_END,   qc::platform::VK_HOME,   qc::platform::VK_LEFT,
                                     qc::platform::VK_RIGHT, qc::platform::VK_INSERT, qc::platform::VK_DELETE};
    const uint8_t settings = data[0];
    // The size check above keeps size - 2 from wrapping below zero.
    const size_t textLength = std::min<size_t>(data[1], size - 2);
    qc::Tqo_Editor e(nullptr);
    e.SetAlignment((settings & 1) != 0 ? 2 : 0);
    e.SetNumeric((settings & 2) != 0 ? 1 : 0);
    e.SetFontSize(static_cast<uint8_t>((settings >> 2) & 3));
    // The top three bits give the limit: 0xF0 sets 7 * 3 = 21, while 0x12 sets 0 despite its flag.
    e.SetMaxLength((settings & 0x10) != 0 ? (settings >> 5) * 3 : 0);
    if ((settings & 2) != 0) {
        // The minimum cannot pass the maximum: 0xC2 gives 3 and 194.
        e.MinValue = settings >> 6;
        e.MaxValue = settings;
    }
    e.SetBounds(3, 4, 40 + (settings & 0x3F) * 3, 20);
    e.Caption = std::string((settings >> 6) & 3, 'p');
    e.UpdateLayout();
    e.Focused = true;
    try {
        e.SetText(std::string(reinterpret_cast<const char*>(data + 2), textLength));
    } catch (const qc::GameError&) {
    }
    for (size_t i = 2 + textLength; i < size; ++i) {
        const uint8_t op = data[i];
        try {
            if (op >= 0xC0) {
                // The twelve keys repeat, so 0xC0 and 0xCC both press Backspace.
                uint16_t key = kKeys[(op - 0xC0) % (sizeof kKeys / sizeof kKeys[0])];
                e.KeyDown(key, 0);
            } else {
                e.InputChar(op);
            }
            e.Paint();
        } catch (const qc::GameError&) {
        }
        // Stands outside the try, so the field must also be consistent after an operation that
        // threw.
        if (e.RawLength != static_cast<int32_t>(e.Text.size())) std::abort();
        if (e.LinkCount > qc::Tqo_Editor::kMaxLinks) std::abort();
    }
    return 0;
}
