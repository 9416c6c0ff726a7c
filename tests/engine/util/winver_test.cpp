/*
 * Checks how a version record and a system metric become one code. V builds the records for the
 * table by hand, while the last test reads the record of the running system.
 */
#include "engine/util/winver.h"

#include <gtest/gtest.h>

namespace qc {
namespace {

OsVersionInfo V(uint32_t major, uint32_t minor, uint8_t type, uint16_t suite = 0) {
    OsVersionInfo v;
    v.sizeField = 156;
    v.major = major;
    v.minor = minor;
    v.productType = type;
    v.suiteMask = suite;
    return v;
}

TEST(WindowsVersion, TableOfCodes) {
    struct Case { OsVersionInfo v; int metric; int code; };
    // The metric decides between the two 0x8010 rows: 0 gives 8 and 1 gives 10. Code 0 is the
    // result for combinations without a code, such as 4.2 or 6.3 with type 2.
    const Case cases[] = {
        {V(4, 0, 1), 0, 1},  {V(4, 1, 1), 0, 2},  {V(4, 9, 1), 0, 3},  {V(4, 2, 1), 0, 0},
        {V(5, 0, 1), 0, 4},  {V(5, 0, 3), 0, 5},  {V(5, 1, 1), 0, 6},
        {V(5, 2, 3, 0x8000), 1, 9},   // exactly the home-server suite, whatever the metric
        {V(5, 2, 3, 0x8000), 0, 9},
        {V(5, 2, 3, 0x8010), 0, 8},   // equality test, not a bit test
        {V(5, 2, 3, 0x8010), 1, 10},
        {V(6, 0, 1), 0, 11}, {V(6, 0, 2), 0, 12},
        {V(6, 1, 1), 0, 14}, {V(6, 1, 3), 0, 13},
        {V(6, 2, 1), 0, 15}, {V(6, 2, 3), 0, 16},
        {V(6, 3, 1), 0, 17}, {V(6, 3, 2), 0, 0},
        {V(10, 0, 1), 0, 0}, {V(6, 4, 1), 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowsVersionCodeOf(c.v, c.metric), c.code)
            << c.v.major << "." << c.v.minor << " type " << int(c.v.productType);
    }
}

TEST(WindowsVersion, RunningSystemTakesTheOrdinaryPath) {
    OsVersionInfo v;
    ASSERT_TRUE(ReadOsVersionInfo(v));
    EXPECT_EQ(v.sizeField, 156u);
    // Holds only where the running version has no code, like 10.0 in the table.
    EXPECT_EQ(WindowsVersionCode(), 0);
}

}  // namespace
}  // namespace qc
