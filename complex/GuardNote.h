// complex/GuardNote.h: which guarded operation answered a fault with its fixed
// value, for a caller that wants to explain a result. Nothing is noted unless a
// TGuardWatch is alive on the thread, and the guards pay only when they answer.
#pragma once

#include <optional>
#include <vector>

#include "runtime/Errors.h"

namespace orbitula {

enum class TGuard {
    Division,   // a/b: 1e11 + 1e11i
    Exp,        // exp: 1e11 + 1e11i
    Ln,         // ln: 0
    SinhCosh,   // the hyperbolic pair: 1e11 for both
    Circular,   // the eight circular and hyperbolic functions: 1e11 + 1e11i
};

struct TGuardAnswer {
    TGuard Guard;
    /// The fault it answered; none where the guard answers a value that is
    /// no fault (a zero divisor, e^t / 2 vanishing).
    std::optional<Fault> Kind;
};

/// Collects the answers of the guards on this thread while it lives; watches
/// nest, the innermost collects.
class TGuardWatch {
public:
    TGuardWatch() noexcept;
    ~TGuardWatch();
    TGuardWatch(const TGuardWatch&) = delete;
    TGuardWatch& operator=(const TGuardWatch&) = delete;

    std::vector<TGuardAnswer> Answers;

private:
    TGuardWatch* m_outer;
};

/// Called by a guard as it answers.
void NoteGuard(TGuard guard, std::optional<Fault> kind) noexcept;

}  // namespace orbitula
