// Fuzz target: arbitrary server payloads through every read operation of the message
// reader, in an order chosen by the input, plus the packers' readers on the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/net_message.h"
#include "base/packers.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// One read chosen by `op`; every path must stay within the buffer.
void ReadOne(qc::TNetCommon_Read& r, uint8_t op) {
    char block[1024];
    switch (op % 9) {
        case 0: r.ReadByte(); break;
        case 1: r.ReadWord(); break;
        case 2:
            try {
                r.ReadInt();
            } catch (const qc::RangeError&) {
            }
            break;
        case 3: r.ReadDWord(); break;
        case 4: r.ReadInt64(); break;
        case 5: {
            const qc::ByteString s = r.ReadString();
            Check(s.size() <= 65535);
            break;
        }
        case 6: r.ReadBlock(block, 1 + op % 1024); break;
        case 7: r.ReadBlock(block, 16); break;
        case 8: {
            const bool end = r.AtEnd();
            const qc::ByteString rest = r.ReadRest();
            Check(r.AtEnd());
            Check(!end || rest.empty());
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks how many selector bytes follow; the rest is the payload.
    const size_t selectors = std::min<size_t>(data[0] % 32, size - 1);
    const std::string ops(reinterpret_cast<const char*>(data + 1), selectors);
    const std::string payload(reinterpret_cast<const char*>(data + 1 + selectors), size - 1 - selectors);

    qc::TNetCommon_Read r;
    r.SetBuffer(payload, 1);
    for (char op : ops) ReadOne(r, static_cast<uint8_t>(op));
    // Every operation alone, until the reader stops moving.
    for (uint8_t op = 0; op < 9; ++op) {
        r.SetBuffer(payload, 1);
        for (int i = 0; i < 70000 && !r.AtEnd(); ++i) {
            const int32_t before = r.Position();
            ReadOne(r, op);
            if (r.Position() == before) break;
        }
    }

    (void)qc::UnpackInt32(payload);
    (void)qc::UnpackInt16Raw(payload);
    (void)qc::UnpackInt64(payload);
    (void)qc::UnpackDouble(payload);
    (void)qc::UnpackFlaggedInt(payload);
    (void)qc::UnpackByLength(payload);
    (void)qc::UnpackInt64Exact(payload);
    for (int32_t pos = -1; pos <= static_cast<int32_t>(payload.size()) + 1 && pos < 64; ++pos) {
        try {
            qc::ReadWordAt(payload, pos);
            qc::ReadIntAtPos(payload, pos);
        } catch (const qc::RangeError&) {
        }
    }
    std::string s = payload;
    char dest[64];
    try {
        qc::TakeCommandBytes(s, dest, ops.empty() ? 0 : static_cast<uint8_t>(ops[0]) % 64);
    } catch (const qc::GameError&) {
    }
    return 0;
}

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    qc::TNetCommon_Write w;
    w.WriteByte(7);
    w.WriteWord(0x1234);
    w.WriteInt(99);
    w.WriteDWord(0xFFFFFFFFu);
    w.WriteString("abc");
    w.WriteString("");
    seeds.push_back(std::string("\x06\x00\x01\x02\x03\x05\x08", 7) + w.GetBuffer());
    seeds.push_back(std::string("\x03\x05\x06\x07\x05\x00" "abcde", 11));
    seeds.push_back(std::string("\x00\xFF\xFF\xFF\xFF", 5));
}
