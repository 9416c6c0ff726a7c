/*
 * Builds the binary map data as byte strings, field by field, in the order a reader takes them.
 * Small little-endian append helpers do the writing, and the public builders put counts before
 * their lists. The effect and condition builders return single records, which the event package
 * then joins unchanged. The builders return unpacked data; the LZSS packing is a separate last
 * step, while the text block compresses its own texts with gzip.
 */
#include "support/scene_writers.h"

#include <zlib.h>

#include <stdexcept>

#include "engine/util/keys.h"
#include "support/lzss_packer.h"

namespace qc::test {

namespace {

// Keeps the low 8 bits only, which lets the wider writers pass shifted values without masking
// them.
void U8(std::string& s, uint32_t v) { s.push_back(static_cast<char>(v & 0xFF)); }
void U16(std::string& s, uint32_t v) {
    U8(s, v);
    U8(s, v >> 8);
}
void U32(std::string& s, uint32_t v) {
    U16(s, v & 0xFFFF);
    U16(s, v >> 16);
}
// The cast keeps the two's complement bits, so -1 is written as four 0xFF bytes.
void I32(std::string& s, int32_t v) { U32(s, static_cast<uint32_t>(v)); }
// A length byte, then a field of exactly `width` bytes padded with zeros: "1001" in a width of 50
// takes 51 bytes, the first of them 4.
void Fixed(std::string& s, const std::string& text, std::size_t width) {
    U8(s, static_cast<uint32_t>(text.size()));
    std::string body = text.substr(0, width);
    body.resize(width, '\0');
    s += body;
}

}  // namespace

std::string BuildSceneMap(const SceneMapSpec& spec) {
    std::string s;
    Fixed(s, spec.ground, 50);
    U16(s, spec.width);
    U16(s, spec.height);
    U16(s, spec.rows);
    U16(s, spec.columns);
    // One byte more than columns / 8, even when the columns divide evenly: 20 columns take 3 bytes
    // a row, and so do 16.
    const std::size_t rowBytes = spec.columns / 8 + 1;
    std::string bits(rowBytes * spec.rows, '\0');
    // A blocked cell sets its bit, lowest bit first: row 2, column 11 with 3 bytes a row is byte
    // 7, bit 3 (0x08). The index is not checked, so the cells must lie within the map's rows and
    // columns.
    for (const auto& [r, c] : spec.blocked)
        bits[static_cast<std::size_t>(r) * rowBytes + static_cast<std::size_t>(c / 8)] |= static_cast<char>(1 << (c % 8));
    s += bits;
    // All four group sizes come before the first element, so the elements themselves carry no
    // group number.
    for (const auto& g : spec.groups) U16(s, static_cast<uint32_t>(g.size()));
    for (const auto& g : spec.groups)
        for (const SceneElementSpec& e : g) {
            U16(s, e.interval);
            Fixed(s, e.name, 50);
            U16(s, e.frameWidth);
            U16(s, e.frameHeight);
            U16(s, e.x);
            U16(s, e.y);
            U16(s, 0);
            U16(s, static_cast<uint16_t>(e.depthRow));
            U8(s, e.drawMode);
            U8(s, e.frameCount);
            U8(s, e.footprintW);
            U8(s, e.footprintH);
            // The footprint is written as solid, one byte of 1 for each cell; a width or height of
            // 0 adds nothing.
            s += std::string(std::size_t{e.footprintW} * e.footprintH, '\x01');
        }
    U8(s, 0);
    U8(s, static_cast<uint32_t>(spec.areas.size()));
    for (const FightAreaSpec& a : spec.areas) {
        U16(s, static_cast<uint16_t>(a.left));
        U16(s, static_cast<uint16_t>(a.top));
        U16(s, static_cast<uint16_t>(a.right));
        U16(s, static_cast<uint16_t>(a.bottom));
        U8(s, a.side);
        // Cells not listed keep the fill byte. With side 5, cell (1, 2) starts at (1 * 5 + 2) * 4
        // = 28; a position past the block makes at() throw.
        std::string cells(std::size_t{a.side} * a.side * 4, static_cast<char>(a.cellByte));
        // The cell words are stored column by column: (x, y) at (x * side + y) * 4.
        for (const FightAreaCell& c : a.cells)
            for (std::size_t i = 0; i < 4; ++i)
                cells.at((static_cast<std::size_t>(c.x) * a.side + static_cast<std::size_t>(c.y)) * 4 + i) = static_cast<char>(c.bytes[i]);
        s += cells;
    }
    return s;
}

std::string BuildEventPackage(const std::vector<EventSpec>& events, const std::vector<std::string>& conditions,
                              const std::vector<std::string>& effects) {
    std::string s;
    I32(s, static_cast<int32_t>(events.size()));
    for (const EventSpec& e : events) {
        std::string name = e.name;
        // The name is a bare field of 20 bytes with no length byte before it, unlike the names
        // written through Fixed; a longer name is cut.
        name.resize(20, '\0');
        s += name;
        U8(s, e.status);
        I32(s, static_cast<int32_t>(e.conditions.size()));
        for (int32_t c : e.conditions) I32(s, c);
        I32(s, static_cast<int32_t>(e.effects.size()));
        for (int32_t f : e.effects) I32(s, f);
    }
    // The records follow their count back to back with no sizes between them, so each must be
    // complete as passed in.
    I32(s, static_cast<int32_t>(conditions.size()));
    for (const std::string& c : conditions) s += c;
    I32(s, static_cast<int32_t>(effects.size()));
    for (const std::string& f : effects) s += f;
    return s;
}

std::string DialogueEffect(const std::vector<int32_t>& textIds) {
    std::string s;
    // The kind byte leads, then the count and the ids: two ids make 1 + 4 + 8 = 13 bytes.
    U8(s, 1);
    I32(s, static_cast<int32_t>(textIds.size()));
    for (int32_t id : textIds) I32(s, id);
    return s;
}

std::string MoveEffect(int32_t map, int32_t x, int32_t y, uint8_t facing) {
    std::string s;
    U8(s, 3);
    I32(s, map);
    I32(s, x);
    I32(s, y);
    U8(s, facing);
    return s;
}

std::string ParamEffect(uint8_t kind, int32_t param) {
    std::string s;
    U8(s, kind);
    I32(s, param);
    return s;
}

std::string QuestionEffect(int32_t textId, const std::vector<std::pair<int32_t, int32_t>>& answers) {
    std::string s;
    U8(s, 9);
    I32(s, textId);
    // The count is of answers, each a pair of 8 bytes, not of single numbers.
    I32(s, static_cast<int32_t>(answers.size()));
    for (const auto& [text, event] : answers) {
        I32(s, text);
        I32(s, event);
    }
    return s;
}

std::string TaggedCondition(uint8_t type, const std::vector<std::pair<uint16_t, int32_t>>& attributes,
                            const std::vector<std::pair<uint16_t, int32_t>>& items) {
    std::string s;
    U8(s, type);
    U8(s, 0);  // CondFlag
    // An empty list is left out together with its tag byte, and 255 closes the record in either
    // case. One attribute and no items give 2 + 1 + 4 + 6 + 1 = 14 bytes.
    if (!attributes.empty()) {
        U8(s, 2);
        I32(s, static_cast<int32_t>(attributes.size()));
        for (const auto& [code, value] : attributes) {
            U16(s, code);
            I32(s, value);
        }
    }
    if (!items.empty()) {
        U8(s, 0);
        I32(s, static_cast<int32_t>(items.size()));
        for (const auto& [id, count] : items) {
            U16(s, id);
            I32(s, count);
        }
    }
    U8(s, 255);
    return s;
}

std::string BuildObjectMap(const std::string& mapName, const std::vector<ObjectSpec>& objects) {
    std::string s;
    Fixed(s, mapName, 29);
    I32(s, static_cast<int32_t>(objects.size()));
    for (const ObjectSpec& o : objects) {
        U16(s, o.slot);
        I32(s, o.x);
        I32(s, o.y);
        U8(s, o.mode);
        U16(s, o.id);
        Fixed(s, o.name, 19);
        U16(s, o.tag);
        U8(s, o.type);
        I32(s, o.width);
        I32(s, o.height);
        U8(s, o.motion);
        I32(s, 0);
        I32(s, 0);
        U8(s, o.chance);
        I32(s, -1);
        s += std::string(10, '\xff');
        U8(s, o.shown);
        I32(s, static_cast<int32_t>(o.events.size()));
        for (int32_t e : o.events) I32(s, e);
        // Only objects of type 3 carry these 12 further bytes, so an entry's length depends on its
        // type as well as on its event count.
        if (o.type == 3) s += std::string(12, '\0');
    }
    return s;
}

std::string BuildTextBlock(const std::vector<std::pair<uint32_t, std::string>>& texts) {
    const std::string key = Keys().Bytes("event_text_key_hex");
    std::string data, index;
    for (const auto& [id, text] : texts) {
        U32(index, id);
        U16(index, static_cast<uint32_t>(text.size()));
        // The offset is taken before the text is appended: texts of 5 and 3 bytes get offsets 0
        // and 5. It counts in the data before compression.
        U32(index, static_cast<uint32_t>(data.size()));
        // The key starts again at its first byte for each text, so a text can be unscrambled alone
        // from its offset and size. The key must not be empty, since its size is the divisor.
        for (std::size_t i = 0; i < text.size(); ++i) data.push_back(static_cast<char>(text[i] ^ key[i % key.size()]));
    }
    // The zeroed stream leaves the allocator pointers null, which makes zlib use its own.
    z_stream z{};
    // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of the zlib
    // ones.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // Sized from the worst case, so that the single Z_FINISH call below has room for the whole
    // output; the string is then cut to what was written.
    std::string gz(deflateBound(&z, data.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(gz.data());
    z.avail_out = static_cast<uInt>(gz.size());
    deflate(&z, Z_FINISH);
    gz.resize(z.total_out);
    deflateEnd(&z);
    std::string s;
    U32(s, static_cast<uint32_t>(data.size()));
    U32(s, static_cast<uint32_t>(gz.size()));
    U32(s, static_cast<uint32_t>(texts.size()));
    return s + index + gz;
}

std::string PackEntry(const std::string& unpacked) { return LzssPackWithHeader(unpacked); }

}  // namespace qc::test
