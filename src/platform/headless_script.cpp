/*
 * Turns a text script into timed input events, and an RGB565 frame into the bytes of a PNG.
 * ParseInputScript takes the text a line at a time, peels words off with NextWord and checks them
 * with ParseNumber, KeyCode and InsideScreen. `game` and `after` lines yield no event but set what
 * later g ticks count from, so the order of lines matters. The first malformed line ends the
 * parse: the events gathered so far are dropped and the error text is set. EncodePngRgb565 shares
 * no state with the parser; it lays out raw rows, compresses them and frames the result with
 * PutChunk.
 */
#include "platform/headless_script.h"

#include <zlib.h>

#include <cctype>
#include <charconv>
#include <cstring>

#include "platform/codepage.h"
#include "platform/vk.h"

namespace qc::platform {
namespace {

// The whole word must be a decimal number: "12x", "+5", an empty word or a value too large for
// long long all fail. A minus sign is accepted, so callers check the range themselves. `out` may
// have been written even when the result is false ("12x" stores 12).
bool ParseNumber(std::string_view s, long long& out) {
    if (s.empty()) return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Splits off the next blank-separated word of `rest`.
std::string_view NextWord(std::string_view& rest) {
    size_t start = 0;
    while (start < rest.size() && (rest[start] == ' ' || rest[start] == '\t')) ++start;
    size_t end = start;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    // Empty when only blanks were left, which is how callers detect a missing word or the absence
    // of extra ones. The view points into the caller's text.
    const std::string_view word = rest.substr(start, end - start);
    // The blank after the word stays in `rest`; TYPE relies on this to tell its one separating
    // blank from blanks that are to be typed.
    rest.remove_prefix(end);
    return word;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes from 0x80 up can be in a plain char.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The order of the tests decides what a word means. A single digit is the key with that digit on
// it, so "5" gives 53 (the character '5') while "05" gives code 5; "F" alone is the letter. "F13"
// fails the function key range, then fails as a number, and is refused.
std::optional<uint16_t> KeyCode(std::string_view name) {
    const std::string n = Upper(name);
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) return static_cast<uint16_t>(n[0]);
    struct Named {
        const char* name;
        uint16_t key;
    };
    static const Named kNames[] = {
        {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN}, {"TAB", VK_TAB},   {"BACK", VK_BACK},
        {"ESCAPE", VK_ESCAPE}, {"SPACE", VK_SPACE},  {"LEFT", VK_LEFT}, {"UP", VK_UP},
        {"RIGHT", VK_RIGHT},   {"DOWN", VK_DOWN},
    };
    for (const Named& k : kNames)
        if (n == k.name) return k.key;
    long long v = 0;
    if (n.size() >= 2 && n[0] == 'F' && ParseNumber(std::string_view(n).substr(1), v) && v >= 1 && v <= 12)
        return static_cast<uint16_t>(VK_F1 + v - 1);
    if (ParseNumber(n, v) && v > 0 && v < 256) return static_cast<uint16_t>(v);
    return std::nullopt;
}

bool InsideScreen(long long x, long long y) { return x >= 0 && y >= 0 && x < Display::kWidth && y < Display::kHeight; }

// Most significant byte first, as PNG wants its integers: 258 becomes 00 00 01 02.
void PutBe32(std::string& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBe32(out, static_cast<uint32_t>(data.size()));
    // An offset and not a pointer, since the appends below may move the string's buffer.
    const size_t typeAt = out.size();
    out.append(type, 4);
    out += data;
    const auto* crcStart = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    // The checksum covers the four type letters and the data but not the length before them, hence
    // 4 + size. A chunk without data still gets the checksum of its type.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), crcStart, static_cast<uInt>(4 + data.size()));
    PutBe32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<InputEvent> TypedTextEvents(std::string_view gbk) {
    std::vector<InputEvent> out;
    for (unsigned char c : gbk) {
        InputEvent e;
        e.kind = InputEvent::Kind::Char;
        e.ch = c;
        out.push_back(e);
    }
    return out;
}

// The order is key down, then the character if the key has one, then key up. Letters and digits
// produce no Char event here, so text has to come from TypedTextEvents. The Char event does not
// carry `shift`; the down and up events do.
std::vector<InputEvent> KeyStrokeEvents(uint16_t key, uint32_t shift) {
    std::vector<InputEvent> out;
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    e.shift = shift;
    out.push_back(e);
    uint8_t ch = 0;
    if (key == VK_RETURN) ch = 13;
    else if (key == VK_BACK) ch = 8;
    else if (key == VK_ESCAPE) ch = 27;
    else if (key == VK_TAB) ch = 9;
    if (ch != 0) {
        InputEvent c;
        c.kind = InputEvent::Kind::Char;
        c.ch = ch;
        out.push_back(c);
    }
    e.kind = InputEvent::Kind::KeyUp;
    out.push_back(e);
    return out;
}

std::optional<std::vector<ScriptedInput>> ParseInputScript(std::string_view text, std::string& error) {
    std::vector<ScriptedInput> out;
    int lineNumber = 0;
    // These section values persist from line to line until the next `game` or `after` line
    // replaces them.
    int32_t section = ScriptedInput::kAnyGame;
    int32_t sectionCode = -1, sectionSub = -1, sectionNth = 1;
    while (!text.empty()) {
        ++lineNumber;
        const size_t eol = text.find('\n');
        // Without a final newline `eol` is npos, and substr then takes all that is left.
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view rest = line;
        const std::string_view tickWord = NextWord(rest);
        if (tickWord.empty() || tickWord[0] == '#') continue;
        auto fail = [&](const char* what) {
            error = "input script line " + std::to_string(lineNumber) + ": " + what;
            return std::nullopt;
        };
        // GAME has to be recognised before the tick is parsed, because a word starting with 'g' is
        // otherwise read as a tick counted from a game.
        if (Upper(tickWord) == "GAME") {
            long long kind = 0;
            if (!ParseNumber(NextWord(rest), kind) || kind < 0 || kind > 255) return fail("bad game kind");
            if (!NextWord(rest).empty()) return fail("extra words");
            section = static_cast<int32_t>(kind);
            continue;
        }
        if (Upper(tickWord) == "AFTER") {
            // after code<c>[.<s>][#<n>]: the g-lines that follow count from that record's
            // arrival (its n-th arrival).
            const std::string word(NextWord(rest));
            if (word.rfind("code", 0) != 0) return fail("bad record");
            std::string record = word.substr(4);
            long long nth = 1;
            // The count is cut off first so that the rest parses as plain numbers: "code12.3#2"
            // gives nth 2, then code 12 and sub 3. With no dot, sub stays -1 and any first payload
            // byte matches.
            if (const size_t hash = record.find('#'); hash != std::string::npos) {
                if (!ParseNumber(record.substr(hash + 1), nth) || nth < 1 || nth > 1000000) return fail("bad record");
                record.erase(hash);
            }
            const size_t dot = record.find('.');
            long long code = 0, sub = -1;
            if (!ParseNumber(record.substr(0, dot), code) || code < 0 || code > 255) return fail("bad record");
            if (dot != std::string::npos && (!ParseNumber(record.substr(dot + 1), sub) || sub < 0 || sub > 255))
                return fail("bad record");
            if (!NextWord(rest).empty()) return fail("extra words");
            section = ScriptedInput::kAfterRecord;
            sectionCode = static_cast<int32_t>(code);
            sectionSub = static_cast<int32_t>(sub);
            sectionNth = static_cast<int32_t>(nth);
            continue;
        }
        long long tick = 0;
        const bool fromGame = tickWord[0] == 'g' || tickWord[0] == 'G';
        if (!ParseNumber(fromGame ? tickWord.substr(1) : tickWord, tick) || tick < 0) return fail("bad tick");
        // A tick without the g ignores the current section, so both sorts of line can be mixed
        // below one `game` or `after` line.
        const int32_t game = fromGame ? section : ScriptedInput::kAbsolute;
        const std::string command = Upper(NextWord(rest));
        const bool afterRecord = game == ScriptedInput::kAfterRecord;
        // Events are appended in the order of the lines; nothing here sorts them by tick. The
        // record fields are filled only for kAfterRecord, so values left from an earlier `after`
        // line do not leak into other events.
        auto add = [&](uint64_t at, const InputEvent& e) {
            out.push_back({at, e, game, afterRecord ? sectionCode : -1, afterRecord ? sectionSub : -1,
                           afterRecord ? sectionNth : 1});
        };
        if (command == "MOVE" || command == "CLICK" || command == "RCLICK" || command == "DBLCLICK" ||
            command == "PRESS" || command == "RELEASE" || command == "RPRESS" || command == "RRELEASE") {
            long long x = 0, y = 0;
            if (!ParseNumber(NextWord(rest), x) || !ParseNumber(NextWord(rest), y) || !InsideScreen(x, y))
                return fail("bad point");
            if (!NextWord(rest).empty()) return fail("extra words");
            // One event is reused for the whole gesture, so the press and release keep the point
            // of the move.
            InputEvent e;
            e.kind = InputEvent::Kind::MouseMove;
            e.x = static_cast<int>(x);
            e.y = static_cast<int>(y);
            add(static_cast<uint64_t>(tick), e);
            if (command == "PRESS" || command == "RELEASE" || command == "RPRESS" || command == "RRELEASE") {
                e.button = command == "RPRESS" || command == "RRELEASE" ? MouseButton::Right : MouseButton::Left;
                e.kind = command == "PRESS" || command == "RPRESS" ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
                add(static_cast<uint64_t>(tick) + 1, e);
            } else if (command != "MOVE") {
                e.button = command == "RCLICK" ? MouseButton::Right : MouseButton::Left;
                e.kind = InputEvent::Kind::MouseDown;
                add(static_cast<uint64_t>(tick) + 1, e);
                e.kind = InputEvent::Kind::MouseUp;
                add(static_cast<uint64_t>(tick) + 1, e);
                if (command == "DBLCLICK") {
                    // The second click as the window system reports it: the double click,
                    // then a press marked as double, then the release.
                    e.kind = InputEvent::Kind::DoubleClick;
                    add(static_cast<uint64_t>(tick) + 2, e);
                    e.kind = InputEvent::Kind::MouseDown;
                    e.shift = kShiftDouble;
                    add(static_cast<uint64_t>(tick) + 2, e);
                    e.kind = InputEvent::Kind::MouseUp;
                    // Cleared because the event is reused; otherwise the release would be marked
                    // as double too.
                    e.shift = 0;
                    add(static_cast<uint64_t>(tick) + 2, e);
                }
            }
        } else if (command == "KEY" || command == "KEYDOWN" || command == "KEYUP") {
            std::string_view spec = NextWord(rest);
            if (!NextWord(rest).empty()) return fail("extra words");
            uint32_t shift = 0;
            // Strips modifiers from the front: "ctrl+shift+a" sets two bits and leaves "a". An
            // unknown prefix stops the loop with its '+' still in place, and KeyCode then refuses
            // the word.
            for (;;) {
                const std::string u = Upper(spec.substr(0, spec.find('+')));
                if (spec.find('+') == std::string_view::npos || spec.size() < 2) break;
                if (u == "SHIFT") shift |= kShiftShift;
                else if (u == "CTRL") shift |= kShiftCtrl;
                else if (u == "ALT") shift |= kShiftAlt;
                else break;
                spec.remove_prefix(spec.find('+') + 1);
            }
            const auto key = KeyCode(spec);
            if (!key) return fail("unknown key");
            if (command == "KEY") {
                for (const InputEvent& e : KeyStrokeEvents(*key, shift)) add(static_cast<uint64_t>(tick), e);
            } else {
                // One half of a stroke: a key held across other input (Ctrl under a letter).
                InputEvent e;
                e.kind = command == "KEYDOWN" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                e.key = *key;
                e.shift = shift;
                add(static_cast<uint64_t>(tick), e);
            }
        } else if (command == "TYPE") {
            // The text is what follows the one blank after the command.
            if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
            // Also reached by a `type` followed by a single blank. With two blanks the second one
            // is typed.
            if (rest.empty()) return fail("nothing to type");
            for (const InputEvent& e : TypedTextEvents(Utf8ToGbk(rest))) add(static_cast<uint64_t>(tick), e);
        } else {
            return fail("unknown command");
        }
    }
    return out;
}

std::string EncodePngRgb565(const uint16_t* pixels, int width, int height, int pitchPixels) {
    if (width <= 0 || height <= 0 || pitchPixels < width) return {};
    // Sized once and written in place (not a byte appended at a time): the test harness
    // encodes every frame it dumps, dozens in some runs. The same bytes.
    const size_t rowBytes = 1 + static_cast<size_t>(width) * 3;
    // Each row is one filter byte and three bytes per pixel, without the padding that
    // `pitchPixels` may add in the source.
    std::string raw(static_cast<size_t>(height) * rowBytes, '\0');
    for (int y = 0; y < height; ++y) {
        char* out = raw.data() + static_cast<size_t>(y) * rowBytes;
        *out++ = '\0';  // filter: none
        const uint16_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitchPixels);
        for (int x = 0; x < width; ++x) {
            const uint16_t p = row[x];
            // Full 5-bit 31 becomes 248 | 7 = 255 and 6-bit 63 becomes 252 | 3 = 255, while 0
            // stays 0; a shift alone would top out at 248 and 252.
            const auto r5 = static_cast<uint8_t>(p >> 11), g6 = static_cast<uint8_t>((p >> 5) & 0x3F),
                       b5 = static_cast<uint8_t>(p & 0x1F);
            *out++ = static_cast<char>((r5 << 3) | (r5 >> 2));
            *out++ = static_cast<char>((g6 << 2) | (g6 >> 4));
            *out++ = static_cast<char>((b5 << 3) | (b5 >> 2));
        }
    }
    // The fastest level: a dump is read back once by the harness, and a run writes dozens;
    // the size hardly matters, the time does.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    // The buffer has the worst-case size. compress2 overwrites `packedSize` with the length it
    // used, and the resize below trims the string to that.
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_SPEED) != Z_OK)
        return {};
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutBe32(header, static_cast<uint32_t>(width));
    PutBe32(header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end; with the two
    // sizes it makes the 13 bytes IHDR must have.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", std::string());
    return png;
}

}  // namespace qc::platform
