/*
 * Keeps the selection and current row of the sequence list and the modulus list in step: every
 * selection or current-row change in one list calls Mirror, which maps the selected ranges and the
 * current row into the other list and applies them there. The two lists are offset by one row when
 * the store is non-empty and has no modulus entry for member 0.
 */
#include "window/ListPairing.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include "workbench/SequenceStore.h"

namespace orbitula {

// Current-row changes are watched as well, so moving the current row without changing the
// selection is mirrored too.
TListPairing::TListPairing(QAbstractItemView& sequence, QAbstractItemView& moduli, const TSequenceStore& store,
                           QObject* parent)
    : QObject(parent), m_sequence(sequence), m_moduli(moduli), m_store(store)
{
    connect(sequence.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Mirror(m_sequence, m_moduli, true); });
    connect(sequence.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Mirror(m_sequence, m_moduli, true); });
    connect(moduli.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Mirror(m_moduli, m_sequence, false); });
    connect(moduli.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Mirror(m_moduli, m_sequence, false); });
}

std::int64_t TListPairing::MemberOfModulusRow(int row) const
{
    if (row < 0) return -1;
    // Example: with a non-empty store lacking a modulus entry for 0, modulus row 0 belongs to
    // member 1; otherwise rows and members match.
    return m_store.Size() != 0 && !m_store.HasModulusEntry(0) ? row + 1 : row;
}

int TListPairing::ModulusRowOf(std::int64_t member) const
{
    if (member < 0) return -1;
    // In the shifted case member 0 maps to -1: it has no modulus row.
    return static_cast<int>(m_store.Size() != 0 && !m_store.HasModulusEntry(0) ? member - 1 : member);
}

void TListPairing::Mirror(QAbstractItemView& from, QAbstractItemView& to, bool toModuli)
{
    // Applying the selection to the other list fires that list's signals; this guard keeps them
    // from mirroring straight back.
    if (m_mirroring) return;
    m_mirroring = true;
    const auto rowInTarget = [&](int row) -> int {
        // Sequence rows are members already; modulus rows are turned into members first, then into
        // the target's row.
        const std::int64_t member = toModuli ? row : MemberOfModulusRow(row);
        return toModuli ? ModulusRowOf(member) : static_cast<int>(member);
    };
    QItemSelection selection;
    const QAbstractItemModel* model = to.model();
    for (const QItemSelectionRange& range : from.selectionModel()->selection()) {
        int top = rowInTarget(range.top());
        const int bottom = rowInTarget(range.bottom());
        // A range that maps entirely below row 0, such as member 0 alone when it has no modulus
        // row, is dropped; a partly negative top is clamped to 0, and a range starting past the
        // target's end is dropped while a bottom beyond it is cut to the last row.
        if (bottom < 0) continue;
        top = std::max(top, 0);
        if (top >= model->rowCount()) continue;
        selection.select(model->index(top, 0), model->index(std::min(bottom, model->rowCount() - 1), 0));
    }
    QItemSelectionModel* target = to.selectionModel();
    const QModelIndex current = from.currentIndex();
    const int currentRow = current.isValid() ? rowInTarget(current.row()) : -1;
    const QModelIndex targetCurrent = currentRow >= 0 ? model->index(currentRow, 0) : QModelIndex();
    // NoUpdate moves the current index without touching the selection, which the next line
    // replaces wholesale.
    target->setCurrentIndex(targetCurrent, QItemSelectionModel::NoUpdate);
    target->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Scrolls so the mirrored current row is visible in the other list.
    if (targetCurrent.isValid()) to.scrollTo(targetCurrent);
    m_mirroring = false;
}

}  // namespace orbitula
