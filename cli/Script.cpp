/*
 * Runs a line-based script of workbench commands against a TWorkbench and prints its results as
 * JSON lines to out. Each line that is not blank or a # comment is split at its first blank into a
 * command and an argument. Commands edit fields, press keypad keys, compute, save or open
 * sessions, or print the view through ShowLine. An exception thrown by the workbench is printed as
 * an error object and the script goes on. A malformed line (BadLine) stops the script with code 2
 * and a message on err. The picture state of an opened session is kept so that a later save writes
 * it back.
 */
#include "cli/Script.h"

#include <array>
#include <cstdint>
#include <exception>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "cli/Json.h"
#include "cli/SequenceFormat.h"
#include "runtime/NumText.h"
#include "session/Session.h"
#include "workbench/Keypad.h"
#include "workbench/Workbench.h"

namespace orbitula::cli {

namespace {

// BadLine derives from nothing, so the inner catch of std::exception lets it pass to the outer
// catch, which ends the script.
struct BadLine {
    std::string what;
};

// Only these five fields can be set by the edit command; any other name gives nullopt.
std::optional<TField> EditableField(std::string_view name)
{
    if (name == "Edit1") return TField::Edit1;
    if (name == "Edit2") return TField::Edit2;
    if (name == "Edit3") return TField::Edit3;
    if (name == "Edit4") return TField::Edit4;
    if (name == "Edit7") return TField::Edit7;
    return std::nullopt;
}

// Decimal digits only; values past size_t saturate, the keypad clamps them anyway.
std::optional<std::size_t> ParseCount(std::string_view s)
{
    if (s.empty()) return std::nullopt;
    std::size_t v = 0;
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        const auto d = static_cast<std::size_t>(ch - '0');
        // If v exceeds (kMax - d) / 10, then v * 10 + d would overflow, so v becomes kMax and
        // stays there for every later digit. Example: "123" gives 0, 1, 12, 123.
        v = v > (kMax - d) / 10 ? kMax : v * 10 + d;
    }
    return v;
}

std::string Colour(TColor c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "#";
    // Six hex digits, from bit 20 down, so 0x00FF8000 becomes "#FF8000" and bits above the 24th
    // are ignored.
    for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
    return out;
}

// Items before index from are left out, and a from past the end gives "[]".
std::string List(const TListTexts& items, std::size_t from)
{
    std::string out = "[";
    for (std::size_t i = from; i < items.size(); ++i) {
        if (i > from) out += ',';
        out += JsonString(items[i]);
    }
    return out + "]";
}

// A name out of the script for a message; junk lines can be huge.
std::string Quoted(std::string_view name)
{
    constexpr std::size_t kShown = 40;
    // A name longer than 40 characters is cut to 40, and the "..." is added outside the quotes.
    return name.size() <= kShown ? JsonString(name) : JsonString(name.substr(0, kShown)) + "...";
}

const char* Bool(bool b) { return b ? "true" : "false"; }

}  // namespace

// Builds one JSON object of the view's fields in a fixed order; from1 and from2 skip the first
// items of the two lists.
std::string ShowLine(const TWorkbench& wb, std::size_t from1, std::size_t from2)
{
    const TViewFields& v = wb.View();
    std::string s = "{";
    // Adds a comma before every key but the first (while s still holds only "{"), then the quoted
    // key and its colon.
    auto key = [&s](const char* name) {
        if (s.size() > 1) s += ',';
        s += '"';
        s += name;
        s += "\":";
    };
    key("Edit1"); s += JsonString(v.Edit1);
    key("Edit2"); s += JsonString(v.Edit2);
    key("Edit3"); s += JsonString(v.Edit3);
    key("Edit4"); s += JsonString(v.Edit4);
    key("Edit5"); s += JsonString(v.Edit5);
    key("Edit6"); s += JsonString(v.Edit6);
    key("Edit7"); s += JsonString(v.Edit7);
    key("Edit7Color"); s += JsonString(Colour(v.Edit7Color));
    key("ListBox1"); s += List(v.ListBox1(), from1);
    key("ListBox1Visible"); s += Bool(v.ListBox1Visible);
    key("ListBox2"); s += List(v.ListBox2(), from2);
    key("ListBox2Visible"); s += Bool(v.ListBox2Visible);
    key("Panel1Visible"); s += Bool(v.Panel1Visible);
    key("Panel2Visible"); s += Bool(v.Panel2Visible);
    key("Panel3"); s += JsonString(v.Panel3);
    key("Panel3Color"); s += JsonString(Colour(v.Panel3Color));
    key("Panel3FontColor"); s += JsonString(Colour(v.Panel3FontColor));
    key("Panel3Visible"); s += Bool(v.Panel3Visible);
    key("Shape1Visible"); s += Bool(v.Shape1Visible);
    key("Shape3Visible"); s += Bool(v.Shape3Visible);
    key("Shape4Visible"); s += Bool(v.Shape4Visible);
    key("Shape7Visible"); s += Bool(v.Shape7Visible);
    key("Image2Visible"); s += Bool(v.Image2Visible);
    key("Image3Visible"); s += Bool(v.Image3Visible);
    key("Image4Visible"); s += Bool(v.Image4Visible);
    key("Image5Visible"); s += Bool(v.Image5Visible);
    key("WindowWidth"); s += std::to_string(v.WindowWidth);
    key("FSuppressReset"); s += Bool(wb.SuppressReset());
    key("FLastResult");
    // The last result is written as two strings, real part then imaginary part, as FormatReal
    // formats them.
    s += '[' + JsonString(FormatReal(wb.LastResult().Re)) + ',' + JsonString(FormatReal(wb.LastResult().Im)) + ']';
    return s + "}";
}

namespace {

void RequireNoArgument(std::string_view command, bool hasArg, std::string_view arg)
{
    // A trailing blank alone, as in "compute ", counts as no argument because the argument text is
    // empty.
    if (hasArg && !arg.empty()) throw BadLine{Quoted(command) + " takes no argument"};
}

void RunKey(TWorkbench& wb, std::string_view arg)
{
    const std::size_t blank = arg.find(' ');
    const std::string_view name = arg.substr(0, blank);
    const TKeypadKey* key = FindKeypadKey(name);
    if (!key) throw BadLine{"unknown key " + Quoted(name)};
    // Without numbers, start is the end of Edit7 and length is 0.
    std::size_t start = wb.View().Edit7.size();
    std::size_t length = 0;
    if (blank != std::string_view::npos) {
        const std::string_view numbers = arg.substr(blank + 1);
        const std::size_t sep = numbers.find(' ');
        const auto s = ParseCount(numbers.substr(0, sep));
        // START and LENGTH must both be plain digits, so "key X 1 2 3" fails because "2 3" is not
        // all digits.
        const auto l = sep == std::string_view::npos ? std::nullopt : ParseCount(numbers.substr(sep + 1));
        if (!s || !l) throw BadLine{"\"key\" wants KEY or KEY START LENGTH"};
        start = *s;
        length = *l;
    }
    InsertToken(wb, *key, start, length);
}

}  // namespace

int RunScript(std::istream& in, std::ostream& out, std::ostream& err)
{
    // A stand-alone run: the script gets a workbench of its own, notices are printed as JSON
    // objects, and save and open are allowed (files is true).
    TWorkbench wb(400);
    wb.OnNotice = [&out](const std::u16string& text) { out << "{\"notice\":" << JsonString(text) << "}\n"; };
    wb.Start();
    return RunScript(in, out, err, wb, {}, true);
}

int RunScript(std::istream& in, std::ostream& out, std::ostream& err, TWorkbench& wb,
              const std::function<void(const TWorkbench&)>& afterCommand, bool files,
              std::optional<TPictureState>* pictures)
{
    // No picture window here, but its part of an opened session is kept for the next save.
    std::optional<TPictureState> ownPictures;
    // Without a slot from the caller, the picture state lives only for this run.
    std::optional<TPictureState>& keptPictures = pictures ? *pictures : ownPictures;
    std::string line;
    std::uint64_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A trailing carriage return from CRLF input is dropped before the blank and comment
        // checks.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Lines holding only blanks and tabs are skipped. So are lines whose very first character
        // is #, which means an indented # is not a comment.
        if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#') continue;

        // The command runs up to the first blank; everything after that blank, further blanks
        // included, is the argument.
        const std::size_t blank = line.find(' ');
        const std::string_view command = std::string_view(line).substr(0, blank);
        const bool hasArg = blank != std::string::npos;
        const std::string_view arg = hasArg ? std::string_view(line).substr(blank + 1) : std::string_view();

        try {
            try {
                if (command == "edit") {
                    const std::size_t sep = arg.find(' ');
                    const std::string_view name = arg.substr(0, sep);
                    const auto field = EditableField(name);
                    if (!field) throw BadLine{"unknown field " + Quoted(name)};
                    // "edit NAME" with no text sets the field to an empty text.
                    const std::string_view text = sep == std::string_view::npos ? std::string_view() : arg.substr(sep + 1);
                    wb.EditField(*field, FromUtf8(text));
                } else if (command == "key") {
                    RunKey(wb, arg);
                } else if (command == "compute") {
                    RequireNoArgument(command, hasArg, arg);
                    wb.Compute();
                } else if (command == "transfer") {
                    RequireNoArgument(command, hasArg, arg);
                    wb.Transfer();
                } else if (command == "auto") {
                    RequireNoArgument(command, hasArg, arg);
                    wb.AutoGenerate();
                } else if (command == "reset") {
                    RequireNoArgument(command, hasArg, arg);
                    wb.ResetFormula();
                } else if (command == "reset-all") {
                    RequireNoArgument(command, hasArg, arg);
                    wb.ResetAll();
                } else if (files && command == "save") {
                    if (arg.empty()) throw BadLine{"\"save\" wants a FILE"};
                    SaveSessionFile(std::string(arg), wb, keptPictures ? &*keptPictures : nullptr);
                } else if (files && command == "open") {
                    if (arg.empty()) throw BadLine{"\"open\" wants a FILE"};
                    // Read and checked whole before the workbench takes it over.
                    TSession session = LoadSessionFile(std::string(arg));
                    wb.Restore(std::move(session.State));
                    keptPictures = std::move(session.Pictures);
                } else if (command == "show") {
                    RequireNoArgument(command, hasArg, arg);
                    out << ShowLine(wb) << '\n';
                } else if (command == "cycle") {
                    RequireNoArgument(command, hasArg, arg);
                    out << '{' << CycleMembers(CyclesOf(wb)) << "}\n";
                } else {
                    throw BadLine{"unknown command " + Quoted(command)};
                }
            } catch (const std::exception& e) {
                // What escapes a command is shown and the script goes on, as the window does.
                out << "{\"error\":" << JsonString(BoxText(e.what())) << "}\n";
            }
            // afterCommand runs after every command, including one whose error was printed, but
            // not after a BadLine.
            if (afterCommand) afterCommand(wb);
        } catch (const BadLine& bad) {
            // out is flushed first, so the JSON lines printed so far are written out before the
            // message goes to err.
            out.flush();
            err << "orbitula-cli: script line " << number << ": " << bad.what << '\n';
            return 2;
        }
    }
    out.flush();
    return 0;
}

}  // namespace orbitula::cli
