// The program's one source of ordinary random draws (the game's uniform "Random(n)").
// Draws that every client must repeat come from the battle data's shared table, never
// from here. Tests install a seeded source with ScopedRandom.
#pragma once

#include <cstdint>

namespace qc {

class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 0) : state_(seed) {}
    void Seed(uint32_t seed) { state_ = seed; }
    uint32_t SeedValue() const { return state_; }
    // Uniform 0..n-1; 0 when n <= 0.
    int32_t Next(int32_t n);

private:
    uint32_t state_;
};

// The source in use (created with seed 0; the start-up seeds it from the clock).
RandomSource& Random();

class ScopedRandom {
public:
    explicit ScopedRandom(uint32_t seed);
    ~ScopedRandom();
    ScopedRandom(const ScopedRandom&) = delete;
    ScopedRandom& operator=(const ScopedRandom&) = delete;
    RandomSource& Source() { return source_; }

private:
    RandomSource source_;
    RandomSource* previous_;
};

}  // namespace qc
