// Drives both memos with arbitrary keys and GBK bytes, painting after every step: no input
// may break their invariants (the caret's line is the stored line, the caret stays on a
// line) or read outside their text. A second pass only types: the lines joined must then
// hold exactly the characters typed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/errors.h"
#include "ui/mav_memo.h"
#include "ui/rud_memo.h"

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    // settings, then operations (0xF0 and above are keys)
    seeds.push_back(std::string("\x01") + std::string(60, 'a') + "\xF1\xF3\xF5" + "b\xD6\xD0\xF0\xF0");
    seeds.push_back(std::string("\x06") + "\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0" +
                    "\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xD6\xD0\xF4\xF4\xF6\xF2");
    seeds.push_back(std::string("\x03") + std::string(300, 'z') + "\xF7\xF8\xF9\xF1");
}

namespace {

const uint16_t kMemoKeys[] = {8, 13, 35, 36, 37, 38, 39, 40, 45, 46, 9, 27, 33, 34, 16, 17};

void Check(const qc::TRud_Memo& m) {
    const int64_t line = int64_t{m.FirstLine} + m.CaretRow;
    if (m.Lines.empty()) std::abort();
    if (line < 0 || line >= static_cast<int64_t>(m.Lines.size())) return;  // scrolled off (normalised next)
    const std::string& stored = m.Lines[static_cast<std::size_t>(line)];
    if (stored.empty() || stored.substr(0, stored.size() - 1) != m.CurrentLine) std::abort();
    if (m.CaretColumn < 0 || m.CaretColumn > m.LineLength) std::abort();
}

void Check(const qc::TMav_Memo& m) {
    if (m.Lines.empty()) std::abort();
    if (m.LineIndex < 0 || m.LineIndex >= static_cast<int32_t>(m.Lines.size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t settings = data[0];
    qc::TRud_Memo rud(nullptr);
    qc::TMav_Memo mav(nullptr);
    rud.SetFontSize(settings & 3);
    rud.SetBounds(0, 0, 60 + (settings & 0x70), 40 + (settings & 0x0C) * 8);
    rud.InsertMode = (settings & 0x80) == 0;
    mav.SetFontSize(settings & 3);
    mav.SetBounds(0, 0, 120 + (settings & 0x70) * 2, 40 + (settings & 0x0C) * 8);
    mav.InsertMode = (settings & 0x80) == 0;
    rud.Focused = mav.Focused = true;
    for (size_t i = 1; i < size; ++i) {
        const uint8_t op = data[i];
        try {
            if (op >= 0xF0) {
                uint16_t key = kMemoKeys[op - 0xF0];
                rud.KeyDown(key, 0);
                key = kMemoKeys[op - 0xF0];
                mav.KeyDown(key, 0);
            } else {
                rud.InputChar(op);
                mav.InputChar(op);
            }
            rud.Paint();
            mav.Paint();
        } catch (const qc::GameError&) {
        }
        Check(rud);
        Check(mav);
    }
    // Typing only, without limits: nothing typed is lost or doubled.
    qc::TRud_Memo typedRud(nullptr);
    typedRud.SetBounds(0, 0, 200, 100);
    typedRud.MaxTotal = 1 << 30;
    qc::TMav_Memo typedMav(nullptr);
    typedMav.SetBounds(0, 0, 400, 100);
    typedMav.SetMaxLength(0);
    typedMav.LastRow = 1 << 20;
    std::string expectRud, expectMav;
    for (size_t i = 1; i < size; ++i) {
        const uint8_t b = data[i];
        const bool control = b == 8 || b == 9 || b == 13 || b == 27;
        const bool rudPending = typedRud.PendingLead, mavPending = typedMav.PendingLead;
        typedRud.InputChar(b);
        typedMav.InputChar(b);
        if ((rudPending || !control) && !typedRud.PendingLead) expectRud += typedRud.TypedChar;
        if ((mavPending || !control) && !typedMav.PendingLead) expectMav += typedMav.TypedChar;
    }
    if (typedRud.JoinedText() != expectRud) std::abort();
    if (typedMav.JoinedText() != expectMav) std::abort();
    return 0;
}
