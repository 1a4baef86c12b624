// pictures/ExportDialog.h: "Bild exportieren...": one plane's view, or both
// side by side, as a PNG of any size (up to 16384 a side per plane and 100
// million pixels), computed in the background strip by strip, with its
// progress, the time left and "Abbrechen", the legend under it on request.
// The view's centre and real width stay; the height follows the chosen size
// with square pixels, and the size keeps the view's aspect unless the user
// lets go of it. The colours start as the window shows them.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QDialog>

#include "escape/EscapeTime.h"
#include "escape/Palettes.h"
#include "escape/Period.h"
#include "pictures/PlanePanel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace orbitula {

namespace cli {
struct TExportProgress;
}

class TExportTimeLeft;

/// What a panel shows: its source, its view and its colours.
struct TExportSource {
    TPanelSource Source;
    TPlaneView View;
    TColourScheme Colours;  // the palette, or black/white, or the periods
};

class TExportDialog : public QDialog {
public:
    /// sourceOf gives the current view of a plane when the export starts.
    TExportDialog(std::function<TExportSource(TPlane)> sourceOf, QWidget* parent);
    ~TExportDialog() override;

    /// Starts an export to path (no file dialog): for tests and the button.
    bool StartTo(const QString& path);
    bool Running() const { return m_worker.joinable(); }
    void Cancel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Start();
    void Poll();
    void Finish();
    void UpdatePixels();
    /// The other side of the size after one changed, where the aspect is kept.
    void FollowAspect(bool widthChanged);
    void TakeWindowColours();
    void ShowFailure(const QString& text);
    /// The planes the choice exports, left to right.
    std::vector<TPlane> ChosenPlanes() const;

    std::function<TExportSource(TPlane)> m_sourceOf;
    QComboBox* m_plane = nullptr;
    QSpinBox* m_columns = nullptr;
    QSpinBox* m_rows = nullptr;
    QCheckBox* m_keepAspect = nullptr;
    double m_aspect = 0;  // the view's rows per column; 0: not known yet
    bool m_following = false;
    QSpinBox* m_nmax = nullptr;
    QComboBox* m_palette = nullptr;
    QCheckBox* m_smooth = nullptr;
    QCheckBox* m_legend = nullptr;
    QLabel* m_pixels = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_left = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_poll = nullptr;

    std::vector<std::unique_ptr<TEscapeIteration>> m_iterations;
    std::vector<std::unique_ptr<TPeriodIteration>> m_periodIterations;
    std::unique_ptr<TExportTimeLeft> m_timeLeft;
    std::vector<double> m_costs;  // with m_began the worker's, until m_sampled
    std::atomic<bool> m_sampled{false};
    std::unique_ptr<cli::TExportProgress> m_job;
    std::thread m_worker;
    std::atomic<bool> m_workerDone{false};
    bool m_written = false;
    std::optional<std::string> m_failure;
    QString m_path;
    int m_totalRows = 0;
    std::chrono::steady_clock::time_point m_began;
};

}  // namespace orbitula
