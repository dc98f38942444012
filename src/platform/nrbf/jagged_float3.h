#pragma once
// A float[A][B][C] table stored flat, written as the jagged array of arrays of float arrays.
#include <cstddef>
#include <vector>

namespace tarvex::nrbf {

template <int A, int B, int C>
struct JaggedFloat3 {
    static constexpr std::size_t kSize = static_cast<std::size_t>(A) * B * C;
    /// Row-major [a][b][c]; always kSize entries (a write refuses any other size).
    std::vector<float> values = std::vector<float>(kSize, 0.0f);

    float& at(int a, int b, int c) { return values[index(a, b, c)]; }
    float at(int a, int b, int c) const { return values[index(a, b, c)]; }
    static constexpr std::size_t index(int a, int b, int c) {
        return (static_cast<std::size_t>(a) * B + static_cast<std::size_t>(b)) * C + static_cast<std::size_t>(c);
    }
    bool operator==(const JaggedFloat3&) const = default;
};

}  // namespace tarvex::nrbf
