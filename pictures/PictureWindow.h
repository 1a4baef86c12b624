// pictures/PictureWindow.h: the picture window "Orbitula  - Bilder": the
// z-plane with the orbit of the lists over the filled Julia set for the
// current c, and the c-plane for the list's start value with the current c
// marked. It follows the workbench (the host calls Follow after every change)
// and writes fields only through the host, exactly as the user's typing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QImage>
#include <QWidget>

#include "session/PictureState.h"
#include "workbench/Workbench.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace orbitula {

class TExportDialog;
class TLegend;
class TOrbitReplay;
class TPlanePanel;
class TSequenceView;

enum class TPanelChoice { Z, C, Both };

class TPictureWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int DefaultNmax = 1000;

    /// Owned by `owner` (a window of its own, closed with it).
    TPictureWindow(const TWorkbench& workbench, QWidget* owner);

    /// Shows the window (or brings it to the front). The first time it opens
    /// beside its owner, or else where it covers nothing of `keepVisible`
    /// (screen coordinates; the owner's lists and banner), smaller if need be;
    /// with a `size` (a session's), at that size: beside where it fits, else
    /// as near to that as the screen allows.
    void Open(const QRect& keepVisible = QRect(), QSize size = QSize());
    /// Brings both pictures in line with the workbench; cheap when nothing changed.
    void Follow();
    /// Rings the dot of member n (-1: none).
    void RingMember(std::int64_t member);

    /// The panel's picture as shown (both: side by side).
    QImage PanelImage(TPanelChoice choice) const;
    /// Asks for a file name, then saves.
    void ChooseAndSave(TPanelChoice choice);
    /// Saves as PNG; a failure is reported in a message box and changes nothing.
    bool SaveTo(TPanelChoice choice, const QString& path);

    /// The window's part of a session: open or not, its size, nmax, the
    /// colours and each plane's view.
    TPictureState SessionState() const;
    /// Takes over a session's part: the controls, then (opened at its size,
    /// or closed) the views.
    void RestoreSession(const TPictureState& state, const QRect& keepVisible = QRect());
    /// The workbench's and this window's session as a session file's text.
    std::string SessionText() const;

    TPlanePanel& ZPlane() const { return *m_z; }
    TPlanePanel& CPlane() const { return *m_c; }
    TSequenceView& SequenceView() const { return *m_sequence; }
    TOrbitReplay& Replay() const { return *m_replay; }

signals:
    /// A click asks for texts in fields, typed as the user would, the lists reacting once.
    void FieldsTyped(const orbitula::TFieldEdits& edits);
    /// A dot of the orbit was clicked, or the replay stepped to that member:
    /// its entry is to be selected.
    void MemberClicked(std::int64_t member);
    /// The replay ("Schritt") stands at member n now, in the lists' numbering.
    void ReplayStepped(std::int64_t member);
    /// A session file, or a picture that may carry one, was dropped on the window.
    void SessionDropped(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void PlaceBesideOwner(const QRect& keepVisible, QSize size);
    void ArrangeControls(bool narrow);
    void PixelClickedInC(const std::u16string& re, const std::u16string& im);
    void PixelClickedInZ(const std::u16string& re, const std::u16string& im);
    void ReplayMovedTo(std::int64_t member);
    /// The c-plane's start and the lists' numbering, said where they surprise.
    void ShowStart();
    void ShowStatus(const QString& text);
    void ShowSequence(bool shown);
    /// The palette, smooth colouring and nmax into both panels and legends.
    void ApplyColours();
    TPanelChoice PanelUnderMouse() const;

    const TWorkbench& m_workbench;
    TPlanePanel* m_z = nullptr;
    TPlanePanel* m_c = nullptr;
    QSpinBox* m_nmax = nullptr;
    QCheckBox* m_periods = nullptr;
    QCheckBox* m_blackWhite = nullptr;
    QComboBox* m_palette = nullptr;
    QCheckBox* m_smooth = nullptr;
    QCheckBox* m_showLegend = nullptr;
    TLegend* m_zLegend = nullptr;  // under each plane
    TLegend* m_cLegend = nullptr;
    QPushButton* m_resetView = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_export = nullptr;
    TExportDialog* m_exportDialog = nullptr;  // made when first asked for
    QLabel* m_status = nullptr;
    QLabel* m_cycleStatus = nullptr;
    QCheckBox* m_showSequence = nullptr;
    TSequenceView* m_sequence = nullptr;
    TOrbitReplay* m_replay = nullptr;
    QLabel* m_cStart = nullptr;
    QPushButton* m_zeroStart = nullptr;
    QLabel* m_numbering = nullptr;
    QBoxLayout* m_upperControls = nullptr;
    QBoxLayout* m_middleControls = nullptr;
    QBoxLayout* m_lowerControls = nullptr;
    bool m_twoRows = false;
    int m_oneRowWidth = 0;  // the narrowest the window is with the controls in one row
    std::uint64_t m_followedGeneration = 0;
    bool m_placed = false;
};

}  // namespace orbitula
