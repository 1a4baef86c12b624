#include "pictures/PlanePanel.h"

#include <cmath>
#include <exception>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "pictures/NumberLabels.h"
#include "pictures/PlaneOverlay.h"

namespace orbitula {

namespace {

constexpr int kDragThreshold = 3;  // pixels the mouse may move and still click
constexpr int kLatestRing = 7;
constexpr int kRepaintInterval = 40;  // ms between two showings of arrived tiles
constexpr int kSelectedRing = 10;

struct TOverviewRect {
    Ext Left, Right, Bottom, Top;
};

// The c-plane's overview holds the Mandelbrot set of z^2+c; the z-plane's the circle |z| = 2.
constexpr TOverviewRect kOverviewC{-2.2L, 0.8L, -1.5L, 1.5L};
constexpr TOverviewRect kOverviewZ{-2.2L, 2.2L, -2.2L, 2.2L};

QString OutcomeText(TOutcome outcome, int nmax)
{
    if (outcome.IsInside()) return QStringLiteral("schwarz: Betrag \u2264 2 bis nmax=%1").arg(nmax);
    if (outcome.IsFailed()) return QStringLiteral("Fehler bei n=%1").arg(outcome.Step());
    return QStringLiteral("Betrag > 2 ab n=%1").arg(outcome.Step());
}

}  // namespace

TPlanePanel::TPlanePanel(TPlane plane, QWidget* parent)
    : QWidget(parent), m_plane(plane), m_glue(new TRenderGlue(this))
{
    setMinimumSize(MinimumSide, MinimumSide);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);

    m_glue->OnTile = [this](const TTileCopy& tile) {
        m_escape.Apply(tile);
        m_arrived |= QRect(tile.Column, tile.Row, tile.Columns, tile.Rows);
        if (!m_repaintTimer.isActive()) m_repaintTimer.start();
    };
    m_glue->OnDone = [this] {
        m_repaintTimer.stop();
        m_arrived = QRect();
        m_done = true;
        if (m_escape.AllFailed()) {
            m_escape.ShowFailed();
            m_notice = QString::fromStdU16String(std::u16string(EvaluationNotice));
        }
        update();
    };

    m_renderTimer.setSingleShot(true);
    m_renderTimer.setInterval(0);
    connect(&m_renderTimer, &QTimer::timeout, this, [this] { Render(); });
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(kRepaintInterval);
    connect(&m_repaintTimer, &QTimer::timeout, this, [this] {
        update(m_arrived);
        m_arrived = QRect();
    });
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, [this] { Click(m_clickAt); });

    TryView(OverviewFor(MinimumSide, MinimumSide));
}

TPlaneView TPlanePanel::OverviewFor(int columns, int rows) const
{
    const TOverviewRect& r = m_plane == TPlane::C ? kOverviewC : kOverviewZ;
    return TPlaneView::Overview(r.Left, r.Right, r.Bottom, r.Top, columns, rows);
}

bool TPlanePanel::TryView(const TPlaneView& view)
{
    try {
        TPixelGrid grid = view.Grid();
        m_grid = std::move(grid);
        m_view = view;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TPlanePanel::SetSource(const TPanelSource& source)
{
    if (source == m_source) return;
    m_source = source;
    ScheduleRender();
}

void TPlanePanel::SetOrbit(const std::vector<TPoint>* members, std::uint64_t generation)
{
    const std::size_t count = members ? members->size() : 0;
    if (members == m_members && generation == m_generation && count == m_layerCount && m_layerValid) return;
    m_members = members;
    m_generation = generation;
    update();
}

void TPlanePanel::SetSelected(std::int64_t member)
{
    if (member == m_selected) return;
    m_selected = member;
    update();
}

void TPlanePanel::SetCross(std::optional<TPoint> c)
{
    if (c == m_cross) return;
    m_cross = c;
    update();
}

void TPlanePanel::SetColouring(TColouring colouring)
{
    m_escape.SetColouring(colouring);
    update();
}

void TPlanePanel::SetPalette(TPalette palette)
{
    m_palette = palette;
    m_escape.SetPalette(palette, m_source.Nmax);
    update();
}

void TPlanePanel::ResetView()
{
    m_overview = true;
    TryView(OverviewFor(width(), height()));
    ScheduleRender();
}

void TPlanePanel::ScheduleRender()
{
    m_rendered = false;
    m_done = false;
    if (isVisible()) m_renderTimer.start();
}

void TPlanePanel::Render()
{
    if (!isVisible()) return;
    // The old picture, moved and scaled into the new view, stands in until the tiles come.
    QRectF placeholder;
    const Ext scale = m_shownView.Pixel() / m_view.Pixel();
    const Ext x = m_view.X(m_shownView.Left());
    const Ext y = m_view.Y(m_shownView.Top());
    if (std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 1e6L && std::fabs(y) < 1e6L && std::isfinite(scale)) {
        placeholder = QRectF(static_cast<double>(x), static_cast<double>(y),
                             static_cast<double>(scale * m_shownView.Columns()), static_cast<double>(scale * m_shownView.Rows()));
    }
    m_escape.SetPalette(m_palette, m_source.Nmax);  // the logarithmic palettes follow nmax
    m_escape.Restart(m_view.Columns(), m_view.Rows(), m_escape.Image(), placeholder);
    m_shownView = m_view;
    m_rendered = true;
    m_done = false;
    m_notice.clear();

    TPictureRequest request;
    request.Formula = m_source.Formula;
    request.Plane = m_plane;
    if (m_plane == TPlane::C) {
        request.StartRe = m_source.Re;
        request.StartIm = m_source.Im;
    } else {
        request.CRe = m_source.Re;
        request.CIm = m_source.Im;
    }
    request.Grid = m_grid;
    request.Nmax = m_source.Nmax;
    try {
        m_glue->Start(request);
    } catch (const std::exception& error) {
        // A field that is no number (yet): a calm picture that says so.
        m_glue->Stop();
        m_escape.Restart(m_view.Columns(), m_view.Rows(), QImage(), QRectF());
        m_notice = QStringLiteral("Kein Bild: ") + QString::fromUtf8(error.what());
        m_done = true;
    }
    update();
}

void TPlanePanel::EnsureLayer()
{
    if (m_plane != TPlane::Z || !m_members) return;
    if (m_layerValid && m_layerCount == m_members->size() && m_layerGeneration == m_generation && m_layerView == m_view) {
        return;
    }
    m_layer.Draw(*m_members, m_view);
    m_layerCount = m_members->size();
    m_layerGeneration = m_generation;
    m_layerView = m_view;
    m_layerValid = true;
}

std::int64_t TPlanePanel::MemberAt(QPoint pixel)
{
    if (m_plane != TPlane::Z || !m_members || m_members->empty()) return -1;
    EnsureLayer();
    return m_layer.MemberAt(pixel.x(), pixel.y());
}

void TPlanePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& picture = m_escape.Image();
    painter.fillRect(rect(), QColor(0x6E, 0x6E, 0x6E));
    if (!picture.isNull()) painter.drawImage(0, 0, picture);
    PaintAxes(painter, m_view);
    if (m_plane == TPlane::Z) {
        PaintCircle(painter, m_view, 2);
        if (m_members && !m_members->empty()) {
            const std::vector<TPoint>& members = *m_members;
            const std::size_t first = members.size() > JoinedMembers ? members.size() - JoinedMembers : 0;
            PaintPath(painter, m_view, members, first);  // under the dots
            EnsureLayer();
            painter.drawImage(0, 0, m_layer.Image());
            PaintRing(painter, m_view, members.back(), LatestRingColour, kLatestRing);
            const bool selected = m_selected >= 0 && static_cast<std::size_t>(m_selected) < members.size();
            if (selected) PaintRing(painter, m_view, members[static_cast<std::size_t>(m_selected)], SelectedRingColour, kSelectedRing);
            PaintArrows(painter, m_view, members, first, selected ? m_selected : -1);
        }
    } else if (m_cross) {
        PaintCross(painter, m_view, *m_cross);
    }
    if (!m_notice.isEmpty()) PaintNotice(painter, rect(), m_notice);
}

void TPlanePanel::resizeEvent(QResizeEvent*)
{
    if (m_overview || !TryView(m_view.Resized(width(), height()))) {
        m_overview = true;
        TryView(OverviewFor(width(), height()));
    }
    ScheduleRender();
}

void TPlanePanel::showEvent(QShowEvent*)
{
    if (!m_rendered) m_renderTimer.start();
}

void TPlanePanel::hideEvent(QHideEvent*)
{
    // Nobody looks: the work stops, and starts again when the panel shows.
    if (m_glue->Running()) {
        m_glue->Stop();
        m_rendered = false;
    }
}

void TPlanePanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_pressed = true;
    m_dragging = false;
    m_pressAt = event->position().toPoint();
    m_pressView = m_view;
}

void TPlanePanel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_pressed && (event->buttons() & Qt::LeftButton)) {
        const QPoint moved = at - m_pressAt;
        if (!m_dragging && moved.manhattanLength() > kDragThreshold) {
            m_dragging = true;
            setCursor(Qt::ClosedHandCursor);
        }
        if (m_dragging && TryView(m_pressView.Panned(moved.x(), moved.y()))) {
            m_overview = false;
            ScheduleRender();
        }
    }
    Hover(at);
}

void TPlanePanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        setCursor(Qt::CrossCursor);
        return;
    }
    // Held back for the double-click time: the first click of a double click writes nothing.
    m_clickAt = event->position().toPoint();
    m_clickTimer.start(QApplication::doubleClickInterval());
}

void TPlanePanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_clickTimer.stop();
    m_pressed = false;
    ResetView();
}

void TPlanePanel::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    const QPointF at = event->position();
    if (TryView(m_view.Zoomed(std::pow(1.25, delta / 120.0), at.x(), at.y()))) {
        m_overview = false;
        ScheduleRender();
    } else if (OnHover) {
        OnHover(QStringLiteral("Weiter geht es nicht: benachbarte Bildpunkte bek\u00E4men dieselbe Zahl."));
    }
    event->accept();
}

void TPlanePanel::leaveEvent(QEvent*)
{
    if (OnHover) OnHover(QString());
}

void TPlanePanel::Click(QPoint pixel)
{
    if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= m_view.Columns() || pixel.y() >= m_view.Rows()) return;
    const std::int64_t member = MemberAt(pixel);
    if (member >= 0) {
        if (OnMemberClicked) OnMemberClicked(member);
        return;
    }
    if (OnPixelClicked) OnPixelClicked(m_grid.Columns[static_cast<std::size_t>(pixel.x())], m_grid.Rows[static_cast<std::size_t>(pixel.y())]);
}

void TPlanePanel::Hover(QPoint pixel)
{
    if (!OnHover) return;
    if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= m_view.Columns() || pixel.y() >= m_view.Rows()) return;
    QString text = PointText(m_plane == TPlane::C ? QStringLiteral("c") : QStringLiteral("z"),
                             m_grid.Columns[static_cast<std::size_t>(pixel.x())],
                             m_grid.Rows[static_cast<std::size_t>(pixel.y())]);
    const TOutcome* outcome = m_shownView == m_view ? m_escape.ExactAt(pixel.x(), pixel.y()) : nullptr;
    if (outcome && m_notice.isEmpty()) text += QStringLiteral("   \u00B7   ") + OutcomeText(*outcome, m_source.Nmax);
    const std::int64_t member = MemberAt(pixel);
    if (member >= 0) text += QStringLiteral("   \u00B7   Punkt z%1 der Folge").arg(member);
    OnHover(text);
}

}  // namespace orbitula
