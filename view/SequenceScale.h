// view/SequenceScale.h: the Folge view's numbers: the members' |z|, Re
// and Im gathered per run of members (so a redraw costs the runs, not the
// members), the value axis (logarithmic where |z| spans more than two
// decades) and the ticks of both axes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workbench/SequenceStore.h"

namespace orbitula {

/// The smallest and largest |z|, Re and Im of some members; empty while Min > Max.
struct TSeriesRange {
    Ext ModMin = 1, ModMax = 0;
    Ext ReMin = 1, ReMax = 0;
    Ext ImMin = 1, ImMax = 0;
    Ext ModMinPositive = 0;  // 0: no member with |z| > 0

    bool Empty() const { return ModMin > ModMax; }
    void Add(const TPoint& z);
    /// The same with its |z| already known.
    void Add(const TPoint& z, Ext modulus);
    void Add(const TSeriesRange& other);
};

/// |z| of a member, also beyond the double range, never a fault.
Ext PlotModulus(const TPoint& z);

/// The members in runs of equal length (a power of two), each with its
/// range. Appending costs O(1) on average: the runs double in length when
/// there would be more than MaxRuns, so there are always at most MaxRuns.
class TSequenceRuns {
public:
    static constexpr std::size_t MaxRuns = 8192;

    /// Takes the members appended since the last call; everything anew when
    /// `generation` changed (the lists were emptied).
    void Follow(const TPoints& members, std::uint64_t generation);
    void Clear();
    void Append(const TPoint& z);

    std::size_t Count() const { return m_count; }
    const std::vector<TSeriesRange>& Runs() const { return m_runs; }
    const TSeriesRange& Total() const { return m_total; }
    /// The range of each of `columns` pixel columns, member n in column
    /// n * columns / Count(); a run lies wholly in the column of its first member.
    std::vector<TSeriesRange> Columns(int columns) const;

private:
    void Halve();

    std::vector<TSeriesRange> m_runs;
    TSeriesRange m_total;
    std::size_t m_runLength = 1;
    std::size_t m_count = 0;
    std::uint64_t m_generation = 0;
    bool m_followed = false;
};

struct TTick {
    Ext Value;
    std::u16string Label;
};

/// The value axis: logarithmic when the positive |z| span more than two
/// decades and Re and Im are not shown (they have signs), else linear. The
/// line |z| = 2 always lies inside; on the logarithmic axis a modulus 0 sits
/// at the bottom, a decade below the least positive one.
class TValueAxis {
public:
    static TValueAxis For(const TSeriesRange& total, bool withParts);
    /// A linear axis from low to high (low < high).
    static TValueAxis Linear(Ext low, Ext high);

    bool Logarithmic() const { return m_log; }
    Ext Low() const { return m_low; }
    Ext High() const { return m_high; }
    /// 0 at Low, 1 at High; on the logarithmic axis 0 and below sit at Low.
    double Fraction(Ext value) const;
    /// About one tick per `spacing` of `length` pixels, in the current decimal separator.
    std::vector<TTick> Ticks(double length, double spacing) const;

private:
    bool m_log = false;
    Ext m_low = 0;
    Ext m_high = 1;
};

/// Member numbers 0 .. count-1 along `length` pixels: steps of 1, 2 or 5 times a power of ten.
std::vector<std::size_t> MemberTicks(std::size_t count, double length, double spacing);

}  // namespace orbitula
