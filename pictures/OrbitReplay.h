// pictures/OrbitReplay.h: "Schritt", the replay of the orbit member by
// member: a slider over the members, play/pause, a member back or on (also by
// the keys "," and ".", and the arrows on the slider) and the tempo. At its
// right end it shows the whole orbit and follows new members; anywhere else
// the pictures show the path up to that member.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

namespace orbitula {

class TOrbitReplay : public QWidget {
    Q_OBJECT

public:
    /// The tempi offered, in members per second, and the one a replay starts with:
    /// slow enough for a class to follow each step.
    static constexpr int Tempi[] = {1, 2, 5, 10, 25, 75};
    static constexpr int DefaultTempo = 2;

    explicit TOrbitReplay(QWidget* parent);

    /// The lists hold `count` members now; `restarted`: they began anew.
    void Follow(std::size_t count, bool restarted);
    /// The member the replay stands at (the latest at the right end); -1 without members.
    std::int64_t Step() const;
    /// How many members the pictures show: up to the step.
    std::size_t Shown() const;
    bool Playing() const { return m_timer.isActive(); }
    /// Members per second while playing.
    int Tempo() const;
    void SetTempo(int membersPerSecond);
    /// Milliseconds between two members while playing.
    int Interval() const { return m_timer.interval(); }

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
    QToolButton* StepButton(const QString& name, int delta, Qt::Key key, const QString& tip);

    QLabel* m_caption;
    QToolButton* m_play;
    QToolButton* m_back;
    QToolButton* m_on;
    QSlider* m_slider;
    QLabel* m_where;
    QComboBox* m_tempo;
    QTimer m_timer;
    std::size_t m_count = 0;
};

}  // namespace orbitula
