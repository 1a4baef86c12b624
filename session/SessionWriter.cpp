/*
 * Writes a session as JSON text. Header builds the fixed part as an ordered nlohmann object.
 * WriteSessionView dumps that object with an indent of 2, cuts off its closing brace and appends
 * the "lists" object by hand: the kind of the first member, one record for each run of equal
 * separators, then one array per member. From kParallelMembers members on, the second half of the
 * members is formatted into its own string on a helper thread while the calling thread formats and
 * flushes the first half. One shared counter feeds the progress callback and one shared flag
 * carries a cancel to both halves. The SessionViewOf overloads gather a TSessionView from a
 * workbench or from a stored TSession, and both WriteSession overloads go through
 * WriteSessionView.
 */
#include "session/SessionWriter.h"

#include <atomic>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "runtime/NumText.h"
#include "session/CycleChainJson.h"
#include "session/HexBits.h"
#include "session/PictureJson.h"

namespace orbitula {

namespace {

using TOrdered = nlohmann::ordered_json;

// From this many members on a session is written on two threads.
constexpr std::size_t kParallelMembers = 8192;
// Members between two calls of the progress callback.
constexpr std::size_t kProgressMembers = 4096;

constexpr char kHexDigits[] = "0123456789abcdef";

// Masks the colour to its low 24 bits and passes it to AppendHex with a width of 6 after a leading
// '#'.
std::string ColourText(TColor colour)
{
    std::string s = "#";
    AppendHex(s, colour & 0xFFFFFF, 6);
    return s;
}

// Entries are the program's own texts; the escape is for safety only.
void AppendJsonString(std::string& out, std::string_view utf8)
{
    out += '"';
    for (const char ch : utf8) {
        // Taken as unsigned so that bytes from 0x80 up are not negative; they are not counted as
        // control characters and pass through unchanged, which leaves UTF-8 sequences intact.
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHexDigits[u >> 4];
            out += kHexDigits[u & 0xF];
        } else {
            out += ch;
        }
    }
    out += '"';
}

// Any value outside the four cases falls back to "initial".
const char* FirstName(TSequenceStore::TFirst first)
{
    switch (first) {
    case TSequenceStore::TFirst::Initial: return "initial";
    case TSequenceStore::TFirst::Start: return "start";
    case TSequenceStore::TFirst::StartWithoutModulus: return "start-without-modulus";
    case TSequenceStore::TFirst::Transfer: return "transfer";
    }
    return "initial";
}

std::string SeparatorText(char16_t separator) { return ToUtf8(std::u16string_view(&separator, 1)); }

// Writes one member as a JSON array: its entry, its modulus entry or null, then two hex texts of a
// value. Member 0 of an Initial list stops after two elements, e.g. ["...", null]. Member 0 of a
// Start or StartWithoutModulus list carries the stored starting point in extended hex. Every other
// member carries its result in double hex.
void AppendMember(std::string& out, const TSequenceStore& store, std::size_t n)
{
    out += "      [";
    AppendJsonString(out, ToUtf8(store.Entry(n)));
    out += ", ";
    if (store.HasModulusEntry(n)) AppendJsonString(out, ToUtf8(store.ModulusEntry(n)));
    else out += "null";
    const auto first = store.First();
    if (n == 0 && first == TSequenceStore::TFirst::Initial) {
        out += ']';
        return;
    }
    out += ", \"";
    if (n == 0 && first != TSequenceStore::TFirst::Transfer) {
        const TPoint z = store.Points()[0];
        out += ExtHex(z.Re);
        out += "\", \"";
        out += ExtHex(z.Im);
    } else {
        const TComplex& r = store.Result(n);
        out += DoubleHex(r.Re);
        out += "\", \"";
        out += DoubleHex(r.Im);
    }
    out += "\"]";
}

// ordered_json keeps the keys in the order they are set, so the file's sections always appear in
// this order.
TOrdered Header(const TSessionView& wb)
{
    const TViewFields& v = wb.View;
    TOrdered root;
    root["format"] = SessionFormat;
    root["version"] = SessionVersion;
    root["separator"] = SeparatorText(DecimalSeparator());
    root["fields"] = {{"Edit1", ToUtf8(v.Edit1)}, {"Edit2", ToUtf8(v.Edit2)}, {"Edit3", ToUtf8(v.Edit3)},
                      {"Edit4", ToUtf8(v.Edit4)}, {"Edit5", ToUtf8(v.Edit5)}, {"Edit6", ToUtf8(v.Edit6)},
                      {"Edit7", ToUtf8(v.Edit7)}};
    root["view"] = {
        {"WindowWidth", v.WindowWidth},
        {"Edit7Color", ColourText(v.Edit7Color)},
        {"Panel3", ToUtf8(v.Panel3)},
        {"Panel3Color", ColourText(v.Panel3Color)},
        {"Panel3FontColor", ColourText(v.Panel3FontColor)},
        {"visible",
         {{"ListBox1", v.ListBox1Visible}, {"ListBox2", v.ListBox2Visible}, {"Panel1", v.Panel1Visible},
          {"Panel2", v.Panel2Visible}, {"Panel3", v.Panel3Visible}, {"Shape1", v.Shape1Visible},
          {"Shape3", v.Shape3Visible}, {"Shape4", v.Shape4Visible}, {"Shape7", v.Shape7Visible},
          {"Image2", v.Image2Visible}, {"Image3", v.Image3Visible}, {"Image4", v.Image4Visible},
          {"Image5", v.Image5Visible}}}};
    root["workbench"] = {
        {"FSuppressReset", wb.SuppressReset},
        {"FLastResult", {{"re", DoubleHex(wb.LastResult.Re)}, {"im", DoubleHex(wb.LastResult.Im)},
                         {"text", ToUtf8(FormatReal(wb.LastResult.Re) + u" + i* " + FormatReal(wb.LastResult.Im))}}},
        {"OrbitStart", {ToUtf8(wb.OrbitStart.Re), ToUtf8(wb.OrbitStart.Im)}}};
    // Written only when the chain is known; the header's comment says a read older file gets none.
    if (wb.CycleChainKnown) root["workbench"]["CycleWatch"] = CycleChainJson(wb.CycleChain);
    if (wb.Pictures) root["pictures"] = PictureJson(*wb.Pictures);
    return root;
}

}  // namespace

void WriteSessionView(std::ostream& out, const TSessionView& wb, const TSessionProgress& progress)
{
    std::string head = Header(wb).dump(2);
    head.erase(head.size() - 2);  // the closing "\n}", for "lists" to follow
    const TSequenceStore& store = wb.View.Lists;
    out << head << ",\n  \"lists\": {\n    \"first\": \"" << FirstName(store.First()) << "\",\n    \"separators\": [";
    // With an Initial first member, member 0 takes no separator record, so the run records start
    // at member 1.
    const bool initial = store.Size() != 0 && store.First() == TSequenceStore::TFirst::Initial;
    std::string chunk;
    char16_t last = 0;
    bool any = false;
    // Writes a record only where the separator changes. For separators ',', ',', '.' on members 0
    // to 2 it writes {"from": 0, ","} and {"from": 2, "."}.
    for (std::size_t n = initial ? 1 : 0; n < store.Size(); ++n) {
        const char16_t separator = store.SeparatorOf(n);
        // The test on `any` makes the first member always open a run, even when its separator
        // equals the initial value 0 of `last`.
        if (any && separator == last) continue;
        if (any) chunk += ", ";
        chunk += "{\"from\": " + std::to_string(n) + ", \"separator\": ";
        AppendJsonString(chunk, SeparatorText(separator));
        chunk += '}';
        any = true;
        last = separator;
    }
    out << chunk << "],\n    \"members\": [";
    chunk.clear();
    // Both halves count what they have written; the writing thread asks the
    // callback and tells the helper to stop.
    std::atomic<std::size_t> written{0};
    std::atomic<bool> stop{false};
    const std::size_t size = store.Size();
    // Formats members from..to into `text`. Only the writing thread passes flushTo: it flushes
    // whenever the text passes 64 KiB and calls the progress callback. The helper passes null, so
    // it only counts and watches `stop`.
    auto members = [&](std::size_t from, std::size_t to, std::string& text, std::ostream* flushTo) {
        for (std::size_t n = from; n < to; ++n) {
            // Only member 0 goes without a leading comma. The helper's first member (n = half > 0)
            // gets one, so the two halves join into one valid array.
            text += n ? ",\n" : "\n";
            AppendMember(text, store, n);
            if (flushTo && text.size() > (1u << 16)) {
                *flushTo << text;
                text.clear();
            }
            // Every kProgressMembers members of either half are added to `written`, so the
            // callback sees the total across both threads.
            if ((n - from + 1) % kProgressMembers == 0) {
                written += kProgressMembers;
                if (stop) return;
                if (flushTo && progress && !progress(written, size)) {
                    stop = true;
                    return;
                }
            }
        }
    };
    // Long lists: the second half's texts are written on a second thread
    // while the first half goes out, which halves the time of a million
    // members; where no thread starts, in turn.
    const std::size_t half = size >= kParallelMembers ? size / 2 : size;
    std::string second;
    std::thread helper;
    if (half < size) {
        try {
            // If the thread cannot be created, helper stays not joinable, and the second half is
            // then formatted on this thread after the first.
            helper = std::thread(members, half, size, std::ref(second), nullptr);
        } catch (const std::system_error&) {
        }
    }
    members(0, half, chunk, &out);
    if (!stop) out << chunk;
    if (helper.joinable()) {
        // The helper is joined before `second` is read and before any throw. Destroying a joinable
        // std::thread would call std::terminate.
        helper.join();
    } else if (!stop) {
        // The in-turn path flushes through `out` itself; any remainder left in `second` goes out
        // below.
        members(half, size, second, &out);
    }
    if (stop) throw TSessionCancelled();
    // An empty list closes its array right after the "[", with no newline.
    out << second << (size ? "\n    ]\n  }\n}\n" : "]\n  }\n}\n");
}

TSessionView SessionViewOf(const TWorkbench& wb, const TPictureState* pictures)
{
    // A view taken from a live workbench always marks the cycle chain as known.
    return {wb.View(), wb.SuppressReset(), wb.LastResult(), wb.OrbitStart(), true, wb.CycleChain(), pictures};
}

TSessionView SessionViewOf(const TSession& session)
{
    const TSessionState& s = session.State;
    return {s.View, s.SuppressReset, s.LastResult, s.OrbitStart, s.CycleChainKnown, s.CycleChain,
            session.Pictures ? &*session.Pictures : nullptr};
}

std::string SessionHead(const TWorkbench& wb, const TPictureState* pictures)
{
    // Header only, compact (no indent), without the lists.
    return Header(SessionViewOf(wb, pictures)).dump();
}

TSession SessionOf(const TWorkbench& wb, const TPictureState* pictures)
{
    // Copies the workbench's state, and the pictures when given, into a TSession of its own.
    TSession session;
    session.State.View = wb.View();
    session.State.SuppressReset = wb.SuppressReset();
    session.State.LastResult = wb.LastResult();
    session.State.OrbitStart = wb.OrbitStart();
    session.State.CycleChainKnown = true;
    session.State.CycleChain = wb.CycleChain();
    if (pictures) session.Pictures = *pictures;
    return session;
}

void WriteSession(std::ostream& out, const TWorkbench& wb, const TPictureState* pictures,
                  const TSessionProgress& progress)
{
    WriteSessionView(out, SessionViewOf(wb, pictures), progress);
}

void WriteSession(std::ostream& out, const TSession& session, const TSessionProgress& progress)
{
    WriteSessionView(out, SessionViewOf(session), progress);
}

}  // namespace orbitula
