/*
 * Shows a computation path in a separate window as a table, backed by TPathModel, which owns the
 * path and produces cell texts only when asked. ShowPath loads the model, records which rows carry
 * a note and each column's natural width, places the window beside its owner before the first
 * showing only, then fits the columns to the viewport and the noted rows to their wrapped heights.
 * After that, a viewport resize refits the columns and a change in the note column's width refits
 * the rows. Ctrl+C and the context menu copy the selected rows or all rows as text and HTML.
 */
#include "window/PathWindow.h"

#include <algorithm>
#include <climits>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "pictures/WindowPlacement.h"
#include "qtkit/Fonts.h"
#include "qtkit/QuotedInput.h"
#include "workbench/PathTable.h"

namespace orbitula {

namespace {

// The note column is the last one, so it is also the one the header stretches over leftover width.
constexpr int kNoteColumn = PathColumnCount - 1;
constexpr int kLeastColumn = 48;  // narrower, a column shows nothing readable

// The notes wrap; every other column elides what does not fit.
class TWrappingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // WrapText lets this delegate break a note over several lines while the table's own word
        // wrap stays off for the other columns.
        option->features |= QStyleOptionViewItem::WrapText;
    }
};

// The largest width c such that the columns, none wider than c, take at most `room`.
int CommonCap(std::vector<int> widths, int room)
{
    // Sorting ascending lets each narrow column keep its full width and hand the unused part of
    // its share to the wider ones. Example: widths 50, 100, 300 in room 300: 50 fits share 100,
    // rest 250; 100 fits share 125, rest 150; 300 exceeds share 150, so the cap is 150.
    std::sort(widths.begin(), widths.end());
    int rest = room;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int share = rest / static_cast<int>(widths.size() - i);
        // The cap never drops below kLeastColumn, so when room is very small the capped columns
        // can together take more than room.
        if (widths[i] > share) return std::max(share, kLeastColumn);
        rest -= widths[i];
    }
    // Every column fits at its natural width, so no cap applies.
    return INT_MAX;
}

}  // namespace

void TPathModel::SetPath(TComputationPath path)
{
    // The reset around the swap tells the view that every index and row count is stale.
    beginResetModel();
    m_path = std::move(path);
    // A path has at most a few rows per character of the formula.
    m_rows = static_cast<int>(std::min<std::size_t>(PathRowCount(m_path), INT_MAX));
    endResetModel();
}

// A flat table: only the invisible root has children.
int TPathModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int TPathModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : PathColumnCount; }

QVariant TPathModel::data(const QModelIndex& index, int role) const
{
    // Display and tooltip give the same text; every other role is empty.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    // An input of thousands of characters is quoted short; the clipboard gets it whole.
    return WithShortQuotes(QString::fromStdU16String(PathCell(m_path, static_cast<std::size_t>(index.row()), index.column())));
}

QVariant TPathModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the column headings have text; the row header is hidden in any case.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return QString::fromStdU16String(PathHeader(section));
}

TPathWindow::TPathWindow(QWidget* owner)
    : QWidget(owner, Qt::Window),
      m_heading(new QLabel(this)),
      m_table(new QTableView(this)),
      m_model(new TPathModel(this)),
      m_copy(new QAction(QStringLiteral("Kopieren"), this)),
      m_copyAll(new QAction(QStringLiteral("Alles kopieren"), this)),
      m_menu(new QMenu(this))
{
    setObjectName(QStringLiteral("PathWindow"));
    setWindowTitle(QStringLiteral("Orbitula - Rechenweg"));
    setAccessibleName(QStringLiteral("Rechenweg"));
    // A long path holds megabytes; a closed window gives them back.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(360, 220);
    resize(980, 420);

    m_heading->setObjectName(QStringLiteral("PathHeading"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setWordWrap(true);
    // A minimum width of 1 lets the wrapping heading shrink with the window rather than holding it
    // at the heading's width.
    m_heading->setMinimumWidth(1);
    m_heading->setFont(DesignFont(11, true));

    m_table->setObjectName(QStringLiteral("PathTable"));
    m_table->setAccessibleName(QStringLiteral("Rechenweg"));
    m_table->setAccessibleDescription(
        QStringLiteral("Jede Operation in der Reihenfolge der Rechnung, mit Operanden und Ergebnis"));
    m_table->setModel(m_model);
    m_table->setFont(DesignFont(11, false));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setWordWrap(false);
    m_table->setItemDelegateForColumn(kNoteColumn, new TWrappingDelegate(m_table));
    // Texts too wide for their column lose their middle, keeping both ends readable.
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->verticalHeader()->hide();
    // One row height for all, so that thousands of rows cost no measuring.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed height is one text line plus 6 pixels; FitRows treats it as the height of a single
    // line.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setResizeContentsPrecision(200);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        // Only the note column's width changes how notes wrap, so only its resizes refit the rows.
        if (column == kNoteColumn) FitRows();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_table, 1);

    m_copy->setShortcut(QKeySequence::Copy);
    m_copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_table->addAction(m_copy);
    // The table claims Ctrl+C for its current cell before any shortcut sees it.
    m_table->installEventFilter(this);
    // The viewport filter sees its resizes; the table filter sees the key presses.
    m_table->viewport()->installEventFilter(this);
    connect(m_copy, &QAction::triggered, this, &TPathWindow::CopySelection);
    connect(m_copyAll, &QAction::triggered, this, &TPathWindow::CopyAll);
    m_menu->addAction(m_copy);
    m_menu->addAction(m_copyAll);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        m_copy->setEnabled(m_table->selectionModel()->hasSelection());
        m_menu->exec(m_table->viewport()->mapToGlobal(position));
        // Copy is disabled while the menu shows with nothing selected, then re-enabled so the
        // shortcut keeps working.
        m_copy->setEnabled(true);
    });
}

void TPathWindow::ShowPath(const QString& heading, TComputationPath path)
{
    m_heading->setText(heading);
    m_model->SetPath(std::move(path));
    // Most rows have no note; the others are found once, not at every resize.
    m_noted.clear();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (!m_model->index(row, kNoteColumn).data().toString().isEmpty()) m_noted.push_back(row);
    }
    m_natural.clear();
    for (int column = 0; column < PathColumnCount; ++column) {
        // Each column is measured once here; FitColumns caps these stored widths later without
        // measuring again.
        m_table->resizeColumnToContents(column);
        m_natural.push_back(m_table->columnWidth(column));
    }
    // Only the first path places the window; later paths leave it where it is.
    if (!m_placed) PlaceBesideOwner();
    FitColumns();
    FitRows();
    show();
    raise();
    activateWindow();
}

void TPathWindow::PlaceBesideOwner()
{
    // Set first, so that a window without an owner or screen is also tried only once.
    m_placed = true;
    const QWidget* owner = parentWidget();
    if (!owner || !owner->screen()) return;
    const QRect frame = owner->frameGeometry();
    // Before it shows, this window has no frame of its own; the owner's tells
    // how much the desktop adds.
    const QSize margins = frame.size() - owner->geometry().size();
    int columns = 0;
    for (const int width : m_natural) columns += width;
    const QMargins around = layout()->contentsMargins();
    // The width the table wants: its columns' natural widths plus the layout margins, the table
    // frame on both sides and a vertical scroll bar.
    const int chrome = around.left() + around.right() + 2 * m_table->frameWidth() +
                       m_table->verticalScrollBar()->sizeHint().width();
    TPlacementRequest request;
    request.Screen = owner->screen()->availableGeometry();
    request.Owner = frame;
    request.Keep = m_keep;
    // At least 640 wide, height unchanged; adding margins turns a client size into a frame size
    // for the placer, and the resize below takes them off again.
    request.Wanted = QSize(std::max(640, columns + chrome), height()) + margins;
    request.Least = minimumSize() + margins;
    const QRect at = PlaceBeside(request);
    resize(at.size() - margins);
    move(at.topLeft());
}

void TPathWindow::FitColumns()
{
    // Before the first ShowPath no widths are known, so a viewport resize then leaves the columns
    // as they are.
    if (m_natural.size() != static_cast<std::size_t>(PathColumnCount)) return;
    const int room = m_table->viewport()->width();
    const int cap = CommonCap(m_natural, room);
    for (int column = 0; column < PathColumnCount; ++column) {
        // Each column keeps its natural width up to the cap; the stretched last column takes
        // whatever room remains.
        m_table->setColumnWidth(column, std::min(m_natural[static_cast<std::size_t>(column)], cap));
    }
}

void TPathWindow::FitRows()
{
    const int width = m_table->columnWidth(kNoteColumn);
    const int line = m_table->verticalHeader()->defaultSectionSize();
    QAbstractItemDelegate* delegate = m_table->itemDelegateForColumn(kNoteColumn);
    QStyleOptionViewItem option;
    option.initFrom(m_table->viewport());
    option.font = m_table->font();
    // The option's width is the note column's width, so the delegate's size hint wraps at exactly
    // that width.
    option.rect = QRect(0, 0, width, line);
    for (const int row : m_noted) {
        const QModelIndex index = m_model->index(row, kNoteColumn);
        int height = line;
        // A one-line measure comes first; only a note wider than the column minus 8 pixels of
        // padding gets the delegate's wrapped height plus 4. Example: column 200, note 150 wide:
        // 158 is not more than 200, so the row stays one line high.
        if (m_table->fontMetrics().horizontalAdvance(index.data().toString()) + 8 > width) {
            height = std::max(line, delegate->sizeHint(option, index).height() + 4);
        }
        if (m_table->rowHeight(row) != height) m_table->setRowHeight(row, height);
    }
}

void TPathWindow::ToClipboard(const std::vector<std::size_t>& rows)
{
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(PathTsv(m_model->Path(), rows)));
    data->setHtml(QString::fromStdString(PathHtml(m_model->Path(), rows)));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TPathWindow::CopySelection()
{
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        rows.push_back(static_cast<std::size_t>(index.row()));
    }
    // With nothing selected the clipboard is left as it was.
    if (rows.empty()) return;
    // selectedRows may list the rows in any order; sorting copies them in path order.
    std::sort(rows.begin(), rows.end());
    ToClipboard(rows);
}

void TPathWindow::CopyAll()
{
    // Every row index from 0 to the row count minus one, in order.
    std::vector<std::size_t> rows(static_cast<std::size_t>(m_model->rowCount()));
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    ToClipboard(rows);
}

bool TPathWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share whatever width the table has, also when a scroll bar comes or goes.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize) FitColumns();
    // Handling the key here and returning true consumes it before the table's own key handling
    // sees it.
    if (watched == m_table && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopySelection();
        return true;
    }
    // All other events, the viewport's resize included, carry on as usual.
    return QWidget::eventFilter(watched, event);
}

void TPathWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape without modifiers closes the window, which then deletes itself; other keys go on to
    // the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace orbitula
