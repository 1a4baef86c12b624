// The software extended type against the x87. The input is a run of
// 10-byte operands (64-bit significand, then sign and exponent, little-endian,
// made canonical); each operand goes through every unary operation and
// conversion, each neighbouring pair through every binary one, and the first
// 8 bytes of each operand also as a double and an integer. Any difference in
// bits or faults aborts.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "tests/SoftExtCheck.h"

using namespace orbitula;
using namespace orbitula::test;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<long double> operands;
    std::ostringstream report;
    for (std::size_t at = 0; at + 10 <= size; at += 10) {
        std::uint64_t significand;
        std::memcpy(&significand, data + at, 8);
        const unsigned top = data[at + 8] | data[at + 9] << 8;
        operands.push_back(FromX87Parts((top & 0x8000u) != 0, static_cast<std::uint16_t>(top & 0x7FFFu), significand));
        double d;
        std::memcpy(&d, &significand, 8);
        if (!std::isnan(d)) CheckFromDouble(d, report);
        CheckFromInteger(static_cast<std::int64_t>(significand), report);
    }
    for (std::size_t i = 0; i < operands.size(); ++i) {
        CheckUnary(operands[i], report);
        if (i + 1 < operands.size()) CheckBinary(operands[i], operands[i + 1], report);
    }
    if (!report.str().empty()) fuzz::Fail(report.str().c_str());
    return 0;
}
