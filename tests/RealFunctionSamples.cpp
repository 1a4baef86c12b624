// Prints random arguments of the real functions with two results each, the C
// library's long double functions and runtime/RealFunctions, as bit patterns,
// for tests/measure_real_ulps.py to judge against mpmath. x86-64 only (it needs
// the x87 long double of the C library). Usage: real_function_samples [count] [seed]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "runtime/ExtParts.h"
#include "runtime/RealFunctions.h"

namespace {

using orbitula::Ext;
using orbitula::FromParts;
using orbitula::kExtBias;
using orbitula::PartsOf;
using orbitula::TExtParts;

std::mt19937_64 random64;

double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random64); }

/// A random significand with magnitude in [2^lo, 2^hi), random sign if asked.
Ext LogUniform(int lo, int hi, bool signed_)
{
    const auto e = static_cast<int>(std::uniform_int_distribution<int>(lo, hi - 1)(random64));
    TExtParts p;
    p.Negative = signed_ && (random64() & 1);
    p.Significand = random64() | (std::uint64_t{1} << 63);
    if (e + kExtBias >= 1) {
        p.Exponent = static_cast<std::uint16_t>(e + kExtBias);
    } else {
        p.Exponent = 0;
        p.Significand >>= 1 - (e + kExtBias);
    }
    return FromParts(p);
}

/// x moved by a few units in the last place.
Ext Nudged(Ext x)
{
    TExtParts p = PartsOf(x);
    p.Significand += std::uniform_int_distribution<int>(-3, 3)(random64);
    p.Significand |= std::uint64_t{1} << 63;
    return FromParts(p);
}

void PrintHex(Ext v, const char* after)
{
    const TExtParts p = PartsOf(v);
    std::printf("%04X:%016llX%s", (p.Negative ? 0x8000u : 0u) | p.Exponent,
                static_cast<unsigned long long>(p.Significand), after);
}

void Print(const char* name, Ext x, Ext library, Ext own)
{
    if (*name != 0) std::printf("%s ", name);
    PrintHex(x, " ");
    PrintHex(library, " ");
    PrintHex(own, "\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 20000;
    random64.seed(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
    for (long i = 0; i < count; ++i) {
        const int kind = static_cast<int>(i % 10);
        Ext x = kind < 4 ? Ext(Uniform(-30, 30)) : kind < 7 ? Ext(Uniform(-11400, 11357)) : LogUniform(-66, 13, true);
        Print("exp", x, expl(x), orbitula::real::Exp(x));
        x = kind < 4 ? Ext(Uniform(-30, 30)) : kind < 7 ? Ext(Uniform(-16446, 16384)) : LogUniform(-66, 14, true);
        Print("exp2", x, exp2l(x), orbitula::real::Exp2(x));
        x = kind < 4 ? LogUniform(-16445, 16384, false)
            : kind < 7 ? Ext(Uniform(0.5, 2)) : 1 + LogUniform(-63, -5, true);
        Print("ln", x, logl(x), orbitula::real::Ln(x));
        Print("log2", x, log2l(x), orbitula::real::Log2(x));
        x = kind < 5 ? LogUniform(-40, 70, true) : Ext(Uniform(-4, 4));
        Print("atan", x, atanl(x), orbitula::real::Atan(x));
        x = kind < 4 ? Ext(Uniform(-8, 8)) : kind < 8 ? LogUniform(-35, 63, true)
            : Nudged(std::uniform_int_distribution<int>(1, 1000000)(random64) * 1.57079632679489661923132169163975144L);
        Ext s, c;
        orbitula::real::SinCos(x, s, c);
        Print("sin", x, sinl(x), s);
        Print("cos", x, cosl(x), c);
        const Ext m = LogUniform(-100, 100, false);
        const Ext p = Ext(Uniform(-50, 50));
        // m^p as RealPower forms it for a fractional p: 2^(p log2 m), the product rounded.
        std::printf("pow ");
        PrintHex(m, "/");
        Print("", p, exp2l(p * log2l(m)), orbitula::real::Exp2(p * orbitula::real::Log2(m)));
    }
    return 0;
}
