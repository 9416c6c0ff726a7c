#include "support/kf_table_writer.h"

#include <algorithm>
#include <cstring>

namespace qc::test {

namespace {

void KfPutLE(std::string& out, std::size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string KfCount(std::size_t n) {
    std::string out(2, '\0');
    KfPutLE(out, 0, static_cast<uint32_t>(n), 2);
    return out;
}

uint32_t KfFloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

std::string BuildKfNameFile(const std::vector<KfNameSpec>& names) {
    std::string out = KfCount(names.size());
    for (const KfNameSpec& n : names) {
        std::string r(35, '\0');
        KfPutLE(r, 0, static_cast<uint32_t>(n.artId), 4);
        const std::size_t len = std::min<std::size_t>(n.name.size(), 30);
        r[4] = static_cast<char>(len);
        r.replace(5, len, n.name.substr(0, len));
        out += r;
    }
    return out;
}

std::string KfLearnRecordOfArt(int32_t artId) {
    std::string r(86, '\0');
    KfPutLE(r, 0, static_cast<uint32_t>(artId), 4);
    return r;
}

std::string BuildKfLearnFile(const std::vector<std::string>& records) {
    std::string out = KfCount(records.size());
    for (std::string r : records) {
        r.resize(86, '\0');
        out += r;
    }
    return out;
}

std::string BuildKfAtrFile(const std::vector<KfAtrSpec>& arts) {
    std::string out = KfCount(arts.size());
    for (const KfAtrSpec& a : arts) {
        std::string r(77, '\0');
        KfPutLE(r, 0, static_cast<uint32_t>(a.artId), 4);
        r[4] = static_cast<char>(a.aiByte);
        for (std::size_t i = 0; i < 3; ++i) r[7 + i] = static_cast<char>(a.skillKinds[i]);
        KfPutLE(r, 28, KfFloatBits(a.a), 4);
        KfPutLE(r, 32, KfFloatBits(a.b), 4);
        KfPutLE(r, 36, KfFloatBits(a.c), 4);
        KfPutLE(r, 64, static_cast<uint16_t>(a.battleWord), 2);
        r[72] = static_cast<char>(a.useClass);
        r[73] = static_cast<char>(a.category);
        r[76] = static_cast<char>(a.listMark);
        out += r;
    }
    return out;
}

}  // namespace qc::test

namespace qc::test {

namespace {

void KkfText(std::string& out, const std::string& text, std::size_t width) {
    const std::size_t len = std::min(text.size(), width);
    out.push_back(static_cast<char>(len));
    std::string field = text.substr(0, len);
    field.resize(width, '\0');
    out += field;
}

void KkfLE(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::string BuildKkfEntry(uint8_t openingPage, uint8_t pathKind, const std::vector<KkfPageSpec>& pages,
                          int16_t frameDelay, const std::string& sound1, const std::string& sound2, int16_t soundPage1,
                          int16_t soundPage2) {
    std::string out("\x01\x02\x03", 3);
    out.push_back(static_cast<char>(openingPage));
    out.push_back(static_cast<char>(pathKind));
    out.push_back(static_cast<char>(pages.empty() ? 0 : pages.size() - 1));
    for (const KkfPageSpec& p : pages) {
        out.push_back(static_cast<char>(p.pictures.size()));
        out.push_back(static_cast<char>(p.extras));
        out += std::string(77u * p.extras, '\0');
        for (const KkfPictureSpec& r : p.pictures) {
            KkfLE(out, static_cast<uint16_t>(r.x), 2);
            KkfLE(out, static_cast<uint16_t>(r.y), 2);
            out.push_back(static_cast<char>(r.limit));
            KkfText(out, r.name, 50);
            KkfLE(out, r.index, 2);
            out.push_back(static_cast<char>(r.flag));
            for (int32_t v : {r.left, r.top, r.right, r.bottom}) KkfLE(out, static_cast<uint32_t>(v), 4);
        }
    }
    KkfLE(out, static_cast<uint16_t>(frameDelay), 2);
    KkfText(out, sound1, 60);
    KkfText(out, sound2, 60);
    KkfLE(out, static_cast<uint16_t>(soundPage1), 2);
    KkfLE(out, static_cast<uint16_t>(soundPage2), 2);
    KkfLE(out, 0, 2);
    return out;
}

}  // namespace qc::test
