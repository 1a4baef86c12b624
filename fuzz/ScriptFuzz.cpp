// Workbench scripts: any sequence of edits, keypad insertions and commands in
// the companion's script language leaves, after every command, finite parts in
// FLastResult and ListBox1 and ListBox2 with the same number of entries.
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "cli/Script.h"
#include "fuzz/FuzzInput.h"
#include "runtime/NumText.h"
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
    cli::RunScript(in, out, err, [&](const TWorkbench& wb) {
        ++commands;
        const TViewFields& view = wb.View();
        if (!std::isfinite(wb.LastResult().Re) || !std::isfinite(wb.LastResult().Im)) {
            Fail(("FLastResult has an infinite or NaN part after command " + std::to_string(commands)).c_str(),
                 view.Edit7);
        }
        if (view.ListBox1.size() != view.ListBox2.size()) {
            Fail(("ListBox1 and ListBox2 differ in size after command " + std::to_string(commands)).c_str(),
                 view.Edit7);
        }
    });
    return 0;
}
