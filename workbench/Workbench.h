// workbench/Workbench.h: the state and commands behind the main window, without a window.
//
// The view fields are what the window shows; the host reads them at any time and
// changes them only through WriteField, EditField and the commands. Change
// reactions run synchronously inside the write that caused them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "complex/Modulus.h"
#include "complex/QMath.h"
#include "parser/CQParser.h"
#include "workbench/CycleWatch.h"
#include "workbench/SequenceStore.h"

namespace orbitula {

/// The input step of the commands: the four texts, in this order, parsed and
/// stored as doubles into parser.Z and parser.C, each before the next is read.
/// Throws ConversionError for a text that is no number, ArithmeticError for a
/// number beyond the double range.
void ReadNumberFields(TCQParser& parser, std::u16string_view zRe, std::u16string_view zIm, std::u16string_view cRe,
                      std::u16string_view cIm);

/// The default c, 0,2 + 0,8i, written with the current decimal separator, so
/// that the program's own defaults are always numbers to it.
std::u16string DefaultCRe();
std::u16string DefaultCIm();

/// Compiles the formula into the parser and evaluates it for the parser's
/// variables. False on any error of either; the caller then shows EvaluationNotice.
bool TryEvaluate(TCQParser& parser, std::u16string_view formula, TComplex& result);

/// The texts of Edit1 and Edit2 from which the current lists started.
struct TOrbitStart {
    std::u16string Re = u"0";
    std::u16string Im = u"0";
};

enum class TField { Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7 };

/// Texts for several fields, in the order they are typed.
using TFieldEdits = std::vector<std::pair<TField, std::u16string>>;

/// What the host is told when a formula cannot be compiled or evaluated.
inline constexpr std::u16string_view EvaluationNotice = u"Fehler (Funktion oder Zahlen zu gro\u00DF)";

/// 0xRRGGBB.
using TColor = std::uint32_t;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0xFF0000;
inline constexpr TColor clBlack = 0x000000;

struct TViewFields {
    std::u16string Edit1 = u"0";
    std::u16string Edit2 = u"0";
    std::u16string Edit3;  // DefaultCRe() when the workbench is created
    std::u16string Edit4;  // DefaultCIm()
    std::u16string Edit5;
    std::u16string Edit6;
    std::u16string Edit7 = u"z^2+c";
    TColor Edit7Color = clWhite;
    /// The members of both lists, each stored once; ListBox1() and ListBox2()
    /// are their entries as texts.
    TSequenceStore Lists;
    bool ListBox1Visible = false;
    bool ListBox2Visible = false;
    bool Panel1Visible = false;
    bool Panel2Visible = false;
    std::u16string Panel3 = u"Betrag \u2264 2";
    TColor Panel3Color = clBlack;
    TColor Panel3FontColor = clWhite;
    bool Panel3Visible = false;
    bool Shape1Visible = false;
    bool Shape3Visible = false;
    bool Shape4Visible = false;
    bool Shape7Visible = false;
    bool Image2Visible = false;
    bool Image3Visible = false;
    bool Image4Visible = false;
    bool Image5Visible = false;
    int WindowWidth = 0;

    TListTexts ListBox1() const { return Lists.Sequence(); }
    TListTexts ListBox2() const { return Lists.Moduli(); }
};

struct TSessionState;

class TWorkbench {
public:
    /// windowWidth: the outer width the window is created with.
    explicit TWorkbench(int windowWidth);
    ~TWorkbench();

    /// Shows a message and returns once the user has acknowledged it. Set before Start.
    std::function<void(const std::u16string&)> OnNotice;

    void Start();
    /// ConversionError / ArithmeticError of the input step pass to the caller.
    void Compute();
    void Transfer();
    /// Compute + Transfer until the modulus exceeds 1e21, a pass fails, or 1000 passes ran.
    void AutoGenerate();
    void ResetFormula();
    void ResetAll();
    void StartValueEdited();
    void FormulaEdited();

    /// A write by the program: an equal text does nothing, any other runs the reaction.
    void WriteField(TField field, std::u16string text);
    /// An edit by the user: always stores and runs the reaction.
    void EditField(TField field, std::u16string text);
    /// Edits by the user of several start fields (Edit1 to Edit4) at once, as
    /// a click into a picture types them: every field stores its text, then
    /// the lists react once. The view is the one that typing them one after
    /// another in this order gives, but the lists restart once, not per field.
    /// Throws std::invalid_argument for any other field.
    void EditStartFields(const TFieldEdits& edits);

    /// Takes over a saved state, as if this workbench had run the commands
    /// that led to it; started, with a fresh parser. The lists are new to a
    /// host (their generation moves on).
    void Restore(TSessionState&& state);

    const TViewFields& View() const { return FView; }
    const std::u16string& FieldText(TField field) const;
    bool SuppressReset() const { return FSuppressReset; }
    const TComplex& LastResult() const { return FLastResult; }
    /// z0, z1, ... in step with ListBox1: member i belongs to entry i. Emptied
    /// and restarted exactly when the lists are. Each member is the values of
    /// the two texts in the z fields (for z0 the start texts, later the texts a
    /// transfer wrote there) as ParseReal delivers them: a start such as "1E400"
    /// stays an extended value beyond the double range, never an infinity.
    const TPoints& Orbit() const { return FView.Lists.Points(); }
    /// The z texts the current lists started from; after a formula edit, the
    /// z texts of that moment (the next transfer starts from them).
    const TOrbitStart& OrbitStart() const { return FOrbitStart; }
    /// The lists' exact repeat, "Periode p ab z_k"; null while there is none.
    const TCycle* Cycle() const { return FCycles.Cycle(FView.Lists); }
    /// The period of the cycle the lists approach (TCycleWatch::ApproachedPeriod); 0 while none.
    std::size_t ApproachedPeriod() const { return FCycles.ApproachedPeriod(FView.Lists); }
    /// Where the cycle search of the lists started, as a session keeps it.
    std::optional<TCycleChain> CycleChain() const { return FCycles.Chain(FView.Lists); }
    /// The current parser; null before Start. Replaced after every failure.
    const TCQParser* CurrentParser() const { return Parser.get(); }

    static constexpr int MaxAutoPasses = 1000;

private:
    std::u16string& MutableField(TField field);
    void React(TField field);
    void ClearLists();
    void AppendInitialEntries();
    void SetTransferConnectors(bool visible);
    void SetSequencePanels(bool visible);
    void ReadInputs();
    bool EvaluateFormula(TComplex& result);  // false on any error of Compile or Evaluate
    void RecoverFromFailure(bool emptyResults);
    bool RunCompute();   // false when the evaluation failed
    bool RunTransfer();  // false when nothing was transferred

    TViewFields FView;
    std::unique_ptr<TCQParser> Parser;
    bool FSuppressReset = false;
    TComplex FLastResult{};
    TOrbitStart FOrbitStart;
    TCycleWatch FCycles;
};

}  // namespace orbitula
