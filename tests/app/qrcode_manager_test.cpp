// The payment pages' QR codes: their addresses by server group, the picture rendered
// from the symbol into the picture database's stream layout, and an independent reader
// that decodes the rendered picture back to the address.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/qrcode_manager.h"
#include "engine/picturedb/pic_db_globals.h"
#include "engine/util/keys.h"
#include "support/temp_dir.h"

namespace qc {
namespace {

int32_t QrInt32At(const ByteString& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

uint16_t QrPixelAt(const ByteString& s, int32_t width, int32_t x, int32_t y) {
    const size_t at = 12 + 2 * (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x));
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8));
}

TEST(QrPaymentPages, AddressesByServerGroup) {
    const std::string host = Keys().Text("payment_host");
    const std::string a = Keys().Text("payment_segment_group1"), b = Keys().Text("payment_segment_group3");
    struct Case {
        int32_t server;
        std::string alipay, weChat;
    };
    const Case cases[] = {
        {100, a + "/index/index/gsid/100/user/acc", a + "/Index/windex/gsid/100/user/acc"},
        {101, "/Pay/index/index/gsid/101/user/acc", "/Pay/Index/windex/gsid/101/user/acc"},
        {300, b + "/index/index/gsid/300/user/acc", b + "/Index/windex/gsid/300/user/acc"},
        {401, "/Pay/index/index/gsid/401/user/acc", "/Pay/Index/windex/gsid/401/user/acc"},
        {0, "/Pay/index/index/gsid/0/user/acc", "/Pay/Index/windex/gsid/0/user/acc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        EXPECT_EQ(PaymentPageAddress(c.server, "acc", false), host + c.alipay);
        EXPECT_EQ(PaymentPageAddress(c.server, "acc", true), host + c.weChat);
    }
    // Group 4 has no payment page.
    EXPECT_EQ(PaymentPageAddress(301, "acc", false), "");
    EXPECT_EQ(PaymentPageAddress(400, "acc", true), "");
    // An account cannot step out of its path segment.
    EXPECT_EQ(PaymentPageAddress(101, "a/../b?x#y", false), host + "/Pay/index/index/gsid/101/user/a%2F..%2Fb%3Fx%23y");
    // The page reads UTF-8: a GBK account is escaped as its UTF-8 bytes.
    EXPECT_EQ(PaymentPageAddress(101, "玩家01", true), host + "/Pay/Index/windex/gsid/101/user/%E7%8E%A9%E5%AE%B601");
}

TEST(QrPaymentPages, AccountIsNormalisedForTheAddresses) {
    // As the login sends it: blanks removed, lower case, a short letters-and-digits
    // account padded to eight digits.
    const std::pair<ByteString, ByteString> cases[] = {{"Hero Name", "heroname"}, {"Player01", "player00000001"}};
    for (const auto& [typed, account] : cases) {
        TQRcodeManager m;
        m.PrepareUrlsFor(typed, "", 101);
        EXPECT_EQ(m.AddressAccount, account);
        EXPECT_EQ(m.Alipay.Address, Keys().Text("payment_host") + "/Pay/index/index/gsid/101/user/" + account);
        EXPECT_EQ(m.WeChat.Address, Keys().Text("payment_host") + "/Pay/Index/windex/gsid/101/user/" + account);
    }
}

TEST(QrPaymentPages, OnlyCrLfPairsAreRemoved) {
    EXPECT_EQ(RemoveCrLfPairs("ab\r\ncd\r\n"), "abcd");
    EXPECT_EQ(RemoveCrLfPairs("a\nb\rc\n\rd"), "a\nb\rc\n\rd");
    EXPECT_EQ(RemoveCrLfPairs("\r\r\n\n"), "\r\n");
}

TEST(QrPaymentPages, VersionOneSymbolPicture) {
    TPictureStream stream;
    stream.Position = 7;
    ASSERT_TRUE(EncodeTextToQrPicture("HELLO", TQrSettings{}, stream));
    // 21 modules plus 2 x 2 of quiet zone, 4 pixels each.
    ASSERT_EQ(stream.Data.size(), 12u + 20000u);
    EXPECT_EQ(QrInt32At(stream.Data, 0), 100);
    EXPECT_EQ(QrInt32At(stream.Data, 4), 100);
    EXPECT_EQ(QrInt32At(stream.Data, 8), 20000);
    EXPECT_EQ(stream.Position, 0u);
    // The quiet zone is white, the finder pattern's corner module black, 4 x 4 pixels.
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(QrPixelAt(stream.Data, 100, i, i), 0xFFFF) << i;
    for (int32_t y = 8; y < 12; ++y)
        for (int32_t x = 8; x < 12; ++x) EXPECT_EQ(QrPixelAt(stream.Data, 100, x, y), 0x0000);
    // Other colours and module sizes: red on blue, 3 pixels a module, no quiet zone.
    TQrSettings s;
    s.Margin = 0;
    s.ModuleSize = 3;
    s.Foreground = 0x0000FF;
    s.Background = 0xFF0000;
    ASSERT_TRUE(EncodeTextToQrPicture("HELLO", s, stream));
    EXPECT_EQ(QrInt32At(stream.Data, 0), 63);
    EXPECT_EQ(QrPixelAt(stream.Data, 63, 0, 0), 0xF800);
    EXPECT_EQ(QrPixelAt(stream.Data, 63, 3, 3), 0x001F);  // the finder's white ring
    // A text too long for any symbol leaves the stream as it was.
    const ByteString kept = stream.Data;
    EXPECT_FALSE(EncodeTextToQrPicture(ByteString(8000, 'x'), s, stream));
    EXPECT_EQ(stream.Data, kept);
}

// The text that zbarimg (an independent decoder) reads from rendered pictures of equal
// size, put side by side into one image (a structured-append series is read whole only
// when its symbols are seen together); empty when it reads none.
std::string ZbarRead(const std::vector<const ByteString*>& streams, const test::TempDir& dir, const std::string& name) {
    const int32_t n = QrInt32At(*streams.front(), 0);
    const int32_t width = n * static_cast<int32_t>(streams.size());
    const auto picture = dir.path() / (name + ".pgm");
    {
        std::ofstream f(picture, std::ios::binary);
        f << "P5\n" << width << " " << n << "\n255\n";
        for (int32_t y = 0; y < n; ++y)
            for (const ByteString* s : streams)
                for (int32_t x = 0; x < n; ++x) f.put(QrPixelAt(*s, n, x, y) == 0xFFFF ? '\xff' : '\0');
    }
    const auto out = dir.path() / (name + ".txt");
    const std::string command = "zbarimg --raw -q '" + picture.string() + "' > '" + out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream f(out);
    std::string decoded((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    while (!decoded.empty() && (decoded.back() == '\n' || decoded.back() == '\r')) decoded.pop_back();
    return decoded;
}

bool ZbarMissing() { return std::system("command -v zbarimg > /dev/null 2>&1") != 0; }

// The picture, read by zbarimg, gives back the address.
TEST(QrPaymentPages, IndependentReaderDecodesTheAddress) {
    if (ZbarMissing()) GTEST_SKIP() << "zbarimg is not installed";
    const ByteString address = PaymentPageAddress(101, "player01", true) + "\r\n";
    TPictureStream stream;
    ASSERT_TRUE(EncodeTextToQrPicture(RemoveCrLfPairs(address), TQrSettings{}, stream));
    test::TempDir dir;
    EXPECT_EQ(ZbarRead({&stream.Data}, dir, "code"), RemoveCrLfPairs(address));
}

// A text too long for one version-1 symbol becomes a series of version-1 symbols that a
// reader seeing them together joins back into the text; either encoder of the series
// (text or 8-bit data) does.
TEST(QrPaymentPages, StructuredSeriesSplitsALongTextOverSmallSymbols) {
    const ByteString text = PaymentPageAddress(101, "player01", false) + "/order/20261216/seq/000123";
    TPictureStream single;
    ASSERT_TRUE(EncodeTextToQrPicture(text, TQrSettings{}, single));
    ASSERT_GT(QrInt32At(single.Data, 0), 100) << "one symbol of the text is larger than version 1";
    for (const bool eightBit : {false, true}) {
        SCOPED_TRACE(eightBit);
        TQrSettings s;
        s.EightBit = eightBit;
        std::vector<TPictureStream> series;
        ASSERT_TRUE(EncodeTextToQrSeries(text, s, series));
        ASSERT_GE(series.size(), 4u);
        for (const TPictureStream& p : series) {
            EXPECT_EQ(QrInt32At(p.Data, 0), 100) << "every symbol is version 1";
            EXPECT_EQ(p.Data.size(), 12u + 20000u);
        }
        if (ZbarMissing()) continue;
        test::TempDir dir;
        std::vector<const ByteString*> parts;
        for (const TPictureStream& p : series) parts.push_back(&p.Data);
        EXPECT_EQ(ZbarRead(parts, dir, "series"), text);
    }
    // More than a series can hold (16 symbols) makes nothing and keeps what was there.
    std::vector<TPictureStream> kept(1);
    kept[0].Data = "old";
    EXPECT_FALSE(EncodeTextToQrSeries(ByteString(2000, 'x'), TQrSettings{}, kept));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].Data, "old");
}

}  // namespace
}  // namespace qc
