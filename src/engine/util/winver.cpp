/*
 * The version is narrowed by major, then minor, then by product type, suite mask or metric where
 * one pair covers several systems; a pair with no entry gives 0. The running system's record is
 * major 10, which no case handles.
 */
#include "engine/util/winver.h"

namespace qc {

uint8_t WindowsVersionCodeOf(const OsVersionInfo& v, int serverR2Metric) {
    const bool ws = v.productType == kVerNtWorkstation;
    switch (v.major) {
    case 4:
        if (v.minor == 0) return 1;
        if (v.minor == 1) return 2;
        if (v.minor == 9) return 3;
        return 0;
    case 5:
        if (v.minor == 0) return ws ? 4 : 5;
        if (v.minor == 1) return 6;
        if (v.minor == 2) {
            if (v.suiteMask == kVerSuiteWhServer) return 9;  // equality, not a bit test
            // A mask such as 0x8001 fails the test above and is decided here: 10 for a nonzero
            // metric, else 8.
            if (serverR2Metric != 0) return 10;
            return 8;
        }
        return 0;
    case 6:
        if (v.minor == 0) return ws ? 11 : 12;
        if (v.minor == 1) return ws ? 14 : 13;
        if (v.minor == 2) return ws ? 15 : 16;
        if (v.minor == 3) return ws ? 17 : 0;
        return 0;
    default:
        return 0;
    }
}

bool ReadOsVersionInfo(OsVersionInfo& info) {
    info = OsVersionInfo{};
    info.sizeField = 156;
    info.major = 10;
    info.minor = 0;
    info.productType = kVerNtWorkstation;
    return true;
}

uint8_t WindowsVersionCode() {
    OsVersionInfo info;
    if (!ReadOsVersionInfo(info)) return 0;
    return WindowsVersionCodeOf(info, 0);
}

}  // namespace qc
