// window/EntryList.h: the sequence and modulus lists.
#pragma once

#include <QListView>

#include "window/EntryListModel.h"

namespace orbitula {

/// A view of one list of the workbench, which is only ever appended to or
/// restarted. Every entry is readable in full: the horizontal scroll range
/// covers the widest entry, and hovering an entry shows it whole as a
/// tooltip. All rows share one size, so appending measures each new entry
/// once and lays out nothing else.
class TEntryList : public QListView {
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

private:
    TEntryListModel* m_model;
    int m_widest = 0;
};

}  // namespace orbitula
