/*
 * Turns a workbench view's two lists into what the sequence command prints, in one of four forms.
 * SequenceOutput picks the form. Text lines both lists up in two columns through SideBySide. Tsv,
 * csv and json first pair the entries into rows with SequenceRows. Json also adds the banner and
 * the cycle members, which CyclesOf gathers from the workbench and CycleMembers writes. The view's
 * UTF-16 texts become UTF-8 on the way out.
 */
#include "cli/SequenceFormat.h"

#include <algorithm>
#include <vector>

#include "cli/Json.h"
#include "runtime/NumText.h"
#include "workbench/SequenceTable.h"

namespace orbitula::cli {

namespace {

// Width in characters as a terminal counts them (one per code point).
std::size_t Width(const std::string& utf8)
{
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each code point
    // counts once: "ä" is two bytes but width 1.
    for (unsigned char ch : utf8) n += (ch & 0xC0) != 0x80;
    return n;
}

std::string SideBySide(const TViewFields& view)
{
    const TListTexts left = view.ListBox1();
    const TListTexts right = view.ListBox2();
    std::vector<std::string> lefts;
    // Widest left entry, so that every right entry starts in the same column.
    std::size_t width = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        lefts.push_back(ToUtf8(left[i]));
        width = std::max(width, Width(lefts.back()));
    }
    std::string out;
    const std::size_t rows = std::max(left.size(), right.size());
    for (std::size_t i = 0; i < rows; ++i) {
        // Rows past the end of the left list start empty, so their right entries still get the
        // full padding.
        std::string line = i < lefts.size() ? lefts[i] : std::string();
        if (i < right.size()) {
            // Pads to the left column's width plus three spaces. Width(line) is never above width,
            // because line is a left entry or empty. For example, a left entry of width 2 with
            // width 5 gets 3 + 3 = 6 spaces.
            line.append(width - Width(line) + 3, ' ');
            line += ToUtf8(right[i]);
        }
        out += line + '\n';
    }
    // The banner comes after all rows, on its own line.
    return out + ToUtf8(view.Panel3) + '\n';
}

// An empty table cell becomes JSON null rather than "".
std::string JsonOrNull(const std::u16string& cell) { return cell.empty() ? "null" : JsonString(cell); }

std::string JsonOrNull(const std::optional<std::u16string>& entry) { return entry ? JsonString(*entry) : "null"; }

std::string Json(const std::vector<TSequenceRow>& rows, const std::u16string& banner, const TSequenceCycles& cycles)
{
    std::string out = "{\"entries\":[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TSequenceRow& row = rows[i];
        if (i != 0) out += ',';
        // N is written without quotes, so "n" is a JSON number while every other value is a string
        // or null.
        out += "{\"n\":" + ToUtf8(row.N) + ",\"re\":" + JsonOrNull(row.Re) + ",\"im\":" + JsonOrNull(row.Im) +
               ",\"modulus\":" + JsonOrNull(row.Modulus) + ",\"entry\":" + JsonOrNull(row.Entry) +
               ",\"modulus_entry\":" + JsonOrNull(row.ModulusEntry) + "}";
    }
    // Closes the entries array, then adds the banner and the cycle members, and ends the line with
    // a newline.
    return out + "],\"banner\":" + JsonString(banner) + ',' + CycleMembers(cycles) + "}\n";
}

}  // namespace

TSequenceCycles CyclesOf(const TWorkbench& wb)
{
    TSequenceCycles cycles;
    // Exact stays empty when the workbench reports no cycle; otherwise the cycle it points to is
    // copied in.
    if (const TCycle* cycle = wb.Cycle()) cycles.Exact = *cycle;
    // 0 here means no approached period was found.
    cycles.Approached = wb.ApproachedPeriod();
    return cycles;
}

std::string CycleMembers(const TSequenceCycles& cycles)
{
    std::string out = "\"cycle\":";
    if (cycles.Exact) {
        out += "{\"period\":" + std::to_string(cycles.Exact->Period) + ",\"from\":" + std::to_string(cycles.Exact->From) +
               "}";
    } else {
        out += "null";
    }
    out += ",\"approaches\":";
    // An Approached of 0 prints null.
    out += cycles.Approached ? "{\"period\":" + std::to_string(cycles.Approached) + "}" : std::string("null");
    return out;
}

// Returns nothing for any other name; the sequence command turns that into a usage error.
std::optional<TSequenceFormat> SequenceFormatNamed(std::string_view name)
{
    if (name == "text") return TSequenceFormat::Text;
    if (name == "tsv") return TSequenceFormat::Tsv;
    if (name == "csv") return TSequenceFormat::Csv;
    if (name == "json") return TSequenceFormat::Json;
    return std::nullopt;
}

std::string SequenceOutput(TSequenceFormat format, const TViewFields& view, char16_t decimalSeparator,
                           const TSequenceCycles& cycles)
{
    if (format == TSequenceFormat::Text) return SideBySide(view);
    // Only the table forms need the paired rows, so text returns before they are built.
    const auto rows = SequenceRows(view.ListBox1(), view.ListBox2());
    switch (format) {
    case TSequenceFormat::Tsv: return SequenceTsv(rows);
    case TSequenceFormat::Csv: return SequenceCsv(rows, decimalSeparator);
    // Json is the only form that reaches default, since Text returned earlier.
    default: return Json(rows, view.Panel3, cycles);
    }
}

}  // namespace orbitula::cli
