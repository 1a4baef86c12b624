// pictures/SequencePlot.h: |z_n| over n for the lists' members (optionally
// Re and Im), with the line |z| = 2; a click on a point picks its member, the
// selected member is ringed. Long lists draw each pixel column's least and
// largest value, from runs of members kept up to date on every append.
#pragma once

#include <cstdint>

#include <QPointF>
#include <QString>
#include <QWidget>

#include "pictures/PlotFrame.h"
#include "view/SequenceScale.h"

namespace orbitula {

class TSequencePlot : public QWidget {
    Q_OBJECT

public:
    explicit TSequencePlot(QWidget* parent);
    QSize sizeHint() const override { return {640, 220}; }

    /// The lists' members; `generation` changes whenever they were replaced.
    void Follow(const TPoints& members, std::uint64_t generation);
    void SetParts(bool shown);
    void SetSelected(std::int64_t member);
    /// The cycle's text, shown in the title row, and the member where the
    /// exact repeat begins, marked by a line (-1: none).
    void SetCycle(const QString& text, std::int64_t from);

    std::int64_t Selected() const { return m_selected; }
    bool Logarithmic() const;
    /// Where member n's |z| is drawn (widget coordinates).
    QPointF PointOf(std::int64_t member) const;
    /// The member whose point (|z|, or Re and Im where shown) is nearest, within reach; -1 for none.
    std::int64_t MemberAt(QPointF at) const;
    /// Draws the whole diagram into a widget-sized area.
    void Paint(QPainter& painter, const QRectF& widget) const;

signals:
    void MemberClicked(std::int64_t member);
    /// A status text for the point under the mouse; empty when there is none.
    void Hovered(const QString& status);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double XOf(std::size_t member, const QRectF& area) const;
    double YOf(Ext value, const TValueAxis& axis, const QRectF& area) const;
    TValueAxis Axis() const { return TValueAxis::For(m_runs.Total(), m_parts); }

    const TPoints* m_members = nullptr;
    std::uint64_t m_generation = 0;
    TSequenceRuns m_runs;
    bool m_parts = false;
    std::int64_t m_selected = -1;
    QString m_cycle;
    std::int64_t m_cycleFrom = -1;
    TPlotClick m_click;
};

}  // namespace orbitula
