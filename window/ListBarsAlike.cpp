#include "window/ListBarsAlike.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace orbitula {

void KeepHorizontalBarsAlike(QAbstractScrollArea& left, QAbstractScrollArea& right)
{
    // A bar's range says whether its list is wider than its view, also while
    // the bar is forced on.
    const auto match = [&left, &right] {
        const bool needed = left.horizontalScrollBar()->maximum() > 0 || right.horizontalScrollBar()->maximum() > 0;
        const Qt::ScrollBarPolicy policy = needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
        for (QAbstractScrollArea* area : {&left, &right}) {
            if (area->horizontalScrollBarPolicy() != policy) area->setHorizontalScrollBarPolicy(policy);
        }
    };
    QObject::connect(left.horizontalScrollBar(), &QScrollBar::rangeChanged, &left, match);
    QObject::connect(right.horizontalScrollBar(), &QScrollBar::rangeChanged, &right, match);
}

}  // namespace orbitula
