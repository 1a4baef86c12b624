// orbitula-cli: the workbench without a window, for scripts and people.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/Args.h"
#include "cli/Json.h"
#include "cli/OutputFile.h"
#include "cli/PathJson.h"
#include "cli/PictureCommand.h"
#include "cli/Script.h"
#include "cli/SequenceFormat.h"
#include "parser/CQParser.h"
#include "runtime/NumText.h"
#include "session/Session.h"
#include "workbench/ComputationPath.h"
#include "workbench/Workbench.h"

using namespace orbitula;
using cli::Args;
using cli::StartTexts;
using cli::UsageError;
using cli::WholeNumber;

namespace {

// The exit status for wrong usage; an unreadable script file also uses it.
constexpr int kUsageError = 2;
// Upper bound for sequence --steps N.
constexpr long kMaxSteps = 1000000;

// Passed to printf, which fills the single %s with the picture command's help; any other percent
// sign in this text would need doubling.
constexpr const char* kHelp =
    "orbitula-cli: the Orbitula workbench without a window.\n"
    "\n"
    "  orbitula-cli [--separator X] eval FORMULA [--z RE IM] [--c RE IM] [--steps]\n"
    "      Computes FORMULA once for z and c (default 0 0 each) and prints one JSON line:\n"
    "      {\"re\",\"im\",\"re_hex\",\"im_hex\"} (exit 0), {\"notice\"} when the formula fails, or\n"
    "      {\"error\"} when a number text is no number (exit 1 for both).\n"
    "      --steps: the computation path first, \"steps\" (one object per operation in the order\n"
    "      of evaluation: \"n\", \"op\", \"operands\" with \"from\", \"result\", \"guard\" that answered),\n"
    "      then the same keys; where an operation failed also \"failed_step\" and \"message\".\n"
    "  orbitula-cli [--separator X] script [FILE]\n"
    "      Runs commands from FILE (or standard input), one a line, on one workbench:\n"
    "      edit FIELD TEXT (Edit1..Edit4, Edit7), key KEY [START LENGTH] (Butz ... Bln),\n"
    "      compute, transfer, auto, reset, reset-all, show (the view as JSON),\n"
    "      cycle ({\"cycle\",\"approaches\"} of the lists, as sequence --format json ends),\n"
    "      save FILE (the session, replacing FILE; the picture window's part as the last\n"
    "      open FILE read it), open FILE (a saved session).\n"
    "      Notices and errors print {\"notice\"} / {\"error\"} and the script goes on.\n"
    "      Blank lines and lines starting with # are skipped. An unknown command,\n"
    "      field or key stops with exit 2 and the line number on standard error.\n"
    "  orbitula-cli [--separator X] sequence [--formula F] [--z RE IM] [--c RE IM] [--steps N | --auto]\n"
    "                                        [--format text|tsv|csv|json]\n"
    "      Types the given fields as a user would, then runs N transfers (each a compute and a\n"
    "      transfer; stops at the first failing one) or the automatic generation (the default);\n"
    "      prints both lists and the banner. Notices and errors go to standard error, exit 1.\n"
    "      --format: text (the default) as above; tsv and csv the window's table n, Re(z),\n"
    "      Im(z), |z| (csv: \";\" between fields where the separator is \",\", else \",\");\n"
    "      json {\"entries\":[{\"n\",\"re\",\"im\",\"modulus\",\"entry\",\"modulus_entry\"}],\"banner\",\n"
    "      \"cycle\":{\"period\",\"from\"} (the lists repeat exactly from z<from>) or null,\n"
    "      \"approaches\":{\"period\"} (the cycle the members approach to 10 digits) or null}.\n"
    "%s"
    "  orbitula-cli [--separator X] session save FILE [--script SCRIPT] [--force]\n"
    "      Runs a script (SCRIPT, or standard input) as script does, then saves the session\n"
    "      to FILE (.orbitula, JSON). An existing FILE is replaced only with --force.\n"
    "  orbitula-cli [--separator X] session show FILE\n"
    "      Prints the view of a saved session as show prints it; a file that cannot be\n"
    "      opened prints {\"error\"} and exits with 1.\n"
    "  orbitula-cli --help | --version\n"
    "      Prints this text, or the version.\n"
    "\n"
    "Arguments count by place: the word after eval is the formula and the two words after\n"
    "--z or --c are values, whatever they begin with. Numbers use the decimal separator of\n"
    "the locale, or X with --separator. Output is UTF-8. Wrong usage exits with 2.\n";

std::u16string Text(std::string_view utf8) { return FromUtf8(utf8); }

void PrintLine(const std::string& line)
{
    // Writes through stdio with one newline; main flushes stdout before it writes to std::cerr.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

int PrintPath(const TComputationPath& path)
{
    // The steps come first in every case; the line then ends with either the value members or a
    // notice.
    std::string line = "{" + cli::StepsJson(path) + ",";
    if (path.End == TPathEnd::Result) {
        PrintLine(line + cli::ValueMembers(path.Result.Re, path.Result.Im) + "}");
        return 0;
    }
    // Every end other than a result prints the notice and exits with 1. Only a fault adds the
    // failed step and its message.
    line += "\"notice\":" + cli::JsonString(EvaluationNotice);
    if (path.End == TPathEnd::Fault) {
        // failed_step is the number of steps recorded in the path.
        line += ",\"failed_step\":" + std::to_string(path.Steps.size()) +
                ",\"message\":" + cli::JsonString(std::string(FaultMessage(path.Failure)));
    }
    PrintLine(line + "}");
    return 1;
}

int RunEval(Args& args)
{
    // The word after eval is always the formula, even when it starts with a dash.
    const std::u16string formula = Text(args.Take("eval needs a FORMULA"));
    StartTexts start;
    bool steps = false;
    while (!args.AtEnd()) {
        const std::string_view option = args.Take("");
        if (option == "--steps") {
            steps = true;
            continue;
        }
        // StartTexts::Take consumes --z or --c with their two values; any other word is a usage
        // error.
        if (!start.Take(option, args)) throw UsageError{"eval: unexpected argument " + cli::JsonString(option)};
    }

    TCQParser parser;
    try {
        // Any part not given defaults to "0". A text that is no number throws here, before
        // anything is evaluated.
        ReadNumberFields(parser, start.zRe.value_or(u"0"), start.zIm.value_or(u"0"), start.cRe.value_or(u"0"),
                         start.cIm.value_or(u"0"));
    } catch (const std::exception& e) {
        // With --steps the error line still carries an empty "steps" array, so the steps key is
        // there on every line.
        PrintLine(std::string(steps ? "{\"steps\":[]," : "{") + "\"error\":" + cli::JsonString(cli::BoxText(e.what())) +
                  "}");
        return 1;
    }
    // --steps traces the path using the parser's z and c instead of evaluating directly.
    if (steps) return PrintPath(TracePath(formula, parser.Z, parser.C));
    TComplex r{};
    // A failed evaluation prints only the notice and exits with 1.
    if (!TryEvaluate(parser, formula, r)) {
        PrintLine("{\"notice\":" + cli::JsonString(EvaluationNotice) + "}");
        return 1;
    }
    PrintLine("{" + cli::ValueMembers(r.Re, r.Im) + "}");
    return 0;
}

void StartWorkbench(TWorkbench& wb)
{
    // Set before Start, so notices raised while starting also print as JSON lines on stdout.
    wb.OnNotice = [](const std::u16string& text) { PrintLine("{\"notice\":" + cli::JsonString(text) + "}"); };
    wb.Start();
}

int RunSessionSave(Args& args)
{
    const std::string file(args.Take("session save needs a FILE"));
    std::optional<std::string> script;
    bool force = false;
    while (!args.AtEnd()) {
        const std::string_view option = args.Take("");
        if (option == "--script") script = std::string(args.Take("--script needs a SCRIPT"));
        else if (option == "--force") force = true;
        else throw UsageError{"session save: unexpected argument " + cli::JsonString(option)};
    }
    std::error_code error;
    // Checked before the script runs, so nothing is computed for a save that would be refused. The
    // error_code overload does not throw; if the check itself fails, exists returns false and the
    // save goes ahead.
    if (!force && std::filesystem::exists(file, error)) {
        PrintLine("{\"error\":" + cli::JsonString("Die Datei \u201E" + file + "\u201C gibt es schon; --force ersetzt sie.") + "}");
        return 1;
    }
    std::ifstream scriptFile;
    if (script) {
        // Binary mode, as in the script command, so line endings reach RunScript unchanged.
        scriptFile.open(*script, std::ios::binary);
        if (!scriptFile) {
            std::cerr << "orbitula-cli: cannot read " << cli::JsonString(*script) << '\n';
            return kUsageError;
        }
    }
    TWorkbench wb(400);
    StartWorkbench(wb);
    // Flushed before and after the script, so its std::cout output is pushed out in order with the
    // PrintLine notices around it.
    std::cout.flush();
    std::optional<TPictureState> pictures;
    // files is true, so the script may save and open. Its open fills pictures, and the final save
    // writes that state again.
    const int status = cli::RunScript(script ? static_cast<std::istream&>(scriptFile) : std::cin, std::cout, std::cerr,
                                      wb, {}, true, &pictures);
    std::cout.flush();
    // A malformed script line stops here, and no file is written.
    if (status != 0) return status;
    try {
        // The picture part is passed only when an open in the script set it.
        SaveSessionFile(file, wb, pictures ? &*pictures : nullptr);
    } catch (const TSessionError& e) {
        PrintLine("{\"error\":" + cli::JsonString(std::string(e.what())) + "}");
        return 1;
    }
    return 0;
}

int RunSession(Args& args)
{
    const std::string_view what = args.Take("session needs save or show");
    if (what == "save") return RunSessionSave(args);
    // Any word other than save or show is a usage error.
    if (what != "show") throw UsageError{"session needs save or show, not " + cli::JsonString(what)};
    const std::string file(args.Take("session show needs a FILE"));
    if (!args.AtEnd()) throw UsageError{"session show takes one FILE"};
    TWorkbench wb(400);
    StartWorkbench(wb);
    try {
        TSession session = LoadSessionFile(file);
        // The loaded state replaces the freshly started one, and show prints it the way the
        // script's show does.
        wb.Restore(std::move(session.State));
    } catch (const TSessionError& e) {
        // A file that cannot be loaded gives a JSON error and exit 1, not a usage error.
        PrintLine("{\"error\":" + cli::JsonString(std::string(e.what())) + "}");
        return 1;
    }
    PrintLine(cli::ShowLine(wb));
    return 0;
}

int RunScriptCommand(Args& args)
{
    // Without a FILE the script is read from standard input on the default workbench.
    if (args.AtEnd()) return cli::RunScript(std::cin, std::cout, std::cerr);
    const std::string file(args.Take(""));
    if (!args.AtEnd()) throw UsageError{"script takes at most one FILE"};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "orbitula-cli: cannot read " << cli::JsonString(file) << '\n';
        // An unreadable file exits with the usage status 2, not 1.
        return kUsageError;
    }
    return cli::RunScript(in, std::cout, std::cerr);
}

long ParseSteps(std::string_view s)
{
    // An empty word is rejected here; WholeNumber then limits it to 0..kMaxSteps. 0 runs no
    // transfer and prints just the starting lists.
    if (s.empty()) throw UsageError{"--steps needs a number"};
    return WholeNumber(s, 0, kMaxSteps, "--steps");
}

int RunSequence(Args& args)
{
    std::optional<std::u16string> formula;
    StartTexts start;
    std::optional<long> steps;
    bool automatic = false;
    auto format = cli::TSequenceFormat::Text;
    while (!args.AtEnd()) {
        const std::string_view option = args.Take("");
        // Options may come in any order, and a repeated option overrides the earlier one.
        if (start.Take(option, args)) continue;
        if (option == "--formula") {
            formula = Text(args.Take("--formula needs F"));
        } else if (option == "--steps") {
            steps = ParseSteps(args.Take("--steps needs N"));
        } else if (option == "--auto") {
            automatic = true;
        } else if (option == "--format") {
            const auto named = cli::SequenceFormatNamed(args.Take("--format needs text, tsv, csv or json"));
            if (!named) throw UsageError{"--format needs text, tsv, csv or json"};
            format = *named;
        } else {
            throw UsageError{"sequence: unexpected argument " + cli::JsonString(option)};
        }
    }
    // With neither option the automatic generation runs.
    if (steps && automatic) throw UsageError{"sequence takes --steps N or --auto, not both"};

    bool failed = false;
    TWorkbench wb(400);
    // Any notice marks the run failed and goes to standard error, so the lists on stdout stay
    // clean.
    wb.OnNotice = [&failed](const std::u16string& text) {
        failed = true;
        std::cerr << ToUtf8(text) << '\n';
    };
    wb.Start();

    // Typed as a user would: only what differs from the window's defaults is an edit.
    auto type = [&wb](TField field, const std::optional<std::u16string>& text) {
        // An option equal to the field's current text makes no edit at all. The formula is typed
        // first, then z and c.
        if (text && *text != wb.FieldText(field)) wb.EditField(field, *text);
    };
    type(TField::Edit7, formula);
    type(TField::Edit1, start.zRe);
    type(TField::Edit2, start.zIm);
    type(TField::Edit3, start.cRe);
    type(TField::Edit4, start.cIm);

    try {
        if (steps) {
            // failed is checked before each compute, so the loop stops after the first transfer
            // that raised a notice.
            for (long i = 0; i < *steps && !failed; ++i) {
                wb.Compute();
                wb.Transfer();
            }
        } else {
            wb.AutoGenerate();
        }
    } catch (const std::exception& e) {
        // A thrown error also marks failure; the lists computed so far are still printed.
        failed = true;
        std::cerr << cli::BoxText(e.what()) << '\n';
    }

    const std::string output = cli::SequenceOutput(format, wb.View(), DecimalSeparator(), cli::CyclesOf(wb));
    std::fwrite(output.data(), 1, output.size(), stdout);
    // The output is written even on failure, with exit 1.
    return failed ? 1 : 0;
}

int Run(int argc, char** argv)
{
    Args args;
    for (int i = 1; i < argc; ++i) args.words.emplace_back(argv[i]);

    // --separator is recognised only as the very first word.
    char16_t separator = SystemDecimalSeparator();
    if (!args.AtEnd() && args.words[args.next] == "--separator") {
        ++args.next;
        const std::u16string x = Text(args.Take("--separator needs X"));
        // Must be exactly one UTF-16 code unit.
        if (x.size() != 1) throw UsageError{"--separator needs exactly one character"};
        separator = x[0];
    }
    // Set before any command runs, so every number read or written uses it.
    SetDecimalSeparator(separator);

    const std::string_view command = args.Take("a command is missing (eval, script, sequence, picture, session, --help)");
    if (command == "--help" || command == "-h" || command == "help") {
        std::printf(kHelp, cli::PictureHelp);
        return 0;
    }
    if (command == "--version") {
        std::fputs("orbitula-cli " ORBITULA_VERSION "\n", stdout);
        return 0;
    }
    if (command == "eval") return RunEval(args);
    if (command == "script") return RunScriptCommand(args);
    if (command == "sequence") return RunSequence(args);
    if (command == "picture") return cli::RunPicture(args, std::cout);
    if (command == "session") return RunSession(args);
    // Reached only for a word that matches no command.
    throw UsageError{"unknown command " + cli::JsonString(command)};
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        // FileError exits with 1. UsageError and any other std::exception exit with 2. Each
        // handler flushes stdout first so the lines already printed come before the message.
        return Run(argc, argv);
    } catch (const cli::FileError& e) {
        std::fflush(stdout);
        std::cerr << "orbitula-cli: " << e.what << '\n';
        return 1;
    } catch (const UsageError& e) {
        std::fflush(stdout);
        std::cerr << "orbitula-cli: " << e.what << " (see orbitula-cli --help)\n";
        return kUsageError;
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::cerr << "orbitula-cli: " << e.what() << '\n';
        return kUsageError;
    }
}
