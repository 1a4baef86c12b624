/*
 * Detects when the workbench's member lists start repeating exactly. Appended is called after each
 * transfer. It keeps the current chain only while each new member was computed from the read-back
 * of the one before, with the same formula, c and separator, and while the store's generation is
 * unchanged; otherwise it restarts the chain. Members of the chain are entered by index into an
 * open-addressing hash table keyed on their exact bits. The first member found already there fixes
 * the cycle and frees the table. ApproachedPeriod works out the nearby period on demand, and
 * Resume replays the search over a reopened store.
 */
#include "workbench/CycleWatch.h"

#include <bit>
#include <cmath>
#include <limits>
#include <cstring>

#include "complex/Agreement.h"
#include "runtime/ExtParts.h"

namespace orbitula {

namespace {

// Spreads every input bit over the whole word with xor-shifts and two multiplications, so the low
// bits that the table's mask keeps depend on all of the point's bits.
std::uint64_t Mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    return h ^ (h >> 33);
}

// Of the 80 significant bits of each part only, as SameBits compares them.
std::uint64_t Hash(const TPoint& z)
{
    const TExtParts re = PartsOf(z.Re), im = PartsOf(z.Im);
    // Each part's sign and exponent form a 16-bit key with the sign at bit 15, and the real part's
    // key sits above the imaginary one's. Points that are equal bit for bit hash alike, which the
    // probe in FindOrInsert relies on.
    const std::uint64_t reTop = (re.Negative ? 0x8000u : 0u) | re.Exponent;
    const std::uint64_t imTop = (im.Negative ? 0x8000u : 0u) | im.Exponent;
    return Mix(re.Significand ^ Mix(im.Significand ^ (reTop << 16 | imTop)));
}

// Compares bit patterns, not values: +0 and -0 differ, and a NaN equals a NaN with the same bits.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Whether the input step, reading the member's texts, got z.
bool ReadAs(const TPoint& member, const TComplex& z)
{
    const std::optional<TComplex> read = MemberReadBack(member);
    return read && SameDoubles(*read, z);
}

}  // namespace

std::optional<TComplex> MemberReadBack(const TPoint& member)
{
    constexpr Ext kMax = std::numeric_limits<double>::max();
    // The test is written as !(x <= max), so a NaN part, for which the comparison is false, is
    // rejected just like an infinite or too large one.
    if (!(Abs(member.Re) <= kMax) || !(Abs(member.Im) <= kMax)) return std::nullopt;
    return TComplex{static_cast<double>(member.Re), static_cast<double>(member.Im)};
}

bool SameDoubles(const TComplex& a, const TComplex& b) { return SameBits(a.Re, b.Re) && SameBits(a.Im, b.Im); }

void TCycleWatch::StartChain(const TSequenceStore& store, std::size_t first)
{
    m_watching = true;
    m_generation = store.Generation();
    m_chainFrom = first;
    m_hasCycle = false;
    m_approached = 0;
    m_tailAskedAt = 0;
    // Starts a fresh table of 16 empty slots. Its size stays a power of two, which the index masks
    // need, and swapping in a new vector also releases the old capacity.
    std::vector<std::uint32_t>(16, kNone).swap(m_slots);
    m_used = 0;
}

void TCycleWatch::Appended(const TSequenceStore& store, const TStep& step)
{
    const TPoints& points = store.Points();
    // n is the index of the member just appended.
    const std::size_t n = points.size() - 1;
    // Indices are kept as uint32 with kNone as the empty-slot mark, so an index of kNone or more
    // cannot be entered.
    if (n >= kNone) {
        // Beyond the table's indices: say nothing rather than something wrong.
        m_watching = false;
        return;
    }
    // The chain continues only if the step's z is exactly what member n-1 reads back as.
    const bool fromPrevious = n >= 1 && ReadAs(points[n - 1], step.Z);
    const bool sameRule = step.Formula == m_formula && step.Separator == m_separator && SameDoubles(step.C, m_c);
    if (!Current(store) || !fromPrevious || !sameRule) {
        if (!sameRule) {
            m_formula = step.Formula;
            m_c = step.C;
            m_separator = step.Separator;
        }
        // When the new member does follow from member n-1, the restart keeps n-1 in the chain and
        // enters it first, so a fixed point is caught at once: if member n equals member n-1, Seek
        // reports period 1 from n-1.
        StartChain(store, fromPrevious ? n - 1 : n);
        if (fromPrevious) FindOrInsert(points, static_cast<std::uint32_t>(n - 1));
    }
    // Once repeating, every later member is a member of the cycle again.
    if (!m_hasCycle) Seek(points, n);
}

void TCycleWatch::Seek(const TPoints& points, std::size_t n)
{
    // Every member from the chain's start is entered in order, so the first hit is the earliest
    // repeat. For example, if member 7 equals member 4, the cycle has period 3 from member 4.
    const std::uint32_t earlier = FindOrInsert(points, static_cast<std::uint32_t>(n));
    if (earlier == kNone) return;
    m_hasCycle = true;
    m_cycle = {n - earlier, earlier};
    m_approached = ApproachedPeriodOfCycle(m_cycle.Period, [&](std::size_t i) { return points[earlier + i]; });
    std::vector<std::uint32_t>().swap(m_slots);  // no member is looked up any more
    m_used = 0;
}

std::optional<TCycleChain> TCycleWatch::Chain(const TSequenceStore& store) const
{
    // The formula is not part of the chain; Resume takes it as a separate argument.
    if (!Current(store)) return std::nullopt;
    return TCycleChain{m_chainFrom, m_c, m_separator};
}

void TCycleWatch::Resume(const TSequenceStore& store, const TCycleChain& chain, std::u16string_view formula)
{
    // Watching is switched off first, so each early return below leaves nothing watched.
    m_watching = false;
    const std::size_t size = store.Size();
    if (!store.HasTransfer() || chain.From >= size || size - 1 >= kNone) return;
    m_formula = formula;
    m_c = chain.C;
    m_separator = chain.Separator;
    // StartChain turns watching back on and takes the store's current generation.
    StartChain(store, chain.From);
    // The members as Appended met them: the first repeat from the chain's start is the cycle.
    for (std::size_t n = chain.From; n < size && !m_hasCycle; ++n) Seek(store.Points(), n);
}

std::uint32_t TCycleWatch::FindOrInsert(const TPoints& points, std::uint32_t index)
{
    // The table grows before its load would pass one half. With 16 slots, the 8th insert still
    // fits (2*8 = 16) and the 9th doubles the table to 32. A table at most half full always has an
    // empty slot, so the probe loop below ends.
    if (2 * (m_used + 1) > m_slots.size()) Grow(points);
    const TPoint z = points[index];
    const std::size_t mask = m_slots.size() - 1;
    // Linear probing from the hash's low bits. An empty slot means there is no earlier equal
    // member, so this one is entered there.
    for (std::size_t slot = Hash(z) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t there = m_slots[slot];
        if (there == kNone) {
            m_slots[slot] = index;
            ++m_used;
            return kNone;
        }
        if (SameBits(points[there], z)) return there;
    }
}

void TCycleWatch::Grow(const TPoints& points)
{
    // After the swap, old holds the previous slots and m_slots is the doubled, empty table.
    std::vector<std::uint32_t> old(m_slots.size() * 2, kNone);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    // Entries are distinct members, so reinsertion only looks for an empty slot and never compares
    // values.
    for (const std::uint32_t index : old) {
        if (index == kNone) continue;
        std::size_t slot = Hash(points[index]) & mask;
        while (m_slots[slot] != kNone) slot = (slot + 1) & mask;
        m_slots[slot] = index;
    }
}

const TCycle* TCycleWatch::Cycle(const TSequenceStore& store) const
{
    return Current(store) && m_hasCycle ? &m_cycle : nullptr;
}

std::size_t TCycleWatch::ApproachedPeriod(const TSequenceStore& store) const
{
    // Nothing is reported for a store whose generation changed since the chain started.
    if (!Current(store)) return 0;
    if (m_hasCycle) return m_approached;
    const TPoints& points = store.Points();
    // The tail result is cached per store size, so repeated calls between transfers compute it
    // once; a new member changes the size and forces a new count.
    if (m_tailAskedAt != points.size()) {
        m_tailAskedAt = points.size();
        // Only members from the chain's start count, because earlier ones do not lead to the later
        // ones.
        m_tailApproached = ApproachedPeriodOfTail(points.size() - m_chainFrom,
                                                  [&](std::size_t i) { return points[m_chainFrom + i]; });
    }
    return m_tailApproached;
}

}  // namespace orbitula
