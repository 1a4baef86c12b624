// pictures/PanelRender.h: a panel's escape picture over time. A change asks
// for a new picture; it is made while the panel shows and stopped while it
// hides; arriving tiles are shown a few times a second, not one paint each;
// until they come, the old picture, moved and scaled, stands in.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

#include "escape/EscapeTime.h"
#include "pictures/EscapeImage.h"
#include "pictures/RenderGlue.h"
#include "view/PlaneView.h"

class QWidget;

namespace orbitula {

class TPanelRender : public QObject {
    Q_OBJECT

public:
    /// Paints and watches `panel`, which owns it.
    explicit TPanelRender(QWidget* panel);

    /// The picture is out of date; Due follows soon when the panel shows.
    void Schedule();
    /// Starts the picture of this view (the request's grid is the view's).
    void Render(const TPlaneView& view, TPictureRequest request);
    /// The panel was shown or hidden.
    void Shown();
    void Hidden();

    bool Done() const { return m_done; }
    QString Notice() const { return m_notice; }
    const TEscapeImage& Escape() const { return m_escape; }
    /// The period colouring needs periods the picture may not have: then a new one follows.
    void SetColouring(TColouring colouring);
    /// The palette of the steps colouring; nmax scales the logarithmic ones.
    void SetPalette(TPalette palette, int nmax)
    {
        m_palette = palette;
        m_escape.SetPalette(palette, nmax);
    }
    void SetSmooth(bool smooth) { m_escape.SetSmooth(smooth); }
    /// The exact outcome at a pixel of this view, or null (not yet there, or
    /// the picture belongs to another view).
    const TOutcome* ExactAt(QPoint pixel, const TPlaneView& view) const;
    /// The period at such a pixel; 0 where none is known.
    int PeriodAt(QPoint pixel, const TPlaneView& view) const;
    /// The first step at which the pixel's sequence went beyond 2 (-1: never
    /// up to its outcome), computed for that pixel alone.
    int FirstAboveAt(QPoint pixel, const TPlaneView& view) const;

signals:
    /// Time to call Render with the panel's view.
    void Due();
    /// The picture is complete (or cannot be made).
    void Finished();

private:
    void Arrive(const TTileCopy& tile);
    void Finish();

    QWidget* m_panel;
    TRenderGlue* m_glue;
    TEscapeImage m_escape;
    TPalette m_palette = TPalette::Classic;
    TPlaneView m_shownView;  // the view the escape picture belongs to
    TPictureRequest m_request;  // and the request it was made from
    mutable QPoint m_historyPixel{-1, -1};
    mutable int m_historyFirstAbove = -1;
    bool m_rendered = false;
    bool m_withPeriods = false;  // the picture's job computes periods
    bool m_done = false;
    QString m_notice;
    QTimer m_renderTimer;
    QTimer m_repaintTimer;
    QRect m_arrived;
};

}  // namespace orbitula
