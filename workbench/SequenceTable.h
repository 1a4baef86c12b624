// workbench/SequenceTable.h: the two lists of the workbench as one table with
// the columns n, Re(z), Im(z), |z|, and the table as tab-separated text, CSV
// and HTML. The window's copy and save and the CLI's formats all come from here.
//
// The cells are cut from the list entries, never formatted anew, so they show
// exactly what the lists show (the user's decimal separator, the "E" exponent).
// The " (sehr groß)" of a modulus entry gets no cell: |z| shows it already.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "workbench/SequenceStore.h"

namespace orbitula {

struct TSequenceRow {
    std::u16string N;  // decimal digits
    std::u16string Re;
    std::u16string Im;
    std::u16string Modulus;  // empty when the row has no modulus entry
    std::optional<std::u16string> Entry;          // the sequence list's entry
    std::optional<std::u16string> ModulusEntry;   // the modulus list's entry
};

/// Row i joins entry i of each list. n comes from the entries' own numbers
/// (the row's position when neither has one); a part that an entry does not
/// hold in its known form is an empty cell.
std::vector<TSequenceRow> SequenceRows(const std::vector<std::u16string>& entries,
                                       const std::vector<std::u16string>& modulusEntries);
/// Row i alone, as SequenceRows gives it.
TSequenceRow SequenceRow(const std::vector<std::u16string>& entries,
                         const std::vector<std::u16string>& modulusEntries, std::size_t i);
/// The same over the workbench's lists, reading only the entries of the rows asked for.
std::vector<TSequenceRow> SequenceRows(const TListTexts& entries, const TListTexts& modulusEntries);
TSequenceRow SequenceRow(const TListTexts& entries, const TListTexts& modulusEntries, std::size_t i);

/// A header line and one line a row, cells between tabs, every line ending in
/// "\n". UTF-8.
std::string SequenceTsv(const std::vector<TSequenceRow>& rows);

/// A header line and one line a row, every line ending in "\n". Fields are
/// separated by ";" where the decimal separator is "," (as spreadsheets of
/// such locales expect), else by ","; a field holding the field separator, a
/// quote or a line break is quoted, its quotes doubled. UTF-8.
std::string SequenceCsv(const std::vector<TSequenceRow>& rows, char16_t decimalSeparator);

/// A UTF-8 HTML document with the table, a header row of <th> cells. Each
/// cell shows its text; a cell whose text is a number within the range of a
/// double also carries the number with "." as its separator in the value
/// attributes that spreadsheets read regardless of their locale (sdval with
/// sdnum="1033;" for LibreOffice, x:num for Excel); every other cell is
/// marked as text.
std::string SequenceHtml(const std::vector<TSequenceRow>& rows, char16_t decimalSeparator);

}  // namespace orbitula
