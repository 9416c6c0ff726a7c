// The champion contest's tables, kept for the whole run: the 20 team places that the
// contest messages fill and the sign-up window shows, and the prize list that the prize
// box shows. The contest handler reaches the two windows, which the events build, through
// the link; until they are installed each operation logs that it is missing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "base/links.h"

namespace qc {

struct KingTeam {
    ByteString TeamPassword;                  // at most 8 bytes; empty: no password
    std::array<ByteString, 10> MemberNames;   // at most 16 bytes each; member 1 is the captain
};

struct KingPrize {
    uint16_t ItemId = 0;  // 0: none
    uint16_t ItemCount = 0;
    ByteString ItemName;
};

struct KingContestTables {
    static constexpr std::size_t kTeams = 20, kPrizesMax = 599;
    std::array<KingTeam, kTeams> Teams{};  // team n at n - 1
    std::vector<KingPrize> Prizes;         // at most kPrizesMax
    int32_t PrizeRecords = 0;              // the pairs of the last prize list
};

KingContestTables& KingContest();

class KingContestLink {
public:
    virtual ~KingContestLink() = default;
    // The whole team table arrived: the sign-up window is made when missing and opened.
    virtual void ShowTeams();
    // One team changed: the sign-up window, when it exists, shows it.
    virtual void TeamsChanged();
    // A prize list of `count` pairs arrived: the prize box is made when missing and opened.
    virtual void ShowPrizes(int32_t count);
    // The prize box closes when it exists (the close message, entering a map).
    virtual void ClosePrizeBox();
};

LinksSlot<KingContestLink>& KingContestLinks();

}  // namespace qc
