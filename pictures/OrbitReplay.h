// pictures/OrbitReplay.h: "Schritt", the replay of the orbit member by
// member: a slider over the members and a play/pause button. At its right
// end it shows the whole orbit and follows new members; anywhere else the
// pictures show the path up to that member.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QTimer>
#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace orbitula {

class TOrbitReplay : public QWidget {
    Q_OBJECT

public:
    explicit TOrbitReplay(QWidget* parent);

    /// The lists hold `count` members now; `restarted`: they began anew.
    void Follow(std::size_t count, bool restarted);
    /// The member the replay stands at (the latest at the right end); -1 without members.
    std::int64_t Step() const;
    /// How many members the pictures show: up to the step.
    std::size_t Shown() const;
    bool Playing() const { return m_timer.isActive(); }

    /// As the user would: moves to member n (clamped), pauses.
    void GoTo(std::int64_t member);
    /// From the start again when at the end.
    void Play();
    void Pause();

signals:
    /// The replay moved to member n, by the user or by playing.
    void Stepped(std::int64_t member);

private:
    void Advance();
    void ShowStep();
    void ShowPaused();

    QLabel* m_caption;
    QToolButton* m_play;
    QSlider* m_slider;
    QLabel* m_where;
    QTimer m_timer;
    std::size_t m_count = 0;
};

}  // namespace orbitula
