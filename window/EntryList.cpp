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

TEntryList::TEntryList(QWidget* parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
    setItemDelegate(new TWidestRowDelegate(this));
}

void TEntryList::ShowEntries(const std::vector<std::u16string>& entries, bool restart)
{
    if (restart || entries.size() < m_shown) {
        clear();
        m_shown = 0;
        m_widest = 0;
    }
    if (entries.size() == m_shown) return;
    const QFontMetrics metrics = fontMetrics();
    const int widestBefore = m_widest;
    QStringList added;
    added.reserve(static_cast<qsizetype>(entries.size() - m_shown));
    for (std::size_t i = m_shown; i < entries.size(); ++i) {
        added << QString::fromStdU16String(entries[i]);
        m_widest = std::max(m_widest, metrics.horizontalAdvance(added.back()));
    }
    addItems(added);
    m_shown = entries.size();
    // The shared row size is cached; a wider entry must renew it.
    if (m_widest > widestBefore) scheduleDelayedItemsLayout();
}

bool TEntryList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const QListWidgetItem* entry = itemAt(help->pos())) {
            QToolTip::showText(help->globalPos(), entry->text(), viewport(), visualItemRect(entry));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QListWidget::viewportEvent(event);
}

}  // namespace orbitula
