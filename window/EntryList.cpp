#include "window/EntryList.h"

#include <algorithm>

#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace orbitula {

namespace {

// With uniform item sizes the view asks for one row's size and takes it for
// all; this answer makes that row as wide as the widest entry.
class TWidestRowDelegate : public QStyledItemDelegate {
public:
    explicit TWidestRowDelegate(TEntryList* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int own = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        size.setWidth(std::max(size.width(), size.width() - own + m_list->WidestEntry()));
        return size;
    }

private:
    const TEntryList* m_list;
};

}  // namespace

TEntryList::TEntryList(const TSequenceStore& store, bool moduli, QWidget* parent)
    : QListView(parent), m_model(new TEntryListModel(store, moduli, this))
{
    setUniformItemSizes(true);
    setItemDelegate(new TWidestRowDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_model);
}

void TEntryList::Follow()
{
    const int first = m_model->Follow();
    if (first == 0) m_widest = 0;
    const int rows = m_model->rowCount();
    if (first == rows) return;
    const QFontMetrics metrics = fontMetrics();
    const int widestBefore = m_widest;
    for (int row = first; row < rows; ++row) {
        m_widest = std::max(m_widest, metrics.horizontalAdvance(m_model->index(row).data().toString()));
    }
    // The shared row size is cached; a wider entry must renew it.
    if (m_widest > widestBefore) scheduleDelayedItemsLayout();
}

bool TEntryList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex entry = indexAt(help->pos());
        if (entry.isValid()) {
            QToolTip::showText(help->globalPos(), entry.data().toString(), viewport(), visualRect(entry));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QListView::viewportEvent(event);
}

}  // namespace orbitula
