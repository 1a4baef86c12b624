// "Rechenweg" in the lists' and the result fields' context menus.
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "window/EntryList.h"
#include "window/Form2.h"
#include "window/ListActions.h"
#include "qtkit/QuotedInput.h"
#include "window/PathWindow.h"
#include "workbench/ComputationPath.h"

namespace orbitula {

namespace {

// A field's text as the heading shows it: a long one short, so the heading wraps within the window.
QString Shown(const std::u16string& text) { return ShortInput(QString::fromStdU16String(text)); }

}  // namespace

void TForm2::OfferPaths()
{
    for (TEntryList* list : {ListBox1, ListBox2}) {
        auto* actions = list->findChild<TListActions*>();
        if (!actions) continue;
        const bool moduli = list == ListBox2;
        QAction* path = actions->AddRowAction(QStringLiteral("Rechenweg"), [this, moduli](int row) {
            // A start without a modulus has no row in the modulus list.
            const bool shifted = moduli && !m_workbench->View().Lists.HasModulusEntry(0);
            ShowMemberPath(shifted ? row + 1 : row);
        });
        path->setObjectName(QStringLiteral("Rechenweg1"));
    }
    for (QLineEdit* edit : {Edit5, Edit6}) {
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& position) {
            QMenu* menu = edit->createStandardContextMenu();
            menu->addSeparator();
            QAction* path = menu->addAction(QStringLiteral("Rechenweg"));
            connect(path, &QAction::triggered, this, &TForm2::ShowResultPath);
            menu->exec(edit->mapToGlobal(position));
            delete menu;
        });
    }
}

void TForm2::ShowMemberPath(int row)
{
    const TViewFields& view = m_workbench->View();
    if (row < 0 || static_cast<std::size_t>(row) >= view.Lists.Size()) return;
    const QString n = QString::number(row);
    const QString next = QString::number(static_cast<qint64>(row) + 1);
    const QString heading = QStringLiteral("Wie z%1 aus z%2 und c entsteht: %3, c = %4 + i* %5, f(z,c) = %6")
                                .arg(next, n, Shown(view.ListBox1()[static_cast<std::size_t>(row)]),
                                     Shown(view.Edit3), Shown(view.Edit4), Shown(view.Edit7));
    ShowPathWindow(heading, TraceMember(*m_workbench, static_cast<std::size_t>(row)));
}

void TForm2::ShowResultPath()
{
    const TViewFields& view = m_workbench->View();
    const QString heading = QStringLiteral("Wie \u201E1. Rechne\u201C rechnet: z = %1 + i* %2, c = %3 + i* %4, f(z,c) = %5")
                                .arg(Shown(view.Edit1), Shown(view.Edit2), Shown(view.Edit3), Shown(view.Edit4),
                                     Shown(view.Edit7));
    TComputationPath path = TraceFields(*m_workbench);
    // The fields may have changed since the result was computed.
    const bool shown = !view.Edit5.empty() && path.End == TPathEnd::Result && path.ReText == view.Edit5 &&
                       path.ImText == view.Edit6;
    ShowPathWindow(shown || view.Edit5.empty()
                       ? heading
                       : heading + QStringLiteral(" (nicht mehr das angezeigte Ergebnis: die Felder wurden ge\u00E4ndert)"),
                   std::move(path));
}

void TForm2::ShowPathWindow(const QString& heading, TComputationPath path)
{
    // A closed window is on its way out: a new one takes its place.
    if (m_path && !m_path->isVisible()) m_path = nullptr;
    if (!m_path) {
        m_path = new TPathWindow(this);
        m_path->KeepClear(ListsOnScreen());
    }
    m_path->ShowPath(heading, std::move(path));
}

}  // namespace orbitula
