// pictures/ListLink.h: the orbit's dots and the main window's two lists point
// at each other: a clicked dot selects its entry in both lists, a selected
// entry rings its dot. Entry n of either list belongs to member zn.
#pragma once

class QAbstractItemView;

namespace orbitula {

class TPictureWindow;

void LinkLists(TPictureWindow& window, QAbstractItemView& sequence, QAbstractItemView& moduli);

}  // namespace orbitula
