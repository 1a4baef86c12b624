// workbench/CycleWatch.h: whether the lists repeat, and which cycle they approach.
//
// The next member is computed from the z texts, c, the formula and the decimal
// separator alone, so once a member's values equal an earlier one's (equal
// texts give equal values) the lists repeat from there for ever. Each member's
// values are looked up in a hash table of the members so far: O(1) per transfer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "complex/QMath.h"
#include "workbench/SequenceStore.h"

namespace orbitula {

/// "Periode p ab z_k": z_k = z_(k+p), p the smallest period, k the smallest
/// such member, in the lists' numbering.
struct TCycle {
    std::size_t Period = 0;
    std::size_t From = 0;
    bool operator==(const TCycle&) const = default;
};

/// What a transfer computed its member with: z and c as the input step read
/// them, the formula text, the decimal separator it was read with.
struct TStep {
    TComplex Z{};
    TComplex C{};
    std::u16string_view Formula;
    char16_t Separator = u',';
};

/// The z that a transfer's input step reads from a member's texts; none where
/// a part lies beyond the double range (such a text never reads back).
std::optional<TComplex> MemberReadBack(const TPoint& member);

/// Both parts the same doubles, to the bit.
bool SameDoubles(const TComplex& a, const TComplex& b);

/// Where the search of a watched list started, and the rule of its last
/// transfer: what a session needs so that an opened list goes on being
/// watched exactly as it was.
struct TCycleChain {
    std::size_t From = 0;
    TComplex C{};
    /// 0 when the next transfer must start anew whatever it reads with.
    char16_t Separator = 0;
};

class TCycleWatch {
public:
    /// The latest member of the store was just appended by `step`. Where its
    /// z was not the member before, or its c, formula or separator differ
    /// from the previous transfer's (a change that did not restart the
    /// lists), the members before do not lead to the new one, and the watch
    /// starts anew.
    void Appended(const TSequenceStore& store, const TStep& step);

    /// The exact repeat of the store's lists; null while there is none.
    const TCycle* Cycle(const TSequenceStore& store) const;
    /// The period of the cycle the lists approach: with an exact repeat the
    /// smallest divisor p of its period for which each member of the cycle
    /// agrees (Agree) with the one p places further; without, the smallest p
    /// up to 64 for which the latest max(2p, 8) members agree with those p
    /// places earlier. 0 while neither. Worked out when asked (and kept
    /// until the next member), so transfers nobody looks at cost nothing here.
    std::size_t ApproachedPeriod(const TSequenceStore& store) const;

    /// The chain of the store's lists; none while no transfer of them was watched.
    std::optional<TCycleChain> Chain(const TSequenceStore& store) const;
    /// Watches the store's lists as if their transfers had been appended one
    /// by one, the last with formula and chain's rule: the repeat is sought
    /// from chain.From on. O(n) in the members from there. A chain outside
    /// the lists leaves nothing watched.
    void Resume(const TSequenceStore& store, const TCycleChain& chain, std::u16string_view formula);

private:
    bool Current(const TSequenceStore& store) const { return m_watching && m_generation == store.Generation(); }
    void StartChain(const TSequenceStore& store, std::size_t first);
    // Member n joins the search; a repeat ends it.
    void Seek(const TPoints& points, std::size_t n);
    // The index of an earlier member with these values, or kNone; inserts it otherwise.
    std::uint32_t FindOrInsert(const TPoints& points, std::uint32_t index);
    void Grow(const TPoints& points);

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    bool m_watching = false;
    std::uint64_t m_generation = 0;
    std::u16string m_formula;
    TComplex m_c{};
    char16_t m_separator = 0;
    std::size_t m_chainFrom = 0;  // members before it do not lead to the later ones
    bool m_hasCycle = false;
    TCycle m_cycle;
    std::size_t m_approached = 0;  // of the exact cycle
    mutable std::size_t m_tailApproached = 0;
    mutable std::size_t m_tailAskedAt = 0;  // the store's size then; 0: not yet
    // Open addressing over member indices: 4 bytes a slot, the values are the store's.
    std::vector<std::uint32_t> m_slots;
    std::size_t m_used = 0;
};

}  // namespace orbitula
