// pictures/PlanePanel.h: one panel of the picture window: the escape picture
// of a plane, rendered in the background, with its overlay; the mouse zooms
// (wheel), pans (drag), returns to the overview (double click) and clicks a
// pixel or an orbit dot.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include "escape/EscapeTime.h"
#include "pictures/EscapeImage.h"
#include "pictures/OrbitLayer.h"
#include "pictures/PlaneView.h"
#include "pictures/RenderGlue.h"

namespace orbitula {

/// What a panel draws: formula, the fixed texts (start for plane c, c for plane z), nmax.
struct TPanelSource {
    std::u16string Formula;
    std::u16string Re;
    std::u16string Im;
    int Nmax = 1000;
    bool operator==(const TPanelSource&) const = default;
};

class TPlanePanel : public QWidget {
public:
    static constexpr int MinimumSide = 360;

    TPlanePanel(TPlane plane, QWidget* parent);
    QSize sizeHint() const override { return {400, 400}; }

    /// A click on a pixel (not on a dot): its column and row texts.
    std::function<void(const std::u16string& re, const std::u16string& im)> OnPixelClicked;
    /// A click on an orbit dot: the member's number.
    std::function<void(std::int64_t member)> OnMemberClicked;
    /// The mouse moved over the panel (a status text) or left it (empty).
    std::function<void(const QString& status)> OnHover;

    void SetSource(const TPanelSource& source);
    /// Plane z: the members to draw; `generation` changes whenever they were replaced.
    void SetOrbit(const std::vector<TPoint>* members, std::uint64_t generation);
    void SetSelected(std::int64_t member);
    /// Plane c: where the cross stands (none when c is no number).
    void SetCross(std::optional<TPoint> c);
    void SetColouring(TColouring colouring);
    void SetPalette(TPalette palette);
    void ResetView();

    TPlane Plane() const { return m_plane; }
    const TPlaneView& View() const { return m_view; }
    const TPixelGrid& Grid() const { return m_grid; }
    const TPanelSource& Source() const { return m_source; }
    std::int64_t Selected() const { return m_selected; }
    /// The picture is complete (or could not be made: then Notice says why).
    bool Done() const { return m_done; }
    QString Notice() const { return m_notice; }
    const TEscapeImage& Escape() const { return m_escape; }
    /// The member whose dot is topmost at a pixel, or -1.
    std::int64_t MemberAt(QPoint pixel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    /// Takes the view when its pixels can be written as texts; false leaves all as it was.
    bool TryView(const TPlaneView& view);
    TPlaneView OverviewFor(int columns, int rows) const;
    void ScheduleRender();
    void Render();
    void Click(QPoint pixel);
    void Hover(QPoint pixel);
    void EnsureLayer();

    TPlane m_plane;
    TPanelSource m_source;
    TPalette m_palette = TPalette::Classic;
    TPlaneView m_view;
    TPixelGrid m_grid;
    bool m_overview = true;

    TRenderGlue* m_glue;
    TEscapeImage m_escape;
    TPlaneView m_shownView;  // the view the escape picture belongs to
    bool m_rendered = false;
    bool m_done = false;
    QString m_notice;
    QTimer m_renderTimer;
    QTimer m_repaintTimer;  // tiles are shown a few times a second, not one paint each
    QRect m_arrived;

    const std::vector<TPoint>* m_members = nullptr;
    std::uint64_t m_generation = 0;
    std::size_t m_layerCount = 0;
    std::uint64_t m_layerGeneration = 0;
    TPlaneView m_layerView;
    bool m_layerValid = false;
    TOrbitLayer m_layer;
    std::int64_t m_selected = -1;
    std::optional<TPoint> m_cross;

    QPoint m_pressAt;
    TPlaneView m_pressView;
    bool m_pressed = false;
    bool m_dragging = false;
    QTimer m_clickTimer;  // a click waits whether it becomes a double click
    QPoint m_clickAt;
};

}  // namespace orbitula
