// Session files, also inside PNG pictures: any bytes are either refused with a
// TSessionError or read into a state that a workbench takes over; written
// again and read back, that state gives the very same file, and the lists
// keep their entries paired.
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <sstream>
#include <string>

#include "fuzz/FuzzInput.h"
#include "runtime/NumText.h"
#include "session/Session.h"
#include "session/SessionPng.h"

using namespace orbitula;
using orbitula::fuzz::Fail;

namespace {

std::string Written(const TWorkbench& wb, const std::optional<TPictureState>& pictures)
{
    std::ostringstream out;
    WriteSession(out, wb, pictures ? &*pictures : nullptr);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SetDecimalSeparator(u',');
    std::string text(reinterpret_cast<const char*>(data), size);
    TSession session;
    try {
        // A picture's bytes: its text chunk is the session.
        if (IsPngStart(text)) {
            std::istringstream png(text);
            text = SessionTextOfPng(png);
        }
        session = ReadSession(text);
    } catch (const TSessionError&) {
        return 0;
    } catch (const std::exception& e) {
        Fail((std::string("an exception other than TSessionError: ") + e.what()).c_str(), FromUtf8(text));
    }
    const std::optional<TPictureState> pictures = session.Pictures;
    TWorkbench wb(400);
    wb.Restore(std::move(session.State));
    const TViewFields& view = wb.View();
    const std::size_t entries = view.ListBox1().size();
    const std::size_t moduli = view.ListBox2().size();
    if (entries != moduli && !(entries == moduli + 1 && !view.Lists.HasModulusEntry(0))) {
        Fail("the lists differ in size", FromUtf8(text));
    }
    if (!std::isfinite(wb.LastResult().Re) || !std::isfinite(wb.LastResult().Im)) {
        Fail("FLastResult is not finite", FromUtf8(text));
    }
    const std::string once = Written(wb, pictures);
    TWorkbench again(400);
    try {
        TSession reread = ReadSession(once);
        again.Restore(std::move(reread.State));
        if (Written(again, reread.Pictures) != once) Fail("written again, the session differs", FromUtf8(text));
    } catch (const TSessionError& e) {
        Fail((std::string("a written session is refused: ") + e.what()).c_str(), FromUtf8(once));
    }
    return 0;
}
