#pragma once
// The engine's one random source, seedable so that runs and tests are reproducible.
#include <cstdint>

namespace tarvex {

class Random {
public:
    static void seed(std::uint64_t s);
    /// Uniform float in the closed range between a and b (either order).
    static float range(float a, float b);
    /// Uniform int in [lo, hi); returns lo when hi <= lo.
    static int range(int lo, int hi);
    /// Uniform float in [0, 1].
    static float value();
    /// Point uniformly inside the unit sphere / circle.
    static void insideUnitCircle(float& x, float& y);
};

}  // namespace tarvex
