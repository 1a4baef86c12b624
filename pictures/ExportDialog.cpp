/*
 * Runs the export dialog. It gathers the size, nmax, colours and legend, and keeps width and
 * height tied to the view's aspect. It then builds an escape iteration, and for the periods
 * colouring a period iteration, for each chosen plane and hands them to a worker thread. The
 * worker first samples row costs and then writes the PNG through cli::ExportPng. Meanwhile a 200
 * ms timer on the GUI thread polls the shared progress, turns the finished rows into a progress
 * bar and a time left, and calls Finish once the worker reports done. Cancel, closing and the
 * destructor all set the job's cancel flag and join the thread.
 */
#include "pictures/ExportDialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "cli/OutputFile.h"
#include "cli/PngExport.h"
#include "escape/Palettes.h"
#include "escape/PixelGrid.h"
#include "escape/ViewText.h"
#include "pictures/ExportTimeLeft.h"
#include "qtkit/AppFrame.h"
#include "runtime/NumText.h"

namespace orbitula {

namespace {

// The cap on columns × rows × planes. UpdatePixels disables the start button above it, and StartTo
// refuses it.
constexpr long long kMaxPixels = 100'000'000;
// The palette entries before this index are read as indices into AllPalettes.
constexpr int kPeriodsChoice = 4;  // after the palettes, in AllPalettes' order
// Dots of the legend's digit font kept free at its ends: side by side, the
// left plane's nmax and the right plane's 1 stay apart.
constexpr int kLegendInset = 3;

QString Duration(double seconds)
{
    // The value is rounded to whole seconds before the units are chosen. For example, 125 s gives
    // "2 min 5 s", and 3725 s gives "1 h 2 min", with the seconds dropped.
    const long long s = static_cast<long long>(seconds + 0.5);
    if (s < 60) return QStringLiteral("%1 s").arg(s);
    if (s < 3600) return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60);
    return QStringLiteral("%1 h %2 min").arg(s / 3600).arg(s % 3600 / 60);
}

}  // namespace

TExportDialog::TExportDialog(std::function<TExportSource(TPlane)> sourceOf, QWidget* parent)
    : QDialog(parent), m_sourceOf(std::move(sourceOf))
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("Bild exportieren"));
    setModal(false);  // both windows stay usable while it renders

    m_plane = new QComboBox(this);
    m_plane->setObjectName(QStringLiteral("ExportPlane"));
    m_plane->addItem(QStringLiteral("c-Ebene"));
    m_plane->addItem(QStringLiteral("z-Ebene"));
    m_plane->addItem(QStringLiteral("beide nebeneinander (z links, c rechts)"));
    // Both size boxes take 1 to MaxGridSide, the limit for one side of a plane.
    auto side = [this](const char* name, int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(1, MaxGridSide);
        box->setValue(value);
        box->setGroupSeparatorShown(false);
        return box;
    };
    m_columns = side("ExportColumns", 3000);
    m_rows = side("ExportRows", 2000);
    m_nmax = new QSpinBox(this);
    m_nmax->setObjectName(QStringLiteral("ExportNmax"));
    m_nmax->setRange(1, 1000000);
    m_nmax->setValue(1000);
    m_nmax->setGroupSeparatorShown(false);
    m_palette = new QComboBox(this);
    m_palette->setObjectName(QStringLiteral("ExportPalette"));
    m_palette->addItem(QStringLiteral("Klassisch"));
    m_palette->addItem(QStringLiteral("Farbsehschw\u00E4che-sicher (Blau bis Gelb)"));
    m_palette->addItem(QStringLiteral("Graustufen (zum Drucken)"));
    m_palette->addItem(QStringLiteral("Schwarz/wei\u00DF"));
    m_palette->addItem(QStringLiteral("Perioden (innere Punkte nach der Periode ihres Zyklus)"));
    m_smooth = new QCheckBox(QStringLiteral("stufenlos"), this);
    m_smooth->setObjectName(QStringLiteral("ExportSmooth"));
    m_legend = new QCheckBox(QStringLiteral("Legende unter dem Bild"), this);
    m_legend->setObjectName(QStringLiteral("ExportLegend"));
    m_legend->setToolTip(QStringLiteral("Die Farben der Schritte 1 bis nmax mit ihren Zahlen, unter jeder Ebene "
                                        "(bei den Perioden deren Farben)"));
    m_keepAspect = new QCheckBox(QStringLiteral("Seitenverh\u00E4ltnis der Ansicht"), this);
    m_keepAspect->setObjectName(QStringLiteral("ExportKeepAspect"));
    m_keepAspect->setToolTip(QStringLiteral("Die H\u00F6he folgt der Breite und die Breite der H\u00F6he, wie die Ansicht im Fenster"));
    m_keepAspect->setChecked(true);
    m_pixels = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_left = new QLabel(this);
    m_left->setObjectName(QStringLiteral("ExportTimeLeft"));
    m_start = new QPushButton(QStringLiteral("Exportieren..."), this);
    m_start->setObjectName(QStringLiteral("ExportStart"));
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("ExportCancel"));
    m_cancel->setEnabled(false);

    auto* size = new QHBoxLayout;
    size->addWidget(m_columns);
    size->addWidget(new QLabel(QStringLiteral("\u00D7"), this));
    size->addWidget(m_rows);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Bild:"), m_plane);
    form->addRow(QStringLiteral("Gr\u00F6\u00DFe je Ebene (Bildpunkte):"), size);
    form->addRow(QString(), m_keepAspect);
    form->addRow(QString(), m_pixels);
    form->addRow(QStringLiteral("nmax:"), m_nmax);
    form->addRow(QStringLiteral("Farben:"), m_palette);
    form->addRow(QString(), m_smooth);
    form->addRow(QString(), m_legend);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Mitte und Breite der Ansicht bleiben, die H\u00F6he folgt der Gr\u00F6\u00DFe."),
                                 this));
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(m_left);
    layout->addLayout(buttons);

    // The timer is started by StartTo and stopped by Finish; between those it drives the progress
    // bar and the time left.
    m_poll = new QTimer(this);
    m_poll->setInterval(200);
    connect(m_poll, &QTimer::timeout, this, [this] { Poll(); });
    connect(m_start, &QPushButton::clicked, this, [this] { Start(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    // Changing one side recomputes the other while the aspect is kept. m_following stops that
    // second valueChanged from recomputing the first side again.
    connect(m_columns, &QSpinBox::valueChanged, this, [this] {
        FollowAspect(true);
        UpdatePixels();
    });
    connect(m_rows, &QSpinBox::valueChanged, this, [this] {
        FollowAspect(false);
        UpdatePixels();
    });
    connect(m_keepAspect, &QCheckBox::toggled, this, [this] {
        FollowAspect(true);
        UpdatePixels();
    });
    // Choosing another plane brings in its panel's aspect in rows per column, taken from the first
    // plane chosen (z for side by side). The width stays and the height follows.
    connect(m_plane, &QComboBox::currentIndexChanged, this, [this] {
        const TExportSource source = m_sourceOf(ChosenPlanes().front());
        if (source.View.Columns() > 0) m_aspect = static_cast<double>(source.View.Rows()) / source.View.Columns();
        FollowAspect(true);
        UpdatePixels();
    });
    // The smooth colouring has no fractions to show for the periods.
    connect(m_palette, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_smooth->setEnabled(index != kPeriodsChoice); });
    // This gives the starting count: 3000 × 2000 for the c-plane is 6,000,000 pixels.
    UpdatePixels();
}

TExportDialog::~TExportDialog()
{
    // A running worker reaches this object's members, so it is told to stop and joined before they
    // are destroyed.
    if (m_job) m_job->Cancel = true;
    if (m_worker.joinable()) m_worker.join();
}

void TExportDialog::FollowAspect(bool widthChanged)
{
    // Nothing happens while a side is already being adjusted, when the aspect is not kept, or
    // before an aspect is known.
    if (m_following || !m_keepAspect->isChecked() || m_aspect <= 0) return;
    m_following = true;
    if (widthChanged) {
        // For example, aspect 2000/3000 with width 4500 gives lround(3000) = 3000 rows, clamped
        // into 1 to MaxGridSide.
        m_rows->setValue(std::clamp(static_cast<int>(std::lround(m_columns->value() * m_aspect)), 1, MaxGridSide));
    } else {
        m_columns->setValue(std::clamp(static_cast<int>(std::lround(m_rows->value() / m_aspect)), 1, MaxGridSide));
    }
    m_following = false;
}

void TExportDialog::TakeWindowColours()
{
    const TColourScheme colours = m_sourceOf(ChosenPlanes().front()).Colours;
    if (colours.Periods) {
        m_palette->setCurrentIndex(kPeriodsChoice);
    } else {
        // The modulo keeps the index below the periods entry, even when the palette is not found
        // and the index is the end of AllPalettes.
        const auto* at = std::find(std::begin(AllPalettes), std::end(AllPalettes), colours.Palette);
        m_palette->setCurrentIndex(static_cast<int>(at - std::begin(AllPalettes)) % kPeriodsChoice);
    }
    m_smooth->setChecked(colours.Smooth);
}

std::vector<TPlane> TExportDialog::ChosenPlanes() const
{
    switch (m_plane->currentIndex()) {
    case 0: return {TPlane::C};
    case 1: return {TPlane::Z};
    default: return {TPlane::Z, TPlane::C};  // as the window shows them
    }
}

void TExportDialog::UpdatePixels()
{
    // Every chosen plane counts, so side by side doubles the total: 3000 × 2000 is 12,000,000
    // pixels for both planes.
    const long long pixels = static_cast<long long>(m_columns->value()) * m_rows->value() *
                             static_cast<long long>(ChosenPlanes().size());
    m_pixels->setText(pixels > kMaxPixels
                          ? QStringLiteral("%L1 Bildpunkte: h\u00F6chstens 100 Millionen").arg(pixels)
                          : QStringLiteral("%L1 Bildpunkte").arg(pixels));
    // Start stays disabled while a worker exists, as well as above the cap.
    m_start->setEnabled(!Running() && pixels <= kMaxPixels);
}

void TExportDialog::ShowFailure(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, ApplicationTitle(), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ExportError"));
    box.exec();
}

void TExportDialog::Start()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Bild exportieren"), QStringLiteral("bild.png"),
                                                QStringLiteral("PNG-Bilder (*.png)"));
    if (path.isEmpty()) return;
    // A name given without a suffix gets ".png" added.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
    StartTo(path);
}

bool TExportDialog::StartTo(const QString& path)
{
    // The state and the cap are checked again because StartTo is also called directly, without the
    // button.
    if (Running()) return false;
    const std::vector<TPlane> chosen = ChosenPlanes();
    const int columns = m_columns->value();
    const int rows = m_rows->value();
    if (static_cast<long long>(columns) * rows * static_cast<long long>(chosen.size()) > kMaxPixels) return false;

    const bool periods = m_palette->currentIndex() == kPeriodsChoice;
    std::vector<std::unique_ptr<TEscapeIteration>> iterations;
    std::vector<std::unique_ptr<TPeriodIteration>> periodIterations;
    std::vector<TCostSample> samples;
    std::vector<cli::TExportPlane> planes;
    for (const TPlane plane : chosen) {
        const TExportSource source = m_sourceOf(plane);
        TPictureRequest request;
        request.Formula = source.Source.Formula;
        request.Plane = plane;
        // Nmax comes from the dialog, not the panel. The source's number becomes the start z for
        // the c-plane and c for the z-plane.
        request.Nmax = m_nmax->value();
        (plane == TPlane::C ? request.StartRe : request.CRe) = source.Source.Re;
        (plane == TPlane::C ? request.StartIm : request.CIm) = source.Source.Im;
        // The view's real width is kept, and dividing it by the export's columns gives the new
        // pixel size, so the rows set the height with square pixels. For example, a 600-column
        // panel with pixel 0.005 is 3 wide; at 3000 columns the pixel becomes 0.001.
        const Ext width = source.View.Pixel() * source.View.Columns();
        // If the view or an iteration throws, the whole export is refused with a message before
        // any thread starts.
        try {
            const TPlaneView view(source.View.Centre(), width / columns, columns, rows);
            samples.push_back({request, view});
            request.Grid = view.Grid();
            iterations.push_back(std::make_unique<TEscapeIteration>(request));
            if (periods) periodIterations.push_back(std::make_unique<TPeriodIteration>(request));
        } catch (const std::exception&) {
            ShowFailure(QStringLiteral("Diese Ansicht l\u00E4sst sich in dieser Gr\u00F6\u00DFe nicht rechnen: Die Bildpunkte "
                                       "bekommen keine verschiedenen Zahlen, oder ein Zahlenfeld enth\u00E4lt keine Zahl."));
            return false;
        }

        // The plane's iteration, its optional period iteration and the description that the PNG
        // writer and its legend read.
        cli::TExportPlane& part = planes.emplace_back();
        part.Iteration = iterations.back().get();
        part.Periods = periods ? periodIterations.back().get() : nullptr;
        part.LegendInset = kLegendInset;
        TViewDescription& view = part.View;
        view.Formula = request.Formula;
        view.Plane = plane;
        view.StartRe = request.StartRe;
        view.StartIm = request.StartIm;
        view.CRe = request.CRe;
        view.CIm = request.CIm;
        view.CenterRe = FormatReal(source.View.Centre().Re);
        view.CenterIm = FormatReal(source.View.Centre().Im);
        view.Width = FormatReal(width);
        view.Columns = columns;
        view.Rows = rows;
        view.Nmax = request.Nmax;
        // The periods colouring always uses the Grey palette without smoothing.
        view.Colours.Palette = periods ? TPalette::Grey : AllPalettes[m_palette->currentIndex()];
        view.Colours.Smooth = !periods && m_smooth->isChecked();
        view.Colours.Periods = periods;
        view.Legend = m_legend->isChecked();
    }
    // Moving the vectors keeps the owned iterations where they are, so the raw pointers in planes
    // stay valid while the worker runs.
    m_iterations = std::move(iterations);
    m_periodIterations = std::move(periodIterations);

    m_path = path;
    m_totalRows = rows;
    m_written = false;
    m_failure.reset();
    m_job = std::make_unique<cli::TExportProgress>();
    m_workerDone = false;
    // While m_sampled is false, Poll reads neither m_costs nor m_began; the worker sets both
    // before it raises the flag.
    m_sampled = false;
    m_timeLeft.reset();
    const std::string target = path.toStdString();
    // The worker holds planes, samples and the path by value. It reaches the job, the costs, the
    // start time and the result fields through this.
    m_worker = std::thread([this, planes = std::move(planes), samples = std::move(samples), target] {
        // Sampling comes first and stops on the same cancel flag as the export.
        m_costs = SampleRowCosts(samples, m_job->Cancel);
        m_began = std::chrono::steady_clock::now();  // the time left is the rows' alone
        m_sampled = true;
        try {
            m_written = cli::ExportPng(planes, target, *m_job);
        } catch (const cli::FileError& e) {
            // A file error keeps its own text; any other exception gets a general message.
            m_failure = e.what;
        } catch (const std::exception&) {
            m_failure = "Das Bild lie\u00DF sich nicht schreiben.";
        }
        // This is set last, so when Poll sees it, m_written and m_failure are already final.
        m_workerDone = true;
    });
    m_start->setEnabled(false);
    m_cancel->setEnabled(true);
    m_progress->setValue(0);
    m_left->setText(QStringLiteral("Wird gerechnet..."));
    m_poll->start();
    return true;
}

void TExportDialog::Poll()
{
    if (m_workerDone) {
        Finish();
        return;
    }
    if (!m_sampled) return;
    // The estimator is built once, on the first poll after sampling, and takes over the sampled
    // costs.
    if (!m_timeLeft) m_timeLeft = std::make_unique<TExportTimeLeft>(std::move(m_costs), m_totalRows);
    const int done = m_job->RowsDone.load();
    // Done gives the finished share, shown on the bar's scale of 0 to 1000.
    m_progress->setValue(static_cast<int>(std::lround(1000 * m_timeLeft->Done(done))));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_began).count();
    // The text stays unchanged while Left has no estimate.
    if (const std::optional<double> left = m_timeLeft->Left(done, elapsed)) {
        m_left->setText(QStringLiteral("noch etwa %1").arg(Duration(*left)));
    }
}

void TExportDialog::Cancel()
{
    if (!Running()) return;
    m_job->Cancel = true;
    m_worker.join();  // the renderer stops within milliseconds
    // Finish reports whatever the worker ended with. A file already written before the flag was
    // seen still counts as saved.
    Finish();
}

void TExportDialog::Finish()
{
    m_poll->stop();
    // When Finish is called from Poll, the thread is joined here, so Running is false before
    // UpdatePixels enables the start button again.
    if (m_worker.joinable()) m_worker.join();
    m_cancel->setEnabled(false);
    UpdatePixels();
    if (m_written) {
        m_progress->setValue(1000);
        m_left->setText(QStringLiteral("Gespeichert: %1").arg(QFileInfo(m_path).fileName()));
    } else {
        m_progress->setValue(0);
        // A file that was not written and has no failure text is reported as cancelled.
        m_left->setText(m_failure ? QStringLiteral("Nicht gespeichert.")
                                  : QStringLiteral("Abgebrochen, keine Datei geschrieben."));
        if (m_failure) ShowFailure(QString::fromStdString(*m_failure));
    }
}

void TExportDialog::showEvent(QShowEvent* event)
{
    // The plane's nmax and colours and, at the chosen width, its panel's aspect.
    if (!Running()) {
        // This is skipped while an export runs, so reopening the dialog leaves the running
        // export's settings as they are.
        const TExportSource source = m_sourceOf(ChosenPlanes().front());
        m_nmax->setValue(source.Source.Nmax);
        TakeWindowColours();
        if (source.View.Columns() > 0) m_aspect = static_cast<double>(source.View.Rows()) / source.View.Columns();
        FollowAspect(true);
    }
    QDialog::showEvent(event);
}

void TExportDialog::closeEvent(QCloseEvent* event)
{
    // Closing stops a running export and waits for it; with no worker running, Cancel does
    // nothing.
    Cancel();
    QDialog::closeEvent(event);
}

}  // namespace orbitula
