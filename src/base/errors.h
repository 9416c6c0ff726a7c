// The error model of the client: every error the game raises derives from GameError.
// Range, overflow and division errors abandon the current operation up to the nearest
// handler; the main loop and the input and socket handlers catch GameError (and
// std::exception) and log it.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <iterator>

namespace qc {

class GameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index, string position or narrowed value outside its range.
class RangeError : public GameError {
public:
    explicit RangeError(const std::string& what = "range check error") : GameError(what) {}
};

// Integer arithmetic that leaves its range.
class IntOverflowError : public GameError {
public:
    explicit IntOverflowError(const std::string& what = "integer overflow") : GameError(what) {}
};

class DivByZeroError : public GameError {
public:
    explicit DivByZeroError(const std::string& what = "division by zero") : GameError(what) {}
};

// A file or stream that ends early or cannot be read.
class ReadError : public GameError {
public:
    explicit ReadError(const std::string& what = "read error") : GameError(what) {}
};

// Plain errors with the game's fixed messages ("invalid index", "memory not load").
class PlainError : public GameError {
public:
    using GameError::GameError;
};

// ---- checked arithmetic -------------------------------------------------

template <typename T>
T CheckedAdd(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T r;
    if (__builtin_add_overflow(a, b, &r)) throw IntOverflowError();
    return r;
}

template <typename T>
T CheckedSub(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T r;
    if (__builtin_sub_overflow(a, b, &r)) throw IntOverflowError();
    return r;
}

template <typename T>
T CheckedMul(T a, T b) {
    static_assert(std::is_integral_v<T>);
    T r;
    if (__builtin_mul_overflow(a, b, &r)) throw IntOverflowError();
    return r;
}

// Integer division that raises on a zero divisor and on the one overflowing case.
template <typename T>
T CheckedDiv(T a, T b) {
    static_assert(std::is_integral_v<T>);
    if (b == 0) throw DivByZeroError();
    if constexpr (std::is_signed_v<T>) {
        if (a == std::numeric_limits<T>::min() && b == -1) throw IntOverflowError();
    }
    return a / b;
}

template <typename T>
T CheckedMod(T a, T b) {
    static_assert(std::is_integral_v<T>);
    if (b == 0) throw DivByZeroError();
    if constexpr (std::is_signed_v<T>) {
        if (b == -1) return 0;
    }
    return a % b;
}

// Narrows v to To, raising a range error when it does not fit.
template <typename To, typename From>
To Narrow(From v) {
    static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
    if (!std::in_range<To>(v)) throw RangeError();
    return static_cast<To>(v);
}

// Raises a range error unless lo <= v <= hi.
template <typename T>
void CheckRange(T v, T lo, T hi) {
    if (v < lo || v > hi) throw RangeError();
}

// An object that always exists at this point of the running client (made at start-up, or
// with the stage that runs the caller): a missing one is the caller's fault, a range error.
template <typename T>
T& Required(T* object) {
    if (object == nullptr) throw RangeError("missing object");
    return *object;
}

// Raises a range error unless 0 <= index < count; returns the index as size_t.
template <typename I, typename N>
std::size_t CheckIndex(I index, N count) {
    static_assert(std::is_integral_v<I> && std::is_integral_v<N>);
    if (std::cmp_less(index, 0) || !std::cmp_less(index, count)) throw RangeError();
    return static_cast<std::size_t>(index);
}

// Element access into a fixed array with the range check of the design.
template <typename Array, typename I>
auto& At(Array& a, I index) {
    return a[CheckIndex(index, std::size(a))];
}

}  // namespace qc
