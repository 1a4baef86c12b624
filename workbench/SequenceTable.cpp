/*
 * Turns the two lists' entry texts into table rows and writes those rows as TSV, CSV or HTML.
 * RowOf reads entry i of each list once, cuts Re and Im out of the sequence entry and the modulus
 * out of the modulus entry, and takes n from whichever entry carries one. Lines writes the header
 * and then every row through a cell writer: PlainCell for TSV, CsvCell for CSV. SequenceHtml
 * builds its own table, and HtmlCell adds numeric attributes only when ValueText accepts the cell.
 * All text is built as UTF-16 and converted to UTF-8 once, at the end.
 */
#include "workbench/SequenceTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "runtime/NumText.h"

namespace orbitula {

namespace {

constexpr std::u16string_view kImaginaryMark = u" + i*";
constexpr std::u16string_view kLargeSuffix = u" (sehr gro\u00DF)";

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads "<prefix><digits><infix>" from the front of text: the digits, and
// text moved past the infix; nothing when text does not start that way.
std::optional<std::u16string> TakeNumbered(std::u16string_view& text, std::u16string_view prefix,
                                           std::u16string_view infix)
{
    if (!text.starts_with(prefix)) return std::nullopt;
    std::size_t end = prefix.size();
    while (end < text.size() && IsDigit(text[end])) ++end;
    // At least one digit is required: "z = 1" and "z1= 1" both give nothing. For "z12 = 0,5 + i*
    // 0" it returns "12" and leaves "0,5 + i* 0".
    if (end == prefix.size() || !text.substr(end).starts_with(infix)) return std::nullopt;
    std::u16string digits(text.substr(prefix.size(), end - prefix.size()));
    text.remove_prefix(end + infix.size());
    return digits;
}

// "z<n> = <re> + i* <im>", "... + i* (<im>)", and the initial "z0 = 0 + i*0".
std::optional<std::u16string> ReadEntry(std::u16string_view text, TSequenceRow& row)
{
    auto n = TakeNumbered(text, u"z", u" = ");
    if (!n) return std::nullopt;
    const std::size_t mark = text.find(kImaginaryMark);
    // An entry without " + i*" still yields its number; Re and Im stay empty.
    if (mark == std::u16string_view::npos) return n;
    std::u16string_view im = text.substr(mark + kImaginaryMark.size());
    // The space is optional because the initial entry "z0 = 0 + i*0" has none after the star.
    if (im.starts_with(u' ')) im.remove_prefix(1);
    // Parentheses are stripped only as a pair: "(-0,5)" becomes "-0,5".
    if (im.size() >= 2 && im.front() == u'(' && im.back() == u')') im = im.substr(1, im.size() - 2);
    row.Re = text.substr(0, mark);
    row.Im = im;
    return n;
}

// "|z<n>| = <m>", maybe followed by " (sehr groß)".
std::optional<std::u16string> ReadModulusEntry(std::u16string_view text, TSequenceRow& row)
{
    auto n = TakeNumbered(text, u"|z", u"| = ");
    if (!n) return std::nullopt;
    // The suffix is dropped so the |z| cell holds the number alone.
    if (text.ends_with(kLargeSuffix)) text.remove_suffix(kLargeSuffix.size());
    row.Modulus = text;
    return n;
}

std::u16string RowNumber(std::size_t index)
{
    const std::string digits = std::to_string(index);
    return std::u16string(digits.begin(), digits.end());
}

TSequenceRow HeaderRow() { return {u"n", u"Re(z)", u"Im(z)", u"|z|", {}, {}}; }

std::array<const std::u16string*, 4> Cells(const TSequenceRow& row) { return {&row.N, &row.Re, &row.Im, &row.Modulus}; }

using CellWriter = void (*)(std::u16string& out, std::u16string_view cell, char16_t fieldSeparator);

// The header always comes first, and every line, the last one too, ends in "\n".
std::string Lines(const std::vector<TSequenceRow>& rows, char16_t fieldSeparator, CellWriter write)
{
    std::u16string out;
    auto line = [&](const TSequenceRow& row) {
        const auto cells = Cells(row);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i != 0) out += fieldSeparator;
            write(out, *cells[i], fieldSeparator);
        }
        out += u'\n';
    };
    line(HeaderRow());
    for (const TSequenceRow& row : rows) line(row);
    return ToUtf8(out);
}

void PlainCell(std::u16string& out, std::u16string_view cell, char16_t) { out += cell; }

void CsvCell(std::u16string& out, std::u16string_view cell, char16_t fieldSeparator)
{
    const char16_t special[] = {fieldSeparator, u'"', u'\r', u'\n'};
    // A cell is quoted only if it holds the field separator, a quote, CR or LF; e.g. with ';' as
    // the separator, "a;b" becomes "\"a;b\"" and a"b becomes "a""b".
    const bool quote = cell.find_first_of(std::u16string_view(special, 4)) != cell.npos;
    if (!quote) {
        out += cell;
        return;
    }
    out += u'"';
    for (char16_t c : cell) {
        if (c == u'"') out += u'"';
        out += c;
    }
    out += u'"';
}

void AppendEscaped(std::u16string& out, std::u16string_view text)
{
    for (char16_t c : text) {
        switch (c) {
        case u'&': out += u"&amp;"; break;
        case u'<': out += u"&lt;"; break;
        case u'>': out += u"&gt;"; break;
        case u'"': out += u"&quot;"; break;
        default: out += c;
        }
    }
}

// The cell's number written with "." when the text is one of ours
// ([-]digits[separator digits][E[-]digits]) and a finite, non-underflowing
// double; nothing for any other text, such as 1E400.
std::optional<std::u16string> ValueText(std::u16string_view cell, char16_t decimalSeparator)
{
    std::string ascii;
    for (char16_t c : cell) {
        // A '.' that is not the decimal separator rejects the cell, so with ',' as the separator
        // "1.5" is kept as text.
        if (c == decimalSeparator) c = u'.';
        else if (c == u'.') return std::nullopt;
        if (!(IsDigit(c) || c == u'.' || c == u'-' || c == u'+' || c == u'E' || c == u'e')) return std::nullopt;
        ascii += static_cast<char>(c);
    }
    // The first character must be a digit or '-', so "+1", ".5" and "E5" stay text.
    if (ascii.empty() || !(IsDigit(ascii[0]) || ascii[0] == '-')) return std::nullopt;
    double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.data(), end, value, std::chars_format::general);
    // The whole text must be read and the value must be finite; "1E400" fails with an out-of-range
    // error. On success the text itself is returned with '.', not formatted again: "0,25" gives
    // "0.25".
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return std::u16string(ascii.begin(), ascii.end());
}

void HtmlCell(std::u16string& out, std::u16string_view cell, char16_t decimalSeparator)
{
    out += u"<td";
    if (const auto value = ValueText(cell, decimalSeparator)) {
        // sdnum's first field is the language sdval is read in: 1033, en-US.
        out += u" sdval=\"" + *value + u"\" sdnum=\"1033;\" x:num=\"" + *value + u"\" align=\"right\"";
    } else if (!cell.empty()) {
        // An empty cell gets no attribute at all.
        out += u" sdnum=\"1033;0;@\"";  // text, never read as a number or a date
    }
    out += u'>';
    // The visible text is escaped in every case, with or without value attributes.
    AppendEscaped(out, cell);
    out += u"</td>";
}

}  // namespace

namespace {

// Lists are vectors of texts or the store's texts made on demand; each entry
// is read once.
template <typename Texts>
TSequenceRow RowOf(const Texts& entries, const Texts& modulusEntries, std::size_t i)
{
    TSequenceRow row;
    std::optional<std::u16string> n, modulusN;
    if (i < entries.size()) {
        row.Entry = entries[i];
        // The entry is read from the list once, which for TListTexts is when its text gets made,
        // and then parsed from the stored copy.
        n = ReadEntry(*row.Entry, row);
    }
    if (i < modulusEntries.size()) {
        row.ModulusEntry = modulusEntries[i];
        modulusN = ReadModulusEntry(*row.ModulusEntry, row);
    }
    // n is taken from the sequence entry first, then from the modulus entry, and only then from
    // the row position: a row with unreadable texts at index 4 gets "4".
    row.N = n ? *n : modulusN ? *modulusN : RowNumber(i);
    return row;
}

template <typename Texts>
std::vector<TSequenceRow> RowsOf(const Texts& entries, const Texts& modulusEntries)
{
    std::vector<TSequenceRow> rows;
    // The longer list sets the row count; rows beyond the shorter list leave that list's cells
    // empty and its entry unset.
    const std::size_t count = std::max(entries.size(), modulusEntries.size());
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) rows.push_back(RowOf(entries, modulusEntries, i));
    return rows;
}

}  // namespace

TSequenceRow SequenceRow(const std::vector<std::u16string>& entries,
                         const std::vector<std::u16string>& modulusEntries, std::size_t i)
{
    return RowOf(entries, modulusEntries, i);
}

TSequenceRow SequenceRow(const TListTexts& entries, const TListTexts& modulusEntries, std::size_t i)
{
    return RowOf(entries, modulusEntries, i);
}

std::vector<TSequenceRow> SequenceRows(const std::vector<std::u16string>& entries,
                                       const std::vector<std::u16string>& modulusEntries)
{
    return RowsOf(entries, modulusEntries);
}

std::vector<TSequenceRow> SequenceRows(const TListTexts& entries, const TListTexts& modulusEntries)
{
    return RowsOf(entries, modulusEntries);
}

std::string SequenceTsv(const std::vector<TSequenceRow>& rows) { return Lines(rows, u'\t', PlainCell); }

std::string SequenceCsv(const std::vector<TSequenceRow>& rows, char16_t decimalSeparator)
{
    // With ',' as the decimal separator the fields are split by ';', so "0,5" stays one field.
    return Lines(rows, decimalSeparator == u',' ? u';' : u',', CsvCell);
}

std::string SequenceHtml(const std::vector<TSequenceRow>& rows, char16_t decimalSeparator)
{
    // The xmlns:x declaration gives the x:num attribute its prefix, and the meta tag matches the
    // UTF-8 output.
    std::u16string out =
        u"<!DOCTYPE html>\n<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
        u"<head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"></head>\n"
        u"<body>\n<table border=\"1\">\n<tr>";
    const TSequenceRow header = HeaderRow();
    // Header cells are <th> and get no number attributes, even though they pass through the same
    // escaping as the other cells.
    for (const std::u16string* name : Cells(header)) {
        out += u"<th>";
        AppendEscaped(out, *name);
        out += u"</th>";
    }
    out += u"</tr>\n";
    for (const TSequenceRow& row : rows) {
        out += u"<tr>";
        for (const std::u16string* cell : Cells(row)) HtmlCell(out, *cell, decimalSeparator);
        out += u"</tr>\n";
    }
    out += u"</table>\n</body>\n</html>\n";
    return ToUtf8(out);
}

}  // namespace orbitula
