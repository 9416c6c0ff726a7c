// Single instances are reached by the names the game gives them, through accessors that
// return a reference (base/single_state.h). Tests replace one for their own lifetime with
// ScopedGlobal(Name(), value) and get the previous value back afterwards.
#pragma once

#include <utility>

namespace qc {

template <typename T>
class ScopedGlobal {
public:
    ScopedGlobal(T& global, T value) : global_(global), previous_(std::move(global)) { global_ = std::move(value); }
    ~ScopedGlobal() { global_ = std::move(previous_); }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

private:
    T& global_;
    T previous_;
};

}  // namespace qc
