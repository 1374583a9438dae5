// The 6-byte real number format that record buffers use for numeric fields with
// decimals: byte 0 the exponent biased by 129 (0 means zero), bytes 1..5 the mantissa
// from least to most significant, the top bit of byte 5 the sign.
#pragma once

#include <cstdint>

namespace store::table {

double Real48ToDouble(const std::uint8_t* bytes);
// Values too large for the format become the largest magnitude, too small become zero.
void DoubleToReal48(double value, std::uint8_t* bytes);

}  // namespace store::table
