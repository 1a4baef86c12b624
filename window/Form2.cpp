/*
 * The main window. It builds the controls, the menu and the connector graphics, and hands each
 * user action to the workbench, which holds the state. Each action runs through Guarded, which
 * catches any exception, calls SyncView, and only then reports the error. SyncView copies the
 * workbench's view fields into the controls, touching a control only where its text, colour or
 * visibility differs, and then lets the lists, the picture window and the session menu follow.
 * User edits reach the workbench through textEdited, so the window's own setText calls do not come
 * back as edits.
 */
#include "window/Form2.h"

#include <algorithm>
#include <array>

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

#include "pictures/ListLink.h"
#include "pictures/PictureWindow.h"
#include "qtkit/AppFrame.h"
#include "runtime/NumText.h"
#include "window/AccessibleTexts.h"
#include "window/Connector.h"
#include "window/Controls.h"
#include "window/EntryList.h"
#include "window/FormLayout.h"
#include "window/FormulaEdit.h"
#include "window/FormulaLimit.h"
#include "window/HelpWindow.h"
#include "qtkit/Fonts.h"
#include "workbench/Keypad.h"
#include "window/ListActions.h"
#include "window/ListBarsAlike.h"
#include "window/ListPairing.h"
#include "window/SessionMenu.h"
#include "window/ButtonArt.h"

#ifndef ORBITULA_HELP_URL
// An empty help address makes HelpAddress fall back to the bundled page.
#define ORBITULA_HELP_URL ""
#endif
#ifndef ORBITULA_INSTALLED_HELP
// Relative to the executable's directory; tried after the help folder next to the executable.
#define ORBITULA_INSTALLED_HELP "../share/orbitula/help/tutorial/f_you.html"
#endif

namespace orbitula {

namespace {

void ShowIf(QWidget* widget, bool visible)
{
    // Visibility is changed only when it differs, so SyncView can call this for every control each
    // time.
    if (widget->isHidden() == visible) widget->setHidden(!visible);
}

bool ShowText(QLineEdit* edit, const std::u16string& text)
{
    const QString shown = QString::fromStdU16String(text);
    // Reports whether the text changed, so callers can react only to a real change.
    if (edit->text() == shown) return false;
    edit->setText(shown);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------

TForm2::TForm2(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Orbitula  - Komplexe Zahlen und Folgen"));
    EnsureTahoma();
    // The workbench works with the outer width, the client width plus both borders;
    // ApplyWindowWidth takes the borders off again.
    m_workbench = std::make_unique<TWorkbench>(ClientWidth + 2 * BorderWidth);
    CreateControls();

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setNativeMenuBar(false);  // the menu belongs above the client area
    bar->setFont(DesignFont(11, false));
    reset1 = bar->addAction(QStringLiteral("Alles zur\u00FCcksetzen"));
    reset1->setObjectName(QStringLiteral("reset1"));
    Automatischbertragen1 = bar->addAction(QStringLiteral("Automatisch Folge erzeugen"));
    Automatischbertragen1->setObjectName(QStringLiteral("Automatischbertragen1"));
    Hilfe1 = bar->addAction(QStringLiteral("Online-Hilfe"));
    Hilfe1->setObjectName(QStringLiteral("Hilfe1"));
    // The hint holds the help address; with no status bar it is shown nowhere.
    Hilfe1->setStatusTip(HelpAddress().toString());
    connect(reset1, &QAction::triggered, this, &TForm2::reset1Click);
    connect(Automatischbertragen1, &QAction::triggered, this, &TForm2::Automatischbertragen1Click);
    connect(Hilfe1, &QAction::triggered, this, &TForm2::Hilfe1Click);
    Bilder1 = bar->addAction(QStringLiteral("Bilder"));
    Bilder1->setObjectName(QStringLiteral("Bilder1"));
    Bilder1->setShortcut(Qt::Key_F3);
    Bilder1->setShortcutContext(Qt::ApplicationShortcut);  // also from the picture window
    connect(Bilder1, &QAction::triggered, this, &TForm2::Bilder1Click);
    m_sessions = new TSessionMenu(this, bar);
    setAcceptDrops(true);

    setCentralWidget(m_client);
    // The height is the menu bar's height plus the client height, because the menu is not native
    // and sits inside the window.
    setFixedSize(ClientWidth, bar->sizeHint().height() + ClientHeight);
    move(0, 0);

    FormCreate();
    // This runs after FormCreate, so the state left by Start is what later changes are compared
    // with.
    m_sessions->MarkUnchanged();  // the fresh start is what a question compares with
}

TForm2::~TForm2()
{
    // The notice output refers to this window; the workbench goes with it.
    m_workbench->OnNotice = nullptr;
}

void TForm2::CreateControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setAutoFillBackground(true);
    m_client->setBackgroundRole(QPalette::Button);

    // Created first, so every control stacks above them.
    for (const TConnectorLook& look : kConnectors) {
        // A width of 0 marks an arrow, drawn as a 32 x 32 picture; any other look is a green bar
        // of its own size.
        const bool arrow = look.Width == 0;
        auto* graphic = new TConnector(m_client, arrow ? ArrowPicture(look.Arrow) : QImage());
        Place(graphic, look.Name, look.Left, look.Top, arrow ? 32 : look.Width, arrow ? 32 : look.Height);
        // A look without a Visible member is always shown; otherwise it is hidden while the view's
        // flag is false.
        graphic->setHidden(look.Visible && !(m_workbench->View().*look.Visible));
        m_connectors.push_back(graphic);
    }

    // Variables: the c column on the left, the z column on the right.
    GroupBox2 = MakeGroupBox(m_client, "GroupBox2", QStringLiteral(" Variable "), 14, 16, 305, 81);
    MakeLabel(GroupBox2, "Label2", QStringLiteral("c"), 72, 6, 13, true, kBlue);
    MakeLabel(GroupBox2, "Label1", QStringLiteral("z"), 170, 6, 13, true, kGreen);
    MakeLabel(GroupBox2, "Label8", QStringLiteral("Realteil"), 28, 26, 11, false, kWindowText);
    MakeLabel(GroupBox2, "Label9", QStringLiteral("Imagin\u00E4rteil"), 8, 50, 11, false, kWindowText);
    Edit3 = MakeEdit(GroupBox2, "Edit3", 72, 24, 89, 0xB9C5E1, kWindowText);
    Edit4 = MakeEdit(GroupBox2, "Edit4", 72, 48, 89, 0xB9C5E1, kWindowText);
    Edit1 = MakeEdit(GroupBox2, "Edit1", 168, 24, 129, 0xE1E0B9, kWindowText);
    Edit2 = MakeEdit(GroupBox2, "Edit2", 168, 48, 129, 0xE1E0B9, kWindowText);

    // Formula and keypad.
    GroupBox1 = MakeGroupBox(m_client, "GroupBox1", QStringLiteral("Funktionsgleichung (Formel) "), 14, 116, 305, 177);
    MakeLabel(GroupBox1, "Label4", QStringLiteral("f(z,c)="), 13, 24, 13, true, kWindowText);
    Edit7 = Place(new TFormulaEdit(GroupBox1), "Edit7", 64, 20, 233, 24);
    Edit7->setFont(DesignFont(13, true));
    SetBackground(Edit7, QPalette::Base, kWhite);

    // The buttons are indexed by keypad key, so the tab order and the separator key can find them
    // later.
    std::array<QPushButton*, KeypadKeys.size()> keys{};
    for (const TKeyLook& look : kKeyLooks) {
        const TKeypadKey& key = KeypadKeys[look.Key];
        QPushButton* button = MakeButton(GroupBox1, key.Name, QString::fromStdU16String(KeyCaption(key)),
                                         look.Left, look.Top, look.Width, 24, look.Pixels, true, look.Colour);
        // Clicking a key must leave the focus, and so the selection, in the formula field.
        button->setFocusPolicy(Qt::TabFocus);
        connect(button, &QPushButton::clicked, this, [this, &key] { ButzClick(key); });
        DescribeKey(button, key, look.Spoken);
        keys[look.Key] = button;
    }
    // The separator key is kept so that a locale change can update its caption and description.
    m_separatorKey = keys[KeyIndex("BKomma")];
    keys[KeyIndex("Butz")]->setToolTip(QStringLiteral("Funktionsgleichung..."));

    BitBtn1 = MakeButton(GroupBox1, "BitBtn1", QStringLiteral("Reset"), 8, 138, 97, 24, 12, false, kBlack);
    BitBtn1->setIcon(QIcon(ResetPicture()));
    BitBtn1->setIconSize(QSize(16, 16));
    BitBtn1->setFocusPolicy(Qt::TabFocus);
    // The caption is fitted again now that the icon takes room from it.
    FitCaption(BitBtn1);

    // Result.
    GroupBox3 = MakeGroupBox(m_client, "GroupBox3", QStringLiteral(" Ergebnis f(z,c) "), 14, 368, 307, 81);
    MakeLabel(GroupBox3, "Label6", QStringLiteral("Realteil"), 60, 26, 11, false, kWindowText);
    MakeLabel(GroupBox3, "Label7", QStringLiteral("Imagin\u00E4rteil"), 38, 50, 11, false, kWindowText);
    Edit5 = MakeEdit(GroupBox3, "Edit5", 112, 24, 137, 0x605F28, kWhite);
    Edit6 = MakeEdit(GroupBox3, "Edit6", 112, 48, 137, 0x605F28, kWhite);
    Edit5->setReadOnly(true);
    Edit6->setReadOnly(true);

    // Commands, lists and banner.
    Button1 = MakeButton(m_client, "Button1", QStringLiteral("1. Rechne"), 14, 312, 273, 41, 13, true, kGreen);
    Button3 = MakeButton(m_client, "Button3", QStringLiteral("2. \u00DCbertrag"), 296, 312, 89, 41, 13, true, kGreen);

    Panel1 = MakePanel(m_client, "Panel1", QStringLiteral("Zahlenfolge"), 400, 16, 289, 33);
    Panel2 = MakePanel(m_client, "Panel2", QStringLiteral("Betrag"), 696, 16, 225, 33);
    for (QLabel* panel : {Panel1, Panel2}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(1);
        panel->setFont(DesignFont(13, true));
        SetTextColour(panel, QPalette::WindowText, kGreen);
    }
    const TSequenceStore& lists = m_workbench->View().Lists;
    ListBox1 = Place(new TEntryList(lists, false, m_client), "ListBox1", 400, 51, 289, 366);
    ListBox2 = Place(new TEntryList(lists, true, m_client), "ListBox2", 696, 51, 225, 366);
    for (TEntryList* list : {ListBox1, ListBox2}) {
        list->setFont(DesignFont(11, false));
        SetTextColour(list, QPalette::Text, kGreen);
        new TListActions(list, *m_workbench);  // copy and save; extended selection
    }
    new TListPairing(*ListBox1, *ListBox2, lists, this);
    KeepHorizontalBarsAlike(*ListBox1, *ListBox2);
    Panel3 = MakePanel(m_client, "Panel3", QString(), 400, 424, 521, 25);
    Panel3->setBackgroundRole(QPalette::Window);
    Panel3->setFont(DesignFont(11, true));

    // The lists and panels start hidden; SyncView shows them when the view's flags say so.
    for (QWidget* hidden : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel2),
                            static_cast<QWidget*>(Panel3), static_cast<QWidget*>(ListBox1),
                            static_cast<QWidget*>(ListBox2)}) {
        hidden->setHidden(true);
    }

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
    // textEdited fires for the user's edits only (also a character typed over
    // the same one), never for the window's own setText.
    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4}) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { Edit1Change(edit); });
    }
    connect(Edit7, &QLineEdit::textEdited, this, &TForm2::AltEdit7Change);

    DescribeForScreenReaders();
    OfferPaths();

    // Tab order: the keys, Reset, the formula; c, z; the results; commands and lists.
    QList<QWidget*> chain;
    for (const std::size_t key : kKeyTabOrder) chain << keys[key];
    chain << BitBtn1 << Edit7 << Edit3 << Edit4 << Edit1 << Edit2 << Edit6 << Edit5 << Button1 << ListBox1 << Button3
          << ListBox2;
    // Each control is chained to the next, giving the order of the list above.
    for (qsizetype i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);

    // The texts of the view at creation, shown without running any reaction.
    const TViewFields& view = m_workbench->View();
    // setText does not emit textEdited, so these starting texts reach no workbench reaction.
    Edit1->setText(QString::fromStdU16String(view.Edit1));
    Edit2->setText(QString::fromStdU16String(view.Edit2));
    Edit3->setText(QString::fromStdU16String(view.Edit3));
    Edit4->setText(QString::fromStdU16String(view.Edit4));
    Edit7->setText(QString::fromStdU16String(view.Edit7));
    Edit7->PlaceCaret(0);
}

void TForm2::FormCreate()
{
    // The notice handler syncs the controls first, so the notice appears over the state the failed
    // command left.
    m_workbench->OnNotice = [this](const std::u16string& text) {
        // A notice shows over the state that the failed command left.
        SyncView();
        ShowNotice(QString::fromStdU16String(text));
    };
    // Start runs guarded, so its errors are reported once the controls are shown.
    Guarded([this] { m_workbench->Start(); });
}

void TForm2::Guarded(const std::function<void()>& action)
{
    // An exception must not unwind through Qt's own frames, so the frame's
    // report runs here, once the controls show what the command left.
    std::exception_ptr error;
    try {
        action();
    } catch (...) {
        // The exception is only stored here; reporting it waits until SyncView has run.
        error = std::current_exception();
    }
    SyncView();
    if (error) ReportUnhandledError(error);
}

void TForm2::Button1Click() { Guarded([this] { m_workbench->Compute(); }); }

void TForm2::Button3Click() { Guarded([this] { m_workbench->Transfer(); }); }

void TForm2::BitBtn1Click() { Guarded([this] { m_workbench->ResetFormula(); }); }

void TForm2::reset1Click() { Guarded([this] { m_workbench->ResetAll(); }); }

void TForm2::Automatischbertragen1Click() { Guarded([this] { m_workbench->AutoGenerate(); }); }

void TForm2::Hilfe1Click()
{
    const QUrl address = HelpAddress();
    // The help window is used when there is no address, or when opening it fails.
    if (!address.isEmpty() && QDesktopServices::openUrl(address)) return;
    // No browser or no launcher: the bundled page in a window of our own.
    if (!m_help) m_help = new THelpWindow(this, BundledHelpPage());
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

QUrl TForm2::HelpAddress()
{
    const QString configured = QStringLiteral(ORBITULA_HELP_URL);
    if (!configured.isEmpty()) return QUrl(configured);
    return BundledHelpPage();
}

QUrl TForm2::BundledHelpPage()
{
    const QString dir = QCoreApplication::applicationDirPath();
    // The folder next to the executable is tried first, then the installed path. canonicalFilePath
    // resolves the ".." of the installed path.
    for (const char* relative : {"help/tutorial/f_you.html", ORBITULA_INSTALLED_HELP}) {
        const QFileInfo page(dir + u'/' + QLatin1String(relative));
        if (page.isFile()) return QUrl::fromLocalFile(page.canonicalFilePath());
    }
    return {};
}

void TForm2::Edit1Change(QLineEdit* edit)
{
    TField field = TField::Edit1;
    if (edit == Edit2) field = TField::Edit2;
    else if (edit == Edit3) field = TField::Edit3;
    else if (edit == Edit4) field = TField::Edit4;
    // Any edit other than Edit2, Edit3 or Edit4 is sent as Edit1.
    Guarded([&] { m_workbench->EditField(field, edit->text().toStdU16String()); });
}

void TForm2::AltEdit7Change()
{
    Guarded([this] { m_workbench->EditField(TField::Edit7, Edit7->text().toStdU16String()); });
}

void TForm2::ButzClick(const TKeypadKey& key)
{
    int start = 0;
    int length = 0;
    Edit7->Selection(start, length);
    std::size_t caret = static_cast<std::size_t>(start);
    // A key that would take the formula past the field's limit is refused
    // as a paste would be: the formula is never cut, nor longer than typed.
    const qsizetype before = Edit7->text().size();
    // The selection is clamped to the text. For example, a 10-character formula with start 8 and
    // length 5 gives from 8 and replaced 2; a key inserting 3 characters then gives after 11.
    const qsizetype from = std::clamp<qsizetype>(start, 0, before);
    const qsizetype replaced = std::clamp<qsizetype>(length, 0, before - from);
    const qsizetype after = before - replaced + static_cast<qsizetype>(KeyInserts(key).size());
    // The key is refused only if it both passes the limit and makes the formula longer, so a key
    // that shortens an over-long formula still works.
    if (after > FormulaLimit && after > before) {
        ShowWarning(this, FormulaTooLongText(after), QStringLiteral("FormulaTooLong"));
        Edit7->setFocus(Qt::OtherFocusReason);
        return;
    }
    Guarded([&] {
        // If InsertToken throws, caret keeps the selection's start, and the caret is placed there.
        caret = InsertToken(*m_workbench, key, static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    });
    Edit7->setFocus(Qt::OtherFocusReason);  // refused focus is simply ignored
    Edit7->PlaceCaret(static_cast<int>(caret));
}

void TForm2::Bilder1Click()
{
    CreatePictures();
    // The picture window is given the lists' screen area so that it can keep them in sight.
    m_pictures->Open(ListsOnScreen());
}

void TForm2::CreatePictures()
{
    // The picture window is created on first use only, and connected once.
    if (m_pictures) return;
    m_pictures = new TPictureWindow(*m_workbench, this);
    connect(m_pictures, &TPictureWindow::FieldsTyped, this, &TForm2::TypeIntoFields);
    connect(m_pictures, &TPictureWindow::SessionDropped, this, &TForm2::OpenSession);
    LinkLists(*m_pictures, *ListBox1);
}

QRect TForm2::ListsOnScreen() const
{
    // The lists and the banner stay in sight, also where they are still to appear.
    const QRect lists = Panel1->geometry().united(ListBox2->geometry()).united(Panel3->geometry());
    // The union is in client coordinates; it is moved by the client's screen origin.
    return lists.translated(m_client->mapToGlobal(QPoint(0, 0)));
}

QLineEdit* TForm2::NumberField(TField field) const
{
    // Anything other than Edit1, Edit2 or Edit3 gives Edit4, so this is meant for the four number
    // fields only.
    return field == TField::Edit1 ? Edit1 : field == TField::Edit2 ? Edit2 : field == TField::Edit3 ? Edit3 : Edit4;
}

void TForm2::TypeIntoField(TField field, const QString& text)
{
    QLineEdit* edit = NumberField(field);
    edit->setText(text);
    // setText emits no textEdited, so the change handler is called here directly, as typing would
    // have done.
    Edit1Change(edit);
}

void TForm2::TypeIntoFields(const TFieldEdits& edits)
{
    // Each field gets its text as typing it would leave it, the lists react once.
    for (const auto& [field, text] : edits) NumberField(field)->setText(QString::fromStdU16String(text));
    // All the texts are set first, then the workbench gets every edit in one call, so the lists
    // change only once.
    Guarded([&] { m_workbench->EditStartFields(edits); });
}

void TForm2::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange) {
        // A locale change updates the decimal separator, then the separator key's caption and
        // description.
        SetDecimalSeparator(SystemDecimalSeparator());
        ShowSeparatorKey();
    }
    QMainWindow::changeEvent(event);
}

void TForm2::ShowSeparatorKey()
{
    const TKeypadKey& key = KeypadKeys[KeyIndex("BKomma")];
    m_separatorKey->setText(QString::fromStdU16String(KeyCaption(key)));
    DescribeKey(m_separatorKey, key, nullptr);
}

void TForm2::SyncView()
{
    const TViewFields& view = m_workbench->View();
    ShowText(Edit1, view.Edit1);
    ShowText(Edit2, view.Edit2);
    ShowText(Edit3, view.Edit3);
    ShowText(Edit4, view.Edit4);
    ShowText(Edit5, view.Edit5);
    ShowText(Edit6, view.Edit6);
    // Like the native edit control, a new text puts the caret at the start.
    if (ShowText(Edit7, view.Edit7)) Edit7->PlaceCaret(0);

    const QColor formulaColour = Rgb(view.Edit7Color);
    // The palette is set only when the colour differs, so an unchanged sync leaves the formula
    // field alone.
    if (Edit7->palette().color(QPalette::Base) != formulaColour) SetBackground(Edit7, QPalette::Base, view.Edit7Color);

    // Each list appends only the entries that are new since its last Follow.
    ListBox1->Follow();
    ListBox2->Follow();

    const QString banner = QString::fromStdU16String(view.Panel3);
    if (Panel3->text() != banner) {
        Panel3->setText(banner);
        // DescribeVerdict reads the banner's text, so it must run after setText.
        DescribeVerdict(Panel3);
    }
    const QPalette& bannerPalette = Panel3->palette();
    if (bannerPalette.color(QPalette::Window) != Rgb(view.Panel3Color)
        || bannerPalette.color(QPalette::WindowText) != Rgb(view.Panel3FontColor)) {
        QPalette palette = bannerPalette;
        palette.setColor(QPalette::Window, Rgb(view.Panel3Color));
        palette.setColor(QPalette::WindowText, Rgb(view.Panel3FontColor));
        Panel3->setPalette(palette);
    }

    ShowIf(ListBox1, view.ListBox1Visible);
    ShowIf(ListBox2, view.ListBox2Visible);
    ShowIf(Panel1, view.Panel1Visible);
    ShowIf(Panel2, view.Panel2Visible);
    ShowIf(Panel3, view.Panel3Visible);
    for (std::size_t i = 0; i < kConnectors.size(); ++i) {
        // Only connectors that have a Visible flag follow the view; the others keep the visibility
        // set at creation.
        if (kConnectors[i].Visible) ShowIf(m_connectors[i], view.*kConnectors[i].Visible);
    }

    ApplyWindowWidth(view.WindowWidth);
    if (m_pictures) m_pictures->Follow();
    m_sessions->Follow();
}

void TForm2::ApplyWindowWidth(int outerWidth)
{
    // For example, an outer width w gives a client width of w minus both borders, and never less
    // than 1.
    const int clientWidth = std::max(1, outerWidth - 2 * BorderWidth);
    if (width() != clientWidth) setFixedSize(clientWidth, height());
}

}  // namespace orbitula
