// The ground's bit orders against the peer's independent Python writer of map entries and
// sea grids: the block grid most significant bit first at (u div 8) x 1,441 + v, the sea
// grid least significant bit first at (c div 8) x 480 + r.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "scene/ground_fixture.h"
#include "support/test_paths.h"

namespace qc::test {
namespace {

std::string RunWriter(const std::string& args) {
    const std::string command =
        std::string("python3 '") + qc::test::SourceDir().string() + "/tests/peer/ground_records.py' " + args;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe) return out;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
    return out;
}

std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

using GroundPythonTest = GroundTest;

TEST_F(GroundPythonTest, BlockAndSeaBitsMatchThePythonWriter) {
    const std::string out = RunWriter("grid 20 15 --block 0,0 --block 9,5 --block 59,44 --block 17,30 "
                                "--sea 0,0 --sea 9,5 --sea 19,14 --sea 8,3");
    const size_t nl = out.find('\n');
    ASSERT_NE(nl, std::string::npos) << out.substr(0, 200);
    AddRawMap("9001", LzssLiterals(FromHex(out.substr(0, nl))));
    AddSea("9001", FromHex(out.substr(nl + 1, out.find('\n', nl + 1) - nl - 1)));
    WriteData();
    TRud_Draw& g = Ground();
    ASSERT_TRUE(g.LoadGround("9001"));
    int blocked = 0;
    for (int u = 0; u < 60; ++u)
        for (int v = 0; v < 45; ++v) blocked += g.IsCellBlocked(u, v);
    EXPECT_EQ(blocked, 4);
    for (auto [u, v] : {std::pair{0, 0}, {9, 5}, {59, 44}, {17, 30}}) EXPECT_TRUE(g.IsCellBlocked(u, v)) << u << "," << v;
    int sea = 0;
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 15; ++r) sea += g.IsSeaCell(c * 48 + 24, r * 48 + 24);
    EXPECT_EQ(sea, 4);
    for (auto [c, r] : {std::pair{0, 0}, {9, 5}, {19, 14}, {8, 3}}) EXPECT_TRUE(g.IsSeaCell(c * 48, r * 48)) << c << "," << r;
}

}  // namespace
}  // namespace qc::test
