// TQRcodeManager: the QR codes of the two payment pages (Alipay and WeChat) of the
// logged-in account. The addresses are built from the account and its game server; each
// is encoded as a QR symbol and rendered straight into the picture stream that the
// menu-picture database draws from (engine/picturedb/pic_db_globals.h), in memory: no
// file is written, so nothing is ever named from the account as typed. Created at the
// end of the start-up and freed explicitly at shutdown.
#pragma once

#include <cstdint>
#include <vector>

#include "base/bytestring.h"
#include "engine/picturedb/pic_db_globals.h"

namespace qc {

// One payment page.
struct TQRcodeData {
    ByteString Address;
    int32_t Width = 0, Height = 0;
    // The menu-picture database's number of the page's picture; 0 until loaded.
    int32_t PictureNumber = 0;
    // The stream holds the current address's picture.
    bool Encoded = false;
};

// How a text becomes a picture.
struct TQrSettings {
    int32_t Margin = 2;      // quiet zone in modules
    int32_t ModuleSize = 4;  // pixels per module in both directions
    bool EightBit = false;   // the whole text as 8-bit data
    int32_t Level = 0;       // error correction, 0 = L
    bool Raw = false;        // false: the text is GBK and is encoded as UTF-8
    uint32_t Foreground = 0x000000, Background = 0xFFFFFF;  // red in the lowest byte
};

// The page address of the payment page for a game-server number and the account as it
// goes into the address (already normalised); empty for the server group that has no
// payment page (301 to 400). Bytes of the account that are not plain URL characters are
// percent-encoded, so a typed account can never change the page's path.
ByteString PaymentPageAddress(int32_t serverNumber, const ByteString& account, bool weChat);
// The address without its CR LF pairs (a lone CR or LF stays).
ByteString RemoveCrLfPairs(const ByteString& text);
// Encodes `text` into one QR symbol (version 1 up) and renders it into `stream` as the
// picture layout of the picture database (int32 width, height, byte count, RGB565 rows).
// False, with the stream untouched, when no symbol can be made or the picture would be
// too large.
bool EncodeTextToQrPicture(const ByteString& text, const TQrSettings& settings, TPictureStream& stream);
// Encodes `text` as a structured-append series (each symbol version 1, the text split
// over as many symbols as it needs, at most 16) and renders each symbol as above, one
// picture per symbol in the order of the series. False, with `pictures` untouched, when
// the series or any of its symbols cannot be made. The payment pages use one symbol
// each; a series is for a text longer than a phone reads from one small code.
bool EncodeTextToQrSeries(const ByteString& text, const TQrSettings& settings, std::vector<TPictureStream>& pictures);

class TQRcodeManager {
public:
    TQrSettings Settings;
    uint8_t LoadedFlag = 0;
    ByteString AddressAccount;
    TQRcodeData Alipay, WeChat;

    // The addresses for the account of the current login and the game-server number of
    // the own character; false outside the game stage.
    bool PrepareUrls(int32_t serverNumber);
    // The same for a given account (as typed) and command-line account.
    void PrepareUrlsFor(const ByteString& account, const ByteString& commandLineAccount, int32_t serverNumber);
    // Encodes both pages into their picture streams; true only when both pictures were
    // made (a page without an address makes none). False outside the game stage.
    bool EncodeQrPictures();
    // Takes the picture numbers of both pages from the menu-picture database once both
    // pictures are made; answers the loaded flag.
    bool LoadQrPictures();
    // The own character's data arrived with a non-zero feature word: addresses, pictures
    // and picture numbers.
    void BuildForRole(int32_t serverNumber);
    // The phone top-up window's retry while a picture is missing: the addresses too when
    // the role's data came before the game stage; true once both pictures are loaded.
    bool RetryPictures();
    bool UrlsPrepared() const { return urlsPrepared_; }
    // The page of mode 2 (Alipay) or 4 (WeChat).
    const TQRcodeData& Page(uint8_t mode) const { return mode == 4 ? WeChat : Alipay; }

private:
    int32_t serverNumber_ = 0;
    bool urlsPrepared_ = false;
};

TQRcodeManager*& QRcodeManager();

}  // namespace qc
