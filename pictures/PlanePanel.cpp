/*
 * Holds one plane's view and pixel grid, sends picture requests to a background renderer, and
 * paints the result with the orbit overlay. A new view goes through TryView, which swaps view and
 * grid only when the grid can be built. Navigate adds to that: it leaves the overview and
 * schedules a render. The renderer's Due signal runs Render, and its Finished signal refreshes the
 * hover status; the gestures object reports clicks back through Click. Mouse, wheel and keys
 * propose views, and a refused view reports the zoom-limit status instead.
 */
#include "pictures/PlanePanel.h"

#include <algorithm>
#include <exception>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "pictures/PanelGestures.h"
#include "pictures/PanelPainting.h"
#include "pictures/PanelRender.h"
#include "pictures/PanelStatus.h"

namespace orbitula {

namespace {

// Minus zooms by its inverse, 0.8.
constexpr double kKeyZoom = 1.25;  // one notch of the wheel
// On a panel 400 pixels wide, one arrow press moves by 0.125 × 400 = 50 pixels.
constexpr double kKeyPan = 0.125;  // of the panel's width or height

}  // namespace

TPlanePanel::TPlanePanel(TPlane plane, QWidget* parent)
    : QWidget(parent), m_plane(plane), m_render(new TPanelRender(this)), m_gestures(new TPanelGestures(this))
{
    setMinimumSize(MinimumSide, MinimumSide);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(true);
    // Qt does not clear the background first, so paintEvent must cover the whole rect itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Takes focus from tab, click and wheel, so the keys work right after scrolling.
    setFocusPolicy(Qt::WheelFocus);

    // The renderer decides when a picture is due; Render then builds the request from the current
    // source, view and grid.
    connect(m_render, &TPanelRender::Due, this, [this] { Render(); });
    // A finished picture changes what the status can say under a still mouse, so the hover text is
    // redone.
    connect(m_render, &TPanelRender::Finished, this, [this] { RefreshHover(); });
    connect(m_gestures, &TPanelGestures::Clicked, this, [this](QPoint pixel) { Click(pixel); });

    // A provisional view at the minimum size, so m_view and m_grid are valid before resizeEvent
    // fits them to the real size; nothing is scheduled here.
    TryView(OverviewFor(MinimumSide, MinimumSide));
}

bool TPlanePanel::Done() const { return m_render->Done(); }
QString TPlanePanel::Notice() const { return m_render->Notice(); }
const TEscapeImage& TPlanePanel::Escape() const { return m_render->Escape(); }

TPlaneView TPlanePanel::OverviewFor(int columns, int rows) const
{
    // Plane c uses the frame found for the current set, or the classic frame until one is found;
    // plane z always uses OverviewZ.
    const TOverviewRect& r = m_plane == TPlane::C ? m_overviewRect.value_or(ClassicOverviewC) : OverviewZ;
    return TPlaneView::Overview(r.Left, r.Right, r.Bottom, r.Top, columns, rows);
}

bool TPlanePanel::TryView(const TPlaneView& view)
{
    try {
        // The grid is built into a local first, so a throw leaves m_grid and m_view as they were.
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
    // After navigation, resizes keep the centre and pixel instead of refitting the overview.
    m_overview = false;
    m_render->Schedule();
    return true;
}

void TPlanePanel::SetSource(const TPanelSource& source)
{
    // An equal source neither recomputes the frame nor schedules a render.
    if (source == m_source) return;
    // The c-plane's overview frames the set of the formula and start in use.
    const bool newSet = m_plane == TPlane::C
                        && (source.Formula != m_source.Formula || source.Re != m_source.Re || source.Im != m_source.Im);
    m_source = source;
    if (newSet) {
        // The old frame no longer fits; it is recomputed now only while the overview shows,
        // otherwise later by ResetView or by a resize that falls back to the overview.
        m_overviewRect.reset();
        if (m_overview) {
            m_overviewRect = CPlaneOverview(m_source.Formula, m_source.Re, m_source.Im);
            TryView(OverviewFor(width(), height()));
        }
    }
    m_render->Schedule();
}

void TPlanePanel::SetOrbit(const TPoints* members, std::uint64_t generation)
{
    // Repaints only when the cache reports that members or generation changed.
    if (m_orbit.SetOrbit(members, generation)) update();
}

void TPlanePanel::SetSelected(std::int64_t member)
{
    if (member == m_selected) return;
    m_selected = member;
    update();
}

void TPlanePanel::SetShownMembers(std::size_t count)
{
    if (m_orbit.SetShown(count)) update();
}

void TPlanePanel::SetUnlistedStart(std::optional<TPoint> start)
{
    if (start == m_unlistedStart) return;
    m_unlistedStart = start;
    update();
}

void TPlanePanel::SetStepOfFirst(int step)
{
    if (step == m_stepOfFirst) return;
    m_stepOfFirst = step;
    // The step only changes the names in the status text, so the hover text is redone instead of
    // repainting.
    RefreshHover();
}

void TPlanePanel::SetRemark(const QString& remark)
{
    if (remark == m_remark) return;
    m_remark = remark;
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
    // The palette is set up for the current source's nmax.
    m_render->SetPalette(palette, m_source.Nmax);
    update();
}

void TPlanePanel::SetSmooth(bool smooth)
{
    m_render->SetSmooth(smooth);
    update();
}

void TPlanePanel::ResetView()
{
    m_overview = true;
    // The frame is looked for lazily, at most once per set, and kept in m_overviewRect.
    if (m_plane == TPlane::C && !m_overviewRect) m_overviewRect = CPlaneOverview(m_source.Formula, m_source.Re, m_source.Im);
    TryView(OverviewFor(width(), height()));
    m_render->Schedule();
}

void TPlanePanel::TakeView(const TPlaneState& state)
{
    // Without a positive pixel the kept width is spread over the columns, e.g. width 4 on 400
    // columns gives pixel 0.01; max guards a zero width.
    const Ext pixel = state.Pixel > 0 ? state.Pixel : state.Width / std::max(1, width());
    // An overview state, or a view whose grid cannot be built, falls back to the overview.
    if (state.Overview || !Navigate(TPlaneView(state.Center, pixel, width(), height()))) ResetView();
}

TPlaneState TPlanePanel::ViewState() const
{
    TPlaneState state;
    state.Overview = m_overview;
    // In the overview only the flag is stored; centre and pixel stay default, since the overview
    // is refitted anyway.
    if (m_overview) return state;
    state.Center = m_view.Centre();
    state.Pixel = m_view.Pixel();
    state.Columns = m_view.Columns();
    // The width lets TakeView rescale when the pixel is missing.
    state.Width = state.Pixel * state.Columns;
    return state;
}

void TPlanePanel::Render()
{
    // A hidden panel makes no request.
    if (!isVisible()) return;
    TPictureRequest request;
    request.Formula = m_source.Formula;
    request.Plane = m_plane;
    // The source's fixed texts are the start on plane c and c on plane z.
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
    // Only plane z has orbit dots, so plane c never reports a member.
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
    // The orbit layers are set only for plane z with members; otherwise the scene keeps its
    // defaults.
    if (m_plane == TPlane::Z && !m_orbit.Empty()) {
        scene.Members = m_orbit.Members();
        scene.Shown = m_orbit.Shown();
        scene.Dots = &m_orbit.Layer(m_view).Image();
        scene.UnlistedStart = m_unlistedStart;
    }
    scene.Selected = m_selected;
    if (m_plane == TPlane::C) scene.Cross = m_cross;
    scene.Notice = m_render->Notice();
    scene.Remark = m_remark;
    scene.Focused = hasFocus();
    // Follows the colouring of the image being shown, not the one last requested.
    scene.BlackWhite = m_render->Escape().Colouring() == TColouring::BlackWhite;
    QPainter painter(this);
    PaintPanel(painter, scene);
}

void TPlanePanel::resizeEvent(QResizeEvent*)
{
    // In the overview, or when the resized view cannot be built, the overview is refitted to the
    // new size.
    if (m_overview || !TryView(m_view.Resized(width(), height()))) {
        m_overview = true;
        if (m_plane == TPlane::C && !m_overviewRect) {
            m_overviewRect = CPlaneOverview(m_source.Formula, m_source.Re, m_source.Im);
        }
        TryView(OverviewFor(width(), height()));
    }
    // Every resize asks for a new picture.
    m_render->Schedule();
}

void TPlanePanel::showEvent(QShowEvent*) { m_render->Shown(); }

void TPlanePanel::hideEvent(QHideEvent*) { m_render->Hidden(); }

void TPlanePanel::mousePressEvent(QMouseEvent* event) { m_gestures->Press(*event, m_view); }

void TPlanePanel::mouseMoveEvent(QMouseEvent* event)
{
    // A drag gives a panned view; the status follows the mouse whether or not the pan was taken.
    if (const std::optional<TPlaneView> panned = m_gestures->Move(*event)) Navigate(*panned);
    m_mouse = event->position().toPoint();
    Hover(*m_mouse);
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
    m_mouse = at.toPoint();
    // Zooms about the cursor; a refused view keeps the old one and shows the zoom-limit status.
    if (Navigate(m_view.Zoomed(*factor, at.x(), at.y()))) {
        RefreshHover();
    } else {
        emit Hovered(ZoomLimitStatus());
    }
    event->accept();
}

void TPlanePanel::leaveEvent(QEvent*)
{
    m_mouse.reset();
    emit Hovered(QString());
}

void TPlanePanel::keyPressEvent(QKeyEvent* event)
{
    const double dx = kKeyPan * width();
    const double dy = kKeyPan * height();
    std::optional<TPlaneView> wanted;
    switch (event->key()) {
    case Qt::Key_Left: wanted = m_view.Panned(dx, 0); break;
    // Left and Up pass positive offsets, Right and Down negative ones.
    case Qt::Key_Right: wanted = m_view.Panned(-dx, 0); break;
    case Qt::Key_Up: wanted = m_view.Panned(0, dy); break;
    case Qt::Key_Down: wanted = m_view.Panned(0, -dy); break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: wanted = m_view.Zoomed(kKeyZoom, width() / 2.0, height() / 2.0); break;
    case Qt::Key_Minus: wanted = m_view.Zoomed(1 / kKeyZoom, width() / 2.0, height() / 2.0); break;
    case Qt::Key_Home:
        // ResetView schedules its own render, so Navigate is not used here.
        ResetView();
        RefreshHover();
        event->accept();
        return;
    // Unused keys go to the base class so they can reach the parent.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
    if (Navigate(*wanted)) {
        RefreshHover();
    } else {
        emit Hovered(ZoomLimitStatus());
    }
}

void TPlanePanel::focusInEvent(QFocusEvent* event)
{
    // Repaints because the scene draws whether the panel has focus.
    QWidget::focusInEvent(event);
    update();
}

void TPlanePanel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TPlanePanel::RefreshHover()
{
    // Only while the last known mouse position lies inside the panel.
    if (m_mouse && rect().contains(*m_mouse)) Hover(*m_mouse);
}

bool TPlanePanel::InPicture(QPoint pixel) const
{
    // Tests against the view's columns and rows, which bound the indices into the grid.
    return pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < m_view.Columns() && pixel.y() < m_view.Rows();
}

void TPlanePanel::Click(QPoint pixel)
{
    if (!InPicture(pixel)) return;
    const std::int64_t member = MemberAt(pixel);
    // A dot takes the click before the pixel under it.
    if (member >= 0) {
        emit MemberClicked(member);
        return;
    }
    // The clicked column's and row's texts from the grid, not recomputed numbers.
    emit PixelClicked(m_grid.Columns[static_cast<std::size_t>(pixel.x())], m_grid.Rows[static_cast<std::size_t>(pixel.y())]);
}

void TPlanePanel::Hover(QPoint pixel)
{
    if (!InPicture(pixel)) return;
    // The exact outcome is asked for only while there is no notice; FirstAboveAt is asked only
    // with an outcome, otherwise it is -1.
    const TOutcome* outcome = m_render->Notice().isEmpty() ? m_render->ExactAt(pixel, m_view) : nullptr;
    emit Hovered(HoverStatus(m_plane, m_grid.Columns[static_cast<std::size_t>(pixel.x())],
                             m_grid.Rows[static_cast<std::size_t>(pixel.y())], outcome, m_source.Nmax,
                             MemberAt(pixel), m_stepOfFirst, m_render->PeriodAt(pixel, m_view),
                             outcome ? m_render->FirstAboveAt(pixel, m_view) : -1));
}

}  // namespace orbitula
