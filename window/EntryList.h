// window/EntryList.h: the sequence and modulus lists.
#pragma once

#include <QHash>
#include <QTableView>

#include "window/EntryListModel.h"

namespace orbitula {

/// A view of one list of the workbench, which is only ever appended to or
/// restarted. It looks and acts as a plain list: one column, no headers, no
/// grid, whole rows selected. A table view because its rows are sections of
/// one fixed height, so appending a thousand rows to a million costs what the
/// thousand cost (a list view lays out every row again on each append).
/// Every entry is readable in full: the column is as wide as the widest entry,
/// and hovering an entry shows it whole as a tooltip.
class TEntryList : public QTableView {
public:
    TEntryList(const TSequenceStore& store, bool moduli, QWidget* parent);

    /// Shows what the store holds now: appends the new entries, or starts
    /// over when the lists were restarted.
    void Follow();
    /// The advance of the widest entry shown, in pixels.
    int WidestEntry() const { return m_widest; }
    TEntryListModel& Entries() const { return *m_model; }

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FitRowsAndColumn();
    /// The text's advance. Entries differ mostly in their digits, which have
    /// one advance in the fonts we use; shaping is what costs, so a text is
    /// shaped once per layout of its digits.
    int Advance(const QString& text);

    QHash<QString, int> m_advances;  // by the text with every digit as "0"
    bool m_equalDigits = false;

    TEntryListModel* m_model;
    int m_widest = 0;
};

}  // namespace orbitula
