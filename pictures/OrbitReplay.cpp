#include "pictures/OrbitReplay.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace orbitula {

namespace {

// A replay takes about this long, however many members; each one stays a moment.
constexpr int kReplayMs = 12000;
constexpr int kFastestStepMs = 16;
constexpr int kSlowestStepMs = 400;

}  // namespace

TOrbitReplay::TOrbitReplay(QWidget* parent) : QWidget(parent)
{
    m_caption = new QLabel(QStringLiteral("Schritt"), this);
    m_play = new QToolButton(this);
    m_play->setObjectName(QStringLiteral("ReplayPlay"));
    m_play->setAutoRaise(true);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("ReplayStep"));
    m_slider->setToolTip(QStringLiteral("Die Folge Glied f\u00FCr Glied: der Weg bis zum gew\u00E4hlten Glied"));
    m_slider->setRange(0, 0);
    m_caption->setBuddy(m_slider);
    m_where = new QLabel(this);
    m_where->setObjectName(QStringLiteral("ReplayWhere"));
    m_where->setMinimumWidth(m_where->fontMetrics().horizontalAdvance(QStringLiteral("z0000000")));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_caption);
    row->addWidget(m_play);
    row->addWidget(m_slider, 1);
    row->addWidget(m_where);

    connect(m_play, &QToolButton::clicked, this, [this] { Playing() ? Pause() : Play(); });
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        ShowStep();
        emit Stepped(value);
    });
    // The user takes the slider: the replay waits.
    connect(m_slider, &QSlider::sliderPressed, this, &TOrbitReplay::Pause);
    connect(&m_timer, &QTimer::timeout, this, &TOrbitReplay::Advance);
    Pause();
    ShowStep();
}

void TOrbitReplay::Follow(std::size_t count, bool restarted)
{
    const bool atEnd = m_slider->value() >= m_slider->maximum();
    m_count = count;
    const QSignalBlocker quiet(m_slider);
    if (restarted) {
        m_timer.stop();
        ShowPaused();
    }
    const int last = static_cast<int>(std::min<std::size_t>(std::max<std::size_t>(count, 1) - 1, INT32_MAX));
    m_slider->setMaximum(last);
    if (restarted || atEnd) m_slider->setValue(last);
    setEnabled(count > 1);
    ShowStep();
}

std::int64_t TOrbitReplay::Step() const { return m_count == 0 ? -1 : m_slider->value(); }

std::size_t TOrbitReplay::Shown() const
{
    if (m_slider->value() >= m_slider->maximum() && !Playing()) return SIZE_MAX;  // the whole orbit, following it
    return static_cast<std::size_t>(m_slider->value()) + 1;
}

void TOrbitReplay::GoTo(std::int64_t member)
{
    Pause();
    m_slider->setValue(static_cast<int>(std::clamp<std::int64_t>(member, 0, m_slider->maximum())));
}

void TOrbitReplay::Play()
{
    if (m_count < 2) return;
    if (m_slider->value() >= m_slider->maximum()) m_slider->setValue(0);
    m_timer.start(std::clamp(kReplayMs / static_cast<int>(std::min<std::size_t>(m_count, INT32_MAX)), kFastestStepMs,
                             kSlowestStepMs));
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
