// cli/SequenceFormat.h: the forms in which `sequence` prints the two lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "workbench/Workbench.h"

namespace orbitula::cli {

enum class TSequenceFormat { Text, Tsv, Csv, Json };

/// What the workbench found about the lists' cycles (TWorkbench::Cycle, ApproachedPeriod).
struct TSequenceCycles {
    std::optional<TCycle> Exact;
    std::size_t Approached = 0;  // 0: none
};

/// What the workbench found about its lists' cycles.
TSequenceCycles CyclesOf(const TWorkbench& wb);

/// "cycle":{"period":p,"from":k},"approaches":{"period":q}, each null where
/// there is none: how the json form ends.
std::string CycleMembers(const TSequenceCycles& cycles);

/// "text", "tsv", "csv" or "json"; nothing for any other name.
std::optional<TSequenceFormat> SequenceFormatNamed(std::string_view name);

/// The lists of view, UTF-8, every line ending in "\n":
/// - Text: both lists side by side, then the banner;
/// - Tsv, Csv: the window's table (header and rows; no banner);
/// - Json: one line {"entries":[{"n","re","im","modulus","entry","modulus_entry"},...],"banner"},
///   n a number, every other value a string, or null for an empty cell or a missing entry;
///   then "cycle":{"period","from"} and "approaches":{"period"}, each null where there is none.
std::string SequenceOutput(TSequenceFormat format, const TViewFields& view, char16_t decimalSeparator,
                           const TSequenceCycles& cycles = {});

}  // namespace orbitula::cli
