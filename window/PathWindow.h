// window/PathWindow.h: the "Rechenweg" window: a computation path as a table,
// copyable like the lists (tab-separated text and HTML). Non-modal; the rows
// are written only as they are shown, so a path of thousands of steps opens at once.
// It fits on the screen whatever the texts: long inputs are quoted short, the
// columns share the window's width, the notes wrap. Closing it frees it.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include "workbench/ComputationPath.h"

class QAction;
class QLabel;
class QMenu;
class QTableView;

namespace orbitula {

class TPathModel : public QAbstractTableModel {
public:
    explicit TPathModel(QObject* parent) : QAbstractTableModel(parent) {}

    void SetPath(TComputationPath path);
    const TComputationPath& Path() const { return m_path; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TComputationPath m_path;
    int m_rows = 0;
};

class TPathWindow : public QWidget {
public:
    explicit TPathWindow(QWidget* owner);

    /// Shows the path under a heading that says whose path it is.
    void ShowPath(const QString& heading, TComputationPath path);
    /// Where it first shows: beside its owner and clear of keep (screen
    /// coordinates), within the owner's screen, as wide as its columns want.
    void KeepClear(const QRect& keep) { m_keep = keep; }

    QTableView* Table() const { return m_table; }
    /// The selected rows (or all) to the clipboard as text and HTML.
    void CopySelection();
    void CopyAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ToClipboard(const std::vector<std::size_t>& rows);
    void PlaceBesideOwner();
    /// The columns at their texts' widths, the widest narrowed until all fit.
    void FitColumns();
    /// Rows whose note wraps get the lines it needs.
    void FitRows();

    QLabel* m_heading;
    QTableView* m_table;
    TPathModel* m_model;
    QAction* m_copy;
    QAction* m_copyAll;
    QMenu* m_menu;
    std::vector<int> m_natural;  // each column's width for its texts
    std::vector<int> m_noted;    // the rows with a note
    QRect m_keep;
    bool m_placed = false;
};

}  // namespace orbitula
