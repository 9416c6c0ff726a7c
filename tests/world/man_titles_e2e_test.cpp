// The real program, headless on the demo data against the scripted test server: a
// character in view shows its sect, nickname and name over its head (all characters with
// the names option on, only the one under the mouse with it off), and its social action
// plays its picture above it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_set.h"
#include "demo_data.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "world_figures.h"

namespace qc::test {
namespace {

constexpr uint16_t kYellow = 0xFFE0, kGreen = 0x07E0;
// Ann stands clear of the cells other tests walk to and of the demo's NPCs.
constexpr int kAnnX = 400, kAnnY = 320;

std::string AnnScript(bool gesture) {
    const std::string entry = RunPeerTool("ground_records.py", "entry --map 9001 --x 0 --y 0");
    return "expect 25 5000\nsend 30 " + entry + "\nwait 100\nplayers 20:Ann:2\nappears 9001 20:" +
           std::to_string(kAnnX) + ":" + std::to_string(kAnnY) + ":Ann:2:Lady:10\nwait 100\n" +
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
        return TextShownAt(f, kAnnX - 40, kAnnY - 118, "少林派", kGreen) &&
               TextShownAt(f, kAnnX - 40, kAnnY - 100, "Lady", kYellow) && TextShownAt(f, kAnnX - 40, kAnnY - 82, "Ann", kYellow);
    }
};

TEST_F(ManTitlesEndToEnd, WithNamesOnACharacterShowsItsSectNicknameAndNameAndItsEmote) {
    UseCodedFont();
    Options(true);
    const PngImage f = RunDemo(AnnScript(true), "", "400", 420, "", {});
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_TRUE(TitlesShown(f)) << out_;
    // The farewell (action 2) shows fce003 above the head: 88 x 88 frames at (-50, -200).
    bool emote = false;
    for (int frame = 0; frame < 4; ++frame)
        emote |= Rgb565At(f, kAnnX - 50 + 44, kAnnY - 200 + 20) == static_cast<uint16_t>(demo::kDemoEmoteColour + 2 + 0x0841 * frame);
    EXPECT_TRUE(emote) << out_;
}

TEST_F(ManTitlesEndToEnd, WithNamesOffOnlyTheCharacterUnderTheMouseShowsItsTitles) {
    UseCodedFont();
    Options(false);
    const std::string input = "300 move " + std::to_string(kAnnX) + " " + std::to_string(kAnnY - 30) + "\n";
    const PngImage f = RunDemo(AnnScript(false), input, "400", 420, "", {290});
    ASSERT_EQ(f.width, 800u) << out_;
    EXPECT_FALSE(TitlesShown(steps_.at(290))) << "no titles before the mouse comes";
    EXPECT_TRUE(TitlesShown(f)) << out_;
}

}  // namespace
}  // namespace qc::test
