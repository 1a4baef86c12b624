// pictures/Legend.h: the key to the pictures' colours: a scale of escape
// steps from 1 to nmax in the chosen palette, with a few step numbers; one
// under each plane.
#pragma once

#include <QWidget>

class QPainter;

#include "escape/Palettes.h"

namespace orbitula {

class TLegend : public QWidget {
public:
    explicit TLegend(QWidget* parent);
    QSize sizeHint() const override { return {400, 34}; }
    /// Smooth: the steps' fractions too, as the smooth colouring shows them.
    void Set(TPalette palette, int nmax, bool smooth = false);
    /// The key to the period colouring instead of the steps' scale.
    void ShowPeriods(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPalette m_palette = TPalette::Classic;
    int m_nmax = 1000;
    bool m_periods = false;
    void PaintPeriods(QPainter& painter);
    bool m_smooth = false;
};

}  // namespace orbitula
