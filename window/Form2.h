// window/Form2.h: TForm2, the program's only window. It shows the view
// fields of its TWorkbench in controls of the same names, passes the user's
// edits and clicks in, and carries the keypad, the connector graphics and the
// menu. Every widget's objectName is its design name.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QUrl>

#include "session/PictureState.h"
#include "workbench/Workbench.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orbitula {

struct TKeypadKey;
class TEntryList;
class TFormulaEdit;
class THelpWindow;
class TPictureWindow;
class TPathWindow;
class TSessionMenu;
struct TComputationPath;
struct TSessionState;

class TForm2 : public QMainWindow {
    Q_OBJECT
public:
    /// The client area's size at creation; the outer width adds 3 pixels a side.
    static constexpr int ClientWidth = 394;
    static constexpr int ClientHeight = 470;
    static constexpr int BorderWidth = 3;

    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    const TWorkbench& Workbench() const { return *m_workbench; }

    /// What "Online-Hilfe" opens: the build's help address, else the bundled page.
    static QUrl HelpAddress();
    /// The bundled help page next to the program or in its installed data;
    /// empty when there is none. Shown in a window of our own when the desktop
    /// cannot open the help address.
    static QUrl BundledHelpPage();

    // Event handlers, named after control and event. None catches an error of
    // the workbench: it goes to the application frame's error box.
    void FormCreate();
    void Button1Click();
    void Button3Click();
    void BitBtn1Click();
    void reset1Click();
    void Automatischbertragen1Click();
    void Hilfe1Click();
    void Edit1Change(QLineEdit* edit);
    void AltEdit7Change();
    void ButzClick(const TKeypadKey& key);
    /// "Bilder" (F3): opens the picture window, created on first use.
    void Bilder1Click();

    /// Puts a text into a number field exactly as the user's typing would.
    void TypeIntoField(TField field, const QString& text);
    /// Puts texts into number fields (Edit1 to Edit4) as the user's typing
    /// would, with one reaction of the lists for all of them.
    void TypeIntoFields(const TFieldEdits& edits);
    /// The picture window, once "Bilder" has opened it.
    TPictureWindow* Pictures() const { return m_pictures; }

    /// The menu "Sitzung"; Open shows a bad file's reason and changes nothing.
    TSessionMenu* Sessions() const { return m_sessions; }
    bool OpenSession(const QString& path);
    /// Takes over a session read whole and checked: the controls and lists
    /// show exactly its view.
    void RestoreSession(TSessionState&& state);
    /// The picture window's part of a session (the defaults while it was never opened).
    TPictureState PictureSession() const;
    /// Takes over the picture window's part: opens it with those views, or closes it.
    void RestorePictures(const TPictureState& state);

    /// "Rechenweg": how z(row+1) comes from the member in that row of the
    /// lists, or how "1. Rechne" computes from the fields; in a window of its own.
    void ShowMemberPath(int row);
    void ShowResultPath();

protected:
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    /// Asks before unsaved work goes; a clean end removes the recovery copy.
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* NumberField(TField field) const;
    void CreatePictures();
    /// Where the lists and the banner are on the screen, also before they show.
    QRect ListsOnScreen() const;
    void CreateControls();
    void DescribeForScreenReaders();
    void OfferPaths();
    void ShowPathWindow(const QString& heading, TComputationPath path);
    void Guarded(const std::function<void()>& action);
    /// Brings every control in line with the view fields; writes only what differs.
    void SyncView();
    void ApplyWindowWidth(int outerWidth);
    /// The "," key's caption and spoken texts for the separator in force.
    void ShowSeparatorKey();

    std::unique_ptr<TWorkbench> m_workbench;
    QWidget* m_client = nullptr;

    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    TFormulaEdit* Edit7 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* m_separatorKey = nullptr;
    TEntryList* ListBox1 = nullptr;
    TEntryList* ListBox2 = nullptr;
    QLabel* Panel1 = nullptr;
    QLabel* Panel2 = nullptr;
    QLabel* Panel3 = nullptr;
    // The bars and arrows, in the order of their layout rows.
    std::vector<QWidget*> m_connectors;
    QAction* reset1 = nullptr;
    QAction* Automatischbertragen1 = nullptr;
    QAction* Hilfe1 = nullptr;
    THelpWindow* m_help = nullptr;  // made at the first failed opening
    QAction* Bilder1 = nullptr;
    TPictureWindow* m_pictures = nullptr;
    QPointer<TPathWindow> m_path;  // made at a "Rechenweg" while none is open; frees itself on closing
    TSessionMenu* m_sessions = nullptr;
};

}  // namespace orbitula
