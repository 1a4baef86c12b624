/*
 * Turns a TComputationPath into a seven-column table of texts and exports chosen rows of it. Rows
 * come in a fixed order: two input rows for z and c, one row per recorded step, then the tail. The
 * tail is result, transfer and modulus when the path ended with a result, and a single end row
 * otherwise. PathCell maps a row number onto InputCell, StepCell or TailCell; PathRowCount counts
 * the same parts, and PathTsv and PathHtml call PathCell for each requested row and column. Exact
 * values are shown as hexadecimal floating-point texts beside the rounded decimal ones.
 */
#include "workbench/PathTable.h"

#include <cstdio>

#include "runtime/ExtHexText.h"
#include "runtime/NumText.h"
#include "workbench/ComputationPath.h"
#include "workbench/Workbench.h"

namespace orbitula {

namespace {

// Widens byte by byte, one code unit per char; the hex texts passed in are ASCII, which this
// needs.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string ExactText(const TComplex& value)
{
    // Uses the %a form of each part, so every bit of the stored double is visible.
    return Ascii(HexText(value.Re)) + u" + i* " + Ascii(HexText(value.Im));
}

std::u16string OperandText(const TPathOperand& operand)
{
    switch (operand.Source) {
    // A variable or step operand shows its source and its full complex value, for example "#2: "
    // followed by step 2's result.
    case TPathOperand::TSource::Variable: return std::u16string(1, operand.Variable) + u": " + ComplexText(operand.Value);
    case TPathOperand::TSource::Step: return u"#" + FormatInt(static_cast<std::int32_t>(operand.Step)) + u": " +
                                             ComplexText(operand.Value);
    case TPathOperand::TSource::Number: break;
    }
    // A number of the formula is real; its exact value shows what its text became.
    return FormatReal(operand.Value.Re) + u" (" + Ascii(HexText(operand.Value.Re)) + u")";
}

std::u16string GuardNotes(const TPathStep& step)
{
    std::u16string out;
    for (const TGuardAnswer& answer : step.Guards) {
        if (!out.empty()) out += u"; ";
        out += GuardText(answer);
    }
    return out;
}

// The rows after the steps.
enum class TTail { Failure, Result, Transfer, Modulus };

std::vector<TTail> Tail(const TComputationPath& path)
{
    // EmptySlot, BadInput and Fault paths all get the single end row, whose note column is
    // EndText.
    if (path.End == TPathEnd::Result) return {TTail::Result, TTail::Transfer, TTail::Modulus};
    return {TTail::Failure};
}

// The next step reads the texts back and stores them as doubles.
std::u16string TransferNote(const TComputationPath& path)
{
    std::u16string note = u"die Texte im z-Feld, exakt gelesen; als double ";
    try {
        // Store may throw ArithmeticError for a value it cannot hold, and the note then reports
        // that instead of the comparison.
        const TComplex next{Store(path.Next.Re), Store(path.Next.Im)};
        // Compared with ==, so a read-back that differs only in the sign of a zero still counts as
        // exactly the result, and a NaN part never does.
        if (next.Re == path.Result.Re && next.Im == path.Result.Im) return note + u"genau das Ergebnis";
        return note + ExactText(next) + u", nicht mehr genau das Ergebnis";
    } catch (const ArithmeticError& e) {
        return note + u"nicht lesbar: " + FromUtf8(e.what());
    }
}

std::u16string StepCell(const TComputationPath& path, std::size_t i, int column)
{
    const TPathStep& step = path.Steps[i];
    // Only the last step of a Fault path failed. Its result was never set, so its value columns
    // show a dash and a blank.
    const bool failed = path.End == TPathEnd::Fault && i + 1 == path.Steps.size();
    switch (column) {
    case 0: return FormatInt(static_cast<std::int32_t>(i + 1));
    case 1: return std::u16string(step.Operation);
    case 2: return OperandText(step.Left);
    case 3: return step.Function ? std::u16string() : OperandText(step.Right);
    case 4: return failed ? u"\u2014" : ComplexText(step.Result);
    case 5: return failed ? std::u16string() : ExactText(step.Result);
    // Guard answers come first; for the failed step, the fault message and the note that the path
    // stops here follow.
    case 6: {
        std::u16string note = GuardNotes(step);
        if (failed) {
            if (!note.empty()) note += u"; ";
            note += FromUtf8(FaultMessage(path.Failure));
            note += u": der Rechenweg endet hier";
        }
        return note;
    }
    default: return {};
    }
}

std::u16string InputCell(const TComputationPath& path, bool z, int column)
{
    const TComplex& value = z ? path.Z : path.C;
    switch (column) {
    case 0: return z ? u"z" : u"c";
    case 1: return u"Eingabe";
    // A BadInput path never read z or c, so their value columns are left blank rather than showing
    // zeros.
    case 4: return path.End == TPathEnd::BadInput ? std::u16string() : ComplexText(value);
    case 5: return path.End == TPathEnd::BadInput ? std::u16string() : ExactText(value);
    // Column 6 carries a note in the z row only.
    case 6: return z ? u"als double gespeichert, wie das Programm die Felder liest" : std::u16string();
    default: return {};
    }
}

std::u16string TailCell(const TComputationPath& path, TTail tail, int column)
{
    switch (tail) {
    case TTail::Failure:
        switch (column) {
        case 0: return u"Ende";
        case 4: return std::u16string(EvaluationNotice);
        case 6: return EndText(path);
        default: return {};
        }
    case TTail::Result:
        switch (column) {
        case 0: return u"=";
        case 1: return u"f(z,c)";
        case 4: return ComplexText(path.Result);
        case 5: return ExactText(path.Result);
        case 6: return u"das Ergebnis, jeder Teil als double gespeichert";
        default: return {};
        }
    case TTail::Transfer:
        switch (column) {
        case 0: return u"\u00DCbertrag";
        case 1: return u"15 Stellen";
        // The imaginary sign comes from Result.Im, which ImText was formatted from in TracePath.
        case 4: return path.ReText + ImaginaryTail(path.Result.Im < 0, path.ImText);
        case 5: return Ascii(HexText(path.Next.Re)) + u" + i* " + Ascii(HexText(path.Next.Im));
        case 6: return TransferNote(path);
        default: return {};
        }
    case TTail::Modulus:
        switch (column) {
        case 0: return u"|f(z,c)|";
        case 1: return u"Betrag";
        case 4: return FormatReal(path.Modulus);
        case 5: return Ascii(HexText(path.Modulus));
        // The modulus is compared with 2 at its own precision, not through its decimal text.
        case 6: return path.Modulus > 2 ? u"Betrag > 2" : u"Betrag \u2264 2";
        default: return {};
        }
    }
    return {};
}

// Escaping byte by byte is correct for UTF-8 input, since these ASCII bytes never occur inside a
// multibyte sequence.
void AppendHtmlEscaped(std::string& out, const std::string& text)
{
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch;
        }
    }
}

// Tabs and line breaks inside a cell would break the table: blanks instead.
std::string TsvCell(const std::u16string& text)
{
    std::string cell = ToUtf8(text);
    for (char& ch : cell) {
        if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
    }
    return cell;
}

}  // namespace

// Column numbers 0 to 6, as PathCell uses them; any other number gives an empty header.
std::u16string PathHeader(int column)
{
    switch (column) {
    case 0: return u"Nr.";
    case 1: return u"Operation";
    case 2: return u"Operand";
    case 3: return u"zweiter Operand";
    case 4: return u"Ergebnis";
    case 5: return u"Ergebnis exakt (hexadezimal)";
    case 6: return u"Hinweis";
    default: return {};
    }
}

// Two input rows, plus the steps, plus the tail. Three steps with a result give 2 + 3 + 3 = 8
// rows; a fault at step 2 gives 2 + 2 + 1 = 5.
std::size_t PathRowCount(const TComputationPath& path) { return 2 + path.Steps.size() + Tail(path).size(); }

std::u16string PathCell(const TComputationPath& path, std::size_t row, int column)
{
    // Row 0 is z and row 1 is c. The subtractions below turn the row number into an index within
    // each part, and a row past the end gives an empty cell.
    if (row < 2) return InputCell(path, row == 0, column);
    row -= 2;
    if (row < path.Steps.size()) return StepCell(path, row, column);
    row -= path.Steps.size();
    const std::vector<TTail> tail = Tail(path);
    return row < tail.size() ? TailCell(path, tail[row], column) : std::u16string();
}

std::u16string ComplexText(const TComplex& value)
{
    return FormatReal(value.Re) + ImaginaryTail(value.Im < 0, FormatReal(value.Im));
}

std::string HexText(double value)
{
    char buf[64];
    // %a prints the exact binary value in hexadecimal, and 64 bytes hold the text of any double.
    std::snprintf(buf, sizeof buf, "%a", value);
    return buf;
}

// Extended values go through ExtHexText instead of %a.
std::string HexText(Ext value) { return ExtHexText(value); }

std::u16string GuardText(const TGuardAnswer& answer)
{
    std::u16string who;
    // This is the default answer value; the ln and sinh/cosh cases replace it below.
    std::u16string value = u"1E11 + i* 1E11";
    switch (answer.Guard) {
    case TGuard::Division: who = u"die Division"; break;
    case TGuard::Exp: who = u"exp"; break;
    case TGuard::Ln: who = u"ln"; value = u"0"; break;
    case TGuard::SinhCosh: who = u"sinh/cosh"; value = u"1E11 f\u00FCr beide"; break;
    case TGuard::Circular: who = u"die Funktion"; break;
    }
    // Without a fault kind, the guard answered because e^t/2 was 0.
    const std::u16string why = answer.Kind ? u"auf \u201E" + FromUtf8(FaultMessage(*answer.Kind)) + u"\u201C"
                                           : std::u16string(u"auf e^t/2 = 0");
    return u"Schutz: " + who + u" antwortet " + why + u" mit " + value;
}

std::u16string EndText(const TComputationPath& path)
{
    switch (path.End) {
    case TPathEnd::Result: return {};
    case TPathEnd::Fault:
        // With no steps recorded there is no step to name, so only the fault message is shown.
        // Otherwise the last step, the failed one, is named with its number and operation.
        if (path.Steps.empty()) return FromUtf8(FaultMessage(path.Failure));
        return u"Schritt " + FormatInt(static_cast<std::int32_t>(path.Steps.size())) + u" (" +
               std::u16string(path.Steps.back().Operation) + u"): " + FromUtf8(FaultMessage(path.Failure));
    case TPathEnd::EmptySlot: return u"Die Formel hat eine Stelle ohne Inhalt";
    case TPathEnd::BadInput: return path.InputMessage;
    }
    return {};
}

// Writes the header line first, then each entry of rows in the order given, duplicates included.
// Cells are tab-separated and every line ends with a newline.
std::string PathTsv(const TComputationPath& path, const std::vector<std::size_t>& rows)
{
    std::string out;
    for (int column = 0; column < PathColumnCount; ++column) {
        if (column > 0) out += '\t';
        out += TsvCell(PathHeader(column));
    }
    out += '\n';
    for (const std::size_t row : rows) {
        for (int column = 0; column < PathColumnCount; ++column) {
            if (column > 0) out += '\t';
            out += TsvCell(PathCell(path, row, column));
        }
        out += '\n';
    }
    return out;
}

std::string PathHtml(const TComputationPath& path, const std::vector<std::size_t>& rows)
{
    // Every cell is text: the exact column must not turn into a rounded number.
    std::string out = "<html><head><meta charset=\"utf-8\"></head><body><table>\n<tr>";
    for (int column = 0; column < PathColumnCount; ++column) {
        out += "<th>";
        AppendHtmlEscaped(out, ToUtf8(PathHeader(column)));
        out += "</th>";
    }
    out += "</tr>\n";
    for (const std::size_t row : rows) {
        out += "<tr>";
        for (int column = 0; column < PathColumnCount; ++column) {
            out += "<td style=\"mso-number-format:'\\@'\">";
            AppendHtmlEscaped(out, ToUtf8(PathCell(path, row, column)));
            out += "</td>";
        }
        out += "</tr>\n";
    }
    out += "</table></body></html>\n";
    return out;
}

}  // namespace orbitula
