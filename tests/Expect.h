// tests/Expect.h: GoogleTest checks shared by the complex and parser tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "complex/QMath.h"
#include "parser/CQParser.h"
#include "tests/Support.h"

namespace orbitula::test {

/// Both parts in hex, so a failure shows every bit.
inline std::string Hex(const TComplex& z)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%a, %a)", z.Re, z.Im);
    return text;
}

/// For EXPECT_PRED_FORMAT2: the same bits in both parts (so -0 differs from 0).
inline ::testing::AssertionResult SameBits(const char* gotExpr, const char* wantExpr, const TComplex& got,
                                           const TComplex& want)
{
    if (Bits(got.Re) == Bits(want.Re) && Bits(got.Im) == Bits(want.Im)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << gotExpr << " is " << Hex(got) << ", " << wantExpr << " is " << Hex(want);
}

/// A formula with the variables it is evaluated for and the value it must give.
struct ValueRow {
    const char* name;
    std::u16string_view text;
    TComplex z;
    TComplex c;
    TComplex expected;
};

/// Compiles and evaluates each row on a fresh parser, "," being the separator.
inline void ExpectValues(std::span<const ValueRow> rows)
{
    const SeparatorScope comma(u',');
    for (const ValueRow& row : rows) {
        SCOPED_TRACE(row.name);
        TCQParser parser;
        parser.Z = row.z;
        parser.C = row.c;
        parser.Compile(row.text);
        TComplex r;
        ASSERT_NO_THROW(parser.Evaluate(r));
        EXPECT_PRED_FORMAT2(SameBits, r, row.expected);
    }
}

}  // namespace orbitula::test
