// The link's receive path on arbitrary bytes: outer frames, the first-record rules and
// the record splitter. Errors are expected; crashes, hangs and broken lists are not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/diag.h"
#include "base/errors.h"
#include "net/qo_comm.h"
#include "net/wire.h"

namespace {

std::string Frame(const std::string& plain) {
    std::string s = plain;
    const qc::WireTables& t = qc::CurrentWireTables();
    qc::ScrambleVariant(s, 0, t.k1, t.k2, t.k3);
    return std::string{static_cast<char>(s.size() & 0xFF), static_cast<char>(s.size() >> 8)} + s;
}

}  // namespace

extern "C" void QcFuzzSeeds(std::vector<std::string>& seeds) {
    std::string shortRec = std::string("\x8E\x63\x07\x14", 4) + "abc";
    std::string longRec = std::string("\xFB\x93\x08\x01", 4) + std::string(259, 'x');
    std::string firstLong = std::string("\xFB\x93\x09\x00\x11\x22", 6) + "abc";
    seeds.push_back(std::string(1, '\x00') + Frame(shortRec) + Frame(longRec));
    seeds.push_back(std::string(1, '\x01') + Frame(firstLong) + Frame(shortRec));
    seeds.push_back(std::string(1, '\x02') + Frame(std::string("\x8E\x63\x09\x99\x04\x01\x02\x03\x04", 9)));
    seeds.push_back(std::string(1, '\x03') + Frame(std::string("\x8E\x63\x06\x01\x00\x08", 6)) + Frame("\x44zz"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const bool quiet = [] {
        qc::SetLogSink([](qc::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    qc::SessionValues saved = qc::Session();
    qc::Tqo_Commute comm([] { return std::make_unique<qc::platform::ScriptedClientSocket>(); });
    // First byte: whether the first record is still awaited, and the read chunk size.
    comm.FirstRecordFlag = data[0] & 1;
    size_t chunk = 1 + (data[0] >> 1) * 37;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (size_t pos = 0; pos < rest.size(); pos += chunk) {
        try {
            comm.ReceiveBytes(rest.substr(pos, chunk));
        } catch (const qc::GameError&) {
        }
        if (comm.ReceivedCodes.size() != comm.ReceivedPayloads.size()) std::abort();
    }
    try {
        comm.PollSocket();
    } catch (...) {
        std::abort();  // the poll logs and drops the read path's errors
    }
    if (comm.ReceivedCodes.size() != comm.ReceivedPayloads.size()) std::abort();
    if (comm.PendingBuffer.size() > 20000 + size) std::abort();
    qc::Session() = saved;
    return 0;
}
