#pragma once

#include <cstdint>

namespace artgen {

// A small seeded generator (PCG32), so decorations and noise come out the same on every run
// and with every standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}

    std::uint32_t next()
    {
        std::uint64_t old = state_;
        state_ = old * 6364136223846793005ull + 1442695040888963407ull;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
    // Uniform in [lo, hi).
    double uniform(double lo = 0.0, double hi = 1.0) { return lo + (hi - lo) * (next() / 4294967296.0); }

private:
    std::uint64_t state_;
};

} // namespace artgen
