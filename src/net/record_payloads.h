// The two received lists, first in first out: the codes, and the payloads in one byte
// string. A record costs one copy of its bytes at most (none when the string takes over the
// read buffer it lies in, see Adopt) and no allocation once the lists have grown to a
// read's worth. Payloads are read as views that stay good until the next push or pop; a
// taken payload is handed out as a view of the same bytes (no second copy).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/bytestring.h"

namespace qc {

class RecordCodes {
public:
    void push_back(uint8_t code) { codes_.push_back(code); }
    size_t size() const { return codes_.size() - head_; }
    bool empty() const { return head_ == codes_.size(); }
    uint8_t operator[](size_t i) const { return codes_[head_ + i]; }
    uint8_t at(size_t i) const {
        if (i >= size()) throw std::out_of_range("RecordCodes::at");
        return (*this)[i];
    }
    uint8_t front() const { return (*this)[0]; }
    void pop_front() {
        if (!empty()) take_front();
    }
    // The first code, taken off the list (which must not be empty).
    uint8_t take_front() {
        const uint8_t code = codes_[head_];
        if (++head_ == codes_.size()) {
            clear();
        } else if (head_ >= kCompactRecords && head_ * 2 >= codes_.size()) {
            codes_.erase(codes_.begin(), codes_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        return code;
    }
    void clear() {
        codes_.clear();
        head_ = 0;
    }

private:
    static constexpr size_t kCompactRecords = 4096;
    std::vector<uint8_t> codes_;
    size_t head_ = 0;
};

class RecordPayloads {
public:
    void push_back(std::string_view payload) {
        spans_.push_back(Span{bytes_.size(), payload.size()});
        bytes_.append(payload);
    }
    size_t size() const { return spans_.size() - head_; }
    bool empty() const { return head_ == spans_.size(); }
    std::string_view operator[](size_t i) const {
        const Span& s = spans_[head_ + i];
        return std::string_view(bytes_.data() + s.offset, s.size);
    }
    std::string_view at(size_t i) const {
        if (i >= size()) throw std::out_of_range("RecordPayloads::at");
        return (*this)[i];
    }
    std::string_view front() const { return (*this)[0]; }
    // Takes the first payload off the list and hands out its bytes where they lie: the
    // view stays good until the next take, pop or clear, and until the next push (which
    // may move the bytes). The room it held is given back at the next take or pop.
    std::string_view take_front() {
        if (held_) {
            if (!Release()) return {};
        } else if (empty()) {
            return {};
        }
        const Span s = spans_[head_++];
        held_ = true;
        return std::string_view(bytes_.data() + s.offset, s.size);
    }
    void pop_front() {
        if (empty()) return;
        take_front();
        Release();
    }

    // Payloads kept where they lie in the read buffer, without a copy. Only while nothing
    // waits on the list (false otherwise): the records pushed with push_back_at are spans
    // of `raw`, whose first `used` bytes Adopt then takes over; the rest of `raw` stays
    // there (copied into the list's former room).
    bool StartAdopting() {
        Release();
        return empty() && bytes_.empty();
    }
    void push_back_at(size_t offset, size_t size) { spans_.push_back(Span{offset, size}); }
    void Adopt(ByteString& raw, size_t used) {
        if (used == 0) return;
        bytes_.swap(raw);
        raw.assign(bytes_, used);
        bytes_.resize(used);
    }
    void clear() {
        bytes_.clear();
        spans_.clear();
        head_ = 0;
        held_ = false;
    }

private:
    // What the records taken before left: with none waiting the lists start again; once
    // most of what is stored has been taken, the rest moves to the front (the string holds
    // at most about twice what waits, and a read's worth besides).
    // False when nothing waits any more (the lists were cleared).
    bool Release() {
        if (!held_) return !empty();
        held_ = false;
        if (empty()) {
            clear();
            return false;
        }
        const size_t taken = spans_[head_].offset;
        if ((head_ >= kCompactRecords && head_ * 2 >= spans_.size()) ||
            (taken >= kCompactBytes && taken * 2 >= bytes_.size()))
            Compact(taken);
        return true;
    }
    void Compact(size_t taken) {
        bytes_.erase(0, taken);
        spans_.erase(spans_.begin(), spans_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
        for (Span& s : spans_) s.offset -= taken;
    }

    static constexpr size_t kCompactRecords = 4096;
    static constexpr size_t kCompactBytes = size_t{64} << 10;
    struct Span {
        size_t offset;
        size_t size;
    };
    ByteString bytes_;
    std::vector<Span> spans_;
    size_t head_ = 0;
    // The last payload taken is still handed out (its bytes stay where they are).
    bool held_ = false;
};

}  // namespace qc
