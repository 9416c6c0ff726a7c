/*
 * Serialises ground data and the object catalogue into the byte layouts that a reader of the
 * game's files takes. A test fills a TileMap, TileMapEntry expands it to bytes, and LzssLiterals
 * can then wrap those bytes as a packed block. The sea grid, texture and picture functions stand
 * apart from that path and return their bytes. WriteObjectCatalogue alone touches the disk.
 */
#include "tile_map_writer.h"

#include <algorithm>
#include <map>

#include "picture_writer.h"
#include "platform/files.h"
#include "support/bytes.h"

namespace qc::test {

TileMap::TileMap(uint16_t w, uint16_t h, uint8_t groundCode)
    : width(w), height(h), cells(size_t(w) * h, std::array<uint8_t, 5>{groundCode, 0, 0, 0, 0}) {}

// The image is 241 x 1,441 bytes, so u must be 0 to 1927 and v 0 to 1440; neither is checked.
// Block(10, 5) sets 0x20 in byte 1446.
void TileMap::Block(int u, int v) { block[size_t(u / 8) * 1441 + size_t(v)] |= static_cast<uint8_t>(0x80 >> (u % 8)); }

std::string TileMapEntry(const TileMap& map) {
    std::string s;
    s.reserve(6 + map.cells.size() * 5 + 4 * 4 + 8 + map.block.size());
    PutLe16(s, map.width);
    PutLe16(s, map.height);
    // The offset turns a signed step into an unsigned byte: -128 becomes 0, 1 becomes 129.
    s.push_back(static_cast<char>(map.stepX + 128));
    s.push_back(static_cast<char>(map.stepY + 128));
    for (const auto& cell : map.cells) s.append(reinterpret_cast<const char*>(cell.data()), 5);
    for (const auto& list : map.lists) {
        PutLe32(s, static_cast<uint32_t>(list.size()));
        for (const TileObject& o : list) {
            PutLe32(s, o.id);
            PutLe32(s, static_cast<uint32_t>(o.column));
            PutLe32(s, static_cast<uint32_t>(o.row));
        }
    }
    s.append(8, '\0');
    s.append(reinterpret_cast<const char*>(map.block.data()), map.block.size());
    return s;
}

std::string LzssLiterals(const std::string& data) {
    std::string s = "\x56\x8D\x0F\x20";
    PutLe32(s, static_cast<uint32_t>(data.size()));
    s.reserve(s.size() + data.size() + data.size() / 8 + 1);
    for (size_t i = 0; i < data.size(); i += 8) {
        // A set flag bit marks a literal, so 0xFF announces eight of them. The last group keeps
        // the full flag even when fewer bytes follow: 10 bytes of data give 8 + 2 + 10 = 20 bytes.
        s.push_back(static_cast<char>(0xFF));
        s.append(data, i, std::min<size_t>(8, data.size() - i));
    }
    return s;
}

std::string SeaGrid(const std::vector<std::array<int, 2>>& seaCells) {
    std::string g(38400, '\0');
    for (const auto& [c, r] : seaCells) {
        // OR keeps neighbours that share the byte, and a repeated cell changes nothing. Cell (10,
        // 3) sets bit 2 of byte 483; the bits run the other way round from those in
        // TileMap::Block.
        g[size_t(c / 8) * 480 + size_t(r)] = static_cast<char>(g[size_t(c / 8) * 480 + size_t(r)] | (1 << (c % 8)));
    }
    return g;
}

std::string FlatTexture(uint8_t b, uint8_t g, uint8_t r) {
    std::vector<uint8_t> bgr(size_t(480) * 384 * 3);
    for (size_t i = 0; i < bgr.size(); i += 3) {
        bgr[i] = b;
        bgr[i + 1] = g;
        bgr[i + 2] = r;
    }
    return MakeJpegBgr(480, 384, bgr, 100);
}

std::string Picture8(int32_t width, int32_t height, const std::vector<uint16_t>& pixels) {
    std::vector<uint16_t> palette;
    std::map<uint16_t, uint8_t> index;
    std::vector<uint8_t> indexes;
    indexes.reserve(pixels.size());
    for (uint16_t p : pixels) {
        auto it = index.find(p);
        if (it == index.end()) {
            // The index is the palette size before the colour is added, which is the place it then
            // takes. Pixels A, B, A give indexes 0, 1, 0. A 257th colour would wrap to index 0.
            it = index.emplace(p, static_cast<uint8_t>(palette.size())).first;
            palette.push_back(p);
        }
        indexes.push_back(it->second);
    }
    return RlePictureEntry(width, height, palette, PackRleRows(width, height, indexes));
}

bool WriteObjectCatalogue(const std::filesystem::path& root, const std::vector<CatalogueObject>& objects) {
    std::string pos, pak;
    for (const CatalogueObject& o : objects) {
        PutLe32(pos, static_cast<uint32_t>(o.id));
        // The offset must be taken before the record is appended, so that it points at the
        // record's start.
        PutLe32(pos, static_cast<uint32_t>(pak.size()));
        std::string rec(124, '\0');
        const std::string file = o.name + ".bmp";
        rec[0] = static_cast<char>(file.size());
        // A length byte comes first, then the text. Name and extension together must fit bytes 1
        // to 99, since the id is written at 100.
        std::copy(file.begin(), file.end(), rec.begin() + 1);
        // Writes the low bytes of v, least significant first, so a negative anchor keeps its two's
        // complement form: -5 becomes FB FF.
        auto at = [&](size_t off, uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) rec[off + size_t(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        at(100, static_cast<uint32_t>(o.id), 4);
        at(104, static_cast<uint32_t>(o.width), 2);
        at(106, static_cast<uint32_t>(o.height), 2);
        at(108, static_cast<uint32_t>(o.anchorX), 2);
        at(110, static_cast<uint32_t>(o.anchorY), 2);
        rec[114] = static_cast<char>(o.frameCount);
        rec[116] = static_cast<char>(o.frameDelay);
        pak += rec;
        // The object's sub-cell grid and cell grid.
        const size_t cw = size_t(o.width / 48), ch = size_t(o.height / 48);
        // Nine sub-cells and one cell per 48 x 48 square, all zero. A 96 x 48 object adds 18 + 2 =
        // 20 bytes, so the next record starts 144 bytes after this one.
        pak.append(ch * 3 * cw * 3 + ch * cw, '\0');
    }
    // The folder must exist before the files. The chain stops at the first failure, so false can
    // leave the index file written without its data file.
    return platform::CreateDirs(root / "pic") && platform::WriteFileReplacing(root / "pic" / "Comt2.Pos", pos) &&
           platform::WriteFileReplacing(root / "pic" / "S02.pak", pak);
}

}  // namespace qc::test
