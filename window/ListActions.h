// window/ListActions.h: taking the sequence out of a list of the window:
// a context menu "Kopieren", "Alles kopieren", "Als CSV speichern...", Ctrl+C
// for the selected entries and Ctrl+A to select them all.
#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QString>

class QAbstractItemView;
class QAction;
class QMenu;

namespace orbitula {

class TWorkbench;
struct TSequenceRow;

/// Writes bytes to path through a temporary file beside it, which replaces
/// the file only once it is completely written. On failure returns false with
/// the reason; the file at path is then as it was.
bool SaveFileAtomically(const QString& path, const QByteArray& bytes, QString& reason);

/// Attaches to a list of the window; a child of that list. The table is
/// always both lists of the workbench: a selected entry of either list stands
/// for its row (same position). Selecting several entries (Shift, Ctrl, Ctrl+A)
/// changes nothing of what the list shows or how it appends.
class TListActions : public QObject {
    Q_OBJECT
public:
    TListActions(QAbstractItemView* list, const TWorkbench& workbench);

    QAction* CopyAction() const { return m_copy; }
    QAction* CopyAllAction() const { return m_copyAll; }
    QAction* SaveCsvAction() const { return m_saveCsv; }

    /// Puts the header and the selected rows on the clipboard as tab-separated
    /// text and as an HTML table; does nothing when nothing is selected.
    void CopySelection();
    void CopyAll();
    /// Asks for the file name (the dialog confirms a replacement), then SaveCsvTo.
    void SaveCsv();
    /// Writes the whole table as CSV; a failure is reported in a message box
    /// with the reason. Returns whether the file was written.
    bool SaveCsvTo(const QString& path);

    /// One more entry at the end of the menu, enabled when an entry is current;
    /// it hands over that entry's row.
    QAction* AddRowAction(const QString& text, std::function<void(int row)> act);

private:
    std::vector<TSequenceRow> Rows() const;
    void ToClipboard(const std::vector<TSequenceRow>& rows);
    void ShowMenu(const QPoint& position);

    QAbstractItemView* m_list;
    const TWorkbench& m_workbench;
    QAction* m_copy;
    QAction* m_copyAll;
    QAction* m_saveCsv;
    QMenu* m_menu;
};

}  // namespace orbitula
