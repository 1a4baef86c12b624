/*
 * Steps through an orbit's members one at a time. A slider holds the current member index, and
 * Play starts a timer that moves it on by one each tick at the chosen tempo. The back and on
 * buttons, or the comma and period keys, move it by one and pause. Each change of the slider
 * updates the "z" label and emits Stepped. Follow is called as the orbit grows or restarts and
 * keeps a slider that sits at the end on the newest member.
 */
#include "pictures/OrbitReplay.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace orbitula {

TOrbitReplay::TOrbitReplay(QWidget* parent) : QWidget(parent)
{
    m_caption = new QLabel(QStringLiteral("Schritt"), this);
    m_play = new QToolButton(this);
    m_play->setObjectName(QStringLiteral("ReplayPlay"));
    m_play->setAutoRaise(true);
    m_back = StepButton(QStringLiteral("ReplayBack"), -1, Qt::Key_Comma,
                        QStringLiteral("Ein Glied zur\u00FCck (Taste Komma)"));
    m_back->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    m_on = StepButton(QStringLiteral("ReplayOn"), 1, Qt::Key_Period, QStringLiteral("Ein Glied weiter (Taste Punkt)"));
    m_on->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("ReplayStep"));
    m_slider->setToolTip(QStringLiteral("Die Folge Glied f\u00FCr Glied: der Weg bis zum gew\u00E4hlten Glied "
                                        "(Pfeiltasten: ein Glied zur\u00FCck oder weiter)"));
    // The slider stays at 0 to 0 until Follow sets the maximum from the member count.
    m_slider->setRange(0, 0);
    m_caption->setBuddy(m_slider);
    m_where = new QLabel(this);
    m_where->setObjectName(QStringLiteral("ReplayWhere"));
    // The minimum width fits "z" with seven digits, so the row does not shift while the index
    // grows up to that size.
    m_where->setMinimumWidth(m_where->fontMetrics().horizontalAdvance(QStringLiteral("z0000000")));
    m_tempo = new QComboBox(this);
    m_tempo->setObjectName(QStringLiteral("ReplayTempo"));
    m_tempo->setToolTip(QStringLiteral("Wie viele Glieder je Sekunde das Abspielen zeigt"));
    for (const int tempo : Tempi) {
        // Each item stores its tempo as data, so Tempo and SetTempo work by value and not by the
        // text shown.
        m_tempo->addItem(tempo == 1 ? QStringLiteral("1 Glied/s") : QStringLiteral("%1 Glieder/s").arg(tempo), tempo);
    }
    auto* tempoLabel = new QLabel(QStringLiteral("Tempo"), this);
    tempoLabel->setBuddy(m_tempo);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_caption);
    row->addWidget(m_play);
    row->addWidget(m_back);
    row->addWidget(m_on);
    row->addWidget(m_slider, 1);
    row->addWidget(m_where);
    row->addSpacing(8);
    row->addWidget(tempoLabel);
    row->addWidget(m_tempo);

    connect(m_play, &QToolButton::clicked, this, [this] { Playing() ? Pause() : Play(); });
    // This fires both for moves by the user and for setValue in Advance, GoTo and Play; Follow
    // blocks it while it resizes the slider.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        ShowStep();
        emit Stepped(value);
    });
    // The user takes the slider (mouse or keys): the replay waits.
    connect(m_slider, &QSlider::sliderPressed, this, &TOrbitReplay::Pause);
    // Key or click steps pause the replay; plain dragging is already covered by sliderPressed.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderNoAction && action != QAbstractSlider::SliderMove) Pause();
    });
    // The interval is in milliseconds; for example, 20 members per second gives 50 ms.
    connect(m_tempo, &QComboBox::currentIndexChanged, this, [this] { m_timer.setInterval(1000 / Tempo()); });
    connect(&m_timer, &QTimer::timeout, this, &TOrbitReplay::Advance);
    // If DefaultTempo is already the current item, currentIndexChanged does not fire, so the
    // interval is also set explicitly below.
    SetTempo(DefaultTempo);
    m_timer.setInterval(1000 / Tempo());
    // The timer is not running yet, so this only shows the play icon and its tooltip.
    Pause();
    ShowStep();
}

QToolButton* TOrbitReplay::StepButton(const QString& name, int delta, Qt::Key key, const QString& tip)
{
    auto* action = new QAction(tip, this);
    action->setShortcut(key);
    // Not while a field takes the key: it types there.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, delta] {
        // At least two members are needed to step; GoTo pauses and clamps, so back from z0 stays
        // at z0.
        if (m_count > 1) GoTo(m_slider->value() + delta);
    });
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setDefaultAction(action);
    return button;
}

void TOrbitReplay::Follow(std::size_t count, bool restarted)
{
    // This is read before the maximum changes, so a slider that was on the last member moves to
    // the new last one, while any other position stays where it is.
    const bool atEnd = m_slider->value() >= m_slider->maximum();
    m_count = count;
    // Blocks valueChanged, so resizing and moving the slider here emits no Stepped.
    const QSignalBlocker quiet(m_slider);
    if (restarted) {
        m_timer.stop();
        ShowPaused();
    }
    // The last index is count - 1, with 0 for an empty orbit, capped at INT32_MAX because the
    // slider holds an int.
    const int last = static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(count, 1) - 1, INT32_MAX));
    m_slider->setMaximum(last);
    if (restarted || atEnd) m_slider->setValue(last);
    setEnabled(count > 1);
    ShowStep();
}

// Returns -1 while there are no members, otherwise the slider's index.
std::int64_t TOrbitReplay::Step() const { return m_count == 0 ? -1 : m_slider->value(); }

std::size_t TOrbitReplay::Shown() const
{
    if (m_slider->value() >= m_slider->maximum() && !Playing()) return SIZE_MAX;  // the whole orbit, following it
    return static_cast<std::size_t>(m_slider->value()) + 1;
}

int TOrbitReplay::Tempo() const { return m_tempo->currentData().toInt(); }

void TOrbitReplay::SetTempo(int membersPerSecond)
{
    const int at = m_tempo->findData(membersPerSecond);
    if (at >= 0) m_tempo->setCurrentIndex(at);
}

void TOrbitReplay::GoTo(std::int64_t member)
{
    Pause();
    m_slider->setValue(static_cast<int>(std::clamp<std::int64_t>(member, 0, m_slider->maximum())));
}

void TOrbitReplay::Play()
{
    if (m_count < 2) return;
    // Playing from the end starts again at z0.
    if (m_slider->value() >= m_slider->maximum()) m_slider->setValue(0);
    m_timer.start();
    m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    m_play->setToolTip(QStringLiteral("Anhalten"));
}

void TOrbitReplay::Pause()
{
    const bool was = m_timer.isActive();
    m_timer.stop();
    ShowPaused();
    // At the end the pictures show the whole orbit again.
    if (was && m_slider->value() >= m_slider->maximum()) emit Stepped(m_slider->value());
}

void TOrbitReplay::ShowPaused()
{
    m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_play->setToolTip(QStringLiteral("Die Folge Glied f\u00FCr Glied abspielen"));
}

void TOrbitReplay::Advance()
{
    // The end is checked both before and after stepping, so the timer stops on the last member.
    // Pause then emits Stepped again with the replay no longer playing, which makes Shown return
    // SIZE_MAX.
    if (m_slider->value() >= m_slider->maximum()) {
        Pause();
        return;
    }
    m_slider->setValue(m_slider->value() + 1);
    if (m_slider->value() >= m_slider->maximum()) Pause();
}

void TOrbitReplay::ShowStep()
{
    m_where->setText(m_count == 0 ? QString() : QStringLiteral("z%1").arg(m_slider->value()));
}

}  // namespace orbitula
