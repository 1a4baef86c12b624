// pictures/PlanePanel.h: one panel of the picture window: the escape picture
// of a plane, rendered in the background, with its overlay; the mouse zooms
// (wheel), pans (drag), returns to the overview (double click) and clicks a
// pixel or an orbit dot; with the focus, the arrow keys pan, + and - zoom
// and Home returns to the overview.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QPoint>
#include <QWidget>

#include "escape/EscapeTime.h"
#include "pictures/EscapeImage.h"
#include "pictures/PanelOrbitCache.h"
#include "session/PictureState.h"
#include "view/OverviewFrame.h"
#include "view/PlaneView.h"

namespace orbitula {

/// What a panel draws: formula, the fixed texts (start for plane c, c for plane z), nmax.
struct TPanelSource {
    std::u16string Formula;
    std::u16string Re;
    std::u16string Im;
    int Nmax = 1000;
    bool operator==(const TPanelSource&) const = default;
};

class TPanelGestures;
class TPanelRender;

class TPlanePanel : public QWidget {
    Q_OBJECT

public:
    /// Small enough for two panels beside a main window on a 1366 x 768 screen.
    static constexpr int MinimumSide = 180;

    TPlanePanel(TPlane plane, QWidget* parent);
    QSize sizeHint() const override { return {400, 400}; }

    void SetSource(const TPanelSource& source);
    /// Plane z: the members to draw; `generation` changes whenever they were replaced.
    void SetOrbit(const TPoints* members, std::uint64_t generation);
    void SetSelected(std::int64_t member);
    /// Plane z: draws only the first `count` members (a replay); SIZE_MAX: all.
    void SetShownMembers(std::size_t count);
    /// Plane z: the start the members were computed from, where the lists do not hold it.
    void SetUnlistedStart(std::optional<TPoint> start);
    /// The step from the start that the lists' z0 is; the status names members as the lists do.
    void SetStepOfFirst(int step);
    /// A remark over the picture (why it looks as it does); empty: none.
    void SetRemark(const QString& remark);
    /// Plane c: where the cross stands (none when c is no number).
    void SetCross(std::optional<TPoint> c);
    void SetColouring(TColouring colouring);
    void SetPalette(TPalette palette);
    /// Colours by the step plus a fraction from the last modulus.
    void SetSmooth(bool smooth);
    void ResetView();
    /// The part of the plane a session kept, for the panel's size: its centre,
    /// and its pixel exactly where known (else its width spread over the
    /// panel). One that cannot be shown leaves the overview.
    void TakeView(const TPlaneState& state);
    /// What TakeView takes back.
    TPlaneState ViewState() const;

    TPlane Plane() const { return m_plane; }
    const TPlaneView& View() const { return m_view; }
    const TPixelGrid& Grid() const { return m_grid; }
    const TPanelSource& Source() const { return m_source; }
    std::int64_t Selected() const { return m_selected; }
    std::size_t ShownMembers() const { return m_orbit.Shown(); }
    QString Remark() const { return m_remark; }
    /// The picture is complete (or could not be made: then Notice says why).
    bool Done() const;
    QString Notice() const;
    const TEscapeImage& Escape() const;
    /// The member whose dot is topmost at a pixel, or -1.
    std::int64_t MemberAt(QPoint pixel);

signals:
    /// A click on a pixel (not on a dot): its column and row texts.
    void PixelClicked(const std::u16string& re, const std::u16string& im);
    /// A click on an orbit dot: the member's number.
    void MemberClicked(std::int64_t member);
    /// The mouse moved over the panel (a status text) or left it (empty).
    void Hovered(const QString& status);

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
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    /// Takes the view when its pixels can be written as texts; false leaves all as it was.
    bool TryView(const TPlaneView& view);
    TPlaneView OverviewFor(int columns, int rows) const;
    /// Takes a view the user asked for (drag, wheel); false when it cannot be had.
    bool Navigate(const TPlaneView& view);
    void Render();
    void Click(QPoint pixel);
    void Hover(QPoint pixel);
    /// The status again where the mouse is, after the view or the picture changed under it.
    void RefreshHover();
    bool InPicture(QPoint pixel) const;

    TPlane m_plane;
    TPanelSource m_source;
    TPlaneView m_view;
    TPixelGrid m_grid;
    bool m_overview = true;

    TPanelRender* m_render;
    TPanelGestures* m_gestures;
    TPanelOrbitCache m_orbit;
    std::int64_t m_selected = -1;
    std::optional<TPoint> m_cross;
    std::optional<TPoint> m_unlistedStart;
    int m_stepOfFirst = 0;
    QString m_remark;
    std::optional<QPoint> m_mouse;  // over the panel
    std::optional<TOverviewRect> m_overviewRect;  // the overview's frame, once looked for
};

}  // namespace orbitula
