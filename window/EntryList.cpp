/*
 * Shows one list of the store as a single-column table. Follow asks the model for its first new
 * row and measures only the rows from there on; after a reset that is every row, and m_widest
 * starts again from zero. FitRowsAndColumn then sets the row height from a sample line, and makes
 * the column as wide as the widest entry plus the delegate's margins, but never narrower than the
 * viewport. Advance caches widths by digit layout when all digits share one advance; changeEvent
 * checks this again after each font or style change.
 */
#include "window/EntryList.h"

#include <algorithm>

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace orbitula {

TEntryList::TEntryList(const TSequenceStore& store, bool moduli, QWidget* parent)
    : QTableView(parent), m_model(new TEntryListModel(store, moduli, this))
{
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);  // Tab leaves the list, as in every list box
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    FitRowsAndColumn();
}

void TEntryList::FitRowsAndColumn()
{
    // The row height a list view gives one line of this font.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The sample line's size hint gives one line's height, and its width minus the sample's own
    // advance gives the margins the delegate adds around a text.
    option.text = QStringLiteral("z0");
    option.features |= QStyleOptionViewItem::HasDisplay;
    const QSize line = itemDelegate()->sizeHint(option, QModelIndex());
    // Both visit every row: only a change may call them.
    QHeaderView* rows = verticalHeader();
    if (rows->defaultSectionSize() != line.height()) {
        // The minimum is lowered first, so a line height below the header's minimum section size
        // is not raised to it.
        rows->setMinimumSectionSize(1);
        rows->setDefaultSectionSize(line.height());
    }
    // For example, a hint 30 pixels wide for a "z0" that advances 14 gives margins of 16, which
    // are added to the widest entry.
    const int margins = line.width() - option.fontMetrics.horizontalAdvance(option.text);
    // Keeping the column at least as wide as the viewport lets a selected row be highlighted
    // across the whole visible width.
    const int width = std::max(viewport()->width(), m_widest + margins);
    if (horizontalHeader()->sectionSize(0) != width) horizontalHeader()->resizeSection(0, width);
}

int TEntryList::Advance(const QString& text)
{
    if (!m_equalDigits) return fontMetrics().horizontalAdvance(text);
    QString layout = text;
    for (QChar& c : layout) {
        // Every digit 1..9 becomes 0, so "z12" and "z34" share the key "z00": once one of them is
        // measured, the other is read from the cache.
        if (c >= u'1' && c <= u'9') c = u'0';
    }
    auto known = m_advances.constFind(layout);
    if (known != m_advances.cend()) return *known;
    // Past 4096 layouts the whole cache is dropped and fills again as entries are measured.
    if (m_advances.size() > 4096) m_advances.clear();  // entries of many layouts: keep it small
    const int advance = fontMetrics().horizontalAdvance(text);
    m_advances.insert(layout, advance);
    return advance;
}

void TEntryList::Follow()
{
    const int first = m_model->Follow();
    // A first row of 0 means everything is shown anew, so the old widest width no longer counts.
    if (first == 0) m_widest = 0;
    const int rows = m_model->rowCount();
    for (int row = first; row < rows; ++row) m_widest = std::max(m_widest, Advance(m_model->index(row).data().toString()));
    FitRowsAndColumn();
}

void TEntryList::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    FitRowsAndColumn();
}

void TEntryList::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_advances.clear();
        const QFontMetricsF metrics(font());
        m_equalDigits = true;
        // m_equalDigits is true only when 1 through 9 all advance as far as 0. Until the first
        // font or style change it stays false, and Advance measures every text.
        for (char16_t d = u'1'; d <= u'9'; ++d) m_equalDigits &= metrics.horizontalAdvance(QChar(d)) == metrics.horizontalAdvance(u'0');
        FitRowsAndColumn();
    }
}

bool TEntryList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex entry = indexAt(help->pos());
        if (entry.isValid()) {
            // Passing the entry's rectangle hides the tooltip once the cursor leaves that entry.
            QToolTip::showText(help->globalPos(), entry.data().toString(), viewport(), visualRect(entry));
        } else {
            QToolTip::hideText();
        }
        // The event counts as handled in both cases, so the table view's own tooltip handling
        // never runs.
        return true;
    }
    return QTableView::viewportEvent(event);
}

}  // namespace orbitula
