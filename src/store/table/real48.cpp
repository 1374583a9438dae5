/*
 * Converts between double and the 6-byte reals by splitting a value into sign, exponent and a
 * 39-bit fraction whose leading 1 is implied, not stored.
 */
#include "store/table/real48.h"

#include <cmath>
#include <cstring>

namespace store::table {
namespace {

constexpr int kBias = 129;
constexpr int kMantissaBits = 39;

}  // namespace

double Real48ToDouble(const std::uint8_t* b) {
    if (b[0] == 0) return 0.0;
    std::uint64_t mantissa = 0;
    // Byte 5 goes in first and so ends up on top, with the sign in bit 39.
    for (int i = 5; i >= 1; --i) mantissa = (mantissa << 8) | b[i];
    const bool negative = (mantissa >> kMantissaBits) & 1;
    mantissa &= (std::uint64_t{1} << kMantissaBits) - 1;
    const double fraction = 1.0 + std::ldexp(static_cast<double>(mantissa), -kMantissaBits);
    const double value = std::ldexp(fraction, b[0] - kBias);
    return negative ? -value : value;
}

// 10.0 is 1.25 * 2^3: the exponent byte is 3 + 129 = 132 and the fraction 0.25 * 2^39 sets bit 37,
// giving the hex bytes 84 00 00 00 00 20.
void DoubleToReal48(double value, std::uint8_t* b) {
    std::memset(b, 0, 6);
    if (value == 0.0 || !std::isfinite(value)) return;
    const bool negative = value < 0;
    int exponent = 0;
    double fraction = std::frexp(std::fabs(value), &exponent);  // 0.5 <= fraction < 1
    // value = 1.f * 2^(exponent - 1)
    std::uint64_t mantissa = static_cast<std::uint64_t>(std::llround(std::ldexp(fraction * 2.0 - 1.0, kMantissaBits)));
    if (mantissa >> kMantissaBits) {  // rounding carried into the hidden bit
        mantissa = 0;
        ++exponent;
    }
    int biased = exponent - 1 + kBias;
    if (biased <= 0) return;
    if (biased > 255) {
        biased = 255;
        mantissa = (std::uint64_t{1} << kMantissaBits) - 1;
    }
    if (negative) mantissa |= std::uint64_t{1} << kMantissaBits;
    b[0] = static_cast<std::uint8_t>(biased);
    for (int i = 1; i <= 5; ++i) {
        b[i] = static_cast<std::uint8_t>(mantissa);
        mantissa >>= 8;
    }
}

}  // namespace store::table
