// Helpers of the link's tests: server-side records and frames built with the client's
// own wire data, and scoped replacement of the session values and wire tables.
#pragma once

#include <memory>
#include <string>

#include "base/globals.h"
#include "net/wire.h"

namespace qc::test {

// Keeps the session values and the wire tables of the run and restores both afterwards.
class ScopedWire {
public:
    ScopedWire() : session_(Session(), SessionValues{}), saved_(CurrentWireTables()) {}
    ~ScopedWire() { SetWireTables(saved_); }
    ScopedWire(const ScopedWire&) = delete;
    ScopedWire& operator=(const ScopedWire&) = delete;

private:
    ScopedGlobal<SessionValues> session_;
    WireTables saved_;
};

// A server record in the short form (payload up to 251 bytes) or the long form.
inline std::string ServerRecord(uint8_t code, const std::string& payload) {
    std::string r;
    if (payload.size() + 4 <= 255) {
        r = {static_cast<char>(kShortMarker0), static_cast<char>(kShortMarker1),
             static_cast<char>(payload.size() + 4), static_cast<char>(code)};
    } else {
        size_t total = payload.size() + 5;
        r = {static_cast<char>(kLongMarker0), static_cast<char>(kLongMarker1), static_cast<char>(total & 0xFF),
             static_cast<char>(total >> 8), static_cast<char>(code)};
    }
    return r + payload;
}

// The long form of the first record: a 2-byte code field that folds to `code`.
inline std::string FirstLongRecord(uint8_t code, const std::string& payload, uint8_t high = 0x5C) {
    uint8_t low = code ^ high ^ CurrentWireTables().foldKey;
    size_t total = payload.size() + 6;
    std::string r = {static_cast<char>(kLongMarker0), static_cast<char>(kLongMarker1),
                     static_cast<char>(total & 0xFF), static_cast<char>(total >> 8), static_cast<char>(low),
                     static_cast<char>(high)};
    return r + payload;
}

// One outer frame: scrambled content behind its 2-byte length.
inline std::string ServerFrame(const std::string& content) {
    std::string s = content;
    const WireTables& t = CurrentWireTables();
    ScrambleVariant(s, Session().variant, t.k1, t.k2, t.k3);
    std::string f = {static_cast<char>(s.size() & 0xFF), static_cast<char>(s.size() >> 8)};
    return f + s;
}

}  // namespace qc::test
