/*
 * Turns each byte of a pair into one visible character by the band of values it falls in.
 */
#include "core/name_escape.h"

namespace qc {
namespace {

char LeadChar(uint8_t b) {
    if (b <= 159) return '$';
    if (b <= 165) return '!';
    static const char kBands[] = "#$%&()\\+<=>?/[]{";  // 166-170, 171-175 ... 241-245
    if (b <= 245) return kBands[(b - 166) / 5];
    return '}';
}

char TrailChar(uint8_t b) {
    if (b <= 15) return '!';
    static const char kBands[] = "#$%&()\\+<=>?/[]{";  // 16-30, 31-45 ... 241-255
    // Sixteen bands of 15 values end exactly at 255: (255 - 16) / 15 is 15, the last character.
    return kBands[(b - 16) / 15];
}

}  // namespace

ByteString MakeEscapePair(uint8_t lead, uint8_t trail) {
    ByteString r;
    r += LeadChar(lead);
    r += TrailChar(trail);
    return r;
}

}  // namespace qc
