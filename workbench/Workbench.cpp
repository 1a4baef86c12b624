#include "workbench/Workbench.h"

#include <stdexcept>
#include <utility>

#include "runtime/NumText.h"
#include "workbench/ChainOfMembers.h"
#include "workbench/SessionState.h"

namespace orbitula {

namespace {

constexpr std::u16string_view kDefaultFormula = u"z^2+c";
constexpr int kWideWidth = 939;
constexpr int kNarrowWidth = 400;

}  // namespace

std::u16string DefaultCRe() { return std::u16string{u'0', DecimalSeparator(), u'2'}; }
std::u16string DefaultCIm() { return std::u16string{u'0', DecimalSeparator(), u'8'}; }

void ReadNumberFields(TCQParser& parser, std::u16string_view zRe, std::u16string_view zIm, std::u16string_view cRe,
                      std::u16string_view cIm)
{
    // Each value lands in the parser before the next text is read, so a bad
    // field leaves the ones before it stored.
    parser.Z.Re = Store(ParseReal(zRe));
    parser.Z.Im = Store(ParseReal(zIm));
    parser.C.Re = Store(ParseReal(cRe));
    parser.C.Im = Store(ParseReal(cIm));
}

bool TryEvaluate(TCQParser& parser, std::u16string_view formula, TComplex& result)
{
    try {
        parser.Compile(formula);
        parser.Evaluate(result);
        return true;
    } catch (...) {
        return false;
    }
}

TWorkbench::TWorkbench(int windowWidth)
{
    FView.Edit3 = DefaultCRe();
    FView.Edit4 = DefaultCIm();
    FView.WindowWidth = windowWidth;
}

TWorkbench::~TWorkbench() = default;

const std::u16string& TWorkbench::FieldText(TField field) const
{
    switch (field) {
    case TField::Edit1: return FView.Edit1;
    case TField::Edit2: return FView.Edit2;
    case TField::Edit3: return FView.Edit3;
    case TField::Edit4: return FView.Edit4;
    case TField::Edit5: return FView.Edit5;
    case TField::Edit6: return FView.Edit6;
    case TField::Edit7: return FView.Edit7;
    }
    return FView.Edit7;
}

std::u16string& TWorkbench::MutableField(TField field)
{
    return const_cast<std::u16string&>(std::as_const(*this).FieldText(field));
}

void TWorkbench::WriteField(TField field, std::u16string text)
{
    std::u16string& current = MutableField(field);
    if (current == text) return;
    current = std::move(text);
    React(field);
}

void TWorkbench::EditField(TField field, std::u16string text)
{
    MutableField(field) = std::move(text);
    React(field);
}

void TWorkbench::EditStartFields(const TFieldEdits& edits)
{
    for (const auto& [field, text] : edits) {
        if (field != TField::Edit1 && field != TField::Edit2 && field != TField::Edit3 && field != TField::Edit4) {
            throw std::invalid_argument("EditStartFields: not a start field");
        }
    }
    if (edits.empty()) return;
    for (const auto& [field, text] : edits) MutableField(field) = text;
    // Typed one by one, a pending suppression is consumed by the first edit
    // alone, and every later edit restarts the lists from the fields as they
    // then are; only the last of those restarts shows.
    if (FSuppressReset && edits.size() == 1) {
        StartValueEdited();
        return;
    }
    FSuppressReset = false;
    StartValueEdited();
}

void TWorkbench::React(TField field)
{
    switch (field) {
    case TField::Edit1:
    case TField::Edit2:
    case TField::Edit3:
    case TField::Edit4: StartValueEdited(); break;
    case TField::Edit7: FormulaEdited(); break;
    case TField::Edit5:
    case TField::Edit6: break;
    }
}

void TWorkbench::ClearLists()
{
    // The banner's verdict was about the members now gone.
    FView.Panel3Visible = false;
    FView.Lists.Clear();
    FOrbitStart = {FView.Edit1, FView.Edit2};
}

void TWorkbench::AppendInitialEntries()
{
    FView.Lists.AppendInitial();
    FOrbitStart = {};
}

void TWorkbench::SetTransferConnectors(bool visible)
{
    FView.Shape1Visible = visible;
    FView.Shape3Visible = visible;
    FView.Shape4Visible = visible;
    FView.Shape7Visible = visible;
    FView.Image2Visible = visible;
    FView.Image3Visible = visible;
    FView.Image4Visible = visible;
    FView.Image5Visible = visible;
}

void TWorkbench::SetSequencePanels(bool visible)
{
    FView.ListBox1Visible = visible;
    FView.ListBox2Visible = visible;
    FView.Panel1Visible = visible;
    FView.Panel2Visible = visible;
    FView.Panel3Visible = visible && FView.Lists.HasTransfer();
}

void TWorkbench::ReadInputs()
{
    if (!Parser) Parser = std::make_unique<TCQParser>();  // a host that skipped Start
    ReadNumberFields(*Parser, FView.Edit1, FView.Edit2, FView.Edit3, FView.Edit4);
}

bool TWorkbench::EvaluateFormula(TComplex& result)
{
    // The formula is read only now: the input step may have run reactions.
    // Returning instead of recovering in the handler keeps the host's notice
    // outside an active exception.
    return TryEvaluate(*Parser, FView.Edit7, result);
}

void TWorkbench::RecoverFromFailure(bool emptyResults)
{
    Parser = std::make_unique<TCQParser>();
    FView.Edit7Color = clRed;
    if (emptyResults) {
        WriteField(TField::Edit5, u"");
        WriteField(TField::Edit6, u"");
    }
    if (OnNotice) OnNotice(std::u16string(EvaluationNotice));
}

void TWorkbench::Start()
{
    Parser = std::make_unique<TCQParser>();
    FSuppressReset = false;
    AppendInitialEntries();
}

void TWorkbench::Restore(TSessionState&& state)
{
    // The parser keeps nothing between commands: each one compiles the formula
    // and reads the four fields anew.
    Parser = std::make_unique<TCQParser>();
    TSequenceStore lists = std::move(state.View.Lists);
    FView.Lists.Replace(std::move(lists));
    state.View.Lists = {};
    TSequenceStore kept = std::move(FView.Lists);
    FView = std::move(state.View);
    FView.Lists = std::move(kept);
    FSuppressReset = state.SuppressReset;
    FLastResult = state.LastResult;
    FOrbitStart = std::move(state.OrbitStart);
    // A banner saved before a restart was hidden speaks of no sequence.
    if (!FView.Lists.HasTransfer()) FView.Panel3Visible = false;
    FCycles = TCycleWatch();
    const std::optional<TCycleChain> chain =
        state.CycleChainKnown ? state.CycleChain : ChainOfMembers(FView.Lists, FView.Edit7, FView.Edit3, FView.Edit4);
    if (chain) FCycles.Resume(FView.Lists, *chain, FView.Edit7);
}

bool TWorkbench::RunCompute()
{
    SetTransferConnectors(false);
    ReadInputs();

    TComplex r{};
    if (!EvaluateFormula(r)) {
        RecoverFromFailure(true);
        return false;
    }
    FView.Edit7Color = clWhite;
    WriteField(TField::Edit5, FormatReal(r.Re));
    WriteField(TField::Edit6, FormatReal(r.Im));
    return true;
}

bool TWorkbench::RunTransfer()
{
    if (FView.Edit5.empty() || FView.Edit6.empty()) return false;

    FView.WindowWidth = kWideWidth;
    SetTransferConnectors(true);
    SetSequencePanels(true);

    ReadInputs();

    TComplex r{};
    if (!EvaluateFormula(r)) {
        RecoverFromFailure(false);
        return false;
    }
    FLastResult = r;

    WriteField(TField::Edit5, FormatReal(FLastResult.Re));
    WriteField(TField::Edit6, FormatReal(FLastResult.Im));

    const std::u16string n = MemberNumber(FView.Lists.Size());
    // The member as the next step will read it from the z fields.
    FView.Lists.AppendTransfer(FLastResult, {ParseReal(FView.Edit5), ParseReal(FView.Edit6)});
    FCycles.Appended(FView.Lists, {Parser->Z, Parser->C, FView.Edit7, DecimalSeparator()});
    FView.Panel3Visible = true;
    const Ext m = Modulus(FLastResult.Re, FLastResult.Im);

    std::u16string caption;
    if (m > 2) {
        FView.Panel3Color = clWhite;
        FView.Panel3FontColor = clBlack;
        caption = u"Betrag > 2 (Mandelbrotmenge: F\u00FCr nmax=";
        caption += n;
        caption += u" wird der Punkt c wei\u00DF eingef\u00E4rbt)";
    } else {
        FView.Panel3Color = clBlack;
        FView.Panel3FontColor = clWhite;
        caption = u"Betrag \u2264 2 (Mandelbrotmenge: F\u00FCr nmax=";
        caption += n;
        caption += u" wird der Punkt c schwarz eingef\u00E4rbt)";
    }
    FView.Panel3 = std::move(caption);

    // Each flag is consumed by the reaction of the write right after it; a
    // write that changes nothing leaves it set for the next reaction. The
    // result fields still hold the formatted value, so it is not formatted again.
    FSuppressReset = true;
    WriteField(TField::Edit1, FView.Edit5);
    FSuppressReset = true;
    WriteField(TField::Edit2, FView.Edit6);

    WriteField(TField::Edit5, u"");
    WriteField(TField::Edit6, u"");
    return true;
}

void TWorkbench::Compute() { RunCompute(); }

void TWorkbench::Transfer() { RunTransfer(); }

void TWorkbench::AutoGenerate()
{
    for (int pass = 1;; ++pass) {
        // A failed Compute empties the result fields, so the Transfer after it
        // stops at once; the notice has then been shown once, by Compute.
        const bool computed = RunCompute();
        const bool transferred = RunTransfer();
        if (!computed || !transferred) return;
        if (Modulus(FLastResult.Re, FLastResult.Im) > 1e21L) return;
        if (pass >= MaxAutoPasses) return;
    }
}

void TWorkbench::ResetFormula()
{
    Parser = std::make_unique<TCQParser>();
    FView.Edit7Color = clWhite;
    WriteField(TField::Edit7, std::u16string(kDefaultFormula));
    FView.Edit7Color = clWhite;
}

void TWorkbench::ResetAll()
{
    FView.WindowWidth = kNarrowWidth;
    ResetFormula();
    WriteField(TField::Edit1, u"0");
    WriteField(TField::Edit2, u"0");
    WriteField(TField::Edit3, DefaultCRe());
    WriteField(TField::Edit4, DefaultCIm());
    WriteField(TField::Edit5, u"");
    WriteField(TField::Edit6, u"");
    ClearLists();
    AppendInitialEntries();
    SetTransferConnectors(false);
    SetSequencePanels(false);
    FView.Panel3Color = clBlack;
    FView.Panel3FontColor = clWhite;
    FView.Panel3 = u"Betrag \u2264 2";
}

void TWorkbench::StartValueEdited()
{
    if (FSuppressReset) {
        FSuppressReset = false;
        return;
    }
    ClearLists();
    try {
        // Extended values as parsed: a typed 1e400 is listed, not rejected.
        FView.Lists.AppendStart(ParseReal(FView.Edit1), ParseReal(FView.Edit2));
    } catch (...) {
        // A field that is no number yet is the normal state while typing.
    }
    FSuppressReset = false;
}

void TWorkbench::FormulaEdited()
{
    FView.Edit7Color = clWhite;
    ClearLists();
}

}  // namespace orbitula
