// pictures/Cobweb.h: the cobweb diagram of a real sequence: the graph of
// x -> Re f(x, c), the diagonal, and the lists' members as a path from the
// diagonal to the graph and back. It exists only while z, c and every member
// are real; otherwise a reason says why not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QPointF>
#include <QString>
#include <QWidget>

#include "complex/QMath.h"
#include "pictures/PlotFrame.h"
#include "workbench/SequenceStore.h"

namespace orbitula {

/// Whether every member so far is real, and the span of the members near 0,
/// looked at once per member.
class TRealMembers {
public:
    /// Members beyond this size run away; the diagram does not widen for them.
    static constexpr Ext Near = 10;

    void Follow(const TPoints& members, std::uint64_t generation);
    /// The first member with an imaginary part, -1 for none.
    std::int64_t FirstComplex() const { return m_firstComplex; }
    Ext Low() const { return m_low; }
    Ext High() const { return m_high; }

private:
    bool m_followed = false;
    std::uint64_t m_generation = 0;
    std::size_t m_count = 0;
    std::int64_t m_firstComplex = -1;
    Ext m_low = -2;
    Ext m_high = 2;
};

/// Why there is no cobweb ("" when there is one): z and c as the fields hold
/// them (null: no number there), the members as far as `members` saw them.
QString CobwebRefusal(const std::optional<TComplex>& z, const std::optional<TComplex>& c, const TRealMembers& members);

/// Re f(x, c) at `columns` points evenly from `from` to `to` (the first at
/// `from`, the last at `to`), each by the formula parser exactly as a
/// computation reads z = x + 0i; none where evaluating fails.
std::vector<std::optional<double>> SampleGraph(const std::u16string& formula, const TComplex& c, double from,
                                               double to, int columns);

class TCobwebPlot : public QWidget {
    Q_OBJECT

public:
    /// The path joins at most this many of the latest members.
    static constexpr std::size_t PathMembers = 1000;

    explicit TCobwebPlot(QWidget* parent);
    QSize sizeHint() const override { return {270, 220}; }

    /// The lists' members and what they were computed with.
    void Follow(const TPoints& members, std::uint64_t generation, const std::u16string& formula, const TComplex& c);
    void SetSelected(std::int64_t member);

    const TRealMembers& Members() const { return m_real; }
    /// Where member n stands on the diagonal (widget coordinates); (-1, -1) when not drawn.
    QPointF PointOf(std::int64_t member) const;
    /// The latest drawn member whose point is within reach; -1 for none.
    std::int64_t MemberAt(QPointF at) const;
    void Paint(QPainter& painter, const QRectF& widget) const;

signals:
    void MemberClicked(std::int64_t member);
    void Hovered(const QString& status);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct TGraphKey {
        std::u16string Formula;
        double CRe = 0, CIm = 0, From = 0, To = 0;
        int Columns = 0;
        bool operator==(const TGraphKey&) const = default;
    };

    QRectF Square(const QRectF& area) const;
    double X(Ext value, const QRectF& square) const;
    double Y(Ext value, const QRectF& square) const;
    std::size_t FirstDrawn() const;
    QPointF PointIn(std::int64_t member, const QRectF& square) const;

    const TPoints* m_members = nullptr;
    TRealMembers m_real;
    std::u16string m_formula;
    TComplex m_c{};
    std::int64_t m_selected = -1;
    mutable TGraphKey m_graphKey;
    mutable std::vector<std::optional<double>> m_graph;
    TPlotClick m_click;
};

}  // namespace orbitula
