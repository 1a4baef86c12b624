// tests/SoftExtCheck.h: one x87 operation and its software twin, compared to
// the bit and by the fault the arithmetic's checks would raise; shared by the
// differential test and the fuzz target (x86-64 only).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "runtime/Arith.h"
#include "runtime/ExtParts.h"
#include "runtime/SoftExt.h"

namespace orbitula::test {

inline bool operator==(const TExtParts& a, const TExtParts& b)
{
    // Compared as fields, so NaNs, which never equal themselves as numbers, and zeros of either
    // sign match only by encoding.
    return a.Negative == b.Negative && a.Exponent == b.Exponent && a.Significand == b.Significand;
}

inline TExtParts X87PartsOf(long double x)
{
    // The x87 format takes ten bytes: 0–7 hold the significand with its explicit integer bit, 8–9
    // the sign in bit 15 and the 15-bit biased exponent. The zeroed buffer leaves the padding
    // defined.
    unsigned char raw[16] = {};
    std::memcpy(raw, &x, 10);
    TExtParts p;
    std::memcpy(&p.Significand, raw, 8);
    const unsigned top = raw[8] | raw[9] << 8;
    p.Negative = (top & 0x8000u) != 0;
    p.Exponent = static_cast<std::uint16_t>(top & 0x7FFFu);
    return p;
}

/// The canonical encoding with these fields: the integer bit set exactly
/// above the subnormal range, an exponent of 0x7FFF read as infinity.
inline long double FromX87Parts(bool negative, std::uint16_t exponent, std::uint64_t significand)
{
    // An exponent of 0x7FFF or more becomes infinity: the significand is cleared here and the next
    // step sets only the integer bit, so no NaN can be built.
    if (exponent >= 0x7FFF) significand = 0, exponent = 0x7FFF;
    // The integer bit follows the exponent: set for any nonzero exponent, cleared for zero and
    // subnormals.
    if (exponent != 0) significand |= std::uint64_t{1} << 63;
    else significand &= ~(std::uint64_t{1} << 63);
    unsigned char raw[16] = {};
    std::memcpy(raw, &significand, 8);
    const unsigned top = (negative ? 0x8000u : 0u) | exponent;
    raw[8] = static_cast<unsigned char>(top);
    raw[9] = static_cast<unsigned char>(top >> 8);
    long double x;
    std::memcpy(&x, raw, sizeof x);
    return x;
}

// Biased is narrowed to the 16-bit field.
inline TExtParts SoftParts(SoftExt x) { return {x.Negative(), static_cast<std::uint16_t>(x.Biased()), x.Significand}; }

inline SoftExt ToSoft(long double x)
{
    const TExtParts p = X87PartsOf(x);
    return SoftExt::Make(p.Negative, p.Exponent, p.Significand);
}

/// The value as the build's own extended type.
inline Ext AsExt(long double x)
{
#ifdef ORBITULA_SOFT_EXT
    return ToSoft(x);
#else
    return x;
#endif
}

inline std::string Hex(const TExtParts& p)
{
    char buf[40];
    // Sign, four hex exponent digits, a colon and sixteen significand digits make 22 characters,
    // well inside the buffer.
    std::snprintf(buf, sizeof buf, "%c%04x:%016llx", p.Negative ? '-' : '+', p.Exponent,
                  static_cast<unsigned long long>(p.Significand));
    return buf;
}

// The fault the arithmetic's checks raise for an operation on these operands
// and the result's kind: 0 none, 1 invalid, 2 division by zero, 3 overflow.
template <class T>
int FaultOf(char op, T a, T b, bool nan, bool inf)
{
    // Division by zero is checked first: 0/0 is invalid (1), any other x/0 is division by zero (2)
    // even though its result is infinite. Only then does a NaN result count as invalid and an
    // infinite one as overflow.
    if (op == '/' && b == T(0)) return a == T(0) ? 1 : 2;
    if (op == 'r' && a < T(0)) return 1;
    if (nan) return 1;
    if (inf) return 3;
    return 0;
}

inline void ExpectSame(std::ostream& report, const char* what, long double a, long double b, long double x87,
                       SoftExt soft)
{
    // A mismatch is written to the report with both operands and both results in hex; nothing
    // throws, so one run lists every difference.
    if (!(X87PartsOf(x87) == SoftParts(soft))) {
        report << what << " of " << Hex(X87PartsOf(a)) << " and " << Hex(X87PartsOf(b)) << ": x87 "
                      << Hex(X87PartsOf(x87)) << ", software " << Hex(SoftParts(soft)) << '\n';
    }
}

inline void CheckBinary(long double a, long double b, std::ostream& report)
{
    const SoftExt sa = ToSoft(a), sb = ToSoft(b);
    // On x86-64, long double arithmetic runs on the x87 unit, which is what the software results
    // are held against.
    const long double x87[] = {a + b, a - b, a * b, a / b};
    const SoftExt soft[] = {sa + sb, sa - sb, sa * sb, sa / sb};
    const char ops[] = {'+', '-', '*', '/'};
    for (int i = 0; i < 4; ++i) {
        const char name[] = {ops[i], 0};
        ExpectSame(report, name, a, b, x87[i], soft[i]);
        const int f1 = FaultOf(ops[i], a, b, std::isnan(x87[i]), std::isinf(x87[i]));
        const int f2 = FaultOf(ops[i], sa, sb, soft[i].IsNaN(), soft[i].IsInf());
        if (f1 != f2) {
            report << "fault of " << name << " on " << Hex(X87PartsOf(a)) << ", " << Hex(X87PartsOf(b))
                          << ": x87 " << f1 << ", software " << f2 << '\n';
        }
    }
    // Ordering is checked for all six operators; a mismatch is reported by its index, from 0 for
    // == to 5 for >=.
    const bool x87Order[] = {a == b, a != b, a < b, a <= b, a > b, a >= b};
    const bool softOrder[] = {sa == sb, sa != sb, sa < sb, sa <= sb, sa > sb, sa >= sb};
    for (int i = 0; i < 6; ++i) {
        if (x87Order[i] != softOrder[i]) {
            report << "comparison " << i << " of " << Hex(X87PartsOf(a)) << " and " << Hex(X87PartsOf(b)) << '\n';
        }
    }
}

inline void CheckUnary(long double a, std::ostream& report)
{
    const SoftExt sa = ToSoft(a);
    ExpectSame(report, "sqrt", a, a, std::sqrt(a), SoftExt::SquareRoot(sa));
    if ((a < 0) != (sa < SoftExt(0))) report << "sign test of " << Hex(X87PartsOf(a)) << '\n';
    ExpectSame(report, "negation", a, a, -a, -sa);
    const double d = static_cast<double>(a);
    const double sd = static_cast<double>(sa);
    // memcmp compares bits, so a differing NaN payload or zero sign shows up here.
    if (std::memcmp(&d, &sd, 8) != 0) report << "to double: " << Hex(X87PartsOf(a)) << '\n';
    const float f = static_cast<float>(a);
    const float sf = static_cast<float>(sa);
    if (std::memcmp(&f, &sf, 4) != 0) report << "to float: " << Hex(X87PartsOf(a)) << '\n';
    // Integer conversions are checked only below 2^63 in magnitude, where they are defined; a NaN
    // fails the test and is skipped.
    if (std::fabs(a) < 0x1p63L) {
        if (static_cast<std::int64_t>(a) != static_cast<std::int64_t>(sa)) {
            report << "to integer: " << Hex(X87PartsOf(a)) << '\n';
        }
        if (std::llrint(a) != SoftExt::NearestInteger(sa)) report << "nearest integer: " << Hex(X87PartsOf(a)) << '\n';
    }
    if (std::fabs(a) < 0x1p31L && static_cast<int>(a) != static_cast<int>(sa)) {
        report << "to int: " << Hex(X87PartsOf(a)) << '\n';
    }
    // Exponents of ±16500 go past the format's range, so scaling reaches overflow, underflow and
    // subnormals as well as ordinary steps.
    for (const int n : {-16500, -70, -1, 1, 64, 16500}) {
        ExpectSame(report, "scaling by a power of two", a, n, std::ldexp(a, n), SoftExt::ScaleB(sa, n));
    }
}

inline void CheckFromDouble(double d, std::ostream& report)
{
    // Every double is exact as a long double, so any difference here is an encoding difference.
    if (!(X87PartsOf(static_cast<long double>(d)) == SoftParts(SoftExt(d)))) {
        report << "from double " << std::hexfloat << d << std::defaultfloat << '\n';
    }
}

inline void CheckFromInteger(std::int64_t i, std::ostream& report)
{
    if (!(X87PartsOf(static_cast<long double>(i)) == SoftParts(SoftExt(i)))) report << "from integer " << i << '\n';
    // The low 32 bits of the same value also check the int constructor.
    const auto small = static_cast<std::int32_t>(i);
    if (!(X87PartsOf(static_cast<long double>(small)) == SoftParts(SoftExt(small)))) {
        report << "from int " << small << '\n';
    }
}

}  // namespace orbitula::test
