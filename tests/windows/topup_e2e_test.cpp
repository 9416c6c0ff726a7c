// The real program, headless on the demo data against the scripted test server: the
// top-up method window (command 8007) opens the Alipay page, whose QR code an
// independent reader decodes to the account's payment address, and whose refresh asks
// the server once; F12 opens the auto-play helper, whose batch top-up sends two typed
// cards one at a time as the server answers, the card that was "too fast" again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/util/keys.h"
#include "support/coded_font.h"
#include "support/demo_client_fixture.h"
#include "support/peer_process.h"

namespace qc::test {
namespace {

class TopUpEndToEnd : public DemoClientTest {
protected:
    std::string Entry() {
        return RunPeerTool("ground_records.py",
                           "entry --map 9001 --x 400 --y 300 --value HelperEnable=1 --value PaymentPageSwitch=6 "
                           "--value ServerNumber=101");
    }

    // What zbarimg reads from the QR picture whose top-left is (x, y): a square of black
    // and white pixels, as wide as the run of such pixels along its top row; empty when
    // it reads nothing.
    std::string DecodeQrPicture(const PngImage& f, int x, int y) {
        int n = 0;
        while (x + n < static_cast<int>(f.width) && (Rgb565At(f, x + n, y) == 0xFFFF || Rgb565At(f, x + n, y) == 0))
            ++n;
        const auto picture = dir_.path() / "square.pgm";
        {
            std::ofstream out(picture, std::ios::binary);
            out << "P5\n" << n << " " << n << "\n255\n";
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < n; ++c) out.put(Rgb565At(f, x + c, y + r) == 0xFFFF ? '\xff' : '\0');
        }
        const auto text = dir_.path() / "square.txt";
        const std::string command = "zbarimg --raw -q '" + picture.string() + "' > '" + text.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) return {};
        std::ifstream in(text);
        std::string decoded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        while (!decoded.empty() && (decoded.back() == '\n' || decoded.back() == '\r')) decoded.pop_back();
        return decoded;
    }
};

TEST_F(TopUpEndToEnd, AlipayPageShowsItsQrCodeAndRefreshAsksOnce) {
    if (std::system("command -v zbarimg > /dev/null 2>&1") != 0) GTEST_SKIP() << "zbarimg is not installed";
    const std::string entry = Entry();
    ASSERT_FALSE(entry.empty());
    // The method window's client area starts at (250, 196): Alipay at (86, 160); the
    // phone window's refresh at (116, 196), its QR code at (242 + 79, 188 + 48).
    const std::string input =
        "620 click 360 366\n"
        "660 click 390 402\n"
        "680 click 390 402\n";
    const PngImage f =
        RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", input, 650, 720, "QCLIENT_COMMAND=8007@code30+600");
    ASSERT_EQ(f.width, 800u);
    const std::string decoded = DecodeQrPicture(f, 321, 236);
    const std::string page = Keys().Text("payment_host") + "/Pay/index/index/gsid/101/user/";
    EXPECT_EQ(decoded.substr(0, page.size()), page) << decoded;
    EXPECT_GT(decoded.size(), page.size());
    // The first refresh of the window goes out; the second, within 5 s, does not.
    EXPECT_EQ(Sent(193), std::vector<std::string>{"\x05"}) << out_;
}

TEST_F(TopUpEndToEnd, AChineseAccountReachesThePageAsItsEscapedUtf8Bytes) {
    if (std::system("command -v zbarimg > /dev/null 2>&1") != 0) GTEST_SKIP() << "zbarimg is not installed";
    // Typed in GBK; the page reads UTF-8 ("玩家" is E7 8E A9 E5 AE B6 there).
    account_ = "玩家";
    const std::string entry = Entry();
    ASSERT_FALSE(entry.empty());
    const std::string input =
        "620 click 360 366\n"
        "660 click 390 402\n";
    const PngImage f =
        RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", input, 650, 700, "QCLIENT_COMMAND=8007@code30+600");
    ASSERT_EQ(f.width, 800u);
    EXPECT_EQ(DecodeQrPicture(f, 321, 236),
              Keys().Text("payment_host") + "/Pay/index/index/gsid/101/user/%E7%8E%A9%E5%AE%B6");
}

TEST_F(TopUpEndToEnd, HelperBatchSendsTypedCardsOneAtATime) {
    UseCodedFont();
    const std::string entry = Entry();
    ASSERT_FALSE(entry.empty());
    // F12 opens the helper at (114, 59); "批量冲卡" at (122, 83); the batch window's
    // client area starts at (166, 144): the list at (7, 23), "冲卡" at (301, 24).
    const std::string input =
        "600 key F12\n"
        "620 click 150 92\n"
        "640 click 250 250\n"
        "650 type 1111111111 aaaaaaaaaa\n"
        "660 key RETURN\n"
        "670 type 2222222222 bbbbbbbbbb\n"
        "690 click 517 180\n";
    const std::string script = "expect 25 5000\nsend 30 " + entry + "\ncardanswers 0,8,0 100\n";
    const PngImage f = RunFromEntry(script, input, 860, 900);
    ASSERT_EQ(f.width, 800u);
    const std::string card1 = std::string("\x0a\x00", 2) + "1111111111" + std::string("\x0a\x00", 2) + "aaaaaaaaaa\x01";
    const std::string card2 = std::string("\x0a\x00", 2) + "2222222222" + std::string("\x0a\x00", 2) + "bbbbbbbbbb\x01";
    // Card 1, answered 0; card 2, answered 8 ("too fast"), so sent again.
    EXPECT_EQ(Sent(120), (std::vector<std::string>{card1, card2, card2})) << out_;
    EXPECT_TRUE(FindShownText(f, "1111111111 成功", 0xFFE0, 420, 250, 640, 460).has_value());
}

TEST_F(TopUpEndToEnd, HelperShowsTheDemoMoveTreeOnItsSecondPage) {
    UseCodedFont();
    const std::string entry = Entry();
    ASSERT_FALSE(entry.empty());
    // The helper's client area starts at (114, 79): the tab "移动地图" at (88, 28), the
    // tree at (8, 56) with rows of 18 pixels, places indented by 20.
    const std::string input =
        "600 key F12\n"
        "620 click 240 117\n";
    const PngImage f = RunFromEntry("expect 25 5000\nsend 30 " + entry + "\n", input, 660, 700);
    ASSERT_EQ(f.width, 800u);
    EXPECT_TRUE(FindShownText(f, "城镇", 0x0841, 120, 133, 200, 153).has_value());
    EXPECT_TRUE(FindShownText(f, "城门", 0x0841, 136, 151, 220, 171).has_value());
    EXPECT_TRUE(FindShownText(f, "山脚", 0x0841, 136, 205, 220, 225).has_value());
    EXPECT_FALSE(FindShownText(f, "设定侦测速度", 0xFFE0, 114, 79, 686, 541).has_value()) << "the first page is hidden";
}

}  // namespace
}  // namespace qc::test
