// pictures/ListLink.h: the orbit's dots and the main window's sequence list
// point at each other: a clicked dot (or a replay step) selects its entry, a
// selected entry rings its dot. Entry n belongs to member zn. The modulus
// list keeps in step with the sequence list on its own.
#pragma once

class QAbstractItemView;

namespace orbitula {

class TPictureWindow;

void LinkLists(TPictureWindow& window, QAbstractItemView& sequence);

}  // namespace orbitula
