// pictures/Legend.h: the key to the pictures' colours: a scale of escape
// steps from 1 to nmax in the chosen palette, with a few step numbers, or the
// swatches of the period or black/white colouring; one under each plane.
#pragma once

#include <utility>
#include <vector>

#include <QWidget>

#include "escape/Palettes.h"
#include "pictures/EscapeColours.h"

class QPainter;

namespace orbitula {

class TLegend : public QWidget {
public:
    explicit TLegend(QWidget* parent);
    QSize sizeHint() const override { return {400, 34}; }
    /// Smooth: the steps' fractions too, as the smooth colouring shows them.
    void Set(TPalette palette, int nmax, bool smooth = false);
    /// The key to this colouring: the steps' scale, or swatches.
    void SetColouring(TColouring colouring);
    TColouring Colouring() const { return m_colouring; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPalette m_palette = TPalette::Classic;
    int m_nmax = 1000;
    TColouring m_colouring = TColouring::Steps;
    void PaintSwatches(QPainter& painter, const QString& title, const std::vector<std::pair<QRgb, QString>>& swatches);
    bool m_smooth = false;
};

}  // namespace orbitula
