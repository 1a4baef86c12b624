// complex/Agreement.h: when two members of a sequence count as the same point
// of the cycle the sequence approaches, and the period such a cycle shows.
//
// A sequence approaches a p-cycle when its latest members agree with those p
// places earlier. The lists and the escape engine both judge it by these rules,
// so a pixel's period is the one its lists show.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "complex/Modulus.h"

namespace orbitula {

/// Agreement to 10 digits: real and imaginary part each differ by at most
/// 1e-10 times the largest of 1 and the four parts' magnitudes (so near 0 the
/// bound is absolute, above 1 relative).
inline bool Agree(const TPoint& a, const TPoint& b)
{
    const Ext scale = std::max({Ext(1), Abs(a.Re), Abs(a.Im), Abs(b.Re), Abs(b.Im)});
    const Ext bound = 0xd.be6fecebdedd5bfp-37L * scale;  // 1e-10 rounded to extended
    return Abs(a.Re - b.Re) <= bound && Abs(a.Im - b.Im) <= bound;
}

/// The same value to the bit (the 80 significant bits of each part; an
/// extended value's padding is no part of it).
inline bool SameBits(const TPoint& a, const TPoint& b)
{
    return std::memcmp(&a.Re, &b.Re, 10) == 0 && std::memcmp(&a.Im, &b.Im, 10) == 0;
}

/// The longest approached period looked for where no exact repeat is known.
inline constexpr std::size_t kMaxApproachedPeriod = 64;

/// How many latest members must agree with those p places earlier.
inline constexpr std::size_t ApproachWindow(std::size_t p) { return std::max<std::size_t>(2 * p, 8); }

/// The members an approach to any period up to kMaxApproachedPeriod needs.
inline constexpr std::size_t kApproachHistory = ApproachWindow(kMaxApproachedPeriod) + kMaxApproachedPeriod;

/// Of an exact cycle of `length` members (member(i), i in [0, length)): the
/// smallest divisor p of length for which every member agrees with the one p
/// places further round the cycle. At most length.
template <class Member>
std::size_t ApproachedPeriodOfCycle(std::size_t length, const Member& member)
{
    for (std::size_t p = 1; p < length; ++p) {
        if (length % p != 0) continue;
        bool agree = true;
        for (std::size_t i = 0; i < length && agree; ++i) agree = Agree(member(i), member((i + p) % length));
        if (agree) return p;
    }
    return length;
}

/// Of `count` members without a known exact repeat (member(i), oldest first):
/// the smallest p up to kMaxApproachedPeriod for which each of the latest
/// ApproachWindow(p) members agrees with the one p places earlier; 0 for none.
template <class Member>
std::size_t ApproachedPeriodOfTail(std::size_t count, const Member& member)
{
    for (std::size_t p = 1; p <= kMaxApproachedPeriod; ++p) {
        const std::size_t window = ApproachWindow(p);
        if (window + p > count) break;
        bool agree = true;
        for (std::size_t j = 1; j <= window && agree; ++j) agree = Agree(member(count - j), member(count - j - p));
        if (agree) return p;
    }
    return 0;
}

}  // namespace orbitula
