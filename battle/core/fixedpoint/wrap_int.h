#pragma once
// Two's-complement wrapping arithmetic. Peers compute match state with overflowing
// 32-bit products in a few places, so we reproduce the wrap instead of relying on
// signed overflow (undefined in C++).
#include <cstdint>
#include <limits>

namespace ardenfall::FixedPoint::wrap {

constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t Mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int64_t Add(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
constexpr std::int64_t Sub(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
constexpr std::int64_t Mul(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// Truncating division; 0 for a zero divisor (the layer's rule), and MIN / -1 wraps to MIN.
constexpr std::int32_t Div(std::int32_t a, std::int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return Sub(0, a);
    return a / b;
}
constexpr std::int64_t Div(std::int64_t a, std::int64_t b) {
    if (b == 0) return 0;
    if (b == -1) return Sub(std::int64_t{0}, a);
    return a / b;
}

// The low 32 bits of a 64-bit value.
constexpr std::int32_t Low32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

}  // namespace ardenfall::FixedPoint::wrap
