#!/usr/bin/env python3
"""The error in units in the last place (ulps) of the C library's long double
functions and of runtime/RealFunctions on random arguments, judged against
mpmath at 400 bits. "pow" is 2^(p log2 m) against the exact m^p, "pow*"
against the same formula with each step correctly rounded. Needs python3-mpmath. From the repository root:

    cmake --build build/release --target real_function_samples
    python3 tests/measure_real_ulps.py build/release/tests/real_function_samples [count] [seed]
"""

import subprocess
import sys
from collections import defaultdict

from mpmath import mp, mpf

mp.prec = 400
BIAS = 16383


def parse(text):
    """An extended bit pattern SEEE:SSSSSSSSSSSSSSSS as an mpf, or None for infinity/NaN."""
    head, sig = text.split(":")
    se = int(head, 16)
    exponent = se & 0x7FFF
    if exponent == 0x7FFF:
        return None
    v = mpf(int(sig, 16)) * mpf(2) ** (max(exponent, 1) - BIAS - 63)
    return -v if se & 0x8000 else v


def rounded(x):
    """x rounded to the nearest extended value (ties to even), as an mpf."""
    if x == 0:
        return x
    lead = int(mp.floor(mp.log(abs(x), 2)))
    unit = mpf(2) ** (max(lead, 1 - BIAS) - 63)
    return mp.nint(x / unit) * unit  # mpmath's nint rounds ties to even


def ulp(y):
    lead = int(mp.floor(mp.log(abs(y), 2))) if y != 0 else -BIAS
    return mpf(2) ** (max(lead, 1 - BIAS) - 63)


REFERENCE = {
    "exp": mp.exp,
    "exp2": lambda x: mpf(2) ** x,
    "ln": mp.log,
    "log2": lambda x: mp.log(x, 2),
    "atan": mp.atan,
    "sin": mp.sin,
    "cos": mp.cos,
}

LARGEST = parse("7FFE:FFFFFFFFFFFFFFFF")


def main():
    program = sys.argv[1]
    extra = sys.argv[2:]
    lines = subprocess.run([program] + extra, check=True, capture_output=True, text=True).stdout.splitlines()
    worst = defaultdict(lambda: [mpf(0), mpf(0), "", ""])
    misrounded = defaultdict(lambda: [0, 0])
    count = defaultdict(int)
    formula = {}
    for line in lines:
        name, arg, library, own = line.split()
        if name == "pow":
            m, p = (parse(a) for a in arg.split("/"))
            exact = m ** p
            # The formula's own rounding points with correctly rounded steps, the best any log2 and exp2 give.
            lines.append("pow* %s %s %s" % (arg, library, own))
            formula[arg] = rounded(mpf(2) ** rounded(p * rounded(mp.log(m, 2))))
        elif name == "pow*":
            exact = formula[arg]
        else:
            x = parse(arg)
            exact = REFERENCE[name](x)
        if abs(exact) > LARGEST:
            continue  # overflow: both must give infinity, checked by the tests
        count[name] += 1
        unit = ulp(exact)
        for k, result in enumerate((library, own)):
            v = parse(result)
            err = mpf("inf") if v is None else abs(v - exact) / unit
            if err > worst[name][k]:
                worst[name][k] = err
                worst[name][k + 2] = arg
            if err > 0.5:
                misrounded[name][k] += 1
    print("%-5s %8s  %14s %10s  %14s %10s" % ("", "samples", "C library max", "> 0.5 ulp", "own max", "> 0.5 ulp"))
    for name in ["exp", "exp2", "ln", "log2", "atan", "sin", "cos", "pow", "pow*"]:
        if name not in count:
            continue
        w = worst[name]
        print("%-5s %8d  %14s %10d  %14s %10d" % (name, count[name], mp.nstr(w[0], 6), misrounded[name][0],
                                                  mp.nstr(w[1], 6), misrounded[name][1]))
    for name in ["exp", "exp2", "ln", "log2", "atan", "sin", "cos", "pow", "pow*"]:
        if name in count:
            print("worst %s: C library at %s, own at %s" % (name, worst[name][2], worst[name][3]))


if __name__ == "__main__":
    main()
