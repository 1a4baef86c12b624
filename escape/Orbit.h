// escape/Orbit.h: the steps of one point's sequence, shared by everything
// that watches it (the escape step in EscapeTime.cpp, the period in
// Period.cpp), and the loop that runs the pixels of a row.
//
// A step evaluates the compiled formula, judges the modulus as the transfer
// does and hands the value on through the 15-digit text of the z fields. A
// modulus beyond 2 need not stay there (sin(z)+c comes back), while the banner
// judges only the member at nmax: the outcome is the lists' verdict after nmax
// transfers, and an escaping point's step is the one from which its moduli
// stay beyond 2. What finds repeats is the watcher's business: the next member
// depends only on the value read back, so a read-back value seen before makes
// the orbit a cycle from there on, which settles the outcome where the cycle
// lies on one side of 2.
#pragma once

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "complex/Modulus.h"
#include "escape/EscapeTime.h"
#include "escape/ExtendedInDoubles.h"
#include "escape/FlatFormula.h"
#include "escape/TextRoundTrip.h"

namespace orbitula {

struct TOrbit {
    TComplex Z{};  // the member as read back from the z fields
    TComplex C{};
    int N = 0;
    int AboveSince = -1;  // where the present run of moduli beyond 2 began; -1: the last is at most 2
    int LastAbove = -1;   // the last member beyond 2
    int FirstAbove = -1;  // the first member beyond 2
    double EscapeBound = INFINITY;  // a squared modulus beyond it grows for ever
    double LastModulus = 0;         // of the member that began the escaping run
    TComplex* Places = nullptr;
};

inline bool SameBits(const TComplex& a, const TComplex& b)
{
    return std::bit_cast<std::uint64_t>(a.Re) == std::bit_cast<std::uint64_t>(b.Re) &&
           std::bit_cast<std::uint64_t>(a.Im) == std::bit_cast<std::uint64_t>(b.Im);
}

/// Places for the formula's evaluation, on the stack for everyday formulas.
class TPlaces {
public:
    explicit TPlaces(const TFlatFormula& formula)
    {
        if (formula.PlaceCount() > kInline) {
            m_heap.resize(formula.PlaceCount());
            m_places = m_heap.data();
        }
        formula.Prepare(m_places);
    }
    TPlaces(const TPlaces&) = delete;
    TPlaces& operator=(const TPlaces&) = delete;
    TComplex* Get() { return m_places; }

private:
    static constexpr std::size_t kInline = 32;
    TComplex m_inline[kInline];
    std::vector<TComplex> m_heap;
    TComplex* m_places = m_inline;
};

inline void NoteAbove(TOrbit& orbit, int n, double modulus)
{
    if (orbit.AboveSince < 0) {
        orbit.AboveSince = n;
        orbit.LastModulus = modulus;
    }
    if (orbit.FirstAbove < 0) orbit.FirstAbove = n;
    orbit.LastAbove = n;
}

/// Makes `orbit` start from z0 with c; false when the outcome is known before
/// the first step (then in `outcome`).
inline bool BeginOrbit(const TFlatFormula& formula, TOrbit& orbit, Ext z0Re, Ext z0Im, TComplex c, TOutcome& outcome)
{
    orbit.AboveSince = orbit.LastAbove = orbit.FirstAbove = -1;
    orbit.C = c;
    orbit.EscapeBound = formula.GrowthBound(c);
    // A part beyond the double range (or a modulus beyond the extended range)
    // cannot be read into the formula: the lists end at their start.
    Ext modulus;
    try {
        modulus = Modulus(z0Re, z0Im);
        Store(z0Re);
        Store(z0Im);
    } catch (const ArithmeticError&) {
        orbit.LastModulus = INFINITY;
        outcome = TOutcome::Escaped(0);
        return false;
    }
    if (modulus > 2) {
        const double m = static_cast<double>(modulus);
        NoteAbove(orbit, 0, m);
        if (m * m > orbit.EscapeBound) {
            outcome = TOutcome::Escaped(0);
            return false;
        }
    }
    if (!formula.CanEvaluate()) {
        outcome = orbit.AboveSince >= 0 ? TOutcome::Escaped(0) : TOutcome::Failed(1);
        return false;
    }
    orbit.Z = TComplex{Store(z0Re), Store(z0Im)};
    orbit.N = 0;
    return true;
}

/// One step; true when the outcome is known (nmax reached, the lists ended,
/// or the members grow for ever).
ORBITULA_ALWAYS_INLINE bool StepOrbit(const TFlatFormula& formula, int nmax, TOrbit& orbit, TOutcome& outcome)
{
    const int n = ++orbit.N;
    if (n > nmax) {
        outcome = orbit.AboveSince < 0 ? TOutcome::Inside() : TOutcome::Escaped(orbit.AboveSince);
        return true;
    }
    TComplex r;
    try {
        formula.Evaluate(orbit.Z, orbit.C, orbit.Places, r);
    } catch (...) {
        // The lists end with the notice; the banner keeps the last verdict.
        outcome = orbit.AboveSince >= 0 ? TOutcome::Escaped(orbit.AboveSince) : TOutcome::Failed(n);
        return true;
    }
    if (ModulusExceedsTwo(r.Re, r.Im)) [[unlikely]] {
        const Ext square = static_cast<Ext>(r.Re) * r.Re + static_cast<Ext>(r.Im) * r.Im;
        NoteAbove(orbit, n, static_cast<double>(RawSqrt(square)));
        // A read-back beyond the double range ends the lists at the next step.
        if (static_cast<double>(square) > orbit.EscapeBound || !RoundTripThroughText(r.Re, orbit.Z.Re) ||
            !RoundTripThroughText(r.Im, orbit.Z.Im)) {
            outcome = TOutcome::Escaped(orbit.AboveSince);
            return true;
        }
    } else {
        orbit.AboveSince = -1;
        // |r| <= 2, so neither read-back can leave the double range.
        RoundTripBothThroughText(r.Re, r.Im, orbit.Z.Re, orbit.Z.Im);
    }
    return false;
}

/// The member after `from` equals the present one, so the members from+1 ..
/// N are a cycle for ever: all at most 2 is inside, all beyond 2 escaped.
/// False for a cycle on both sides of 2, which runs on to nmax.
inline bool SettledByRepeat(const TOrbit& orbit, int from, TOutcome& outcome)
{
    if (orbit.LastAbove <= from) {
        outcome = TOutcome::Inside();
        return true;
    }
    if (orbit.AboveSince >= 0 && orbit.AboveSince <= from + 1) {
        outcome = TOutcome::Escaped(orbit.AboveSince);
        return true;
    }
    return false;
}

/// The pixels 0 .. count-1 of a piece of a row, two orbits side by side:
/// each step waits mostly on its own previous step, so the processor works
/// on the other one meanwhile. watches[0] and [1] watch the two; TWatch has
/// Begin(orbit) and After(orbit, outcome) (true when a repeat settled the
/// outcome); begin(k, orbit,
/// outcome) starts pixel k (false when its outcome is known at once) and
/// end(k, orbit, watch, outcome) takes each pixel's outcome. A set cancel
/// flag, looked at every `cancelPoll` rounds, ends it early.
template <class TWatch, class TBegin, class TEnd>
void RunOrbitPairs(const TFlatFormula& formula, int nmax, int count, TWatch* watches, const TBegin& begin,
                   const TEnd& end, const std::atomic<bool>* cancel, unsigned cancelPoll)
{
    constexpr int kLanes = 2;
    TPlaces places[kLanes] = {TPlaces(formula), TPlaces(formula)};
    TOrbit orbits[kLanes];
    TOutcome outcomes[kLanes];
    int pixel[kLanes];
    int next = 0;
    auto fill = [&](int lane) {
        while (next < count) {
            const int k = next++;
            if (begin(k, orbits[lane], outcomes[lane])) {
                orbits[lane].Places = places[lane].Get();
                watches[lane].Begin(orbits[lane]);
                pixel[lane] = k;
                return;
            }
            end(k, orbits[lane], watches[lane], outcomes[lane]);
        }
        pixel[lane] = -1;
    };
    for (int lane = 0; lane < kLanes; ++lane) fill(lane);
    for (unsigned round = 1;; ++round) {
        bool any = false;
        for (int lane = 0; lane < kLanes; ++lane) {
            if (pixel[lane] < 0) continue;
            any = true;
            TOrbit& orbit = orbits[lane];
            if (StepOrbit(formula, nmax, orbit, outcomes[lane]) || watches[lane].After(orbit, outcomes[lane])) {
                end(pixel[lane], orbit, watches[lane], outcomes[lane]);
                fill(lane);
            }
        }
        if (!any) return;
        if (cancel && round % cancelPoll == 0 && cancel->load(std::memory_order_relaxed)) return;
    }
}

}  // namespace orbitula
