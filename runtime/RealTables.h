// runtime/RealTables.h: the constants and tables of the real functions, as
// 128-bit fixed-point integers (Qn: the value times 2^n), generated with
// 200-digit arithmetic by tools/gen_real_tables.py.
#pragma once

#include <cstdint>

namespace orbitula::real {

__extension__ typedef unsigned __int128 U128;

extern const U128 kLn2Q128;             // ln 2; the next 64 bits in kLn2Q128Low
extern const std::uint64_t kLn2Q128Low;
extern const U128 kLog2EQ126;           // 1 / ln 2
extern const std::uint64_t kInvLn2Q63;  // 1 / ln 2, for choosing the reduction step only
extern const U128 kHalfPiQ127;          // pi / 2
extern const std::uint64_t kTwoOverPi[5];  // the first 320 bits of 2/pi, most significant word first

extern const U128 kExp2Steps[256];      // 2^(j/256), Q127

constexpr int kLnSecondFirst = -128;
constexpr int kLnSecondLast = 256;
extern const std::uint32_t kLnFirstC[256];
extern const U128 kLnFirstLog[256];     // Q127
extern const std::uint32_t kLnSecondC[kLnSecondLast - kLnSecondFirst + 1];
extern const U128 kLnSecondLog[kLnSecondLast - kLnSecondFirst + 1];  // Q127, two's complement

extern const U128 kAtanSteps[65];       // atan(j/64), Q127
extern const U128 kSinSteps[52];        // sin(j/64), Q127
extern const U128 kCosSteps[52];        // cos(j/64), Q127

}  // namespace orbitula::real
