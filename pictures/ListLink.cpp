#include "pictures/ListLink.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include "pictures/PictureWindow.h"

namespace orbitula {

void LinkLists(TPictureWindow& window, QAbstractItemView& sequence)
{
    // Only a selected entry is rung: a view that merely has a current row
    // (it takes the first one when it gets the focus) has nothing selected.
    const auto ring = [&window, &sequence] {
        const QModelIndex current = sequence.currentIndex();
        const bool selected = current.isValid() && sequence.selectionModel()->isRowSelected(current.row(), {});
        window.RingMember(selected ? current.row() : -1);
    };
    QObject::connect(sequence.selectionModel(), &QItemSelectionModel::currentRowChanged, &window, ring);
    QObject::connect(sequence.selectionModel(), &QItemSelectionModel::selectionChanged, &window, ring);
    QObject::connect(&window, &TPictureWindow::MemberClicked, &sequence, [&sequence](std::int64_t member) {
        const QModelIndex entry = sequence.model()->index(static_cast<int>(member), 0);
        if (!entry.isValid()) return;
        sequence.setCurrentIndex(entry);
        sequence.scrollTo(entry);
    });
}

}  // namespace orbitula
