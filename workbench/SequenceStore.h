// workbench/SequenceStore.h: the members of the sequence, each stored once,
// and the two lists' entries as texts made from them on demand.
//
// A member keeps the values its texts were written from: the double result of
// a transfer, or the extended values of the start texts. Its entry texts are
// written again whenever asked for, by the same formatting and with the
// decimal separator of the moment it was appended, so every text is the one
// that was listed, to the character, also after the separator changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "complex/Modulus.h"
#include "complex/QMath.h"
#include "workbench/BlockList.h"

namespace orbitula {

class TSequenceStore;

/// Points kept in their 80 significant bits each (not the 32 bytes an
/// aligned TPoint takes), in blocks.
class TPoints {
public:
    std::size_t size() const { return m_points.size(); }
    bool empty() const { return m_points.empty(); }
    TPoint operator[](std::size_t i) const;
    TPoint back() const { return (*this)[size() - 1]; }
    void push_back(const TPoint& point);
    void clear() { m_points.clear(); }

private:
    struct TPacked {
        unsigned char Re[10];
        unsigned char Im[10];
    };
    TBlockList<TPacked> m_points;
};

/// The n of "z<n>" in the entries.
std::u16string MemberNumber(std::size_t n);

/// " + i* 0,8", or " + i* (-0,8)" for a negative imaginary part: the tail of
/// the sequence entries.
std::u16string ImaginaryTail(bool negative, std::u16string_view text);

/// "z<n> = <re> + i* <im>" from the parts' texts, as the store writes a member.
std::u16string SequenceEntry(std::size_t n, std::u16string_view re, std::u16string_view im, bool negativeIm);

/// One list's entries: the sequence list (ListBox1) or the modulus list
/// (ListBox2). A view of the store; texts are made when read.
class TListTexts {
public:
    TListTexts(const TSequenceStore& store, bool moduli) : m_store(&store), m_moduli(moduli) {}

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    std::u16string operator[](std::size_t i) const;
    std::u16string front() const { return (*this)[0]; }
    std::u16string back() const { return (*this)[size() - 1]; }
    std::vector<std::u16string> ToVector() const;

private:
    const TSequenceStore* m_store;
    bool m_moduli;
};

class TSequenceStore {
public:
    std::size_t Size() const { return m_points.size(); }
    /// z0, z1, ...: the values of the texts in the z fields from which the
    /// next step reads each member (a start such as "1E400" stays an extended
    /// value beyond the double range, never an infinity).
    const TPoints& Points() const { return m_points; }
    /// Grows whenever the lists are emptied, so a host can append only what is new.
    std::uint64_t Generation() const { return m_generation; }

    /// "z<n> = <re> + i* <im>" of member n.
    std::u16string Entry(std::size_t n) const;
    /// Whether member n has a modulus entry: all but a typed start whose
    /// modulus overflows.
    bool HasModulusEntry(std::size_t n) const { return n != 0 || m_first != TFirst::StartWithoutModulus; }
    /// "|z<n>| = <m>", with " (sehr groß)" from 1E15 on for a transferred member.
    std::u16string ModulusEntry(std::size_t n) const;

    TListTexts Sequence() const { return {*this, false}; }
    TListTexts Moduli() const { return {*this, true}; }

    void Clear();
    /// The fixed first entries of a new workbench: "z0 = 0 + i*0", "|z0| = 0".
    void AppendInitial();
    /// z0 from the start texts' values.
    void AppendStart(Ext re, Ext im);
    /// The member a transfer appends: its double result, and the values of the
    /// texts that the transfer writes into the z fields.
    void AppendTransfer(const TComplex& result, const TPoint& value);

    /// The same, listed with a given separator instead of the current one (a
    /// session being read back).
    void AppendStart(Ext re, Ext im, char16_t separator);
    void AppendTransfer(const TComplex& result, const TPoint& value, char16_t separator);

    /// How member 0 came about.
    enum class TFirst : std::uint8_t { Initial, Start, StartWithoutModulus, Transfer };
    TFirst First() const { return m_first; }
    /// Whether a transfer appended any member of the lists.
    bool HasTransfer() const { return Size() > 1 || (Size() == 1 && m_first == TFirst::Transfer); }
    /// The double result of a member that a transfer appended.
    const TComplex& Result(std::size_t n) const { return m_results[n - m_resultOffset]; }
    /// The separator member n is listed with.
    char16_t SeparatorOf(std::size_t n) const;
    /// A store that replaces this one: its generation moves past this one's,
    /// so a host sees the lists emptied.
    void Replace(TSequenceStore&& other);

private:
    struct TSeparatorRun {
        std::size_t From;
        char16_t Separator;
    };

    void NoteSeparator(char16_t separator);

    TPoints m_points;
    // The double result of member n at n - m_resultOffset (the first member
    // has none unless a transfer appended it).
    TBlockList<TComplex> m_results;
    std::size_t m_resultOffset = 0;
    TFirst m_first = TFirst::Initial;
    std::vector<TSeparatorRun> m_separators;
    std::uint64_t m_generation = 0;
};

}  // namespace orbitula
