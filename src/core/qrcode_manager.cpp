/*
 * Turns an account and a server number into two payment addresses, each address into a QR symbol,
 * and each symbol into an RGB565 picture in a memory stream. BuildForRole runs the steps in the
 * order they need: PrepareUrls, EncodeQrPictures, LoadQrPictures. Each step works on what the one
 * before left in the Alipay and WeChat pages, and a failure stops the chain. RetryPictures picks
 * it up later, using the server number and the prepared flag kept in the manager.
 */
#include "core/qrcode_manager.h"

#include <qrencode.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/stage_session.h"
#include "base/single_state.h"
#include "engine/picturedb/cache_pic_db.h"
#include "engine/picturedb/pic_db_globals.h"
#include "engine/texts/code_tables.h"
#include "engine/util/keys.h"
#include "engine/util/text_utils.h"
#include "net/qo_msgsender.h"
#include "platform/codepage.h"

namespace qc {
namespace {

bool QrInGameStage() { return CurrentSession() != nullptr && CurrentSession()->CurrentStage == StageSession::kGame; }

// An absent key yields an empty text, so the address is then built without that piece.
ByteString PaymentKeyText(const char* name) { return Keys().Has(name) ? ByteString(Keys().Text(name)) : ByteString(); }

// The loop reads unsigned bytes so that values from 0x80 up format as two hex digits: 0xE4 becomes
// %E4, a space %20 and a slash %2F. A negative char would be widened to eight digits and cut short
// by the four-byte buffer.
ByteString QrUrlEscaped(const ByteString& text) {
    ByteString out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Red sits in the lowest byte of the input but in the top five bits of the result: 0x0000FF gives
// 31 << 11 = 0xF800.
uint16_t QrRgb565(uint32_t colour) {
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Writes the lowest byte first, so 100 becomes the bytes 64 00 00 00 in hex; EncodeQrPage relies
// on this order.
void QrAppendInt32(ByteString& out, int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}

// The flag and picture number are cleared first, so a page whose encoding fails cannot keep
// pointing at an earlier picture.
bool EncodeQrPage(TQRcodeData& page, const TQrSettings& settings, TPictureStream& stream) {
    page.Encoded = false;
    page.PictureNumber = 0;
    if (page.Address.empty()) return false;
    if (!EncodeTextToQrPicture(RemoveCrLfPairs(page.Address), settings, stream)) return false;
    // The stream begins with the little-endian width. Two bytes are enough, because
    // RenderQrSymbol's size limit keeps the side at 32767 or less. The symbol is square, so the
    // height is the same.
    page.Width = static_cast<int32_t>(static_cast<uint8_t>(stream.Data[0]) | (static_cast<uint8_t>(stream.Data[1]) << 8));
    page.Height = page.Width;
    page.Encoded = true;
    return true;
}

struct CoreQrCodeInstances {
    TQRcodeManager* QRcodeManager = nullptr;
};

}  // namespace

// The manager itself is made and freed by the main window; its slot lives here so that
// the world's role record and the top-up windows below the shell can reach it.
TQRcodeManager*& QRcodeManager() { return Instance<CoreQrCodeInstances>().QRcodeManager; }

ByteString PaymentPageAddress(int32_t serverNumber, const ByteString& account, bool weChat) {
    ByteString product;
    switch (ServerGroupOfId(serverNumber)) {
        case 1: product = PaymentKeyText("payment_segment_group1"); break;
        case 3: product = PaymentKeyText("payment_segment_group3"); break;
        // The empty address makes EncodeQrPage refuse the page, so for this group EncodeQrPictures
        // answers false.
        case 4: return {};
        default: product = "/Pay"; break;
    }
    const char* page = weChat ? "/Index/windex/gsid/" : "/index/index/gsid/";
    // The page reads the account as UTF-8: its UTF-8 bytes, percent-escaped so that no
    // account can add a path step, a query or a fragment of its own.
    return PaymentKeyText("payment_host") + product + page + std::to_string(serverNumber) + "/user/" +
           QrUrlEscaped(platform::GbkToUtf8(account));
}

ByteString RemoveCrLfPairs(const ByteString& text) {
    ByteString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly followed by LF is dropped, and the bounds test keeps a CR at the very
        // end. In CR CR LF the first CR stays and the other two bytes go.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

namespace {

// The bytes a text is encoded as: UTF-8 unless the raw flag keeps them as they are.
std::string QrTextBytes(const ByteString& text, const TQrSettings& settings) {
    return settings.Raw ? std::string(text) : platform::GbkToUtf8(text);
}

// A level outside 0 to 3 falls back to 0, because the cast must yield one of the library's four
// correction levels.
QRecLevel QrLevel(const TQrSettings& settings) {
    return static_cast<QRecLevel>(settings.Level < 0 || settings.Level > 3 ? 0 : settings.Level);
}

// One symbol rendered into the picture layout; false when the settings or the picture's
// size do not allow it.
bool RenderQrSymbol(const QRcode& symbol, const TQrSettings& settings, TPictureStream& stream) {
    if (settings.Margin < 0 || settings.ModuleSize <= 0) return false;
    // The margin counts on both sides: a symbol 21 modules wide with margin 2 and module size 4
    // gives (21 + 4) * 4 = 100 pixels, or 20000 bytes.
    const int64_t side = (int64_t{symbol.width} + 2 * int64_t{settings.Margin}) * settings.ModuleSize;
    // The byte count is an int32 of the stream.
    if (side <= 0 || side * side * 2 > INT32_MAX) return false;
    const int32_t n = static_cast<int32_t>(side);
    const uint16_t fg = QrRgb565(settings.Foreground), bg = QrRgb565(settings.Background);
    // Everything starts as background, so the margin and the light modules need no drawing.
    std::vector<uint16_t> pixels(static_cast<size_t>(n) * static_cast<size_t>(n), bg);
    const int32_t w = symbol.width, m = settings.Margin, size = settings.ModuleSize;
    for (int32_t r = 0; r < w; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            // Bit 0 of a module byte means dark; the other bits carry the library's own marks and
            // must be masked off.
            if ((symbol.data[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)] & 1) == 0) continue;
            // With margin 2 and module size 4, module (0, 0) fills pixel rows 8 to 11 and columns
            // 8 to 11.
            for (int32_t y = (m + r) * size; y < (m + r + 1) * size; ++y) {
                uint16_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(n);
                std::fill(row + (m + c) * size, row + (m + c + 1) * size, fg);
            }
        }
    }
    ByteString out;
    out.reserve(12 + pixels.size() * 2);
    QrAppendInt32(out, n);
    QrAppendInt32(out, n);
    QrAppendInt32(out, n * n * 2);
    for (uint16_t p : pixels) {
        out.push_back(static_cast<char>(p & 0xFF));
        out.push_back(static_cast<char>(p >> 8));
    }
    // The stream is replaced only once the picture is complete, and rewound so that reading starts
    // at the header.
    stream.Data = std::move(out);
    stream.Position = 0;
    return true;
}

}  // namespace

// Version 1 is the smallest size; the library takes a larger one when the text needs it. The
// string call stops at the first zero byte, whereas the 8-bit call is given the length. The smart
// pointer frees the symbol on each way out.
bool EncodeTextToQrPicture(const ByteString& text, const TQrSettings& settings, TPictureStream& stream) {
    const std::string bytes = QrTextBytes(text, settings);
    const QRecLevel level = QrLevel(settings);
    std::unique_ptr<QRcode, decltype(&QRcode_free)> symbol(
        settings.EightBit
            ? QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()), 1,
                                level)
            : QRcode_encodeString(bytes.c_str(), 1, level, QR_MODE_8, 1),
        &QRcode_free);
    return symbol != nullptr && RenderQrSymbol(*symbol, settings, stream);
}

bool EncodeTextToQrSeries(const ByteString& text, const TQrSettings& settings, std::vector<TPictureStream>& pictures) {
    const std::string bytes = QrTextBytes(text, settings);
    const QRecLevel level = QrLevel(settings);
    std::unique_ptr<QRcode_List, decltype(&QRcode_List_free)> series(
        settings.EightBit ? QRcode_encodeDataStructured(static_cast<int>(bytes.size()),
                                                        reinterpret_cast<const unsigned char*>(bytes.data()), 1, level)
                          : QRcode_encodeStringStructured(bytes.c_str(), 1, level, QR_MODE_8, 1),
        &QRcode_List_free);
    if (!series) return false;
    // Pictures gather in a local list, so a symbol that fails halfway leaves the caller's list as
    // it was.
    std::vector<TPictureStream> made;
    for (const QRcode_List* entry = series.get(); entry != nullptr; entry = entry->next) {
        if (entry->code == nullptr) return false;
        made.emplace_back();
        if (!RenderQrSymbol(*entry->code, settings, made.back())) return false;
    }
    pictures = std::move(made);
    return true;
}

// Only the addresses change here; the pictures follow when EncodeQrPictures runs next. Both pages
// use the same normalised, lower-case account.
void TQRcodeManager::PrepareUrlsFor(const ByteString& account, const ByteString& commandLineAccount,
                                    int32_t serverNumber) {
    AddressAccount = RemoveSpacesLower(NormalizeAccountName(account, commandLineAccount));
    Alipay.Address = PaymentPageAddress(serverNumber, AddressAccount, false);
    WeChat.Address = PaymentPageAddress(serverNumber, AddressAccount, true);
}

bool TQRcodeManager::PrepareUrls(int32_t serverNumber) {
    // Stored before the stage test, so that RetryPictures still knows the server after an attempt
    // made too early.
    serverNumber_ = serverNumber;
    if (!QrInGameStage()) return false;
    PrepareUrlsFor(CurrentSession()->Account, CommandLineAccount(), serverNumber);
    urlsPrepared_ = true;
    return true;
}

bool TQRcodeManager::EncodeQrPictures() {
    if (!QrInGameStage()) return false;
    // Both results are computed before they are combined; joining the calls with && would skip
    // WeChat whenever Alipay failed.
    const bool alipay = EncodeQrPage(Alipay, Settings, QrPictureStream1());
    const bool weChat = EncodeQrPage(WeChat, Settings, QrPictureStream2());
    return alipay && weChat;
}

bool TQRcodeManager::LoadQrPictures() {
    // With a page not encoded or no database, the picture numbers stay as they are and the flag's
    // present value is the answer.
    if (!Alipay.Encoded || !WeChat.Encoded || PictureDB() == nullptr) return LoadedFlag != 0;
    Alipay.PictureNumber = PictureDB()->QrIndex1();
    WeChat.PictureNumber = PictureDB()->QrIndex2();
    LoadedFlag = 1;
    return true;
}

void TQRcodeManager::BuildForRole(int32_t serverNumber) {
    if (PrepareUrls(serverNumber) && EncodeQrPictures()) LoadQrPictures();
}

bool TQRcodeManager::RetryPictures() {
    // Addresses already prepared are kept; only the encoding and loading are repeated.
    if (!urlsPrepared_ && !PrepareUrls(serverNumber_)) return false;
    return EncodeQrPictures() && LoadQrPictures();
}

}  // namespace qc
