#include "complex/GuardNote.h"

namespace orbitula {

namespace {

thread_local TGuardWatch* t_watch = nullptr;

}  // namespace

TGuardWatch::TGuardWatch() noexcept : m_outer(t_watch) { t_watch = this; }

TGuardWatch::~TGuardWatch() { t_watch = m_outer; }

void NoteGuard(TGuard guard, std::optional<Fault> kind) noexcept
{
    if (!t_watch) return;
    try {
        t_watch->Answers.push_back({guard, kind});
    } catch (...) {
        // Out of memory: the explanation loses a line, the result stays right.
    }
}

}  // namespace orbitula
