// The real program, headless on the demo data against the scripted test server: a
// character in view shows its sect, nickname and name over its head (all characters with
// the names option on, only the one under the mouse with it off), and its social action
// plays its picture above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game_set.h"
#include "demo_data.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "world_figures.h"

namespace qc::test {
namespace {

constexpr uint16_t kTitleYellow = 0xFFE0, kTitleGreen = 0x07E0;
// Ann stands clear of the cells other tests walk to and of the demo's NPCs.
constexpr int kTitledAnnX = 400, kTitledAnnY = 320;

std::string TitledAnnScript(bool gesture) {
    return EnterVillageScript() + "wait 100\nplayers 20:Ann:2\nappears 9001 20:" +
           std::to_string(kTitledAnnX) + ":" + std::to_string(kTitledAnnY) + ":Ann:2:Lady:10\nwait 100\n" +
           (gesture ? "gesture 20 0 2\n" : "") + "wait 30000\n";
}

class ManTitlesEndToEnd : public DemoClientTest {
protected:
    // The demo role's settings with the names option (64) as given and gestures (66) on.
    void Options(bool names) {
        Tqo_GameSet settings;
        settings.SetDefaults();
        settings.Options[64] = names ? 1 : 0;
        settings.Options[66] = 1;
        std::string bytes = settings.BuildRoleRecord();
        bytes.resize(Tqo_GameSet::kRoleFileBytes, '\0');
        const auto dir = dir_.path() / "share" / "prlfile";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "vk30000004321.prl", std::ios::binary) << bytes;
    }
    // Sect, nickname and name in their colours, 40 left of the feet from 118 above on.
    static bool TitlesShown(const PngImage& f) {
        return TextShownAt(f, kTitledAnnX - 40, kTitledAnnY - 118, "少林派", kTitleGreen) &&
               TextShownAt(f, kTitledAnnX - 40, kTitledAnnY - 100, "Lady", kTitleYellow) && TextShownAt(f, kTitledAnnX - 40, kTitledAnnY - 82, "Ann", kTitleYellow);
    }
};

TEST_F(ManTitlesEndToEnd, WithNamesOnACharacterShowsItsSectNicknameAndNameAndItsEmote) {
    UseCodedFont();
    Options(true);
    // The frames count from the gesture's arrival (19).
    std::vector<int> ticks;
    for (int t = 5; t <= 385; t += 10) ticks.push_back(t);
    const PngImage f = RunDemo(TitledAnnScript(true), "", "code19+385", 3000, "QCLIENT_EXIT_AFTER_DUMP=1", ticks, "code19");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(TitlesShown(f)) << out_;
    // The farewell (action 2) shows fce003 above the head for four seconds: 88 x 88 frames
    // at (-50, -200); afterwards it is gone.
    auto emoteShown = [](const PngImage& frame) {
        for (int k = 0; k < 4; ++k)
            if (Rgb565At(frame, kTitledAnnX - 50 + 44, kTitledAnnY - 200 + 20) ==
                static_cast<uint16_t>(demo::kDemoEmoteColour + 2 + 0x0841 * k))
                return true;
        return false;
    };
    int shown = 0;
    for (int t : ticks)
        if (steps_.count(t)) shown += emoteShown(steps_.at(t));
    EXPECT_GT(shown, 0) << out_;
    EXPECT_FALSE(emoteShown(f));
}

TEST_F(ManTitlesEndToEnd, WithNamesOffOnlyTheCharacterUnderTheMouseShowsItsTitles) {
    UseCodedFont();
    Options(false);
    // The mouse comes 290 ticks after Ann (2), the frames count from her arrival too.
    const std::string input = "290 move " + std::to_string(kTitledAnnX) + " " + std::to_string(kTitledAnnY - 30) + "\n";
    const PngImage f = RunDemo(TitledAnnScript(false), input, "code2+390", 3000,
                               "QCLIENT_INPUT_AFTER=code2 QCLIENT_EXIT_AFTER_DUMP=1", {280}, "code2");
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_FALSE(TitlesShown(steps_.at(280))) << "no titles before the mouse comes";
    EXPECT_TRUE(TitlesShown(f)) << out_;
}

}  // namespace
}  // namespace qc::test
