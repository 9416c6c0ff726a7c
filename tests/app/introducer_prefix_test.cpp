// The introducer account prefixes: the one each client variant puts into the prompt, and
// the check that accepts exactly the five of the installation's settings.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "core/introducer_prefix.h"
#include "engine/util/keys.h"

namespace qc {
namespace {

// Splits the setting at its commas and keeps the order, which the index-based cases below rely on.
// Blanks before an entry are dropped, those after it stay: "A, B" gives "A" and "B".
std::vector<std::string> ConfiguredPrefixes() {
    std::vector<std::string> out;
    std::stringstream in(Keys().Text("introducer_prefixes"));
    for (std::string p; std::getline(in, p, ',');) {
        // For an entry of blanks only the search returns npos, and the erase then empties the
        // string.
        p.erase(0, p.find_first_not_of(' '));
        out.push_back(p);
    }
    return out;
}

TEST(IntroducerPrefix, VariantFlagsPickTheirPrefixInTheOrderThreeFourOneTwo) {
    const std::vector<std::string> prefixes = ConfiguredPrefixes();
    // Stops the test here on a wrong count, because the cases index up to prefixes[4].
    ASSERT_EQ(prefixes.size(), 5u);
    struct Case {
        std::array<bool, 4> flags;
        size_t prefix;
    };
    const Case cases[] = {
        {{false, false, true, false}, 0}, {{false, false, false, true}, 1}, {{true, false, false, false}, 2},
        {{false, true, false, false}, 3}, {{false, false, false, false}, 4},
        {{true, true, true, true}, 0},     // flag 3 comes first
        {{true, true, false, false}, 2},   // the program's own flags: flag 1
        {{false, true, false, true}, 1},   // flag 4 before flag 2
    };
    for (const Case& c : cases) {
        // The trace shows the expected index, not the row: 0, 1 and 2 each belong to two cases.
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(IntroducerAccountPrefix(c.flags), prefixes[c.prefix]);
    }
}

TEST(IntroducerPrefix, TheAccountCheckTakesTheFiveInAnyCaseAndNothingElse) {
    for (const std::string& p : ConfiguredPrefixes()) {
        EXPECT_TRUE(HasIntroducerAccountPrefix(p + "12345678")) << p;
        std::string lower = p;
        // The cast to unsigned char matters because std::tolower is undefined for negative values
        // other than EOF.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(HasIntroducerAccountPrefix(lower + "12345678")) << lower;
        EXPECT_FALSE(HasIntroducerAccountPrefix(p.substr(0, 1))) << "one letter is no prefix";
        EXPECT_FALSE(HasIntroducerAccountPrefix("1" + p + "2345678")) << "the prefix stands first";
    }
    // Holds only while no configured prefix begins this text.
    EXPECT_FALSE(HasIntroducerAccountPrefix("ZZ12345678"));
    EXPECT_FALSE(HasIntroducerAccountPrefix(""));
}

}  // namespace
}  // namespace qc
