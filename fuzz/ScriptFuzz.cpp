// Workbench scripts: any sequence of edits, keypad insertions and commands in
// the companion's script language leaves, after every command, finite parts in
// FLastResult and ListBox1 and ListBox2 with the same number of entries, and a
// newest row of the sequence table whose cells give its entries back.
//
// One exception is by design: a start entry whose modulus leaves even the
// extended range (z typed as 1e3000) stands without its modulus entry, and the
// lists differ by that entry until they are emptied. The check accepts exactly
// that: one entry more in ListBox1, the first one, a start entry whose modulus
// really overflows.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Script.h"
#include "fuzz/FuzzInput.h"
#include "runtime/NumText.h"
#include "workbench/SequenceTable.h"
#include "workbench/Workbench.h"

using namespace orbitula;
using orbitula::fuzz::Fail;

namespace {

// Discards what the script prints; the lines are not what is checked here.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// "z0 = X + i* Y" or "z0 = X + i* (Y)": whether the modulus of X and Y overflows.
bool StartEntryWithoutModulus(std::u16string_view entry)
{
    constexpr std::u16string_view kHead = u"z0 = ", kMiddle = u" + i* ";
    const std::size_t middle = entry.find(kMiddle);
    if (!entry.starts_with(kHead) || middle == std::u16string_view::npos) return false;
    std::u16string_view re = entry.substr(kHead.size(), middle - kHead.size());
    std::u16string_view im = entry.substr(middle + kMiddle.size());
    if (im.starts_with(u'(') && im.ends_with(u')')) im = im.substr(1, im.size() - 2);
    try {
        Modulus(ParseReal(re), ParseReal(im));
    } catch (const ArithmeticError&) {
        return true;
    } catch (const ConversionError&) {
    }
    return false;
}

bool ListsMatch(const TViewFields& v)
{
    if (v.ListBox1().size() == v.ListBox2().size()) return true;
    return v.ListBox1().size() == v.ListBox2().size() + 1 && StartEntryWithoutModulus(v.ListBox1().front()) &&
           (v.ListBox2().empty() || !v.ListBox2().front().starts_with(u"|z0| = "));
}

// Copying and saving lose nothing of what the lists show: the newest entries,
// put together again from their table cells, are what the lists hold.
bool TableKeepsTheEntries(const TViewFields& v)
{
    if (v.ListBox1().empty()) return true;
    const std::size_t i = v.ListBox1().size() - 1;
    std::vector<std::u16string> moduli;
    if (i < v.ListBox2().size()) moduli.push_back(v.ListBox2()[i]);
    const std::vector<TSequenceRow> rows = SequenceRows({v.ListBox1()[i]}, moduli);
    (void)SequenceCsv(rows, u',');
    (void)SequenceHtml(rows, u',');
    const TSequenceRow& row = rows.front();
    const std::u16string head = u"z" + row.N + u" = " + row.Re;
    const bool negative = row.Im.starts_with(u'-');
    const std::u16string entry = head + (negative ? u" + i* (" + row.Im + u")" : u" + i* " + row.Im);
    if (v.ListBox1()[i] != entry && v.ListBox1()[i] != head + u" + i*" + row.Im) return false;
    if (moduli.empty()) return true;
    const std::u16string modulus = u"|z" + row.N + u"| = " + row.Modulus;
    return moduli.front() == modulus || moduli.front() == modulus + u" (sehr gro\u00DF)";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetDecimalSeparator(u',');  // the separator the workbench's default texts are written in
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::istringstream in(script);
    NullBuffer sink;
    std::ostream out(&sink);
    std::ostream err(&sink);
    std::size_t commands = 0;
    TWorkbench workbench(400);
    workbench.OnNotice = [](const std::u16string&) {};
    workbench.Start();
    // No session files: a fuzzer must not write into the file system.
    cli::RunScript(in, out, err, workbench, [&](const TWorkbench& wb) {
        ++commands;
        const TViewFields& view = wb.View();
        if (!std::isfinite(wb.LastResult().Re) || !std::isfinite(wb.LastResult().Im)) {
            Fail(("FLastResult has an infinite or NaN part after command " + std::to_string(commands)).c_str(),
                 view.Edit7);
        }
        if (!ListsMatch(view)) {
            Fail(("ListBox1 and ListBox2 differ in size after command " + std::to_string(commands)).c_str(),
                 view.Edit7);
        }
        if (!TableKeepsTheEntries(view)) {
            Fail(("the table's cells lose part of an entry after command " + std::to_string(commands)).c_str(),
                 view.Edit7);
        }
    }, false);
    return 0;
}
