/*
 * Checks an identity number field by field, returning the code of the first test that fails, and
 * separately patches bits in a byte buffer. The digit helpers report a bad character as a value,
 * whereas the check-character function throws, so the checker tests the digits before calling it.
 * The clock is read only after the number has proved well formed.
 */
#include "engine/util/id_check.h"

#include <array>
#include <optional>

#include "base/byte_io.h"
#include "base/errors.h"
#include "platform/clock.h"

namespace qc {

namespace {

// The decimal value of number[first..first+count-1] (0-based), nullopt when a character
// is not a digit. The game converted these fields with the general text-to-integer
// conversion, which raised on bad input; a refusal code is the sound answer here.
std::optional<int> Digits(const ByteString& s, std::size_t first, std::size_t count) {
    // There is no bounds check here: the caller must know that first + count lies within s, as the
    // length test in CheckIdNumber ensures.
    int v = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

bool AllDigits(const ByteString& s, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
    }
    return true;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

char IdCheckCharacter(const ByteString& number) {
    static constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6,
                                                     3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char kChars[] = "10X98765432";
    if (number.size() < 17) throw RangeError();
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) {
        const char c = number[i];
        if (c < '0' || c > '9') throw RangeError();
        sum += kWeights[i] * (c - '0');
    }
    // Seventeen ones give the sum 100, and 100 % 11 = 1 picks '0'; a remainder of 2 picks 'X'.
    return kChars[sum % 11];
}

uint8_t CheckIdNumber(const ByteString& number) {
    if (number.size() != 18) return 1;
    const auto century = Digits(number, 6, 2);
    if (!century || *century < 18 || *century > 20) return 2;
    const auto month = Digits(number, 10, 2);
    if (!month || *month < 1 || *month > 12) return 3;
    const auto day = Digits(number, 12, 2);
    // The day may still be nullopt here; each month branch tests it and returns its own code.
    const int m = *month;
    const bool long_month = m == 1 || m == 3 || m == 5 || m == 7 || m == 8 || m == 10 || m == 12;
    const bool short_month = m == 4 || m == 6 || m == 9 || m == 11;
    if (long_month && (!day || *day < 1 || *day > 31)) return 4;
    if (short_month && (!day || *day < 1 || *day > 30)) return 5;
    const auto year = Digits(number, 6, 4);
    if (m == 2) {
        if (!day) return 6;
        // Without a readable year the leap-day question cannot be answered: refuse the
        // number with the check-character code like any other non-digit.
        if (!year) return 7;
        const int last = IsLeap(*year) ? 29 : 28;
        if (*day < 1 || *day > last) return 6;
    }
    char given = number[17];
    if (given == 'x') given = 'X';
    // IdCheckCharacter would throw on a non-digit, so this test comes first. It also guarantees
    // that year holds a value below, which only February has checked so far.
    if (!AllDigits(number, 17)) return 7;
    if (given != IdCheckCharacter(number)) return 7;

    const auto today = platform::CurrentClock().LocalNow();
    const int adult = *year + 18;
    // A birth date of 2000-05-10 gives 8 on 2018-05-10 and 0 from the next day on.
    const bool of_age = adult < today.year ||
                        (adult == today.year &&
                         (m < today.month || (m == today.month && *day < today.day)));
    return of_age ? 0 : 8;
}

void StoreBits(uint8_t* buffer, std::size_t size, uint16_t mask, int32_t position,
               uint8_t value) {
    const uint32_t pos = static_cast<uint32_t>(position);
    const std::size_t p = pos / 8;
    const unsigned s = pos % 8;
    // size < 2 is tested first because size - 2 would wrap. The word needs byte p + 1 too, so size
    // 4 allows p up to 2.
    if (buffer == nullptr || size < 2 || p > size - 2) throw RangeError();
    uint16_t word = LoadLE16(buffer + p);
    // Position 11, mask 7 and value 5 give p = 1, s = 3, m = 0x38 and v = 0x28.
    const uint16_t m = static_cast<uint16_t>(mask << s);
    const uint16_t v = static_cast<uint16_t>(value << s);
    word = static_cast<uint16_t>((word & ~m) | (v & m));
    StoreLE16(buffer + p, word);
}

}  // namespace qc
