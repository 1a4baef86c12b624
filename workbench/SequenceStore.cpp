/*
 * Keeps the sequence's members packed and writes their list entries anew each time they are read.
 * AppendInitial, AppendStart or AppendTransfer set how member 0 came about (m_first) and the
 * offset from a member's number to its double result; Entry and ModulusEntry use both to choose
 * between the stored point and the result. Each append first records the decimal separator if it
 * changed, and SeparatorOf finds the run that covers a member. TListTexts reads the store only
 * through Size, HasModulusEntry and the entry methods. Clear and Replace move the generation
 * forward.
 */
#include "workbench/SequenceStore.h"

#include <cstring>
#include <limits>
#include <utility>

#include "runtime/ExtParts.h"
#include "runtime/NumText.h"

namespace orbitula {

namespace {

std::u16string EntryOf(std::size_t n, Ext re, Ext im, bool negativeIm, char16_t separator)
{
    return SequenceEntry(n, FormatReal(re, separator), FormatReal(im, separator), negativeIm);
}

std::u16string ModulusEntryOf(std::size_t n, Ext m, bool markLarge, char16_t separator)
{
    std::u16string entry = u"|z";
    entry += MemberNumber(n);
    entry += u"| = ";
    entry += FormatReal(m, separator);
    // The suffix is added only when the caller asks for it, from 1e15 on: 2e15 gets " (sehr
    // groß)", 9.9e14 does not.
    if (markLarge && m >= 1e15L) entry += u" (sehr gro\u00DF)";
    return entry;
}

}  // namespace

// The numbering is a 32-bit integer; a list never grows that long in
// practice, but the conversion must not wrap.
std::u16string MemberNumber(std::size_t n)
{
    // Any n at or above the largest 32-bit value is written as that value, so a huge index can
    // never come out negative.
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    return FormatInt(static_cast<std::int32_t>(n < kMax ? n : kMax));
}

std::u16string SequenceEntry(std::size_t n, std::u16string_view re, std::u16string_view im, bool negativeIm)
{
    std::u16string entry = u"z";
    entry += MemberNumber(n);
    entry += u" = ";
    entry += re;
    entry += ImaginaryTail(negativeIm, im);
    return entry;
}

// Only a value strictly below zero gets the parentheses, so -0 is written as
// the plain "0" that FormatReal gives it.
std::u16string ImaginaryTail(bool negative, std::u16string_view text)
{
    std::u16string out = negative ? u" + i* (" : u" + i* ";
    out += text;
    if (negative) out += u')';
    return out;
}

// Both parts are rebuilt from their ten stored bytes each; i must be below size(), as back() keeps
// by reading size() - 1.
TPoint TPoints::operator[](std::size_t i) const
{
    const TPacked& packed = m_points[i];
    return {LoadTenBytes(packed.Re), LoadTenBytes(packed.Im)};
}

void TPoints::push_back(const TPoint& point)
{
    TPacked packed;
    StoreTenBytes(point.Re, packed.Re);
    StoreTenBytes(point.Im, packed.Im);
    m_points.push_back(packed);
}

std::size_t TListTexts::size() const
{
    const std::size_t n = m_store->Size();
    // When member 0 has no modulus entry (a typed start whose modulus overflows), the modulus list
    // is one shorter: 3 members give 2 modulus entries.
    return m_moduli && n != 0 && !m_store->HasModulusEntry(0) ? n - 1 : n;
}

std::u16string TListTexts::operator[](std::size_t i) const
{
    if (!m_moduli) return m_store->Entry(i);
    // With member 0 skipped, modulus entry i is member i + 1.
    return m_store->ModulusEntry(m_store->HasModulusEntry(0) ? i : i + 1);
}

std::vector<std::u16string> TListTexts::ToVector() const
{
    std::vector<std::u16string> texts;
    texts.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) texts.push_back((*this)[i]);
    return texts;
}

char16_t TSequenceStore::SeparatorOf(std::size_t n) const
{
    char16_t separator = DecimalSeparator();
    for (const TSeparatorRun& run : m_separators) {
        // Runs are appended in rising From order, so the last run starting at or before n wins;
        // e.g. runs {0, ','} and {3, '.'} give member 2 a ',' and member 5 a '.'. With no run yet,
        // the current separator is used.
        if (run.From > n) break;
        separator = run.Separator;
    }
    return separator;
}

void TSequenceStore::NoteSeparator(char16_t now)
{
    // From is the index the next member will get, since this runs before the push; an unchanged
    // separator adds no run.
    if (m_separators.empty() || m_separators.back().Separator != now) m_separators.push_back({m_points.size(), now});
}

std::u16string TSequenceStore::Entry(std::size_t n) const
{
    // The initial member has a fixed text that holds no separator.
    if (n == 0 && m_first == TFirst::Initial) return u"z0 = 0 + i*0";
    const char16_t separator = SeparatorOf(n);
    // A typed start has no double result, so its text comes from the stored point.
    if (n == 0 && m_first != TFirst::Transfer) {
        const TPoint& z = m_points[0];
        return EntryOf(0, z.Re, z.Im, z.Im < 0, separator);
    }
    // Otherwise the double result: with offset 1 (a start or the initial entry first) member 3
    // reads result 2; with a transfer first, offset 0, member 3 reads result 3.
    const TComplex& r = m_results[n - m_resultOffset];
    return EntryOf(n, r.Re, r.Im, r.Im < 0, separator);
}

std::u16string TSequenceStore::ModulusEntry(std::size_t n) const
{
    if (n == 0 && m_first == TFirst::Initial) return u"|z0| = 0";
    const char16_t separator = SeparatorOf(n);
    if (n == 0 && m_first != TFirst::Transfer) {
        const TPoint& z = m_points[0];
        // A start's modulus never gets the large mark; for StartWithoutModulus this Modulus call
        // would be reached only by a caller that skips HasModulusEntry, which TListTexts does not
        // skip.
        return ModulusEntryOf(0, Modulus(z.Re, z.Im), false, separator);
    }
    const TComplex& r = m_results[n - m_resultOffset];
    return ModulusEntryOf(n, Modulus(r.Re, r.Im), true, separator);
}

void TSequenceStore::Clear()
{
    m_points.clear();
    m_results.clear();
    m_separators.clear();
    m_resultOffset = 0;
    m_first = TFirst::Initial;
    // A host that saw an older generation knows to drop what it listed.
    ++m_generation;
}

void TSequenceStore::AppendInitial()
{
    m_first = TFirst::Initial;
    // A zero point holds member 0's place so the numbering stays aligned, and results begin at
    // member 1.
    m_resultOffset = 1;
    m_points.push_back({});
}

void TSequenceStore::Replace(TSequenceStore&& other)
{
    // The new generation follows this store's own one, whatever the other store held, so a host
    // always sees a change.
    const std::uint64_t generation = m_generation;
    *this = std::move(other);
    m_generation = generation + 1;
}

void TSequenceStore::AppendStart(Ext re, Ext im) { AppendStart(re, im, DecimalSeparator()); }

void TSequenceStore::AppendTransfer(const TComplex& result, const TPoint& value)
{
    AppendTransfer(result, value, DecimalSeparator());
}

void TSequenceStore::AppendStart(Ext re, Ext im, char16_t separator)
{
    NoteSeparator(separator);
    m_resultOffset = 1;
    m_points.push_back({re, im});
    try {
        // Called only to find out whether the modulus throws; its value is discarded.
        Modulus(re, im);
        m_first = TFirst::Start;
    } catch (...) {
        // A start such as 1E3000 has a value but no modulus in range.
        m_first = TFirst::StartWithoutModulus;
    }
}

void TSequenceStore::AppendTransfer(const TComplex& result, const TPoint& value, char16_t separator)
{
    NoteSeparator(separator);
    // Only a transfer onto an empty store makes member 0 a result with offset 0; otherwise the
    // offset set by the earlier append stays.
    if (m_points.empty()) {
        m_first = TFirst::Transfer;
        m_resultOffset = 0;
    }
    m_points.push_back(value);
    m_results.push_back(result);
}

}  // namespace orbitula
