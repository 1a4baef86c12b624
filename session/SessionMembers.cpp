/*
 * Checks each list member read from a session file and rebuilds the sequence store from it, one
 * member after another in file order. Add parses a member's hexadecimal values and appends them to
 * the store. It then has the store produce the entry and modulus texts it would show, and compares
 * them with the texts the file holds. Any malformed part or mismatch throws through FailSession
 * with a German message naming the member. The store writes with one separator and the file may
 * hold another, so SameText maps between the two before comparing.
 */
#include "session/SessionMembers.h"

#include <utility>

#include "runtime/NumText.h"
#include "session/HexBits.h"

namespace orbitula {

namespace {

std::u16string Replaced(std::u16string text, char16_t from, char16_t to)
{
    if (from == to) return text;
    for (char16_t& ch : text) {
        if (ch == from) ch = to;
    }
    return text;
}

// The file's text against the one the store writes, with the separator it was listed with.
bool SameText(std::string_view file, std::u16string made, char16_t shown, char16_t listed)
{
    // The store wrote `made` with `shown`, while the file holds it with `listed`, so each shown
    // separator becomes the listed one before comparing.
    made = Replaced(std::move(made), shown, listed);
    // The entries are ASCII but for " (sehr groß)": compared in place, converted only then.
    if (made.size() == file.size()) {
        std::size_t i = 0;
        while (i < made.size() && made[i] < 0x80 && made[i] == static_cast<unsigned char>(file[i])) ++i;
        if (i == made.size()) return true;
        // A differing ASCII character decides at once; reaching a non-ASCII character falls
        // through to the full UTF-8 comparison below.
        if (made[i] < 0x80) return false;
    }
    return ToUtf8(made) == file;
}

}  // namespace

TMemberCheck::TMemberCheck(char16_t fileSeparator, TSequenceStore::TFirst first, std::vector<TSeparatorRun> runs)
    : m_fileSeparator(fileSeparator), m_current(DecimalSeparator()), m_first(first), m_runs(std::move(runs))
{
}

std::string TMemberCheck::Damaged(std::size_t n)
{
    return "Das Listenglied z" + std::to_string(n) + " ist besch\u00E4digt";
}

void TMemberCheck::Add(const TMemberSlice& member)
{
    const std::size_t n = m_store.Size();
    // Only the first member of an Initial list has two parts, entry and modulus; every other
    // member has four, the last two being the hexadecimal real and imaginary values.
    const bool initial = n == 0 && m_first == TSequenceStore::TFirst::Initial;
    if (member.Count != (initial ? 2u : 4u)) FailSession(Damaged(n) + " (falsche L\u00E4nge).");
    for (std::size_t i = 0; i < member.Count; ++i) {
        // Part 1, the modulus, may be null; every other part must be a text.
        if (member.Kinds[i] != TMemberRead::Text && !(i == 1 && member.Kinds[i] == TMemberRead::Null)) {
            FailSession(Damaged(n) + " (kein Text).");
        }
    }
    const char16_t listed = ListedSeparator(n);
    // When the file's separator is the current one, the store writes with the listed separator and
    // no mapping is needed; otherwise it writes with the current one.
    const char16_t shown = m_fileSeparator == m_current ? listed : m_current;
    if (initial) {
        m_store.AppendInitial();
    } else if (n == 0 && m_first != TSequenceStore::TFirst::Transfer) {
        const auto re = HexExt(member.Texts[2]);
        const auto im = HexExt(member.Texts[3]);
        if (!re || !im) FailSession(Damaged(n) + " (keine Zahl).");
        m_store.AppendStart(*re, *im, shown);
        // The store decides the start member's kind itself, and that kind must be the one
        // lists.first names.
        if (m_store.First() != m_first) FailSession(Damaged(n) + " (Betrag passt nicht zur Art des Startwerts).");
    } else {
        const auto re = HexDouble(member.Texts[2]);
        const auto im = HexDouble(member.Texts[3]);
        if (!re || !im) FailSession(Damaged(n) + " (keine Zahl).");
        // The texts the entry is written with; read back, they are the
        // member as the z fields held it.
        const std::u16string reText = FormatReal(*re, shown);
        const std::u16string imText = FormatReal(*im, shown);
        const TPoint value{ReadBackFormatted(*re), ReadBackFormatted(*im)};
        m_store.AppendTransfer({*re, *im}, value, shown);
        if (!SameText(member.Texts[0], SequenceEntry(n, reText, imText, *im < 0), shown, listed)) {
            FailSession(Damaged(n) + " (der Eintrag passt nicht zu seinem Wert).");
        }
    }
    // Initial and start members are compared here against the entry the store made; transfer
    // members were compared above.
    if (n == 0 && m_first != TSequenceStore::TFirst::Transfer &&
        !SameText(member.Texts[0], m_store.Entry(n), shown, listed)) {
        FailSession(Damaged(n) + " (der Eintrag passt nicht zu seinem Wert).");
    }
    const bool hasModulus = member.Kinds[1] == TMemberRead::Text;
    if (hasModulus != m_store.HasModulusEntry(n) ||
        (hasModulus && !SameText(member.Texts[1], m_store.ModulusEntry(n), shown, listed))) {
        FailSession(Damaged(n) + " (der Betrag passt nicht zum Wert).");
    }
}

char16_t TMemberCheck::ListedSeparator(std::size_t n) const
{
    char16_t separator = m_fileSeparator;
    for (const TSeparatorRun& run : m_runs) {
        // Runs rise by From, so the last run starting at or before n wins. With runs from 3 (',')
        // and 10 ('.'), member 5 gets ',' and member 2 the file's separator.
        if (run.From > n) break;
        separator = run.Separator;
    }
    return separator;
}

}  // namespace orbitula
