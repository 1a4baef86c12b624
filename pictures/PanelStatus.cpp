#include "pictures/PanelStatus.h"

#include "pictures/NumberLabels.h"

namespace orbitula {

namespace {

QString OutcomeText(TOutcome outcome, int nmax, int period)
{
    if (outcome.IsInside() && period > 0) return QStringLiteral("schwarz: Periode %1").arg(period);
    if (outcome.IsInside()) return QStringLiteral("schwarz: Betrag \u2264 2 bis nmax=%1").arg(nmax);
    if (outcome.IsFailed()) return QStringLiteral("Fehler bei n=%1").arg(outcome.Step());
    return QStringLiteral("Betrag > 2 ab n=%1").arg(outcome.Step());
}

}  // namespace

QString HoverStatus(TPlane plane, const std::u16string& re, const std::u16string& im, const TOutcome* outcome,
                    int nmax, std::int64_t member, int period)
{
    QString text = PointText(plane == TPlane::C ? QStringLiteral("c") : QStringLiteral("z"), re, im);
    if (outcome) text += QStringLiteral("   \u00B7   ") + OutcomeText(*outcome, nmax, period);
    if (member >= 0) text += QStringLiteral("   \u00B7   Punkt z%1 der Folge").arg(member);
    return text;
}

QString ZoomLimitStatus()
{
    return QStringLiteral("Weiter geht es nicht: benachbarte Bildpunkte bek\u00E4men dieselbe Zahl.");
}

}  // namespace orbitula
