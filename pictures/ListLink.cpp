#include "pictures/ListLink.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include "pictures/PictureWindow.h"

namespace orbitula {

void LinkLists(TPictureWindow& window, QAbstractItemView& sequence, QAbstractItemView& moduli)
{
    for (QAbstractItemView* list : {&sequence, &moduli}) {
        QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, &window,
                         [&window](const QModelIndex& current) { window.RingMember(current.isValid() ? current.row() : -1); });
    }
    QObject::connect(&window, &TPictureWindow::MemberClicked, &sequence, [&sequence, &moduli](std::int64_t member) {
        for (QAbstractItemView* list : {&sequence, &moduli}) {
            const QModelIndex entry = list->model()->index(static_cast<int>(member), 0);
            if (!entry.isValid()) continue;
            list->setCurrentIndex(entry);
            list->scrollTo(entry);
        }
    });
}

}  // namespace orbitula
