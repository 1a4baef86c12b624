// pictures/Legend.h: the key to the pictures' colours: a scale of escape
// steps from 1 to nmax in the chosen palette, with a few step numbers.
#pragma once

#include <QWidget>

class QPainter;

#include "escape/Palettes.h"

namespace orbitula {

class TLegend : public QWidget {
public:
    explicit TLegend(QWidget* parent);
    QSize sizeHint() const override { return {400, 34}; }
    void Set(TPalette palette, int nmax);
    /// The key to the period colouring instead of the steps' scale.
    void ShowPeriods(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPalette m_palette = TPalette::Classic;
    int m_nmax = 1000;
    bool m_periods = false;
    void PaintPeriods(QPainter& painter);
};

}  // namespace orbitula
