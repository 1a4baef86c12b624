/*
 * Runs a panel's escape picture through TRenderGlue. Schedule marks the picture stale and, only
 * while the panel is visible, fires Due through a zero-interval timer. The owner answers Due by
 * calling Render, which restarts TEscapeImage with the old picture moved and scaled as a
 * placeholder, then starts the glue. Arriving tiles go into the image at once, but are repainted
 * as one merged rectangle per kRepaintInterval. Finish marks the picture done. Hidden stops
 * running work and clears m_rendered, so Shown asks for the picture again. The pixel lookups only
 * answer for the view the picture belongs to.
 */
#include "pictures/PanelRender.h"

#include <cmath>
#include <exception>

#include <QWidget>

#include "workbench/Workbench.h"

namespace orbitula {

namespace {

constexpr int kRepaintInterval = 40;  // ms between two showings of arrived tiles

}  // namespace

// The glue is a child of this object, and its tile and done signals come back through Arrive and
// Finish.
TPanelRender::TPanelRender(QWidget* panel) : QObject(panel), m_panel(panel), m_glue(new TRenderGlue(this))
{
    connect(m_glue, &TRenderGlue::TileArrived, this, &TPanelRender::Arrive);
    connect(m_glue, &TRenderGlue::Done, this, &TPanelRender::Finish);
    m_renderTimer.setSingleShot(true);
    m_renderTimer.setInterval(0);
    connect(&m_renderTimer, &QTimer::timeout, this, &TPanelRender::Due);
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(kRepaintInterval);
    connect(&m_repaintTimer, &QTimer::timeout, this, [this] {
        m_panel->update(m_arrived);
        m_arrived = QRect();
    });
}

void TPanelRender::Schedule()
{
    m_rendered = false;
    m_done = false;
    // While hidden, only m_rendered is cleared. Shown starts the timer once the panel appears.
    if (m_panel->isVisible()) m_renderTimer.start();
}

void TPanelRender::SetColouring(TColouring colouring)
{
    m_escape.SetColouring(colouring);
    // A new picture is needed only when switching to periods and the current job did not compute
    // them. Switching away from periods keeps the picture.
    if (colouring == TColouring::Periods && !m_withPeriods) Schedule();
}

void TPanelRender::Render(const TPlaneView& view, TPictureRequest request)
{
    // Periods cost little beside the steps, but only the period colouring shows them.
    request.Periods = m_escape.Colouring() == TColouring::Periods;
    m_withPeriods = request.Periods;
    QRectF placeholder;
    // The placeholder places the old picture in the new view's pixels. Its top-left is mapped
    // through the new view and its size is scaled by the ratio of the Pixel() values. For example,
    // Pixel() 0.02 before and 0.01 now gives scale 2, so a 400×300 old picture covers 800×300·2 =
    // 800×600.
    const Ext scale = m_shownView.Pixel() / view.Pixel();
    const Ext x = view.X(m_shownView.Left());
    const Ext y = view.Y(m_shownView.Top());
    // Non-finite or far-off positions and scales leave the placeholder empty, so no old picture is
    // drawn.
    if (std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1e6L && std::fabs(y) < 1e6L && std::isfinite(scale)) {
        placeholder = QRectF(static_cast<double>(x), static_cast<double>(y),
                             static_cast<double>(scale * m_shownView.Columns()), static_cast<double>(scale * m_shownView.Rows()));
    }
    m_escape.SetPalette(m_palette, request.Nmax);  // the logarithmic palettes follow nmax
    // The current image is handed over as the placeholder source before m_shownView is replaced.
    m_escape.Restart(view.Columns(), view.Rows(), m_escape.Image(), placeholder);
    m_shownView = view;
    m_request = request;
    // The FirstAboveAt cache belongs to the old request and is dropped here.
    m_historyPixel = QPoint(-1, -1);
    m_rendered = true;
    m_done = false;
    m_notice.clear();
    try {
        m_glue->Start(request);
    } catch (const std::exception& error) {
        // A field that is no number (yet): a calm picture that says so.
        m_glue->Stop();
        // On failure the image is restarted empty and without a placeholder, so no stale picture
        // stays under the notice.
        m_escape.Restart(view.Columns(), view.Rows(), QImage(), QRectF());
        m_notice = QStringLiteral("Kein Bild: ") + QString::fromUtf8(error.what());
        m_done = true;
    }
    m_panel->update();
    // Only the failure path finishes synchronously. A started job emits Finished later, from
    // Finish.
    if (m_done) emit Finished();
}

void TPanelRender::Shown()
{
    // Only a picture that was never rendered, or was stopped by Hidden, is asked for again.
    if (!m_rendered) m_renderTimer.start();
}

void TPanelRender::Hidden()
{
    // Nobody looks: the work stops, and starts again when the panel shows.
    if (m_glue->Running()) {
        m_glue->Stop();
        m_rendered = false;
    }
}

const TOutcome* TPanelRender::ExactAt(QPoint pixel, const TPlaneView& view) const
{
    // A pixel of another view would read some other point's data, so null is returned instead.
    return m_shownView == view ? m_escape.ExactAt(pixel.x(), pixel.y()) : nullptr;
}

int TPanelRender::PeriodAt(QPoint pixel, const TPlaneView& view) const
{
    return m_shownView == view ? m_escape.PeriodAt(pixel.x(), pixel.y()) : 0;
}

int TPanelRender::FirstAboveAt(QPoint pixel, const TPlaneView& view) const
{
    if (m_shownView != view || !m_escape.ExactAt(pixel.x(), pixel.y())) return -1;
    // A one-entry cache keyed by pixel: a mouse resting on one pixel does not recompute. It is
    // mutable because the lookup is const.
    if (pixel == m_historyPixel) return m_historyFirstAbove;
    TPictureRequest one = m_request;
    one.Periods = false;
    // A request for exactly one pixel: the grid is cut down to that pixel's column and row.
    // Periods are off because only the history is needed. A non-null ExactAt above implies the
    // pixel lies inside the grid.
    one.Grid.Columns = {m_request.Grid.Columns[static_cast<std::size_t>(pixel.x())]};
    one.Grid.Rows = {m_request.Grid.Rows[static_cast<std::size_t>(pixel.y())]};
    try {
        m_historyFirstAbove = TEscapeIteration(one).PixelHistory(0, 0).FirstAbove;
    } catch (const std::exception&) {
        // A failed computation is cached as -1 too, so it is not retried for the same pixel.
        m_historyFirstAbove = -1;
    }
    m_historyPixel = pixel;
    return m_historyFirstAbove;
}

void TPanelRender::Arrive(const TTileCopy& tile)
{
    m_escape.Apply(tile);
    // Tiles are merged: (0,0,64,64) and (64,0,64,64) give (0,0,128,64), which is repainted once.
    m_arrived |= QRect(tile.Column, tile.Row, tile.Columns, tile.Rows);
    // The first tile starts the window. Later tiles join it without restarting it, so a steady
    // stream of tiles still gets painted.
    if (!m_repaintTimer.isActive()) m_repaintTimer.start();
}

void TPanelRender::Finish()
{
    // A pending partial repaint is dropped, because the full update below covers it.
    m_repaintTimer.stop();
    m_arrived = QRect();
    m_done = true;
    if (m_escape.AllFailed()) {
        m_escape.ShowFailed();
        m_notice = QString::fromStdU16String(std::u16string(EvaluationNotice));
    }
    m_panel->update();
    emit Finished();
}

}  // namespace orbitula
