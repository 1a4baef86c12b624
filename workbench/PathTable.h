// workbench/PathTable.h: a computation path as a table, its cells written when
// asked for, and as tab-separated text and HTML for the clipboard. The rows: the
// inputs z and c, one row a step, then how the path ends (the result, the
// transfer's texts and the modulus, or where and why it stopped).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "complex/GuardNote.h"
#include "complex/QMath.h"

namespace orbitula {

struct TComputationPath;

/// Nr., Operation, Operand, zweiter Operand, Ergebnis, Ergebnis exakt, Hinweis.
inline constexpr int PathColumnCount = 7;
std::u16string PathHeader(int column);
std::size_t PathRowCount(const TComputationPath& path);
/// The text of a cell, made now.
std::u16string PathCell(const TComputationPath& path, std::size_t row, int column);

/// "0,5 + i* 0,5", "0,5 + i* (-0,5)": the parts as the program writes numbers.
std::u16string ComplexText(const TComplex& value);
/// The exact value: "%a" of a double, "%La" of an extended value (all 64 bits).
std::string HexText(double value);
std::string HexText(Ext value);
/// What the guard did, in German: "sinh/cosh antwortet auf Gleitkommaüberlauf mit 1E11 für beide".
std::u16string GuardText(const TGuardAnswer& answer);
/// The German message of the fault at which the path ended; empty for a path with a result.
std::u16string EndText(const TComputationPath& path);

/// A header line and one line for each of the rows, cells between tabs. UTF-8.
std::string PathTsv(const TComputationPath& path, const std::vector<std::size_t>& rows);
/// The same rows as a UTF-8 HTML table with a header row.
std::string PathHtml(const TComputationPath& path, const std::vector<std::size_t>& rows);

}  // namespace orbitula
