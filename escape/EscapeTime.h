// escape/EscapeTime.h: the escape step of one point, computed exactly as the
// workbench computes the sequence with repeated "2. Übertrag".
//
// Each step evaluates the same compiled formula, tests the modulus of the
// value as the transfer does (extended precision, greater than 2 is beyond)
// and hands the value on through the 15-digit text of the z fields. The
// picture therefore says "inside" for a pixel exactly when the banner says
// "schwarz" after the user clicked it and transferred nmax times, for every
// formula: a sequence may go beyond 2 and come back (sin(z)+c does).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "complex/QMath.h"
#include "runtime/Arith.h"
#include "escape/PixelGrid.h"

namespace orbitula {

enum class TPlane {
    C,  // the point is c; z0 is the start the list began from
    Z,  // the point is z0; c is fixed (the filled Julia set for that c)
};

struct TPictureRequest {
    std::u16string Formula = u"z^2+c";
    TPlane Plane = TPlane::C;
    /// Plane c: the z texts the list started from (TWorkbench::OrbitStart).
    std::u16string StartRe = u"0";
    std::u16string StartIm = u"0";
    /// Plane z: the c texts.
    std::u16string CRe = u"0";
    std::u16string CIm = u"0";
    TPixelGrid Grid;
    int Nmax = 100;
    /// Also the period each inside point approaches (escape/Period.h); the
    /// picture renderer delivers it beside the outcomes.
    bool Periods = false;
};

/// What became of one point, in four bytes.
class TOutcome {
public:
    TOutcome() = default;
    /// The member at nmax (or the last the lists reach) is beyond 2, and so is
    /// every member from this step on (0: from the start).
    static TOutcome Escaped(int step) { return TOutcome(step); }
    /// The member at nmax has a modulus of at most 2.
    static TOutcome Inside() { return TOutcome(kInside); }
    /// Step n >= 1 could not be computed while the last member was at most 2:
    /// the workbench shows its notice there.
    static TOutcome Failed(int step) { return TOutcome(kInside - step); }

    bool IsEscaped() const { return m_code >= 0; }
    bool IsInside() const { return m_code == kInside; }
    bool IsFailed() const { return m_code < kInside; }
    /// The escape step or the failing step; 0 for inside.
    int Step() const { return IsEscaped() ? m_code : IsFailed() ? kInside - m_code : 0; }

    bool operator==(const TOutcome&) const = default;

private:
    static constexpr std::int32_t kInside = -1;
    explicit TOutcome(std::int32_t code) : m_code(code) {}
    std::int32_t m_code = kInside;
};

class TFlatFormula;
struct TOrbit;

/// Modulus(re, im) > 2, the transfer's test, without the square root: the
/// root of the extended sum s exceeds 2 exactly when s exceeds 4 + 2^-61
/// (below that it rounds to 2 at most). Away from the circle the double sum,
/// a few units of 2^-52 off, decides it without the extended type, whose
/// loads and stores are slow on many processors and emulated on others.
inline bool ModulusExceedsTwo(double re, double im)
{
    const double near = re * re + im * im;
    if (near > 4 + 0x1p-40) return true;
    if (near < 4 - 0x1p-40) return false;
    static constexpr Ext kLimit = 4.0L + 0x1p-61L;
    const Ext s = static_cast<Ext>(re) * re + static_cast<Ext>(im) * im;
    return s > kLimit;
}

/// A request made ready: the formula compiled, every text read. Immutable, so
/// any number of threads may compute pixels of it at once.
class TEscapeIteration {
public:
    /// Reads the texts as the workbench's input step does and lets its errors
    /// pass: ConversionError for a text that is no number, ArithmeticError
    /// for a fixed c (or a grid text) beyond the double range. A start beyond
    /// the double range is no error: its modulus exceeds 2, every pixel
    /// escapes at step 0. Throws std::invalid_argument for nmax < 1 or an
    /// empty grid, and for a decimal separator that makes number texts read
    /// back as another number (IsPlainSeparator). A formula that cannot be
    /// compiled is no error either: every pixel fails at step 1, as the
    /// notice comes at the first transfer.
    explicit TEscapeIteration(const TPictureRequest& request);
    ~TEscapeIteration();
    TEscapeIteration(const TEscapeIteration&) = delete;
    TEscapeIteration& operator=(const TEscapeIteration&) = delete;

    int Columns() const;
    int Rows() const;
    int Nmax() const { return m_nmax; }

    /// The outcome of the pixel in that column and row, and the first member
    /// beyond 2 on the way (-1: none), which differs from an escaped outcome's
    /// step where the sequence went beyond 2 and came back.
    struct THistory {
        TOutcome Outcome;
        int FirstAbove = -1;
    };
    THistory PixelHistory(int column, int row) const;

    /// The outcome of the pixel in that column and row. A set cancel flag ends
    /// the computation early with an unspecified outcome.
    TOutcome PixelOutcome(int column, int row, const std::atomic<bool>* cancel = nullptr) const;

    /// The same for any z0 and c given as values (the start texts' values at
    /// ParseReal's precision, c as stored).
    TOutcome PointOutcome(Ext z0Re, Ext z0Im, TComplex c, const std::atomic<bool>* cancel = nullptr) const;

    /// The outcomes of `count` pixels of a row from `column` on, into
    /// outcomes[0 .. count), as PixelOutcome gives them, but faster. A set
    /// cancel flag ends it early, leaving the rest unspecified. With
    /// lastModuli, an escaping pixel's entry there is the modulus of the
    /// member that escaped (the start's for step 0, infinity beyond the
    /// extended range), for the smooth colouring; other entries stay as they are.
    void RowOutcomes(int row, int column, int count, TOutcome* outcomes, const std::atomic<bool>* cancel = nullptr,
                     double* lastModuli = nullptr) const;

    /// For the watchers of a point's sequence on this floor (Orbit.h): the
    /// compiled formula, and an orbit begun at a pixel (false when its
    /// outcome is known at once, then in `outcome`).
    const TFlatFormula& Formula() const { return *m_formula; }
    bool BeginPixel(int column, int row, TOrbit& orbit, TOutcome& outcome) const;

private:
    struct TRepeatWatch;
    TOutcome Run(TOrbit& orbit, bool started, TOutcome outcome, const std::atomic<bool>* cancel) const;

    std::unique_ptr<TFlatFormula> m_formula;  // null: every evaluation fails
    TPlane m_plane;
    int m_nmax;
    std::vector<Ext> m_columns;  // the column and row texts' values
    std::vector<Ext> m_rows;
    Ext m_startRe = 0;
    Ext m_startIm = 0;
    TComplex m_c{};
};

}  // namespace orbitula
