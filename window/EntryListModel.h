// window/EntryListModel.h: one list of the workbench as the rows of a view.
#pragma once

#include <cstdint>

#include <QAbstractListModel>

#include "workbench/SequenceStore.h"

namespace orbitula {

/// The entries of the sequence list or the modulus list, read from the
/// workbench's store when a row is shown. The rows change only in Follow:
/// rows are inserted as the store grows, and the model is reset when the
/// lists were restarted.
class TEntryListModel : public QAbstractListModel {
public:
    TEntryListModel(const TSequenceStore& store, bool moduli, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    /// Brings the rows in line with the store. Returns the first new row
    /// (all rows after a reset; rowCount() when nothing was added).
    int Follow();

private:
    TListTexts m_texts;
    const TSequenceStore& m_store;
    int m_rows = 0;
    std::uint64_t m_generation = 0;
};

}  // namespace orbitula
