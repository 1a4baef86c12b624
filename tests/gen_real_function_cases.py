#!/usr/bin/env python3
"""Writes tests/RealFunctionCases.h: edge arguments of the real functions with
their values rounded to the nearest extended value (ties to even, subnormals,
infinity beyond the range), from 600-bit mpmath values. Needs python3-mpmath.
Run from the repository root:

    python3 tests/gen_real_function_cases.py > tests/RealFunctionCases.h
"""

import sys

from mpmath import mp, mpf

mp.prec = 600

BIAS = 16383
TOP = 1 << 63


def ext(x):
    """The extended value nearest the real x: (negative, biased exponent, significand)."""
    x = mpf(x)
    if x == 0:
        return (mp.sign(x) < 0, 0, 0)
    negative = x < 0
    man, exp = abs(x).man_exp  # |x| = man 2^exp, man odd
    man, exp = int(man), int(exp)
    lead = exp + man.bit_length() - 1  # |x| in [2^lead, 2^(lead+1))
    unit = max(lead, 1 - BIAS) - 63  # the spacing of values there
    if exp >= unit:
        sig = man << (exp - unit)
    else:
        shift = unit - exp
        sig = man >> shift
        rest = man - (sig << shift)
        half = 1 << (shift - 1)
        if rest > half or (rest == half and sig & 1):
            sig += 1
    biased = unit + 63 + BIAS
    if sig >> 64:
        sig >>= 1
        biased += 1
    if sig < TOP:  # subnormal (or rounded up to the smallest normal)
        biased = 0
    if biased >= 0x7FFF:
        return (negative, 0x7FFF, TOP)
    return (negative, biased, sig)


def value(parts):
    negative, biased, sig = parts
    v = mpf(sig) * mpf(2) ** (max(biased, 1) - BIAS - 63)
    return -v if negative else v


def neighbour(x, steps):
    """The extended value `steps` spacings above (or below) the extended x."""
    negative, biased, sig = ext(x)
    v = value((negative, biased, sig))
    lead = max(biased, 1) - BIAS
    if sig == TOP and biased > 1 and (steps < 0) != negative:
        lead -= 1  # towards zero from a power of two the spacing halves
    return v + steps * mpf(2) ** (lead - 63)


def largest_below(limit):
    """The largest extended value below the real limit (limit not representable)."""
    v = value(ext(limit))
    if v > limit:
        v = neighbour(v, -1)
    return v


MAX = value((False, 0x7FFE, (1 << 64) - 1))
MIN_SUB = mpf(2) ** -16445


def exp_cases():
    overflow_edge = mp.log(MAX + mpf(2) ** (16383 - 64))  # e^t above this rounds to infinity
    zero_edge = mp.log(MIN_SUB / 2)                        # e^t at or below this rounds to 0
    t_max = largest_below(overflow_edge)
    t_zero = largest_below(zero_edge)
    return [
        ("Zero", 0), ("NegativeZero", NEGATIVE_ZERO), ("TinyRoundsToOne", mpf(2) ** -67),
        ("NegativeTinyRoundsToOne", -mpf(2) ** -67),
        ("JustAboveTieAboveOne", mpf(2) ** -64), ("NegativeOneUlpBelowOne", -mpf(2) ** -64),
        ("JustAboveTieBelowOne", -mpf(2) ** -65),
        ("One", 1), ("MinusOne", -1), ("Half", 0.5), ("Ten", 10), ("MinusTen", -10),
        ("Ln2", value(ext(mp.log(2)))), ("HundredLn2", value(ext(100 * mp.log(2)))),
        ("BeyondDoubleRange", 710), ("Thousand", 1000), ("MinusSevenHundred", -700),
        ("LargestFinite", t_max), ("FirstOverflowing", neighbour(t_max, 1)),
        ("Eleven357Overflows", 11357), ("HugeOverflows", 20000),
        ("NormalEdge", -11355), ("Subnormal", -11380), ("DeepSubnormal", -11398.5),
        ("LastToZero", t_zero), ("FirstToSmallestSubnormal", neighbour(t_zero, 1)),
        ("Underflows", -12000), ("HugeUnderflows", -20000),
    ]


def exp2_cases():
    return [
        ("Zero", 0), ("One", 1), ("MinusOne", -1), ("Half", 0.5), ("Tiny", mpf(2) ** -70),
        ("ThreeAndAQuarter", 3.25), ("Tenth", value(ext(mpf("0.1")))), ("Large", 16383),
        ("JustBelowOverflow", neighbour(16384, -1)), ("Overflows", 16384),
        ("SmallestNormal", -16382), ("SmallestSubnormal", -16445), ("BetweenSubnormals", -16445.5),
        ("TieToZero", -16446), ("JustAboveTieToZero", neighbour(-16446, -1)), ("Subnormal", -16400.3),
        ("MinusHundredPointOne", value(ext(mpf("-100.1")))),
    ]


def log_arguments():
    return [
        ("One", 1), ("JustAboveOne", neighbour(1, 1)), ("JustBelowOne", 1 - mpf(2) ** -64),
        ("TwoUlpsBelowOne", 1 - mpf(2) ** -63), ("NearOne", 1 + mpf(2) ** -20),
        ("Two", 2), ("Half", 0.5), ("Three", 3), ("Ten", 10), ("E", value(ext(mp.e))),
        ("FirstTableEdge", 1 + mpf(1) / 256), ("LastTableRow", 2 - mpf(1) / 512),
        ("ThreeQuarters", 0.75), ("Largest", MAX), ("SmallestNormal", mpf(2) ** -16382),
        ("SmallestSubnormal", MIN_SUB), ("Subnormal", 3 * mpf(2) ** -16440), ("Huge", value(ext(mpf("1e4000")))),
        ("TwoTo100", mpf(2) ** 100),
    ]


def atan_cases():
    return [
        ("Zero", 0), ("NegativeZero", NEGATIVE_ZERO), ("SmallestSubnormal", MIN_SUB), ("Below2To32", mpf(2) ** -33),
        ("At2To32", mpf(2) ** -32), ("Small", mpf(2) ** -20), ("FirstStep", mpf(1) / 128), ("Half", 0.5),
        ("One", 1), ("MinusOne", -1), ("Two", 2), ("SixtyFour", 64), ("JustBelow128", neighbour(128, -1)),
        ("OneTwentyEight", 128), ("Thousand", 1000), ("TwoTo65", mpf(2) ** 65), ("TwoTo66", mpf(2) ** 66),
        ("Largest", MAX), ("NegativeLargest", -MAX),
    ]


def closest_to_quarter_turn():
    """The convergent numerator p < 2^63 of pi/2 with the smallest |p - q pi/2|."""
    best = None
    h0, h1, k0, k1 = 0, 1, 1, 0
    x = mp.pi / 2
    while True:
        a = int(mp.floor(x))
        h0, h1 = h1, a * h1 + h0
        k0, k1 = k1, a * k1 + k0
        if h1 >= 1 << 63:
            return best
        best = h1
        x = 1 / (x - a)


def sincos_arguments():
    return [
        ("Zero", 0), ("NegativeZero", NEGATIVE_ZERO), ("SmallestSubnormal", MIN_SUB), ("Below2To32", -mpf(2) ** -33),
        ("At2To32", mpf(2) ** -32), ("Tenth", value(ext(mpf("0.1")))), ("Half", 0.5), ("NearQuarterPi", 0.78),
        ("One", 1), ("MinusOne", -1), ("HalfPi", value(ext(mp.pi / 2))), ("Pi", value(ext(mp.pi))),
        ("DoublePi", mpf(float(mp.pi))), ("TwoPi", value(ext(2 * mp.pi))), ("Hundred", 100),
        ("MinusTenBillion", -1e10), ("TwoTo62", mpf(2) ** 62), ("LargestBelow2To63", neighbour(mpf(2) ** 63, -1)),
        ("NearQuarterTurnMultiple", closest_to_quarter_turn()),
    ]


NEGATIVE_ZERO = "-0"  # mpf has no signed zero


def literal(parts):
    negative, biased, sig = parts
    return "{%s, 0x%04X, 0x%016X}" % ("true" if negative else "false", biased, sig)


def rows(function, cases, f):
    out = []
    for name, x in cases:
        if x is NEGATIVE_ZERO:
            arg = (True, 0, 0)
            # the odd functions keep the sign of zero, the even ones give 1
            expected = arg if function in ("Atan", "Sin") else ext(1)
        else:
            arg = ext(x)
            expected = ext(f(value(arg)))
        out.append('    {RealFn::%s, "%s", %s, %s},' % (function, name, literal(arg), literal(expected)))
    return out


def main():
    body = []
    body += rows("Exp", exp_cases(), mp.exp)
    body += rows("Exp2", exp2_cases(), lambda x: mpf(2) ** x)
    body += rows("Ln", log_arguments(), lambda x: mp.log(x) if x != 1 else mpf(0))
    body += rows("Log2", log_arguments(), lambda x: mp.log(x, 2) if x != 1 else mpf(0))
    body += rows("Atan", atan_cases(), mp.atan)
    body += rows("Sin", sincos_arguments(), mp.sin)
    body += rows("Cos", sincos_arguments(), mp.cos)
    out = [
        "// Generated by tests/gen_real_function_cases.py; do not edit. Arguments and",
        "// their values rounded to the nearest extended value from 600-bit mpmath.",
        "#pragma once",
        "",
        '#include "runtime/ExtParts.h"',
        "",
        "namespace orbitula::test {",
        "",
        "enum class RealFn { Exp, Exp2, Ln, Log2, Atan, Sin, Cos };",
        "",
        "struct RealCase {",
        "    RealFn Function;",
        "    const char* Name;",
        "    TExtParts Argument;",
        "    TExtParts Expected;  // an infinity: the value lies beyond the range",
        "};",
        "",
        "inline const RealCase kRealCases[] = {",
    ] + body + [
        "};",
        "",
        "}  // namespace orbitula::test",
        "",
    ]
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
