#include "pictures/PanelStatus.h"

#include "pictures/NumberLabels.h"

namespace orbitula {

namespace {

QString OutcomeText(TOutcome outcome, int nmax, int period, int firstAbove)
{
    // A sequence that went beyond 2 and came back is judged by its member at nmax.
    const bool cameBack = firstAbove >= 0 && (outcome.IsInside() || firstAbove < outcome.Step());
    const QString back = cameBack ? QStringLiteral(" (bei n=%1 schon \u00FCber 2, danach wieder \u2264 2)").arg(firstAbove)
                                  : QString();
    // A point of a known period has its period's colour, not black.
    if (outcome.IsInside() && period > 0) return QStringLiteral("Periode %1").arg(period) + back;
    if (outcome.IsInside() && cameBack) return QStringLiteral("schwarz: Betrag \u2264 2 bei nmax=%1").arg(nmax) + back;
    if (outcome.IsInside()) return QStringLiteral("schwarz: Betrag \u2264 2 bis nmax=%1").arg(nmax);
    if (outcome.IsFailed()) return QStringLiteral("Fehler bei n=%1").arg(outcome.Step()) + back;
    return QStringLiteral("Betrag > 2 ab n=%1").arg(outcome.Step()) + back;
}

}  // namespace

QString HoverStatus(TPlane plane, const std::u16string& re, const std::u16string& im, const TOutcome* outcome,
                    int nmax, std::int64_t member, int stepOfFirst, int period, int firstAbove)
{
    QString text = PointText(plane == TPlane::C ? QStringLiteral("c") : QStringLiteral("z"), re, im);
    if (outcome) {
        text += QStringLiteral("   \u00B7   ") + OutcomeText(*outcome, nmax, period, firstAbove);
        // The c-plane's sequences begin where the lists began; their members
        // are named as the lists would name them.
        if (plane == TPlane::C && stepOfFirst > 0 && !outcome->IsInside()) {
            const int step = outcome->Step();
            text += step >= stepOfFirst ? QStringLiteral(" (in den Listen z%1)").arg(step - stepOfFirst)
                                        : QStringLiteral(" (der Start, nicht in den Listen)");
        }
    }
    if (member >= 0) {
        text += QStringLiteral("   \u00B7   Punkt z%1 der Folge").arg(member);
        if (stepOfFirst > 0) text += QStringLiteral(" (n=%1 ab dem Start)").arg(member + stepOfFirst);
    }
    return text;
}

QString NumberingNote(int stepOfFirst)
{
    if (stepOfFirst <= 0) return {};
    return QStringLiteral("Nach der Formel\u00E4nderung beginnen die Listen ohne Start: ihr z0 ist n=%1 ab dem Start, "
                          "zk ist n=k+%1. Die Bilder z\u00E4hlen n ab dem Start.")
        .arg(stepOfFirst);
}

QString ZoomLimitStatus()
{
    return QStringLiteral("Weiter geht es nicht: benachbarte Bildpunkte bek\u00E4men dieselbe Zahl.");
}

}  // namespace orbitula
