/*
 * Builds the "Folge" panel: a row with a caption and two check boxes above the sequence plot and
 * the cobweb diagram side by side, and feeds both diagrams from the workbench. Follow has to be
 * called after each workbench change; it passes the orbit, its generation and the cycle to the
 * plot, the orbit and the parsed fields to the cobweb, then decides from the fields whether a
 * cobweb may be drawn, enabling or disabling its check box before showing or hiding it. Clicks and
 * hover texts from either diagram are forwarded as this view's own signals.
 */
#include "pictures/SequenceView.h"

#include <optional>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "pictures/Cobweb.h"
#include "pictures/CycleText.h"
#include "pictures/SequencePlot.h"
#include "qtkit/Fonts.h"
#include "runtime/Arith.h"
#include "runtime/NumText.h"

namespace orbitula {

namespace {

const QString kCobwebHint = QStringLiteral(
    "Spinnwebdiagramm: der Graph von x \u2192 Re f(x, c), die Diagonale und der Weg der Glieder");

// The number in two fields as a computation reads it; none while it is no number.
std::optional<TComplex> FieldNumber(const std::u16string& re, const std::u16string& im)
{
    // Any exception from parsing or storing means a field holds no number yet, so the result is
    // empty rather than the call failing.
    try {
        return TComplex{Store(ParseReal(re)), Store(ParseReal(im))};
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

TSequenceView::TSequenceView(QWidget* parent)
    : QWidget(parent), m_plot(new TSequencePlot(this)), m_cobweb(new TCobwebPlot(this))
{
    setObjectName(QStringLiteral("SequenceView"));
    auto* caption = new QLabel(QStringLiteral("Folge"), this);
    caption->setFont(DesignFont(13, true));
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
    caption->setPalette(palette);
    m_parts = new QCheckBox(QStringLiteral("Re und Im"), this);
    m_parts->setObjectName(QStringLiteral("ShowParts"));
    m_parts->setToolTip(QStringLiteral("Auch Real- und Imagin\u00E4rteil der Glieder (die Achse ist dann linear)"));
    m_cobwebChoice = new QCheckBox(QStringLiteral("Spinnwebdiagramm"), this);
    m_cobwebChoice->setObjectName(QStringLiteral("ShowCobweb"));
    m_cobwebChoice->setToolTip(kCobwebHint);

    auto* choices = new QHBoxLayout;
    choices->addWidget(caption);
    choices->addSpacing(12);
    choices->addWidget(m_parts);
    choices->addWidget(m_cobwebChoice);
    choices->addStretch(1);
    auto* diagrams = new QHBoxLayout;
    diagrams->addWidget(m_cobweb);
    // The plot takes the stretch; the cobweb keeps only the width its own size policy gives it.
    diagrams->addWidget(m_plot, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(choices);
    layout->addLayout(diagrams, 1);
    // Hidden at first; from then on ShowChosen alone decides its visibility.
    m_cobweb->hide();

    connect(m_parts, &QCheckBox::toggled, m_plot, &TSequencePlot::SetParts);
    // The cobweb box goes through ShowChosen, not straight to setVisible, because the box's
    // enabled state also counts.
    connect(m_cobwebChoice, &QCheckBox::toggled, this, [this] { ShowChosen(); });
    connect(m_plot, &TSequencePlot::MemberClicked, this, &TSequenceView::MemberClicked);
    connect(m_cobweb, &TCobwebPlot::MemberClicked, this, &TSequenceView::MemberClicked);
    connect(m_plot, &TSequencePlot::Hovered, this, &TSequenceView::Hovered);
    connect(m_cobweb, &TCobwebPlot::Hovered, this, &TSequenceView::Hovered);
}

void TSequenceView::Follow(const TWorkbench& workbench)
{
    const TViewFields& view = workbench.View();
    const TPoints& members = workbench.Orbit();
    const std::uint64_t generation = view.Lists.Generation();
    const QString cycle = CycleText(workbench.Cycle(), workbench.ApproachedPeriod());
    m_plot->Follow(members, generation);
    const TCycle* exact = workbench.Cycle();
    m_plot->SetCycle(cycle, exact ? static_cast<std::int64_t>(exact->From) : -1);

    const std::optional<TComplex> c = FieldNumber(view.Edit3, view.Edit4);
    // The cobweb gets zero for c when the fields do not parse, while CobwebRefusal receives the
    // optional itself, with no fallback.
    m_cobweb->Follow(members, generation, view.Edit7, c.value_or(TComplex{}));
    const QString refusal = CobwebRefusal(FieldNumber(view.Edit1, view.Edit2), c, m_cobweb->Members());
    // A refusal disables the box and puts its reason in the tooltip; the box keeps its checked
    // state, so the cobweb shows again once the refusal is gone.
    m_cobwebChoice->setEnabled(refusal.isEmpty());
    m_cobwebChoice->setToolTip(refusal.isEmpty() ? kCobwebHint : refusal);
    ShowChosen();
}

void TSequenceView::SetSelected(std::int64_t member)
{
    m_plot->SetSelected(member);
    m_cobweb->SetSelected(member);
}

// Both conditions are needed: a checked but disabled box must not show the cobweb.
bool TSequenceView::CobwebShown() const { return m_cobwebChoice->isEnabled() && m_cobwebChoice->isChecked(); }

void TSequenceView::ShowChosen()
{
    m_cobweb->setVisible(CobwebShown());
}

}  // namespace orbitula
