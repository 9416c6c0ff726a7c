// One large table whose every byte starts at zero, made on first use from memory the
// system hands out already cleared. A table of tens of megabytes that is value-initialised
// the usual way is written byte by byte at start-up, each of its pages faulted in, although
// the game fills only the records its data holds; here a page is touched only when a
// record on it is read or written.
//
// T must be trivially copyable and its value-initialised state all zero bytes (the tables
// of fixed records are: numbers 0, texts empty); a test checks it for each table that uses
// this.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace qc {

template <class T>
class ZeroedBlock {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    // The table, made all zero on first use.
    T& Get() {
        if (!block_) {
            void* p = std::calloc(1, sizeof(T));
            if (!p) throw std::bad_alloc();
            block_.reset(static_cast<T*>(p));
        }
        return *block_;
    }
    // Back to all zero without writing it: the old block is freed and the next use takes a
    // fresh one, so references into the table do not survive a reset.
    void Reset() { block_.reset(); }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> block_;
};

// The same for an array whose length is known only at run time.
template <class T>
class ZeroedArray {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    // `count` elements, all zero (at least one, so that get() is never null).
    void reset(std::size_t count) {
        block_.reset();
        void* p = std::calloc(count == 0 ? 1 : count, sizeof(T));
        if (!p) throw std::bad_alloc();
        block_.reset(static_cast<T*>(p));
    }
    T* get() const { return block_.get(); }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> block_;
};

}  // namespace qc
