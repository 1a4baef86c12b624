/*
 * Exposes one growing text list of the store as rows. rowCount reports m_rows, and only Follow
 * moves it: by insertion when the store has grown, or by a reset when the generation changed or
 * the list shrank. In this way the view learns of each change through Qt's begin and end calls.
 */
#include "window/EntryListModel.h"

#include <algorithm>
#include <limits>

namespace orbitula {

namespace {

// A count past the int range is shown as the largest int.
int Rows(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, std::numeric_limits<int>::max())); }

}  // namespace

TEntryListModel::TEntryListModel(const TSequenceStore& store, bool moduli, QObject* parent)
    : QAbstractListModel(parent), m_texts(moduli ? store.Moduli() : store.Sequence()), m_store(store),
      m_generation(store.Generation())
{
}

int TEntryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

QVariant TEntryListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows) return {};
    return QString::fromStdU16String(m_texts[static_cast<std::size_t>(index.row())]);
}

int TEntryListModel::Follow()
{
    const int rows = Rows(m_texts.size());
    // A new generation, or fewer texts than rows, means the lists were restarted; the model is
    // reset and 0 is returned, so the caller measures every row again.
    if (m_store.Generation() != m_generation || rows < m_rows) {
        beginResetModel();
        m_generation = m_store.Generation();
        m_rows = rows;
        endResetModel();
        return 0;
    }
    // When nothing was appended, m_rows is returned and the caller measures no rows.
    if (rows == m_rows) return m_rows;
    const int first = m_rows;
    // For example, 5 rows before and 8 texts now inserts rows 5..7 and returns 5.
    beginInsertRows({}, first, rows - 1);
    m_rows = rows;
    endInsertRows();
    return first;
}

}  // namespace orbitula
