// Classification of the running Windows version as one small code (0..17). The start-up
// treats codes 15 and 17 specially; every other code takes the ordinary path.
#pragma once

#include <cstdint>

namespace qc {

// The fields of the extended version record that the classification reads.
struct OsVersionInfo {
    uint32_t sizeField = 0;     // 156 when filled, 0 after a failed query
    uint32_t major = 0;
    uint32_t minor = 0;
    uint16_t suiteMask = 0;
    uint8_t productType = 0;    // 1 = workstation
};

inline constexpr uint8_t kVerNtWorkstation = 1;
inline constexpr uint16_t kVerSuiteWhServer = 0x8000;

// The code of a version record; `serverR2Metric` is the SM_SERVERR2 system metric.
uint8_t WindowsVersionCodeOf(const OsVersionInfo& info, int serverR2Metric);

// Fills the record for the running system. There is no Windows underneath this client:
// the record describes Windows 10.0 workstation, the newest version the table knows, so
// the classification gives 0 and start-up takes the ordinary path.
bool ReadOsVersionInfo(OsVersionInfo& info);

// The code of the running system (0 when the query fails).
uint8_t WindowsVersionCode();

}  // namespace qc
