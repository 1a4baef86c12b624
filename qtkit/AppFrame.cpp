/*
 * Supplies the application object and the shared message boxes: the window title taken from the
 * executable's name, notices, warnings, and the report shown when an exception escapes event
 * handling. TApplication::notify wraps every event delivery in a try block and passes any
 * exception to ReportUnhandledError, which releases grabs and pressed buttons, shows a modal error
 * box, then gives the active window and focus back. The title is computed once and cached in
 * g_title.
 */
#include "qtkit/AppFrame.h"

#include <QAbstractButton>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <QWidget>

#include "qtkit/QuotedInput.h"
#include "runtime/Errors.h"

namespace orbitula {

namespace {

QString g_title;
bool g_titleFixed = false;

// A grab left by an interrupted drag would keep mouse or keyboard input from reaching the error
// box.
void ReleaseMouse()
{
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    if (QWidget* grabber = QWidget::keyboardGrabber()) grabber->releaseKeyboard();
    // A handler that failed while a button was held leaves it drawn pressed.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
            if (button->isDown()) button->setDown(false);
        }
    }
}

// The window's texts are German whatever the user's locale, so Qt's own texts
// (the edit fields' menu, the file dialog, standard buttons) are German too,
// where the system has Qt's translations.
void InstallGermanQtTexts(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

// Takes the file name after the last slash, cuts it at its first dot and lowercases all but the
// first letter: "/opt/app/FOO.x" gives "Foo".
QString TitleFromExecutablePath(const QString& path)
{
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString ApplicationTitle()
{
    // Without an application object nothing is cached and an empty title is returned, so a later
    // call can still compute it.
    if (!g_titleFixed && QCoreApplication::instance()) {
        g_title = TitleFromExecutablePath(QCoreApplication::applicationFilePath());
        g_titleFixed = true;
    }
    return g_title;
}

QString WithClosingPeriod(const QString& message)
{
    return QString::fromStdU16String(WithClosingPeriod(message.toStdU16String()));
}

// A null pointer and exceptions not derived from std::exception both yield an empty text.
QString ErrorMessage(std::exception_ptr error)
{
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return {};
}

void ShowNotice(const QString& text)
{
    // No parent: the dialog is then application-modal and centred on the screen.
    QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), WithShortQuotes(text), QMessageBox::NoButton, nullptr);
    box.setObjectName(QStringLiteral("Notice"));
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

void ShowWarning(QWidget* parent, const QString& text, const QString& objectName)
{
    QMessageBox box(QMessageBox::Warning, ApplicationTitle(), WithShortQuotes(text), QMessageBox::Ok, parent);
    if (!objectName.isEmpty()) box.setObjectName(objectName);
    box.exec();
}

void ReportUnhandledError(std::exception_ptr error)
{
    ReleaseMouse();
    const QString text = WithShortQuotes(WithClosingPeriod(ErrorMessage(error)));
    // QPointer turns to null if the window or widget is deleted while the box runs its modal loop,
    // so the restore below skips it.
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();

    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, active);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();

    if (active) active->activateWindow();
    if (focus) focus->setFocus(Qt::OtherFocusReason);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    g_title = TitleFromExecutablePath(applicationFilePath());
    g_titleFixed = true;
    InstallGermanQtTexts(*this);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportUnhandledError(std::current_exception());
        // Returning true treats the event as handled, so the exception goes no further than the
        // error box.
        return true;
    }
}

}  // namespace orbitula
