// Reproducible random numbers for tests that sweep many designs: the same on every build.
#pragma once

#include <cstdint>
#include <random>

namespace vz::test {

// The standard fixes the sequence of mt19937_64 but not the output of its distributions, so
// the numbers are formed here from the engine's raw 64 bits.
class Random {
  public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // Uniform in [lo, hi): the top 53 bits of one output as a fraction.
    double Uniform(double lo, double hi) {
        return lo + (hi - lo) * (static_cast<double>(engine_() >> 11) * 0x1p-53);
    }
    // Uniform in 0 … n − 1.
    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
    bool Chance(double p) { return Uniform(0, 1) < p; }

  private:
    std::mt19937_64 engine_;
};

} // namespace vz::test
