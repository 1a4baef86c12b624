#include "pictures/PlanePanel.h"

#include <algorithm>
#include <exception>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "pictures/PanelGestures.h"
#include "pictures/PanelPainting.h"
#include "pictures/PanelRender.h"
#include "pictures/PanelStatus.h"

namespace orbitula {

namespace {

struct TOverviewRect {
    Ext Left, Right, Bottom, Top;
};

// The c-plane's overview holds the Mandelbrot set of z^2+c; the z-plane's the circle |z| = 2.
constexpr TOverviewRect kOverviewC{-2.2L, 0.8L, -1.5L, 1.5L};
constexpr TOverviewRect kOverviewZ{-2.2L, 2.2L, -2.2L, 2.2L};

}  // namespace

TPlanePanel::TPlanePanel(TPlane plane, QWidget* parent)
    : QWidget(parent), m_plane(plane), m_render(new TPanelRender(this)), m_gestures(new TPanelGestures(this))
{
    setMinimumSize(MinimumSide, MinimumSide);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);

    connect(m_render, &TPanelRender::Due, this, [this] { Render(); });
    connect(m_gestures, &TPanelGestures::Clicked, this, [this](QPoint pixel) { Click(pixel); });

    TryView(OverviewFor(MinimumSide, MinimumSide));
}

bool TPlanePanel::Done() const { return m_render->Done(); }
QString TPlanePanel::Notice() const { return m_render->Notice(); }
const TEscapeImage& TPlanePanel::Escape() const { return m_render->Escape(); }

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

bool TPlanePanel::Navigate(const TPlaneView& view)
{
    if (!TryView(view)) return false;
    m_overview = false;
    m_render->Schedule();
    return true;
}

void TPlanePanel::SetSource(const TPanelSource& source)
{
    if (source == m_source) return;
    m_source = source;
    m_render->Schedule();
}

void TPlanePanel::SetOrbit(const TPoints* members, std::uint64_t generation)
{
    if (m_orbit.SetOrbit(members, generation)) update();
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
    m_render->SetColouring(colouring);
    update();
}

void TPlanePanel::SetPalette(TPalette palette)
{
    m_render->SetPalette(palette, m_source.Nmax);
    update();
}

void TPlanePanel::ResetView()
{
    m_overview = true;
    TryView(OverviewFor(width(), height()));
    m_render->Schedule();
}

void TPlanePanel::TakeView(const TPlaneState& state)
{
    const Ext pixel = state.Pixel > 0 ? state.Pixel : state.Width / std::max(1, width());
    if (state.Overview || !Navigate(TPlaneView(state.Center, pixel, width(), height()))) ResetView();
}

TPlaneState TPlanePanel::ViewState() const
{
    TPlaneState state;
    state.Overview = m_overview;
    if (m_overview) return state;
    state.Center = m_view.Centre();
    state.Pixel = m_view.Pixel();
    state.Columns = m_view.Columns();
    state.Width = state.Pixel * state.Columns;
    return state;
}

void TPlanePanel::Render()
{
    if (!isVisible()) return;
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
    m_render->Render(m_view, request);
}

std::int64_t TPlanePanel::MemberAt(QPoint pixel)
{
    if (m_plane != TPlane::Z) return -1;
    return m_orbit.MemberAt(pixel, m_view);
}

void TPlanePanel::paintEvent(QPaintEvent*)
{
    TPanelScene scene;
    scene.Plane = m_plane;
    scene.Area = rect();
    scene.View = &m_view;
    scene.Picture = &m_render->Escape().Image();
    if (m_plane == TPlane::Z && !m_orbit.Empty()) {
        scene.Members = m_orbit.Members();
        scene.Dots = &m_orbit.Layer(m_view).Image();
    }
    scene.Selected = m_selected;
    if (m_plane == TPlane::C) scene.Cross = m_cross;
    scene.Notice = m_render->Notice();
    QPainter painter(this);
    PaintPanel(painter, scene);
}

void TPlanePanel::resizeEvent(QResizeEvent*)
{
    if (m_overview || !TryView(m_view.Resized(width(), height()))) {
        m_overview = true;
        TryView(OverviewFor(width(), height()));
    }
    m_render->Schedule();
}

void TPlanePanel::showEvent(QShowEvent*) { m_render->Shown(); }

void TPlanePanel::hideEvent(QHideEvent*) { m_render->Hidden(); }

void TPlanePanel::mousePressEvent(QMouseEvent* event) { m_gestures->Press(*event, m_view); }

void TPlanePanel::mouseMoveEvent(QMouseEvent* event)
{
    if (const std::optional<TPlaneView> panned = m_gestures->Move(*event)) Navigate(*panned);
    Hover(event->position().toPoint());
}

void TPlanePanel::mouseReleaseEvent(QMouseEvent* event) { m_gestures->Release(*event); }

void TPlanePanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_gestures->DoubleClick(*event)) ResetView();
}

void TPlanePanel::wheelEvent(QWheelEvent* event)
{
    const std::optional<double> factor = TPanelGestures::Zoom(*event);
    if (!factor) return;
    const QPointF at = event->position();
    if (!Navigate(m_view.Zoomed(*factor, at.x(), at.y()))) emit Hovered(ZoomLimitStatus());
    event->accept();
}

void TPlanePanel::leaveEvent(QEvent*) { emit Hovered(QString()); }

bool TPlanePanel::InPicture(QPoint pixel) const
{
    return pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < m_view.Columns() && pixel.y() < m_view.Rows();
}

void TPlanePanel::Click(QPoint pixel)
{
    if (!InPicture(pixel)) return;
    const std::int64_t member = MemberAt(pixel);
    if (member >= 0) {
        emit MemberClicked(member);
        return;
    }
    emit PixelClicked(m_grid.Columns[static_cast<std::size_t>(pixel.x())], m_grid.Rows[static_cast<std::size_t>(pixel.y())]);
}

void TPlanePanel::Hover(QPoint pixel)
{
    if (!InPicture(pixel)) return;
    const TOutcome* outcome = m_render->Notice().isEmpty() ? m_render->ExactAt(pixel, m_view) : nullptr;
    emit Hovered(HoverStatus(m_plane, m_grid.Columns[static_cast<std::size_t>(pixel.x())],
                             m_grid.Rows[static_cast<std::size_t>(pixel.y())], outcome, m_source.Nmax,
                             MemberAt(pixel)));
}

}  // namespace orbitula
