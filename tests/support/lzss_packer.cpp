#include "support/lzss_packer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace qc::test {
namespace {

constexpr int N = 4096;
constexpr int F = 18;
constexpr int THRESHOLD = 2;
constexpr int NIL = N;

class Packer {
public:
    std::string Run(std::string_view in) {
        std::string out;
        for (int i = N + 1; i <= N + 256; ++i) rson_[i] = NIL;
        for (int i = 0; i < N; ++i) dad_[i] = NIL;
        unsigned char code[17];
        int codePtr = 1;
        unsigned char mask = 1;
        code[0] = 0;
        int s = 0, r = N - F;
        for (int i = s; i < r; ++i) text_[i] = ' ';
        size_t next = 0;
        auto get = [&](int& c) {
            if (next >= in.size()) return false;
            c = static_cast<unsigned char>(in[next++]);
            return true;
        };
        int len = 0, c = 0;
        for (; len < F && get(c); ++len) text_[r + len] = static_cast<unsigned char>(c);
        if (len == 0) return out;
        for (int i = 1; i <= F; ++i) Insert(r - i);
        Insert(r);
        do {
            if (matchLength_ > len) matchLength_ = len;
            if (matchLength_ <= THRESHOLD) {
                matchLength_ = 1;
                code[0] |= mask;
                code[codePtr++] = text_[r];
            } else {
                code[codePtr++] = static_cast<unsigned char>(matchPosition_);
                code[codePtr++] =
                    static_cast<unsigned char>(((matchPosition_ >> 4) & 0xF0) | (matchLength_ - (THRESHOLD + 1)));
            }
            mask = static_cast<unsigned char>(mask << 1);
            if (mask == 0) {
                out.append(reinterpret_cast<const char*>(code), static_cast<size_t>(codePtr));
                code[0] = 0;
                codePtr = 1;
                mask = 1;
            }
            const int last = matchLength_;
            int i = 0;
            for (; i < last && get(c); ++i) {
                Delete(s);
                text_[s] = static_cast<unsigned char>(c);
                if (s < F - 1) text_[s + N] = static_cast<unsigned char>(c);
                s = (s + 1) & (N - 1);
                r = (r + 1) & (N - 1);
                Insert(r);
            }
            while (i++ < last) {
                Delete(s);
                s = (s + 1) & (N - 1);
                r = (r + 1) & (N - 1);
                if (--len) Insert(r);
            }
        } while (len > 0);
        if (codePtr > 1) out.append(reinterpret_cast<const char*>(code), static_cast<size_t>(codePtr));
        return out;
    }

private:
    void Insert(int r) {
        int cmp = 1;
        const unsigned char* key = &text_[r];
        int p = N + 1 + key[0];
        rson_[r] = lson_[r] = NIL;
        matchLength_ = 0;
        for (;;) {
            if (cmp >= 0) {
                if (rson_[p] != NIL) {
                    p = rson_[p];
                } else {
                    rson_[p] = r;
                    dad_[r] = p;
                    return;
                }
            } else {
                if (lson_[p] != NIL) {
                    p = lson_[p];
                } else {
                    lson_[p] = r;
                    dad_[r] = p;
                    return;
                }
            }
            int i = 1;
            for (; i < F; ++i)
                if ((cmp = key[i] - text_[p + i]) != 0) break;
            if (i > matchLength_) {
                matchPosition_ = p;
                if ((matchLength_ = i) >= F) break;
            }
        }
        dad_[r] = dad_[p];
        lson_[r] = lson_[p];
        rson_[r] = rson_[p];
        dad_[lson_[p]] = r;
        dad_[rson_[p]] = r;
        if (rson_[dad_[p]] == p)
            rson_[dad_[p]] = r;
        else
            lson_[dad_[p]] = r;
        dad_[p] = NIL;
    }

    void Delete(int p) {
        if (dad_[p] == NIL) return;
        int q;
        if (rson_[p] == NIL) {
            q = lson_[p];
        } else if (lson_[p] == NIL) {
            q = rson_[p];
        } else {
            q = lson_[p];
            if (rson_[q] != NIL) {
                do {
                    q = rson_[q];
                } while (rson_[q] != NIL);
                rson_[dad_[q]] = lson_[q];
                dad_[lson_[q]] = dad_[q];
                lson_[q] = lson_[p];
                dad_[lson_[p]] = q;
            }
            rson_[q] = rson_[p];
            dad_[rson_[p]] = q;
        }
        dad_[q] = dad_[p];
        if (rson_[dad_[p]] == p)
            rson_[dad_[p]] = q;
        else
            lson_[dad_[p]] = q;
        dad_[p] = NIL;
    }

    unsigned char text_[N + F - 1] = {};
    int lson_[N + 1] = {};
    int rson_[N + 257] = {};
    int dad_[N + 1] = {};
    int matchPosition_ = 0;
    int matchLength_ = 0;
};

}  // namespace

std::string LzssPack(std::string_view data) {
    auto packer = std::make_unique<Packer>();
    return packer->Run(data);
}

std::string LzssPackWithHeader(std::string_view data) {
    std::string out = "\x56\x8D\x0F\x20";
    const auto n = static_cast<uint32_t>(data.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(n >> (8 * i)));
    return out + LzssPack(data);
}

}  // namespace qc::test
