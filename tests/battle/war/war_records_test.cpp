// Every war-mode sub-code through the 252 receiver on a war battle, from the test peer's
// independent writer of code 252: each well-formed record is taken whole, each record cut
// by one byte ends with the range error, and entries naming an id that no war player holds
// leave the war-player table as it was.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/errors.h"
#include "battle/war/war_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

std::string WarHexBytes(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

class WarRecords : public WarFixture {
protected:
    // Heroes 1001 and 1002 in records 1 and 2 and on the field beside the own fighter.
    void Baseline() {
        WarMode() = WarModeState{};
        Players({{1001, 2}, {1002, 3}});
        WarBattle({1001, 1002}).GridSize = 20;
    }
    // Whether the receiver ends the message with the range error.
    bool Refused(const std::string& hex) {
        try {
            HandleWarModePacket(WarHexBytes(hex));
        } catch (const RangeError&) {
            return true;
        }
        return false;
    }
};

TEST_F(WarRecords, EverySubCodeIsTakenWholeRefusedCutAndPassesOverUnknownIds) {
    std::istringstream lines(RunPeerTool("war_records.py", "every"));
    int subCodes = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        int sub = 0;
        std::string whole, cut, unknown;
        fields >> sub >> whole >> cut >> unknown;
        ++subCodes;

        Baseline();
        EXPECT_FALSE(Refused(whole)) << "whole record of sub-code " << sub;
        if (cut != "-") {
            Baseline();
            // Team records without the war screen drop their message unread.
            EXPECT_EQ(Refused(cut), sub != 46) << "cut record of sub-code " << sub;
        }
        if (unknown != "-") {
            Baseline();
            const auto before = WarMode().Players;
            EXPECT_FALSE(Refused(unknown)) << "unknown ids of sub-code " << sub;
            EXPECT_TRUE(WarMode().Players == before) << "unknown ids of sub-code " << sub << " changed a record";
        }
    }
    EXPECT_EQ(subCodes, 53) << "sub-codes 2 to 54 from the peer's writer";
}

}  // namespace
}  // namespace qc::test
