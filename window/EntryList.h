// window/EntryList.h: the sequence and modulus lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <QListWidget>

namespace orbitula {

/// A list of entries that is only ever appended to or emptied. Every entry is
/// readable in full: the horizontal scroll range covers the widest entry, and
/// hovering an entry shows it whole as a tooltip. All rows share one size, so
/// appending measures each new entry once and lays out nothing else.
class TEntryList : public QListWidget {
public:
    explicit TEntryList(QWidget* parent);

    /// Shows entries: appends those beyond the ones shown, or starts over when
    /// restart is set or the entries are fewer than shown.
    void ShowEntries(const std::vector<std::u16string>& entries, bool restart);
    /// The advance of the widest entry shown, in pixels.
    int WidestEntry() const { return m_widest; }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    std::size_t m_shown = 0;
    int m_widest = 0;
};

}  // namespace orbitula
