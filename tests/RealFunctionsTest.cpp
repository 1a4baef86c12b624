/*
 * Checks each function of RealFunctions on the rows of kRealCases. Each row's argument bits are
 * rebuilt into an Ext and passed through the one function the row names. The result is then
 * compared as hex text with the expected bits, so a failure prints both patterns.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runtime/ExtParts.h"
#include "runtime/RealFunctions.h"
#include "tests/RealFunctionCases.h"

namespace orbitula::test {
namespace {

std::string Hex(const TExtParts& p)
{
    char text[40];
    // The sign goes into bit 15 of the first group, above the exponent, so a negative value with
    // exponent 3FFF prints as BFFF:….
    std::snprintf(text, sizeof text, "%04X:%016llX", (p.Negative ? 0x8000u : 0u) | p.Exponent,
                  static_cast<unsigned long long>(p.Significand));
    return text;
}

Ext Evaluate(RealFn function, Ext x)
{
    Ext s = 0, c = 0;
    switch (function) {
    case RealFn::Exp: return real::Exp(x);
    case RealFn::Exp2: return real::Exp2(x);
    case RealFn::Ln: return real::Ln(x);
    case RealFn::Log2: return real::Log2(x);
    case RealFn::Atan: return real::Atan(x);
    // Sin and Cos share SinCos and keep only the output they stand for.
    case RealFn::Sin: real::SinCos(x, s, c); return s;
    case RealFn::Cos: real::SinCos(x, s, c); return c;
    }
    return 0;
}

// Edge arguments (exact cases, signed zeros, ties nearby, the ends of the range,
// subnormal results, large angles) against values rounded from 600-bit mpmath.
TEST(RealFunctions, EdgeArgumentsGiveTheCorrectlyRoundedValue)
{
    for (const RealCase& row : kRealCases) {
        // Indexed by the enum's integer value, so this order has to follow RealFn's enumerator
        // values.
        const char* names[] = {"exp", "exp2", "ln", "log2", "atan", "sin", "cos"};
        SCOPED_TRACE(std::string(names[static_cast<int>(row.Function)]) + " " + row.Name);
        const TExtParts got = PartsOf(Evaluate(row.Function, FromParts(row.Argument)));
        EXPECT_EQ(Hex(got), Hex(row.Expected));
    }
}

}  // namespace
}  // namespace orbitula::test
