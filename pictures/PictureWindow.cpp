/*
 * The picture window: two TPlanePanels for the z and c planes with their legends, the controls
 * above them, and the replay, numbering note, sequence view and status line below. It only reads
 * the workbench. Follow pushes its view, orbit, start and cycle into the panels and the replay.
 * Clicks and typed values go out as FieldsTyped and MemberClicked signals instead of being applied
 * directly. Check boxes and the palette set colouring and palette on both panels and legends. The
 * control row breaks into up to three rows below the one-row width. Saving grabs the panels and
 * writes them with the session text.
 */
#include "pictures/PictureWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "pictures/CycleText.h"
#include "pictures/ExportDialog.h"
#include "pictures/Legend.h"
#include "pictures/NumberLabels.h"
#include "pictures/OrbitReplay.h"
#include "pictures/PanelStatus.h"
#include "pictures/PictureSaving.h"
#include "pictures/PlanePanel.h"
#include "pictures/SequenceView.h"
#include "pictures/WindowPlacement.h"
#include "qtkit/AppFrame.h"
#include "qtkit/ElidedText.h"
#include "runtime/NumText.h"
#include "qtkit/Fonts.h"
#include "view/PlaneClick.h"

namespace orbitula {

namespace {

// Shown in the status line whenever ShowStatus gets an empty text, for example when the mouse
// leaves a panel.
const QString kHint = QStringLiteral(
    "Klick: Zahl in die Felder \u00B7 Klick auf einen Punkt: Eintrag in den Listen \u00B7 Rad oder +/-: zoomen \u00B7 "
    "Ziehen oder Pfeiltasten: verschieben \u00B7 Doppelklick oder Pos1: \u00DCbersicht");

QLabel* Caption(const QString& text, QRgb colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(DesignFont(13, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    label->setPalette(palette);
    return label;
}

constexpr int kMainWindowWide = 939;  // the main window's outer width once it shows the lists

// The start as numbers, or nullopt when either part does not parse.
std::optional<TPoint> ParsedStart(const TOrbitStart& start)
{
    try {
        return TPoint{ParseReal(start.Re), ParseReal(start.Im)};
    } catch (...) {
        return std::nullopt;
    }
}

// Both parts have to parse: one bad part drops the cross completely.
std::optional<TPoint> ParsedC(const TViewFields& view)
{
    try {
        return TPoint{Store(ParseReal(view.Edit3)), Store(ParseReal(view.Edit4))};
    } catch (...) {
        return std::nullopt;  // the user is still typing
    }
}

}  // namespace

TPictureWindow::TPictureWindow(const TWorkbench& workbench, QWidget* owner)
    : QWidget(owner, Qt::Window), m_workbench(workbench)
{
    setObjectName(QStringLiteral("PictureWindow"));
    setWindowTitle(QStringLiteral("Orbitula  - Bilder"));
    setFont(DesignFont(11, false));
    setAcceptDrops(true);
    CreateControls();
}

void TPictureWindow::CreateControls()
{
    m_nmax = new QSpinBox(this);
    m_nmax->setObjectName(QStringLiteral("Nmax"));
    m_nmax->setRange(1, 1000000);
    m_nmax->setValue(DefaultNmax);
    m_nmax->setKeyboardTracking(false);  // one new picture per number, not per digit
    m_nmax->setGroupSeparatorShown(false);
    auto* nmaxLabel = new QLabel(QStringLiteral("nmax"), this);
    nmaxLabel->setBuddy(m_nmax);
    m_blackWhite = new QCheckBox(QStringLiteral("schwarz/wei\u00DF"), this);
    m_blackWhite->setObjectName(QStringLiteral("BlackWhite"));
    m_periods = new QCheckBox(QStringLiteral("Perioden"), this);
    m_periods->setObjectName(QStringLiteral("Periods"));
    m_periods->setToolTip(QStringLiteral("Innere Punkte in der Farbe der Periode des Zyklus, dem ihre Folge zustrebt"));
    m_resetView = new QPushButton(QStringLiteral("Ansicht zur\u00FCcksetzen"), this);
    m_resetView->setObjectName(QStringLiteral("ResetView"));
    m_save = new QPushButton(QStringLiteral("Bild speichern..."), this);
    m_save->setObjectName(QStringLiteral("SavePicture"));
    m_save->setToolTip(QStringLiteral("Beide Bilder nebeneinander; Strg+S speichert das Bild unter der Maus"));

    m_palette = new QComboBox(this);
    m_palette->setObjectName(QStringLiteral("Palette"));
    m_palette->setToolTip(QStringLiteral("Die Farben der Schritte"));
    // The order must match AllPalettes, because ApplyColours and the export look palettes up by
    // the combo box index.
    for (const char* name : {"Klassisch", "Farbsehschw\u00E4che-sicher", "Graustufen"}) {
        m_palette->addItem(QString::fromUtf8(name));
    }
    m_smooth = new QCheckBox(QStringLiteral("stufenlos"), this);
    m_smooth->setObjectName(QStringLiteral("Smooth"));
    m_smooth->setToolTip(QStringLiteral("Farben ohne Stufen: der Schritt und ein Bruchteil aus dem letzten Betrag"));
    m_showLegend = new QCheckBox(QStringLiteral("Legende"), this);
    m_showLegend->setObjectName(QStringLiteral("ShowLegend"));
    m_showSequence = new QCheckBox(QStringLiteral("Folge"), this);
    m_showSequence->setObjectName(QStringLiteral("ShowSequence"));
    m_showSequence->setToolTip(
        QStringLiteral("|z| \u00FCber n, der Zyklus der Listen und bei reellen Folgen das Spinnwebdiagramm"));
    m_export = new QPushButton(QStringLiteral("Bild exportieren..."), this);
    m_export->setObjectName(QStringLiteral("ExportPicture"));
    m_export->setToolTip(QStringLiteral("Ein Bild in beliebiger Gr\u00F6\u00DFe und Farbe als PNG-Datei"));

    // Indices in the one-row layout: label 0, nmax 1, spacing 2, black/white 3, periods 4, palette
    // 5 to sequence 8, stretch 9, reset 10 to export 12. ArrangeControls puts widgets back at 5
    // and 10, so these positions must stay as they are.
    m_upperControls = new QHBoxLayout;
    m_upperControls->addWidget(nmaxLabel);
    m_upperControls->addWidget(m_nmax);
    m_upperControls->addSpacing(12);
    m_upperControls->addWidget(m_blackWhite);
    m_upperControls->addWidget(m_periods);
    m_upperControls->addWidget(m_palette);
    m_upperControls->addWidget(m_smooth);
    m_upperControls->addWidget(m_showLegend);
    m_upperControls->addWidget(m_showSequence);
    m_upperControls->addStretch(1);
    m_upperControls->addWidget(m_resetView);
    m_upperControls->addWidget(m_save);
    m_upperControls->addWidget(m_export);
    m_middleControls = new QHBoxLayout;
    m_middleControls->addStretch(1);
    m_lowerControls = new QHBoxLayout;
    m_lowerControls->addStretch(1);

    m_z = new TPlanePanel(TPlane::Z, this);
    m_z->setObjectName(QStringLiteral("ZPlane"));
    m_c = new TPlanePanel(TPlane::C, this);
    m_c->setObjectName(QStringLiteral("CPlane"));
    auto* zColumn = new QVBoxLayout;
    zColumn->addWidget(Caption(QStringLiteral("z-Ebene"), 0x008000, this));
    zColumn->addWidget(m_z, 1);
    m_zLegend = new TLegend(this);
    m_zLegend->setObjectName(QStringLiteral("ZLegend"));
    m_zLegend->hide();
    zColumn->addWidget(m_zLegend);
    // Which start the c-plane's sequences take, and the way back to 0.
    m_cStart = new QLabel(this);
    m_cStart->setObjectName(QStringLiteral("CPlaneStart"));
    m_cStart->setMinimumWidth(1);
    m_zeroStart = new QPushButton(QStringLiteral("Start z = 0"), this);
    m_zeroStart->setObjectName(QStringLiteral("ZeroStart"));
    m_zeroStart->setToolTip(QStringLiteral("Schreibt 0 in die z-Felder: die Listen und die c-Ebene beginnen wieder bei z0 = 0"));
    m_zeroStart->hide();
    auto* cCaption = new QHBoxLayout;
    cCaption->addWidget(Caption(QStringLiteral("c-Ebene"), 0x0000FF, this));
    cCaption->addWidget(m_cStart, 1);
    cCaption->addWidget(m_zeroStart);
    auto* cColumn = new QVBoxLayout;
    cColumn->addLayout(cCaption);
    cColumn->addWidget(m_c, 1);
    m_cLegend = new TLegend(this);
    m_cLegend->setObjectName(QStringLiteral("CLegend"));
    m_cLegend->hide();
    cColumn->addWidget(m_cLegend);
    auto* panels = new QHBoxLayout;
    panels->addLayout(zColumn, 1);
    panels->addLayout(cColumn, 1);

    m_replay = new TOrbitReplay(this);
    m_replay->setObjectName(QStringLiteral("Replay"));
    m_numbering = new QLabel(this);
    m_numbering->setObjectName(QStringLiteral("Numbering"));
    m_numbering->setWordWrap(true);
    m_numbering->setMinimumWidth(1);
    m_numbering->hide();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setMinimumWidth(1);
    SetElidedText(m_status, kHint);
    m_cycleStatus = new QLabel(this);
    m_cycleStatus->setObjectName(QStringLiteral("CycleStatus"));
    m_cycleStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_sequence = new TSequenceView(this);
    m_sequence->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_upperControls);
    layout->addLayout(m_middleControls);
    layout->addLayout(m_lowerControls);
    layout->addLayout(panels, 1);
    layout->addWidget(m_sequence);
    layout->addWidget(m_replay);
    layout->addWidget(m_numbering);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(24);  // the cycle apart from a status shortened before it
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_cycleStatus);
    layout->addLayout(statusRow);

    // A new nmax changes the panels' sources and also the logarithmic palettes and the legends, so
    // both steps run.
    connect(m_nmax, &QSpinBox::valueChanged, this, [this] {
        Follow();
        ApplyColours();
    });
    connect(m_palette, &QComboBox::currentIndexChanged, this, [this] { ApplyColours(); });
    connect(m_smooth, &QCheckBox::toggled, this, [this] { ApplyColours(); });
    // Run once here so the panels and legends start with the combo box's first palette.
    ApplyColours();
    connect(m_showSequence, &QCheckBox::toggled, this, &TPictureWindow::ShowSequence);
    connect(m_sequence, &TSequenceView::Hovered, this, &TPictureWindow::ShowStatus);
    connect(m_sequence, &TSequenceView::MemberClicked, this, [this](std::int64_t member) {
        RingMember(member);
        emit MemberClicked(member);
    });
    // Black/white and the periods exclude each other; neither: the steps.
    auto colour = [this] {
        // If both boxes were checked, periods would win. The toggles below keep that from
        // happening.
        const TColouring colouring = m_periods->isChecked()      ? TColouring::Periods
                                     : m_blackWhite->isChecked() ? TColouring::BlackWhite
                                                                 : TColouring::Steps;
        m_z->SetColouring(colouring);
        m_c->SetColouring(colouring);
        for (TLegend* legend : {m_zLegend, m_cLegend}) legend->SetColouring(colouring);
    };
    connect(m_blackWhite, &QCheckBox::toggled, this, [this, colour](bool on) {
        // Unchecking the other box fires its toggled(false), which calls colour once more without
        // unchecking anything, so there is no loop.
        if (on) m_periods->setChecked(false);
        colour();
    });
    connect(m_periods, &QCheckBox::toggled, this, [this, colour](bool on) {
        if (on) m_blackWhite->setChecked(false);
        colour();
    });
    connect(m_resetView, &QPushButton::clicked, this, [this] {
        m_z->ResetView();
        m_c->ResetView();
    });
    connect(m_save, &QPushButton::clicked, this, [this] { ChooseAndSave(PanelUnderMouse()); });
    connect(m_export, &QPushButton::clicked, this, [this] {
        // The dialog is made once and kept. Its callback reads the panel and the check boxes at
        // each call, so an export uses the settings of that moment. Black/white replaces the
        // chosen palette.
        if (!m_exportDialog) {
            m_exportDialog = new TExportDialog(
                [this](TPlane plane) {
                    const TPlanePanel& panel = plane == TPlane::C ? *m_c : *m_z;
                    TColourScheme shown;
                    shown.Palette = m_blackWhite->isChecked() ? TPalette::BlackWhite : AllPalettes[m_palette->currentIndex()];
                    shown.Smooth = m_smooth->isChecked();
                    shown.Periods = m_periods->isChecked();
                    return TExportSource{panel.Source(), panel.View(), shown};
                },
                this);
        }
        m_exportDialog->show();
        m_exportDialog->raise();
        m_exportDialog->activateWindow();
    });
    auto* saveUnderMouse = new QAction(QStringLiteral("Bild speichern..."), this);
    saveUnderMouse->setShortcut(QKeySequence::Save);
    connect(saveUnderMouse, &QAction::triggered, this, [this] { ChooseAndSave(PanelUnderMouse()); });
    addAction(saveUnderMouse);

    // Each panel gets a context menu with its own save action and legend switch.
    for (TPlanePanel* panel : {m_z, m_c}) {
        const TPanelChoice choice = panel == m_z ? TPanelChoice::Z : TPanelChoice::C;
        auto* save = new QAction(QStringLiteral("Bild speichern..."), panel);
        connect(save, &QAction::triggered, this, [this, choice] { ChooseAndSave(choice); });
        panel->addAction(save);
        // Each plane's legend on its own from the panel's menu; the check box
        // switches both and stays checked while either shows.
        TLegend* legend = panel == m_z ? m_zLegend : m_cLegend;
        auto* showLegend = new QAction(QStringLiteral("Legende"), panel);
        showLegend->setCheckable(true);
        // The blocker stops the check box from echoing the change back to both panels' actions.
        // Without it, opening one legend from a menu would open the other too.
        connect(showLegend, &QAction::toggled, this, [this, legend](bool on) {
            legend->setVisible(on);
            const QSignalBlocker blocker(m_showLegend);
            m_showLegend->setChecked(!m_zLegend->isHidden() || !m_cLegend->isHidden());
        });
        // The check box drives both actions, and each action then shows or hides its own legend.
        connect(m_showLegend, &QCheckBox::toggled, showLegend, &QAction::setChecked);
        panel->addAction(showLegend);
        panel->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(panel, &TPlanePanel::Hovered, this, &TPictureWindow::ShowStatus);
    }
    // Each plane's click is turned into field values through its own function.
    connect(m_c, &TPlanePanel::PixelClicked, this, &TPictureWindow::PixelClickedInC);
    connect(m_z, &TPlanePanel::PixelClicked, this, &TPictureWindow::PixelClickedInZ);
    connect(m_z, &TPlanePanel::MemberClicked, this, [this](std::int64_t member) {
        RingMember(member);
        emit MemberClicked(member);
    });
    connect(m_replay, &TOrbitReplay::Stepped, this, &TPictureWindow::ReplayMovedTo);
    connect(m_zeroStart, &QPushButton::clicked, this, [this] {
        m_c->setFocus(Qt::OtherFocusReason);  // the button hides: the keys stay the pictures', not nmax's
        // Writing 0 into both z fields goes out as one FieldsTyped.
        emit FieldsTyped({{TField::Edit1, u"0"}, {TField::Edit2, u"0"}});
    });
    // The keys are the pictures' until the user picks a field: arrows pan, not nmax.
    m_z->setFocus(Qt::OtherFocusReason);

    // Narrow, the buttons take a row of their own; the window may be as
    // narrow as that allows.
    ensurePolished();
    // The least size is measured with the two-row arrangement and the one-row width with one row.
    // Doing it in this order leaves the window in its one-row form.
    ArrangeControls(true);
    layout->activate();
    const QSize least = layout->totalMinimumSize();
    ArrangeControls(false);
    layout->activate();
    m_oneRowWidth = layout->totalMinimumSize().width();
    setMinimumSize(least);
}

void TPictureWindow::ArrangeControls(bool narrow)
{
    // Asking again for the current arrangement is a no-op, so resizeEvent can call this on every
    // resize.
    if (narrow == m_twoRows) return;
    m_twoRows = narrow;
    // Narrow: the colours in a second row, the buttons in a third.
    const auto move = [narrow, this](std::initializer_list<QWidget*> widgets, QBoxLayout* row, int at) {
        for (QWidget* widget : widgets) {
            (narrow ? m_upperControls : row)->removeWidget(widget);
            if (narrow) row->addWidget(widget);
        }
        if (!narrow) {
            for (QWidget* widget : widgets) m_upperControls->insertWidget(at++, widget);
        }
    };
    move({m_palette, m_smooth, m_showLegend, m_showSequence}, m_middleControls, 5);
    move({m_resetView, m_save, m_export}, m_lowerControls, 10);
}

void TPictureWindow::resizeEvent(QResizeEvent* event)
{
    // Below the one-row minimum width the controls take extra rows. At that width or above they
    // take one row.
    ArrangeControls(width() < m_oneRowWidth);
    QWidget::resizeEvent(event);
}

void TPictureWindow::Open(const QRect& keepVisible, QSize size)
{
    // Placed and sized before it shows: a window that the desktop has not
    // framed yet lands off its place when resized (its title bar above the screen).
    if (!m_placed) PlaceBesideOwner(keepVisible, size);
    else if (size.isValid()) resize(size);
    show();
    raise();
    activateWindow();
}

void TPictureWindow::PlaceBesideOwner(const QRect& keepVisible, QSize size)
{
    m_placed = true;
    QWidget* owner = parentWidget();
    if (!owner || !owner->screen()) return;
    const QRect frame = owner->frameGeometry();
    // Before it shows, this window has no frame of its own; the owner's tells
    // how much the desktop adds.
    const QSize margins = frame.size() - owner->geometry().size();
    // The main window widens to the right when the lists appear.
    const QRect grown(frame.topLeft(), QSize(std::max(frame.width(), kMainWindowWide), frame.height()));
    TPlacementRequest request;
    request.Screen = owner->screen()->availableGeometry();
    request.Owner = frame;
    request.Keep = keepVisible.isValid() ? keepVisible : grown;
    // Placement works on frame rectangles, so the desktop's margins are added here and taken off
    // again before resize.
    request.Wanted = (size.isValid() ? size : sizeHint()) + margins;
    request.Least = minimumSize() + margins;
    const QRect at = size.isValid() ? PlaceAtSize(request) : PlaceBeside(request);
    resize(at.size() - margins);
    move(at.topLeft());
}

void TPictureWindow::showEvent(QShowEvent* event)
{
    // Follow skips work while the window is hidden, so showing it brings the panels up to date.
    Follow();
    QWidget::showEvent(event);
}

void TPictureWindow::Follow()
{
    if (!isVisible()) return;  // showing it follows
    const TViewFields& view = m_workbench.View();
    const int nmax = m_nmax->value();
    m_z->SetSource({view.Edit7, view.Edit3, view.Edit4, nmax});
    const TOrbitStart& start = m_workbench.OrbitStart();
    m_c->SetSource({view.Edit7, start.Re, start.Im, nmax});
    // A new list generation means the lists started anew: the replay restarts and the selection is
    // cleared below.
    const bool restarted = view.Lists.Generation() != m_followedGeneration;
    m_replay->Follow(m_workbench.Orbit().size(), restarted);
    m_z->SetShownMembers(m_replay->Shown());
    m_z->SetOrbit(&m_workbench.Orbit(), view.Lists.Generation());
    // A c field still being typed removes the cross instead of moving it.
    m_c->SetCross(ParsedC(view));
    m_cycleStatus->setText(CycleText(m_workbench.Cycle(), m_workbench.ApproachedPeriod()));
    if (m_sequence->isVisible()) m_sequence->Follow(m_workbench);
    // Restarted lists have no selected entry.
    if (restarted) RingMember(-1);
    m_followedGeneration = view.Lists.Generation();
    ShowStart();
}

void TPictureWindow::ShowStart()
{
    const TOrbitStart& start = m_workbench.OrbitStart();
    const TSequenceStore& lists = m_workbench.View().Lists;
    const std::optional<TPoint> value = ParsedStart(start);
    // After a formula edit the lists begin with the first computed member.
    const int stepOfFirst = lists.Size() != 0 && lists.First() == TSequenceStore::TFirst::Transfer ? 1 : 0;
    m_z->SetStepOfFirst(stepOfFirst);
    m_c->SetStepOfFirst(stepOfFirst);
    // The start gets its own mark only when the lists do not hold it.
    m_z->SetUnlistedStart(stepOfFirst > 0 ? value : std::nullopt);
    const QString note = NumberingNote(stepOfFirst);
    m_numbering->setText(note);
    m_numbering->setVisible(!note.isEmpty());

    // Short numbers: a start such as the 26-digit last member of "Automatisch" fits.
    const auto number = [](const std::u16string& text, std::optional<Ext> value) {
        // Only parsed texts longer than 8 characters are shortened. An unparsable text is shown as
        // typed.
        return value && text.size() > 8 ? ShortNumber(*value).toStdU16String() : text;
    };
    m_cStart->setText(QStringLiteral("f\u00FCr ")
                      + PointText(QStringLiteral("Start z"), number(start.Re, value ? std::optional<Ext>(value->Re) : std::nullopt),
                                  number(start.Im, value ? std::optional<Ext>(value->Im) : std::nullopt)));
    // The tooltip keeps the full text that the caption may shorten.
    m_cStart->setToolTip(PointText(QStringLiteral("Start z"), start.Re, start.Im));
    // The button hides only when the start parses to exactly 0. A start that does not parse keeps
    // it visible.
    m_zeroStart->setVisible(!value || value->Re != 0 || value->Im != 0);
    // For example, a start of 1.5+1.5i has modulus about 2.12 and gets the remark. A start of 1+1i
    // (about 1.41) does not.
    const bool escapes = value && std::hypot(value->Re, value->Im) > 2;
    m_c->SetRemark(escapes ? QStringLiteral("Der Start z hat schon Betrag > 2: jeder Punkt entkommt bei n=0. "
                                            "\u00BBStart z = 0\u00AB beginnt wieder bei 0.")
                           : QString());
}

void TPictureWindow::ReplayMovedTo(std::int64_t member)
{
    m_z->SetShownMembers(m_replay->Shown());
    // While the replay reports SIZE_MAX (everything shown), moving it selects nothing and does not
    // jump the lists.
    if (member >= 0 && m_replay->Shown() != SIZE_MAX) {
        RingMember(member);
        emit MemberClicked(member);  // the entry in the lists, as a click on its dot
    }
    emit ReplayStepped(member);
}

void TPictureWindow::RingMember(std::int64_t member)
{
    m_z->SetSelected(member);
    m_sequence->SetSelected(member);
}

void TPictureWindow::ShowSequence(bool shown)
{
    // Already as asked: no size change, so repeated calls do not add to the minimum height again.
    if (shown == !m_sequence->isHidden()) return;
    // The planes keep their size where the screen has room for the view.
    const int extra = m_sequence->sizeHint().height() + layout()->spacing();
    // The least height grows by the view's least, so the view never lies over the planes.
    const int least = m_sequence->minimumSizeHint().height() + layout()->spacing();
    // The minimum height grows or shrinks by the view's own least height, so the planes are never
    // squeezed under it.
    setMinimumHeight(minimumHeight() + (shown ? least : -least));
    m_sequence->setVisible(shown);
    if (shown) {
        m_sequence->Follow(m_workbench);
        // The window grows by as much of the view's height as fits below it on screen. With extra
        // 200 and room 120 it grows by 120, and with no room it does not grow.
        const int room = screen() ? screen()->availableGeometry().bottom() - frameGeometry().bottom() : 0;
        resize(width(), std::max(minimumHeight(), height() + std::clamp(room, 0, extra)));
    } else {
        // The layout is updated first so the smaller minimum height applies before the shrink.
        layout()->activate();
        resize(width(), std::max(minimumHeight(), height() - extra));
    }
}

void TPictureWindow::PixelClickedInC(const std::u16string& re, const std::u16string& im)
{
    const TViewFields& fields = m_workbench.View();
    // The c-plane click needs the current z fields and the start, so CPlaneClick can work out
    // which fields to fill.
    emit FieldsTyped(CPlaneClick(fields.Edit1, fields.Edit2, m_workbench.OrbitStart(), re, im));
}

void TPictureWindow::PixelClickedInZ(const std::u16string& re, const std::u16string& im)
{
    emit FieldsTyped(ZPlaneClick(re, im));
}

void TPictureWindow::ApplyColours()
{
    // Relies on the combo box always having a current index within AllPalettes.
    const TPalette palette = AllPalettes[m_palette->currentIndex()];
    const bool smooth = m_smooth->isChecked();
    for (TPlanePanel* panel : {m_z, m_c}) {
        panel->SetPalette(palette);
        panel->SetSmooth(smooth);
    }
    for (TLegend* legend : {m_zLegend, m_cLegend}) legend->Set(palette, m_nmax->value(), smooth);
}

void TPictureWindow::ShowStatus(const QString& text) { SetElidedText(m_status, text.isEmpty() ? kHint : text); }

TPanelChoice TPictureWindow::PanelUnderMouse() const
{
    // The cursor is tested against each panel's own rectangle. Outside both panels, both are saved
    // side by side.
    if (m_z->rect().contains(m_z->mapFromGlobal(QCursor::pos()))) return TPanelChoice::Z;
    if (m_c->rect().contains(m_c->mapFromGlobal(QCursor::pos()))) return TPanelChoice::C;
    return TPanelChoice::Both;
}

QImage TPictureWindow::PanelImage(TPanelChoice choice) const
{
    if (choice == TPanelChoice::Z) return m_z->grab().toImage();
    if (choice == TPanelChoice::C) return m_c->grab().toImage();
    const QImage z = m_z->grab().toImage();
    const QImage c = m_c->grab().toImage();
    constexpr int kGap = 4;
    // The panels sit side by side with a white 4-pixel gap. The result is as tall as the taller
    // panel, and the shorter one leaves white below it.
    QImage both(z.width() + kGap + c.width(), std::max(z.height(), c.height()), QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, z);
    painter.drawImage(z.width() + kGap, 0, c);
    return both;
}

void TPictureWindow::ChooseAndSave(TPanelChoice choice)
{
    const QString suggested = choice == TPanelChoice::Z   ? QStringLiteral("z-ebene.png")
                              : choice == TPanelChoice::C ? QStringLiteral("c-ebene.png")
                                                          : QStringLiteral("bilder.png");
    const QString folder = PictureFolder();
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Bild speichern"),
                                                folder.isEmpty() ? suggested : QDir(folder).filePath(suggested),
                                                QStringLiteral("PNG-Bilder (*.png)"));
    if (path.isEmpty()) return;
    RememberPictureFolder(path);
    // A name typed without an extension gets .png. The remembered folder is the same either way.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".png");
    SaveTo(choice, path);
}

bool TPictureWindow::SaveTo(TPanelChoice choice, const QString& path)
{
    // The session text goes into the PNG so that opening the picture restores it.
    const QString failure = SavePng(PanelImage(choice), path, QString::fromStdString(SessionText()));
    if (failure.isEmpty()) return true;
    // The reason for the failure is shown to the user, and the caller gets false.
    ShowWarning(this, failure);
    return false;
}

}  // namespace orbitula
