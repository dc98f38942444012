/*
 * Produces random numbers from one shared four-word state: next advances it and the public
 * functions shape its 64-bit results, so a draw anywhere shifts what later callers get.
 */
#include "platform/core/random.h"

#include <cmath>

namespace tarvex {
namespace {
// xoshiro256** state: the process's one random stream.
std::uint64_t g_s[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull};

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
std::uint64_t next() {
    const std::uint64_t result = rotl(g_s[1] * 5, 7) * 9;
    const std::uint64_t t = g_s[1] << 17;
    g_s[2] ^= g_s[0]; g_s[3] ^= g_s[1]; g_s[1] ^= g_s[2]; g_s[0] ^= g_s[3];
    g_s[2] ^= t;
    g_s[3] = rotl(g_s[3], 45);
    return result;
}
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::seed(std::uint64_t s) {
    // Stretching the seed through splitmix keeps even seed 0 from giving an all-zero state, from
    // which next would return 0 forever.
    for (auto& v : g_s) v = splitmix(s);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so that both ends are reachable
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits because hi - lo can overflow int; range(2, 5) has span 3 and yields 2, 3
    // or 4.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(next() % span));
}

void Random::insideUnitCircle(float& x, float& y) {
    // The square root evens out the area: a draw of 0.25 gives radius 0.5, and that circle holds a
    // quarter of the area.
    float r = std::sqrt(value()), a = value() * 6.28318530718f;
    x = r * std::cos(a);
    y = r * std::sin(a);
}

}  // namespace tarvex
