/*
 * Computes the Folge view's scales. TSeriesRange keeps the extremes of modulus, Re and Im and the
 * least positive modulus. TSequenceRuns sums members into ranges of m_runLength consecutive
 * members; when MaxRuns is reached it merges pairs and doubles the length, so Columns can give
 * per-column extremes for any member count. TValueAxis::For picks a linear or logarithmic axis
 * from the total range, Fraction places a value on it, and Ticks and MemberTicks both round their
 * steps with NiceStep.
 */
#include "view/SequenceScale.h"

#include <algorithm>
#include <cmath>

#include "runtime/NumText.h"
#include "view/ExtMath.h"
#include "view/TickText.h"

namespace orbitula {

namespace {

struct TNiceStep {
    int Mantissa;
    int Exponent;
    Ext Value;
};

// The least of 1, 2, 5 times a power of ten that is at least `raw` (> 0).
TNiceStep NiceStep(Ext raw)
{
    // raw 3.4 gives exponent 0 and returns 5; raw 7 finds nothing in its own decade and takes 10
    // on the second attempt.
    int exponent = static_cast<int>(Floor(Log10(raw)));
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
        for (const int m : {1, 2, 5}) {
            const Ext value = ScaleByPowerOfTen(m, exponent);
            if (value >= raw) return {m, exponent, value};
        }
    }
    return {1, exponent, ScaleByPowerOfTen(1, exponent)};
}

std::u16string DecadeText(int exponent)
{
    // Decades -3 to 3 read as plain numbers such as 0,001; exponent 6 reads 1E6.
    if (exponent >= -3 && exponent <= 3) return TickNumber(1, 1, exponent);
    return u"1E" + FromUtf8(std::to_string(exponent));
}

}  // namespace

Ext PlotModulus(const TPoint& z)
{
    // The plain formula where the squares neither overflow nor underflow (nearly always; it is much the faster).
    const Ext a = Abs(z.Re);
    const Ext b = Abs(z.Im);
    // Within these bounds a*a and b*b stay between 1e-4800 and 1e4800; beyond them Hypot divides
    // by the larger part first.
    const auto plain = [](Ext x) { return x == 0 || (x > 1e-2400L && x < 1e2400L); };
    if (plain(a) && plain(b)) return RawSqrt(a * a + b * b);
    return Hypot(a, b);
}

void TSeriesRange::Add(const TPoint& z) { Add(z, PlotModulus(z)); }

void TSeriesRange::Add(const TPoint& z, Ext m)
{
    if (Empty()) {
        ModMin = ModMax = m;
        ReMin = ReMax = z.Re;
        ImMin = ImMax = z.Im;
    } else {
        ModMin = std::min(ModMin, m);
        ModMax = std::max(ModMax, m);
        ReMin = std::min(ReMin, z.Re);
        ReMax = std::max(ReMax, z.Re);
        ImMin = std::min(ImMin, z.Im);
        ImMax = std::max(ImMax, z.Im);
    }
    // ModMinPositive stays 0 until a positive modulus arrives, so zero moduli never enter it.
    if (m > 0 && (ModMinPositive == 0 || m < ModMinPositive)) ModMinPositive = m;
}

void TSeriesRange::Add(const TSeriesRange& other)
{
    if (other.Empty()) return;
    if (Empty()) {
        *this = other;
        return;
    }
    ModMin = std::min(ModMin, other.ModMin);
    ModMax = std::max(ModMax, other.ModMax);
    ReMin = std::min(ReMin, other.ReMin);
    ReMax = std::max(ReMax, other.ReMax);
    ImMin = std::min(ImMin, other.ImMin);
    ImMax = std::max(ImMax, other.ImMax);
    if (other.ModMinPositive > 0 && (ModMinPositive == 0 || other.ModMinPositive < ModMinPositive)) {
        ModMinPositive = other.ModMinPositive;
    }
}

void TSequenceRuns::Clear()
{
    m_runs.clear();
    m_total = {};
    m_runLength = 1;
    m_count = 0;
}

void TSequenceRuns::Follow(const TPoints& members, std::uint64_t generation)
{
    // A new generation or a list shorter than the count already taken starts over; otherwise only
    // members past m_count are appended.
    if (!m_followed || generation != m_generation || members.size() < m_count) Clear();
    m_followed = true;
    m_generation = generation;
    for (std::size_t n = m_count; n < members.size(); ++n) Append(members[n]);
}

void TSequenceRuns::Append(const TPoint& z)
{
    // A run opens every m_runLength members; a full list is halved first, which doubles
    // m_runLength while m_count still falls on a run boundary.
    if (m_count % m_runLength == 0) {
        if (m_runs.size() == MaxRuns) Halve();
        m_runs.emplace_back();
    }
    const Ext modulus = PlotModulus(z);
    m_runs.back().Add(z, modulus);
    m_total.Add(z, modulus);
    ++m_count;
}

void TSequenceRuns::Halve()
{
    // Run i becomes the union of runs 2i and 2i+1.
    const std::size_t half = m_runs.size() / 2;
    for (std::size_t i = 0; i < half; ++i) {
        TSeriesRange merged = m_runs[2 * i];
        merged.Add(m_runs[2 * i + 1]);
        m_runs[i] = merged;
    }
    m_runs.resize(half);
    m_runLength *= 2;
}

std::vector<TSeriesRange> TSequenceRuns::Columns(int columns) const
{
    std::vector<TSeriesRange> out(static_cast<std::size_t>(std::max(columns, 0)));
    if (out.empty() || m_count == 0) return out;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        // Each whole run goes to the column of its first member: 1000 members in runs of 4 on 640
        // columns puts run 10 (member 40) in column 25.
        const std::size_t column = i * m_runLength * out.size() / m_count;
        out[std::min(column, out.size() - 1)].Add(m_runs[i]);
    }
    return out;
}

TValueAxis TValueAxis::For(const TSeriesRange& total, bool withParts)
{
    TValueAxis axis;
    if (total.Empty()) {
        axis.m_low = 0;
        axis.m_high = 2.5L;
        return axis;
    }
    // Moduli 0.01 to 1 span exactly 100 and stay linear; 0.0099 to 1 turn logarithmic, with the
    // bottom at floor(log10 0.0099) = -3, that is 0,001.
    if (!withParts && total.ModMinPositive > 0 && total.ModMax > 100 * total.ModMinPositive) {
        axis.m_log = true;
        // Members of modulus 0 sit at the bottom, a decade below the least other one.
        const Ext low = std::min(total.ModMinPositive, Ext(2)) / (total.ModMin > 0 ? 1 : 10);
        const Ext high = std::max(total.ModMax, Ext(2));
        axis.m_low = ScaleByPowerOfTen(1, static_cast<int>(Floor(Log10(low))));
        axis.m_high = ScaleByPowerOfTen(1, static_cast<int>(Ceil(Log10(high))));
        if (axis.m_high <= axis.m_low) axis.m_high = axis.m_low * 10;
        return axis;
    }
    Ext low = 0;
    // Linear axes always reach 2; parts -3.5 to 1 give low -3.5, high 2, room 0.33 and an axis
    // from -3.83 to 2.33.
    Ext high = std::max(total.ModMax, Ext(2));
    if (withParts) {
        low = std::min({low, total.ReMin, total.ImMin});
        high = std::max({high, total.ReMax, total.ImMax});
    }
    // Room above and below, so the extremes are not on the border.
    const Ext room = (high - low) * 0.06L;
    axis.m_high = high + room;
    axis.m_low = low < 0 ? low - room : low;
    return axis;
}

TValueAxis TValueAxis::Linear(Ext low, Ext high)
{
    TValueAxis axis;
    axis.m_low = low;
    axis.m_high = high > low ? high : low + 1;
    return axis;
}

double TValueAxis::Fraction(Ext value) const
{
    if (m_log) {
        // Zero and negative values sit at the bottom of a logarithmic axis.
        if (!(value > 0)) return 0;
        const Ext low = Log10(m_low);
        return static_cast<double>((Log10(value) - low) / (Log10(m_high) - low));
    }
    return static_cast<double>((value - m_low) / (m_high - m_low));
}

std::vector<TTick> TValueAxis::Ticks(double length, double spacing) const
{
    std::vector<TTick> ticks;
    const double wanted = std::max(1.0, length / spacing);
    if (m_log) {
        const int from = static_cast<int>(RoundToLong(Log10(m_low)));
        const int to = static_cast<int>(RoundToLong(Log10(m_high)));
        // Decades -1 to 23 on 400 pixels spaced 34 give 24/11.76 = 2.04, a step of 5, and ticks at
        // 0, 5, 10, 15, 20.
        const int every = static_cast<int>(NiceStep(std::max(1.0, (to - from) / wanted)).Value);
        // On whole multiples of the step, so the decades read 1, 1E5, 1E10 and not 0,1, 1E4, 1E9.
        int first = from - ((from % every) + every) % every;
        if (first < from) first += every;
        for (int k = first; k <= to; k += every) ticks.push_back({ScaleByPowerOfTen(1, k), DecadeText(k)});
        return ticks;
    }
    const TNiceStep step = NiceStep((m_high - m_low) / static_cast<Ext>(wanted));
    const Ext first = Ceil(m_low / step.Value);
    // Indices beyond 1e15 give no ticks, so k stays a small exact integer.
    if (Abs(first) > 1e15L || Abs(m_high / step.Value) > 1e15L) return ticks;
    for (auto k = static_cast<std::int64_t>(first); k * step.Value <= m_high; ++k) {
        // The label is built from k, mantissa and exponent, not from the product: -3.83 to 2.33
        // takes step 1 and begins at -3.
        ticks.push_back({k * step.Value, TickNumber(k, step.Mantissa, step.Exponent)});
    }
    return ticks;
}

std::vector<std::size_t> MemberTicks(std::size_t count, double length, double spacing)
{
    std::vector<std::size_t> ticks;
    if (count == 0) return ticks;
    const double wanted = std::max(1.0, length / spacing);
    const Ext raw = std::max(Ext(1), static_cast<Ext>(count) / static_cast<Ext>(wanted));
    const TNiceStep step = NiceStep(raw);
    // 1000 members on 400 pixels spaced 34 give raw 85, a step of 100 and ticks 0, 100, …, 900.
    const auto every = static_cast<std::size_t>(std::max(Ext(1), step.Value));
    for (std::size_t n = 0; n < count; n += every) ticks.push_back(n);
    return ticks;
}

}  // namespace orbitula
