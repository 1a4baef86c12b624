#include "window/ListActions.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>

#include "qtkit/AppFrame.h"
#include "runtime/NumText.h"
#include "workbench/SequenceTable.h"
#include "workbench/Workbench.h"

namespace orbitula {

namespace {

// Where the next save dialog opens: the folder of the last save.
QString g_saveFolder;

}  // namespace

bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QString& reason)
{
    QSaveFile file(path);
    // Unbuffered, so that every write reports what it wrote: Qt 6.4's QSaveFile
    // renames its temporary file even when the flush of a buffered tail fails,
    // which would replace a good file by a cut one.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qint64 written = 0;
        while (written < bytes.size()) {
            // A short write is retried, and the retry tells why it stopped.
            const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
            if (n <= 0) break;
            written += n;
        }
        if (written == bytes.size() && file.commit()) return true;
    }
    reason = file.errorString();
    file.cancelWriting();
    return false;
}

TListActions::TListActions(QAbstractItemView* list, const TWorkbench& workbench)
    : QObject(list),
      m_list(list),
      m_workbench(workbench),
      m_copy(new QAction(QStringLiteral("Kopieren"), this)),
      m_copyAll(new QAction(QStringLiteral("Alles kopieren"), this)),
      m_saveCsv(new QAction(QStringLiteral("Als CSV speichern..."), this)),
      m_menu(new QMenu(list))
{
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // The list's own Ctrl+C copies only the current entry's text; this one,
    // bound to the list, comes first.
    m_copy->setShortcut(QKeySequence::Copy);
    m_copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    list->addAction(m_copy);

    connect(m_copy, &QAction::triggered, this, &TListActions::CopySelection);
    connect(m_copyAll, &QAction::triggered, this, &TListActions::CopyAll);
    connect(m_saveCsv, &QAction::triggered, this, &TListActions::SaveCsv);

    m_menu->addAction(m_copy);
    m_menu->addAction(m_copyAll);
    m_menu->addSeparator();
    m_menu->addAction(m_saveCsv);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &TListActions::ShowMenu);
}

std::vector<TSequenceRow> TListActions::Rows() const
{
    return SequenceRows(m_workbench.View().ListBox1(), m_workbench.View().ListBox2());
}

void TListActions::ToClipboard(const std::vector<TSequenceRow>& rows)
{
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(SequenceTsv(rows)));
    data->setHtml(QString::fromStdString(SequenceHtml(rows, DecimalSeparator())));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TListActions::CopySelection()
{
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) return;
    std::vector<int> positions;
    for (const QModelIndex& index : selected) positions.push_back(index.row());
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    // Only the selected rows are read: the lists may hold a million entries.
    const TViewFields& view = m_workbench.View();
    const TListTexts entries = view.ListBox1();
    const TListTexts moduli = view.ListBox2();
    const std::size_t count = std::max(entries.size(), moduli.size());
    std::vector<TSequenceRow> rows;
    for (int position : positions) {
        const auto i = static_cast<std::size_t>(position);
        if (position >= 0 && i < count) rows.push_back(SequenceRow(entries, moduli, i));
    }
    ToClipboard(rows);
}

void TListActions::CopyAll() { ToClipboard(Rows()); }

void TListActions::SaveCsv()
{
    QFileDialog dialog(m_list->window(), QStringLiteral("Als CSV speichern"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("CSV-Dateien (*.csv)"), QStringLiteral("Alle Dateien (*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setDirectory(g_saveFolder.isEmpty() ? QDir::homePath() : g_saveFolder);
    dialog.selectFile(QStringLiteral("Zahlenfolge.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();
    g_saveFolder = QFileInfo(path).absolutePath();
    SaveCsvTo(path);
}

bool TListActions::SaveCsvTo(const QString& path)
{
    const std::string csv = SequenceCsv(Rows(), DecimalSeparator());
    QString reason;
    if (SaveFileAtomically(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())), reason)) return true;
    ShowWarning(m_list->window(),
                QStringLiteral("Die Datei \u201E%1\u201C konnte nicht gespeichert werden:\n%2")
                    .arg(QDir::toNativeSeparators(path), reason),
                QStringLiteral("SaveError"));
    return false;
}

void TListActions::ShowMenu(const QPoint& position)
{
    const bool any = m_workbench.View().Lists.Size() != 0;
    m_copy->setEnabled(m_list->selectionModel()->hasSelection());
    m_copyAll->setEnabled(any);
    m_saveCsv->setEnabled(any);
    m_menu->exec(m_list->viewport()->mapToGlobal(position));
    // The shortcut works whenever the list has the focus.
    m_copy->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Actions on one entry that other parts of the window add.

QAction* TListActions::AddRowAction(const QString& text, std::function<void(int row)> act)
{
    auto* action = new QAction(text, this);
    m_menu->addSeparator();
    m_menu->addAction(action);
    connect(m_menu, &QMenu::aboutToShow, action,
            [this, action] { action->setEnabled(m_list->currentIndex().isValid()); });
    connect(action, &QAction::triggered, this, [this, act = std::move(act)] {
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid()) act(current.row());
    });
    return action;
}

}  // namespace orbitula
